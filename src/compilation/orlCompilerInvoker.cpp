#include "compilation/orlCompilerInvoker.h"

#include "compilation/orlLineSplitter.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "compilation/orlProcessGroup.h"

namespace {
// QProcess does not tell why a start failed; the likely system error is derived from the file.
int StartErrorNumber(const QString &program) {
  const QFileInfo info(program);
  if (!info.exists()) return ENOENT;
  if (info.isDir() || !info.isExecutable()) return EACCES;
  return ENOEXEC;
}

// A missing program "doesn't exist"; one that is there but does not start says why.
QString StartErrorText(const QString &program, const QString &commandLine, const QString &reason) {
  const QFileInfo info(program);
  if (!info.exists()) return commandLine + QStringLiteral(" doesn't exist.");
  const QString quoted = QLatin1Char('"') + program + QLatin1Char('"');
  if (info.isDir()) return QObject::tr("%1 is a folder, not a program.").arg(quoted);
  if (!info.isExecutable())
    return QObject::tr("%1 exists but cannot be executed: it is not marked as executable.").arg(quoted);
  return QObject::tr("%1 exists but cannot be executed: %2").arg(quoted, reason);
}
} // namespace

int TorlCompilerInvoker::Execute(const QString &program, const QStringList &arguments,
                                 const QString &workingFolder, const QString &commandLine,
                                 const TorlCompilerLineEvent &listener, QString *startError, int *endSignal) {
  if (endSignal) *endSignal = 0;
  TorlLineSplitter splitter;
  std::vector<TorlOutputLine> lines;
  auto deliver = [&](const QByteArray &bytes) {
    if (bytes.isEmpty()) return;
    lines.clear();
    splitter.Feed(bytes, lines);
    if (listener)
      for (const TorlOutputLine &line : lines)
        listener(line.Text, line.Complete);
  };

  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.setProgram(program);
  process.setArguments(arguments);
  PutInOwnProcessGroup(process);
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(-1)) {
    if (startError) *startError = StartErrorText(program, commandLine, process.errorString());
    return StartErrorNumber(program);
  }
  // Until this returns, Stop reaches the compiler's process group; on the way out it waits for a
  // stopped group to be gone.
  const TorlRunningProcessGroup group(process.processId());
  // Blocks until output arrives, so lines are handed on as soon as the compiler writes them. A verbose
  // compiler writes each line on its own; after a small read the next one waits a moment, so that
  // lines are taken (and passed on) by the thousand rather than one wake-up each. The pause is far
  // too short for the compiler to fill the pipe and wait for us.
  constexpr qint64 SmallRead = 16384;
  constexpr unsigned long GatherMs = 10;
  while (process.state() != QProcess::NotRunning) {
    if (!process.waitForReadyRead(-1)) break;
    const QByteArray bytes = process.readAll();
    deliver(bytes);
    if (bytes.size() < SmallRead) QThread::msleep(GatherMs);
  }
  process.waitForFinished(-1);
  deliver(process.readAll());
  // The last line may lack its line end; the output is over, so it is whole.
  lines.clear();
  splitter.Finish(lines);
  if (listener)
    for (const TorlOutputLine &line : lines)
      listener(line.Text, line.Complete);
  if (process.exitStatus() == QProcess::CrashExit) {
    // QProcess gives the signal's number as the exit code of a process a signal ended.
    if (endSignal) *endSignal = process.exitCode();
    return process.exitCode() != 0 ? process.exitCode() : -1;
  }
  return process.exitCode();
}

void TorlCompilerInvoker::Stop() {
  TorlRunningProcessGroup::Stop();
}

void TorlCompilerInvoker::ResetStop() {
  TorlRunningProcessGroup::ResetStop();
}

bool TorlCompilerInvoker::StopRequested() {
  return TorlRunningProcessGroup::StopRequested();
}

QString SignalDescription(int signalNumber) {
#ifdef Q_OS_UNIX
  if (const char *text = sigdescr_np(signalNumber)) {
    QString description = QString::fromUtf8(text);
    if (!description.isEmpty()) description[0] = description[0].toLower();
    return QStringLiteral("signal %1 (%2)").arg(signalNumber).arg(description);
  }
#endif
  return QStringLiteral("signal %1").arg(signalNumber);
}
