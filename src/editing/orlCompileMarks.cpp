/*
 * Shows compile messages in a QScintilla editor as margin pictures, squiggle indicators and
 * tooltips, and keeps them in step with edits. Of finds or creates the single instance parented to
 * the editor; the constructor defines the three marker pictures and the indicator, then listens
 * for text modification and mouse dwell. SetMarks places one marker per message and keeps its
 * handle with the message in FPlaced. Because Scintilla moves markers with the text, MarkLines and
 * ToolTipAtLine ask each handle for its current line. An insert or delete on a marked line drops
 * that line's entries and its squiggle.
 */
#include "editing/orlCompileMarks.h"

#include "editing/orlEditorMarkers.h"

#include "editing/orlQScintilla.h"
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

using namespace orlEditorMarkers;

namespace {
// The symbol margin is 16 pixels wide.
constexpr int MarkSize = 14;

// Each kind has its own marker number, so Clear can remove one kind at a time.
int MarkerOf(TorlCompileMark::TKind kind) {
  switch (kind) {
  case TorlCompileMark::Error:
    return ErrorMarker;
  case TorlCompileMark::Warning:
    return WarningMarker;
  default:
    return NoteMarker;
  }
}

QColor ColorOf(TorlCompileMark::TKind kind) {
  switch (kind) {
  case TorlCompileMark::Error:
    return QColor(0xd0, 0x20, 0x20);
  case TorlCompileMark::Warning:
    return QColor(0xd8, 0x90, 0x00);
  default:
    return QColor(0x20, 0x70, 0xd0);
  }
}

// An error is a round badge with a cross, a warning a triangle with a bar, a note a square with a
// dot: they differ in shape too, not only in colour.
QPixmap Picture(TorlCompileMark::TKind kind) {
  QPixmap pixmap(MarkSize, MarkSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ColorOf(kind).darker(140), 1));
  painter.setBrush(ColorOf(kind));
  const qreal s = MarkSize;
  switch (kind) {
  case TorlCompileMark::Error:
    painter.drawEllipse(QRectF(1.5, 1.5, s - 3, s - 3));
    painter.setPen(QPen(Qt::white, 1.8));
    painter.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
    painter.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
    break;
  case TorlCompileMark::Warning:
    painter.drawPolygon(QPolygonF{{s / 2, 1.5}, {s - 1.5, s - 1.5}, {1.5, s - 1.5}});
    painter.setPen(QPen(Qt::white, 1.8));
    painter.drawLine(QPointF(s / 2, s * 0.4), QPointF(s / 2, s * 0.68));
    painter.drawPoint(QPointF(s / 2, s * 0.84));
    break;
  default:
    painter.drawRoundedRect(QRectF(2.5, 2.5, s - 5, s - 5), 2, 2);
    painter.setPen(QPen(Qt::white, 2.2));
    painter.drawPoint(QPointF(s / 2, s / 2));
    break;
  }
  return pixmap;
}
} // namespace

TorlCompileMarks *TorlCompileMarks::Of(QsciScintilla *editor) {
  // Only direct children are searched, so a second call returns the instance made with this editor
  // as parent rather than making another.
  if (auto *marks = editor->findChild<TorlCompileMarks *>(QString(), Qt::FindDirectChildrenOnly))
    return marks;
  return new TorlCompileMarks(editor);
}

// The editor is the parent, so the marks are deleted with it; FEditor being a QPointer lets later
// calls see a destroyed editor as null.
TorlCompileMarks::TorlCompileMarks(QsciScintilla *editor) : QObject(editor), FEditor(editor) {
  Define();
  connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char *, int, int, int, int, int, int, int) {
            // SCN_MODIFIED also reports style and marker changes; only inserted or deleted text
            // counts as an edit.
            if (type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT))
              LineEdited(position);
          });
  connect(editor, &QsciScintillaBase::SCN_DWELLSTART, this,
          [this](int position, int x, int y) { ShowToolTip(position, x, y); });
  connect(editor, &QsciScintillaBase::SCN_DWELLEND, this, []() { QToolTip::hideText(); });
}

void TorlCompileMarks::Define() {
  for (const TorlCompileMark::TKind kind :
       {TorlCompileMark::Error, TorlCompileMark::Warning, TorlCompileMark::Note})
    FEditor->markerDefine(Picture(kind), MarkerOf(kind));
  FEditor->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, CompileMessageIndicator,
                         long(QsciScintilla::INDIC_SQUIGGLE));
  // Red that stands out on light and dark grounds alike.
  FEditor->SendScintilla(QsciScintilla::SCI_INDICSETFORE, CompileMessageIndicator, QColor(0xf0, 0x40, 0x40));
  // 500 ms of a still pointer before dwell events fire and the tooltip appears.
  FEditor->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 500L);
}

void TorlCompileMarks::SetMarks(const QList<TorlCompileMark> &marks) {
  Clear();
  if (!FEditor) return;
  const int lines = FEditor->lines();
  for (const TorlCompileMark &mark : marks) {
    if (mark.Line < 1 || mark.Line > lines) continue;
    TPlaced placed;
    placed.Mark = mark;
    placed.Handle = FEditor->markerAdd(mark.Line - 1, MarkerOf(mark.Kind));
    FPlaced.append(placed);
    if (mark.Column < 1) continue;
    // The squiggle runs under the word at the column, or under its one character.
    const long lineStart = FEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, long(mark.Line - 1));
    const long lineEnd = FEditor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, long(mark.Line - 1));
    // SCI_FINDCOLUMN counts tabs at their display width and stops at the line end when the column
    // lies beyond it.
    const long start =
        FEditor->SendScintilla(QsciScintilla::SCI_FINDCOLUMN, long(mark.Line - 1), long(mark.Column - 1));
    // A column at or past the end of a nonempty line gets no squiggle; on an empty line start
    // equals the end and the check further down skips it.
    if (start >= lineEnd && lineEnd > lineStart) continue;
    // On the "f" of "foo := 1" the word end lies after "foo"; on a space or symbol it equals
    // start, and the squiggle covers one character instead.
    long end = FEditor->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, start, 1L);
    if (end <= start) end = FEditor->SendScintilla(QsciScintilla::SCI_POSITIONAFTER, start);
    // Clamped so a squiggle never runs onto the next line.
    end = std::min(end, lineEnd);
    if (end <= start) continue;
    // Filling and clearing act on the current indicator, so it is selected each time.
    FEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, long(CompileMessageIndicator));
    FEditor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, start, end - start);
  }
}

void TorlCompileMarks::Clear() {
  FPlaced.clear();
  if (!FEditor) return;
  for (const TorlCompileMark::TKind kind :
       {TorlCompileMark::Error, TorlCompileMark::Warning, TorlCompileMark::Note})
    FEditor->markerDeleteAll(MarkerOf(kind));
  FEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, long(CompileMessageIndicator));
  // Clearing the whole text also reaches squiggles that edits have moved.
  FEditor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L,
                         FEditor->SendScintilla(QsciScintilla::SCI_GETLENGTH));
}

QList<int> TorlCompileMarks::MarkLines() const {
  QList<int> lines;
  if (!FEditor) return lines;
  for (const TPlaced &placed : FPlaced)
    lines << FEditor->markerLine(placed.Handle) + 1;
  return lines;
}

QString TorlCompileMarks::ToolTipAtLine(int line) const {
  QStringList texts;
  if (!FEditor) return QString();
  for (const TPlaced &placed : FPlaced)
    if (FEditor->markerLine(placed.Handle) + 1 == line) texts << placed.Mark.Text;
  return texts.join(QLatin1Char('\n'));
}

bool TorlCompileMarks::Underlined(int position) const {
  return FEditor && FEditor->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, long(CompileMessageIndicator),
                                           long(position)) != 0;
}

void TorlCompileMarks::LineEdited(int position) {
  if (FPlaced.isEmpty() || !FEditor) return;
  const int line = int(FEditor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(position)));
  bool removed = false;
  // Walking backward keeps the indexes still to visit valid while removeAt shifts later entries.
  for (qsizetype i = FPlaced.size() - 1; i >= 0; --i) {
    if (FEditor->markerLine(FPlaced[i].Handle) != line) continue;
    FEditor->markerDeleteHandle(FPlaced[i].Handle);
    FPlaced.removeAt(i);
    removed = true;
  }
  if (!removed) return;
  // Called from within the modification: the squiggle of the line goes once the edit is done.
  QMetaObject::invokeMethod(
      this,
      [this, line]() {
        // The line may be gone by the time this runs, e.g. when the edit removed lines.
        if (!FEditor || line >= FEditor->lines()) return;
        const long start = FEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, long(line));
        const long end = FEditor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, long(line));
        FEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, long(CompileMessageIndicator));
        FEditor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, start, end - start);
      },
      Qt::QueuedConnection);
}

void TorlCompileMarks::ShowToolTip(int position, int x, int y) {
  if (FPlaced.isEmpty() || !FEditor) return;
  // Over the gutter Scintilla may give no text position: the line is then the one at the pointer.
  const long at = position >= 0
                      ? long(position)
                      : FEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINT, long(x), long(y));
  const int line = int(FEditor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, at));
  if (line < 0) return;
  const QString text = ToolTipAtLine(line + 1);
  // Nothing shows when the line under the pointer has no message.
  if (!text.isEmpty())
    QToolTip::showText(FEditor->viewport()->mapToGlobal(QPoint(x, y)), text, FEditor->viewport());
}
