/*
 * Runs gdb as a child process on its machine interface and matches each answer to its command by
 * token. Command writes a token-prefixed line and queues a pending entry. ReadOutput cuts standard
 * output into lines for HandleLine, which takes answered entries off the queue, calls their
 * callbacks and turns async records into signals. One single-shot timer runs while any command
 * waits. Its timeout, gdb's exit or crash, or a failed start all lead to Finish, which emits Ended
 * at most once; FEnding and FQuitting mark ends that were asked for.
 */
#include "debugger/orlGdbSession.h"

#include "debugger/orlProcessTree.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

// The traffic with gdb, for QT_LOGGING_RULES="orl.gdb.debug=true".
Q_LOGGING_CATEGORY(lcGdb, "orl.gdb", QtWarningMsg)

namespace {

QString Tr(const char *text) {
  return QCoreApplication::translate("orlGdbSession", text);
}

} // namespace

TorlGdbSession::TorlGdbSession(QObject *parent) : QObject(parent) {
  FAnswerTimer.setSingleShot(true);
  // The timer runs from the send, when the queue was empty, or from the previous answer, so the
  // limit applies to each answer in turn; the message names the oldest waiting command.
  connect(&FAnswerTimer, &QTimer::timeout, this, [this] {
    if (FPending.empty()) return;
    Kill(Tr("gdb did not answer \"%1\" in %2 seconds; the debug session was ended.")
             .arg(FPending.front().Command)
             .arg(FTimeLimit / 1000.0));
  });
  connect(&FProcess, &QProcess::readyReadStandardOutput, this, &TorlGdbSession::ReadOutput);
  connect(&FProcess, &QProcess::readyReadStandardError, this, [this] {
    const QByteArray text = FProcess.readAllStandardError();
    for (const QByteArray &line : text.split('\n'))
      if (!line.trimmed().isEmpty()) Q_EMIT OtherOutput(QString::fromUtf8(line));
  });
  connect(&FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only a failed start ends the session here; a crash is also reported by finished, which ends
    // it there.
    if (error == QProcess::FailedToStart) Finish(Tr("gdb could not be started. %1").arg(InstallHint()));
  });
  connect(&FProcess, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
    // Lines gdb wrote just before it exited are still handled before Ended.
    ReadOutput();
    if (FQuitting || FEnding)
      Finish(FEndMessage);
    else if (status == QProcess::CrashExit)
      Finish(Tr("gdb crashed; the debug session was ended."));
    else
      Finish(Tr("gdb ended unexpectedly (exit code %1); the debug session was ended.").arg(code));
  });
}

TorlGdbSession::~TorlGdbSession() {
  // Nothing the session started may outlive it.
  FEnded = true;
  // FEnded is set first, so a finished signal during the wait makes Finish return without emitting
  // Ended.
  KillInferior();
  if (FProcess.state() != QProcess::NotRunning) {
    FProcess.kill();
    FProcess.waitForFinished(2000);
  }
}

QString TorlGdbSession::InstallHint() {
  return Tr("Debugging needs the GNU debugger: install the package gdb (sudo apt install gdb).");
}

bool TorlGdbSession::Start(const QString &program, const QStringList &arguments, QString *error) {
  // A name with a slash is used as a path only when that file is executable; any other name is
  // looked up on PATH. An empty result means gdb was not found.
  const QString gdb = FGdbProgram.contains(u'/')
                          ? (QFileInfo(FGdbProgram).isExecutable() ? FGdbProgram : QString())
                          : QStandardPaths::findExecutable(FGdbProgram);
  if (gdb.isEmpty()) {
    if (error) *error = Tr("gdb was not found. %1").arg(InstallHint());
    return false;
  }
  FProcess.setProgram(gdb);
  FProcess.setArguments(QStringList{QStringLiteral("--interpreter=mi3"), QStringLiteral("-q"),
                                    QStringLiteral("-nx"), QStringLiteral("--args"), program} +
                        arguments);
  FProcess.start();
  if (!FProcess.waitForStarted(10000)) {
    if (error) *error = Tr("gdb could not be started: %1").arg(FProcess.errorString());
    // Marks the session over without Ended: Kill, Quit and Finish all return at once afterwards.
    FEnded = true;
    return false;
  }
  return true;
}

bool TorlGdbSession::Command(const QString &command, TAnswer answer) {
  if (!IsActive()) return false;
  // Tokens start at 1 and only grow, which lets HandleLine drop older entries by comparison. Token
  // 7 with "-exec-next" is sent as "7-exec-next".
  const qint64 token = FNextToken++;
  FPending.push_back({token, command, std::move(answer)});
  qCDebug(lcGdb).noquote() << "<-" << token << command;
  FProcess.write(QByteArray::number(token) + command.toUtf8() + '\n');
  ArmTimer();
  return true;
}

// A running timer is never restarted here, so a stream of new commands cannot push back the
// deadline of the oldest one.
void TorlGdbSession::ArmTimer() {
  if (FPending.empty())
    FAnswerTimer.stop();
  else if (!FAnswerTimer.isActive())
    FAnswerTimer.start(FTimeLimit);
}

void TorlGdbSession::ReadOutput() {
  FBuffer += FProcess.readAllStandardOutput();
  qsizetype start = 0;
  for (;;) {
    const qsizetype end = FBuffer.indexOf('\n', start);
    if (end < 0) break;
    // Only whole lines are handled; a trailing partial line stays in FBuffer for the next read.
    const QByteArray line = FBuffer.mid(start, end - start);
    start = end + 1;
    HandleLine(line);
    // Once a callback or signal handler has ended the session, no further line is handled.
    if (FEnded) return;
  }
  FBuffer.remove(0, start);
}

void TorlGdbSession::HandleLine(const QByteArray &line) {
  qCDebug(lcGdb).noquote() << "->" << line;
  TorlMiRecord record;
  if (!TorlGdbMiParser::ParseLine(line, record)) {
    if (!line.trimmed().isEmpty()) Q_EMIT OtherOutput(QString::fromUtf8(line));
    return;
  }
  switch (record.Kind) {
  case TorlMiRecord::TKind::Prompt:
    return;
  case TorlMiRecord::TKind::Result: {
    // A result without a token answers no command sent here.
    if (record.Token < 0) return;
    // Answers come in the order of the commands; one without a pending command is dropped.
    while (!FPending.empty() && FPending.front().Token < record.Token)
      FPending.pop_front();
    // With tokens 3, 4 and 5 pending, an answer for 4 drops 3 without its callback and hands the
    // record to 4's. An answer for 2 leaves the queue as it is.
    if (FPending.empty() || FPending.front().Token != record.Token) return;
    TPending pending = std::move(FPending.front());
    FPending.pop_front();
    // Stopping first makes ArmTimer restart the full limit for the next waiting command.
    FAnswerTimer.stop();
    ArmTimer();
    // The entry is off the queue before its callback runs, so the callback may send commands or
    // end the session.
    if (pending.Answer) pending.Answer(record);
    return;
  }
  case TorlMiRecord::TKind::NotifyAsync:
    // The pid is kept so that KillInferior can reach the program and the processes it started.
    if (record.Class == QLatin1String("thread-group-started"))
      FInferiorPid = record.Results.Get(QStringLiteral("pid")).toLongLong();
    else if (record.Class == QLatin1String("thread-group-exited"))
      FInferiorPid = 0;
    break;
  case TorlMiRecord::TKind::ExecAsync:
    if (record.Class == QLatin1String("stopped")) {
      // Returning here keeps these records from being emitted a second time below.
      Q_EMIT RecordReceived(record);
      Q_EMIT Stopped(record.Results);
      return;
    }
    if (record.Class == QLatin1String("running")) {
      Q_EMIT RecordReceived(record);
      Q_EMIT Running();
      return;
    }
    break;
  default:
    break;
  }
  Q_EMIT RecordReceived(record);
}

void TorlGdbSession::KillInferior() {
  // With the processes the program started: gdb follows the program only, its children would live on.
  if (FInferiorPid > 0) orlProcessTree::Kill(FInferiorPid);
  FInferiorPid = 0;
}

void TorlGdbSession::Kill(const QString &message) {
  if (FEnded) return;
  // FEnding makes IsActive false at once and makes the finished handler report message rather than
  // an unexpected exit.
  FEnding = true;
  FEndMessage = message;
  FAnswerTimer.stop();
  KillInferior();
  if (FProcess.state() != QProcess::NotRunning)
    FProcess.kill(); // finished follows and ends the session
  else
    Finish(message);
}

void TorlGdbSession::Quit() {
  if (FEnded || FEnding) return;
  FQuitting = true;
  KillInferior();
  FProcess.write("-gdb-exit\n");
  FProcess.closeWriteChannel();
  // gdb that does not go within the time limit is killed.
  QTimer::singleShot(FTimeLimit, this, [this] {
    if (!FEnded) Kill();
  });
}

void TorlGdbSession::Finish(const QString &message) {
  // Waiting commands are dropped without their callbacks being called.
  if (FEnded) return;
  FEnded = true;
  FAnswerTimer.stop();
  KillInferior();
  FPending.clear();
  Q_EMIT Ended(message);
}
