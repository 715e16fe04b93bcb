#include "editing/orlSynRsRuler.h"

#include "editing/orlCodeEditorStyleApply.h"

#include "editing/orlQScintilla.h"
#include <QBoxLayout>
#include <QEvent>
#include <cmath>

namespace {

QColor ScintillaColor(long value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

long TextWidth(QsciScintilla *editor, int columns) {
  const QByteArray text(columns, '0');
  return editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, 0UL, text.constData());
}

// Runs up to this many characters are measured one by one; longer ones are extended by the average
// advance over AdvanceSample characters (off by a pixel or two at column 100,000). Measuring every
// run would cost time growing with the square of the column scrolled to.
constexpr int ExactColumns = 256;
constexpr int AdvanceSample = 16384;

} // namespace

TorlSynRsRuler::TorlSynRsRuler(QWidget *parent) : TorlRsRuler(parent) {}

void TorlSynRsRuler::Attach(QsciScintilla *editor) {
  if (FEditor) disconnect(FEditor, nullptr, this, nullptr);
  FEditor = editor;
  FEditorObject = editor;
  FColumnWidths.clear();
  if (!editor) return;
  // Every change that can move the columns: scrolling, text and caret (SCN_UPDATEUI), zoom, and any
  // repaint (margin widths set by the frame, font changes).
  connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { UpdateFromEditor(); });
  connect(editor, &QsciScintillaBase::SCN_ZOOM, this, [this]() { UpdateFromEditor(); });
  connect(editor, &QsciScintillaBase::SCN_PAINTED, this, [this]() { UpdateFromEditor(); });
  editor->installEventFilter(this);
  UpdateFromEditor();
}

bool TorlSynRsRuler::eventFilter(QObject *watched, QEvent *event) {
  // Compared as objects: the editor also sends events while it is being destroyed, when it is no
  // longer an editor and reading the QPointer would cast it to one.
  if (watched == FEditorObject && !FEditor.isNull() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
       event->type() == QEvent::FontChange || event->type() == QEvent::Show))
    UpdateFromEditor();
  return TorlRsRuler::eventFilter(watched, event);
}

double TorlSynRsRuler::ColumnX(int column) const {
  if (!FEditor || column < 0) return 0;
  auto *self = const_cast<TorlSynRsRuler *>(this);
  self->CheckFont();
  return FTextLeft + self->RunWidth(column) - FXOffset;
}

void TorlSynRsRuler::CheckFont() {
  // Widths of strings of N characters are measured once per font and zoom (N times one character's
  // width drifts from where Scintilla draws column N); a probe tells when they must be measured anew.
  const long probe = TextWidth(FEditor, 100);
  if (probe != FProbeWidth) {
    FColumnWidths.assign(1, 0.0);
    // Measured when first needed (a column past the exact ones): the font changes several times
    // while an editor is set up, and a long run costs more than everything else here.
    FAdvance = 0;
    FProbeWidth = probe;
  }
}

double TorlSynRsRuler::Advance() {
  if (FAdvance <= 0) {
    // A font that measures nothing still gets columns that move on, so that searches over them end.
    const long sample = TextWidth(FEditor, AdvanceSample);
    FAdvance = sample > 0 ? static_cast<double>(sample) / AdvanceSample : 1.0;
  }
  return FAdvance;
}

double TorlSynRsRuler::RunWidth(int columns) {
  const int measured = std::min(columns, ExactColumns);
  while (static_cast<int>(FColumnWidths.size()) <= measured)
    FColumnWidths.push_back(static_cast<double>(TextWidth(FEditor, static_cast<int>(FColumnWidths.size()))));
  const double exact = FColumnWidths[static_cast<std::size_t>(measured)];
  return columns > measured ? exact + (columns - measured) * Advance() : exact;
}

void TorlSynRsRuler::UpdateFromEditor() {
  if (!FEditor) return;
  QsciScintilla *ed = FEditor;
  CheckFont();
  const double charWidth = RunWidth(1) > 0 ? RunWidth(1) : 1;

  int margins = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT));
  const int marginCount = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETMARGINS));
  for (int m = 0; m < marginCount; ++m)
    margins += static_cast<int>(
        ed->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(m)));
  // The text area's left edge in this ruler's coordinates.
  const int textLeft = mapFromGlobal(ed->viewport()->mapToGlobal(QPoint(margins, 0))).x();
  const int xOffset = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET));

  const int scale = static_cast<int>(std::lround(charWidth * 100));
  // The first visible column: the one the left edge of the text area falls in.
  int firstColumn = xOffset > 0 ? static_cast<int>(xOffset / Advance()) : 0;
  while (firstColumn > 0 && RunWidth(firstColumn) > xOffset)
    --firstColumn;
  while (RunWidth(firstColumn + 1) <= xOffset)
    ++firstColumn;
  const double offset = firstColumn;
  const TorlEditorGutter gutter = EditorGutter(ed);
  const QColor back = gutter.GradientStartColor.isValid()
                          ? gutter.GradientStartColor
                          : ScintillaColor(ed->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                                             QsciScintillaBase::STYLE_LINENUMBER));
  const QColor fore = ScintillaColor(
      ed->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::STYLE_LINENUMBER));

  const bool changed = textLeft != FTextLeft || xOffset != FXOffset || scale != Scale || offset != Offset ||
                       back != Color || fore != TickColor || FLastWidth != width() ||
                       FLastProbe != FProbeWidth;
  if (!changed) return;
  FTextLeft = textLeft;
  FXOffset = xOffset;
  FLastWidth = width();
  FLastProbe = FProbeWidth;
  Scale = scale;
  Offset = offset;
  LeftIndent = textLeft;
  Color = ScaleColor = back;
  TickColor = FontColor = fore;

  // Exact tick positions from the first visible column on, as far as the ruler reaches.
  std::vector<double> positions;
  for (int c = firstColumn;; ++c) {
    const double x = FTextLeft + RunWidth(c) - FXOffset;
    if (x > width() || c - firstColumn > 4000) break;
    positions.push_back(x);
  }
  SetTickPositions(std::move(positions));
}

TorlSynRsRuler *CreateSynRuler(QsciScintilla *editor, int height, int width) {
  QWidget *parent = editor ? editor->parentWidget() : nullptr;
  auto *ruler = new TorlSynRsRuler(parent);
  if (height != -1) ruler->setFixedHeight(height);
  if (width != -1) ruler->setFixedWidth(width);
  if (!editor) return ruler;
  if (auto *box = parent ? qobject_cast<QBoxLayout *>(parent->layout()) : nullptr) {
    const int index = box->indexOf(editor);
    box->insertWidget(index < 0 ? 0 : index, ruler);
  }
  QObject::connect(editor, &QObject::destroyed, ruler, &QObject::deleteLater);
  ruler->Attach(editor);
  return ruler;
}
