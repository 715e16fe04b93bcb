#include "compilation/orlBackgroundCompilation.h"

#include "compilation/orlCompilerInvoker.h"

#include <QThread>

TorlBackgroundCompilation::TorlBackgroundCompilation(QObject *parent) : QObject(parent) {}

TorlBackgroundCompilation::~TorlBackgroundCompilation() {
  WaitForJob();
}

void TorlBackgroundCompilation::WaitForJob() {
  if (FThread) FThread->wait();
}

void TorlBackgroundCompilation::Start() {
  if (FThread) // the previous job's thread has returned by the time its end was delivered
    FThread->wait();
  FRunning = true;
  ClearStop();
  FThread.reset(QThread::create([this]() {
    try {
      if (OnExecute) OnExecute();
    } catch (...) {
      // A failed job ends quietly; its end handler still runs.
    }
    // Queued behind every line the job posted, so it arrives after them.
    QMetaObject::invokeMethod(this, &TorlBackgroundCompilation::JobEnded, Qt::QueuedConnection);
  }));
  FThread->setObjectName(QStringLiteral("BackgroundBuild"));
  FThread->start();
}

void TorlBackgroundCompilation::Stop() {
  if (!FRunning.load()) return;
  FStopped = true;
  TorlCompilerInvoker::Stop();
}

void TorlBackgroundCompilation::ClearStop() {
  FStopped = false;
  TorlCompilerInvoker::ResetStop();
}

QString TorlBackgroundCompilation::StoppedText() {
  return tr("Compilation stopped.");
}

void TorlBackgroundCompilation::PostLine(const QString &line) {
  if (!FRunning.load()) {
    DeliverLine(line);
    return;
  }
  bool queueDelivery = false;
  {
    std::lock_guard lock(FQueueLock);
    FQueue.append(line);
    queueDelivery = !FDeliveryQueued;
    FDeliveryQueued = true;
  }
  if (queueDelivery)
    QMetaObject::invokeMethod(this, &TorlBackgroundCompilation::DeliverQueuedLines, Qt::QueuedConnection);
}

void TorlBackgroundCompilation::DeliverQueuedLines() {
  QStringList lines;
  {
    std::lock_guard lock(FQueueLock);
    lines.swap(FQueue);
    FDeliveryQueued = false;
  }
  for (const QString &line : std::as_const(lines))
    DeliverLine(line);
}

void TorlBackgroundCompilation::DeliverLine(const QString &line) {
  if (MessagesPanel) MessagesPanel->AddLine(line);
}

void TorlBackgroundCompilation::JobEnded() {
  FThread->wait();
  FThread.reset();
  // Whatever the job posted last is delivered before its end.
  DeliverQueuedLines();
  FRunning = false;
  if (FStopped) DeliverLine(StoppedText());
  if (MessagesPanel) MessagesPanel->FlushLines();
  if (OnTerminated) OnTerminated();
}
