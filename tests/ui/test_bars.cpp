/*
 * Checks how bars place their buttons, and how the tray icon and the HTML box behave. The
 * horizontal bar lays buttons from left to right with a 2-pixel gap. The side bar puts a file bar
 * at the top and a project bar of fixed height at the bottom; project buttons stack upward and
 * file buttons downward. Without a system tray, the tray icon keeps the main window shown.
 */
#include "ui/zphBar.h"
#include "ui/zphColors.h"
#include "ui/zphHTMLControls.h"
#include "ui/zphImageList.h"
#include "ui/zphMainForm.h"
#include "ui/zphSideBar.h"
#include "ui/zphTrayIcon.h"
#include "ui/zphWindows.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

TEST(Bars, HorizontalButtonsFollowEachOtherTwoPixelsApart) {
  QWidget parent;
  parent.resize(400, 24);
  TzphHorizontalBar bar(&parent);
  TSpTBXButton *first = bar.AddButton(nullptr);
  QAction act("&Unlock");
  TSpTBXButton *second = bar.AddButton(&act);
  const int textWidth = second->fontMetrics().horizontalAdvance("Unlock") + 16;
  // A button without an action is 40 wide; one with an action is as wide as its caption without
  // "&" plus 16. The next button starts 2 pixels after the previous one: 1 + 40 + 2 = 43.
  // NextPosition holds the left edge of the last button placed, and the bar ends 2 pixels after
  // that button.
  EXPECT_EQ(first->geometry(), QRect(1, 1, 40, 21));
  EXPECT_EQ(second->geometry(), QRect(43, 1, textWidth, 21));
  EXPECT_EQ(bar.NextPosition, 43);
  EXPECT_EQ(bar.width(), 43 + textWidth + 2);
  EXPECT_EQ(second->text(), "&Unlock");

  int triggered = 0;
  QObject::connect(&act, &QAction::triggered, &bar, [&triggered]() { ++triggered; });
  second->click();
  EXPECT_EQ(triggered, 1);
  act.setEnabled(false);
  EXPECT_FALSE(second->isEnabled());

  auto *label = new QLabel("note", &bar);
  parent.show();
  // Only the buttons are hidden; other children such as the label stay visible.
  bar.SetButtonsVisible(false);
  EXPECT_FALSE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(label->isVisible());
  bar.SetButtonsVisible(true);
  EXPECT_TRUE(second->isVisible());
}

TEST(Bars, SideBarStacksProjectButtonsUpAndFileButtonsDown) {
  QWidget window;
  window.resize(600, 500);
  TzphSideBar side(&window);
  side.resize(80, 500);
  RealignChildren(&side);
  ASSERT_NE(side.ProjectBar(), nullptr);
  EXPECT_EQ(side.width(), 80);
  // The project bar is 216 high and sits at the bottom of the 500-high side bar; the file bar
  // takes the 284 above it.
  EXPECT_EQ(side.ProjectBar()->geometry(), QRect(0, 500 - 216, 80, 216));
  EXPECT_EQ(side.FileBar()->geometry(), QRect(0, 0, 80, 500 - 216));
  EXPECT_EQ(side.ProjectBar()->Color(), UIColor(TzphColorRole::SideBar));
  // Project buttons start at 148 = 216 - 56 - 12, and each next one rises by 68 (56 plus a 12
  // gap), giving 148, 80, 12. File buttons start 12 from the top.
  EXPECT_EQ(side.ProjectBar()->NextPosition, 148);
  EXPECT_EQ(side.FileBar()->NextPosition, 12);

  TzphImageList images(48, 48);
  side.ProjectBar()->Images = &images;
  QAction run("&Run"), build("&Build"), compile("&Compile");
  QList<int> tops;
  for (QAction *a : {&run, &build, &compile}) {
    TzphGlassButton *b = side.ProjectBar()->AddButton(a);
    tops << b->y();
    EXPECT_EQ(b->size(), QSize(56, 56));
    EXPECT_EQ(b->x(), 12);
    EXPECT_EQ(GetAnchors(b), akLeft | akBottom);
    // When images are set, buttons show no caption; the caption without "&" becomes the tooltip
    // instead.
    EXPECT_TRUE(b->text().isEmpty());
    EXPECT_EQ(b->FrameColor(), UIColor(TzphColorRole::Frame));
  }
  EXPECT_EQ(tops, QList<int>({148, 80, 12}));
  EXPECT_EQ(side.ProjectBar()->findChildren<TzphGlassButton *>()[0]->toolTip(), "Run");

  QAction open("&Open");
  QMenu recent;
  TzphGlassButton *plain = side.FileBar()->AddDropDownButton(&open, &recent); // no images
  EXPECT_EQ(plain->geometry(), QRect(12, 12, 56, 56));
  EXPECT_EQ(GetAnchors(plain), akLeft | akTop);
  EXPECT_EQ(plain->DropDownMenu(), &recent);
  // The next file button goes below the drop-down one, at 12 + 56 + 12 = 80.
  EXPECT_EQ(side.FileBar()->AddButton(&open)->y(), 12 + 56 + 12);

  // On a side bar at the window's left the menu opens to the right of the button, never over it.
  SetAlign(&side, TzphAlign::alLeft);
  TzphGlassButton *left = side.FileBar()->AddDropDownButton(&open, &recent);
  EXPECT_EQ(left->DropDownAlignment(), TzphGlassButton::TDropDownAlignment::Right);
  EXPECT_EQ(left->DropDownPosition(QSize(150, 100)).x(), left->mapToGlobal(QPoint(0, 0)).x() + left->width());
  SetAlign(&side, TzphAlign::alRight);
  TzphGlassButton *right = side.FileBar()->AddDropDownButton(&open, &recent);
  // At the right, the menu's width of 150 is taken off the button's left edge, so the menu ends
  // where the button starts.
  EXPECT_EQ(right->DropDownPosition(QSize(150, 100)).x(), right->mapToGlobal(QPoint(0, 0)).x() - 150);
}

TEST(TrayIcon, WithoutATrayMinimisingStaysOrdinaryAndHidingRestores) {
  TZephrinMainForm main;
  SetMainWindow(&main);
  main.show();
  TzphTrayIcon tray;
  int clicks = 0;
  tray.SetOnDblClick([&clicks]() { ++clicks; });
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // offscreen has no tray
  tray.SetVisible(true);
  EXPECT_FALSE(tray.Visible());
  EXPECT_TRUE(main.isVisible()); // the window is not stranded

  main.hide();
  tray.SetVisible(false); // already invisible: still brings the window back
  EXPECT_TRUE(main.isVisible());
  main.showMinimized();
  tray.SetVisible(false);
  // Hiding the icon also lifts the minimised state, so the window is restored rather than left
  // minimised.
  EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
  // A double-click activation reaches the handler set by SetOnDblClick.
  Q_EMIT tray.Icon()->activated(QSystemTrayIcon::DoubleClick);
  EXPECT_EQ(clicks, 1);
  SetMainWindow(nullptr);
  RestoreMainWindow(); // no main window: nothing happens
}

TEST(HtmlBox, ShowsTheGivenDocument) {
  TzphHtmlScrollBox box;
  IzphHtmlControl &control = box;
  control.SetHtml("<p align=\"center\"><b>Quorvel</b><br><a href=\"https://example.org\">site</a></p>");
  EXPECT_TRUE(box.toPlainText().contains("Quorvel"));
  // Links are opened outside the box rather than followed inside it.
  EXPECT_TRUE(box.openExternalLinks());
}

} // namespace
