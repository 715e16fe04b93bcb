// The menus the main window rebuilds at run time: Reopen, Skin, Code Editor Style and Mode, and the
// tab strip's popup.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "core/orlMRUIni.h"
#include "core/orlSettings.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "freepascal/qvFreePascalProject.h"
#include "freepascal/qvFreePascalCompileModes.h"
#include "freepascal/qvFreePascalOptionsFile.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvRecentProjects.h"
#include "mainwindow/qvWelcomePageFrame.h"
#include "ui/zphActionList.h"
#include "ui/zphActions.h"
#include "ui/zphSkins.h"

#include <QMenu>

namespace {} // namespace

// Each list is cleared and refilled before BuildMenuBar runs, so the menu bar shows what they hold
// now. SelectCodeEditorStyle and SelectCompileMode call this again after their changes.
void TqvMainForm::RebuildMenus() {
  RebuildReopenMenu();
  RebuildSkinMenu();
  RebuildCodeEditorStyleMenu();
  RebuildModeMenu();
  BuildMenuBar(alMainMenu);
  // The menus follow the project and its mode; so do the code insight servers.
  UpdateInsightClients();
}

void TqvMainForm::RebuildReopenMenu() {
  ClearActions(al_actReopen);
  QStringList list;
  Recents()->GetList(&list);
  // With no recent projects the menu is disabled, and neither the separator nor Clear is added.
  actReopen->setEnabled(!list.isEmpty());
  if (!list.isEmpty()) {
    for (const TqvReopenSlot &slot : ReopenSlots(list)) {
      QAction *action =
          AddAction(al_actReopen, slot.Caption, true, slot.Visible ? 0 : -1, [this](QAction *chosen) {
            // The caption is copied out before the call is deferred, so the deferred call never
            // touches an action that a later ClearActions may remove.
            Deferred([this, caption = chosen->text()]() { ReopenRecent(caption); });
          });
      action->setVisible(slot.Visible);
    }
    AddAction(al_actReopen, QStringLiteral("-"), true, -1, nullptr);
    AddAction(al_actReopen, tr("Clear"), true, -1,
              [this](QAction *) { Deferred([this]() { ClearRecents(); }); });
  }
  // WelcomePage exists from the frame's constructor on. Its list is reloaded even when the reopen
  // list is empty.
  FMainFrame->WelcomePage->RecentProjects->LoadActions(al_actReopen);
}

void TqvMainForm::RebuildSkinMenu() {
  ClearActions(al_actSkin);
  QStringList names;
  GetSkinNames(&names);
  const QString stored = Settings()->Read(QvSetting::Skin);
  for (const QString &name : names) {
    QAction *action = AddAction(al_actSkin, name, true, 0, [this](QAction *chosen) { SelectSkin(chosen); });
    action->setCheckable(true);
    // Compared without regard to case; when the stored skin is not among the names, no item is
    // checked.
    action->setChecked(name.compare(stored, Qt::CaseInsensitive) == 0);
  }
}

void TqvMainForm::SelectSkin(QAction *action) {
  SetSkin(action->text());
  Settings()->Write(QvSetting::Skin, action->text());
  CheckAction(al_actSkin, action);
}

void TqvMainForm::RebuildCodeEditorStyleMenu() {
  ClearActions(al_actCodeEditorStyle);
  bool anyChecked = false;
  const QString stored = Settings()->Read(QvSetting::CodeEditorStyle);
  const auto select = [this](QAction *chosen) {
    Deferred([this, caption = chosen->text()]() { SelectCodeEditorStyle(caption); });
  };
  // Without a styles object, only Classic and the fixed items are listed. Refresh reads the names
  // again before they are listed.
  if (FCodeEditorStyles) {
    FCodeEditorStyles->Refresh();
    for (const QString &name : FCodeEditorStyles->Names) {
      QAction *action = AddAction(al_actCodeEditorStyle, name, true, 0, select);
      action->setCheckable(true);
      const bool checked = name.compare(stored, Qt::CaseInsensitive) == 0;
      action->setChecked(checked);
      anyChecked = anyChecked || checked;
    }
  }
  QAction *classic = AddAction(al_actCodeEditorStyle, QStringLiteral("Classic"), true, 0, select);
  classic->setCheckable(true);
  // Classic is checked when no listed style matched, which includes an empty stored name, or when
  // the stored name is Classic itself.
  classic->setChecked(!anyChecked || stored.compare(QLatin1String("Classic"), Qt::CaseInsensitive) == 0);
  AddAction(al_actCodeEditorStyle, QStringLiteral("-"), true, -1, nullptr);
  QAction *manage = AddAction(al_actCodeEditorStyle, tr("Manage..."), true, -1,
                              [this](QAction *) { Deferred([this]() { ManageCodeEditorStyles(); }); });
  manage->setObjectName(QStringLiteral("actManageCodeEditorStyles"));
  AddAction(al_actCodeEditorStyle, QStringLiteral("-"), true, -1, nullptr);
  // Guarded rather than Deferred, so the font dialog opens at once.
  AddAction(al_actCodeEditorStyle, tr("Set &Font"), true, -1,
            [this](QAction *) { Guarded([this]() { actSetFontExecute(); }); });
}

void TqvMainForm::SelectCodeEditorStyle(const QString &name) {
  Settings()->Write(QvSetting::CodeEditorStyle, name);
  ApplyEditorFontAndStyle();
  RebuildMenus();
}

void TqvMainForm::ApplyEditorFontAndStyle() {
  FMainFrame->ApplyCodeEditorStyle();
  KeepEditorLines();
}

void TqvMainForm::actSetFontExecute() {
  QFont font(Settings()->Read(QvSetting::EditorFontName));
  font.setStyleHint(QFont::Monospace);
  // The monospace hint makes Qt pick a fixed-width font when the stored family cannot be found.
  font.setPointSize(Settings()->Read(QvSetting::EditorFontSize));
  if (!ExecuteFontDialog(font)) return;
  Settings()->Write(QvSetting::EditorFontName, font.family());
  // pointSize() is -1 for a font sized in pixels, so the stored size is kept at 1 or more.
  Settings()->Write(QvSetting::EditorFontSize, std::max(1, font.pointSize()));
  ApplyEditorFontAndStyle();
}

void TqvMainForm::RebuildModeMenu() {
  ClearActions(al_actMode);
  // Reset before the early return, so without a project it does not point at the previous
  // project's item.
  actManageCompileModes = nullptr;
  if (!Project) return;
  const QString current = Project->Options()->CompileMode;
  const TqvFreePascalCompileModes *modes = Project->CompileModes();
  for (int i = 0; i < modes->Count(); ++i) {
    const TqvFreePascalCompileMode *mode = modes->Items(i);
    QAction *action = AddAction(al_actMode, mode->Name, true, 0, [this](QAction *chosen) {
      Deferred([this, caption = chosen->text()]() { SelectCompileMode(caption); });
    });
    action->setCheckable(true);
    // An exact, case-sensitive match, unlike the skin menu.
    action->setChecked(mode->Name == current);
  }
  AddAction(al_actMode, QStringLiteral("-"), true, -1, nullptr);
  actManageCompileModes = AddAction(al_actMode, tr("&Edit..."), true, -1,
                                    [this](QAction *) { Deferred([this]() { ManageCompileModes(); }); });
  actManageCompileModes->setObjectName(QStringLiteral("actManageCompileModes"));
  actManageCompileModes->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
  // Added to the window so that Ctrl+Shift+F11 works while the menu is closed.
  addAction(actManageCompileModes);
}

void TqvMainForm::SelectCompileMode(const QString &name) {
  if (!Project) return;
  Project->Options()->CompileMode = name;
  // Saved to the project at once, then the menus are rebuilt. The rebuild also updates the insight
  // clients, whose options come from the mode's switches.
  Project->Save();
  RebuildMenus();
}

// The finished popup reads: the edit items, a separator, the search items, a separator, then the
// items the popup already had.
void TqvMainForm::AddTabMenuItems(QMenu *popup) {
  // Walking each list from its end and inserting at the top keeps the lists' order.
  const auto insertList = [popup](TzphActionList *list) {
    const QList<QAction *> actions = list->Actions();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
      QAction *action = *it;
      if (!action->isVisible()) continue;
      // On an empty popup this is null, and insertAction then appends.
      QAction *top = popup->actions().value(0);
      // The list's "-" entry is a plain action, so a new separator owned by the popup is put in
      // its place.
      if (action->text() == QLatin1String("-")) {
        QAction *separator = new QAction(popup);
        separator->setSeparator(true);
        popup->insertAction(top, separator);
      } else if (action->isEnabled()) {
        // The list's own action is inserted, not a copy, so choosing it runs the same handler;
        // disabled items are left out.
        popup->insertAction(top, action);
      }
    }
  };
  const auto insertSeparator = [popup]() {
    QAction *separator = new QAction(popup);
    separator->setSeparator(true);
    popup->insertAction(popup->actions().value(0), separator);
  };
  insertSeparator();
  insertList(al_actSearch);
  insertSeparator();
  insertList(al_actEdit);
}
