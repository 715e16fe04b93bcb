/*
 * Draws the breakpoint and current-line marks in one editor's symbol margin and keeps them in step
 * with the breakpoint list. The constructor defines the markers, sends margin clicks to the list's
 * Toggle and line-changing edits to TextChanged, and answers every list signal about this file
 * with Rebuild. Rebuild clears and re-adds all breakpoint marks and refills FHandles (breakpoint
 * id to marker handle). After an edit, LinesMoved reads where Scintilla carried each mark and
 * writes those lines back to the list. The execution arrow is kept apart, in FCurrentHandle and
 * FCurrentLine, and Rebuild never touches it.
 */
#include "debugger/orlDebugMarks.h"

#include "debugger/orlBreakpointList.h"
#include "editing/orlEditorMarkers.h"
#include "editing/orlQScintilla.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

using namespace orlEditorMarkers;

namespace {

// The symbol margin is 16 pixels wide.
constexpr int MarkSize = 14;

// The circle is inset 1.5 pixels on each side so the 1.2-pixel pen stays inside the pixmap; at
// size 14 it is 11 by 11.
QPixmap Dot(const QColor &fill, const QColor &border, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(border, 1.2));
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(1.5, 1.5, size - 3, size - 3));
  return pixmap;
}

// A hollow dot crossed out: a breakpoint that will not stop the program.
QPixmap CrossedDot(int size) {
  // At size 14 the two strokes of the cross run from 3.5 to 10.5 on both axes, inside the dot's
  // ring.
  QPixmap pixmap = Dot(QColor(0xf4, 0xf4, 0xf4), QColor(0x90, 0x90, 0x90), size);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.6));
  painter.drawLine(QPointF(3.5, 3.5), QPointF(size - 3.5, size - 3.5));
  painter.drawLine(QPointF(size - 3.5, 3.5), QPointF(3.5, size - 3.5));
  return pixmap;
}

QPixmap Arrow(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x20, 0x60, 0x20), 1));
  painter.setBrush(QColor(0x40, 0xc0, 0x40));
  // A shaft from the left edge between 30% and 70% of the height, then a head from the middle to
  // the right edge; at size 14 the shaft spans y 4.2 to 9.8 and the tip is at (12.5, 7).
  const QPolygonF shape{{1.5, size * 0.3},        {size * 0.5, size * 0.3}, {size * 0.5, 1.5},
                        {size - 1.5, size * 0.5}, {size * 0.5, size - 1.5}, {size * 0.5, size * 0.7},
                        {1.5, size * 0.7}};
  painter.drawPolygon(shape);
  return pixmap;
}

} // namespace

TorlDebugMarks::TorlDebugMarks(QsciScintilla *editor, TorlBreakpointList *breakpoints,
                               const QString &fileName)
    : QObject(editor), FEditor(editor), FBreakpoints(breakpoints) {
  // Mine compares names as exact strings, so this name must take the same clean absolute form as
  // the list's breakpoint files.
  FFileName = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
  editor->setMarginSensitivity(SymbolMargin, true);
  editor->markerDefine(Dot(QColor(0xd0, 0x20, 0x20), QColor(0x80, 0x10, 0x10), MarkSize), BreakpointMarker);
  editor->markerDefine(Dot(QColor(0xf0, 0xf0, 0xf0), QColor(0xa0, 0x40, 0x40), MarkSize),
                       DisabledBreakpointMarker);
  editor->markerDefine(CrossedDot(MarkSize), InvalidBreakpointMarker);
  editor->markerDefine(Arrow(MarkSize), ExecutionLineMarker);
  // Both background markers get their colours from UpdateLineColors, which runs again before marks
  // are added so the colours follow a changed style.
  editor->markerDefine(QsciScintilla::Background, ExecutionLineBackgroundMarker);
  editor->markerDefine(QsciScintilla::Background, BreakpointLineBackgroundMarker);
  UpdateLineColors();

  // Scintilla counts lines from 0, the breakpoint list from 1.
  connect(editor, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
    if (margin == SymbolMargin && FBreakpoints) FBreakpoints->Toggle(FFileName, line + 1);
  });
  connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int, int type, const char *, int, int linesAdded, int, int, int, int, int) {
            // Edits that keep the line count leave every mark on its line, so only inserts or
            // deletes that add or remove lines are handled.
            if (linesAdded != 0 &&
                (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
              TextChanged(type);
          });
  if (FBreakpoints) {
    connect(FBreakpoints, &TorlBreakpointList::BreakpointAdded, this, [this](const TorlBreakpoint &b) {
      if (Mine(b)) Rebuild();
    });
    connect(FBreakpoints, &TorlBreakpointList::BreakpointRemoved, this, [this](const TorlBreakpoint &b) {
      if (Mine(b)) Rebuild();
    });
    connect(FBreakpoints, &TorlBreakpointList::BreakpointChanged, this, [this](const TorlBreakpoint &b) {
      if (Mine(b)) Rebuild();
    });
    connect(FBreakpoints, &TorlBreakpointList::ProblemChanged, this, [this](const TorlBreakpoint &b) {
      if (Mine(b)) Rebuild();
    });
  }
  // Why a crossed-out breakpoint does not stop, in its mark's tooltip.
  editor->viewport()->installEventFilter(this);
  Rebuild();
}

bool TorlDebugMarks::Mine(const TorlBreakpoint &breakpoint) const {
  return breakpoint.File == FFileName;
}

void TorlDebugMarks::SetFileName(const QString &fileName) {
  FFileName = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
  Rebuild();
}

// A handle whose mark is gone gives -1 from markerLine, which is answered as 0.
int TorlDebugMarks::MarkLine(int breakpointId) const {
  if (!FEditor || !FHandles.contains(breakpointId)) return 0;
  const int line = FEditor->markerLine(FHandles.value(breakpointId));
  return line < 0 ? 0 : line + 1;
}

void TorlDebugMarks::UpdateLineColors() {
  // The text keeps its colours, so the backgrounds follow the paper: pale on a light style, deep on a
  // dark one, where a pale line would hide light text.
  const QColor paper = FEditor->lexer() ? FEditor->lexer()->paper(0) : FEditor->paper();
  // Paper lightness below 128 counts as a dark style.
  const bool dark = paper.lightness() < 128;
  FEditor->setMarkerBackgroundColor(dark ? QColor(0x1c, 0x4a, 0x7a) : QColor(0xc8, 0xe8, 0xff),
                                    ExecutionLineBackgroundMarker);
  FEditor->setMarkerBackgroundColor(dark ? QColor(0x6a, 0x1c, 0x28) : QColor(0xff, 0xd8, 0xd8),
                                    BreakpointLineBackgroundMarker);
}

// All breakpoint marks are rebuilt from the list each time, so FHandles holds only the breakpoints
// that got a mark.
void TorlDebugMarks::Rebuild() {
  if (!FEditor) return;
  UpdateLineColors();
  FEditor->markerDeleteAll(BreakpointMarker);
  FEditor->markerDeleteAll(DisabledBreakpointMarker);
  FEditor->markerDeleteAll(InvalidBreakpointMarker);
  FEditor->markerDeleteAll(BreakpointLineBackgroundMarker);
  FHandles.clear();
  if (!FBreakpoints) return;
  for (const TorlBreakpoint &breakpoint : FBreakpoints->InFile(FFileName)) {
    const int line = breakpoint.Line - 1;
    // A breakpoint past the last line gets no mark and no handle; TextChanged notices the
    // shortfall and rebuilds once the lines exist.
    if (line >= FEditor->lines()) continue;
    // Disabled wins over a placement problem; only an enabled, placed breakpoint also gets the
    // line background.
    const int marker = !breakpoint.Enabled             ? DisabledBreakpointMarker
                       : !breakpoint.Problem.isEmpty() ? InvalidBreakpointMarker
                                                       : BreakpointMarker;
    FHandles.insert(breakpoint.Id, FEditor->markerAdd(line, marker));
    if (marker == BreakpointMarker) FEditor->markerAdd(line, BreakpointLineBackgroundMarker);
  }
}

// Only points inside the symbol margin answer: its left edge is the sum of the widths of the
// margins before it (widths 30 and 0 put it at 30).
QString TorlDebugMarks::ToolTipAt(const QPoint &point) const {
  if (!FEditor || !FBreakpoints) return {};
  int left = 0;
  for (int margin = 0; margin < SymbolMargin; ++margin)
    left += FEditor->marginWidth(margin);
  if (point.x() < left || point.x() >= left + FEditor->marginWidth(SymbolMargin)) return {};
  // The line is looked up at the same height just right of the symbol margin.
  const int line = FEditor->lineAt(QPoint(left + FEditor->marginWidth(SymbolMargin) + 1, point.y()));
  if (line < 0) return {};
  for (auto it = FHandles.cbegin(); it != FHandles.cend(); ++it)
    if (FEditor->markerLine(it.value()) == line)
      if (const TorlBreakpoint *breakpoint = FBreakpoints->Find(it.key());
          breakpoint && !breakpoint->Problem.isEmpty())
        return tr("This breakpoint does not stop the program: %1").arg(breakpoint->Problem);
  return {};
}

bool TorlDebugMarks::eventFilter(QObject *watched, QEvent *event) {
  // Returning true takes the tooltip event so nothing else shows one; without text the event goes
  // on as usual.
  if (event->type() == QEvent::ToolTip && FEditor && watched == FEditor->viewport()) {
    auto *help = static_cast<QHelpEvent *>(event);
    if (const QString text = ToolTipAt(help->pos()); !text.isEmpty()) {
      QToolTip::showText(help->globalPos(), text, FEditor->viewport());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// A delete that leaves the text empty only sets FTextReplaced; the next line-changing insert
// rebuilds every mark and puts the arrow back on FCurrentLine, which this path leaves as it was.
void TorlDebugMarks::TextChanged(int type) {
  // The whole text replaced (a file loaded or read again): the marks went with the old lines, to
  // its first line, but the breakpoints keep theirs and are marked again once the new text is in.
  if ((type & QsciScintillaBase::SC_MOD_DELETETEXT) &&
      FEditor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) == 0) {
    FTextReplaced = true;
    return;
  }
  if (FTextReplaced) {
    FTextReplaced = false;
    Rebuild();
    if (FCurrentLine > 0) SetCurrentLine(FCurrentLine);
    return;
  }
  LinesMoved();
  // Breakpoints past the end of the text get their marks once their lines exist.
  if (FBreakpoints && FBreakpoints->InFile(FFileName).size() > FHandles.size()) Rebuild();
}

void TorlDebugMarks::LinesMoved() {
  if (!FEditor || !FBreakpoints) return;
  // Read all new lines first: moving one breakpoint in the list rebuilds the marks.
  QList<std::pair<int, int>> moves;
  for (auto it = FHandles.cbegin(); it != FHandles.cend(); ++it) {
    const int line = FEditor->markerLine(it.value());
    // A mark that is no longer found (-1) is left out, and its breakpoint keeps its line.
    if (line >= 0) moves.append({it.key(), line + 1});
  }
  for (const auto &[id, line] : moves)
    FBreakpoints->SetLine(id, line);
  // The arrow moves with its line too; FCurrentLine follows it so a later rebuild puts the arrow
  // back in the right place.
  if (FCurrentHandle >= 0) {
    const int line = FEditor->markerLine(FCurrentHandle);
    if (line >= 0) FCurrentLine = line + 1;
  }
}

void TorlDebugMarks::SetCurrentLine(int line) {
  if (!FEditor) return;
  FEditor->markerDeleteAll(ExecutionLineMarker);
  FEditor->markerDeleteAll(ExecutionLineBackgroundMarker);
  FCurrentHandle = FCurrentBackgroundHandle = -1;
  FCurrentLine = line;
  // Zero, a negative line or one past the last line leaves no arrow and sets FCurrentLine to 0.
  if (line <= 0 || line > FEditor->lines()) {
    FCurrentLine = 0;
    return;
  }
  UpdateLineColors();
  FCurrentHandle = FEditor->markerAdd(line - 1, ExecutionLineMarker);
  FCurrentBackgroundHandle = FEditor->markerAdd(line - 1, ExecutionLineBackgroundMarker);
}
