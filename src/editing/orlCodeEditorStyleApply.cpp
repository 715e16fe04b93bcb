/*
 * Turns a TPascalCodeEditorStyle into QScintilla and Scintilla settings, and copies those settings
 * from one editor to another. Style colours go through ColorFromTColor, and any colour left unset
 * falls back to the application palette or to the style's own text and background colours.
 * Scintilla cannot report some values back: selection colours, caret colour and the full gutter
 * settings. These are stored as dynamic properties on the editor when applied, and CopyEditorStyle
 * reads them from there. So these values carry over only from a source that went through
 * ApplyStyleToEditor or ApplyGutter.
 */
#include "editing/orlCodeEditorStyleApply.h"

#include "editing/orlFreePascalLexer.h"

#include "editing/orlQScintilla.h"
#include <QApplication>
#include <QFileInfo>
#include <QPalette>

namespace {

// The editor keeps the full gutter settings as properties so they can be read back.
constexpr const char *PropGutterText = "orlGutterTextColor";
// Property names under which ApplyGutter stores each gutter field and EditorGutter reads it back;
// both sides must use the same names.
constexpr const char *PropGutterBorderStyle = "orlGutterBorderStyle";
constexpr const char *PropGutterBorder = "orlGutterBorderColor";
constexpr const char *PropGutterStart = "orlGutterGradientStartColor";
constexpr const char *PropGutterEnd = "orlGutterGradientEndColor";

// Keeps color unless it is invalid, which is how an unset style colour (clNone) reaches its
// fallback.
QColor Or(const QColor &color, const QColor &fallback) {
  return color.isValid() ? color : fallback;
}

// The properties are written first and unconverted, so EditorGutter returns exactly what was
// given, invalid colours included; only the values handed to Scintilla get palette fallbacks. The
// gradient end colour is stored but not applied here.
void ApplyGutter(QsciScintilla *editor, const TorlEditorGutter &gutter) {
  editor->setProperty(PropGutterText, gutter.TextColor);
  editor->setProperty(PropGutterBorderStyle, gutter.BorderStyle);
  editor->setProperty(PropGutterBorder, gutter.BorderColor);
  editor->setProperty(PropGutterStart, gutter.GradientStartColor);
  editor->setProperty(PropGutterEnd, gutter.GradientEndColor);
  const QPalette palette = QApplication::palette();
  editor->setMarginsForegroundColor(Or(gutter.TextColor, palette.color(QPalette::WindowText)));
  editor->setMarginsBackgroundColor(Or(gutter.GradientStartColor, palette.color(QPalette::Button)));
  // The border margin is made a plain colour margin; its width, 1 pixel for a non-zero BorderStyle
  // and 0 otherwise, is what shows or hides the border.
  editor->SendScintilla(QsciScintillaBase::SCI_SETMARGINTYPEN, GutterBorderMargin,
                        QsciScintillaBase::SC_MARGIN_COLOUR);
  editor->SendScintilla(QsciScintillaBase::SCI_SETMARGINBACKN, static_cast<unsigned long>(GutterBorderMargin),
                        Or(gutter.BorderColor, palette.color(QPalette::Mid)));
  editor->SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, GutterBorderMargin,
                        gutter.BorderStyle != 0 ? 1L : 0L);
}

} // namespace

// clNone is tested before the sign test, so it yields an invalid QColor rather than a palette
// colour.
QColor ColorFromTColor(TColor color) {
  if (color == clNone) return QColor();
  if (color < 0) {
    // System colours: the low byte is the system colour index.
    const QPalette palette = QApplication::palette();
    // Only the low byte picks the palette role; indexes not listed fall back to the window colour.
    switch (color & 0xFF) {
    case 1:
      return palette.color(QPalette::Window); // desktop
    case 5:
      return palette.color(QPalette::Base); // window
    case 8:
      return palette.color(QPalette::Text); // window text
    case 9:
      return palette.color(QPalette::ButtonText); // caption text
    case 12:
      return palette.color(QPalette::Dark); // application workspace
    case 13:
      return palette.color(QPalette::Highlight);
    case 14:
      return palette.color(QPalette::HighlightedText);
    case 15:
      return palette.color(QPalette::Button); // button face
    case 16:
      return palette.color(QPalette::Mid); // button shadow
    case 17:
      return palette.color(QPalette::PlaceholderText); // grey text
    case 18:
      return palette.color(QPalette::ButtonText);
    case 20:
      return palette.color(QPalette::Light); // button highlight
    case 21:
      return palette.color(QPalette::Shadow); // 3D dark shadow
    case 23:
      return palette.color(QPalette::ToolTipText);
    case 24:
      return palette.color(QPalette::ToolTipBase);
    default:
      return palette.color(QPalette::Window);
    }
  }
  // Plain colours hold red in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor TColorFromColor(const QColor &color) {
  if (!color.isValid()) return clNone;
  // Packs the same way back, so QColor(0x99, 0x66, 0x33) gives 0x336699; alpha is dropped, and a
  // palette colour comes back as its RGB value, not as a system colour.
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// A null editor, or one never passed to ApplyGutter, gives invalid colours and BorderStyle 0,
// since unset properties convert to those.
TorlEditorGutter EditorGutter(const QsciScintilla *editor) {
  TorlEditorGutter gutter;
  if (!editor) return gutter;
  gutter.TextColor = editor->property(PropGutterText).value<QColor>();
  gutter.BorderStyle = editor->property(PropGutterBorderStyle).toInt();
  gutter.BorderColor = editor->property(PropGutterBorder).value<QColor>();
  gutter.GradientStartColor = editor->property(PropGutterStart).value<QColor>();
  gutter.GradientEndColor = editor->property(PropGutterEnd).value<QColor>();
  return gutter;
}

void ApplyStyleToEditor(QsciScintilla *editor, const TPascalCodeEditorStyle &style) {
  if (!editor) return;
  const QPalette palette = QApplication::palette();
  // Background and identifier foreground are the base colours. Token styles without their own
  // colour fall back to them below, and they in turn fall back to the palette.
  const QColor background = Or(ColorFromTColor(style.Background), palette.color(QPalette::Base));
  const QColor text = Or(ColorFromTColor(style.Attribute(TorlPascalTokenKind::Identifier).Foreground),
                         palette.color(QPalette::Text));

  // Extra line spacing is split between ascent and descent so that the text stays centred.
  const int spacing = style.ExtraLineSpacing;
  // An odd spacing puts the extra pixel below: 5 gives ascent 2 and descent 3.
  editor->SendScintilla(QsciScintillaBase::SCI_SETEXTRAASCENT, spacing / 2);
  editor->SendScintilla(QsciScintillaBase::SCI_SETEXTRADESCENT, spacing - spacing / 2);

  const QColor activeLine = ColorFromTColor(style.ActiveLineBackground);
  // An unset active line colour turns the caret line off instead of keeping an earlier colour.
  editor->setCaretLineVisible(activeLine.isValid());
  if (activeLine.isValid()) editor->setCaretLineBackgroundColor(activeLine);
  // The caret is drawn in the text colour so that it stays visible on any background.
  editor->setCaretForegroundColor(text);
  editor->setProperty("orlCaretColor", text);

  const QColor selBack = ColorFromTColor(style.Selection.Background);
  const QColor selFore = ColorFromTColor(style.Selection.Foreground);
  // Stored as properties, invalid values included, so that CopyEditorStyle can repeat the same
  // set-or-reset choice on another editor.
  editor->setProperty("orlSelectionBackground", selBack);
  editor->setProperty("orlSelectionForeground", selFore);
  // An unset colour resets to Scintilla's default rather than keeping one from a previous style.
  if (selBack.isValid())
    editor->setSelectionBackgroundColor(selBack);
  else
    editor->resetSelectionBackgroundColor();
  if (selFore.isValid())
    editor->setSelectionForegroundColor(selFore);
  else
    editor->resetSelectionForegroundColor();

  // Each gutter colour is converted here; an unset one stays invalid and gets its palette fallback
  // inside ApplyGutter.
  ApplyGutter(editor, TorlEditorGutter{ColorFromTColor(style.Gutter.TextColor), style.Gutter.BorderStyle,
                                       ColorFromTColor(style.Gutter.BorderColor),
                                       ColorFromTColor(style.Gutter.GradientStartColor),
                                       ColorFromTColor(style.Gutter.GradientEndColor)});

  auto *lexer = qobject_cast<TorlFreePascalLexer *>(editor->lexer());
  if (lexer) {
    lexer->setDefaultPaper(background);
    lexer->setDefaultColor(text);
    // The Space style takes the plain colours and no font flags.
    lexer->setPaper(background, int(TorlPascalTokenKind::Space));
    lexer->setColor(text, int(TorlPascalTokenKind::Space));
    lexer->SetFontFlags(int(TorlPascalTokenKind::Space), {});
    // Each token kind from orlFirstStyledTokenKind up takes its own colours, falling back to text
    // and background, plus its bold, italic, underline and strike-out flags.
    for (int lexerStyle = int(orlFirstStyledTokenKind); lexerStyle < orlPascalTokenKindCount; ++lexerStyle) {
      const TCodeEditorStyleAttribute &attr = style.Attribute(TorlPascalTokenKind(lexerStyle));
      lexer->setColor(Or(ColorFromTColor(attr.Foreground), text), lexerStyle);
      lexer->setPaper(Or(ColorFromTColor(attr.Background), background), lexerStyle);
      lexer->SetFontFlags(lexerStyle, {attr.Bold, attr.Italic, attr.Underline, attr.StrikeOut});
    }
  } else {
    // Without the Pascal lexer only the editor's own paper and text colour are set; the token
    // styles are not applied.
    editor->setPaper(background);
    editor->setColor(text);
  }
  // The area past the line ends is drawn in the default style.
  editor->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, background);
}

void ApplyClassicStyle(QsciScintilla *editor) {
  ApplyStyleToEditor(editor, CreateClassicStyle());
}

void ApplyStyleFile(QsciScintilla *editor, const QString &fileName) {
  // A missing file leaves the editor as it is instead of applying a default-constructed style.
  if (!QFileInfo(fileName).isFile()) return;
  TPascalCodeEditorStyle style;
  style.LoadFromFile(fileName);
  ApplyStyleToEditor(editor, style);
}

void CopyEditorStyle(QsciScintilla *source, QsciScintilla *target) {
  if (!source || !target || source == target) return;
  target->setFont(source->font());
  // Line spacing is read from the source's Scintilla, so it carries over even when the source was
  // not styled by ApplyStyleToEditor.
  target->SendScintilla(QsciScintillaBase::SCI_SETEXTRAASCENT,
                        source->SendScintilla(QsciScintillaBase::SCI_GETEXTRAASCENT));
  target->SendScintilla(QsciScintillaBase::SCI_SETEXTRADESCENT,
                        source->SendScintilla(QsciScintillaBase::SCI_GETEXTRADESCENT));

  // A QScintilla lexer styles one editor only, so the target gets its own lexer with the same
  // colours and fonts rather than the same object.
  if (auto *from = qobject_cast<TorlFreePascalLexer *>(source->lexer())) {
    // A Pascal lexer already on the target is reused; otherwise a new one is created with the
    // target as its parent.
    auto *to = qobject_cast<TorlFreePascalLexer *>(target->lexer());
    if (!to) {
      to = new TorlFreePascalLexer(target);
      target->setLexer(to);
    }
    to->SetBaseFont(from->BaseFont());
    to->setDefaultPaper(from->defaultPaper());
    to->setDefaultColor(from->defaultColor());
    // Colour, paper and font flags are copied for each style number from 0 below StyleCount.
    for (int s = 0; s < TorlFreePascalLexer::StyleCount; ++s) {
      to->setColor(from->color(s), s);
      to->setPaper(from->paper(s), s);
      to->SetFontFlags(s, from->FontFlags(s));
    }
  } else {
    target->setPaper(source->paper());
    target->setColor(source->color());
  }
  // The default-style background, which paints the area past line ends, is copied as Scintilla's
  // raw colour value without conversion.
  const long background =
      source->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT);
  target->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, background);

  // Selection colours are write-only in Scintilla; the style keeps them on the source as properties.
  const QColor selBack = source->property("orlSelectionBackground").value<QColor>();
  const QColor selFore = source->property("orlSelectionForeground").value<QColor>();
  target->setProperty("orlSelectionBackground", selBack);
  target->setProperty("orlSelectionForeground", selFore);
  if (selBack.isValid())
    target->setSelectionBackgroundColor(selBack);
  else
    target->resetSelectionBackgroundColor();
  if (selFore.isValid())
    target->setSelectionForegroundColor(selFore);
  else
    target->resetSelectionForegroundColor();
  // The caret colour is copied only when the source has one stored; otherwise the target keeps its
  // own.
  const QColor caret = source->property("orlCaretColor").value<QColor>();
  if (caret.isValid()) {
    target->setCaretForegroundColor(caret);
    target->setProperty("orlCaretColor", caret);
  }

  // The gutter passes through the stored properties, so the target gets the same fallbacks and its
  // own copy of the properties; margin 0's width and line numbers follow.
  ApplyGutter(target, EditorGutter(source));
  target->setMarginWidth(0, source->marginWidth(0));
  target->setMarginLineNumbers(0, source->marginLineNumbers(0));
}
