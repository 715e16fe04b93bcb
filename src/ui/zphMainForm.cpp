#include "ui/zphMainForm.h"

#include "ui/zphActionList.h"
#include "ui/zphIcons.h"
#include "ui/zphWindows.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>

bool zphDisableUnhandledActions = false;

TZephrinMainForm::TZephrinMainForm(QWidget *parent) : QMainWindow(parent) {
  setFont(DefaultFont());
  resize(480, 320);
  TZephrinMainForm::BuildInterface();
  if (!MainWindow()) SetMainWindow(this);
  // Every window of the program, dialogs and boxes included, shows the program's own icon.
}

TZephrinMainForm::~TZephrinMainForm() {
  ClearMenus();
  if (MainWindow() == this) SetMainWindow(nullptr);
}

void TZephrinMainForm::BuildInterface() {
  if (FBuilt) return;
  FTitleBar = new TzphTitleBar(this);
  setCentralWidget(FTitleBar);
  FBuilt = true;
  FFactory = NewControlFactory(this, FTitleBar);
  FDisableUnhandledActions = zphDisableUnhandledActions;
  FSubmenuPrefix = QStringLiteral("al_");

  FMenuBar = new QMenuBar(this);
  FMenuBar->setObjectName(QStringLiteral("MenuBar"));
  setMenuBar(FMenuBar);

  FStatusBar = new QStatusBar(this);
  FStatusBar->setObjectName(QStringLiteral("StatusBar"));
  setStatusBar(FStatusBar);
  FStatusText = new TSpTBXLabel(FStatusBar);
  FStatusText->setObjectName(QStringLiteral("StatusText"));
  FStatusText->setText(QStringLiteral(" "));
  FStatusRightText = new TSpTBXLabel(FStatusBar);
  FStatusRightText->setObjectName(QStringLiteral("StatusRightText"));
  FStatusRightText->setText(QStringLiteral(" "));
  FStatusRightText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FStatusBar->addWidget(FStatusText, 1);
  FStatusBar->addPermanentWidget(FStatusRightText);
}

void TZephrinMainForm::SetSize(int width, int height) {
  resize(width, size().height());
  resize(width, height);
  RealignChildren(FTitleBar);
}

TzphActionList *TZephrinMainForm::FindActionList(const QString &name) const {
  for (QObject *child : children())
    if (auto *list = qobject_cast<TzphActionList *>(child))
      if (list->objectName().compare(name, Qt::CaseInsensitive) == 0) return list;
  return nullptr;
}

void TZephrinMainForm::ClearMenus() {
  // A command run from a menu may rebuild the menus (opening a project does): the menu it came from
  // is still on the stack, so it goes once control is back in the event loop.
  for (auto &[action, menu] : FMenus) {
    if (action && menu && action->menu<QMenu *>() == menu) action->setMenu(static_cast<QMenu *>(nullptr));
    if (menu) {
      menu->hide();
      menu->deleteLater();
    }
  }
  FMenus.clear();
}

void TZephrinMainForm::ApplyHandlerRule(QAction *action) {
  // A menu heading must stay usable even when nothing handles its own trigger: it gets an empty
  // handler bound to this form, once. Leaf actions are left as they are.
  if (FDisableUnhandledActions || action->property("zphHandledBy").value<QObject *>() == this) return;
  connect(action, &QAction::triggered, this, []() {});
  action->setProperty("zphHandledBy", QVariant::fromValue<QObject *>(this));
}

QMenu *TZephrinMainForm::AddSubmenu(QAction *action) {
  auto *menu = new QMenu(FMenuBar);
  menu->setObjectName(action->objectName() + QStringLiteral("Menu"));
  action->setMenu(menu);
  FMenus.emplace_back(action, menu);
  return menu;
}

void TZephrinMainForm::BuildMenuBar(TzphActionList *root) {
  FMenuBar->setUpdatesEnabled(false);
  const auto repaint = qScopeGuard([this]() { FMenuBar->setUpdatesEnabled(true); });
  FMenuBar->clear();
  ClearMenus();
  if (!root) return;
  for (QAction *action : root->Actions()) {
    ApplyHandlerRule(action);
    QMenu *menu = AddSubmenu(action);
    FMenuBar->addAction(action);
    QSet<QString> path{root->objectName().toLower()};
    FillSubmenu(menu, action, path);
  }
}

void TZephrinMainForm::FillSubmenu(QMenu *menu, QAction *action, QSet<QString> &path) {
  TzphActionList *list = FindActionList(FSubmenuPrefix + action->objectName());
  // A list met again on the way down would nest menus without end; it stays a plain item there.
  if (!list || path.contains(list->objectName().toLower())) return;
  path.insert(list->objectName().toLower());
  for (QAction *item : list->Actions()) {
    TzphActionList *own = FindActionList(FSubmenuPrefix + item->objectName());
    if (own && !path.contains(own->objectName().toLower())) {
      ApplyHandlerRule(item);
      QMenu *submenu = AddSubmenu(item);
      menu->addAction(item);
      FillSubmenu(submenu, item, path);
    } else if (item->text() == QLatin1String("-")) {
      menu->addSeparator();
    } else {
      menu->addAction(item);
    }
  }
  path.remove(list->objectName().toLower());
}
