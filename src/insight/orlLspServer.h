#pragma once
// The Pascal language server: reads Language Server Protocol messages from a file descriptor,
// answers them from a code insight engine on a worker thread, and writes only protocol to its
// output. Requests run in the order they came; a $/cancelRequest stops one that waits or runs.

#include "insight/orlInsightEngine.h"
#include "insight/orlLspDocuments.h"
#include "insight/orlLspFraming.h"
#include "insight/orlJsonRpc.h"

#include <QHash>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;
class QTimer;

class TorlLspServer : public QObject {
  Q_OBJECT

public:
  TorlLspServer(int input, int output, QObject *parent = nullptr);
  ~TorlLspServer() override;

  void Start();

Q_SIGNALS:
  // The session is over: 0 after shutdown and exit, 1 for an exit (or the input's end) without
  // shutdown.
  void Finished(int exitCode);

private:
  using TAnswer = std::function<QJsonValue(TorlInsightEngine *, const TorlCancelFlag &)>;
  struct TJob {
    bool IsRequest = false;
    QJsonValue Id;
    QString Key;
    std::shared_ptr<TorlCancelFlag> Cancel;
    TAnswer Answer;                                 // a request's answer
    std::function<void(TorlInsightEngine *)> Apply; // a notification's effect
  };

  void ReadInput();
  void HandleBody(const QByteArray &body);
  void HandleRequest(const TorlJsonRpcMessage &message);
  void Initialize(const TorlJsonRpcMessage &message, const QJsonObject &params);
  void AnswerQuery(const TorlJsonRpcMessage &message, const QJsonObject &params);
  void HandleNotification(const TorlJsonRpcMessage &message);
  void Cancel(const QJsonValue &id);
  void Queue(TJob job);
  void QueueRequest(const TorlJsonRpcMessage &message, TAnswer answer);
  void QueueEngine(std::function<void(TorlInsightEngine *)> apply);
  void Finish(int exitCode, bool answerWaiting = false);

  void Work();
  void Write(const QByteArray &body);
  static void Log(const QString &message);

  int FInput, FOutput;
  QSocketNotifier *FNotifier = nullptr;
  QTimer *FParentWatch = nullptr;
  TorlLspFrameReader FReader;
  TorlLspDocuments FDocuments;
  TorlInsightOptions FOptions;
  bool FInitialized = false, FShutdown = false, FFinished = false;
  // Jobs of one read are handed over together, so a cancellation that came with its request in
  // the same read stops it before it starts.
  std::vector<TJob> FBatch;

  std::mutex FMutex;
  std::condition_variable FWake;
  std::deque<TJob> FQueue;
  QHash<QString, std::shared_ptr<TorlCancelFlag>> FActive; // requests queued or running, by id
  bool FStopping = false;
  std::mutex FWriteMutex;
  std::thread FWorker;

  // Worker thread only.
  std::unique_ptr<TorlInsightEngine> FEngine;
  std::vector<TorlCompletionItem> FLastCompletion;
  int FLastCompletionSerial = 0;
};
