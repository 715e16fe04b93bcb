#pragma once
// A named, ordered list of actions that owns them. Menus are generated from such lists: an action
// whose list is named "al_" + the action's name opens a submenu, a caption of "-" is a separator.

#include <QAction>
#include <QList>
#include <QObject>

class TzphActionList : public QObject {
  Q_OBJECT
public:
  explicit TzphActionList(const QString &name, QObject *owner);

  // Takes ownership of action and appends it.
  QAction *Add(QAction *action);
  // A new action named name with the caption, appended.
  QAction *Add(const QString &name, const QString &caption);
  const QList<QAction *> &Actions() const { return FActions; }
  int Count() const { return int(FActions.size()); }
  QAction *Action(int index) const { return FActions.at(index); }
  bool Contains(const QAction *action) const { return FActions.contains(action); }

private:
  QList<QAction *> FActions;
};
