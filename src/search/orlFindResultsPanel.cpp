/*
 * A dock panel with a status line and a Stop button above a list view of TorlFindResultsModel,
 * drawn by THitDelegate. Begin clears the list for a new search. AddFiles queues incoming batches
 * in FPending, and a 40 ms timer moves them into the model in rounds that are capped by row count.
 * End writes the summary into the status line. Activating a row, or calling GotoHit, emits
 * HitActivated with the file, the line and the first span of the line. Files returns what is shown
 * plus what still waits in the queue.
 */
#include "search/orlFindResultsPanel.h"

#include "search/orlFindResultsModel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Paints a hit line with its hits on the highlight colour, a file heading in bold.
class THitDelegate : public QStyledItemDelegate {
public:
  THitDelegate(TorlFindResultsModel *model, QObject *parent) : QStyledItemDelegate(parent), FModel(model) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The text is taken out so that the style draws only the background and selection; the text is
    // then drawn piece by piece below so that hit spans can get a fill.
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const int row = index.row();
    const TorlLineHit *line = FModel->LineAt(row);
    QFont font = opt.font;
    if (!line) font.setBold(true);
    painter->save();
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor textColor = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QRect rect = opt.rect.adjusted(3, 0, 0, 0);
    // The text is centred vertically. For example, a row 20 high with ascent 12 and descent 3 gets
    // its baseline at top + (20 + 12 - 3) / 2 = top + 14.
    const int baseline = rect.top() + (rect.height() + metrics.ascent() - metrics.descent()) / 2;
    painter->setPen(textColor);
    if (!line) {
      painter->drawText(rect.left(), baseline, text);
      painter->restore();
      return;
    }
    // Span columns count from the start of the whole line, while the shown text is the prefix
    // followed by a window that begins at TextStart. Column c therefore lands at prefix + c -
    // TextStart; with prefix 8 and TextStart 0, a span at column 5 starts at index 13.
    const qsizetype prefix = FModel->PrefixLength(row);
    int x = rect.left();
    qsizetype at = 0;
    const auto draw = [&](qsizetype end, bool hit) {
      if (end <= at) return;
      const QString part = text.mid(at, end - at);
      const int w = metrics.horizontalAdvance(part);
      if (hit) {
        // Hits get a fixed yellow fill with black text whatever the palette or selection state,
        // and the pen is put back after each hit.
        painter->fillRect(QRect(x, rect.top() + 1, w, rect.height() - 2), QColor(255, 225, 90));
        painter->setPen(Qt::black);
      }
      painter->drawText(x, baseline, part);
      if (hit) painter->setPen(textColor);
      x += w;
      at = end;
    };
    for (const TorlLineSpan &span : line->Spans) {
      // A span that begins before the window is clamped to the window's first character.
      const qsizetype start = prefix + std::max<qsizetype>(0, span.Column - line->TextStart);
      const qsizetype end = std::min<qsizetype>(start + span.Length, text.size());
      // Drawing stops once the spans pass the end of the text or the pen has passed the row's
      // right edge.
      if (start >= text.size() || x > rect.right()) break;
      draw(start, false);
      draw(end, true);
    }
    // The tail after the last span is capped at 2000 characters, so a very long line is not
    // measured in full.
    if (x <= rect.right()) draw(std::min<qsizetype>(text.size(), at + 2000), false);
    painter->restore();
  }

private:
  TorlFindResultsModel *FModel;
};

} // namespace

TorlFindResultsPanel::TorlFindResultsPanel(QWidget *parent)
    : QDockWidget(parent), FModel(new TorlFindResultsModel(this)), FList(new QListView(this)),
      FStatus(new QLabel(this)), FStopButton(new QToolButton(this)), FShowTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("FindResultsPanel"));
  setWindowTitle(tr("Find Results"));
  setFeatures(QDockWidget::DockWidgetClosable);

  FList->setObjectName(QStringLiteral("FindResultsList"));
  FList->setModel(FModel);
  FList->setFrameShape(QFrame::NoFrame);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // All rows share one height, so the view need not measure each of many thousand rows.
  FList->setUniformItemSizes(true);
  FList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The delegate reads spans and prefixes straight from the model; the display text alone does not
  // carry them.
  FList->setItemDelegate(new THitDelegate(FModel, FList));
  connect(FList, &QListView::activated, this, [this](const QModelIndex &index) {
    if (index.isValid()) ActivateRow(index.row());
  });

  FStopButton->setObjectName(QStringLiteral("FindResultsStop"));
  FStopButton->setText(tr("Stop"));
  FStopButton->setEnabled(false);
  connect(FStopButton, &QToolButton::clicked, this, [this]() { Q_EMIT StopClicked(); });
  FStatus->setObjectName(QStringLiteral("FindResultsStatus"));
  FStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto *body = new QWidget(this);
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(4, 2, 4, 2);
  bar->addWidget(FStatus, 1);
  bar->addWidget(FStopButton);
  layout->addLayout(bar);
  layout->addWidget(FList, 1);
  setWidget(body);

  // Hits that arrive while the list is being drawn wait for the next round: the window keeps
  // answering however fast they come.
  FShowTimer->setInterval(40);
  connect(FShowTimer, &QTimer::timeout, this, &TorlFindResultsPanel::ShowPending);
  resize(width(), 150);
  hide();
}

void TorlFindResultsPanel::Begin(const QString &pattern, const QString &baseFolder) {
  // Hits left waiting from an earlier search are dropped so that they cannot land in the new list.
  FShowTimer->stop();
  FPending.clear();
  FModel->Clear();
  FModel->SetBaseFolder(baseFolder);
  FPattern = pattern;
  FSearching = true;
  FStopButton->setEnabled(true);
  FStatus->setText(tr("Searching for \"%1\"...").arg(pattern));
}

void TorlFindResultsPanel::AddFiles(const QList<TorlFileHits> &files) {
  FPending += files;
  // The first hits go on screen at once; later ones in rounds.
  if (!FShowTimer->isActive()) {
    // A batch that arrives while the timer is idle is shown at once; the timer then shows later
    // batches in rounds.
    ShowPending();
    FShowTimer->start();
  }
}

void TorlFindResultsPanel::ShowPending() {
  if (FPending.isEmpty()) {
    // While the search runs, the timer keeps ticking even with nothing queued; it stops only after
    // End has run and the queue is empty.
    if (!FSearching) FShowTimer->stop();
    return;
  }
  // A round shows at most this many rows, so that no round holds the window long.
  constexpr qsizetype MaxRowsPerRound = 4000;
  QList<TorlFileHits> batch;
  qsizetype rows = 0;
  // Whole files are taken, and always at least one, even one whose lines alone pass the cap. With
  // pending files of 2500 and 2000 lines, the first brings rows to 2501, and the second would make
  // 4501, so it waits for the next round.
  while (!FPending.isEmpty() && (batch.isEmpty() || rows + FPending.first().Lines.size() < MaxRowsPerRound)) {
    rows += 1 + FPending.first().Lines.size();
    batch.append(FPending.takeFirst());
  }
  const bool first = FModel->rowCount() == 0;
  FModel->Append(batch);
  // After the first rows arrive, no row is current, so the first forward GotoHit starts from the
  // top.
  if (first) FList->setCurrentIndex(QModelIndex());
}

void TorlFindResultsPanel::End(const TorlFindSummary &summary) {
  FSearching = false;
  FStopButton->setEnabled(false);
  // If the timer is running it keeps emptying the queue and then stops, since FSearching is now
  // false; otherwise one round is shown here.
  if (!FShowTimer->isActive()) ShowPending();
  QStringList notes;
  if (summary.BinarySkipped)
    notes << (summary.BinarySkipped == 1 ? tr("1 binary file skipped")
                                         : tr("%1 binary files skipped").arg(summary.BinarySkipped));
  if (summary.Unreadable)
    notes << (summary.Unreadable == 1 ? tr("1 file could not be read")
                                      : tr("%1 files could not be read").arg(summary.Unreadable));
  // Lines the expression took too long on were not searched to their end: "not found" would not be true.
  if (summary.GaveUpLines)
    notes << (summary.GaveUpLines == 1
                  ? tr("the expression took too long on 1 line, not searched to its end")
                  : tr("the expression took too long on %1 lines, not searched to their end")
                        .arg(summary.GaveUpLines));
  // When lines were given up on, a search with no hits does not claim that the pattern was not
  // found.
  QString text =
      summary.Hits == 0
          ? (summary.GaveUpLines
                 ? tr("No match of \"%1\" found in %2 files searched.")
                       .arg(FPattern)
                       .arg(summary.FilesSearched)
                 : tr("\"%1\" was not found in %2 files searched.").arg(FPattern).arg(summary.FilesSearched))
          : tr("Matches of \"%1\": %2 in %3 of %4 files searched.")
                .arg(FPattern)
                .arg(summary.Hits)
                .arg(summary.FilesMatched)
                .arg(summary.FilesSearched);
  if (summary.Cancelled) text = tr("Stopped. ") + text;
  if (!notes.isEmpty()) text += QStringLiteral(" (") + notes.join(QStringLiteral(", ")) + u')';
  FStatus->setText(text);
}

void TorlFindResultsPanel::SetStatus(const QString &text) {
  FStatus->setText(text);
}
QString TorlFindResultsPanel::Status() const {
  return FStatus->text();
}

QList<TorlFileHits> TorlFindResultsPanel::Files() const {
  QList<TorlFileHits> files = FModel->Files();
  // Hits still waiting in the queue are included, so the result is complete even between rounds.
  files += FPending;
  return files;
}

void TorlFindResultsPanel::ActivateRow(int row) {
  const TorlLineHit *line = FModel->LineAt(row);
  if (!line) return;
  // A line without spans reports column 0 and length 0.
  const TorlLineSpan span = line->Spans.isEmpty() ? TorlLineSpan{} : line->Spans.first();
  Q_EMIT HitActivated(FModel->FileAt(row).FileName, line->Line, span.Column, span.Length);
}

bool TorlFindResultsPanel::GotoHit(bool forward) {
  // One waiting round is shown first, so that the search can reach hits that have arrived but are
  // not yet listed.
  ShowPending();
  const int count = FModel->rowCount();
  if (count == 0) return false;
  // With no current row, a forward search starts at the first row and a backward one at the last.
  const int current = FList->currentIndex().isValid() ? FList->currentIndex().row() : (forward ? -1 : count);
  for (int row = current + (forward ? 1 : -1); row >= 0 && row < count; row += forward ? 1 : -1) {
    // Heading rows are skipped; only hit lines are activated.
    if (!FModel->LineAt(row)) continue;
    FList->setCurrentIndex(FModel->index(row));
    FList->scrollTo(FModel->index(row));
    ActivateRow(row);
    return true;
  }
  return false;
}
