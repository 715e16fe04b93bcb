/*
 * Tests the form classes: the base form with its title bar and control factory, dialogs with their
 * fixed size, centring and Escape handling, and the main form's menu bar and status bar. A form
 * builds its title bar and factory once, and the factory places controls on the title bar while
 * the form stays their owner. The main form builds its menu bar from TzphActionList objects found
 * under the form: the list for an action's submenu is named al_ plus the action's name, matched
 * without regard to case. Headless mode makes modal calls answer Cancel without a display.
 */
#include "ui/zphActionList.h"
#include "ui/zphDialog.h"
#include "ui/zphHeadless.h"
#include "ui/zphMainForm.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Forms, TitleBarFillsTheFormAndIsBuiltOnce) {
  TZephrinForm form;
  EXPECT_EQ(form.size(), QSize(480, 320));
  TzphTitleBar *bar = form.TitleBar();
  IzphControlFactory factory = form.Factory();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry(), form.rect());
  EXPECT_EQ(factory->Owner(), &form);
  EXPECT_EQ(factory->Parent(), bar);
  // Calling BuildInterface again must keep the same title bar and factory, leaving exactly one
  // title bar among the children.
  form.BuildInterface();
  EXPECT_EQ(form.TitleBar(), bar);
  EXPECT_EQ(form.Factory(), factory);
  EXPECT_EQ(form.findChildren<TzphTitleBar *>().size(), 1);
  EXPECT_EQ(form.font().pointSize(), 8);

  // SetSize resizes the form, and the title bar follows so that it still fills it.
  form.SetSize(300, 200);
  EXPECT_EQ(form.size(), QSize(300, 200));
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, 200));
  // The title bar's caption becomes the window title.
  bar->SetCaption("Hello");
  EXPECT_EQ(form.windowTitle(), "Hello");
}

TEST(Forms, DialogIsCentredOnItsOwnerFixedAndHasOnlyAClose) {
  TZephrinMainForm main;
  main.setGeometry(100, 100, 800, 600);
  main.show();
  // Given the main form as owner, the dialog is centred on the owner's frame once shown; for a
  // frame 800 wide the left edge is the frame's x + (800 - 425) / 2 = x + 187.
  TZephrinDialog dialog(&main);
  dialog.SetTitle("Question");
  EXPECT_EQ(dialog.windowTitle(), "Question");
  EXPECT_EQ(dialog.size(), QSize(425, 188));
  dialog.show();
  QApplication::processEvents();
  const QRect owner = main.frameGeometry();
  EXPECT_EQ(dialog.pos(),
            QPoint(owner.x() + (owner.width() - 425) / 2, owner.y() + (owner.height() - 188) / 2));
  // Equal minimum and maximum sizes keep the user from resizing the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  dialog.SetSize(437, 200); // the code that owns the dialog may still size it
  EXPECT_EQ(dialog.size(), QSize(437, 200));
  // SetSize moves both limits along with the size, so the dialog stays fixed at its new size.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  dialog.close();
  // Closing through the window answers mrCancel.
  EXPECT_EQ(dialog.result(), mrCancel);
}

TEST(Forms, EscapeAlwaysClosesThroughTheButtonThatCancels) {
  TZephrinDialog dialog;
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape); // no button: closed as by the window's close button
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrCancel);

  // Go is the default button but does not cancel.
  dialog.Factory()->Button()->Caption("Go")->ModalResult(mrOk)->Default(true);
  dialog.Factory()->Button()->Caption("Stop")->ModalResult(mrCancel); // cancels, though not flagged
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrCancel);

  // Now a button flagged Cancel exists, and its mrNo result shows that Escape used it rather than
  // the Stop button.
  dialog.Factory()->Button()->Caption("No")->ModalResult(mrNo)->Cancel(true);
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrNo);
}

TEST(Forms, ShowModalWithoutADisplayAnswersCancel) {
  // Headless mode is global, so the test switches it back off at the end; ShowModal returns
  // without showing the dialog.
  SetHeadless(true);
  TZephrinDialog dialog;
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  SetHeadless(false);
}

// A main form with seven top-level menus; File has a separator and a nested Reopen list.
class MenuForm : public TZephrinMainForm {
public:
  // Builds a root list whose actions are named act plus their caption (actFile gets File through
  // mid(3)), then the lists for the File submenu and the Reopen submenu nested inside it.
  MenuForm() {
    root = new TzphActionList("alMainMenu", this);
    for (const char *name : {"actFile", "actEdit", "actSearch", "actView", "actProject", "actRun", "actHelp"})
      root->Add(name, QString(name).mid(3));
    auto *file = new TzphActionList("AL_ACTFILE", this); // found without case
    file->Add("actOpen", "Open");
    // A caption of a single dash makes a separator inside a submenu.
    file->Add("actSep1", "-");
    file->Add("actReopen", "Reopen");
    file->Add("actExit", "Exit");
    // Named al_ plus actReopen, this list becomes the submenu of the Reopen item.
    auto *reopen = new TzphActionList("al_actReopen", this);
    reopen->Add("actRecent1", "one.qpr");
  }
  TzphActionList *root;
};

TEST(Forms, MenuBarIsGeneratedFromActionLists) {
  MenuForm form;
  form.BuildMenuBar(form.root);
  // Shared checks, run after each build so that a rebuild is shown to give the same result: seven
  // headings, File with four items, Reopen nested, and Exit without a submenu because no
  // al_actExit list exists.
  const auto check = [&form]() {
    const QList<QAction *> top = form.MenuBar()->actions();
    ASSERT_EQ(top.size(), 7);
    EXPECT_EQ(top[0]->text(), "File");
    EXPECT_EQ(top[6]->text(), "Help");
    QMenu *file = top[0]->menu<QMenu *>();
    ASSERT_NE(file, nullptr);
    const QList<QAction *> items = file->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Open");
    EXPECT_TRUE(items[1]->isSeparator());
    QMenu *reopen = items[2]->menu<QMenu *>();
    ASSERT_NE(reopen, nullptr);
    ASSERT_EQ(reopen->actions().size(), 1);
    EXPECT_EQ(reopen->actions()[0]->text(), "one.qpr");
    EXPECT_EQ(items[3]->menu<QMenu *>(), nullptr);
    EXPECT_TRUE(top[1]->menu<QMenu *>()->actions().isEmpty()); // no list: empty submenu
  };
  check();
  // DisableUnhandledActions returns false here; headings carry a zphHandledBy property and stay
  // enabled, while leaf actions have none.
  EXPECT_FALSE(form.DisableUnhandledActions());
  QAction *fileAction = form.MenuBar()->actions()[0];
  EXPECT_TRUE(fileAction->isEnabled()); // a heading without handler stays usable
  EXPECT_TRUE(fileAction->property("zphHandledBy").isValid());
  EXPECT_FALSE(form.FindActionList("al_actFile")->Action(0)->property("zphHandledBy").isValid()); // leaf
  // Rebuilt whole, not doubled. The old menus outlive the rebuild until the event loop runs: a command
  // run from one of them may rebuild the menus while that menu is still on the stack.
  QPointer<QMenu> oldFileMenu = fileAction->menu<QMenu *>();
  form.BuildMenuBar(form.root);
  check();
  // The old menu still exists right after the rebuild and goes only once deferred deletes are
  // processed.
  EXPECT_FALSE(oldFileMenu.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(oldFileMenu.isNull());
  // Eight menus: one for each of the seven headings plus the nested Reopen menu.
  EXPECT_EQ(form.findChildren<QMenu *>().size(), 8);

  // A run-time list refilled between builds.
  auto *reopen = form.FindActionList("al_actreopen");
  ASSERT_NE(reopen, nullptr);
  // Deleting the action takes it out of the list, and with two new ones the rebuilt Reopen menu
  // shows two items.
  delete reopen->Action(0);
  reopen->Add("actRecent2", "two.qpr");
  reopen->Add("actRecent3", "three.qpr");
  form.BuildMenuBar(form.root);
  EXPECT_EQ(form.MenuBar()->actions()[0]->menu<QMenu *>()->actions()[2]->menu<QMenu *>()->actions().size(),
            2);

  // A null root empties the menu bar, and after deferred deletes no menu is left.
  form.BuildMenuBar(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.MenuBar()->actions().isEmpty());
  EXPECT_EQ(form.findChildren<QMenu *>().size(), 0);
}

TEST(Forms, RootSeparatorCaptionStaysAMenuAndCyclesEnd) {
  TZephrinMainForm form;
  auto *root = new TzphActionList("alMainMenu", &form);
  // At root level a dash caption still gets a heading with a menu, not a separator.
  QAction *dash = root->Add("actDash", "-");
  QAction *loop = root->Add("actLoop", "Loop");
  auto *loopList = new TzphActionList("al_actLoop", &form);
  loopList->Add("actInner", "Inner");
  auto *innerList = new TzphActionList("al_actInner", &form);
  // al_actInner names actLoop again; the builder stops there, so Back gets no submenu and the
  // recursion ends.
  innerList->Add("actLoop", "Back"); // names the list above again
  form.BuildMenuBar(root);
  ASSERT_EQ(form.MenuBar()->actions().size(), 2);
  EXPECT_EQ(form.MenuBar()->actions()[0], dash);
  EXPECT_FALSE(dash->isSeparator());
  EXPECT_NE(dash->menu<QMenu *>(), nullptr);
  QMenu *inner = loop->menu<QMenu *>()->actions()[0]->menu<QMenu *>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->actions()[0]->menu<QMenu *>(), nullptr);
}

TEST(Forms, StatusBarHasALeftAndARightText) {
  TZephrinMainForm form;
  ASSERT_NE(form.StatusText(), nullptr);
  // Both status texts start as a single space.
  EXPECT_EQ(form.StatusText()->text(), " ");
  EXPECT_EQ(form.StatusRightText()->text(), " ");
  EXPECT_TRUE(form.StatusRightText()->alignment() & Qt::AlignRight);
  EXPECT_EQ(form.StatusText()->parentWidget(), form.StatusBar());
  form.SetSize(640, 400);
  form.show();
  QApplication::processEvents();
  // Once shown, the left text lies to the left of the right one, and the title bar serves as the
  // central widget.
  EXPECT_LT(form.StatusText()->x(), form.StatusRightText()->x());
  EXPECT_EQ(form.centralWidget(), form.TitleBar());
}

} // namespace
