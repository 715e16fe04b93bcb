#include "editing/orlFreePascalLexer.h"

#include "editing/orlQScintilla.h"
#include <QFontDatabase>
#include <vector>

namespace {
// Styles are handed to Scintilla in chunks of about this many bytes (one SCI_SETSTYLINGEX each).
constexpr int ChunkBytes = 256 * 1024;
} // namespace

TorlFreePascalLexer::TorlFreePascalLexer(QObject *parent) : QsciLexerCustom(parent) {
  FBaseFont = QFont(QStringLiteral("Courier New"), 10);
  FBaseFont.setStyleHint(QFont::Monospace);
  FBaseFont.setFixedPitch(true);
  FFlags[Key].Bold = true;
  FFlags[Comment].Italic = true;
  FFlags[Directive].Italic = true;
  setDefaultFont(FBaseFont);
  for (int style = 0; style < StyleCount; ++style)
    setFont(defaultFont(style), style);
}

const char *TorlFreePascalLexer::language() const {
  return "FreePascal";
}

QString TorlFreePascalLexer::description(int style) const {
  switch (style) {
  case Default:
    return QStringLiteral("Space");
  case Identifier:
    return QStringLiteral("Identifier");
  case Asm:
    return QStringLiteral("Assembler");
  case String:
    return QStringLiteral("String");
  case Symbol:
    return QStringLiteral("Symbol");
  case Key:
    return QStringLiteral("Reserved word");
  case Comment:
    return QStringLiteral("Comment");
  case Directive:
    return QStringLiteral("Directive");
  case Number:
    return QStringLiteral("Number");
  case Float:
    return QStringLiteral("Float");
  case Hex:
    return QStringLiteral("Hexadecimal");
  case Char:
    return QStringLiteral("Character");
  default:
    return QString();
  }
}

const char *TorlFreePascalLexer::wordCharacters() const {
  return "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}

QColor TorlFreePascalLexer::defaultColor(int style) const {
  switch (style) {
  case Key:
    return QColor(0, 0, 128);
  case Comment:
    return QColor(0, 128, 0);
  case Directive:
    return QColor(0, 128, 128);
  case String:
  case Char:
    return QColor(0, 0, 255);
  case Number:
  case Float:
  case Hex:
    return QColor(128, 0, 128);
  case Asm:
    return QColor(128, 64, 0);
  default:
    return QColor(0, 0, 0);
  }
}

QColor TorlFreePascalLexer::defaultPaper(int style) const {
  Q_UNUSED(style);
  return QColor(255, 255, 255);
}

QFont TorlFreePascalLexer::defaultFont(int style) const {
  QFont font = FBaseFont;
  if (style >= 0 && style < StyleCount) {
    const TFontFlags &flags = FFlags[style];
    font.setBold(flags.Bold);
    font.setItalic(flags.Italic);
    font.setUnderline(flags.Underline);
    font.setStrikeOut(flags.StrikeOut);
  }
  return font;
}

void TorlFreePascalLexer::SetBaseFont(const QFont &font) {
  FBaseFont = font;
  setDefaultFont(font);
  for (int style = 0; style < StyleCount; ++style)
    setFont(defaultFont(style), style);
}

void TorlFreePascalLexer::SetFontFlags(int style, const TFontFlags &flags) {
  if (style < 0 || style >= StyleCount) return;
  FFlags[style] = flags;
  setFont(defaultFont(style), style);
}

TorlFreePascalLexer::TFontFlags TorlFreePascalLexer::FontFlags(int style) const {
  return style >= 0 && style < StyleCount ? FFlags[style] : TFontFlags();
}

void TorlFreePascalLexer::styleText(int start, int end) {
  QsciScintilla *ed = editor();
  if (!ed || end <= start) return;
  const long docLength = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  end = static_cast<int>(std::min<long>(end, docLength));
  const long firstLine =
      ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long lastLine =
      ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
  const long from =
      ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
  long to =
      ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1));
  if (to < 0 || to < from) to = docLength;
  if (to <= from) return;

  // One copy of the range; Scintilla's own line breaks are CR, LF and CR LF, found here the same way.
  std::vector<char> text(static_cast<std::size_t>(to - from) + 1);
  ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, text.data());
  const int length = static_cast<int>(to - from);

  int state = firstLine > 0 ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE,
                                                                 static_cast<unsigned long>(firstLine - 1)))
                            : TorlPascalTokenizer::InitialState;
  startStyling(static_cast<int>(from));
  std::vector<std::uint8_t> styles;
  styles.reserve(static_cast<std::size_t>(std::min(length, ChunkBytes + 4096)));
  auto flush = [ed, &styles]() {
    if (styles.empty()) return;
    ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()),
                      reinterpret_cast<const char *>(styles.data()));
    styles.clear();
  };

  long line = firstLine;
  int pos = 0;
  while (pos < length) {
    int eol = pos;
    while (eol < length && text[eol] != '\n' && text[eol] != '\r')
      ++eol;
    int next = eol;
    if (next < length) next += (text[next] == '\r' && next + 1 < length && text[next + 1] == '\n') ? 2 : 1;
    const std::size_t base = styles.size();
    styles.resize(base + static_cast<std::size_t>(next - pos), static_cast<std::uint8_t>(Default));
    state = TorlPascalTokenizer::StyleLine(text.data() + pos, eol - pos, state, styles.data() + base);
    if (ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)) != state)
      ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                        static_cast<long>(state));
    if (static_cast<int>(styles.size()) >= ChunkBytes) flush();
    pos = next;
    ++line;
  }
  flush();
}
