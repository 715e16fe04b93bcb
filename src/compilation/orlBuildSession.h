#pragma once
// One compile at a time, from its command line to its verdict: runs the compiler on a worker, parses
// each output line once into the message model, counts errors and warnings, and keeps the facts the
// output states (the linked file, the source files compiled).

#include "compilation/orlBackgroundCompilation.h"
#include "compilation/orlCompilerMessageModel.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class QTimer;

struct TorlBuildCommand {
  QString Program;
  // The compile mode's switches as arguments, and as the user wrote them (for the shown line).
  QStringList Switches;
  QString SwitchesText;
  // More switches after the mode's own (a debug build's "-g"), and a folder for everything the
  // compile writes ("-FE"); none when empty.
  QStringList ExtraSwitches;
  QString OutputFolder;
  bool BuildAll = false;
  // The program or library to compile, as an absolute path; the compiler runs in WorkingFolder.
  QString MainFile;
  QString WorkingFolder;

  QStringList Arguments() const;
  // The command line as shown: "PROGRAM" SWITCHES [EXTRA] [-FE"FOLDER"] [-B] "MAIN".
  QString Text() const;
};

class TorlBuildSession : public QObject, private IorlCompilerMessages {
  Q_OBJECT
public:
  explicit TorlBuildSession(QObject *parent = nullptr);
  // Waits for a running compile; its remaining lines and its end are then dropped.
  ~TorlBuildSession() override;

  // Starts the compile on a worker and returns at once; false while one runs. Counts and facts start
  // afresh; the messages too, unless KeepMessages is off.
  bool Start(const TorlBuildCommand &command);
  // Ends the compiler and everything it started; the output then closes with StoppedText().
  void Stop();
  void WaitForJob() { FJob.WaitForJob(); }
  bool IsRunning() const { return FJob.IsRunning(); }
  bool Stopped() const { return FJob.Stopped(); }
  static QString StoppedText() { return TorlBackgroundCompilation::StoppedText(); }

  // Off: lines are announced (LinesArrived) and counted but not kept, and Start leaves the model as
  // it is (a build from the command line keeps no list).
  void SetKeepMessages(bool keep) { FKeepMessages = keep; }
  bool KeepMessages() const { return FKeepMessages; }

  // Forgets the messages, counts and facts of the last compile; nothing happens while one runs.
  void Clear();

  TorlCompilerMessageModel *Messages() const { return FMessages; }
  const TorlBuildCommand &Command() const { return FCommand; }
  // Errors (fatal ones included) and warnings so far; the compiler's closing lines, which only repeat
  // that the compile failed, count only when no error came before them.
  int ErrorCount() const { return FErrorCount.load(); }
  int WarningCount() const { return FWarningCount.load(); }
  // The produced file as the "Linking " line named it, and as a path (a relative name is taken in
  // the folder the compiler ran in); empty when nothing was linked.
  QString LinkedFile() const;
  QString LinkedFilePath() const;
  // After a build on the side (a debug build into a folder of its own), the produced file stays the
  // one the compile before it named.
  void KeepLinkedFile(const QString &linkedFile);
  // The full path of a source file a "Compiling " line named, by its bare file name (any case); empty
  // when none was. The compiler's messages name a unit in a sub-folder without its folder.
  QString CompiledFile(const QString &fileName) const;

  // After the end: whether the compiler ran to its end, succeeded (exit code 0, no signal), and why
  // not (the start error, the signal, the exit code).
  bool Answered() const { return FAnswered; }
  bool Succeeded() const { return FSucceeded; }
  QString FailureText() const { return FFailureText; }

Q_SIGNALS:
  // Lines delivered to the main thread, in output order, unfiltered (empty ones too): the command
  // line, the compiler's lines, the program's own notes and the stopped text.
  void LinesArrived(const QStringList &lines);
  // The compile has ended and every line has arrived.
  void Finished();

private:
  // IorlCompilerMessages, on the main thread: a line of the background compilation's own.
  void AddLine(const QString &line) override;
  void FlushLines() override;

  // Worker side.
  void RunCompiler();
  // A line of the compiler's: counted, searched for facts and queued.
  void CompilerLine(const QString &line, bool complete);
  // A line of the session's own (the command, a start error): only queued.
  void Post(const QString &line);
  void Enqueue(const QString &line, TorlCompilerMessageRow &&row);
  // Main thread.
  void Deliver();
  void JobEnded();

  TorlBackgroundCompilation FJob;
  TorlCompilerMessageModel *FMessages;
  TorlBuildCommand FCommand;
  bool FKeepMessages = true;

  // Lines parsed on the worker and waiting for the main thread, which takes them every
  // DeliveryIntervalMs while a compile runs and at its end.
  static constexpr int DeliveryIntervalMs = 100;
  QMutex FQueueLock;
  std::vector<TorlCompilerMessageRow> FQueue;
  QStringList FQueueLines;
  // The queue's last block, emptied: handed back to the worker so that the queue keeps its room
  // instead of growing from nothing for every block.
  std::vector<TorlCompilerMessageRow> FSpareQueue;
  QTimer *FDeliveryTimer;

  std::atomic<int> FErrorCount{0};
  std::atomic<int> FWarningCount{0};
  mutable QMutex FFactsLock;
  QString FLinkedFile;
  QHash<QString, QString> FCompiledFiles;

  bool FAnswered = false;
  bool FSucceeded = false;
  QString FFailureText;
};
