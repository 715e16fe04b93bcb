/*
 * Runs one compile at a time and carries its output to the main thread. RunCompiler runs on the
 * worker through the job's OnExecute hook and feeds each complete output line to CompilerLine.
 * CompilerLine parses the line, counts errors and warnings, and records the linked and compiled
 * file names under FFactsLock. It then queues the line under FQueueLock. Deliver drains that queue
 * on the main thread every DeliveryIntervalMs, and JobEnded drains the rest and emits Finished.
 */
#include "compilation/orlBuildSession.h"

#include "compilation/orlCompilerInvoker.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

QStringList TorlBuildCommand::Arguments() const {
  // Order matters: mode switches, extras, then "-FE" joined to the folder as one argument (folder
  // "out" gives "-FEout"), "-B", and the main file last.
  QStringList arguments = Switches + ExtraSwitches;
  if (!OutputFolder.isEmpty()) arguments << QStringLiteral("-FE") + OutputFolder;
  if (BuildAll) arguments << QStringLiteral("-B");
  arguments << MainFile;
  return arguments;
}

QString TorlBuildCommand::Text() const {
  // For display only: the switches appear as the user wrote them, while the program, output folder
  // and main file are quoted.
  QString text = QLatin1Char('"') + Program + QStringLiteral("\" ") + SwitchesText;
  for (const QString &extra : ExtraSwitches)
    text += QLatin1Char(' ') + extra;
  if (!OutputFolder.isEmpty()) text += QStringLiteral(" -FE\"") + OutputFolder + QLatin1Char('"');
  if (BuildAll) text += QStringLiteral(" -B");
  return text + QStringLiteral(" \"") + MainFile + QLatin1Char('"');
}

namespace {
// "There were 1 errors compiling module, stopping", "Compilation aborted", "/usr/bin/ppcx64 returned
// an error exitcode": the lines with which the compiler ends a failed compile.
bool IsClosingFailureLine(const QString &text) {
  return (text.startsWith(QLatin1String("There were ")) &&
          text.contains(QLatin1String(" compiling module"))) ||
         text == QLatin1String("Compilation aborted") ||
         text.endsWith(QLatin1String("returned an error exitcode"));
}
} // namespace

TorlBuildSession::TorlBuildSession(QObject *parent)
    : QObject(parent), FMessages(new TorlCompilerMessageModel(this)), FDeliveryTimer(new QTimer(this)) {
  // The main thread fetches the lines on a steady beat rather than being woken for each burst: a
  // verbose compile writes thousands of lines a second, a person reads a few.
  FDeliveryTimer->setInterval(DeliveryIntervalMs);
  connect(FDeliveryTimer, &QTimer::timeout, this, &TorlBuildSession::Deliver);
  // OnExecute runs RunCompiler on the worker; OnTerminated runs JobEnded once the job is over.
  FJob.MessagesPanel = this;
  FJob.OnExecute = [this]() { RunCompiler(); };
  FJob.OnTerminated = [this]() { JobEnded(); };
}

TorlBuildSession::~TorlBuildSession() {
  // Waiting here keeps the worker's lambdas, which capture this, from running after the session is
  // gone.
  FJob.WaitForJob();
}

bool TorlBuildSession::Start(const TorlBuildCommand &command) {
  if (FJob.IsRunning()) return false;
  FCommand = command;
  FErrorCount = 0;
  FWarningCount = 0;
  {
    QMutexLocker lock(&FFactsLock);
    FLinkedFile.clear();
    FCompiledFiles.clear();
  }
  FAnswered = false;
  FSucceeded = false;
  FFailureText.clear();
  // With KeepMessages off, the model keeps what it holds, but counts and facts still reset.
  if (FKeepMessages) FMessages->Clear();
  FDeliveryTimer->start();
  FJob.Start();
  return true;
}

void TorlBuildSession::Stop() {
  FJob.Stop();
}

void TorlBuildSession::Clear() {
  if (FJob.IsRunning()) return;
  FMessages->Clear();
  FErrorCount = 0;
  FWarningCount = 0;
  QMutexLocker lock(&FFactsLock);
  FLinkedFile.clear();
  FCompiledFiles.clear();
}

QString TorlBuildSession::LinkedFile() const {
  QMutexLocker lock(&FFactsLock);
  return FLinkedFile;
}

void TorlBuildSession::KeepLinkedFile(const QString &linkedFile) {
  QMutexLocker lock(&FFactsLock);
  FLinkedFile = linkedFile;
}

QString TorlBuildSession::LinkedFilePath() const {
  const QString linked = LinkedFile();
  // A relative name is resolved in the working folder: "hello" with WorkingFolder "/src" gives
  // "/src/hello".
  if (linked.isEmpty() || QFileInfo(linked).isAbsolute()) return linked;
  return QDir(FCommand.WorkingFolder).filePath(linked);
}

QString TorlBuildSession::CompiledFile(const QString &fileName) const {
  QMutexLocker lock(&FFactsLock);
  // Keys are stored lowercased, so "Unit1.PAS" finds "unit1.pas".
  return FCompiledFiles.value(fileName.toLower());
}

void TorlBuildSession::RunCompiler() {
  Post(FCommand.Text());
  QString startError;
  int endSignal = 0;
  const QString programName = QFileInfo(FCommand.Program).fileName();
  const int exitCode = TorlCompilerInvoker::Execute(
      FCommand.Program, FCommand.Arguments(), FCommand.WorkingFolder, FCommand.Text(),
      [this](const QString &line, bool complete) { CompilerLine(line, complete); }, &startError, &endSignal);
  QString failure;
  // The start error wins, then a signal not caused by Stop, then the exit code. A stopped compile
  // ends with a signal, and Execute returns that signal's number, so the exit-code branch names
  // it.
  if (!startError.isEmpty()) {
    Post(startError);
    failure = startError;
  } else if (endSignal != 0 && !TorlCompilerInvoker::StopRequested()) {
    // A crash is not an exit code: say which signal ended the compiler, in the output too.
    failure = programName + QStringLiteral(" was ended by ") + SignalDescription(endSignal);
    Post(failure);
  } else if (exitCode != 0) {
    failure = tr("%1 exited with code %2").arg(programName, QString::number(exitCode));
  }
  const QString linked = LinkedFilePath();
  if (!linked.isEmpty() && QFileInfo(linked).isFile())
    Post(tr("Size = %1 bytes").arg(QFileInfo(linked).size()));
  // Read on the main thread once the job has ended.
  FFailureText = failure;
  // A signal forbids success even if the exit code reads 0.
  FSucceeded = exitCode == 0 && endSignal == 0;
  FAnswered = true;
}

void TorlBuildSession::CompilerLine(const QString &line, bool complete) {
  // Only whole lines are counted, searched and queued; an unfinished piece is ignored here.
  if (!complete) return;
  TorlCompilerMessageRow row = TorlCompilerMessageModel::ParseLine(line);
  const TorlCompilerMessageKind kind = row.Message.Kind;
  if (kind == TorlCompilerMessageKind::Error || kind == TorlCompilerMessageKind::Fatal) {
    // With one real error, "Compilation aborted" and "There were 1 errors…" add nothing, so the
    // count stays 1. A compile whose only error line is a closing one still counts 1.
    if (!IsClosingFailureLine(row.Message.Text) || FErrorCount.load() == 0) ++FErrorCount;
  } else if (kind == TorlCompilerMessageKind::Warning) {
    ++FWarningCount;
  } else if (kind == TorlCompilerMessageKind::None) {
    // Verbose output (-vr, -va) stamps the time before the line; the produced file is still named.
    const QStringView text = TorlCompilerMessageParser::WithoutTimeStamp(row.Line);
    // "Linking " is 8 characters long, so the rest of the line is the produced file.
    if (text.left(8).compare(QLatin1String("Linking "), Qt::CaseInsensitive) == 0) {
      QMutexLocker lock(&FFactsLock);
      FLinkedFile = text.mid(8).toString();
    } else if (text.startsWith(u"Compiling ")) {
      // "Compiling " is 10 characters long.
      const QString name = text.mid(10).toString();
      const QString path = QDir::cleanPath(QDir(FCommand.WorkingFolder).absoluteFilePath(name));
      QMutexLocker lock(&FFactsLock);
      // The key is the bare file name in lower case; the value is the cleaned absolute path.
      FCompiledFiles.insert(QFileInfo(name).fileName().toLower(), path);
    }
  }
  Enqueue(line, std::move(row));
}

void TorlBuildSession::Post(const QString &line) {
  Enqueue(line, TorlCompilerMessageModel::ParseLine(line));
}

void TorlBuildSession::Enqueue(const QString &line, TorlCompilerMessageRow &&row) {
  QMutexLocker lock(&FQueueLock);
  FQueueLines.append(line);
  // An empty line is still announced through LinesArrived but gets no model row, so the two queues
  // can differ in length.
  if (!line.isEmpty()) FQueue.push_back(std::move(row));
}

void TorlBuildSession::Deliver() {
  // Swapping with the spare hands the worker an empty vector that keeps its earlier capacity.
  std::vector<TorlCompilerMessageRow> &rows = FSpareQueue; // empty, as every call leaves it
  QStringList lines;
  {
    QMutexLocker lock(&FQueueLock);
    rows.swap(FQueue);
    lines.swap(FQueueLines);
  }
  // Every row arrives with a line, so no lines means no rows either.
  if (lines.isEmpty()) return;
  if (FKeepMessages) FMessages->Append(rows);
  // Append already empties the rows; this clear covers the case where messages are not kept, so
  // the spare stays empty.
  rows.clear();
  Q_EMIT LinesArrived(lines);
}

void TorlBuildSession::AddLine(const QString &line) {
  // Whatever the worker posted comes first.
  Deliver();
  if (FKeepMessages) FMessages->AppendLine(line);
  Q_EMIT LinesArrived({line});
}

void TorlBuildSession::FlushLines() {
  Deliver();
  // Shows at once every row the model still holds back.
  FMessages->Flush();
}

void TorlBuildSession::JobEnded() {
  // The timer stops first so that no tick runs after the final drain. Flush then lets the view
  // hold every row before Finished is emitted.
  FDeliveryTimer->stop();
  Deliver();
  FMessages->Flush();
  Q_EMIT Finished();
}
