// The about window: its labels, pages and what closes it.

#include "app/qvCommandLine.h"
#include "mainwindow/qvAbout.h"
#include "ui/zphHTMLControls.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QColor Colour(const QLabel *label) {
  // The test compares the WindowText role of the label's palette.
  return label->palette().color(QPalette::WindowText);
}
const QColor Red(0xFF, 0x00, 0x00);
const QColor Grey(0x80, 0x80, 0x80);
} // namespace

TEST(About, TheWindowAndItsLabelsStandWhereTheyBelong) {
  TqvAboutForm form;
  // The window is frameless and fixed in size, and the splash image and page view sit at set
  // rectangles inside it.
  EXPECT_EQ(form.size(), QSize(453, 302));
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form.imgSplash->geometry(), QRect(2, 0, 450, 300));
  EXPECT_FALSE(form.imgSplash->pixmap().isNull());
  EXPECT_EQ(form.PageView->geometry(), QRect(16, 32, 420, 180));
  struct Case {
    QLabel *Label;
    const char *Caption;
    QPoint Position;
  };
  // Every caption is checked for its text, position, bold 13-pixel font and pointing-hand cursor.
  for (const Case &c :
       {Case{form.lblReadme, "WHAT IS IT?", {16, 8}}, Case{form.lblDependencies, "DEPENDENCIES", {149, 8}},
        Case{form.lblLicense, "LICENSE", {253, 8}}, Case{form.lblHelp, "HELP", {410, 8}}}) {
    EXPECT_EQ(c.Label->text(), c.Caption);
    EXPECT_EQ(c.Label->pos(), c.Position) << c.Caption;
    EXPECT_TRUE(c.Label->font().bold());
    EXPECT_EQ(c.Label->font().pixelSize(), 13);
    EXPECT_EQ(c.Label->cursor().shape(), Qt::PointingHandCursor);
    // The whole caption fits inside the window.
    EXPECT_LE(c.Label->geometry().right(), form.width()) << c.Caption;
  }
  // Whatever face stands in for Tahoma, no title runs into the next.
  EXPECT_LT(form.lblReadme->geometry().right(), form.lblDependencies->x());
  // Each caption's right edge must stay left of the next caption's start, whatever font is
  // actually used.
  EXPECT_LT(form.lblDependencies->geometry().right(), form.lblLicense->x());
  EXPECT_LT(form.lblLicense->geometry().right(), form.lblHelp->x());
}

TEST(About, ALabelClickShowsItsPageAndMakesOnlyItRed) {
  TqvAboutForm form;
  // Calling the click handler directly, without showing the window, already selects the first
  // page.
  form.lblReadmeClick();
  EXPECT_EQ(Colour(form.lblReadme), Red);
  const QString readme = form.PageView->toPlainText();
  EXPECT_TRUE(readme.startsWith("Quorvel is a portable editor for FreePascal.")) << readme.toStdString();
  EXPECT_FALSE(readme.contains("Windows"));
  EXPECT_TRUE(readme.contains("https://www.freepascal.org/"));

  // The window is shown so that the simulated mouse clicks reach the labels.
  form.show();
  struct Case {
    QLabel *Label;
    QStringList Texts;
  };
  const Case cases[] = {
      {form.lblDependencies,
       {"SOURCE CODE", "Qt 6", "https://www.qt.io/", "QScintilla", "zlib", "https://zlib.net/", "ICONS"}},
      {form.lblLicense,
       {"All rights reserved.", "Redistribution and use in source and binary forms", "AS IS"}},
      {form.lblHelp,
       {"Quorvel documentation", "How It Works", "fp.ini & fp.cfg",
        "Command Line Parameters:", "quorvel -new [project_full_path]", "quorvel -build [project_full_path]",
        "quorvel -associate [.extension]", "quorvel -unassociate [.extension]", "quorvel --help",
        "quorvel --version"}},
      {form.lblReadme, {"is a portable editor for FreePascal."}},
  };
  for (const Case &c : cases) {
    // Twice: the label stays red and the same page shows again.
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(c.Label, Qt::LeftButton);
      // After each click exactly one label is red, the clicked one, and the other three are grey.
      for (QLabel *label : {form.lblReadme, form.lblDependencies, form.lblLicense, form.lblHelp})
        EXPECT_EQ(Colour(label), label == c.Label ? Red : Grey) << c.Label->text().toStdString();
      const QString page = form.PageView->toPlainText();
      for (const QString &text : c.Texts)
        EXPECT_TRUE(page.contains(text)) << c.Label->text().toStdString() << ": " << text.toStdString();
    }
  }
  EXPECT_TRUE(form.isVisible()); // labels do not close the window
  // A click inside the page view's viewport, at (100, 100), leaves the window open.
  QTest::mouseClick(form.PageView->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(form.isVisible()); // nor does the page view
  // The point (200, 260) lies on the splash image below the page view, which ends at y 212. A
  // click there closes the window with an accepted result.
  QTest::mouseClick(form.imgSplash, Qt::LeftButton, {}, QPoint(200, 260));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(About, ASkinsStyleSheetAroundItLeavesItsColoursAlone) {
  QWidget window;
  // The parent sets a dark background and yellow text for all its widgets, and the form must keep
  // its own colours inside it.
  window.setStyleSheet("QWidget { background-color: #203040; color: #FFFF00; }");
  auto *form = new TqvAboutForm(&window);
  form->lblHelpClick();
  form->show();
  EXPECT_EQ(Colour(form->lblHelp), Red);
  EXPECT_EQ(Colour(form->lblReadme), Grey);
  const QImage image = form->PageView->viewport()->grab().toImage();
  // A pixel near the viewport's bottom-right corner must still be white, not the parent's
  // background.
  EXPECT_EQ(image.pixelColor(image.width() - 20, image.height() - 5), QColor(Qt::white));
  form->PageView->ensurePolished();
  // The Text colour is read only after polishing, because the style sheet is applied then.
  EXPECT_EQ(form->PageView->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST(About, EveryPageIsOneParagraphOnWhiteInBlackTahoma) {
  for (const QString &page : {TqvAboutForm::ReadmePage(), TqvAboutForm::DependenciesPage(),
                              TqvAboutForm::LicensePage(), TqvAboutForm::HelpPage()}) {
    EXPECT_TRUE(
        page.startsWith("<p style=\"background-color:#FFFFFF\"><font face=\"Tahoma\" color=\"#000000\">"));
    // Each page is a single paragraph that uses both font sizes.
    EXPECT_EQ(page.count("<p"), 1);
    EXPECT_TRUE(page.contains("font-size:9pt") && page.contains("font-size:8pt"));
  }
  // Every switch of the help text is on the help page.
  for (const TqvSwitch &s : CommandLineSwitches())
    EXPECT_TRUE(TqvAboutForm::HelpPage().contains(s.Name)) << s.Name.toStdString();
}
