#pragma once
// A tree of debug values (Name, Value, Type) for the Locals and Watches panels: records, objects
// and arrays open in place; a pointer or class reference opens by asking for what it points to.
// What was open stays open when the values are replaced at the next stop.

#include "debugger/orlDebugValue.h"

#include <QSet>
#include <QTreeWidget>
#include <functional>

class TorlVariablesTree : public QTreeWidget {
  Q_OBJECT
public:
  // Answers the value a pointer points to, through answer, later or at once.
  using TDereference = std::function<void(const TorlDebugValue &pointer,
                                          std::function<void(bool ok, const TorlDebugValue &value)> answer)>;

  explicit TorlVariablesTree(QWidget *parent = nullptr);
  void SetDereference(TDereference dereference) { FDereference = std::move(dereference); }

  // Replaces the top-level rows.
  void SetValues(const QList<TorlDebugValue> &values);
  // Replaces one top-level row (or appends it when row is past the end).
  void SetValue(int row, const TorlDebugValue &value);
  // The value a row shows (its expression, name and text).
  static QString ExpressionOf(const QTreeWidgetItem *item);

private:
  QTreeWidgetItem *MakeItem(const TorlDebugValue &value, QTreeWidgetItem *parent);
  void Fill(QTreeWidgetItem *item, const TorlDebugValue &value);
  void Expanded(QTreeWidgetItem *item);
  void RestoreExpansion(QTreeWidgetItem *item);

  TDereference FDereference;
  QSet<QString> FExpanded; // expressions of the open rows
};
