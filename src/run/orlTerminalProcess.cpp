#include "run/orlTerminalProcess.h"

#include "run/orlPseudoTerminal.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {
// How long a stopped program may take to end on SIGTERM before it is killed.
constexpr int StopGraceMs = 2000;

QString Tr(const char *text) {
  return QCoreApplication::translate("orlTerminalProcess", text);
}
} // namespace

TorlTerminalProcess::TorlTerminalProcess(QObject *parent) : QObject(parent), FKillTimer(new QTimer(this)) {
  FKillTimer->setSingleShot(true);
  FKillTimer->setInterval(StopGraceMs);
  connect(FKillTimer, &QTimer::timeout, this, [this]() {
#ifdef Q_OS_UNIX
    // Also when the program itself has ended: what it started may have ignored SIGTERM.
    if (FStopped > 0) ::kill(-pid_t(FStopped), SIGKILL);
#endif
    FStopped = 0;
  });
}

TorlTerminalProcess::~TorlTerminalProcess() {
#ifdef Q_OS_UNIX
  if (FStopped > 0) ::kill(-pid_t(FStopped), SIGKILL);
#endif
  if (IsRunning()) {
#ifdef Q_OS_UNIX
    ::kill(-pid_t(FSession), SIGKILL);
#endif
    FProcess->disconnect(this);
    FProcess->waitForFinished(StopGraceMs);
  }
}

bool TorlTerminalProcess::IsRunning() const {
  return FProcess && FProcess->state() != QProcess::NotRunning;
}

qint64 TorlTerminalProcess::ProcessId() const {
  return IsRunning() ? FProcess->processId() : 0;
}

bool TorlTerminalProcess::Start(const QString &program, const QStringList &arguments, const QString &folder,
                                QString *error) {
  if (IsRunning()) {
    if (error) *error = Tr("A program is still running in the Output panel.");
    return false;
  }
#ifdef Q_OS_UNIX
  auto terminal = std::make_unique<TorlPseudoTerminal>();
  if (!terminal->Open(error, true)) return false;
  connect(terminal.get(), &TorlPseudoTerminal::Output, this, &TorlTerminalProcess::Output);
  // Taken before the fork: the child only opens it.
  const QByteArray slave = terminal->SlaveName().toLocal8Bit();
  // The last program's process may be the one whose end is being reported right now.
  if (FProcess) {
    FProcess->disconnect(this);
    FProcess->deleteLater();
  }
  FProcess = new QProcess(this);
  FProcess->setProgram(program);
  FProcess->setArguments(arguments);
  FProcess->setWorkingDirectory(folder);
  FProcess->setStandardInputFile(QProcess::nullDevice());
  FProcess->setStandardOutputFile(QProcess::nullDevice());
  FProcess->setStandardErrorFile(QProcess::nullDevice());
  FProcess->setChildProcessModifier([slave]() {
    // A session of its own, with the terminal as its controlling terminal and standard files.
    ::setsid();
    const int fd = ::open(slave.constData(), O_RDWR);
    if (fd < 0) ::_exit(127);
    ::ioctl(fd, TIOCSCTTY, 0);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    if (fd > 2) ::close(fd);
  });
  connect(FProcess, &QProcess::finished, this, &TorlTerminalProcess::ProcessEnded);
  FTerminal = std::move(terminal);
  FProcess->start();
  if (!FProcess->waitForStarted()) {
    if (error) *error = Tr("The program %1 could not be started: %2").arg(program, FProcess->errorString());
    FProcess->disconnect(this);
    FTerminal.reset();
    return false;
  }
  FSession = FProcess->processId();
  return true;
#else
  Q_UNUSED(program)
  Q_UNUSED(arguments)
  Q_UNUSED(folder)
  if (error) *error = Tr("The Output panel cannot run programs on this system.");
  return false;
#endif
}

void TorlTerminalProcess::Write(const QByteArray &bytes) {
  if (IsRunning() && FTerminal) FTerminal->Write(bytes);
}

void TorlTerminalProcess::Stop() {
#ifdef Q_OS_UNIX
  if (!IsRunning() || FSession <= 0) return;
  FStopped = FSession;
  ::kill(-pid_t(FSession), SIGTERM);
  FKillTimer->start();
#endif
}

void TorlTerminalProcess::ProcessEnded() {
  // What the program wrote just before it ended is still in the terminal.
  if (FTerminal) FTerminal->Read();
#ifdef Q_OS_UNIX
  // As when a terminal closes: what the program left running in its session is hung up on.
  if (FSession > 0) ::kill(-pid_t(FSession), SIGHUP);
#endif
  FSession = 0;
  const bool crashed = FProcess->exitStatus() == QProcess::CrashExit;
  const int code = FProcess->exitCode();
  FTerminal.reset();
  Q_EMIT Finished(code, crashed);
}
