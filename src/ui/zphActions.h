#pragma once
// Run-time actions of an action list (reopen, skin, style and mode lists of the main window).

#include <QString>
#include <functional>

class QAction;
class TzphActionList;

using TzphActionHandler = std::function<void(QAction *action)>;

// A new action in list with the caption, enabled state, tag (kept as the action's data) and handler.
QAction *AddAction(TzphActionList *list, const QString &caption, bool enabled, int tag,
                   const TzphActionHandler &onExecute);
void SetActionsEnabled(TzphActionList *list, bool enabled);
// Takes every action out of list and frees it.
void ClearActions(TzphActionList *list);
// Checks action and unchecks every other action of list.
void CheckAction(TzphActionList *list, QAction *action);
// The tag AddAction gave the action.
int ActionTag(const QAction *action);
