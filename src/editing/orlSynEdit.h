#pragma once
// The code editor control of the toolkit's frames: QScintilla with the behaviour the frames want
// (line-number gutter painted as a gradient, right click moves the caret, trailing blanks trimmed
// from a line when Enter leaves it, bookmarks on Ctrl+Shift+digit / Ctrl+digit) and conversions
// between Scintilla's UTF-8 byte positions and UTF-16 indexes.

#include "editing/orlQScintilla.h"

#include <QKeySequence>
#include <QList>
#include <QStringList>

class TorlSynEdit : public QsciScintilla {
  Q_OBJECT
public:
  explicit TorlSynEdit(QWidget *parent = nullptr);

  // The gutter: painted as a horizontal gradient of 100 steps with the line numbers in
  // GutterTextColor. Equal colours give a plain gutter.
  void SetGutterColors(const QColor &gradientStart, const QColor &gradientEnd, const QColor &text);
  QColor GutterGradientStart() const { return FGutterStart; }
  QColor GutterGradientEnd() const { return FGutterEnd; }

  // The whole text, also past a NUL character (QScintilla's text() stops at the first one).
  QString FullText() const;
  QByteArray FullTextBytes() const;
  // Replaces the whole text as one undoable edit, also when the editor is read-only.
  void SetFullText(const QString &text);
  // A line without its line end (0-based).
  QString LineText(int line) const;
  // The caret's line without its line end, the caret's UTF-16 index in it and, when asked, the
  // line's byte position.
  QString CaretLineText(qsizetype &caretIndex, int *lineStart = nullptr) const;

  // Scintilla positions are UTF-8 byte offsets; Qt strings count UTF-16 units.
  int BytePosition(qsizetype utf16Index) const;
  qsizetype Utf16Index(int bytePosition) const;
  int CaretPosition() const;
  int SelectionStartPosition() const;
  int SelectionEndPosition() const;
  bool IsRectangularSelection() const;
  // Answered by Scintilla itself: QScintilla's own answer lags until the next repaint.
  bool HasSelection() const { return !SendScintilla(SCI_GETSELECTIONEMPTY); }
  // Selects from anchor to caret (byte positions) and scrolls the caret into view.
  void SetSelectionPositions(int anchor, int caret);

  // Bookmarks as (number 0-9, 0-based line), by number.
  QList<QPair<int, int>> Bookmarks() const;
  // Puts bookmark number (0-9) on line, taking it from wherever it was.
  void SetBookmark(int number, int line);
  // Header lines (0-based) of the folds that are collapsed; none while the text has no fold levels.
  QList<int> CollapsedFolds() const;
  // Collapses the folds whose header is on one of lines; lines that head no fold are passed over.
  void CollapseFolds(const QList<int> &lines);
  // The fold margin with its +/- boxes, in the gutter's colours; off hides it.
  void SetCodeFolding(bool on);
  bool CodeFolding() const { return folding() != NoFoldStyle; }
  // Collapses every outermost fold, or expands every fold; the whole text is styled first.
  void FoldAll(bool collapse);

  // Off: the line-number margin takes no room.
  bool ShowLineNumbers = true;

  // When true, a typed line break trims the blanks at the end of the line it leaves.
  bool TrimTrailingBlanks = true;

  // Sizes the line-number gutter to the line count in the current line-number font; called again
  // whenever that font changes.
  void UpdateGutterWidth();

  // The commands of the window the editor sits in win over the editor's own key bindings: a key
  // that one of the window's enabled actions has goes to the window. The editor's bindings of such
  // keys that do something else than the window's command are moved to a free key or removed, so
  // that they never act, not even while the window's command is disabled. Answers what changed,
  // one line each ("Ctrl+D: Duplicate selection -> Ctrl+Shift+D").
  QStringList GiveWayToShortcuts(const QList<QKeySequence> &keys);

Q_SIGNALS:
  // The caret is about to jump elsewhere in the text (to a bookmark): the place it leaves is worth
  // remembering.
  void AboutToJump();

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void CharAdded(int ch);
  void ApplyFoldColors();
  bool IsWindowShortcut(const QKeyEvent *event) const;

  QColor FGutterStart;
  QColor FGutterEnd;
  QColor FGutterText;
};
