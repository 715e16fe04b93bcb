/*
 * Checks that TorlIniFile edits an existing file in place: a write changes only the line or
 * section it touches and keeps comments, blank lines, unknown sections and line ends. Section and
 * key lookups ignore case, and queries see only the first of two sections with the same name. A
 * missing file reads as empty and is created only by a write. An unreadable or unwritable file
 * makes a write throw EIniFileException without touching the file. An 8-bit file is read as
 * Windows-1252 and rewritten as UTF-8, and line breaks inside values cannot create new lines.
 */
#include "core/orlException.h"
#include "core/orlIniFile.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  // path is built from dir, so dir must stay declared first to be initialized before it.
  QString path = dir.filePath(QStringLiteral("options.ini"));
};

// CRLF line ends, comments, spaces around the key and value, a blank line before the next section
// and an unknown section are what the writes below must keep.
const QByteArray Fixture = "; written by hand\r\n"
                           "[Compile]\r\n"
                           "CompileMode=DEBUG\r\n"
                           "; keep me\r\n"
                           "Other = spaced value \r\n"
                           "\r\n"
                           "[Unknown]\r\n"
                           "x=1\r\n";

TEST_F(IniFileTest, WritesUpdateInPlaceAndKeepEveryOtherLine) {
  WriteTestFile(path, Fixture);
  TorlIniFile ini(path);
  // Lookup ignores case and trims the spaces around the value.
  EXPECT_EQ(ini.ReadString("compile", "OTHER", "?"), "spaced value");
  ini.WriteString("COMPILE", "compilemode", "RELEASE"); // the file's spelling of the key stays
  // The new key goes after the last key of the section, ahead of the blank line that separates it
  // from [Unknown].
  ini.WriteString("Compile", "New", "n");               // after the last key, before the blank separator
  // A new section is appended at the end and uses the file's CRLF line ends.
  ini.WriteString("Run", "Parameters", "a=b");          // new section at the end
  EXPECT_EQ(ReadTestFile(path), "; written by hand\r\n"
                                "[Compile]\r\n"
                                "CompileMode=RELEASE\r\n"
                                "; keep me\r\n"
                                "Other = spaced value \r\n"
                                "New=n\r\n"
                                "\r\n"
                                "[Unknown]\r\n"
                                "x=1\r\n"
                                "[Run]\r\n"
                                "Parameters=a=b\r\n");
  EXPECT_EQ(ini.ReadString("run", "parameters", ""), "a=b");
}

TEST_F(IniFileTest, QueriesOnSectionsAndKeys) {
  // The second [compile] section with its LF line ends is ignored: the lists hold each section
  // once and no "later" key.
  WriteTestFile(path, Fixture + "[compile]\nlater=1\n");
  const TorlIniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), QStringList({"Compile", "Unknown"}));
  // Comment lines are not returned as keys.
  EXPECT_EQ(ini.ReadSection("COMPILE"), QStringList({"CompileMode", "Other"})); // comments are no keys
  EXPECT_TRUE(ini.SectionExists("unknown"));
  EXPECT_FALSE(ini.SectionExists("Run"));
  EXPECT_TRUE(ini.ValueExists("Unknown", "X"));
  EXPECT_FALSE(ini.ValueExists("Unknown", "y"));
  EXPECT_FALSE(ini.ValueExists("Compile", "; keep me"));
  EXPECT_TRUE(ini.ReadSection("Missing").isEmpty());
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedOnFirstWrite) {
  TorlIniFile ini(path);
  EXPECT_EQ(ini.ReadString("A", "b", "def"), "def");
  ini.DeleteKey("A", "b");
  ini.EraseSection("A");
  // Lookups and deletions on a missing file never create it.
  EXPECT_FALSE(QFileInfo::exists(path)); // reading and removing nothing never create the file
  ini.WriteString("A", "b", "c");
  // A newly created file uses LF line ends.
  EXPECT_EQ(ReadTestFile(path), "[A]\nb=c\n");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
  WriteTestFile(path, Fixture);
  TorlIniFile ini(path);
  ini.DeleteKey("compile", "other");
  ini.EraseSection("UNKNOWN");
  // The [Unknown] header and its key go; the blank line that ended [Compile] stays.
  EXPECT_EQ(ReadTestFile(path), "; written by hand\r\n[Compile]\r\nCompileMode=DEBUG\r\n; keep me\r\n\r\n");
  const QByteArray before = ReadTestFile(path);
  // Deleting an absent key leaves the file byte for byte as it was.
  ini.DeleteKey("Compile", "Absent");
  EXPECT_EQ(ReadTestFile(path), before);
}

TEST_F(IniFileTest, ReplaceSectionKeepsItsPlace) {
  WriteTestFile(path, Fixture);
  TorlIniFile ini(path);
  // The header keeps its spelling and place, and the comment inside the section goes with the old
  // keys.
  ini.ReplaceSection("compile", {{"k1", "0"}, {"k2", "1"}});
  EXPECT_EQ(ReadTestFile(path), "; written by hand\r\n[Compile]\r\nk1=0\r\nk2=1\r\n\r\n[Unknown]\r\nx=1\r\n");
  // An empty replacement removes the section together with its blank line.
  ini.ReplaceSection("Compile", {});
  EXPECT_EQ(ReadTestFile(path), "; written by hand\r\n[Unknown]\r\nx=1\r\n");
}

// Writing one key rewrites every line as UTF-8, not just the new one.
TEST_F(IniFileTest, EightBitFileIsReadAsWindows1252AndWrittenAsUtf8) {
  WriteTestFile(path, "[Run]\nRunDirectory=/home/Jos\xE9\nSign=\x80\n");
  TorlIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Run", "RunDirectory", ""), QStringLiteral("/home/Jos\u00E9"));
  EXPECT_EQ(ini.ReadString("Run", "Sign", ""), QStringLiteral("\u20AC"));
  ini.WriteString("Run", "Parameters", QStringLiteral("\u00FC"));
  EXPECT_EQ(ReadTestFile(path),
            "[Run]\nRunDirectory=/home/Jos\xC3\xA9\nSign=\xE2\x82\xAC\nParameters=\xC3\xBC\n");
}

TEST_F(IniFileTest, RefusedWriteThrowsUnableToWrite) {
  WriteTestFile(dir.filePath("file.txt"), "x");
  // The path lies under a regular file, so it can never be created.
  const QString blocked = dir.filePath("file.txt/options.ini");
  TorlIniFile ini(blocked);
  try {
    ini.WriteString("A", "b", "c");
    FAIL() << "no exception";
  } catch (const EIniFileException &e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + blocked);
  }
}

TEST_F(IniFileTest, UnreadableFileIsNeverReplacedByAWrite) {
  WriteTestFile(path, Fixture);
  // With only write permission the file cannot be read; as root reading still works, so the test
  // is skipped.
  QFile::setPermissions(path, QFileDevice::WriteOwner);
  if (QFile(path).open(QIODevice::ReadOnly))
    GTEST_SKIP() << "permission bits do not stop reading here (running as root)";
  TorlIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Compile", "CompileMode", "def"), "def");
  // Writing would replace the unread contents with only the new key, so the write throws and the
  // file stays as it was.
  EXPECT_THROW(ini.WriteString("Compile", "CompileMode", "x"), EIniFileException);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(ReadTestFile(path), Fixture);
}

TEST_F(IniFileTest, LineBreaksInValuesCannotSplitTheFile) {
  TorlIniFile ini(path);
  // Each line break becomes one space, so "one\ntwo\r\n[Evil]" is read back as "one two [Evil]"
  // and no [Evil] section appears.
  ini.WriteString("A", "b", "one\ntwo\r\n[Evil]");
  EXPECT_EQ(ini.ReadSections(), QStringList({"A"}));
  EXPECT_EQ(ini.ReadString("A", "b", ""), "one two [Evil]");
}

} // namespace

// The file mixes LF, a lone CR and CRLF; a lone CR ends a line, so "b=1" is its own key and not
// part of the Parameters value.
TEST(IniFileLines, ALoneCarriageReturnEndsALineSoValuesSurviveAWrite) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fp.ini"));
  WriteTestFile(path, "[Run]\nParameters=a\rb=1\n[Compile]\r\nCompileMode=DEBUG");
  TorlIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Run", "Parameters", "?"), "a");
  EXPECT_EQ(ini.ReadString("Run", "b", "?"), "1");
  EXPECT_EQ(ini.ReadString("Compile", "CompileMode", "?"), "DEBUG"); // the last line has no line end
  // Writing back an unchanged value rewrites every line with LF and gives the last line an end,
  // while b stays its own key.
  ini.WriteString("Run", "Parameters", ini.ReadString("Run", "Parameters", ""));
  EXPECT_EQ(ReadTestFile(path), "[Run]\nParameters=a\nb=1\n[Compile]\nCompileMode=DEBUG\n");
  EXPECT_EQ(ini.ReadString("Run", "b", "?"), "1");
}
