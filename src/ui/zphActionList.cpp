#include "ui/zphActionList.h"

TzphActionList::TzphActionList(const QString &name, QObject *owner) : QObject(owner) {
  setObjectName(name);
}

QAction *TzphActionList::Add(QAction *action) {
  action->setParent(this);
  FActions.append(action);
  // A freed action leaves the list, so the list never hands out a dangling pointer.
  connect(action, &QObject::destroyed, this, [this](QObject *gone) {
    FActions.removeIf([gone](QAction *a) { return static_cast<QObject *>(a) == gone; });
  });
  return action;
}

QAction *TzphActionList::Add(const QString &name, const QString &caption) {
  auto *action = new QAction(caption, this);
  action->setObjectName(name);
  return Add(action);
}
