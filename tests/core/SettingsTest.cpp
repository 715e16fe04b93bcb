/*
 * Tests the XML settings store, where each section is a child element of a named root and each key
 * one of its attributes, matched without case. The tests pin the exact bytes Save writes, how the
 * declared or byte-order-marked encoding is read and kept, what happens to names the encoding
 * cannot hold, the errors that name the file, and the lock file taken around a save. The last
 * group loads two objects from one file, and runs separate writer processes, to check that a save
 * merges only its own changes over what the file holds at that moment.
 */
#include "core/orlException.h"
#include "core/orlJclXmlSettings.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class SettingsTest : public ::testing::Test {
protected:
  // A fresh temporary folder per test; the settings file at path is not created by the fixture.
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("quorvel.config.xml"));
};

// The declaration Save writes when the file had none, with CRLF line ends like the rest of the
// output.
const QByteArray Declaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>\r\n";

TEST_F(SettingsTest, EmptyStoreIsSelfClosingRootAndReadingCreatesNothing) {
  TorlJclXmlSettings settings(path, QStringLiteral("Quorvel"));
  settings.Load(); // missing file: nothing happens
  // Reading a missing key returns the default without adding it, so the first save writes only an
  // empty self-closing root.
  EXPECT_EQ(settings.ReadString("IDE", "Skin", "Office 2007 Blue"), "Office 2007 Blue");
  settings.Save();
  EXPECT_EQ(ReadTestFile(path), Declaration + "<Quorvel/>\r\n");
  settings.Save(); // the declaration added by the first save is kept, not doubled
  EXPECT_EQ(ReadTestFile(path), Declaration + "<Quorvel/>\r\n");
}

TEST_F(SettingsTest, WritesOneLinePerSectionWithEscapesAndReadsThemBack) {
  const QString special = QStringLiteral("a&b \"c\" <d> 'e' caf\u00E9 \u20AC \U0001F600");
  {
    TorlJclXmlSettings settings(path, QStringLiteral("Quorvel"));
    settings.WriteString("IDE", "Skin", "Blue");
    settings.WriteString("Editor", "FontName", special);
    settings.WriteString("IDE", "Maximized", "False");
    // Section and key match without case, and the spelling first written is the one kept, so Skin
    // stays first in the IDE element with the new value.
    settings.WriteString("ide", "SKIN", "Dark"); // same key, other case: updated in place
    settings.Save();
  }
  // The five XML entities are escaped by name and every character above 127 becomes a hexadecimal
  // reference; a character outside the 16-bit range is written as one reference, not two.
  EXPECT_EQ(ReadTestFile(path),
            Declaration +
                "<Quorvel>\r\n"
                "  <IDE Skin=\"Dark\" Maximized=\"False\"/>\r\n"
                "  <Editor FontName=\"a&amp;b &quot;c&quot; &lt;d&gt; &apos;e&apos; caf&#xE9; &#x20AC; "
                "&#x1F600;\"/>\r\n"
                "</Quorvel>\r\n");

  // The root name given here is replaced by the one the file holds, as RootName shows.
  TorlJclXmlSettings reread(path, QStringLiteral("Other"));
  reread.Load();
  EXPECT_EQ(reread.RootName(), "Quorvel");
  EXPECT_EQ(reread.ReadString("EDITOR", "fontname", ""), special);
  EXPECT_EQ(reread.ReadString("IDE", "Skin", ""), "Dark");
}

TEST_F(SettingsTest, LineBreaksAndTabsInValuesSurvive) {
  TorlJclXmlSettings settings(path, QStringLiteral("Quorvel"));
  // An XML reader turns line breaks and tabs written as they are in an attribute into spaces, so
  // this round trip shows Save writes them in a form that survives.
  settings.WriteString("S", "K", QStringLiteral("one\r\ntwo\tthree\nfour"));
  settings.Save();
  TorlJclXmlSettings reread(path, QStringLiteral("Quorvel"));
  reread.Load();
  EXPECT_EQ(reread.ReadString("S", "K", ""), QStringLiteral("one\r\ntwo\tthree\nfour"));
}

TEST_F(SettingsTest, EmptyValueIsNotTheDefault) {
  // The file has no declaration and a root name other than the one given, and still loads.
  WriteTestFile(path, "<Root><IDE SearchPath=\"\"/></Root>");
  TorlJclXmlSettings settings(path, QStringLiteral("Quorvel"));
  settings.Load();
  EXPECT_EQ(settings.ReadString("IDE", "SearchPath", "default"), "");
}

TEST_F(SettingsTest, DeclarationOfAFileReadBackIsKept) {
  struct Case {
    QByteArray in, out;
  };
  // Quotes become double quotes, a missing encoding or standalone is filled in with the default,
  // and a file without a declaration gets the default one.
  const Case cases[] = {
      {"<?xml version='1.0' encoding='UTF-8' standalone='yes'?>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"},
      {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>"},
      {"", "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>"},
      // An attribute named twice: the first counts, as when the file was read.
      {"<?xml version=\"1.0\" encoding=\"iso-8859-1\" encoding=\"UTF-8\"?>",
       "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>"},
      // The encoding added to a declaration without one goes before standalone, where XML wants it.
      {"<?xml version=\"1.0\" standalone='yes'?>",
       "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?>"},
  };
  for (const Case &c : cases) {
    WriteTestFile(path, c.in + "\n<Settings>\n  <A k=\"v\"/>\n</Settings>\n");
    TorlJclXmlSettings settings(path, QStringLiteral("Quorvel"));
    settings.Load();
    // A character above 127 is written as a reference even when the declared encoding is UTF-8.
    settings.WriteString("A", "n", QStringLiteral("\u00E9"));
    settings.Save();
    // The body's LF line ends come back as CRLF, elements are indented by two spaces, and the new
    // key follows the existing one.
    EXPECT_EQ(ReadTestFile(path), c.out + "\r\n<Settings>\r\n  <A k=\"v\" n=\"&#xE9;\"/>\r\n</Settings>\r\n")
        << c.in.data();
  }
}

TEST_F(SettingsTest, ReadsTheDeclaredEncodingOrTheByteOrderMark) {
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  // The same body bytes read as latin under iso-8859-1 and as cp1252 under windows-1252; the UTF-8
  // and UTF-16 cases encode the cp1252 text.
  const QByteArray body = "<R><S k=\"caf\xE9 \x80\"/></R>";
  const QString latin = QStringLiteral("caf\u00E9 \u0080");
  const QString cp1252 = QStringLiteral("caf\u00E9 \u20AC");
  const Case cases[] = {
      {"iso-8859-1", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + body},
      {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + body},
      {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><R><S k=\"caf\xC3\xA9 \xE2\x82\xAC\"/></R>"},
      {"utf-8 bom", "\xEF\xBB\xBF<R><S k=\"caf\xC3\xA9 \xE2\x82\xAC\"/></R>"},
      {"utf-16 bom",
       [] {
         // A UTF-16 little-endian mark, then the string's 16-bit units as they lie in memory.
         QByteArray b("\xFF\xFE", 2);
         const QString text =
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><R><S k=\"caf\u00E9 \u20AC\"/></R>");
         b.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
         return b;
       }()},
  };
  for (const Case &c : cases) {
    WriteTestFile(path, c.bytes);
    TorlJclXmlSettings settings(path, QStringLiteral("R"));
    settings.Load();
    // Only the iso-8859-1 case expects latin; every other case expects the euro sign.
    const QString expected = QByteArray(c.name) == "iso-8859-1" ? latin : cp1252;
    EXPECT_EQ(settings.ReadString("S", "k", "?"), expected) << c.name;
  }
}

TEST_F(SettingsTest, Utf16FileIsWrittenBackAsUtf16) {
  const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><R><S k=\"\u20AC\"/></R>");
  QByteArray bytes("\xFF\xFE", 2);
  bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  WriteTestFile(path, bytes);
  TorlJclXmlSettings settings(path, QStringLiteral("R"));
  settings.Load();
  settings.Save();
  const QByteArray written = ReadTestFile(path);
  // The mark shows the save kept UTF-16 instead of writing the default Latin-1 declaration.
  ASSERT_TRUE(written.startsWith("\xFF\xFE"));
  TorlJclXmlSettings reread(path, QStringLiteral("R"));
  reread.Load();
  EXPECT_EQ(reread.ReadString("S", "k", ""), QStringLiteral("\u20AC"));
}

TEST_F(SettingsTest, ADeclaredCodePageThatIsNotAsciiIsWrittenAsUtf16) {
  // Read through its byte-order mark; written in the code page it names, the file would not read
  // back (the save would refuse it), so it is written as UTF-16 with a mark.
  for (const char *name : {"UTF-32", "utf-32le"}) {
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><R><S k=\"\u20AC\"/></R>").arg(name);
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    WriteTestFile(path, bytes);
    TorlJclXmlSettings settings(path, QStringLiteral("R"));
    settings.Load();
    settings.Save();
    // A zero byte after each of < and ? shows two bytes per character, so the file is written as
    // UTF-16, not in the declared UTF-32.
    EXPECT_TRUE(ReadTestFile(path).startsWith("\xFF\xFE<\0?\0")) << name;
    TorlJclXmlSettings reread(path, QStringLiteral("R"));
    reread.Load();
    EXPECT_EQ(reread.ReadString("S", "k", ""), QStringLiteral("\u20AC")) << name;
  }
}

TEST_F(SettingsTest, ConstructsTheProgramNeverWritesAreReadWithoutError) {
  // A comment, text between elements, an element nested in a section and a repeated section are
  // all valid XML that Save never produces.
  WriteTestFile(path, "<?xml version=\"1.0\"?>\n<!-- note -->\n<R>text<S a=\"1\"><Inner b=\"2\"/>more</S>\n"
                      "<S a=\"second\" c=\"3\"/></R>");
  TorlJclXmlSettings settings(path, QStringLiteral("R"));
  settings.Load();
  EXPECT_EQ(settings.ReadString("S", "a", ""), "1"); // the first of two sections of one name wins
  // Elements below a section are not sections, so Inner is not found.
  EXPECT_EQ(settings.ReadString("Inner", "b", "none"), "none");
}

TEST_F(SettingsTest, NamesBeyondAsciiAreWrittenAsTheDeclaredEncodingHoldsThem) {
  // A hand-edited file with names above 127: the file must still load after the program saved it.
  struct Case {
    const char *name;
    QByteArray declaration;
    QByteArray in;  // the body as bytes in the declared encoding
    QByteArray out; // the body as saved
    QStringList leftOut;
  };
  // Each case declares an encoding that can hold its names, so Save writes the name bytes in that
  // encoding while values above 127 still become references.
  const Case cases[] = {
      {"latin-1 names",
       Declaration,
       "<R><Caf\xE9 a=\"1\" k\xE9=\"\xE9\"/></R>",
       "<R>\r\n  <Caf\xE9 a=\"1\" k\xE9=\"&#xE9;\"/>\r\n</R>\r\n",
       {}},
      {"utf-8 holds every name",
       "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n",
       "<R><S k\xC5\x92=\"1\" b=\"2\"/><T\xC5\x92 c=\"3\"/></R>",
       "<R>\r\n  <S k\xC5\x92=\"1\" b=\"2\"/>\r\n  <T\xC5\x92 c=\"3\"/>\r\n</R>\r\n",
       {}},
      {"windows-1252 holds the OE ligature",
       "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"no\"?>\r\n",
       "<R><S k\x8C=\"1\"/></R>",
       "<R>\r\n  <S k\x8C=\"1\"/>\r\n</R>\r\n",
       {}},
  };
  for (const Case &c : cases) {
    WriteTestFile(path, c.declaration + c.in);
    TorlJclXmlSettings settings(path, QStringLiteral("R"));
    settings.Load();
    settings.Save();
    EXPECT_EQ(ReadTestFile(path), c.declaration + c.out) << c.name;
    // LeftOut stays empty when every name could be written.
    EXPECT_EQ(settings.LeftOut(), c.leftOut) << c.name;
    TorlJclXmlSettings reread(path, QStringLiteral("R"));
    EXPECT_NO_THROW(reread.Load()) << c.name;
  }

  // Names the declared code page cannot hold: their entries are left out, the rest is saved.
  TorlJclXmlSettings settings(path, QStringLiteral("R"));
  settings.WriteString(QStringLiteral("Caf\u00E9"), "a", "1");
  settings.WriteString("S", QStringLiteral("k\u0152"), "2");
  settings.WriteString("S", "b", "3");
  settings.WriteString(QStringLiteral("T\u0152"), "c", "4");
  settings.WriteString("U", "not a name", "5");
  settings.Save();
  EXPECT_EQ(ReadTestFile(path),
            Declaration + "<R>\r\n  <Caf\xE9 a=\"1\"/>\r\n  <S b=\"3\"/>\r\n  <U/>\r\n</R>\r\n");
  // A dropped key is listed as section/key and a dropped section by its name alone; section U is
  // still written as an empty element after losing its only key.
  EXPECT_EQ(settings.LeftOut(), QStringList({QStringLiteral("S/k\u0152"), QStringLiteral("T\u0152"),
                                             QStringLiteral("U/not a name")}));
  TorlJclXmlSettings reread(path, QStringLiteral("R"));
  reread.Load();
  // Reading back matches the section without case, É against é included.
  EXPECT_EQ(reread.ReadString(QStringLiteral("CAF\u00C9"), "A", ""), "1");
  EXPECT_EQ(reread.ReadString("S", "b", ""), "3");
}

TEST_F(SettingsTest, MalformedFileThrowsNamingFileAndPositionAndIsLeftAlone) {
  const QByteArray bad = "<?xml version=\"1.0\"?>\r\n<R>\r\n  <S a=\"1\">\r\n</R>\r\n";
  path = dir.filePath("odd %3 name.xml"); // placeholders in a path must reach the message as they are
  WriteTestFile(path, bad);
  TorlJclXmlSettings settings(path, QStringLiteral("R"));
  settings.WriteString("Kept", "k", "v");
  try {
    settings.Load();
    FAIL() << "no exception";
  } catch (const EXmlError &e) {
    EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("line 4")) << e.Message().toStdString();
  }
  // A failed Load neither rewrites the file nor drops values set before it.
  EXPECT_EQ(ReadTestFile(path), bad);
  EXPECT_EQ(settings.ReadString("Kept", "k", ""), "v");
}

TEST_F(SettingsTest, UnwritableLocationThrowsFileErrorNamingTheFile) {
  WriteTestFile(dir.filePath("file.txt"), "x");
  // A regular file stands where the folder should be, so the save cannot create its file and
  // throws EFileError.
  const QString blocked = dir.filePath("file.txt/settings.xml");
  TorlJclXmlSettings settings(blocked, QStringLiteral("R"));
  try {
    settings.Save();
    FAIL() << "no exception";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains(blocked)) << e.Message().toStdString();
  }
}

// A lock file left by a crash (empty, unreadable, or naming a process that is gone) does not hold a
// save up; one held by a living owner is waited for, and the wait is told.
TEST_F(SettingsTest, AStaleLockIsRemovedAtOnceAndALiveOneIsWaitedForOutLoud) {
  // The lock is a separate file whose name LockFileName derives from the settings path.
  const QString lockName = TorlJclXmlSettings::LockFileName(path);
  const QByteArray staleLocks[] = {"", "not a lock\n",
                                   "2147483000\nquorvel\n" + QSysInfo::machineHostName().toUtf8() + "\n"};
  for (const QByteArray &stale : staleLocks) {
    WriteTestFile(lockName, stale);
    TorlJclXmlSettings settings(path, QStringLiteral("R"));
    QStringList told;
    settings.OnWait = [&told](const QString &text) { told << text; };
    // Each pass writes a different value, so the read after it proves this save reached the file.
    settings.WriteString("IDE", "Skin", QString::fromLatin1(stale.toHex()));
    EXPECT_NO_THROW(settings.Save()) << stale.toStdString();
    // A stale lock calls OnWait not at all, and no lock file remains after the save.
    EXPECT_TRUE(told.isEmpty()) << stale.toStdString() << ": " << told.join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(lockName)) << stale.toStdString();
    TorlJclXmlSettings file(path, QStringLiteral("R"));
    file.Load();
    EXPECT_EQ(file.ReadString("IDE", "Skin", ""), QString::fromLatin1(stale.toHex()));
  }

  // A QLockFile held by this process stands for a living owner; the first text OnWait receives
  // must name this process's number.
  QLockFile held(lockName);
  ASSERT_TRUE(held.lock());
  TorlJclXmlSettings settings(path, QStringLiteral("R"));
  QStringList told;
  // The owner lets go once the wait has been told; a save that never tells would give up instead.
  settings.OnWait = [&told, &held](const QString &text) {
    told << text;
    if (!text.isEmpty()) held.unlock();
  };
  settings.WriteString("IDE", "Skin", "Live");
  settings.Save();
  // Two calls: the text of the wait, then an empty text once the lock was taken.
  ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
  EXPECT_TRUE(told[0].contains(QString::number(QCoreApplication::applicationPid()))) << told[0].toStdString();
  EXPECT_TRUE(told[1].isEmpty());
  TorlJclXmlSettings file(path, QStringLiteral("R"));
  file.Load();
  EXPECT_EQ(file.ReadString("IDE", "Skin", ""), "Live");
}

// StrToBoolDef takes True or False in any case with surrounding spaces, or any number with zero as
// false; other text, such as yes, gives the default.
TEST(SettingsConversions, LenientBooleansAndIntegers) {
  struct BoolCase {
    const char *text;
    bool def, expected;
  };
  const BoolCase bools[] = {{"True", false, true}, {"false", true, false},  {"TRUE", false, true},
                            {"0", true, false},    {"1", false, true},      {"-5", false, true},
                            {"2.5", false, true},  {"yes", false, false},   {"yes", true, true},
                            {"", true, true},      {" true ", false, true}, {"nan", false, false}};
  for (const BoolCase &c : bools)
    EXPECT_EQ(StrToBoolDef(QString::fromLatin1(c.text), c.def), c.expected) << c.text << " def " << c.def;

  struct IntCase {
    const char *text;
    int expected;
  };
  // StrToIntDef takes decimal text with surrounding spaces; hexadecimal, fractions, empty text and
  // values beyond int all give the default, 7.
  const IntCase ints[] = {{"10", 10}, {"-3", -3}, {" 42 ", 42},      {"0x10", 7},
                          {"1.5", 7}, {"", 7},    {"99999999999", 7}};
  for (const IntCase &c : ints)
    EXPECT_EQ(StrToIntDef(QString::fromLatin1(c.text), 7), c.expected) << c.text;
}

TEST_F(SettingsTest, TypedReadersAndWriters) {
  TorlJclXmlSettings settings(path, QStringLiteral("R"));
  settings.WriteBool("IDE", "Maximized", true);
  settings.WriteInteger("IDE", "WindowLeft", -20);
  // WriteBool stores the text True or False, which ReadString returns as it is.
  EXPECT_EQ(settings.ReadString("IDE", "Maximized", ""), "True");
  EXPECT_TRUE(settings.ReadBool("IDE", "Maximized", false));
  EXPECT_EQ(settings.ReadInteger("IDE", "WindowLeft", 0), -20);
  EXPECT_EQ(settings.ReadInteger("IDE", "WindowTop", 33), 33);
}

// A declared setting reads its default when missing or unreadable, or the caller's fallback, and
// lands where a literal section and key would.
TEST_F(SettingsTest, DeclaredSettingsReadTheirDefaultAndWriteTheirKey) {
  // Each declared setting bundles section, key and default; Read with a second argument returns
  // that instead of the declared default.
  constexpr TorlBoolSetting tray{"IDE", "MinimizeToTray", true};
  constexpr TorlIntSetting height{"IDE", "PanelHeight", 150};
  constexpr TorlTextSetting font{"Editor", "FontName", "Courier New"};
  TorlJclXmlSettings settings(path, QStringLiteral("R"));
  EXPECT_TRUE(settings.Read(tray));
  EXPECT_EQ(settings.Read(height), 150);
  EXPECT_EQ(settings.Read(height, 7), 7);
  EXPECT_EQ(settings.Read(font), "Courier New");
  // Text that is not a number reads as the declared default, 150, not 0.
  settings.WriteString("IDE", "PanelHeight", "tall");
  EXPECT_EQ(settings.Read(height), 150);
  settings.Write(tray, false);
  settings.Write(height, 90);
  settings.Write(font, "Mono");
  EXPECT_EQ(settings.ReadString("IDE", "MinimizeToTray", ""), "False");
  EXPECT_EQ(settings.ReadInteger("IDE", "PanelHeight", 0), 90);
  EXPECT_EQ(settings.ReadString("Editor", "FontName", ""), "Mono");
  EXPECT_FALSE(settings.Read(tray));
}

} // namespace

namespace {
// Two running copies of the program: each has the file in memory from its start.
class SettingsCopiesTest : public SettingsTest {
protected:
  // Both objects load the file before either changes anything, as two copies of the program
  // started one after the other would.
  void SetUp() override {
    WriteTestFile(path,
                  Declaration + "<Quorvel>\r\n  <IDE Skin=\"Graphite\" Font=\"Mono\"/>\r\n</Quorvel>\r\n");
    first.Load();
    second.Load();
  }
  TorlJclXmlSettings first{path, QStringLiteral("Quorvel")};
  TorlJclXmlSettings second{path, QStringLiteral("Quorvel")};
};
} // namespace

TEST_F(SettingsCopiesTest, EachSaveWritesItsOwnChangesOverWhatTheFileHoldsNow) {
  first.WriteString("IDE", "Skin", "Default");
  first.WriteString("Compiler", "Path", "/usr/bin/fpc");
  first.Save();
  second.WriteString("IDE", "Font", "Sans");
  second.WriteString("IDE", "Skin", "Graphite"); // what it read: not a change, so no undo of the first's
  // The second save reads the file as the first left it and writes only its own changes, Font
  // here, over it.
  second.Save();

  TorlJclXmlSettings file(path, QStringLiteral("Quorvel"));
  file.Load();
  EXPECT_EQ(file.ReadString("IDE", "Skin", ""), "Default");
  EXPECT_EQ(file.ReadString("IDE", "Font", ""), "Sans");
  EXPECT_EQ(file.ReadString("Compiler", "Path", ""), "/usr/bin/fpc");
  // The second copy now holds what it wrote, the first's changes included.
  EXPECT_EQ(second.ReadString("Compiler", "Path", ""), "/usr/bin/fpc");
  // After a save nothing is pending; the saved state, the first copy's changes included, is the
  // new base changes are counted from.
  EXPECT_FALSE(second.HasChanges());

  // A change made twice counts once, with its last value; a key changed back is still a change.
  first.WriteString("IDE", "Font", "Serif");
  first.WriteString("IDE", "Font", "Mono");
  first.Save();
  file.Load();
  EXPECT_EQ(file.ReadString("IDE", "Font", ""), "Mono");
}

TEST_F(SettingsCopiesTest, OnlyRealChangesAreAnnounced) {
  int announced = 0;
  first.OnChanged = [&announced]() { ++announced; };
  // Writing the value already held, with any spelling of section and key, is no change: OnChanged
  // is not called and nothing is pending.
  first.WriteString("IDE", "Skin", "Graphite");
  first.WriteString("ide", "skin", "Graphite");
  EXPECT_EQ(announced, 0);
  EXPECT_FALSE(first.HasChanges());
  first.WriteString("IDE", "Skin", "Default");
  // A new key counts as a change even with an empty value, making two calls in all.
  first.WriteString("New", "Key", "");
  EXPECT_EQ(announced, 2);
}

TEST_F(SettingsCopiesTest, FileDamagedWhileRunningIsMovedAsideNotOverwritten) {
  const QByteArray damaged = "<Quorvel><IDE Skin=";
  // The file is damaged after both objects loaded it, so only the save finds it broken.
  WriteTestFile(path, damaged);
  first.WriteString("IDE", "Font", "Sans");
  first.Save();
  // The damaged file is renamed by appending .damaged- and today's date in ISO form, and a fresh
  // file is written from the copy's whole store.
  const QString aside = path + ".damaged-" + QDate::currentDate().toString(Qt::ISODate);
  EXPECT_EQ(ReadTestFile(aside), damaged);
  TorlJclXmlSettings file(path, QStringLiteral("Quorvel"));
  file.Load();
  EXPECT_EQ(file.ReadString("IDE", "Font", ""), "Sans");
  EXPECT_EQ(file.ReadString("IDE", "Skin", ""), "Graphite"); // the copy's whole store

  // A second damaged file the same day does not replace the first one kept.
  WriteTestFile(path, "<");
  // MoveDamagedFileAside returns the name it used, with -2 appended when today's name is already
  // taken, and leaves nothing at path.
  EXPECT_EQ(TorlJclXmlSettings::MoveDamagedFileAside(path), aside + "-2");
  EXPECT_EQ(ReadTestFile(aside), damaged);
  EXPECT_FALSE(QFileInfo::exists(path));
}

// Run by SettingsCopiesTest.ProcessesSavingAtOnceKeepEveryKey in processes of its own.
TEST(SettingsWriterProcess, ChangesItsKeyAndSaves) {
  const QString file = qEnvironmentVariable("QUORVEL_SETTINGS_WRITER_FILE");
  // The parent test sets this variable; in a normal run the test skips itself.
  if (file.isEmpty()) GTEST_SKIP() << "runs only as a writer process";
  const QString key = qEnvironmentVariable("QUORVEL_SETTINGS_WRITER_KEY");
  TorlJclXmlSettings settings(file, QStringLiteral("Quorvel"));
  settings.Load();
  for (int i = 1; i <= 20; ++i) {
    // Each of twenty saves changes only this process's key, so a save that lost another writer's
    // change would leave that key short of 20.
    settings.WriteString("Copies", key, QString::number(i));
    settings.Save();
  }
}

TEST_F(SettingsCopiesTest, ProcessesSavingAtOnceKeepEveryKey) {
  std::vector<std::unique_ptr<QProcess>> writers;
  for (int n = 0; n < 4; ++n) {
    auto writer = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVEL_SETTINGS_WRITER_FILE", path);
    environment.insert("QUORVEL_SETTINGS_WRITER_KEY", QStringLiteral("Copy%1").arg(n));
    writer->setProcessEnvironment(environment);
    // Each writer runs this same test program, filtered to the writer test alone.
    writer->start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=SettingsWriterProcess.ChangesItsKeyAndSaves"});
    writers.push_back(std::move(writer));
  }
  for (auto &writer : writers) {
    // A timeout of -1 waits for as long as the writer runs.
    ASSERT_TRUE(writer->waitForFinished(-1));
    EXPECT_EQ(writer->exitCode(), 0) << writer->readAll().toStdString();
  }
  TorlJclXmlSettings file(path, QStringLiteral("Quorvel"));
  file.Load();
  for (int n = 0; n < 4; ++n)
    EXPECT_EQ(file.ReadString("Copies", QStringLiteral("Copy%1").arg(n), ""), "20") << n;
  // The key no writer touched survives all eighty saves.
  EXPECT_EQ(file.ReadString("IDE", "Skin", ""), "Graphite");
}
