// fp.cfg, fp.ini and the compile mode list.
#include "core/orlException.h"
#include "freepascal/qvFreePascal.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names in index order, read through Count and Items.
QStringList ModeNames(TqvFreePascalCompileModes &modes) {
  QStringList names;
  for (int i = 0; i < modes.Count(); ++i)
    names << modes.Items(i)->Name;
  return names;
}

// Each test gets a fresh temporary folder in which fp.cfg does not exist yet.
class ConfigFileTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("fp.cfg"));
};

// LF input is read, while Save writes CRLF line ends, a header line first and an empty line after
// each #ENDIF.
TEST_F(ConfigFileTest, ReadsBlocksAndWritesThemBackWithCrLf) {
  WriteTestFile(path, "#IFDEF DEBUG\n -g\n#ENDIF\n#IFDEF RELEASE\n -O2\n#ENDIF\n");
  TqvFreePascalConfigFile cfg(path);
  cfg.Load();
  TqvFreePascalCompileModes &modes = *cfg.CompileModes();
  ASSERT_EQ(ModeNames(modes), QStringList({"DEBUG", "RELEASE"}));
  EXPECT_EQ(*modes.Items(0), QStringList({" -g"}));
  EXPECT_EQ(*modes.Items(1), QStringList({" -O2"}));
  cfg.Save();
  EXPECT_EQ(ReadTestFile(path), "# Automaticly created file, don't edit.\r\n"
                                "#IFDEF DEBUG\r\n -g\r\n#ENDIF\r\n\r\n"
                                "#IFDEF RELEASE\r\n -O2\r\n#ENDIF\r\n\r\n");
  // Save leaves ItemIndex on the last mode, here index 1 of two.
  EXPECT_EQ(modes.ItemIndex, 1); // the writer walks the modes by ItemIndex
}

// The expected result shows which lines are kept: a switch before any block and lines such as "x",
// " ", "# -not a switch" and "#DEFINE X" are dropped, while a switch after #ENDIF still joins the
// last block. A header name keeps its case and inner spaces.
TEST_F(ConfigFileTest, LineRules) {
  WriteTestFile(path, "# comment\r\n"
                      " -before-any-block\r\n"
                      "#ifdef Mixed Case\r\n"
                      " \r\n"
                      "x\r\n"
                      "# -not a switch\r\n"
                      "#DEFINE X\r\n"
                      "-Fu/units\r\n"
                      "#ENDIF\r\n"
                      " -after-endif\r\n"
                      "#IFDEF\r\n"    // no blank after the directive: not a header
                      "#IFDEF \r\n"); // a header with an empty name
  TqvFreePascalConfigFile cfg(path);
  cfg.Load();
  TqvFreePascalCompileModes &modes = *cfg.CompileModes();
  ASSERT_EQ(ModeNames(modes), QStringList({"Mixed Case", ""}));
  EXPECT_EQ(*modes.Items(0), QStringList({"-Fu/units", " -after-endif"}));
  EXPECT_TRUE(modes.Items(1)->isEmpty());
}

// Load writes the missing file at once, holding one RELEASE block made of DefaultReleaseSwitches,
// and makes RELEASE the current mode.
TEST_F(ConfigFileTest, MissingFileIsCreatedAtOnceWithTheReleaseMode) {
  TqvFreePascalConfigFile cfg(path);
  cfg.Load();
  ASSERT_TRUE(QFileInfo::exists(path));
  QByteArray expected = "# Automaticly created file, don't edit.\r\n#IFDEF RELEASE\r\n";
  for (const QString &line : DefaultReleaseSwitches())
    expected += line.toUtf8() + "\r\n";
  expected += "#ENDIF\r\n\r\n";
  EXPECT_EQ(ReadTestFile(path), expected);
  EXPECT_EQ(cfg.CompileModes()->Current()->Name, "RELEASE");
}

// The file shipped with FreePascal's text-mode IDE loads with its three modes; selecting "debug"
// in lower case finds DEBUG, whose switch lines are joined with single spaces.
TEST_F(ConfigFileTest, TheTextModeIdesOwnFileLoads) {
  QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/fpide/fp.cfg"), path);
  TqvFreePascalConfigFile cfg(path);
  cfg.Load();
  TqvFreePascalCompileModes &modes = *cfg.CompileModes();
  EXPECT_EQ(ModeNames(modes), QStringList({"NORMAL", "DEBUG", "RELEASE"}));
  modes.SelectByName("debug");
  EXPECT_EQ(JoinSwitches(*modes.Current()), " -TLinux -Mobjfpc -Sg -Sa -Cr -Co -gl -vewnhi");
}

// The parent of the configuration path is a regular file, so the missing fp.cfg cannot be created
// and Load raises EFileError instead of going on.
TEST_F(ConfigFileTest, UnwritableFolderRaisesAFileError) {
  WriteTestFile(dir.filePath("file.txt"), "x");
  TqvFreePascalConfigFile cfg(dir.filePath("file.txt/fp.cfg"));
  EXPECT_THROW(cfg.Load(), EFileError);
}

// A new list has ItemIndex -1 and no current mode, and each Add selects the mode it adds; after
// three adds ItemIndex is 2.
TEST(CompileModes, LookupsIgnoreCaseAndTakeTheLastMatch) {
  TqvFreePascalCompileModes modes;
  EXPECT_EQ(modes.ItemIndex, -1);
  EXPECT_EQ(modes.Current(), nullptr);
  modes.Add("Debug")->append(" -g");
  modes.Add("Release");
  TqvFreePascalCompileMode *second = modes.Add("DEBUG");
  EXPECT_EQ(modes.ItemIndex, 2);

  // "dEbUg" matches both Debug and DEBUG, and the later one at index 2 wins; an unknown name
  // resets the selection to -1.
  modes.SelectByName("dEbUg");
  EXPECT_EQ(modes.Current(), second);
  modes.SelectByName("none");
  EXPECT_EQ(modes.ItemIndex, -1);

  modes.ItemIndex = 2;
  // Remove also takes the last case-insensitive match, so DEBUG at index 2 goes and Debug at index
  // 0 stays.
  EXPECT_TRUE(modes.Remove("debug"));
  EXPECT_EQ(ModeNames(modes), QStringList({"Debug", "Release"}));
  EXPECT_EQ(modes.ItemIndex, 2);       // left alone by Remove
  EXPECT_EQ(modes.Current(), nullptr); // ...and pointing past the end is no mode, not a crash
  EXPECT_FALSE(modes.Remove("missing"));
  EXPECT_EQ(modes.Items(5), nullptr);

  TqvFreePascalCompileModes copy = modes; // deep copy for editing without touching the original
  copy.Items(0)->append(" -O2");
  EXPECT_EQ(*modes.Items(0), QStringList({" -g"}));
}

// Each test gets a fresh temporary folder in which fp.ini does not exist yet.
class OptionsFileTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("fp.ini"));
};

// The defaults are RELEASE, an empty parameter line and the file's own folder as RunDirectory, in
// native separators with a trailing separator; the new file uses LF line ends.
TEST_F(OptionsFileTest, MissingFileIsCreatedWithDefaults) {
  TqvFreePascalOptionsFile options(path);
  options.Load();
  EXPECT_EQ(options.Options()->CompileMode, "RELEASE");
  EXPECT_EQ(options.Options()->RunDirectory, QDir::toNativeSeparators(dir.path()) + QDir::separator());
  EXPECT_EQ(options.Options()->Parameters, "");
  EXPECT_EQ(ReadTestFile(path), "[Compile]\nCompileMode=RELEASE\n[Run]\nRunDirectory=" +
                                    options.Options()->RunDirectory.toUtf8() + "\nParameters=\n");
}

// Save rewrites only the values that changed; a key absent from the file is added as the last line
// of its section, here after Parameters in [Run].
TEST_F(OptionsFileTest, TheTextModeIdesOwnFileKeepsEverythingElse) {
  const QByteArray original = ReadTestFile(QStringLiteral(QUORVEL_TEST_DATA "/fpide/fp.ini"));
  WriteTestFile(path, original);
  TqvFreePascalOptionsFile options(path);
  options.Load();
  EXPECT_EQ(options.Options()->CompileMode, "DEBUG");
  EXPECT_EQ(options.Options()->Parameters, "-v \"two words\"");
  EXPECT_EQ(ReadTestFile(path), original); // loading an existing file writes nothing

  options.Options()->CompileMode = "RELEASE";
  options.Options()->RunDirectory = "/tmp/run here/";
  options.Save();
  QByteArray expected = original;
  expected.replace("CompileMode=DEBUG", "CompileMode=RELEASE");
  expected.replace("two words\"\n",
                   "two words\"\nRunDirectory=/tmp/run here/\n"); // new key: end of its section
  EXPECT_EQ(ReadTestFile(path), expected);
}

// The key is absent until it has been set and saved once; after that, switching it off writes
// OutputPanel=0 rather than removing the line.
TEST_F(OptionsFileTest, TheOutputPanelKeyIsWrittenOnlyOnceItWasSet) {
  TqvFreePascalOptionsFile options(path);
  options.Load();
  EXPECT_FALSE(options.Options()->InOutputPanel);
  EXPECT_FALSE(ReadTestFile(path).contains("OutputPanel"));
  options.Options()->InOutputPanel = true;
  options.Save();
  TqvFreePascalOptionsFile reread(path);
  reread.Load();
  EXPECT_TRUE(reread.Options()->InOutputPanel);
  // Switched off again, the key stays and says so.
  reread.Options()->InOutputPanel = false;
  reread.Save();
  EXPECT_TRUE(ReadTestFile(path).contains("\nOutputPanel=0\n"));
  TqvFreePascalOptionsFile third(path);
  third.Load();
  EXPECT_FALSE(third.Options()->InOutputPanel);
}

} // namespace
