// What the user sees: every caption has room in every skin, the pictures exist and follow the skin,
// and the difference view, the side bar and the fields read on light and dark skins.

#include "TextRoomCheck.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "editing/orlDiffView.h"
#include "editing/orlEditorsFrame.h"
#include "editing/orlInformationBar.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "editing/zphFindDialog.h"
#include "editing/zphReplaceDialog.h"
#include "support/TestFiles.h"
#include "ui/zphDialog.h"
#include "ui/ModalHelper.h"
#include "ui/SpTBXInputBox.h"
#include "ui/SpTBXMessageDlg.h"
#include "ui/zphHeadless.h"
#include "ui/zphIcons.h"
#include "ui/zphItemWithLocationDialog.h"
#include "ui/zphMainForm.h"
#include "ui/zphSideBar.h"
#include "ui/zphSkins.h"
#include "ui/zphVstDialog.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Long enough to overflow the dialogs' fields and titles; its leading /home/ and trailing
// mainprogram.lpr are checked after shortening.
const QString KLongPath = QStringLiteral("/home/someone/projects/a rather deep folder/with more folders/and "
                                         "yet another level/sources/mainprogram.lpr");

// The names of all loaded skins, as GetSkinNames fills them.
QStringList Skins() {
  QStringList names;
  GetSkinNames(&names);
  return names;
}

// Relative luminance after the WCAG formula: each channel is linearised, then weighted, so white
// gives 1 and black gives 0.
double Luminance(const QColor &c) {
  const auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
}
// The lighter luminance plus 0.05 over the darker plus 0.05, so the order of a and b does not
// matter. Black on white gives 1.05 / 0.05 = 21, and the tests ask for at least 4.5.
double Contrast(const QColor &a, const QColor &b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Average colour of the pixels an icon paints (alpha above half).
QColor InkOf(const QIcon &icon, int size) {
  // Converted to ARGB32 so every pixel carries alpha, whatever format the icon renders in.
  const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 128) continue;
      r += c.red(), g += c.green(), b += c.blue(), ++n;
    }
  // Gives an invalid colour when no pixel passes, which the tests read as painting nothing.
  return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// Each test runs with headless mode off. Afterwards headless is turned back on and the Default
// skin restored, so no test hands its skin to the next.
class Looks : public ::testing::Test {
protected:
  void SetUp() override { SetHeadless(false); }
  void TearDown() override {
    SetHeadless(true);
    SetSkin(QStringLiteral("Default"));
  }
};

// ---- pictures

TEST_F(Looks, EveryPictureTheWindowAsksForExistsAndPaints) {
  const QStringList small{"new",       "open",        "save",   "save-all", "close",  "undo",
                          "redo",      "cut",         "copy",   "paste",    "find",   "replace",
                          "goto",      "compile",     "build",  "run",      "stop",   "messages-panel",
                          "side-bar",  "full-screen", "format", "about",    "update", "settings",
                          "tab-close", "read-only"};
  const QStringList big{"new-big", "open-big", "compile-big",     "build-big",
                        "run-big", "stop-big", "console-program", "gui-program",
                        "library", "unit",     "include",         "other-file"};
  // Small pictures are measured at 16 px and big ones at 48 px.
  for (const auto &[names, size] : {std::pair{small, 16}, std::pair{big, 48}})
    for (const QString &name : names) {
      SCOPED_TRACE(name.toStdString());
      const QIcon icon = zphIcon(name);
      ASSERT_FALSE(icon.isNull());
      EXPECT_TRUE(InkOf(icon, size).isValid()) << "paints nothing";
      // Each name must also appear in zphIconNames, the list the sheet tool draws from.
      EXPECT_TRUE(zphIconNames().contains(name));
    }
  // Unknown names and path-like names yield a null icon, even though the application picture
  // exists under :/app.
  EXPECT_TRUE(zphIcon(QStringLiteral("no-such-picture")).isNull());
  EXPECT_TRUE(zphIcon(QStringLiteral("../app/quorvel")).isNull());
  // The application picture must paint at every size from 16 to 256.
  for (int size : {16, 32, 48, 256})
    EXPECT_TRUE(InkOf(QIcon(QStringLiteral(":/app/quorvel.svg")), size).isValid()) << size;
}

TEST_F(Looks, PicturesDrawLightOnDarkSkinsAndDarkOnLightOnesAndFollowASwitch) {
  // One icon object is reused across the switch, so its colour has to follow the skin when it
  // paints.
  const QIcon icon = zphIcon(QStringLiteral("tab-close")); // drawn in the skin's colour only
  SetSkin(QStringLiteral("Office 2007 Blue"));
  const QColor onLight = InkOf(icon, 16);
  SetSkin(QStringLiteral("Graphite"));
  const QColor onDark = InkOf(icon, 16); // the same icon object: no new icon needed after a switch
  // Lightness below 100 reads as dark ink on the light skin; above 160 it reads as light ink on
  // the dark one.
  EXPECT_LT(onLight.lightness(), 100);
  EXPECT_GT(onDark.lightness(), 160);
  // Read after the switch, so this is the Graphite window colour.
  const QColor ground = QApplication::palette().color(QPalette::Window);
  EXPECT_GE(Contrast(onDark, ground), 4.5);
  // Disabled pictures are fainter than enabled ones.
  const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage();
  const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
  // Alpha summed over the 16 by 16 pixels measures how much each state covers.
  int disabledAlpha = 0, normalAlpha = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      disabledAlpha += qAlpha(disabled.pixel(x, y));
      normalAlpha += qAlpha(normal.pixel(x, y));
    }
  EXPECT_LT(disabledAlpha, normalAlpha);
}

TEST_F(Looks, TabStripCloseButtonAndReadOnlyBarHavePictures) {
  TorlEditorsFrame frame;
  EXPECT_FALSE(frame.CloseButton->icon().isNull());
  // Even after an empty pixmap is set, the bar must still show a picture.
  SetInformationBarIcon(QPixmap());
  QWidget page;
  TorlInformationBar bar(&page);
  ASSERT_NE(bar.Icon, nullptr);
  EXPECT_FALSE(bar.Icon->pixmap().isNull());

  // The checker reports named actions that are missing or have no picture.
  QWidget window;
  auto *withPicture = new QAction(zphIcon(QStringLiteral("run")), QStringLiteral("&Run"), &window);
  withPicture->setObjectName(QStringLiteral("actRun"));
  auto *without = new QAction(QStringLiteral("&Stop"), &window);
  without->setObjectName(QStringLiteral("actStop"));
  // Faults follow the order of the names, and the action with a picture is not listed.
  EXPECT_EQ(ActionsWithoutPictures(&window, {"actRun", "actStop", "actNone"}),
            QStringList({"actStop: no picture", "actNone: no such action"}));
}

// ---- room for every caption

// Builds one dialog or panel, shows it and answers the texts that do not fit.
using TBuild = std::function<QStringList()>;

template <class Dialog> QStringList ShowAndCheck(Dialog &dialog) {
  dialog.show();
  QApplication::processEvents();
  // Measured while the dialog is still shown, since ClippedTexts skips hidden controls.
  const QStringList faults = ClippedTexts(&dialog);
  dialog.hide();
  return faults;
}

// WhenModal's callback runs once the box is up; it measures the box and closes it with result 2,
// which lets open() return. If it never ran, the missing box is itself a fault.
QStringList CheckModal(const std::function<void()> &open) {
  QStringList faults;
  bool seen = false;
  WhenModal([&faults, &seen](QDialog *box) {
    seen = true;
    faults = ClippedTexts(box);
    box->done(2);
  });
  // Blocks until the callback closes the box.
  open();
  if (!seen) faults << QStringLiteral("no box was shown");
  return faults;
}

// Built once and kept. Each builder makes its dialog on the stack, so every call measures a fresh
// one in the current skin.
const std::vector<std::pair<const char *, TBuild>> &Builders() {
  static const std::vector<std::pair<const char *, TBuild>> builders = {
      {"find dialog",
       []() {
         TZephrinFindDialog d(nullptr);
         return ShowAndCheck(d);
       }},
      {"replace dialog",
       []() {
         TZephrinReplaceDialog d(nullptr);
         return ShowAndCheck(d);
       }},
      {"item dialog",
       []() {
         // Filled with a long caption and the long path to load the layout.
         TZephrinItemWithLocationDialog d(nullptr, false);
         d.SetTitle(QStringLiteral("New Console Program"));
         d.SetNameCaption(QStringLiteral("Console program name:"));
         d.SetLocationCaption(QStringLiteral("Location:"));
         d.SetLocation(KLongPath);
         return ShowAndCheck(d);
       }},
      {"tree-view dialog",
       []() {
         TZephrinVirtualTreeviewDialog d;
         d.TitleLabel->setText(KLongPath);
         new QTreeWidgetItem(d.Tree, {KLongPath});
         return ShowAndCheck(d);
       }},
      {"message box",
       []() {
         return CheckModal([]() {
           MessageDialogWithCheckBox(
               QStringLiteral("The file %1 was changed outside. Do you want to reload it?").arg(KLongPath),
               mtConfirmation, mbYesNoCancel, QStringLiteral("Do not ask again for this file"), false);
         });
       }},
      {"custom message box",
       []() { return CheckModal([]() { MessageDialog(QStringLiteral("Done."), mtCustom, mbOKCancel); }); }},
      {"input box",
       []() {
         return CheckModal([]() {
           QString value;
           InputQuery(QStringLiteral("Conditional Defines"),
                      QStringLiteral(
                          "Enter the conditional defines, separated by semicolons, for this compile mode:"),
                      value);
         });
       }},
      {"choice box",
       []() {
         return CheckModal([]() {
           QString value;
           InputChoiceQuery(QStringLiteral("Mode"), QStringLiteral("Filename:"), {"DEBUG", "RELEASE"}, false,
                            value);
         });
       }},
      {"editors container with the read-only bar",
       []() {
         TorlEditorsFrame frame;
         frame.resize(700, 400);
         // The bar is stretched across the frame's full 700 px width.
         auto *bar = new TorlInformationBar(&frame);
         bar->SetText(QStringLiteral("The current file is write protected."));
         bar->AddAction(new QAction(QStringLiteral("Unlock"), bar));
         bar->setGeometry(0, 0, 700, bar->height());
         return ShowAndCheck(frame);
       }},
      {"messages panel",
       []() {
         TorlCompilerMessagesPanel panel;
         // One error line, flushed so the panel shows it before measuring.
         panel.AddLine(QStringLiteral("hello.pas(12,5) Error: Identifier not found \"y\""));
         panel.FlushLines();
         return ShowAndCheck(panel);
       }},
      {"difference view",
       []() {
         TorlDiffView view;
         view.resize(600, 300);
         view.SetLines({"a", "b"}, {"a", "c"});
         return ShowAndCheck(view);
       }},
  };
  return builders;
}

TEST_F(Looks, NoCaptionIsCutOffInAnyDialogBoxOrPanelInAnySkin) {
  // At least four skins must be loaded, so a missing skin set cannot pass the test without
  // checking anything.
  ASSERT_GE(Skins().size(), 4);
  for (const QString &skin : Skins()) {
    SetSkin(skin);
    // Every builder runs in every skin, and the trace names both when something fails.
    for (const auto &[name, build] : Builders()) {
      SCOPED_TRACE(skin.toStdString() + " / " + name);
      const QStringList faults = build();
      EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
    }
  }
}

TEST_F(Looks, CheckerSeesATooNarrowLabelAndTheDialogsWidenIt) {
  // The fixed layout's 80-pixel bold label cannot hold "Replace with:" in every font; the checker
  // must notice that before the dialog fits its texts.
  QWidget w;
  // An 80 px wide label with a long caption; the checker must report exactly one fault for it.
  auto *label = new QLabel(QStringLiteral("Replace with: a much longer caption"), &w);
  label->setGeometry(24, 16, 80, 16);
  w.resize(200, 60);
  EXPECT_EQ(ClippedTexts(&w).size(), 1);

  // Both captions below are far longer than the dialog's fixed layout allows.
  TZephrinReplaceDialog d(nullptr);
  d.ReplaceWithLabel->setText(QStringLiteral("Replace every match of it with this text:"));
  d.WholeWordsBox->setText(QStringLiteral(
      "Whole words only: never a part of a longer word, an identifier or a number in the text"));
  // The margins and the button gap are taken before showing, while the dialog still has its fixed
  // layout.
  const int before = d.width();
  const int cancelMargin = d.CancelButton->parentWidget()->width() - d.CancelButton->geometry().right();
  const int editMargin = d.ReplaceTextEdit->parentWidget()->width() - d.ReplaceTextEdit->geometry().right();
  const int buttonGap = d.CancelButton->x() - d.ReplaceAllButton->x();
  d.show();
  // Showing must widen the dialog enough for the long captions.
  EXPECT_TRUE(ClippedTexts(&d).isEmpty()) << ClippedTexts(&d).join('\n').toStdString();
  EXPECT_GT(d.width(), before); // the dialog grew rather than cutting the check box
  // The buttons keep to the right edge as a row, the fields span the wider dialog.
  EXPECT_EQ(d.CancelButton->parentWidget()->width() - d.CancelButton->geometry().right(), cancelMargin);
  EXPECT_EQ(d.CancelButton->x() - d.ReplaceAllButton->x(), buttonGap);
  EXPECT_EQ(d.ReplaceTextEdit->parentWidget()->width() - d.ReplaceTextEdit->geometry().right(), editMargin);
}

TEST_F(Looks, LongPromptWrapsAboveTheFieldAndLongPathsAreShortenedInTheMiddle) {
  // The callback checks the input box's layout: the prompt wraps and ends above the field, and
  // every button sits below the field.
  WhenModal([](QDialog *box) {
    const auto *prompt = box->findChild<QLabel *>(QStringLiteral("Prompt"));
    const auto *edit = box->findChild<QLineEdit *>(QStringLiteral("InputEdit"));
    ASSERT_TRUE(prompt && edit);
    EXPECT_TRUE(prompt->wordWrap());
    EXPECT_LE(prompt->geometry().bottom(), edit->y());
    for (const auto *button : box->findChildren<QPushButton *>())
      EXPECT_GT(button->y(), edit->geometry().bottom());
    box->done(2);
  });
  QString value;
  InputQuery(QStringLiteral("Defines"),
             QStringLiteral("Enter the conditional defines, separated by semicolons, for this compile mode:"),
             value);

  // The label shortens the path once it is shown and keeps the full path in its tool tip.
  TZephrinVirtualTreeviewDialog d;
  d.TitleLabel->setText(KLongPath);
  d.show();
  const QString shown = d.TitleLabel->text();
  EXPECT_NE(shown, KLongPath);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/")));
  EXPECT_TRUE(shown.endsWith(QStringLiteral("mainprogram.lpr"))); // the file name stays in sight
  EXPECT_EQ(d.TitleLabel->toolTip(), KLongPath);
  // The tree also shortens long entries in the middle.
  EXPECT_EQ(d.Tree->textElideMode(), Qt::ElideMiddle);
  d.hide();
  // After hiding and showing again, the tool tip must still hold the full path, not the shortened
  // one.
  d.show(); // a second showing keeps the whole path
  EXPECT_EQ(d.TitleLabel->toolTip(), KLongPath);

  TZephrinItemWithLocationDialog item(nullptr, false);
  item.SetLocation(KLongPath);
  EXPECT_EQ(item.LocationPath->toolTip(), KLongPath);
  // A path that fits gets no tool tip.
  item.SetLocation(QStringLiteral("/tmp"));
  EXPECT_TRUE(item.LocationPath->toolTip().isEmpty());
}

// ---- colours

TEST_F(Looks, DifferenceRowsKeepTheirColoursAndTheirTextReads) {
  TorlDiffView view;
  view.resize(500, 200);
  // Black text on a white grid, so kept rows can keep black while coloured rows need white text.
  view.SetTextColor(Qt::black);
  view.SetGridColor(Qt::white);
  // Every kind of row: kept, deleted, changed, added.
  view.SetLines({"same", "gone", "x", "old", "end"}, {"same", "x", "new", "end", "added"});
  const std::vector<TorlDiffRow> &rows = view.Rows();
  std::map<TorlDiffKind, QColor> textOn;
  for (int row = 0; row < int(rows.size()); ++row) {
    // The last row of each kind decides its textOn entry; column 0 is checked only for contrast.
    textOn[rows[std::size_t(row)].Kind] = view.CellTextColor(row, 1);
    EXPECT_GE(Contrast(view.CellTextColor(row, 0), view.CellBackground(row, 0)), 4.5) << row;
  }
  ASSERT_EQ(textOn.size(), 4u);
  EXPECT_EQ(textOn[TorlDiffKind::None], QColor(Qt::black)); // the owner's colour where it reads
  for (TorlDiffKind kind : {TorlDiffKind::Added, TorlDiffKind::Deleted, TorlDiffKind::Modified})
    EXPECT_EQ(textOn[kind], QColor(Qt::white)) << int(kind);
  EXPECT_EQ(view.AddedColor, QColor(0, 0, 255)); // the row colours stay
  EXPECT_EQ(view.DeletedColor, QColor(255, 0, 0));
  EXPECT_EQ(view.ModifiedColor, QColor(170, 0, 170));
  // A light row colour gets black text; a grid text colour that vanishes on the grid is replaced.
  view.ModifiedColor = QColor(255, 240, 160);
  view.SetTextColor(QColor(250, 250, 250));
  for (int row = 0; row < int(rows.size()); ++row)
    if (rows[std::size_t(row)].Kind == TorlDiffKind::Modified ||
        rows[std::size_t(row)].Kind == TorlDiffKind::None) {
      EXPECT_EQ(view.CellTextColor(row, 1), QColor(Qt::black)) << row;
    }
}

TEST_F(Looks, StandaloneDifferenceViewFollowsTheSkin) {
  TorlDiffView view;
  view.show(); // a hidden widget gets the new palette only when it is shown
  SetSkin(QStringLiteral("Graphite"));
  EXPECT_LT(view.GridColor().lightness(), 80);
  EXPECT_EQ(view.LineNumberColor, view.GridColor());
  EXPECT_GE(Contrast(view.TextColor(), view.GridColor()), 4.5);
  SetSkin(QStringLiteral("Office 2007 Blue"));
  EXPECT_GT(view.GridColor().lightness(), 200);
  view.SetGridColor(QColor(0, 0, 128)); // an owner's colour wins over the skin
  // Switching back to the dark skin must leave the owner's colour in place.
  SetSkin(QStringLiteral("Graphite"));
  EXPECT_EQ(view.GridColor(), QColor(0, 0, 128));
}

TEST_F(Looks, DifferenceViewScrollsSidewaysOnlyForLongLines) {
  TorlDiffView view;
  view.resize(600, 300);
  view.show();
  view.SetLines({"short", "lines"}, {"short", "only"});
  QApplication::processEvents();
  EXPECT_FALSE(view.LeftGrid()->horizontalScrollBar()->isVisible());
  // With short lines, the text column fills the viewport beside the line numbers and no scroll bar
  // shows.
  EXPECT_EQ(view.TextColumnWidth(), view.LeftGrid()->viewport()->width() - view.LineNumberWidth());

  const QString longLine = QStringLiteral("x").repeated(400);
  view.SetLines({"short", longLine}, {"short"});
  QApplication::processEvents();
  EXPECT_TRUE(view.LeftGrid()->horizontalScrollBar()->isVisible());
  // The text column grows to the long line's full width, which brings the scroll bar in.
  EXPECT_GE(view.TextColumnWidth(), view.LeftGrid()->fontMetrics().horizontalAdvance(longLine));
  // Both sides scroll together, so both have the same text column.
  EXPECT_EQ(view.LeftGrid()->columnWidth(1), view.RightGrid()->columnWidth(1));
  // A larger style font makes the rows taller rather than cutting the text.
  QFont big = view.LeftGrid()->font();
  big.setPointSize(24);
  view.SetGridFont(big);
  EXPECT_GE(view.LeftGrid()->rowHeight(0), QFontMetrics(big).height());
}

TEST_F(Looks, HistoryContentsScrollSidewaysOnlyForLongLines) {
  TorlEditorsFrame container;
  container.resize(700, 500);
  auto *frame = new TqvCodeEditorFrame(&container);
  container.AddEditor(frame);
  container.show();
  // The history tab is made current so its view is shown and can paint.
  frame->BottomTabs->setCurrentWidget(frame->HistoryTab);
  frame->HistoryView->SetFullText(QStringLiteral("begin\n  WriteLn;\nend."));
  QApplication::processEvents();
  EXPECT_FALSE(frame->HistoryView->horizontalScrollBar()->isVisible());
  // The view learns the width of its lines as it paints them and widens its scroll range on its
  // own timer afterwards: wait for that (the limit only guards against a view that never does).
  QSignalSpy widened(frame->HistoryView->horizontalScrollBar(), &QScrollBar::rangeChanged);
  frame->HistoryView->SetFullText(QStringLiteral("x").repeated(600));
  frame->HistoryView->viewport()->repaint();
  if (widened.isEmpty()) widened.wait(10000);
  QApplication::processEvents();
  EXPECT_TRUE(frame->HistoryView->horizontalScrollBar()->isVisible());
}

TEST_F(Looks, ASkinFileMayGiveTheSideBarColourOrLeaveItToBeDerived) {
  QTemporaryDir dir;
  // Skin a names its own side-bar colour; skin b is dark and names none, so its colour has to be
  // derived.
  WriteTestFile(dir.filePath(QStringLiteral("a/Skin.ini")),
                "[Skin]\nName=Side Given\n[Colors]\nWindow=#DDDDDD\nWindowText=#111111\nSideBar=#123456\n");
  WriteTestFile(dir.filePath(QStringLiteral("b/Skin.ini")),
                "[Skin]\nName=Side Derived\nDark=1\n[Colors]\nWindow=#303030\nWindowText=#EEEEEE\n");
  // LoadSkins answers how many skins it read from the folder: two here.
  ASSERT_EQ(LoadSkins(dir.path()), 2);
  SetSkin(QStringLiteral("Side Given"));
  EXPECT_EQ(SkinColor(QStringLiteral("SideBar.Body")), QColor(0x12, 0x34, 0x56));
  SetSkin(QStringLiteral("Side Derived"));
  // The derived colour must be darker than the dark skin's own window colour.
  EXPECT_LT(SkinColor(QStringLiteral("SideBar.Body")).lightness(), QColor(0x30, 0x30, 0x30).lightness());
}

TEST_F(Looks, SideBarTakesTheSkinsColourAndFollowsASwitch) {
  QWidget window;
  TzphSideBar side(&window);
  window.show();
  EXPECT_EQ(side.FileBar()->Color(), QColor(0x80, 0x80, 0x80)); // the plain look keeps its mid-grey
  SetSkin(QStringLiteral("Graphite"));
  // On the dark skin the bar takes the skin's SideBar.Body colour, which must be below 64 in
  // lightness.
  const QColor dark = side.FileBar()->Color();
  EXPECT_EQ(dark, SkinColor(QStringLiteral("SideBar.Body")));
  EXPECT_LT(dark.lightness(), 64);
  SetSkin(QStringLiteral("Office 2007 Blue"));
  // The other bar follows the switch too, to a light colour.
  EXPECT_EQ(side.ProjectBar()->Color(), SkinColor(QStringLiteral("SideBar.Body")));
  EXPECT_GT(side.ProjectBar()->Color().lightness(), 150);
}

TEST_F(Looks, FieldAndCheckBoxBordersShowOnTheDarkSkin) {
  SetSkin(QStringLiteral("Graphite"));
  // Read on the dark skin, before the controls are built.
  const QColor base = QApplication::palette().color(QPalette::Base);
  const QColor window = QApplication::palette().color(QPalette::Window);
  QWidget w;
  w.resize(200, 80);
  auto *edit = new QLineEdit(&w);
  edit->setGeometry(10, 10, 120, 22);
  auto *check = new QCheckBox(QStringLiteral("Whole Words"), &w);
  check->setGeometry(10, 40, 120, 20);
  w.show();
  QApplication::processEvents();
  // The brightest pixel of a control's outer ring stands out from the grounds on both sides of it.
  auto ring = [](const QImage &image, QRect r) {
    // Only the outermost rows and columns of r are scanned, and the brightest lightness among them
    // is returned.
    int best = 0;
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y : {r.top(), r.bottom()})
        best = std::max(best, image.pixelColor(x, y).lightness());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x : {r.left(), r.right()})
        best = std::max(best, image.pixelColor(x, y).lightness());
    return best;
  };
  // The whole grab is scanned, so its outer ring is the field's border.
  const QImage editImage = edit->grab().toImage();
  // The border must be at least 25 lightness units brighter than both the field's base and the
  // window colour.
  EXPECT_GE(ring(editImage, editImage.rect().adjusted(0, 0, 0, 0)) -
                std::max(base.lightness(), window.lightness()),
            25);
  QStyleOptionButton option;
  option.initFrom(check);
  // The indicator rect comes from the style, so only the box itself is scanned, not the caption.
  const QRect indicator = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
  const QImage checkImage = check->grab().toImage();
  EXPECT_GE(ring(checkImage, indicator) - std::max(base.lightness(), window.lightness()), 25);
}

} // namespace

// A button with a long caption is placed at x 312 near the OK and Cancel buttons. After showing,
// the row may shift, but it must keep its order without overlap, never start left of x 20, and
// stay inside the title bar's width.
TEST_F(Looks, AWideningButtonPushesItsRowOnlyAsFarAsNeededAndNeverOutOfTheDialog) {
  TZephrinDialog dialog;
  dialog.resize(420, 152);
  auto f = dialog.Factory();
  const auto buttons =
      dialog.AddOkCancelButtons(QStringLiteral("&Ok"), QStringLiteral("&Abbrechen"), 20, 100, 80);
  auto *wide = f->Button()
                   ->Caption(QStringLiteral("Den Compiler automatisch erkennen"))
                   ->Left(312)
                   ->Top(80)
                   ->Control();
  dialog.show();
  QApplication::processEvents();
  EXPECT_GE(buttons.Ok->x(), 20) << "the row never starts left of where it started";
  EXPECT_LE(buttons.Ok->x() + buttons.Ok->width(), buttons.Cancel->x());
  EXPECT_LE(buttons.Cancel->x() + buttons.Cancel->width(), wide->x());
  EXPECT_LE(wide->x() + wide->width(), dialog.TitleBar()->width()) << "the dialog grew for it";
  EXPECT_TRUE(ClippedTexts(&dialog).isEmpty()) << ClippedTexts(&dialog).join('\n').toStdString();
}
