#pragma once
// A column ruler bound to a QScintilla editor: it follows horizontal scrolling, zoom, font and margin
// changes and takes the gutter's colours.

#include "editing/orlRsRuler.h"

#include <QPointer>

class QsciScintilla;

class TorlSynRsRuler : public TorlRsRuler {
  Q_OBJECT
public:
  explicit TorlSynRsRuler(QWidget *parent = nullptr);

  QsciScintilla *Editor() const { return FEditor; }
  // Binds the ruler to an editor and updates it on every status change of the editor (scroll, zoom,
  // resize, text and caret changes); other handlers of those signals keep working.
  void Attach(QsciScintilla *editor);
  // Re-reads scale, indent, offset, colours and the exact column positions; nothing without an editor.
  void UpdateFromEditor();

  // The x position in the editor's viewport (and in the ruler, which is laid out flush with it) of the
  // left edge of text column `column` (0-based from the start of the line), for the current scroll.
  double ColumnX(int column) const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CheckFont();
  // The pixel width of a run of `columns` characters.
  double RunWidth(int columns);

  QPointer<QsciScintilla> FEditor;
  const QObject *FEditorObject = nullptr; // the same editor, for comparisons that must not cast
  std::vector<double> FColumnWidths;      // pixel width of a run of N characters, index N, measured
  double FAdvance = 0;                    // average advance of a character over a long run; 0: not measured
  double Advance();
  long FProbeWidth = -1;
  int FTextLeft = 0;
  int FXOffset = 0;
  int FLastWidth = -1;
  long FLastProbe = -1;
};

// A ruler for editor placed in the editor's parent: inserted just above the editor when the parent
// has a box layout. Height and width are applied when not -1 (a height makes it fixed). Deleted
// together with the editor.
TorlSynRsRuler *CreateSynRuler(QsciScintilla *editor, int height = 21, int width = -1);
