#pragma once
// The base of the program's main window: a title bar as central widget, a menu bar generated from
// action lists and a status bar with a left and a right text.
//
// Menus: the root list's actions are the top-level menus; an action opens a submenu when the form owns
// a list named SubmenuPrefix + the action's name (matched without case); in a submenu an action
// captioned "-" is a separator.

#include "ui/zphControlFactory.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <vector>

class QMenu;
class QMenuBar;
class QStatusBar;
class TzphActionList;

// Whether actions that open a submenu and have no handler of their own are left without one. Nothing
// in the program sets it; new main forms copy it when they are built.
extern bool zphDisableUnhandledActions;

class TZephrinMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TZephrinMainForm(QWidget *parent = nullptr);
  ~TZephrinMainForm() override;

  virtual void BuildInterface();
  void SetSize(int width, int height);
  // Regenerates the whole menu bar from root; null gives an empty menu bar.
  void BuildMenuBar(TzphActionList *root);
  // The first action list owned by the form whose name equals name ignoring case.
  TzphActionList *FindActionList(const QString &name) const;

  bool Built() const { return FBuilt; }
  TzphTitleBar *TitleBar() const { return FTitleBar; }
  IzphControlFactory Factory() const { return FFactory; }
  QString SubmenuPrefix() const { return FSubmenuPrefix; }
  bool DisableUnhandledActions() const { return FDisableUnhandledActions; }
  QMenuBar *MenuBar() const { return FMenuBar; }
  QStatusBar *StatusBar() const { return FStatusBar; }
  TSpTBXLabel *StatusText() const { return FStatusText; }
  TSpTBXLabel *StatusRightText() const { return FStatusRightText; }

private:
  void FillSubmenu(QMenu *menu, QAction *action, QSet<QString> &path);
  QMenu *AddSubmenu(QAction *action);
  void ClearMenus();
  void ApplyHandlerRule(QAction *action);

  bool FBuilt = false;
  TzphTitleBar *FTitleBar = nullptr;
  IzphControlFactory FFactory;
  bool FDisableUnhandledActions = false;
  QString FSubmenuPrefix;
  QMenuBar *FMenuBar = nullptr;
  QStatusBar *FStatusBar = nullptr;
  TSpTBXLabel *FStatusText = nullptr;
  TSpTBXLabel *FStatusRightText = nullptr;
  // The submenus of the last build, with the actions they hang on.
  std::vector<std::pair<QPointer<QAction>, QPointer<QMenu>>> FMenus;
};
