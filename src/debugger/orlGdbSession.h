#pragma once
// gdb in its own process, talked to over its machine interface without ever waiting for it:
// commands carry tokens and their answers come back to the callback given with the command.
// Each command must be answered (^done, ^running, ^error) within a time limit; how long the
// debugged program runs before it stops is never limited. When gdb crashes, exits or does not
// answer in time, the debugged program and gdb are killed and Ended reports why.

#include "debugger/orlGdbMiRecord.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class TorlGdbSession : public QObject {
  Q_OBJECT
public:
  using TAnswer = std::function<void(const TorlMiRecord &)>;

  explicit TorlGdbSession(QObject *parent = nullptr);
  ~TorlGdbSession() override;

  // The gdb program (a name looked up on PATH or a path); "gdb" when not set.
  void SetGdbProgram(const QString &program) { FGdbProgram = program; }
  void SetAnswerTimeLimit(int milliseconds) { FTimeLimit = milliseconds; }
  int AnswerTimeLimit() const { return FTimeLimit; }

  // Starts gdb on the program (arguments are the program's; gdb quotes them for the shell it
  // starts the program through); false and a message when gdb cannot be found or started.
  bool Start(const QString &program, const QStringList &arguments, QString *error);
  bool IsActive() const {
    return FProcess.state() != QProcess::NotRunning && !FEnding && !FQuitting && !FEnded;
  }

  // Sends a command (without token or line end); the answer goes to answer. Ignored, with false,
  // when the session is not active.
  bool Command(const QString &command, TAnswer answer = {});

  // The debugged program's process, from gdb's notice; 0 before it starts and after it ends.
  qint64 InferiorProcessId() const { return FInferiorPid; }
  qint64 GdbProcessId() const { return FProcess.processId(); }

  // Ends the session now: the debugged program and gdb are killed. Ended follows with message.
  void Kill(const QString &message = QString());
  // Asks gdb to exit (and kills the program); Ended follows, with an empty message.
  void Quit();

  // For messages: how gdb is installed on this system.
  static QString InstallHint();

Q_SIGNALS:
  // Every asynchronous and stream record, in order.
  void RecordReceived(const TorlMiRecord &record);
  // *stopped with its results (reason, frame, ...).
  void Stopped(const TorlMiValue &results);
  void Running();
  // The session is over; an empty message for an ordinary end.
  void Ended(const QString &message);
  // Lines on gdb's output that are not MI records.
  void OtherOutput(const QString &line);

private:
  struct TPending {
    qint64 Token;
    QString Command;
    TAnswer Answer;
  };
  void ReadOutput();
  void HandleLine(const QByteArray &line);
  void Finish(const QString &message);
  void KillInferior();
  void ArmTimer();

  QString FGdbProgram = QStringLiteral("gdb");
  QProcess FProcess;
  QByteArray FBuffer;
  std::deque<TPending> FPending;
  qint64 FNextToken = 1;
  int FTimeLimit = 15000;
  QTimer FAnswerTimer;
  qint64 FInferiorPid = 0;
  bool FEnding = false;
  bool FEnded = false;
  bool FQuitting = false;
  QString FEndMessage;
};
