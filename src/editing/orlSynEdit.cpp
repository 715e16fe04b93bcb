#include "editing/orlSynEdit.h"

#include "editing/orlEditorMarkers.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAction>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace orlEditorMarkers;

namespace {
constexpr int MinimumGutterDigits = 3;
constexpr int SymbolMarginWidth = 16;

// A bookmark's mark: its digit on a small tag, so the gutter tells the bookmarks apart.
QImage BookmarkImage(int bookmark) {
  QImage image(SymbolMarginWidth - 2, SymbolMarginWidth - 2, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0x1f, 0x4e, 0x8c));
  p.setBrush(QColor(0x5b, 0x9b, 0xe6));
  p.drawRoundedRect(QRectF(0.5, 0.5, image.width() - 1.0, image.height() - 1.0), 3, 3);
  QFont font = p.font();
  font.setPixelSize(image.height() - 3);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(image.rect(), Qt::AlignCenter, QString::number(bookmark));
  return image;
}

// Commands that the window's edit commands carry out the same way: their bindings stay, so the keys
// still work while the window's command is disabled.
constexpr QsciCommand::Command SameAsWindowCommands[] = {
    QsciCommand::Undo,  QsciCommand::Redo,   QsciCommand::SelectionCut, QsciCommand::SelectionCopy,
    QsciCommand::Paste, QsciCommand::Delete, QsciCommand::SelectAll,
};

// Where a binding that gives way to the window goes, when that key is free.
struct TMovedBinding {
  QsciCommand::Command Command;
  QKeyCombination Key;
};
constexpr TMovedBinding MovedBindings[] = {
    {QsciCommand::SelectionDuplicate, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D)},
};

QKeyCombination WithoutKeypad(QKeyCombination key) {
  // Shift+Tab arrives as Backtab; the keypad's keys also match the main keyboard's.
  Qt::Key k = key.key() == Qt::Key_Backtab ? Qt::Key_Tab : key.key();
  return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, k);
}
} // namespace

TorlSynEdit::TorlSynEdit(QWidget *parent) : QsciScintilla(parent) {
  setFrameShape(QFrame::NoFrame);
  setUtf8(true);
  setMarginLineNumbers(LineNumberMargin, true);
  setMarginType(LineNumberMargin, QsciScintilla::NumberMargin);
  setMarginMarkerMask(LineNumberMargin, 0);
  // A marker that no visible margin shows would colour its line's background instead, so the
  // symbol margin is always there for the marks.
  // Qualified: inside the class, a bare SymbolMargin is QScintilla's margin type (0), not the margin.
  setMarginType(orlEditorMarkers::SymbolMargin, QsciScintilla::SymbolMargin);
  setMarginMarkerMask(orlEditorMarkers::SymbolMargin, int(SymbolMarginMask));
  setMarginWidth(orlEditorMarkers::SymbolMargin, SymbolMarginWidth);
  setMarginType(FoldMargin, QsciScintilla::SymbolMargin);
  setMarginMarkerMask(FoldMargin, int(FoldMarginMask));
  setMarginWidth(FoldMargin, 0);
  connect(this, &QsciScintilla::linesChanged, this, &TorlSynEdit::UpdateGutterWidth);
  connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &TorlSynEdit::CharAdded);
  for (int i = 0; i <= LastBookmarkMarker - FirstBookmarkMarker; ++i)
    markerDefine(BookmarkImage(i), BookmarkMarker(i));
  UpdateGutterWidth();
}

void TorlSynEdit::SetGutterColors(const QColor &gradientStart, const QColor &gradientEnd,
                                  const QColor &text) {
  FGutterStart = gradientStart;
  FGutterEnd = gradientEnd;
  FGutterText = text;
  setMarginsBackgroundColor(gradientStart);
  if (text.isValid()) setMarginsForegroundColor(text);
  // The symbol margin carries on where the line numbers' gradient ends.
  if (gradientEnd.isValid()) {
    setMarginType(orlEditorMarkers::SymbolMargin, QsciScintilla::SymbolMarginColor);
    setMarginBackgroundColor(orlEditorMarkers::SymbolMargin, gradientEnd);
  } else {
    setMarginType(orlEditorMarkers::SymbolMargin, QsciScintilla::SymbolMargin);
  }
  ApplyFoldColors();
  viewport()->update();
}

QByteArray TorlSynEdit::FullTextBytes() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
  return data ? QByteArray(data, length) : QByteArray();
}

QString TorlSynEdit::FullText() const {
  return QString::fromUtf8(FullTextBytes());
}

void TorlSynEdit::SetFullText(const QString &text) {
  const QByteArray bytes = text.toUtf8();
  const bool wasReadOnly = isReadOnly();
  SendScintilla(SCI_SETREADONLY, 0L);
  SendScintilla(SCI_SETTARGETRANGE, 0L, SendScintilla(SCI_GETLENGTH));
  SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
  SendScintilla(SCI_SETREADONLY, long(wasReadOnly));
}

QString TorlSynEdit::LineText(int line) const {
  const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
  const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
  if (start < 0 || end <= start) return QString();
  const auto *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
  return data ? QString::fromUtf8(data, end - start) : QString();
}

QString TorlSynEdit::CaretLineText(qsizetype &caretIndex, int *lineStart) const {
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  const int line = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
  const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
  caretIndex = qsizetype(SendScintilla(SCI_COUNTCODEUNITS, start, caret));
  if (lineStart) *lineStart = int(start);
  return LineText(line);
}

int TorlSynEdit::BytePosition(qsizetype utf16Index) const {
  return int(SendScintilla(SCI_POSITIONRELATIVECODEUNITS, 0UL, long(utf16Index)));
}

qsizetype TorlSynEdit::Utf16Index(int bytePosition) const {
  return qsizetype(SendScintilla(SCI_COUNTCODEUNITS, 0UL, long(bytePosition)));
}

int TorlSynEdit::CaretPosition() const {
  return int(SendScintilla(SCI_GETCURRENTPOS));
}
int TorlSynEdit::SelectionStartPosition() const {
  return int(SendScintilla(SCI_GETSELECTIONSTART));
}
int TorlSynEdit::SelectionEndPosition() const {
  return int(SendScintilla(SCI_GETSELECTIONEND));
}

bool TorlSynEdit::IsRectangularSelection() const {
  const long mode = SendScintilla(SCI_GETSELECTIONMODE);
  return mode == SC_SEL_RECTANGLE || mode == SC_SEL_THIN;
}

void TorlSynEdit::SetSelectionPositions(int anchor, int caret) {
  SendScintilla(SCI_SETSEL, anchor, caret);
  SendScintilla(SCI_SCROLLCARET);
}

QList<QPair<int, int>> TorlSynEdit::Bookmarks() const {
  QList<QPair<int, int>> marks;
  for (int number = 0; number < 10; ++number) {
    const int line = int(SendScintilla(SCI_MARKERNEXT, 0L, long(MarkerBit(BookmarkMarker(number)))));
    if (line >= 0) marks.append({number, line});
  }
  return marks;
}

void TorlSynEdit::SetBookmark(int number, int line) {
  if (number < 0 || number > 9 || line < 0 || line >= lines()) return;
  markerDeleteAll(BookmarkMarker(number));
  markerAdd(line, BookmarkMarker(number));
}

QList<int> TorlSynEdit::CollapsedFolds() const {
  QList<int> folds;
  const int count = lines();
  for (int line = 0; line < count; ++line) {
    const long level = SendScintilla(SCI_GETFOLDLEVEL, line);
    if ((level & SC_FOLDLEVELHEADERFLAG) && !SendScintilla(SCI_GETFOLDEXPANDED, line)) folds.append(line);
  }
  return folds;
}

void TorlSynEdit::CollapseFolds(const QList<int> &lines) {
  const int count = this->lines();
  if (lines.isEmpty()) return;
  // Fold levels come with the styling, which is done lazily: style up to the last header asked for.
  const int last = std::min(*std::max_element(lines.begin(), lines.end()) + 1, count);
  SendScintilla(SCI_COLOURISE, 0L, last >= count ? -1L : SendScintilla(SCI_POSITIONFROMLINE, last));
  for (int line : lines) {
    if (line < 0 || line >= count) continue;
    if (!(SendScintilla(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG)) continue;
    if (SendScintilla(SCI_GETFOLDEXPANDED, line))
      SendScintilla(SCI_FOLDLINE, line, long(SC_FOLDACTION_CONTRACT));
  }
}

void TorlSynEdit::SetCodeFolding(bool on) {
  if (on == CodeFolding()) return;
  // Without the margin a collapsed fold could not be opened again.
  if (!on) SendScintilla(SCI_FOLDALL, long(SC_FOLDACTION_EXPAND));
  setFolding(on ? BoxedTreeFoldStyle : NoFoldStyle, FoldMargin);
  // A fold line under a collapsed header shows where text is hidden.
  SendScintilla(SCI_SETFOLDFLAGS, on ? long(SC_FOLDFLAG_LINEAFTER_CONTRACTED) : 0L);
  ApplyFoldColors();
}

void TorlSynEdit::FoldAll(bool collapse) {
  if (!CodeFolding()) return;
  SendScintilla(SCI_FOLDALL, collapse ? long(SC_FOLDACTION_CONTRACT) : long(SC_FOLDACTION_EXPAND));
  if (collapse) SendScintilla(SCI_SCROLLCARET);
}

void TorlSynEdit::ApplyFoldColors() {
  if (!CodeFolding()) return;
  // The fold margin carries on the gutter; its boxes are drawn in the gutter's ink.
  const QColor back = FGutterEnd.isValid()     ? FGutterEnd
                      : FGutterStart.isValid() ? FGutterStart
                                               : palette().color(QPalette::Window);
  const QColor ink = FGutterText.isValid() ? FGutterText : palette().color(QPalette::WindowText);
  setFoldMarginColors(back, back);
  // QScintilla's marker colour setters pass over markers it did not allocate, as the fold markers are.
  for (int marker = FirstFoldMarker; marker < 32; ++marker) {
    SendScintilla(SCI_MARKERSETFORE, static_cast<unsigned long>(marker), back);
    SendScintilla(SCI_MARKERSETBACK, static_cast<unsigned long>(marker), ink);
  }
}

void TorlSynEdit::UpdateGutterWidth() {
  if (!ShowLineNumbers) {
    if (marginWidth(0) != 0) setMarginWidth(0, 0);
    return;
  }
  const int digits = std::max(int(QString::number(lines()).size()), MinimumGutterDigits);
  const QByteArray sample(digits + 1, '9');
  const int width =
      int(SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_LINENUMBER), sample.constData()));
  if (width != marginWidth(LineNumberMargin)) setMarginWidth(LineNumberMargin, width);
}

void TorlSynEdit::CharAdded(int ch) {
  // Undo takes typing back a word at a time: a blank, a line break or a sign ends the run the
  // typed word belongs to (an empty undo action ends Scintilla's merging of consecutive typing).
  if (ch < 128 && !QChar(ch).isLetterOrNumber() && ch != '_') {
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_ENDUNDOACTION);
  }
  if (!TrimTrailingBlanks || (ch != '\n' && ch != '\r')) return;
  const int line = int(SendScintilla(SCI_LINEFROMPOSITION, CaretPosition())) - 1;
  if (line < 0) return;
  const int start = int(SendScintilla(SCI_POSITIONFROMLINE, line));
  int end = int(SendScintilla(SCI_GETLINEENDPOSITION, line));
  int trimmed = end;
  while (trimmed > start) {
    const int c = int(SendScintilla(SCI_GETCHARAT, trimmed - 1));
    if (c != ' ' && c != '\t') break;
    --trimmed;
  }
  if (trimmed == end) return;
  SendScintilla(SCI_SETTARGETRANGE, trimmed, end);
  SendScintilla(SCI_REPLACETARGET, 0UL, "");
}

bool TorlSynEdit::IsWindowShortcut(const QKeyEvent *event) const {
  const QWidget *top = window();
  if (!top || top == this || event->key() == 0 || event->key() == Qt::Key_unknown) return false;
  const QKeyCombination pressed(event->modifiers(), Qt::Key(event->key()));
  for (const QAction *action : top->actions()) {
    if (!action->isEnabled()) continue;
    for (const QKeySequence &sequence : action->shortcuts())
      if (sequence.count() == 1 &&
          (sequence[0] == pressed || WithoutKeypad(sequence[0]) == WithoutKeypad(pressed)))
        return true;
  }
  return false;
}

bool TorlSynEdit::event(QEvent *event) {
  // QScintilla takes every key of its key map before the window's shortcuts see it.
  if (event->type() == QEvent::ShortcutOverride && IsWindowShortcut(static_cast<QKeyEvent *>(event))) {
    event->ignore();
    return true;
  }
  return QsciScintilla::event(event);
}

QStringList TorlSynEdit::GiveWayToShortcuts(const QList<QKeySequence> &keys) {
  QList<QKeyCombination> taken;
  for (const QKeySequence &sequence : keys)
    if (sequence.count() == 1) taken.append(WithoutKeypad(sequence[0]));
  const auto isTaken = [&taken](int key) {
    return key != 0 && taken.contains(WithoutKeypad(QKeySequence(key)[0]));
  };
  const auto isBound = [this](int key) {
    for (const QsciCommand *command : standardCommands()->commands())
      if (command->key() == key || command->alternateKey() == key) return true;
    return false;
  };
  const auto name = [](int key) { return QKeySequence(key).toString(QKeySequence::PortableText); };
  QStringList changes;
  for (QsciCommand *command : standardCommands()->commands()) {
    if (std::find(std::begin(SameAsWindowCommands), std::end(SameAsWindowCommands), command->command()) !=
        std::end(SameAsWindowCommands))
      continue;
    for (const bool alternate : {false, true}) {
      const int key = alternate ? command->alternateKey() : command->key();
      if (!isTaken(key)) continue;
      int moved = 0;
      for (const TMovedBinding &m : MovedBindings)
        if (m.Command == command->command() && !isTaken(m.Key.toCombined()) && !isBound(m.Key.toCombined()))
          moved = m.Key.toCombined();
      if (alternate)
        command->setAlternateKey(moved);
      else
        command->setKey(moved);
      changes.append(
          QStringLiteral("%1: %2 -> %3")
              .arg(name(key), command->description(), moved ? name(moved) : QStringLiteral("(removed)")));
    }
  }
  return changes;
}

void TorlSynEdit::paintEvent(QPaintEvent *event) {
  QsciScintilla::paintEvent(event);
  const int gutterWidth = marginWidth(LineNumberMargin);
  if (gutterWidth <= 0 || !FGutterStart.isValid() || !FGutterEnd.isValid() || FGutterStart == FGutterEnd)
    return;
  // Scintilla paints the margin in one colour; lay the gradient over it and draw the numbers again.
  QPainter p(viewport());
  const int left = 0; // the line-number margin is the first one
  QLinearGradient gradient(left, 0, left + gutterWidth, 0);
  constexpr int steps = 100;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    gradient.setColorAt(
        t, QColor::fromRgbF(FGutterStart.redF() + (FGutterEnd.redF() - FGutterStart.redF()) * t,
                            FGutterStart.greenF() + (FGutterEnd.greenF() - FGutterStart.greenF()) * t,
                            FGutterStart.blueF() + (FGutterEnd.blueF() - FGutterStart.blueF()) * t));
  }
  const QRect gutter(left, 0, gutterWidth, viewport()->height());
  p.fillRect(gutter, gradient);

  QFont font = this->font();
  if (QsciLexer *lx = lexer()) font = lx->defaultFont(0);
  p.setFont(font);
  p.setPen(FGutterText.isValid() ? FGutterText : palette().color(QPalette::WindowText));
  const int firstVisible = int(SendScintilla(SCI_GETFIRSTVISIBLELINE));
  const int onScreen = int(SendScintilla(SCI_LINESONSCREEN)) + 1;
  const int lineCount = lines();
  int previousLine = -1;
  for (int v = firstVisible; v <= firstVisible + onScreen; ++v) {
    const int line = int(SendScintilla(SCI_DOCLINEFROMVISIBLE, v));
    if (line >= lineCount || line == previousLine) continue;
    previousLine = line;
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, SendScintilla(SCI_POSITIONFROMLINE, line)));
    const int h = int(SendScintilla(SCI_TEXTHEIGHT, line));
    p.drawText(QRect(left, y, gutterWidth - 4, h), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(line + 1));
  }
}

void TorlSynEdit::mousePressEvent(QMouseEvent *event) {
  // A right click outside the selection moves the caret there before the context menu opens.
  if (event->button() == Qt::RightButton) {
    const QPoint at = event->position().toPoint();
    const long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    if (pos >= 0 && (pos < SelectionStartPosition() || pos > SelectionEndPosition()))
      SendScintilla(SCI_GOTOPOS, pos);
  }
  QsciScintilla::mousePressEvent(event);
}

void TorlSynEdit::keyPressEvent(QKeyEvent *event) {
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  // With Shift held the key may come as the shifted symbol of the digit (US layout).
  static const QString shiftedDigits = QStringLiteral(")!@#$%^&*(");
  int key = event->key();
  if (const qsizetype d = shiftedDigits.indexOf(QChar(key)); key < 128 && d >= 0) key = Qt::Key_0 + int(d);
  if ((mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) &&
      key >= Qt::Key_0 && key <= Qt::Key_9) {
    const int marker = BookmarkMarker(key - Qt::Key_0);
    if (mods & Qt::ShiftModifier) {
      // Toggle: setting the bookmark on the line that has it removes it, elsewhere it moves.
      int line = 0, index = 0;
      getCursorPosition(&line, &index);
      const bool here = markersAtLine(line) & MarkerBit(marker);
      markerDeleteAll(marker);
      if (!here) markerAdd(line, marker);
    } else {
      const int line = markerFindNext(0, MarkerBit(marker));
      if (line >= 0) {
        Q_EMIT AboutToJump();
        setCursorPosition(line, 0);
        ensureLineVisible(line);
      }
    }
    event->accept();
    return;
  }
  QsciScintilla::keyPressEvent(event);
}
