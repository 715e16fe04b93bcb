// The command line of the real program, run without a display: each of these runs returns by itself
// with its exit code and never starts a window.

#include "associations/orlFileAssociations.h"
#include "app/qvCommandLine.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

class CommandLine : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    // A copy of the program of its own, so that the settings it writes beside itself stay here.
    Exe = FDir.filePath("bin/quorvel");
    QDir().mkpath(FDir.filePath("bin"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_EXE), Exe));
  }

  TRun Run(const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), FDir.filePath("data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FDir.filePath("config"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(FDir.path());
    process.start(Exe, arguments);
    // The run ends by itself or the test's own time-out ends it.
    EXPECT_TRUE(process.waitForFinished(-1));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
  }

  QString Path(const QString &relative) const { return FDir.filePath(relative); }
  QString Exe;

private:
  QTemporaryDir FDir;
};
} // namespace

TEST_F(CommandLine, HelpAndVersionPrintAndEndWithoutStarting) {
  for (const char *help : {"--help", "--HELP"}) {
    const TRun run = Run({help});
    EXPECT_EQ(run.ExitCode, 0) << help;
    for (const TqvSwitch &s : CommandLineSwitches())
      EXPECT_TRUE(run.Out.contains(s.Name)) << s.Name.toStdString();
    EXPECT_TRUE(run.Out.startsWith("Usage: quorvel")) << run.Out.toStdString();
    EXPECT_EQ(run.Err, "");
  }
  const TRun version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "Quorvel 3.1\n");
  EXPECT_EQ(version.Err, "");
  // Neither started the core, so no settings file was written.
  EXPECT_FALSE(QFileInfo::exists(Path("bin/quorvel.config.xml")));
}

TEST_F(CommandLine, AnUnknownSwitchIsNamedAndWithoutADisplayEndsTheRun) {
  const TRun run = Run({"-frobnicate", "x"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(run.Err.contains("\"-frobnicate\"")) << run.Err.toStdString();
  EXPECT_EQ(run.Out, "");
}

TEST_F(CommandLine, AssociateAndUnassociateEndTheRunAndChangeTheUsersFiles) {
  const QString entry = Path("data/applications/quorvel.qpr.desktop");
  const TRun associate = Run({"-ASSOCIATE", ".qpr"});
  EXPECT_EQ(associate.ExitCode, 0) << associate.Err.toStdString();
  EXPECT_TRUE(QString::fromUtf8(ReadTestFile(entry)).contains("\nExec=" + DesktopEntryExec(Exe) + "\n"));
  EXPECT_TRUE(ReadTestFile(Path("config/mimeapps.list")).contains("=quorvel.qpr.desktop;"));
  // The run ended like any other: its settings file was written beside the portable copy.
  EXPECT_TRUE(QFileInfo::exists(Path("bin/quorvel.config.xml")));

  const TRun unassociate = Run({"-unassociate", "qpr"});
  EXPECT_EQ(unassociate.ExitCode, 0);
  EXPECT_FALSE(QFileInfo::exists(entry));
  EXPECT_FALSE(ReadTestFile(Path("config/mimeapps.list")).contains("quorvel"));

  // Without an extension nothing is registered and the run still ends.
  EXPECT_EQ(Run({"-associate"}).ExitCode, 0);
  EXPECT_FALSE(QDir(Path("data/applications")).exists() &&
               !QDir(Path("data/applications")).entryList({"*.desktop"}).isEmpty());
}

TEST(CommandLineRules, TheFirstArgumentDecides) {
  struct Case {
    QStringList Arguments;
    TqvEarlyAction Action;
  };
  const Case cases[] = {
      {{}, TqvEarlyAction::Start},
      {{"--help"}, TqvEarlyAction::Help},
      {{"--Version"}, TqvEarlyAction::Version},
      {{"-build", "x.qpr"}, TqvEarlyAction::Start},
      {{"-NEW", "/tmp"}, TqvEarlyAction::Start},
      {{"-associate"}, TqvEarlyAction::Start},
      {{"-unassociate", "pas"}, TqvEarlyAction::Start},
      {{"program.qpr"}, TqvEarlyAction::Start},
      {{"-x"}, TqvEarlyAction::UnknownSwitch},
      {{"--"}, TqvEarlyAction::UnknownSwitch},
      {{"x.qpr", "--help"}, TqvEarlyAction::Start},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ExamineCommandLine(c.Arguments), c.Action) << c.Arguments.join(' ').toStdString();

  // A file whose name starts with "-" is a file to open, not a switch.
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  WriteTestFile(dir.filePath("-odd.pas"), "program odd; begin end.\n");
  EXPECT_EQ(ExamineCommandLine({"-odd.pas"}), TqvEarlyAction::Start);
  QDir::setCurrent(previous);
}

TEST(CommandLineRules, WithADisplayAnUnknownSwitchStillStartsTheWindow) {
  const QByteArray display = qgetenv("DISPLAY"), platform = qgetenv("QT_QPA_PLATFORM");
  qputenv("DISPLAY", ":12345");
  qunsetenv("QT_QPA_PLATFORM");
  char program[] = "quorvel", unknown[] = "-x";
  char *argv[] = {program, unknown, nullptr};
  EXPECT_TRUE(HasDisplay());
  EXPECT_EQ(HandleEarlyCommandLine(2, argv), std::nullopt);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  EXPECT_FALSE(HasDisplay());
  EXPECT_EQ(HandleEarlyCommandLine(2, argv), std::optional<int>(2));
  display.isNull() ? qunsetenv("DISPLAY") : qputenv("DISPLAY", display);
  platform.isNull() ? qunsetenv("QT_QPA_PLATFORM") : qputenv("QT_QPA_PLATFORM", platform);
}
