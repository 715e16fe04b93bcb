// The real program killed with SIGKILL at random moments while it saves a large settings file: the
// file is always whole (its old or its new bytes), and the copies a kill can leave beside it never
// pile up.

#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace {
class SettingsKillTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    program = dir.filePath("quorvel");
    WriteTestFile(program, ReadTestFile(QUORVEL_EXECUTABLE));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    settings = dir.filePath("quorvel.config.xml");
  }

  // Starts a headless run that loads the settings, fails at once (nothing to build) and saves them
  // as it ends.
  void Start(QProcess &process) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {"-build", dir.filePath("none.pas")});
    ASSERT_TRUE(process.waitForStarted(-1));
  }

  QStringList Leftovers() const {
    static const QRegularExpression form(QStringLiteral("^quorvel\\.config\\.xml\\.[A-Za-z0-9]{6}$"));
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(form);
  }

  QTemporaryDir dir;
  QString program;
  QString settings;
};

// A large file as a person might leave it: LF line ends and single quotes, so the program's own save
// gives other bytes.
QByteArray LargeSettingsFile() {
  QByteArray bytes = "<?xml version='1.0' encoding='iso-8859-1'?>\n<Quorvel>\n";
  for (int i = 0; i < 10000; ++i)
    bytes += "<Section" + QByteArray::number(i) + " Path='/home/user/projects/p" + QByteArray::number(i) +
             "/main.pas' Value='caf&#xE9; &amp; more text to make the file larger'/>\n";
  return bytes + "</Quorvel>\n";
}
} // namespace

TEST_F(SettingsKillTest, FileIsAlwaysWholeAndLeftoversDoNotPileUp) {
  const QByteArray oldBytes = LargeSettingsFile();
  WriteTestFile(settings, oldBytes);
  QProcess first;
  Start(first);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(first.waitForFinished(-1));
  // How long a whole run takes here only spreads the kills over it; nothing is timed.
  const qint64 runNanoseconds = clock.nsecsElapsed();
  const QByteArray newBytes = ReadTestFile(settings);
  ASSERT_NE(newBytes, oldBytes);
  ASSERT_TRUE(newBytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>\r\n"));

  int killedInTime = 0, sawNew = 0;
  for (int run = 0; run < 200; ++run) {
    WriteTestFile(settings, oldBytes);
    QProcess process;
    Start(process);
    const qint64 delay = qint64(QRandomGenerator::global()->bounded(1.2) * double(runNanoseconds));
    std::this_thread::sleep_for(std::chrono::nanoseconds(delay));
    if (process.state() != QProcess::NotRunning) {
      ::kill(pid_t(process.processId()), SIGKILL);
      ++killedInTime;
    }
    ASSERT_TRUE(process.waitForFinished(-1));
    const QByteArray now = ReadTestFile(settings);
    ASSERT_TRUE(now == oldBytes || now == newBytes)
        << "run " << run << ": a damaged file of " << now.size() << " bytes";
    sawNew += now == newBytes;
    // A kill between writing the copy and renaming it leaves one copy; the next start removes it.
    ASSERT_LE(Leftovers().size(), 1) << "run " << run << ": " << Leftovers().join(' ').toStdString();
  }
  EXPECT_GT(killedInTime, 0);
  std::printf("%d of 200 runs killed, %d ended with the new file\n", killedInTime, sawNew);

  // A run to the end leaves no copy at all.
  QProcess last;
  Start(last);
  ASSERT_TRUE(last.waitForFinished(-1));
  EXPECT_EQ(ReadTestFile(settings), newBytes);
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
}
