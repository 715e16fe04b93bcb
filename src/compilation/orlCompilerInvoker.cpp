#include "compilation/orlCompilerInvoker.h"

#include "compilation/orlLineSplitter.h"

#include <QFileInfo>
#include <QProcess>
#include <cerrno>

#include "compilation/orlProcessGroup.h"

namespace {
// QProcess does not tell why a start failed; the likely system error is derived from the file.
int StartErrorNumber(const QString &program) {
  const QFileInfo info(program);
  if (!info.exists()) return ENOENT;
  if (info.isDir() || !info.isExecutable()) return EACCES;
  return ENOEXEC;
}
} // namespace

int TorlCompilerInvoker::Execute(const QString &program, const QStringList &arguments,
                                 const QString &workingFolder, const QString &commandLine,
                                 QString *startError) {
  // Copied once: the listener stays the same for the whole run even if someone reassigns it.
  const TorlCompilerLineEvent listener = OnCompilerLine;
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
    if (startError) *startError = commandLine + QStringLiteral(" doesn't exist.");
    return StartErrorNumber(program);
  }
  // Until this returns, Stop reaches the compiler's process group; on the way out it waits for a
  // stopped group to be gone.
  const TorlRunningProcessGroup group(process.processId());
  // Blocks until output arrives, so lines are handed on as soon as the compiler writes them.
  while (process.state() != QProcess::NotRunning) {
    if (process.waitForReadyRead(-1))
      deliver(process.readAll());
    else
      break;
  }
  process.waitForFinished(-1);
  deliver(process.readAll());
  if (process.exitStatus() == QProcess::CrashExit) return process.exitCode() != 0 ? process.exitCode() : -1;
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
