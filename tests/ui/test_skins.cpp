/*
 * Tests the skin registry: the built-in skin names, the colours UIColor gives for each role under
 * a skin, the change signal sent by SetSkin, and LoadSkins reading skin folders from disk. Skin
 * state is global, so the fixture resets to Default after each test. A skin folder holds a
 * Skin.ini with a [Skin] name, [Colors] entries and an optional [StyleSheet] file beside it.
 */
#include "support/TestFiles.h"
#include "ui/zphColors.h"
#include "ui/zphSkins.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Restores the plain look after each test, as the skin state is global.
class SkinsTest : public ::testing::Test {
protected:
  void TearDown() override { SetSkin(QStringLiteral("Default")); }
};

TEST_F(SkinsTest, BuiltInSkinsIncludeDefaultTheDefaultSettingAndADarkOne) {
  QStringList names;
  GetSkinNames(&names);
  EXPECT_EQ(names.value(0), "Default");
  EXPECT_TRUE(names.contains("Office 2007 Blue"));
  EXPECT_TRUE(names.contains("Graphite"));
  GetSkinNames(nullptr); // no list: nothing happens
}

TEST_F(SkinsTest, FixedColoursStayWhateverTheSkinAndSkinColoursFollowIt) {
  SetSkin("Default");
  const QColor plainPanel = UIColor(TzphColorRole::PanelGradientStart);
  SetSkin("Office 2007 Blue");
  EXPECT_EQ(GetSkinName(), "Office 2007 Blue");
  // Window, SideBar and Frame are fixed colours, while the panel gradient changes with the skin.
  EXPECT_EQ(UIColor(TzphColorRole::Window), QColor(0xF5, 0xF5, 0xF5));
  EXPECT_EQ(UIColor(TzphColorRole::SideBar), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(UIColor(TzphColorRole::Frame), QColor(0xA0, 0xA0, 0xA4)); // blue A4, green A0, red A0
  EXPECT_NE(UIColor(TzphColorRole::PanelGradientStart), plainPanel);
  const QColor bluePanel = UIColor(TzphColorRole::PanelGradientStart);
  SetSkin("Graphite");
  EXPECT_NE(UIColor(TzphColorRole::PanelGradientStart), bluePanel);
  // Graphite is dark: the application palette's window lightness is below 100.
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
  // Every role from PanelGradientStart through ToolTipText must give a valid colour; the loop
  // relies on those roles being contiguous in the enum.
  for (int role = int(TzphColorRole::PanelGradientStart); role <= int(TzphColorRole::ToolTipText); ++role)
    EXPECT_TRUE(UIColor(TzphColorRole(role)).isValid()) << role;
}

TEST_F(SkinsTest, EveryCallNotifiesAndAnUnknownNameKeepsTheSkin) {
  int calls = 0;
  QObject listener;
  QObject::connect(TzphSkinEvents::Instance(), &TzphSkinEvents::SkinChanged, &listener,
                   [&calls]() { ++calls; });
  SetSkin("Office 2007 Blue");
  SetSkin("Office 2007 Blue"); // already current
  SetSkin("No Such Skin");
  // Three calls send three signals: neither a repeated name nor an unknown one holds back the
  // notice, and the unknown name leaves Office 2007 Blue current.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(GetSkinName(), "Office 2007 Blue");
  SetSkin("default"); // names are matched without case
  EXPECT_EQ(GetSkinName(), "Default");
  // Default sets no application style sheet.
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(SkinsTest, LoadSkinsRegistersGoodFoldersAndSkipsMalformedOnes) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteTestFile(root + "/Ocean/Skin.ini",
                "; a comment\n[Skin]\nName=Ocean Test\n\n[Colors]\nWindow=#204060\n"
                "WindowText=#F0F0F0\nStatusText=#FFCC00\n[StyleSheet]\nFile=extra.qss\n");
  WriteTestFile(root + "/Ocean/extra.qss", "QLabel#oceanMarker { color: red; }\n");
  WriteTestFile(root + "/NoName/Skin.ini", "[Skin]\n[Colors]\nWindow=#FFFFFF\nWindowText=#000000\n");
  WriteTestFile(root + "/BadColour/Skin.ini",
                "[Skin]\nName=Bad Colour\n[Colors]\nWindow=#GG0000\nWindowText=#000\n");
  WriteTestFile(root + "/Garbage/Skin.ini", QByteArray("\x00\x01\xFF garbage", 11));
  WriteTestFile(
      root + "/MissingSheet/Skin.ini",
      "[Skin]\nName=Missing Sheet\n[Colors]\nWindow=#FFF\nWindowText=#000\n[StyleSheet]\nFile=none.qss\n");
  WriteTestFile(root + "/Duplicate/Skin.ini",
                "[Skin]\nName=graphite\n[Colors]\nWindow=#FFF\nWindowText=#000\n");
  WriteTestFile(root + "/NoIni/readme.txt", "not a skin");
  WriteTestFile(root + "/Huge/Skin.ini", "[Skin]\nName=Huge\n[Colors]\nWindow=#FFF\nWindowText=#000\n" +
                                             QByteArray(2 * 1024 * 1024, ';'));

  // Of the eight folders only Ocean counts. NoName has no name, BadColour has a non-hex digit,
  // Garbage is not text, MissingSheet names an absent file, Duplicate clashes with Graphite when
  // case is ignored, NoIni has no Skin.ini, and Huge differs from a valid skin only by its 2 MiB
  // of padding.
  EXPECT_EQ(LoadSkins(root), 1);
  QStringList names;
  GetSkinNames(&names);
  EXPECT_TRUE(names.contains("Ocean Test"));
  for (const char *skipped : {"Bad Colour", "Missing Sheet", "Huge"})
    EXPECT_FALSE(names.contains(skipped)) << skipped;
  // The duplicate does not add a second Graphite.
  EXPECT_EQ(names.count("Graphite"), 1);

  SetSkin("Ocean Test");
  // Ocean's colours reach both UIColor and the application palette, and its style sheet file is
  // applied.
  EXPECT_EQ(UIColor(TzphColorRole::StatusText), QColor("#FFCC00"));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#204060"));
  EXPECT_TRUE(qApp->styleSheet().contains("oceanMarker"));

  // A missing folder or an empty path loads nothing.
  EXPECT_EQ(LoadSkins(root + "/missing"), 0);
  EXPECT_EQ(LoadSkins(QString()), 0);
}

} // namespace
