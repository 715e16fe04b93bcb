#pragma once
// Runs a compile job on a worker thread and carries its output lines back to the main thread.

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

// Where the lines of a job end up (the compiler messages panel).
class IorlCompilerMessages {
public:
  virtual ~IorlCompilerMessages() = default;
  virtual void AddLine(const QString &line) = 0;
  // Shows every line added so far; a target may batch its repaints between calls.
  virtual void FlushLines() {}
};

class TorlBackgroundCompilation : public QObject {
  Q_OBJECT
public:
  explicit TorlBackgroundCompilation(QObject *parent = nullptr);
  // Waits for a running job: its lines and end are then dropped.
  ~TorlBackgroundCompilation() override;

  // Where lines go; none drops them (a build from the command line). Not owned.
  IorlCompilerMessages *MessagesPanel = nullptr;
  // The job; runs on the worker thread.
  std::function<void()> OnExecute;
  // Runs on the main thread after the job has returned and all its lines have been delivered.
  std::function<void()> OnTerminated;

  // Runs OnExecute on a new worker thread named "BackgroundBuild" and returns at once. The owner
  // starts no second job while one runs.
  void Start();
  // Hands a line to the panel: while a job runs it is queued to the main thread behind the lines
  // posted before it; otherwise it is added at once. Callable from the worker and the main thread.
  void PostLine(const QString &line);
  bool IsRunning() const { return FRunning.load(); }
  // Blocks until a running job has returned; its remaining lines and its end are not delivered.
  void WaitForJob();

  // Ends the running job's compiler and every process it started (see TorlCompilerInvoker::Stop).
  // The job's end then lists StoppedText() after its lines, and Stopped() answers true until the
  // next Start, so that the owner treats the end as no failure. Nothing happens without a job.
  void Stop();
  bool Stopped() const { return FStopped.load(); }
  static QString StoppedText();

private:
  void DeliverLine(const QString &line);
  void DeliverQueuedLines();
  void JobEnded();
  void ClearStop();

  std::unique_ptr<QThread> FThread;
  std::atomic<bool> FRunning{false};
  std::atomic<bool> FStopped{false};
  // Lines posted while a job runs, in posting order. One delivery is queued to the main thread when
  // the first line arrives and takes every line posted until it runs, so a burst of lines costs a
  // few wake-ups of the main thread rather than one per line.
  std::mutex FQueueLock;
  QStringList FQueue;
  bool FDeliveryQueued = false;
};
