#include "editing/orlDiffView.h"

#include "core/orlException.h"
#include "editing/orlTextFileEncoding.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int KRowHeight = 17; // the least; a larger font makes the rows taller
constexpr int TextLeft = 3;
constexpr int TextTop = 2;

// WCAG relative luminance and contrast ratio.
double Luminance(const QColor &c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor &a, const QColor &b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Restores the normal cursor however the comparison ends.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

// One side of the comparison: as many rows as the result (at least one), line number and text.
class TorlDiffModel : public QAbstractTableModel {
public:
  TorlDiffModel(TorlDiffView *view, bool left) : QAbstractTableModel(view), FView(view), FLeft(left) {}

  int rowCount(const QModelIndex &parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(FView->FRows.size()));
  }
  int columnCount(const QModelIndex &parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : 2;
  }

  QVariant data(const QModelIndex &index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(FView->FRows.size()))
      return QVariant();
    const TorlDiffRow &row = FView->FRows[static_cast<std::size_t>(index.row())];
    // The empty side of an added or deleted row shows nothing.
    if ((FLeft && row.Kind == TorlDiffKind::Added) || (!FLeft && row.Kind == TorlDiffKind::Deleted))
      return QVariant();
    const int line = FLeft ? row.LeftIndex : row.RightIndex;
    const QStringList &lines = FLeft ? FView->FLeftLines : FView->FRightLines;
    if (line < 0 || line >= lines.size()) return QVariant();
    return index.column() == 0 ? QVariant(QString::number(line + 1)) : QVariant(lines[line]);
  }

  void Reset() {
    beginResetModel();
    endResetModel();
  }

private:
  TorlDiffView *FView;
  bool FLeft;
};

// Owner drawing: the cell's background by row kind, the text 3 pixels in and 2 down, and the edge
// lines of the two columns.
class TorlDiffDelegate : public QStyledItemDelegate {
public:
  explicit TorlDiffDelegate(TorlDiffView *view) : QStyledItemDelegate(view), FView(view) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, FView->CellBackground(index.row(), index.column()));
    painter->setFont(option.font);
    painter->setPen(FView->CellTextColor(index.row(), index.column()));
    painter->setClipRect(r);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
      const QFontMetrics fm(option.font);
      painter->drawText(r.left() + TextLeft, r.top() + TextTop + fm.ascent(), text);
    }
    if (!FView->FLeftLines.isEmpty() || !FView->FRightLines.isEmpty()) {
      if (index.column() == 0) {
        painter->setPen(FView->GridColor());
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
      } else {
        painter->setPen(QColor(51, 51, 51));
        painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter->setPen(QColor(192, 192, 192));
        painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
      }
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
    return QSize(40, FView->RowHeight());
  }

private:
  TorlDiffView *FView;
};

namespace {
QTableView *MakeGrid(QWidget *parent, QAbstractItemModel *model, QAbstractItemDelegate *delegate) {
  auto *grid = new QTableView(parent);
  grid->setModel(model);
  grid->setItemDelegate(delegate);
  grid->setShowGrid(false);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setMinimumSectionSize(KRowHeight);
  grid->verticalHeader()->setDefaultSectionSize(KRowHeight);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  grid->setFrameShape(QFrame::NoFrame);
  grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return grid;
}
} // namespace

TorlDiffView::TorlDiffView(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FSplitter = new QSplitter(Qt::Horizontal, this);
  FSplitter->setChildrenCollapsible(false);
  layout->addWidget(FSplitter);

  FLeftModel = new TorlDiffModel(this, true);
  FRightModel = new TorlDiffModel(this, false);
  auto *delegate = new TorlDiffDelegate(this);
  auto makePanel = [this, delegate](QComboBox *&box, QTableView *&grid, TorlDiffModel *model) {
    auto *panel = new QWidget(FSplitter);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    box = new QComboBox(panel);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    grid = MakeGrid(panel, model, delegate);
    v->addWidget(box);
    v->addWidget(grid);
    FSplitter->addWidget(panel);
    return panel;
  };
  FLeftPanel = makePanel(FLeftFileBox, FLeftGrid, FLeftModel);
  FRightPanel = makePanel(FRightFileBox, FRightGrid, FRightModel);
  // Code reads in a fixed-pitch face; an owner with a code editor style hands in its font.
  SetGridFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  LineNumberColor = FPaletteLineNumberColor = GridColor();

  connect(FLeftFileBox, &QComboBox::editTextChanged, this,
          [this](const QString &t) { BoxTextChanged(true, t); });
  connect(FRightFileBox, &QComboBox::editTextChanged, this,
          [this](const QString &t) { BoxTextChanged(false, t); });

  // Scrolling one grid scrolls the other to the same place.
  auto sync = [this](QScrollBar *from, QScrollBar *to) {
    connect(from, &QScrollBar::valueChanged, this, [this, to](int value) {
      if (FSyncing) return;
      FSyncing = true;
      to->setValue(value);
      FSyncing = false;
    });
  };
  sync(FLeftGrid->verticalScrollBar(), FRightGrid->verticalScrollBar());
  sync(FRightGrid->verticalScrollBar(), FLeftGrid->verticalScrollBar());
  sync(FLeftGrid->horizontalScrollBar(), FRightGrid->horizontalScrollBar());
  sync(FRightGrid->horizontalScrollBar(), FLeftGrid->horizontalScrollBar());
  // The text columns follow the left grid's own size, which its layout settles only after this
  // view's resize (or when the page is first shown, or the splitter moves).
  FLeftGrid->viewport()->installEventFilter(this);
  UpdateColumnWidths();
}

bool TorlDiffView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FLeftGrid->viewport() && event->type() == QEvent::Resize) UpdateColumnWidths();
  return QWidget::eventFilter(watched, event);
}

TorlDiffView::~TorlDiffView() = default;

void TorlDiffView::SetLines(const QStringList &left, const QStringList &right) {
  FLeftLines = left;
  FRightLines = right;
  Compare();
}

void TorlDiffView::SetSideLines(bool left, const QStringList &lines) {
  (left ? FLeftLines : FRightLines) = lines;
  Compare();
}

bool TorlDiffView::LoadLeftFile(const QString &fileName) {
  if (!QFileInfo(fileName).isFile()) return false;
  SetSideLines(true, SplitLines(LoadTextFile(fileName).Text));
  return true;
}

bool TorlDiffView::LoadRightFile(const QString &fileName) {
  if (!QFileInfo(fileName).isFile()) return false;
  SetSideLines(false, SplitLines(LoadTextFile(fileName).Text));
  return true;
}

void TorlDiffView::BoxTextChanged(bool left, const QString &text) {
  try {
    if (left)
      LoadLeftFile(text);
    else
      LoadRightFile(text);
  } catch (const Exception &) {
    // A file that exists but cannot be read: the comparison keeps its previous contents.
  }
}

void TorlDiffView::Compare() {
  TWaitCursor wait;
  FLeftHashes.clear();
  FRightHashes.clear();
  FRows.clear();
  FLeftModel->Reset();
  FRightModel->Reset();
  FLeftHashes = HashLines(FLeftLines);
  FRightHashes = HashLines(FRightLines);
  FRows = DiffHashes(FLeftHashes, FRightHashes);
  MeasureLines();
  FLeftModel->Reset();
  FRightModel->Reset();
  UpdateColumnWidths();
  Q_EMIT Compared();
}

QColor TorlDiffView::GridColor() const {
  return FGridColor.isValid() ? FGridColor : palette().color(QPalette::Base);
}

QColor TorlDiffView::TextColor() const {
  return FTextColor.isValid() ? FTextColor : palette().color(QPalette::Text);
}

QColor TorlDiffView::CellTextColor(int row, int column) const {
  const QColor ground = CellBackground(row, column);
  const bool marked = column == 1 && row >= 0 && row < static_cast<int>(FRows.size()) &&
                      FRows[static_cast<std::size_t>(row)].Kind != TorlDiffKind::None;
  if (marked) {
    // The row colours are strong: white reads on the usual blue, red and purple, black on a light one.
    return Contrast(Qt::white, ground) >= 3.0 ? QColor(Qt::white) : QColor(Qt::black);
  }
  const QColor text = TextColor();
  // 4.5 is the usual least contrast for body text.
  if (Contrast(text, ground) >= 4.5) return text;
  return Contrast(Qt::white, ground) >= Contrast(Qt::black, ground) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor TorlDiffView::CellBackground(int row, int column) const {
  if (column == 0) return LineNumberColor.isValid() ? LineNumberColor : GridColor();
  if (row < 0 || row >= static_cast<int>(FRows.size())) return GridColor();
  switch (FRows[static_cast<std::size_t>(row)].Kind) {
  case TorlDiffKind::None:
    return GridColor();
  case TorlDiffKind::Added:
    return AddedColor;
  case TorlDiffKind::Deleted:
    return DeletedColor;
  case TorlDiffKind::Modified:
    return ModifiedColor;
  }
  return GridColor();
}

void TorlDiffView::SetGridColor(const QColor &color) {
  FGridColor = color;
  for (QTableView *grid : {FLeftGrid, FRightGrid}) {
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, color);
    grid->setPalette(pal);
    grid->viewport()->update();
  }
}

void TorlDiffView::SetTextColor(const QColor &color) {
  FTextColor = color;
  FLeftGrid->viewport()->update();
  FRightGrid->viewport()->update();
}

void TorlDiffView::SetGridFont(const QFont &font) {
  FLeftGrid->setFont(font);
  FRightGrid->setFont(font);
  for (QTableView *grid : {FLeftGrid, FRightGrid})
    grid->verticalHeader()->setDefaultSectionSize(RowHeight());
  MeasureLines();
  UpdateColumnWidths();
}

int TorlDiffView::RowHeight() const {
  return std::max(KRowHeight, QFontMetrics(FLeftGrid->font()).height() + TextTop + 1);
}

void TorlDiffView::MeasureLines() {
  // Only a line with enough characters can be wider than the widest so far (tabs and characters a
  // fallback font may draw wider are measured always), so a long file costs few measurements.
  const QFontMetrics metrics(FLeftGrid->font());
  const int maxCharWidth = std::max(1, metrics.maxWidth());
  int widest = 0;
  for (const QStringList *lines : {&FLeftLines, &FRightLines})
    for (const QString &line : *lines) {
      const bool mayBeWider =
          line.size() * maxCharWidth > widest ||
          std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c == u'\t' || c.unicode() > 0xFF; });
      if (mayBeWider) widest = std::max(widest, metrics.horizontalAdvance(line));
    }
  FWidestLine = widest;
}

int TorlDiffView::TextColumnWidth() const {
  const int room = std::max(0, FLeftGrid->viewport()->width() - FLineNumberWidth);
  // The text is drawn TextLeft in and the column has an edge line on either side.
  return std::max(room, FWidestLine + TextLeft + 4);
}

void TorlDiffView::SetLineNumberWidth(int width) {
  FLineNumberWidth = std::max(0, width);
  UpdateColumnWidths();
}

void TorlDiffView::UpdateColumnWidths() {
  // Both text columns take the left panel's width less the line-number column, or the widest line.
  const int textWidth = TextColumnWidth();
  for (QTableView *grid : {FLeftGrid, FRightGrid}) {
    grid->setColumnWidth(0, FLineNumberWidth);
    grid->setColumnWidth(1, textWidth);
  }
}

void TorlDiffView::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // A line-number colour nobody set follows the palette (the skin) like the grid.
  if (event->type() == QEvent::PaletteChange && LineNumberColor == FPaletteLineNumberColor)
    LineNumberColor = FPaletteLineNumberColor = GridColor();
}

void TorlDiffView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int total = FSplitter->width() - FSplitter->handleWidth();
  FSplitter->setSizes({total / 2, total - total / 2});
}
