/*
 * Runs a language server as a child process and speaks the Language Server Protocol with it
 * through framed JSON-RPC on the process's standard input and output. The client moves between
 * NotStarted, Starting, Running, WaitingToRestart and Failed. Opening a document or making a
 * request starts the server, and requests made before initialize is answered wait in FUnsent. A
 * server that ends is restarted after a delay that doubles with each quick crash. Open documents
 * carry a version and queued edits, which go out as didOpen and batched didChange; each
 * TorlLspReply ends at most once, either Finished with a result or Dropped, and a reply about a
 * document edited since it was asked is dropped.
 */
#include "insight/orlLspClient.h"

#include "insight/orlJsonRpc.h"
#include "insight/orlLspDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>

namespace {

const QString Uri = QStringLiteral("uri");

// Edits are sent in bursts: typing queues them, and they go out once the keys pause (or at once
// when a request needs the server to see them).
constexpr int ChangeDelayMs = 150;

QJsonObject TextDocument(const QString &path) {
  return {{Uri, TorlLspDocuments::UriFromPath(path)}};
}

} // namespace

// ---- TorlLspReply ----

TorlLspReply::TorlLspReply(TorlLspClient *client, QString method, QString document, int version)
    : QObject(client), FClient(client), FMethod(std::move(method)), FDocument(std::move(document)),
      FVersion(version) {}

// Abort also sends a cancel to the server, since a request already sent may still be in progress
// there. A reply that has already ended is left alone.
void TorlLspReply::Abort() {
  if (!FDone) FClient->Drop(this, true);
}

// ---- TorlLspClient ----

TorlLspClient::TorlLspClient(const TorlLspClientOptions &options, QObject *parent)
    : QObject(parent), FOptions(options) {
  // ChangeDocument starts this timer only when it is idle, so queued edits go out 150 ms after the
  // first edit of a burst.
  FChangeTimer = new QTimer(this);
  FChangeTimer->setSingleShot(true);
  FChangeTimer->setInterval(ChangeDelayMs);
  connect(FChangeTimer, &QTimer::timeout, this, &TorlLspClient::FlushChanges);
  FRestartTimer = new QTimer(this);
  FRestartTimer->setSingleShot(true);
  // With no open documents and no waiting requests, the client returns to NotStarted, so the next
  // open or request starts the server again.
  connect(FRestartTimer, &QTimer::timeout, this, [this] {
    // Started again only when someone still needs it.
    if (FDocuments.isEmpty() && FUnsent.isEmpty())
      SetState(TState::NotStarted);
    else
      StartServer();
  });
}

TorlLspClient::~TorlLspClient() {
  // The replies are children; they end without a word (their owners are going away too).
  FPending.clear();
  FUnsent.clear();
  // A running server is told to exit and left to end on its own.
  StopServer();
}

qint64 TorlLspClient::ServerProcessId() const {
  // Returns 0 when there is no process or it is not running.
  return FProcess && FProcess->state() != QProcess::NotRunning ? FProcess->processId() : 0;
}

QString TorlLspClient::ProgramPath() const {
  return FOptions.Program;
}

// Emits only on an actual change of state.
void TorlLspClient::SetState(TState state) {
  if (FState == state) return;
  FState = state;
  Q_EMIT StateChanged(state);
}

// These settings are sent as initializationOptions and in didChangeConfiguration. Comparing two of
// these objects is how the code detects a settings change.
QJsonObject TorlLspClient::Settings() const {
  QJsonObject o;
  const auto list = [](const QStringList &items) { return QJsonArray::fromStringList(items); };
  o.insert(QStringLiteral("searchPath"), list(FOptions.SearchPath));
  o.insert(QStringLiteral("includePath"), list(FOptions.IncludePath));
  o.insert(QStringLiteral("fpcSourceFolder"), FOptions.FpcSourceFolder);
  o.insert(QStringLiteral("defines"), list(FOptions.Defines));
  o.insert(QStringLiteral("mode"), FOptions.Mode);
  return o;
}

void TorlLspClient::SetOptions(const TorlLspClientOptions &options) {
  if (options == FOptions) return;
  // The program, arguments, root folder and cache folder are read only at start, so changing any
  // of them restarts the server. The root is compared after cleanPath, so "a/b/" equals "a/b".
  // Other options are sent as a configuration change instead.
  const bool restart = options.Program != FOptions.Program || options.Arguments != FOptions.Arguments ||
                       QDir::cleanPath(options.RootFolder) != QDir::cleanPath(FOptions.RootFolder) ||
                       options.CacheFolder != FOptions.CacheFolder;
  const TorlLspClientOptions old = FOptions;
  // Taken before FOptions is replaced, because Settings reads FOptions.
  const QJsonObject oldSettings = Settings();
  FOptions = options;
  // A failed client is retried only with a different program. The note flag is cleared so that a
  // second failure is reported again.
  if (FState == TState::Failed && options.Program != old.Program) {
    SetState(TState::NotStarted);
    FFailedNoted = false;
  }
  if (FState != TState::Running && FState != TState::Starting) return; // the next start reads them
  if (restart) {
    StopServer();
    // Documents are marked as off the server and their queued edits discarded, because the new
    // server gets each whole text again through SendOpen.
    for (TDocument &d : FDocuments)
      if (d.OnServer) {
        d.OnServer = false;
        d.Pending = QJsonArray();
      }
    // Requests to the old server can no longer be answered, so they are dropped once the caller
    // has returned.
    DropAll();
    if (!FDocuments.isEmpty()) StartServer();
  } else if (FState == TState::Running && Settings() != oldSettings) {
    Notify(QStringLiteral("workspace/didChangeConfiguration"),
           QJsonObject{{QStringLiteral("settings"), Settings()}});
  }
  // A server still starting was sent the old ones: they follow once it answers (see Initialized).
}

// ---- The server process ----

void TorlLspClient::StartServer() {
  // A failed client stays down until SetOptions changes the program.
  if (FState == TState::Failed) return;
  const QString program = ProgramPath();
  const QFileInfo info(program);
  if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
    Fail(tr("Code insight is off: its server %1 was not found").arg(QDir::toNativeSeparators(program)));
    return;
  }
  // A new process starts with an empty frame reader and no capabilities, so nothing from the
  // previous server's output carries over.
  FReader = TorlLspFrameReader();
  FCapabilities = QJsonObject();
  FProcess = new QProcess(this);
  FProcess->setProgram(program);
  FProcess->setArguments(FOptions.Arguments);
  if (!FOptions.RootFolder.isEmpty() && QFileInfo(FOptions.RootFolder).isDir())
    FProcess->setWorkingDirectory(FOptions.RootFolder);
  // Each handler acts only while this process is still FProcess, so a process replaced by a
  // restart cannot affect its successor.
  QProcess *process = FProcess;
  connect(process, &QProcess::started, this, [this, process] {
    if (process == FProcess) ServerStarted();
  });
  connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
    if (process == FProcess) ReadOutput();
  });
  // The server's log is not ours to show; read it so that its pipe never fills.
  connect(process, &QProcess::readyReadStandardError, process,
          [process] { process->readAllStandardError(); });
  connect(process, &QProcess::finished, this, [this, process] {
    if (process == FProcess) ProcessFinished();
  });
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (process == FProcess) ProcessFailed(error);
  });
  SetState(TState::Starting);
  // ServerEnded uses this run time to tell a stable run from a crash loop.
  FRunTime.start();
  process->start();
}

void TorlLspClient::ServerStarted() {
  // The initialize request takes its id from the same counter as other requests, so Handle can
  // tell its answer apart from theirs.
  FInitializeId = FNextId++;
  // The settings sent now are remembered, so Initialized can send a configuration change if the
  // options changed while the server was starting.
  FInitSettings = Settings();
  QJsonObject options = FInitSettings;
  options.insert(QStringLiteral("rootFolder"), FOptions.RootFolder);
  if (!FOptions.CacheFolder.isEmpty()) options.insert(QStringLiteral("cacheFolder"), FOptions.CacheFolder);
  const QString root =
      FOptions.RootFolder.isEmpty() ? QString() : TorlLspDocuments::UriFromPath(FOptions.RootFolder);
  // Markdown is preferred and plain text is accepted. Positions are offered only in utf-16, which
  // matches QString's code units.
  const QJsonObject markdown{{QStringLiteral("documentationFormat"),
                              QJsonArray{QStringLiteral("markdown"), QStringLiteral("plaintext")}}};
  const QJsonObject capabilities{
      {QStringLiteral("textDocument"),
       QJsonObject{
           {QStringLiteral("synchronization"), QJsonObject{{QStringLiteral("didSave"), true}}},
           {QStringLiteral("completion"), QJsonObject{{QStringLiteral("completionItem"), markdown}}},
           {QStringLiteral("hover"),
            QJsonObject{{QStringLiteral("contentFormat"),
                         QJsonArray{QStringLiteral("markdown"), QStringLiteral("plaintext")}}}},
           {QStringLiteral("signatureHelp"), QJsonObject{{QStringLiteral("signatureInformation"), markdown}}},
       }},
      {QStringLiteral("general"),
       QJsonObject{{QStringLiteral("positionEncodings"), QJsonArray{QStringLiteral("utf-16")}}}},
  };
  // Under the protocol, the client's process id lets the server notice when the editor is gone.
  QJsonObject params{
      {QStringLiteral("processId"), QCoreApplication::applicationPid()},
      {QStringLiteral("rootUri"), root.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(root)},
      {QStringLiteral("capabilities"), capabilities},
      {QStringLiteral("initializationOptions"), options},
  };
  if (!root.isEmpty())
    params.insert(QStringLiteral("workspaceFolders"),
                  QJsonArray{QJsonObject{
                      {Uri, root}, {QStringLiteral("name"), QFileInfo(FOptions.RootFolder).fileName()}}});
  Write(TorlJsonRpcMessage::Request(FInitializeId, QStringLiteral("initialize"), params));
}

void TorlLspClient::Initialized(const QJsonObject &result) {
  FCapabilities = result.value(QStringLiteral("capabilities")).toObject();
  SetState(TState::Running);
  // The protocol requires the initialized notification to come first. The configuration change,
  // then the documents and the waiting requests, are sent only after it.
  Write(TorlJsonRpcMessage::Notification(QStringLiteral("initialized"), QJsonObject()));
  if (Settings() != FInitSettings)
    Write(TorlJsonRpcMessage::Notification(QStringLiteral("workspace/didChangeConfiguration"),
                                           QJsonObject{{QStringLiteral("settings"), Settings()}}));
  // Every tracked document is offered now; SendOpen skips those already on the server and those
  // with no text to send.
  for (auto it = FDocuments.begin(); it != FDocuments.end(); ++it)
    SendOpen(it.key(), it.value());
  // The waiting list is taken as a whole before sending. Replies deleted or dropped while they
  // waited are skipped.
  const QList<QPointer<TorlLspReply>> unsent = std::exchange(FUnsent, {});
  for (const QPointer<TorlLspReply> &reply : unsent)
    if (reply && !reply->FDone) SendRequest(reply);
  // A non-zero crash count means this start was a restart.
  if (FCrashes > 0) Q_EMIT StatusNote(tr("Code insight runs again"));
  Q_EMIT Ready();
}

void TorlLspClient::StopServer() {
  if (!FProcess) return;
  // FProcess is cleared first, so the process-checking handlers ignore anything this process does
  // from here on.
  QProcess *process = std::exchange(FProcess, nullptr);
  process->disconnect(this);
  // Not waited for: told to exit, it ends by itself (and at the latest when its input closes); one
  // that does not is killed a little later. It no longer belongs to this client, which may be going.
  process->setParent(nullptr);
  if (process->state() == QProcess::NotRunning) {
    process->deleteLater();
    return;
  }
  // From here on, the process deletes itself when it finishes or when it fails to start.
  connect(process, &QProcess::finished, process, &QObject::deleteLater);
  connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) process->deleteLater();
  });
  if (process->state() == QProcess::Running) {
    // The exit notification is written directly, because Write goes through FProcess, which is
    // already null.
    process->write(
        TorlLspFrameReader::Frame(TorlJsonRpcMessage::Notification(QStringLiteral("exit"), QJsonValue())));
    process->closeWriteChannel();
  }
  // A process still alive after five seconds is killed. The timer belongs to the process, so it
  // never fires on a process that has already been deleted.
  QTimer::singleShot(5000, process, [process] { process->kill(); });
}

void TorlLspClient::ProcessFailed(QProcess::ProcessError error) {
  // A crash or a closed pipe ends in finished(); only a program that never ran ends here.
  if (error == QProcess::FailedToStart) {
    // The QProcess is deleted later, because this code runs inside one of its own signals.
    FProcess->deleteLater();
    FProcess = nullptr;
    Fail(tr("Code insight is off: its server %1 could not be started")
             .arg(QDir::toNativeSeparators(ProgramPath())));
  }
}

void TorlLspClient::Fail(const QString &why) {
  SetState(TState::Failed);
  // Pending and waiting requests are dropped. From now on, Request drops each new reply as soon as
  // the caller holds it.
  DropAll();
  // One note per client: every request from now on just never answers.
  if (!FFailedNoted) {
    FFailedNoted = true;
    Q_EMIT StatusNote(why);
  }
}

void TorlLspClient::ProcessFinished() {
  FProcess->deleteLater();
  FProcess = nullptr;
  ServerEnded();
}

void TorlLspClient::ServerEnded() {
  DropAll();
  for (TDocument &d : FDocuments)
    if (d.OnServer) {
      d.OnServer = false;
      d.Pending = QJsonArray();
    }
  // A run of at least StableRunMs resets the count, so only quick repeated crashes grow the delay.
  // For example, with a first delay of 1000 ms and a maximum of 30000 ms, successive crashes wait
  // 1000, 2000, 4000, 8000, 16000 and then 30000 ms. The shift is capped at 20 so the product
  // stays within qint64.
  if (FRunTime.isValid() && FRunTime.elapsed() >= FOptions.StableRunMs) FCrashes = 0;
  ++FCrashes;
  const int doublings = std::min(FCrashes - 1, 20);
  const qint64 delay =
      std::min<qint64>(qint64(FOptions.FirstRestartDelayMs) << doublings, FOptions.MaxRestartDelayMs);
  SetState(TState::WaitingToRestart);
  FRestartTimer->start(int(delay));
  Q_EMIT RestartScheduled(int(delay));
  // (delay + 999) / 1000 rounds up, so a delay of 1500 ms shows as 2 s.
  Q_EMIT StatusNote(tr("The code insight server stopped; it starts again in %1 s").arg((delay + 999) / 1000));
}

void TorlLspClient::Write(const QByteArray &body) {
  // Bodies written while no process is running are discarded. Documents and waiting requests are
  // sent again by Initialized.
  if (FProcess && FProcess->state() == QProcess::Running) FProcess->write(TorlLspFrameReader::Frame(body));
}

void TorlLspClient::ReadOutput() {
  // Every complete frame in the buffer is handled. A partial frame stays in the reader until more
  // output arrives.
  FReader.Append(FProcess->readAllStandardOutput());
  QByteArray body;
  QString error;
  for (;;) {
    const auto result = FReader.Next(body, error);
    if (result == TorlLspFrameReader::TResult::NeedMore) break;
    if (result == TorlLspFrameReader::TResult::Error) continue; // a broken frame is skipped
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Bodies that are not JSON objects are ignored.
    if (document.isObject()) Handle(document.object());
    if (!FProcess) break; // a handler stopped the server
  }
}

void TorlLspClient::Handle(const QJsonObject &message) {
  const QJsonValue id = message.value(QStringLiteral("id"));
  const QJsonValue method = message.value(QStringLiteral("method"));
  // A message with a method comes from the server. Without an id it is a notification and is
  // passed on; with an id it is a request, which is answered with MethodNotFound.
  if (method.isString()) {
    if (id.isUndefined() || id.isNull()) {
      Q_EMIT ServerNotification(method.toString(), message.value(QStringLiteral("params")));
    } else {
      // Requests from the server (progress, configuration) are not offered by this client.
      Write(
          TorlJsonRpcMessage::ErrorResponse(id, OrlJsonRpc::MethodNotFound, QStringLiteral("not supported")));
    }
    return;
  }
  // Responses are matched by numeric id; any other id cannot belong to one of this client's
  // requests.
  if (!id.isDouble()) return;
  const int number = id.toInt();
  // The initialize answer is recognised only while the client is Starting.
  if (number == FInitializeId && FState == TState::Starting) {
    if (message.contains(QStringLiteral("error"))) {
      // A server that refuses to start would refuse again: the same as a crash, with its back-off.
      StopServer();
      ServerEnded();
      return;
    }
    Initialized(message.value(QStringLiteral("result")).toObject());
    return;
  }
  // take removes the entry, so a second answer with the same id finds nothing.
  const QPointer<TorlLspReply> reply = FPending.take(number);
  if (!reply || reply->FDone) return;
  // An error answer, or a result about a document edited since it was asked, ends the reply as
  // Dropped. No cancel is sent, because the server has already answered.
  if (message.contains(QStringLiteral("error")) ||
      (!reply->FDocument.isEmpty() && Version(reply->FDocument) != reply->FVersion)) {
    Drop(reply, false);
    return;
  }
  // FDone is set before the signal, so an Abort called from a Finished handler does nothing.
  reply->FDone = true;
  Q_EMIT reply->Finished(message.value(QStringLiteral("result")));
  // The pointer is checked again because a Finished handler may have deleted the reply.
  if (reply) reply->deleteLater();
}

// ---- Documents ----

int TorlLspClient::Version(const QString &path) const {
  const auto it = FDocuments.constFind(path);
  // An unknown path has version 0.
  return it == FDocuments.cend() ? 0 : it->Version;
}

void TorlLspClient::SendOpen(const QString &path, TDocument &document) {
  if (document.OnServer) return;
  QString text;
  int version = document.Version;
  // Text given to OpenDocument is sent at the version it had when opened, and the edits queued
  // since then follow as didChange. For example, with Version 5 and two queued edits, didOpen says
  // 3 and the following didChange says 5.
  if (document.HasOpenText) {
    text = std::exchange(document.OpenText, QString());
    document.HasOpenText = false;
    version -= int(document.Pending.size()); // the pending changes follow
  } else if (TextWanted) {
    text = TextWanted(path);
    document.Pending = QJsonArray();
  } else {
    return; // the server reads it from disk when it needs it
  }
  document.OnServer = true;
  Write(TorlJsonRpcMessage::Notification(
      QStringLiteral("textDocument/didOpen"),
      QJsonObject{{QStringLiteral("textDocument"),
                   QJsonObject{{Uri, TorlLspDocuments::UriFromPath(path)},
                               {QStringLiteral("languageId"), QStringLiteral("pascal")},
                               {QStringLiteral("version"), version},
                               {QStringLiteral("text"), text}}}}));
  // Queued edits go out through the change timer after the open.
  if (!document.Pending.isEmpty()) FChangeTimer->start();
}

void TorlLspClient::OpenDocument(const QString &path, const QString &text) {
  // Reopening a path closes it first, so the server sees didClose before didOpen and replies about
  // the old text are dropped.
  if (FDocuments.contains(path)) CloseDocument(path);
  TDocument &document = FDocuments[path];
  document.OpenText = text;
  document.HasOpenText = true;
  // While Starting or WaitingToRestart, the text waits in the document until Initialized sends it.
  // A Failed client only keeps it.
  if (FState == TState::Running)
    SendOpen(path, document);
  else if (FState == TState::NotStarted)
    StartServer();
}

void TorlLspClient::ChangeDocument(const QString &path, const TChange &change) {
  const auto it = FDocuments.find(path);
  if (it == FDocuments.end()) return;
  // Every change raises the version, even one that is not queued, so replies asked about the older
  // text become stale.
  ++it->Version;
  // Edits are queued only when the server has the document or will receive its opening text, since
  // that text predates them.
  if (it->OnServer || it->HasOpenText) {
    it->Pending.append(QJsonObject{
        {QStringLiteral("range"),
         QJsonObject{
             {QStringLiteral("start"), QJsonObject{{QStringLiteral("line"), change.StartLine},
                                                   {QStringLiteral("character"), change.StartCharacter}}},
             {QStringLiteral("end"), QJsonObject{{QStringLiteral("line"), change.EndLine},
                                                 {QStringLiteral("character"), change.EndCharacter}}}}},
        {QStringLiteral("text"), change.Text}});
    // Only documents already on the server start the flush; for the others, SendOpen starts it
    // after didOpen.
    if (it->OnServer && !FChangeTimer->isActive()) FChangeTimer->start();
  }
  DropStale(path);
}

void TorlLspClient::FlushChanges() {
  // The timer is stopped first, because a direct flush makes the pending timeout pointless.
  FChangeTimer->stop();
  // While the server is not running, edits stay queued.
  if (FState != TState::Running) return;
  for (auto it = FDocuments.begin(); it != FDocuments.end(); ++it) {
    if (!it->OnServer || it->Pending.isEmpty()) continue;
    // All of a document's queued edits go out in one didChange, in order, stamped with the latest
    // version.
    Write(TorlJsonRpcMessage::Notification(
        QStringLiteral("textDocument/didChange"),
        QJsonObject{
            {QStringLiteral("textDocument"), QJsonObject{{Uri, TorlLspDocuments::UriFromPath(it.key())},
                                                         {QStringLiteral("version"), it->Version}}},
            {QStringLiteral("contentChanges"), std::exchange(it->Pending, QJsonArray())}}));
  }
}

void TorlLspClient::SaveDocument(const QString &path) {
  const auto it = FDocuments.find(path);
  if (it == FDocuments.end() || !it->OnServer) return;
  // Flushing first means the server has the saved text before it receives didSave.
  FlushChanges();
  Write(TorlJsonRpcMessage::Notification(QStringLiteral("textDocument/didSave"),
                                         QJsonObject{{QStringLiteral("textDocument"), TextDocument(path)}}));
}

void TorlLspClient::CloseDocument(const QString &path) {
  const auto it = FDocuments.find(path);
  if (it == FDocuments.end()) return;
  const bool onServer = it->OnServer;
  FDocuments.erase(it);
  // After the erase the document's version reads as 0, so replies asked at any other version are
  // dropped and cancelled.
  DropStale(path);
  // didClose is sent only for a document whose didOpen was sent.
  if (onServer)
    Write(
        TorlJsonRpcMessage::Notification(QStringLiteral("textDocument/didClose"),
                                         QJsonObject{{QStringLiteral("textDocument"), TextDocument(path)}}));
}

// ---- Requests ----

QJsonObject TorlLspClient::PositionParams(const QString &path, int line, int character) {
  // Line and character are zero-based, and character counts utf-16 code units, the encoding
  // offered at initialize.
  return {{QStringLiteral("textDocument"), TextDocument(path)},
          {QStringLiteral("position"),
           QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("character"), character}}}};
}

void TorlLspClient::Notify(const QString &method, const QJsonValue &params) {
  // Edits are flushed first, so the server receives the notification after the text it refers to.
  FlushChanges();
  Write(TorlJsonRpcMessage::Notification(method, params));
}

TorlLspReply *TorlLspClient::Request(const QString &method, const QJsonValue &params,
                                     const QString &document) {
  // The reply records the document's version at the time of asking. -1 marks a request about no
  // document, which Handle never treats as stale.
  auto *reply = new TorlLspReply(this, method, document, document.isEmpty() ? -1 : Version(document));
  reply->FParams = params;
  // A reply not ended within RequestTimeoutMs is dropped and cancelled. The timer belongs to the
  // reply, so it goes away with it.
  if (FOptions.RequestTimeoutMs > 0)
    QTimer::singleShot(FOptions.RequestTimeoutMs, reply, [this, reply] { Drop(reply, true); });
  switch (FState) {
  case TState::Running:
    SendRequest(reply);
    break;
  case TState::Failed:
    // A failed client answers nothing; the reply is dropped once the caller has connected to it.
    DropLater(reply);
    break;
  case TState::NotStarted:
    FUnsent << reply;
    StartServer();
    break;
  case TState::Starting:
  case TState::WaitingToRestart:
    FUnsent << reply;
    break;
  }
  return reply;
}

void TorlLspClient::SendRequest(TorlLspReply *reply) {
  FlushChanges(); // the server must see the text the request is about
  reply->FId = FNextId++;
  FPending.insert(reply->FId, reply);
  // The parameters are handed over and cleared, because a sent request no longer needs them.
  Write(TorlJsonRpcMessage::Request(reply->FId, reply->FMethod, std::exchange(reply->FParams, QJsonValue())));
}

void TorlLspClient::Drop(TorlLspReply *reply, bool cancelOnServer) {
  if (!reply || reply->FDone) return;
  reply->FDone = true;
  FUnsent.removeAll(reply);
  // An FId of 0 means the request was never sent, or DropAll has already cleared it, so there is
  // no pending entry to remove and nothing to cancel.
  if (reply->FId != 0) {
    FPending.remove(reply->FId);
    if (cancelOnServer)
      Write(TorlJsonRpcMessage::Notification(QStringLiteral("$/cancelRequest"),
                                             QJsonObject{{QStringLiteral("id"), reply->FId}}));
  }
  // Dropped handlers may delete the reply, so it is deleted here only if it still exists.
  const QPointer<TorlLspReply> guard(reply);
  Q_EMIT reply->Dropped();
  if (guard) reply->deleteLater();
}

void TorlLspClient::DropLater(TorlLspReply *reply) {
  // Never before the caller has had the reply in its hands to connect to it.
  QTimer::singleShot(0, reply, [this, reply] { Drop(reply, false); });
}

void TorlLspClient::DropAll() {
  // Ids are reset to 0, so the later Drop sends no cancel to a server that is gone or replaced. It
  // also leaves FPending alone, which is already cleared for the next server's ids.
  const QList<QPointer<TorlLspReply>> replies = FPending.values() + std::exchange(FUnsent, {});
  FPending.clear();
  for (const QPointer<TorlLspReply> &reply : replies)
    if (reply) {
      reply->FId = 0;
      DropLater(reply);
    }
}

void TorlLspClient::DropStale(const QString &path) {
  const int version = Version(path);
  // Stale replies are collected first and dropped afterwards, because Drop changes FPending and
  // FUnsent, which are being walked here.
  QList<TorlLspReply *> stale;
  for (const QPointer<TorlLspReply> &reply : FPending)
    if (reply && reply->FDocument == path && reply->FVersion != version) stale << reply;
  for (const QPointer<TorlLspReply> &reply : FUnsent)
    if (reply && reply->FDocument == path && reply->FVersion != version) stale << reply;
  // A stale reply that was sent is cancelled on the server; one still unsent has FId 0 and is only
  // dropped.
  for (TorlLspReply *reply : stale)
    Drop(reply, true);
}
