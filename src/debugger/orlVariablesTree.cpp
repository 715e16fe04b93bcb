/*
 * Shows debug values as a three-column tree in which every row keeps its expression in a data
 * role. Fill builds a row and its children from a value; a dereferenceable value without children
 * gets an expand arrow and a pending mark instead. Expanding a row records its expression in
 * FExpanded and, for a pending row, asks FDereference and adds the answer beneath it; collapsing
 * forgets the expression. SetValues and SetValue rebuild rows, then RestoreExpansion reopens each
 * row whose expression was open, which makes pending pointers ask again.
 */
#include "debugger/orlVariablesTree.h"

#include <QHeaderView>
#include <QPointer>

namespace {

// The expression is the key that open rows are remembered by when the tree is refilled.
constexpr int ExpressionRole = Qt::UserRole;
constexpr int PendingRole = Qt::UserRole + 1; // opened by dereferencing, not yet asked for
constexpr int PointerRole = Qt::UserRole + 2;

} // namespace

TorlVariablesTree::TorlVariablesTree(QWidget *parent) : QTreeWidget(parent) {
  setColumnCount(3);
  setHeaderLabels({tr("Name"), tr("Value"), tr("Type")});
  setUniformRowHeights(true);
  setAlternatingRowColors(true);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  header()->resizeSection(0, 160);
  header()->resizeSection(1, 320);
  connect(this, &QTreeWidget::itemExpanded, this, &TorlVariablesTree::Expanded);
  connect(this, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem *item) { FExpanded.remove(ExpressionOf(item)); });
}

QString TorlVariablesTree::ExpressionOf(const QTreeWidgetItem *item) {
  return item ? item->data(0, ExpressionRole).toString() : QString();
}

void TorlVariablesTree::Fill(QTreeWidgetItem *item, const TorlDebugValue &value) {
  item->setText(0, value.Name);
  item->setText(1, value.Value);
  item->setToolTip(1, value.Value);
  item->setText(2, value.Type);
  item->setData(0, ExpressionRole, value.Expression);
  // Old children go before the new ones are added, so a refilled row keeps no stale members.
  qDeleteAll(item->takeChildren());
  for (const TorlDebugValue &child : value.Children)
    MakeItem(child, item);
  if (value.Children.isEmpty() && value.Dereferenceable) {
    item->setData(0, PendingRole, true);
    item->setData(0, PointerRole, value.DereferenceExpression());
    // The arrow shows although the row has no children, so the user can expand it and start the
    // dereference.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  } else {
    item->setData(0, PendingRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  }
}

QTreeWidgetItem *TorlVariablesTree::MakeItem(const TorlDebugValue &value, QTreeWidgetItem *parent) {
  auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
  Fill(item, value);
  return item;
}

void TorlVariablesTree::SetValues(const QList<TorlDebugValue> &values) {
  // The whole rebuild and reopening is drawn only once.
  setUpdatesEnabled(false);
  clear();
  for (const TorlDebugValue &value : values)
    addTopLevelItem(MakeItem(value, nullptr));
  for (int i = 0; i < topLevelItemCount(); ++i)
    RestoreExpansion(topLevelItem(i));
  setUpdatesEnabled(true);
}

void TorlVariablesTree::SetValue(int row, const TorlDebugValue &value) {
  // A row past the end is appended at the end: with 2 rows, row 5 becomes row 2.
  if (row < topLevelItemCount()) {
    Fill(topLevelItem(row), value);
  } else {
    addTopLevelItem(MakeItem(value, nullptr));
    row = topLevelItemCount() - 1;
  }
  RestoreExpansion(topLevelItem(row));
}

void TorlVariablesTree::RestoreExpansion(QTreeWidgetItem *item) {
  const QString expression = ExpressionOf(item);
  if (expression.isEmpty() || !FExpanded.contains(expression)) {
    // An ancestor part has no expression of its own; its members may be open.
    if (expression.isEmpty())
      for (int i = 0; i < item->childCount(); ++i)
        RestoreExpansion(item->child(i));
    return;
  }
  item->setExpanded(true); // a pending pointer asks again through Expanded
  for (int i = 0; i < item->childCount(); ++i)
    RestoreExpansion(item->child(i));
}

void TorlVariablesTree::Expanded(QTreeWidgetItem *item) {
  const QString expression = ExpressionOf(item);
  if (!expression.isEmpty()) FExpanded.insert(expression);
  // Clearing the mark first means a second expansion before the answer asks nothing more.
  if (!item->data(0, PendingRole).toBool() || !FDereference) return;
  item->setData(0, PendingRole, false);
  TorlDebugValue pointer;
  pointer.Expression = expression;
  // The tree may be refilled before the answer comes: the answer finds its row by expression.
  QPointer<TorlVariablesTree> self(this);
  FDereference(pointer, [self, expression](bool ok, const TorlDebugValue &value) {
    if (!self) return;
    QTreeWidgetItemIterator it(self);
    for (; *it; ++it)
      if (ExpressionOf(*it) == expression && (*it)->childCount() == 0) break;
    QTreeWidgetItem *item = *it;
    if (!item) return;
    if (!ok) {
      // A failed dereference shows as one child row with the answer's name and text.
      auto *error = new QTreeWidgetItem(item);
      error->setText(0, value.Name);
      error->setText(1, value.Value);
      return;
    }
    // A record or object opens into its members at once; anything else is one row.
    if (!value.Children.isEmpty()) {
      for (const TorlDebugValue &child : value.Children)
        self->MakeItem(child, item);
    } else {
      TorlDebugValue target = value;
      // For pointer P the single child is named "P^".
      target.Name = expression + u'^';
      self->MakeItem(target, item);
    }
    // Members that were open before the refill open again, and pointers among them ask again.
    for (int i = 0; i < item->childCount(); ++i)
      self->RestoreExpansion(item->child(i));
  });
}
