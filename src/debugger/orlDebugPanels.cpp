/*
 * Builds the debugger's bottom-dock panels, each a QDockWidget set up by SetUpPanel around one
 * view, and relays the user's picks as signals. The Watches panel keeps its expression list and
 * the tree's top-level rows in step, so one row number names the same watch in both; ShowValue,
 * RemoveExpression and the Delete key all rely on that. Delete in the Watches tree and the
 * Breakpoints table is caught by event filters installed on those views.
 */
#include "debugger/orlDebugPanels.h"

#include "debugger/orlBreakpointList.h"
#include "debugger/orlVariablesTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The bottom dock's panels close but do not float, like the Messages panel.
void SetUpPanel(QDockWidget *panel, const QString &name) {
  // setFeatures replaces the whole feature set, so passing only Closable also turns off moving and
  // floating.
  panel->setObjectName(name);
  panel->setFeatures(QDockWidget::DockWidgetClosable);
}

} // namespace

TorlCallStackPanel::TorlCallStackPanel(QWidget *parent) : QDockWidget(tr("Call Stack"), parent) {
  SetUpPanel(this, QStringLiteral("CallStackPanel"));
  FList = new QTreeWidget(this);
  FList->setObjectName(QStringLiteral("CallStackList"));
  FList->setColumnCount(3);
  FList->setHeaderLabels({tr("Function"), tr("File"), tr("Line")});
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->header()->resizeSection(0, 260);
  FList->header()->resizeSection(1, 260);
  setWidget(FList);
  // A click and an activation both report the row number, which is the frame's position in the
  // list last given to SetFrames; the programmatic selection in SetFrames emits neither.
  connect(FList, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem *item) { Q_EMIT FrameActivated(FList->indexOfTopLevelItem(item)); });
  connect(FList, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem *item) { Q_EMIT FrameActivated(FList->indexOfTopLevelItem(item)); });
}

void TorlCallStackPanel::SetFrames(const QList<TorlStackFrame> &frames, int selected) {
  FList->clear();
  for (const TorlStackFrame &frame : frames) {
    auto *item = new QTreeWidgetItem(FList);
    // A frame without a function name shows its address instead.
    item->setText(0, frame.Function.isEmpty() ? frame.Address : frame.Function);
    // Only the file name fits the column; the full path, in native separators, goes to the
    // tooltip.
    item->setText(1, frame.File.isEmpty() ? QString() : QFileInfo(frame.File).fileName());
    item->setToolTip(1, QDir::toNativeSeparators(frame.File));
    item->setText(2, frame.Line > 0 ? QString::number(frame.Line) : QString());
    // Frames without a source file are drawn in the disabled text colour, so frames that can be
    // opened stand out.
    if (frame.File.isEmpty())
      item->setForeground(0, FList->palette().brush(QPalette::Disabled, QPalette::Text));
  }
  // An out-of-range selection, such as -1, leaves no current row.
  if (selected >= 0 && selected < FList->topLevelItemCount())
    FList->setCurrentItem(FList->topLevelItem(selected));
}

TorlLocalsPanel::TorlLocalsPanel(QWidget *parent) : QDockWidget(tr("Locals"), parent) {
  SetUpPanel(this, QStringLiteral("LocalsPanel"));
  FTree = new TorlVariablesTree(this);
  FTree->setObjectName(QStringLiteral("LocalsTree"));
  setWidget(FTree);
}

TorlWatchesPanel::TorlWatchesPanel(QWidget *parent) : QDockWidget(tr("Watches"), parent) {
  SetUpPanel(this, QStringLiteral("WatchesPanel"));
  auto *body = new QWidget(this);
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FEntry = new QLineEdit(body);
  FEntry->setObjectName(QStringLiteral("WatchEntry"));
  FEntry->setPlaceholderText(tr("Add a watch: type an expression and press Enter"));
  FTree = new TorlVariablesTree(body);
  FTree->setObjectName(QStringLiteral("WatchesTree"));
  // The filter turns the Delete key on the tree into removing a watch; see eventFilter.
  FTree->installEventFilter(this);
  layout->addWidget(FEntry);
  layout->addWidget(FTree, 1);
  setWidget(body);
  connect(FEntry, &QLineEdit::returnPressed, this, [this] {
    AddExpression(FEntry->text());
    FEntry->clear();
  });
}

// Replaces every watch without emitting ExpressionsChanged; blank entries are dropped and the rest
// trimmed, so " x " and " " leave just x. The rows show no value until ShowValue fills them.
void TorlWatchesPanel::SetExpressions(const QStringList &expressions) {
  FExpressions.clear();
  for (const QString &expression : expressions)
    if (!expression.trimmed().isEmpty()) FExpressions.append(expression.trimmed());
  ShowUnevaluated();
}

// Appends at the end, so the new row's index is the list size minus one; a duplicate is kept as a
// separate watch. The row shows only the expression until a value arrives.
void TorlWatchesPanel::AddExpression(const QString &expression) {
  const QString text = expression.trimmed();
  if (text.isEmpty()) return;
  FExpressions.append(text);
  TorlDebugValue value;
  value.Name = text;
  value.Expression = text;
  FTree->SetValue(int(FExpressions.size()) - 1, value);
  Q_EMIT ExpressionsChanged();
}

void TorlWatchesPanel::RemoveExpression(int row) {
  if (row < 0 || row >= FExpressions.size()) return;
  FExpressions.removeAt(row);
  // takeTopLevelItem detaches the row without freeing it, so it is deleted here.
  delete FTree->takeTopLevelItem(row);
  Q_EMIT ExpressionsChanged();
}

void TorlWatchesPanel::ShowValue(int row, const TorlDebugValue &value) {
  if (row < 0 || row >= FExpressions.size()) return;
  TorlDebugValue shown = value;
  // The row keeps the text the user typed as its name, whatever name the value carries.
  shown.Name = FExpressions[row];
  FTree->SetValue(row, shown);
}

void TorlWatchesPanel::ShowUnevaluated() {
  QList<TorlDebugValue> values;
  for (const QString &expression : FExpressions) {
    TorlDebugValue value;
    value.Name = expression;
    value.Expression = expression;
    values.append(value);
  }
  FTree->SetValues(values);
}

// Delete on any row, even a member deep inside an expanded record, climbs to its top-level row and
// removes that whole watch. The key is consumed even when no row is current.
bool TorlWatchesPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FTree && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
    QTreeWidgetItem *item = FTree->currentItem();
    while (item && item->parent())
      item = item->parent();
    if (item) RemoveExpression(FTree->indexOfTopLevelItem(item));
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}

TorlBreakpointsPanel::TorlBreakpointsPanel(TorlBreakpointList *breakpoints, QWidget *parent)
    : QDockWidget(tr("Breakpoints"), parent), FBreakpoints(breakpoints) {
  SetUpPanel(this, QStringLiteral("BreakpointsPanel"));
  FTable = new QTableView(this);
  FTable->setObjectName(QStringLiteral("BreakpointsTable"));
  FTable->setModel(breakpoints);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->verticalHeader()->hide();
  FTable->horizontalHeader()->setStretchLastSection(true);
  // Cells open an editor on double-click, F2 or a click on an already selected cell; which cells
  // accept edits is up to the model.
  FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
  FTable->installEventFilter(this);
  setWidget(FTable);
  connect(FTable, &QTableView::activated, this, [this](const QModelIndex &index) {
    if (index.column() == TorlBreakpointList::ColumnCondition ||
        index.column() == TorlBreakpointList::ColumnHitCount)
      return; // those cells are edited in place
    // IdAt turns the view row into a breakpoint id; when Find returns null nothing is emitted.
    if (const TorlBreakpoint *breakpoint = FBreakpoints->Find(FBreakpoints->IdAt(index.row())))
      Q_EMIT BreakpointActivated(breakpoint->File, breakpoint->Line);
  });
}

bool TorlBreakpointsPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FTable && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
    // An open cell editor gets its own keys; this is the table's Delete.
    const QModelIndex current = FTable->currentIndex();
    if (current.isValid()) FBreakpoints->Remove(FBreakpoints->IdAt(current.row()));
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}
