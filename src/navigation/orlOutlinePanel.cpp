/*
 * The outline panel keeps a QStandardItemModel built from the symbol tree and shows it through a
 * case-insensitive, recursive filter proxy in a tree view. When Clear gets non-empty text, a note
 * label takes the tree's place. Each item stores the start of its symbol's name and its kind in
 * custom roles, so Activate reads the jump target from whichever proxy index was clicked or
 * chosen. FSymbols keeps the same order as the model's rows, so the child indices that
 * SymbolPathAt returns for the caret name source rows directly.
 */
#include "navigation/orlOutlinePanel.h"

#include "navigation/orlSymbolKindIcons.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Custom data roles; values above Qt::UserRole stay clear of Qt's own roles.
constexpr int LineRole = Qt::UserRole + 1;
constexpr int CharacterRole = Qt::UserRole + 2;
constexpr int KindRole = Qt::UserRole + 3;
} // namespace

TorlOutlinePanel::TorlOutlinePanel(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("OutlinePanel"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FFilter = new QLineEdit(this);
  FFilter->setObjectName(QStringLiteral("OutlineFilter"));
  FFilter->setPlaceholderText(tr("Filter"));
  FFilter->setClearButtonEnabled(true);
  FFilter->installEventFilter(this);
  FModel = new QStandardItemModel(this);
  FProxy = new QSortFilterProxyModel(this);
  FProxy->setSourceModel(FModel);
  FProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
  // A match deep in the tree keeps the declarations around it, so it is seen where it belongs.
  FProxy->setRecursiveFilteringEnabled(true);
  FTree = new QTreeView(this);
  FTree->setObjectName(QStringLiteral("OutlineTree"));
  FTree->setModel(FProxy);
  FTree->setHeaderHidden(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setUniformRowHeights(true);
  FTree->installEventFilter(this);
  FNote = new QLabel(this);
  FNote->setObjectName(QStringLiteral("OutlineNote"));
  FNote->setWordWrap(true);
  FNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FNote->setContentsMargins(4, 4, 4, 4);
  FNote->hide();
  layout->addWidget(FFilter);
  layout->addWidget(FTree, 1);
  layout->addWidget(FNote, 1);
  connect(FFilter, &QLineEdit::textChanged, this, &TorlOutlinePanel::ApplyFilter);
  connect(FTree, &QTreeView::clicked, this, &TorlOutlinePanel::Activate);
}

void TorlOutlinePanel::SetSymbols(const QString &file, std::vector<TorlDocumentSymbol> symbols) {
  // A refresh of the same file after an edit keeps the tree where the user had scrolled it.
  const int scrolled = file == FFile ? FTree->verticalScrollBar()->value() : 0;
  FFile = file;
  FSymbols = std::move(symbols);
  FModel->clear();
  AddItems(FModel->invisibleRootItem(), FSymbols);
  FNote->hide();
  FTree->show();
  FTree->expandAll();
  // Restored after expandAll, so the value applies to the fully expanded tree; the scroll bar cuts
  // a value past its new maximum.
  FTree->verticalScrollBar()->setValue(scrolled);
}

void TorlOutlinePanel::Clear(const QString &note) {
  FFile.clear();
  FSymbols.clear();
  FModel->clear();
  FNote->setText(note);
  // With an empty note, the label stays hidden and the empty tree shows.
  FNote->setVisible(!note.isEmpty());
  FTree->setVisible(note.isEmpty());
}

void TorlOutlinePanel::AddItems(QStandardItem *parent, const std::vector<TorlDocumentSymbol> &symbols) {
  for (const TorlDocumentSymbol &symbol : symbols) {
    auto *item = new QStandardItem(SymbolKindIcon(symbol.Kind), symbol.Name);
    // Without a detail from the server, the tooltip shows the name.
    item->setToolTip(symbol.Detail.isEmpty() ? symbol.Name : symbol.Detail);
    // The stored position is the start of the name's selection range, not the start of the
    // declaration.
    item->setData(symbol.SelectionRange.StartLine, LineRole);
    item->setData(symbol.SelectionRange.StartCharacter, CharacterRole);
    item->setData(symbol.Kind, KindRole);
    // Rows keep the order of the symbol vectors, which FollowCaret relies on when it uses path
    // indices as row numbers.
    AddItems(item, symbol.Children);
    parent->appendRow(item);
  }
}

void TorlOutlinePanel::Activate(const QModelIndex &index) {
  // Clear empties FFile, so an index activated after Clear emits nothing.
  if (!index.isValid() || FFile.isEmpty()) return;
  Q_EMIT SymbolActivated(FFile, index.data(LineRole).toInt(), index.data(CharacterRole).toInt());
}

void TorlOutlinePanel::ApplyFilter(const QString &text) {
  // A fixed string, trimmed: no pattern characters are read, and spaces typed around a name do not
  // stop matches.
  FProxy->setFilterFixedString(text.trimmed());
  FTree->expandAll();
}

int TorlOutlinePanel::VisibleCount() const {
  int count = 0;
  // Walks the proxy, so rows the filter hides are not counted, but the ancestors of a match are: a
  // class with two methods, filtered to one method's name, counts 2.
  std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
    for (int row = 0; row < FProxy->rowCount(parent); ++row) {
      ++count;
      walk(FProxy->index(row, 0, parent));
    }
  };
  walk(QModelIndex());
  return count;
}

void TorlOutlinePanel::FollowCaret(int line, int character) {
  const QList<int> path = OrlLspNavigation::SymbolPathAt(FSymbols, line, character);
  QStandardItem *item = FModel->invisibleRootItem();
  // Path indices are source rows; a missing child stops the walk at the deepest item found.
  for (const int row : path) {
    QStandardItem *child = item->child(row);
    if (!child) break;
    item = child;
  }
  // mapFromSource gives an invalid index when the filter hides the item, and the selection is then
  // cleared.
  const QModelIndex index =
      item == FModel->invisibleRootItem() ? QModelIndex() : FProxy->mapFromSource(item->index());
  // Only the selection moves: no jump comes of it, as clicks alone activate.
  if (index.isValid()) {
    FTree->setCurrentIndex(index);
    FTree->scrollTo(index);
  } else {
    FTree->clearSelection();
  }
}

bool TorlOutlinePanel::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == FFilter && enter) {
      // Return in the filter goes to the selected declaration, else the first one left.
      QModelIndex index = FTree->currentIndex();
      if (!index.isValid()) index = FProxy->index(0, 0);
      Activate(index);
      return true;
    }
    // Down moves focus into the tree and selects the first row if none is current, so the list can
    // be walked from the keyboard.
    if (watched == FFilter && key->key() == Qt::Key_Down) {
      FTree->setFocus();
      if (!FTree->currentIndex().isValid()) FTree->setCurrentIndex(FProxy->index(0, 0));
      return true;
    }
    // Return in the tree activates like a click; each handled key returns true so the widget does
    // not act on it as well.
    if (watched == FTree && enter) {
      Activate(FTree->currentIndex());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
