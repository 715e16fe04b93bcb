// Associations written into a temporary XDG home and read back.

#include "associations/orlFileAssociations.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Points XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_DATA_DIRS into a fresh temporary directory, so
// every register and unregister call writes there. TearDown puts the three variables back.
class FileAssociations : public ::testing::Test {
protected:
  void SetUp() override {
    // Every path below is built from FHome, so nothing can proceed without it.
    ASSERT_TRUE(FHome.isValid());
    // The values are saved before any is overwritten. A null QByteArray from qgetenv marks a
    // variable that was unset, and TearDown unsets it again rather than setting it to an empty
    // value.
    FSaved = {{"XDG_DATA_HOME", qgetenv("XDG_DATA_HOME")},
              {"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")},
              {"XDG_DATA_DIRS", qgetenv("XDG_DATA_DIRS")}};
    qputenv("XDG_DATA_HOME", Path("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    // A small shared MIME database that knows ".pas" (twice, the heavier type wins) and not ".qpr".
    qputenv("XDG_DATA_DIRS", Path("system").toUtf8());
    // Each globs2 line is weight:type:pattern. *.pas is listed under two types with weights 50 and
    // 10, so text/x-pascal is expected. The trailing cs flag on *.CS makes that pattern
    // case-sensitive, which is why "cs" later gets a type of its own.
    WriteTestFile(Path("system/mime/globs2"), "# generated\n"
                                              "50:text/x-pascal:*.pas\n"
                                              "10:text/x-other:*.pas\n"
                                              "50:text/x-pascal:*.p\n"
                                              "50:text/x-Case:*.CS:cs\n");
    // The executable sits in a folder whose name needs every kind of quoting.
    Exe = Path("a b \"q\" $x\\y 100%/quorvel");
    WriteTestFile(Exe, "#!/bin/sh\n");
  }
  void TearDown() override {
    // A null saved value means the variable did not exist before, so it is removed instead of
    // being set to an empty string.
    for (const auto &[name, value] : FSaved)
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }

  QString Path(const QString &relative) const { return FHome.filePath(relative); }
  // Reads the desktop entry a register call wrote into the data home's applications folder. The
  // default id is the name that registering "pas" produces.
  QString Entry(const QString &id = QStringLiteral("quorvel.pas.desktop")) const {
    return QString::fromUtf8(ReadTestFile(Path("data/applications/") + id));
  }
  QString MimeApps() const { return QString::fromUtf8(ReadTestFile(Path("config/mimeapps.list"))); }
  // Every file under the temporary home except the fixture, with its content.
  QStringList Snapshot() const {
    // Looks only one level deep under data and config: files directly inside each folder and files
    // in their immediate subfolders. The list is sorted so that two snapshots compare equal
    // regardless of listing order.
    QStringList files;
    for (const QString &folder : {Path("data"), Path("config")}) {
      QDir dir(folder);
      if (!dir.exists()) continue;
      for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden))
        files << info.filePath() + QStringLiteral("=") + QString::fromUtf8(ReadTestFile(info.filePath()));
      for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo &info : QDir(dir.filePath(sub)).entryInfoList(QDir::Files))
          files << info.filePath() + QStringLiteral("=") + QString::fromUtf8(ReadTestFile(info.filePath()));
    }
    files.sort();
    return files;
  }

  QString Exe;

private:
  QTemporaryDir FHome;
  // Pairs of variable name and the value it had before SetUp.
  std::vector<std::pair<const char *, QByteArray>> FSaved;
};

// A mimeapps.list written by another program. It has a comment, a blank line, an unrelated type
// and a Removed Associations line naming quorvel's own entry; the register test checks which of
// these survive.
const char *ForeignMimeApps = "# kept as it is\n"
                              "[Default Applications]\n"
                              "text/x-pascal=other.desktop;\n"
                              "image/png=viewer.desktop;\n"
                              "\n"
                              "[Added Associations]\n"
                              "text/x-pascal=other.desktop;\n"
                              "[Removed Associations]\n"
                              "text/x-pascal=quorvel.pas.desktop;\n";
} // namespace

TEST_F(FileAssociations, ExecQuotesAndEscapesThePathByTheDesktopEntryRules) {
  // The path is wrapped in double quotes and followed by %f, the field code for a single file.
  EXPECT_EQ(DesktopEntryExec(QStringLiteral("/usr/bin/quorvel")), QStringLiteral("\"/usr/bin/quorvel\" %f"));
  // Inside the quotes: \" \$ \` \\ and %%; then the string value doubles every backslash.
  EXPECT_EQ(DesktopEntryExec(QStringLiteral("/t/a b \"q\" $x\\y `z` 100%/quorvel")),
            QStringLiteral("\"/t/a b \\\\\"q\\\\\" \\\\$x\\\\\\\\y \\\\`z\\\\` 100%%/quorvel\" %f"));
}

TEST_F(FileAssociations, RegisterWritesTheEntryAndBothLinesKeepingForeignOnes) {
  WriteTestFile(Path("config/mimeapps.list"), ForeignMimeApps);
  // With both flags set, registering writes the desktop entry plus a line in Default Applications
  // and a line in Added Associations.
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("pas"), Exe, true, true));

  const QString entry = Entry();
  EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
  EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + DesktopEntryExec(Exe) + QStringLiteral("\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=quorvel\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=text/x-pascal;\n")));
  // Quorvel's entry goes first in Default Applications and last in Added Associations.
  // other.desktop, image/png, the comment and the blank line are kept. The Removed Associations
  // line naming quorvel is dropped, leaving only its header.
  EXPECT_EQ(MimeApps(), QStringLiteral("# kept as it is\n"
                                       "[Default Applications]\n"
                                       "text/x-pascal=quorvel.pas.desktop;other.desktop;\n"
                                       "image/png=viewer.desktop;\n"
                                       "\n"
                                       "[Added Associations]\n"
                                       "text/x-pascal=other.desktop;quorvel.pas.desktop;\n"
                                       "[Removed Associations]\n"));

  // The validator runs only where it is installed; otherwise the entry is checked only by the
  // contains tests above.
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (!validator.isEmpty()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {Path("data/applications/quorvel.pas.desktop")});
    // -1 waits with no time limit.
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
  }

  // Unregistering takes out only what registering added.
  ASSERT_TRUE(UnregisterFileAssociation(QStringLiteral(".pas"), Exe, true, true));
  EXPECT_FALSE(QFileInfo::exists(Path("data/applications/quorvel.pas.desktop")));
  // The foreign lines read exactly as they did before registering, while the Removed Associations
  // line stays gone.
  EXPECT_EQ(MimeApps(), QStringLiteral("# kept as it is\n"
                                       "[Default Applications]\n"
                                       "text/x-pascal=other.desktop;\n"
                                       "image/png=viewer.desktop;\n"
                                       "\n"
                                       "[Added Associations]\n"
                                       "text/x-pascal=other.desktop;\n"
                                       "[Removed Associations]\n"));
}

TEST_F(FileAssociations, TheOptionsChooseTheLinesAndTheLonelyLineGoes) {
  // Only the second flag is set, so the file gets just an Added Associations section.
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("pas"), Exe, false, true));
  EXPECT_EQ(MimeApps(), QStringLiteral("[Added Associations]\ntext/x-pascal=quorvel.pas.desktop;\n"));
  // Only the first flag is set, which adds the Default Applications line.
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("pas"), Exe, true, false));
  EXPECT_TRUE(
      MimeApps().contains(QStringLiteral("[Default Applications]\ntext/x-pascal=quorvel.pas.desktop;\n")));
  // Unregistering with both flags removes quorvel from both sections. Because quorvel was the only
  // entry on its text/x-pascal lines, those lines disappear entirely.
  ASSERT_TRUE(UnregisterFileAssociation(QStringLiteral("pas"), Exe, true, true));
  EXPECT_FALSE(MimeApps().contains(QStringLiteral("quorvel")));
  EXPECT_FALSE(MimeApps().contains(QStringLiteral("text/x-pascal")));
}

// Snapshot covers the names and contents of the files, so "pas" and ".pas" must produce identical
// files.
TEST_F(FileAssociations, BothFormsOfTheExtensionWriteTheSameFiles) {
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("pas"), Exe, true, true));
  const QStringList first = Snapshot();
  ASSERT_TRUE(UnregisterFileAssociation(QStringLiteral("pas"), Exe, true, true));
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral(".pas"), Exe, true, true));
  EXPECT_EQ(Snapshot(), first);
}

TEST_F(FileAssociations, UnusableExtensionsWriteNothing) {
  // Each value is empty, is only a dot, or contains a slash, a star, a space, a newline or a
  // semicolon; both calls must refuse every one.
  for (const char *extension : {"", ".", "a/b", "*", "p s", "x\ny", "a;b"}) {
    EXPECT_FALSE(RegisterFileAssociation(QString::fromUtf8(extension), Exe, true, true)) << extension;
    EXPECT_FALSE(UnregisterFileAssociation(QString::fromUtf8(extension), Exe, true, true)) << extension;
  }
  // The refused calls left no file in the data or config folders.
  EXPECT_TRUE(Snapshot().isEmpty());
}

TEST_F(FileAssociations, UnregisteringWhatWasNeverRegisteredSucceedsAndChangesNothing) {
  WriteTestFile(Path("config/mimeapps.list"), ForeignMimeApps);
  const QStringList before = Snapshot();
  // "pas" is known to the shared database but was never registered, and "qpr" is unknown. Neither
  // call may touch the foreign file or create any new file.
  EXPECT_TRUE(UnregisterFileAssociation(QStringLiteral("pas"), Exe, true, true));
  EXPECT_TRUE(UnregisterFileAssociation(QStringLiteral("qpr"), Exe, true, true));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FileAssociations, RegisteringAgainAfterTheExecutableMovedRewritesTheEntry) {
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("pas"), Exe, true, true));
  // No file is written at the new path; registering still succeeds and points the entry there.
  const QString moved = Path("elsewhere/quorvel");
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("pas"), moved, true, true));
  EXPECT_TRUE(Entry().contains(QStringLiteral("\nExec=") + DesktopEntryExec(moved) + QStringLiteral("\n")));
  // "a b" occurs only in the old executable's folder name, so its absence shows that the Exec line
  // was replaced.
  EXPECT_FALSE(Entry().contains(QStringLiteral("a b")));
  // Still one line each, naming the entry once.
  EXPECT_EQ(MimeApps().count(QStringLiteral("quorvel.pas.desktop")), 2);
}

TEST_F(FileAssociations, AnUnknownExtensionGetsAMimeTypeOfItsOwn) {
  // Case is folded, so "PAS" matches *.pas. "cs" does not match the case-sensitive *.CS glob, so
  // like "qpr" it gets application/x-quorvel- followed by the lower-cased extension.
  EXPECT_EQ(FileAssociationMimeType(QStringLiteral("PAS"), Exe), QStringLiteral("text/x-pascal"));
  EXPECT_EQ(FileAssociationMimeType(QStringLiteral("cs"), Exe), QStringLiteral("application/x-quorvel-cs"));
  EXPECT_EQ(FileAssociationMimeType(QStringLiteral("qpr"), Exe), QStringLiteral("application/x-quorvel-qpr"));

  // An extension with no known type gets a MIME package XML. The package's file name keeps the
  // case given, while the type and the glob use lower case.
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("QPR"), Exe, true, true));
  const QString package = Path("data/mime/packages/quorvel.QPR.xml");
  const QString xml = QString::fromUtf8(ReadTestFile(package));
  EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"application/x-quorvel-qpr\">")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*.qpr\"/>")));
  EXPECT_TRUE(Entry(QStringLiteral("quorvel.QPR.desktop"))
                  .contains(QStringLiteral("MimeType=application/x-quorvel-qpr;")));
  // When update-mime-database is installed, the user's globs2 is rebuilt from the package, and the
  // type is then found through the database itself.
  if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
    // The user's MIME database was brought up to date and now knows the type itself.
    EXPECT_TRUE(ReadTestFile(Path("data/mime/globs2")).contains("application/x-quorvel-qpr:*.qpr"));
    EXPECT_EQ(FileAssociationMimeType(QStringLiteral("qpr"), Exe),
              QStringLiteral("application/x-quorvel-qpr"));
  }
  // Unregistering deletes the package, and where the tool exists the rebuilt database no longer
  // names quorvel.
  ASSERT_TRUE(UnregisterFileAssociation(QStringLiteral("QPR"), Exe, true, true));
  EXPECT_FALSE(QFileInfo::exists(package));
  EXPECT_FALSE(MimeApps().contains(QStringLiteral("quorvel")));
  if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
    EXPECT_FALSE(ReadTestFile(Path("data/mime/globs2")).contains("quorvel"));
  }
}

TEST_F(FileAssociations, WritableWhenTheUserFoldersCanBeMade) {
  EXPECT_TRUE(CanWriteFileAssociations());
  WriteTestFile(Path("plainfile"), "x");
  // A regular file named plainfile means plainfile/config cannot be created as a folder, so both
  // the writability check and a register call fail.
  qputenv("XDG_CONFIG_HOME", Path("plainfile/config").toUtf8());
  EXPECT_FALSE(CanWriteFileAssociations());
  EXPECT_FALSE(RegisterFileAssociation(QStringLiteral("pas"), Exe, true, true));
}

TEST_F(FileAssociations, TheDesktopsOwnToolAnswersTheRegisteredDefault) {
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed";
  ASSERT_TRUE(RegisterFileAssociation(QStringLiteral("pas"), Exe, true, true));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removing the desktop variables makes xdg-mime use its generic lookup, which reads
  // mimeapps.list and the applications folder under the temporary XDG home.
  environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
  environment.remove(QStringLiteral("DESKTOP_SESSION"));
  environment.remove(QStringLiteral("KDE_FULL_SESSION"));
  environment.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
  process.setProcessEnvironment(environment);
  process.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/x-pascal")});
  ASSERT_TRUE(process.waitForFinished(-1));
  // The output is trimmed because the tool ends its answer with a newline.
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QStringLiteral("quorvel.pas.desktop"));
}
