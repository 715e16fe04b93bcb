/*
 * Runs a small terminal display inside a dock panel. TorlOutputPanel feeds program output through
 * its TorlTerminalText parser, which yields pieces (styled text, new line, carriage return,
 * backspace). TorlTerminalView::Show applies these to the last line of a QPlainTextEdit, tracking
 * a column in FColumn so that later text overwrites what follows, as a terminal does. Keys, pastes
 * and drops in the view are never inserted; they become bytes on the view's Typed signal, which
 * the panel re-emits. Begin resets the parser and the view for a new run, and AddNote appends the
 * panel's own line and then resets the parser.
 */
#include "run/orlOutputPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The 16 colours of a terminal: normal, then bright.
constexpr QRgb BasicColors[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                  0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                  0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Maps a 256-colour index to RGB: 0 to 15 come from the table, 16 to 231 from a 6x6x6 cube, and
// 232 upward from a grey ramp.
QRgb PaletteColor(quint32 index) {
  if (index < 16) return BasicColors[index];
  if (index < 232) {
    // A 6x6x6 cube.
    const quint32 i = index - 16;
    // Cube level 0 gives 0; levels 1 to 5 give 95, 135, 175, 215 and 255. Example: index 196 gives
    // i 180 and levels 5, 0, 0, so the colour is (255, 0, 0).
    const auto level = [](quint32 v) { return v == 0 ? 0 : 55 + v * 40; };
    return qRgb(int(level(i / 36)), int(level(i / 6 % 6)), int(level(i % 6)));
  }
  // The greys step by 10 from 8: index 232 gives 8 and index 255 gives 238.
  const int grey = 8 + int(index - 232) * 10;
  return qRgb(grey, grey, grey);
}

// Output kept in the panel; older lines go.
constexpr int MaximumLines = 100000;
} // namespace

TorlTerminalView::TorlTerminalView(QWidget *parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("OutputView"));
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Older blocks are dropped beyond this count; FColumn refers only to the last block, so trimming
  // does not move it.
  setMaximumBlockCount(MaximumLines);
  setUndoRedoEnabled(false);
  setFrameShape(QFrame::NoFrame);
  // Typing is the program's: the view itself takes no edit, but shows a cursor where text goes.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // StrongFocus lets the view take keyboard focus by click or Tab, so that keys reach
  // keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
}

QColor TorlTerminalView::Color(const TorlTerminalColor &color, bool foreground) const {
  switch (color.Kind) {
  case TorlTerminalColor::TKind::Palette:
    return QColor::fromRgb(PaletteColor(color.Value));
  case TorlTerminalColor::TKind::Rgb:
    return QColor::fromRgb(QRgb(color.Value));
  case TorlTerminalColor::TKind::Default:
    break;
  }
  // Default colours follow the widget palette: the text colour for a foreground, the base colour
  // for a background.
  return palette().color(foreground ? QPalette::Text : QPalette::Base);
}

QTextCharFormat TorlTerminalView::Format(const TorlTerminalStyle &style) const {
  QTextCharFormat format;
  QColor foreground = Color(style.Foreground, true), background = Color(style.Background, false);
  // The swap happens after defaults are resolved, so an inverse default style paints base-coloured
  // text on a text-coloured background.
  if (style.Inverse) std::swap(foreground, background);
  format.setForeground(foreground);
  // A default, non-inverse background is left unset, so the view's own background shows through.
  if (style.Background.Kind != TorlTerminalColor::TKind::Default || style.Inverse)
    format.setBackground(background);
  if (style.Bold) format.setFontWeight(QFont::Bold);
  format.setFontUnderline(style.Underline);
  return format;
}

void TorlTerminalView::Show(const QList<TorlTerminalPiece> &pieces) {
  if (pieces.isEmpty()) return;
  QScrollBar *bar = verticalScrollBar();
  // The view follows the output only when the scroll bar was within 2 steps of the bottom; a
  // reader who scrolled up stays where they are.
  const bool atEnd = bar->value() >= bar->maximum() - 2;
  QTextCursor cursor(document());
  // One edit block covers the whole batch, so the document changes once per call.
  cursor.beginEditBlock();
  for (const TorlTerminalPiece &piece : pieces) {
    const QTextBlock last = document()->lastBlock();
    switch (piece.Kind) {
    case TorlTerminalPiece::TKind::Text: {
      // The length excludes the block's end character. Clamping FColumn to it means a column left
      // past a shorter line never points beyond the line.
      const int length = last.length() - 1; // without the block's end
      FColumn = std::min(FColumn, length);
      cursor.setPosition(last.position() + FColumn);
      // Over what follows on the line, as a terminal writes.
      const int over = std::min(int(piece.Text.size()), length - FColumn);
      if (over > 0) cursor.setPosition(last.position() + FColumn + over, QTextCursor::KeepAnchor);
      cursor.insertText(piece.Text, Format(piece.Style));
      FColumn += int(piece.Text.size());
      break;
    }
    case TorlTerminalPiece::TKind::NewLine:
      // A new line always goes at the document's end, whatever FColumn is.
      cursor.movePosition(QTextCursor::End);
      cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
      FColumn = 0;
      break;
    case TorlTerminalPiece::TKind::CarriageReturn:
      FColumn = 0;
      break;
    case TorlTerminalPiece::TKind::Backspace:
      // Moves back one column without erasing anything, clamped to the line and to 0.
      FColumn = std::max(0, std::min(FColumn, last.length() - 1) - 1);
      break;
    }
  }
  cursor.endEditBlock();
  // The visible cursor stands where the program's next character goes.
  QTextCursor shown(document());
  // The column is clamped to the last line's length, as in the Text case. Replacing the text
  // cursor also drops any selection the user had made.
  shown.setPosition(document()->lastBlock().position() +
                    std::min(FColumn, document()->lastBlock().length() - 1));
  setTextCursor(shown);
  if (atEnd) bar->setValue(bar->maximum());
}

void TorlTerminalView::Clear() {
  clear();
  FColumn = 0;
}

QByteArray TorlTerminalView::KeyBytes(const QKeyEvent *event) {
  // The keypad flag is removed so that keypad keys are handled like the main ones.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Ctrl plus a letter gives its control byte: Ctrl+A is 1, Ctrl+C is 3, Ctrl+D is 4.
  if (modifiers == Qt::ControlModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
    return QByteArray(1, char(event->key() - Qt::Key_A + 1));
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return "\r";
  case Qt::Key_Backspace:
    return "\x7f";
  case Qt::Key_Tab:
    return "\t";
  case Qt::Key_Escape:
    return "\x1b";
  case Qt::Key_Up:
    return "\x1b[A";
  case Qt::Key_Down:
    return "\x1b[B";
  case Qt::Key_Right:
    return "\x1b[C";
  case Qt::Key_Left:
    return "\x1b[D";
  case Qt::Key_Home:
    return "\x1b[H";
  case Qt::Key_End:
    return "\x1b[F";
  case Qt::Key_Delete:
    return "\x1b[3~";
  default:
    break;
  }
  // Other keys with Ctrl, Alt or Meta send nothing, so they fall back to the text edit and the
  // window's shortcuts.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  return event->text().toUtf8();
}

void TorlTerminalView::keyPressEvent(QKeyEvent *event) {
  // Ctrl+C with a selection copies it, as in a terminal window; Ctrl+Shift+C and Ctrl+Shift+V are
  // the terminal's copy and paste.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Copy needs a selection; without one, Ctrl+C goes on to KeyBytes and is sent as byte 3.
  if ((event->matches(QKeySequence::Copy) && textCursor().hasSelection()) ||
      (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_C)) {
    copy();
    return;
  }
  if (event->matches(QKeySequence::Paste) ||
      (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_V)) {
    // Line feeds become carriage returns, the byte the Return key sends.
    if (const QString text = QApplication::clipboard()->text(); !text.isEmpty())
      Q_EMIT Typed(text.toUtf8().replace('\n', '\r'));
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    return;
  }
  const QByteArray bytes = KeyBytes(event);
  if (bytes.isEmpty()) {
    // Not the terminal's: the window's shortcuts and the scroll keys.
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  Q_EMIT Typed(bytes);
}

// Returning false keeps Tab from moving focus, so it reaches keyPressEvent and is sent as a tab
// byte.
bool TorlTerminalView::focusNextPrevChild(bool) {
  // Tab is the program's.
  return false;
}

bool TorlTerminalView::canInsertFromMimeData(const QMimeData *source) const {
  return source->hasText();
}

// Dropped or inserted text goes to the program as typed bytes, never into the view, with line
// feeds turned into carriage returns.
void TorlTerminalView::insertFromMimeData(const QMimeData *source) {
  if (source->hasText()) Q_EMIT Typed(source->text().toUtf8().replace('\n', '\r'));
}

TorlOutputPanel::TorlOutputPanel(QWidget *parent)
    : QDockWidget(parent), FView(new TorlTerminalView(this)), FCaption(new QLabel(this)),
      FStopButton(new QToolButton(this)) {
  setObjectName(QStringLiteral("OutputPanel"));
  setWindowTitle(tr("Output"));
  setFeatures(QDockWidget::DockWidgetClosable);
  // The view's typed bytes leave through the panel's own Typed signal.
  connect(FView, &TorlTerminalView::Typed, this, &TorlOutputPanel::Typed);
  FCaption->setObjectName(QStringLiteral("OutputCaption"));
  FCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FStopButton->setObjectName(QStringLiteral("OutputStop"));
  FStopButton->setText(tr("Stop"));
  FStopButton->setEnabled(false);
  connect(FStopButton, &QToolButton::clicked, this, &TorlOutputPanel::StopClicked);

  auto *body = new QWidget(this);
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(4, 2, 4, 2);
  bar->addWidget(FCaption, 1);
  bar->addWidget(FStopButton);
  layout->addLayout(bar);
  layout->addWidget(FView, 1);
  setWidget(body);
  setFocusProxy(FView);
  resize(width(), 150);
  hide();
}

void TorlOutputPanel::Begin(const QString &caption) {
  FParser.Reset();
  FView->Clear();
  FCaption->setText(caption);
  SetRunning(true);
}

void TorlOutputPanel::Write(const QString &text) {
  FView->Show(FParser.Feed(text));
}

void TorlOutputPanel::AddNote(const QString &text) {
  TorlTerminalStyle quiet;
  // Palette index 8 sets the note apart from the program's default-coloured text.
  quiet.Foreground = TorlTerminalColor::Indexed(8);
  QList<TorlTerminalPiece> pieces;
  // On a line of its own, after whatever the program left on its last one.
  if (!FView->document()->lastBlock().text().isEmpty())
    pieces.append({TorlTerminalPiece::TKind::NewLine, {}, {}});
  pieces.append({TorlTerminalPiece::TKind::Text, text, quiet});
  pieces.append({TorlTerminalPiece::TKind::NewLine, {}, {}});
  FView->Show(pieces);
  // Resetting the parser means the next output is read with a fresh parser state, unaffected by
  // what came before the note.
  FParser.Reset();
}

void TorlOutputPanel::SetRunning(bool running) {
  FStopButton->setEnabled(running);
}
