/*
 * Helpers over TzphActionList for run-time actions. AddAction creates an action owned by the list
 * and stores an integer tag in its data, which ActionTag reads back. The other helpers walk the
 * list to enable, free or check its actions.
 */
#include "ui/zphActions.h"

#include "ui/zphActionList.h"

#include <QAction>

QAction *AddAction(TzphActionList *list, const QString &caption, bool enabled, int tag,
                   const TzphActionHandler &onExecute) {
  // A null list makes no action and returns nullptr.
  if (!list) return nullptr;
  auto *action = new QAction(caption, list);
  action->setEnabled(enabled);
  action->setData(tag);
  if (onExecute)
    QObject::connect(action, &QAction::triggered, list, [action, onExecute]() { onExecute(action); });
  list->Add(action);
  return action;
}

void SetActionsEnabled(TzphActionList *list, bool enabled) {
  if (!list) return;
  // Iterates over a copy of the list.
  const QList<QAction *> actions = list->Actions();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it)
    (*it)->setEnabled(enabled);
}

void ClearActions(TzphActionList *list) {
  if (!list) return;
  // A copy is required here, since each delete removes the action from the list through its
  // destroyed signal while the loop is running.
  const QList<QAction *> actions = list->Actions();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it)
    delete *it; // leaves the list through its destroyed signal
}

// Every action becomes checkable. If action is not in the list, all of them end unchecked.
void CheckAction(TzphActionList *list, QAction *action) {
  if (!list) return;
  const QList<QAction *> actions = list->Actions();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    (*it)->setCheckable(true);
    (*it)->setChecked(*it == action);
  }
}

// A null action gives 0, the same as an action whose data holds no number.
int ActionTag(const QAction *action) {
  return action ? action->data().toInt() : 0;
}
