#include "compilation/orlBackgroundCompilation.h"

#include <QThread>

TorlBackgroundCompilation::TorlBackgroundCompilation(QObject *parent) : QObject(parent) {}

TorlBackgroundCompilation::~TorlBackgroundCompilation() {
  if (FThread)
    FThread->wait();
}

void TorlBackgroundCompilation::Start() {
  if (FThread) // the previous job's thread has returned by the time its end was delivered
    FThread->wait();
  FRunning = true;
  FThread.reset(QThread::create([this]() {
    try {
      if (OnExecute)
        OnExecute();
    } catch (...) {
      // A failed job ends quietly; its end handler still runs.
    }
    // Queued behind every line the job posted, so it arrives after them.
    QMetaObject::invokeMethod(this, &TorlBackgroundCompilation::JobEnded, Qt::QueuedConnection);
  }));
  FThread->setObjectName(QStringLiteral("BackgroundBuild"));
  FThread->start();
}

void TorlBackgroundCompilation::PostLine(const QString &line) {
  if (FRunning.load())
    QMetaObject::invokeMethod(
        this, [this, line]() { DeliverLine(line); }, Qt::QueuedConnection);
  else
    DeliverLine(line);
}

void TorlBackgroundCompilation::DeliverLine(const QString &line) {
  if (MessagesPanel)
    MessagesPanel->AddLine(line);
}

void TorlBackgroundCompilation::JobEnded() {
  FThread->wait();
  FThread.reset();
  FRunning = false;
  if (MessagesPanel)
    MessagesPanel->FlushLines();
  if (OnTerminated)
    OnTerminated();
}
