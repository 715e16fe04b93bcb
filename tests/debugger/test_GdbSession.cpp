// The session over gdb when gdb misbehaves: missing, crashing, silent. Stand-ins play gdb here,
// since the real one does none of this on request.
#include "debugger/orlGdbSession.h"

#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

namespace {

// The file gets owner read, write and execute only, so it can be started as the gdb program.
QString WriteScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body) {
  const QString path = dir.filePath(name);
  WriteTestFile(path, "#!/bin/bash\n" + body);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Runs events until the session ends; a guard against hangs only.
bool WaitForEnd(const bool &ended) {
  // This is a 60-second cap; on expiry the false return fails the test instead of hanging it.
  const QDeadlineTimer guard(60000);
  while (!ended && !guard.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  return ended;
}

} // namespace

TEST(GdbSession, MissingGdbNamesThePackage) {
  TorlGdbSession session;
  session.SetGdbProgram("quorvel-no-such-gdb");
  QString error;
  // Start fails when the gdb program cannot be found, and the error must name gdb and how to
  // install it.
  EXPECT_FALSE(session.Start("/bin/true", {}, &error));
  EXPECT_TRUE(error.contains("gdb")) << error.toStdString();
  EXPECT_TRUE(error.contains("apt install gdb")) << error.toStdString();
  // With no session running, Command refuses to send.
  EXPECT_FALSE(session.Command("-gdb-version"));
}

TEST(GdbSession, AnswersReachTheirCommandsAndOtherRecordsArriveInOrder) {
  QTemporaryDir dir;
  // Answers each command with its token; the second one is preceded by records of its own.
  const QString gdb = WriteScript(dir, "gdb", R"(
echo '=thread-group-added,id="i1"'
echo '(gdb) '
while read -r line; do
  token=${line%%-*}
  case "$line" in
    *second*) echo '~"console text\n"'; echo '=thread-group-started,id="i1",pid="4242"';
              echo "${token}^done,value=\"2\"";;
    *) echo "${token}^done,value=\"1\"";;
  esac
  echo '(gdb) '
done
)");
  // The script prints a notify record and a prompt before reading anything. It then treats the
  // text before each line's first "-" as the token and echoes it in its ^done answer, so matching
  // relies on that token prefix.
  TorlGdbSession session;
  session.SetGdbProgram(gdb);
  QString error;
  ASSERT_TRUE(session.Start("/bin/true", {}, &error)) << error.toStdString();
  QStringList seen;
  // Streams carry no class, so their Text is recorded instead.
  QObject::connect(&session, &TorlGdbSession::RecordReceived, &session, [&](const TorlMiRecord &record) {
    seen << (record.Class.isEmpty() ? record.Text : record.Class);
  });
  bool ended = false;
  QObject::connect(&session, &TorlGdbSession::Ended, &session, [&](const QString &) { ended = true; });
  QStringList answers;
  // Each callback runs only for the answer carrying its own command's token.
  session.Command("-first", [&](const TorlMiRecord &r) { answers << r.Results.Get("value"); });
  session.Command("-second", [&](const TorlMiRecord &r) {
    answers << r.Results.Get("value");
    // Quitting from inside the last callback ends the session and fires Ended, which WaitForEnd is
    // waiting on.
    session.Quit();
  });
  ASSERT_TRUE(WaitForEnd(ended));
  EXPECT_EQ(answers, (QStringList{"1", "2"}));
  // The ^done answers go only to their callbacks and prompts are not reported, so seen holds just
  // the startup notify, the console text and the notify sent before the second answer, in order.
  EXPECT_EQ(seen, (QStringList{"thread-group-added", "console text\n", "thread-group-started"}));
}

TEST(GdbSession, CrashingOrSilentGdbEndsTheSessionWithAMessage) {
  QTemporaryDir dir;
  const struct {
    const char *Name;
    QByteArray Body;
    const char *Message;
  } cases[] = {
      {"crashes", "echo '(gdb) '; read -r line; kill -SEGV $$\n", "crashed"},
      {"exits", "echo '(gdb) '; read -r line; exit 3\n", "exit code 3"},
      // Reads commands and answers none of them.
      {"silent", "echo '(gdb) '; while read -r line; do :; done\n", "did not answer"},
  };
  for (const auto &c : cases) {
    TorlGdbSession session;
    session.SetGdbProgram(WriteScript(dir, c.Name, c.Body));
    // A 300 ms answer limit makes the silent script end the session quickly.
    session.SetAnswerTimeLimit(300);
    QString error;
    ASSERT_TRUE(session.Start("/bin/true", {}, &error)) << error.toStdString();
    bool ended = false;
    QString message;
    QObject::connect(&session, &TorlGdbSession::Ended, &session, [&](const QString &text) {
      ended = true;
      message = text;
    });
    bool answered = false;
    session.Command("-exec-run", [&](const TorlMiRecord &) { answered = true; });
    ASSERT_TRUE(WaitForEnd(ended)) << c.Name;
    EXPECT_FALSE(answered) << c.Name;
    EXPECT_TRUE(message.contains(QLatin1String(c.Message))) << c.Name << ": " << message.toStdString();
    // Whichever way gdb fails, the session ends inactive and the pending callback never runs.
    EXPECT_FALSE(session.IsActive()) << c.Name;
  }
}
