/*
 * Checks the action list helpers: AddAction appends actions in order with their caption, enabled
 * state, tag and optional handler. SetActionsEnabled, CheckAction and ClearActions act on one list
 * and leave another list's actions alone.
 */
#include "ui/zphActionList.h"
#include "ui/zphActions.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(Actions, AddActionKeepsOrderCaptionTagStateAndHandler) {
  QObject owner;
  TzphActionList list("alSkins", &owner);
  QAction *fired = nullptr;
  QAction *a = AddAction(&list, "Blue", true, 3, [&fired](QAction *action) { fired = action; });
  QAction *b = AddAction(&list, "-", false, 4, nullptr);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Action(0), a);
  EXPECT_EQ(list.Action(1), b);
  EXPECT_EQ(a->text(), "Blue");
  EXPECT_EQ(ActionTag(b), 4);
  EXPECT_FALSE(b->isEnabled());
  a->trigger();
  EXPECT_EQ(fired, a);
  b->trigger(); // no handler: nothing happens
}

TEST(Actions, EnableCheckAndClear) {
  QObject owner;
  TzphActionList list("alModes", &owner), other("alOther", &owner);
  QAction *a = AddAction(&list, "Debug", true, 0, nullptr);
  QAction *b = AddAction(&list, "Release", true, 1, nullptr);
  QAction *foreign = AddAction(&other, "X", true, 0, nullptr);

  SetActionsEnabled(&list, false);
  EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(foreign->isEnabled());

  CheckAction(&list, b);
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(b->isChecked());
  CheckAction(&list, foreign); // not in the list: everything unchecked
  EXPECT_FALSE(a->isChecked());
  EXPECT_FALSE(b->isChecked());

  // The guard going null shows that ClearActions deletes the actions rather than only dropping
  // them from the list.
  QPointer<QAction> guard = a;
  ClearActions(&list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(guard.isNull());
  ClearActions(&list); // empty: nothing happens
  // Clearing one list leaves the other list of the same owner untouched.
  EXPECT_EQ(other.Count(), 1);
}

} // namespace
