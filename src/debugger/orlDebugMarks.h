#pragma once
// Breakpoints and the current line in one code editor: a gutter column of marks that a click
// toggles, kept in step with the breakpoint list both ways. Scintilla moves a mark with its line
// while the text is edited; the list is told the new line after each edit that adds or removes
// lines. The margin and the marker numbers come from the editor's table (orlEditorMarkers.h).

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QPoint;
class QsciScintilla;
class TorlBreakpointList;
struct TorlBreakpoint;

class TorlDebugMarks : public QObject {
  Q_OBJECT
public:
  TorlDebugMarks(QsciScintilla *editor, TorlBreakpointList *breakpoints, const QString &fileName);

  // The file the editor shows (after Save As).
  void SetFileName(const QString &fileName);
  QString FileName() const { return FFileName; }
  // Marks the line (1-based) where the program stands; 0 removes the mark.
  void SetCurrentLine(int line);
  int CurrentLine() const { return FCurrentLine; }
  // The editor line (1-based) a breakpoint's mark is on; 0 when it has none.
  int MarkLine(int breakpointId) const;
  // What the tooltip says at a point of the editor's viewport: why the breakpoint there is not
  // placed; empty elsewhere.
  QString ToolTipAt(const QPoint &point) const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Rebuild();
  void UpdateLineColors();
  void TextChanged(int modificationType);
  void LinesMoved();
  bool Mine(const TorlBreakpoint &breakpoint) const;

  QPointer<QsciScintilla> FEditor;
  QPointer<TorlBreakpointList> FBreakpoints;
  QString FFileName;
  QMap<int, int> FHandles; // breakpoint id -> marker handle
  int FCurrentLine = 0;
  int FCurrentHandle = -1;
  int FCurrentBackgroundHandle = -1;
  bool FTextReplaced = false;
};
