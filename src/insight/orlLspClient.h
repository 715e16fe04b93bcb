#pragma once
// The editor's side of the Language Server Protocol: one language server process,
// started when the first document or request comes, told about the open documents and asked
// questions about them. Nothing here waits for the server: requests answer through a reply object's
// signal, and a server that is missing, crashed or slow costs the editor nothing but the answers.
//
// Use:
//   client->OpenDocument(path, text);                // when an editor shows the file
//   client->ChangeDocument(path, change);            // each edit, as a range and its new text
//   client->SaveDocument(path); client->CloseDocument(path);
//   TorlLspReply *r = client->Request("textDocument/hover", params, path);
//   connect(r, &TorlLspReply::Finished, this, [](const QJsonValue &result) { ... });
//
// A request made for a document is dropped when the document changes before the answer comes (the
// answer would describe text that is no longer there), and the server is told to stop working on it.
// A request is also dropped when the server stops, when it answers with an error, when the caller
// aborts it and when it has gone unanswered for Options().RequestTimeoutMs. A reply emits exactly one
// of Finished and Dropped and is deleted by the client soon after.
//
// After a crash the server is started again after a pause that doubles with each crash in a row (up
// to MaxRestartDelayMs), and the open documents are opened in it again with the text TextWanted
// gives. A server that cannot be started at all gives one StatusNote and no further attempts.

#include "insight/orlLspFraming.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>

#include <functional>

class QTimer;
class TorlLspClient;

struct TorlLspClientOptions {
  // The server program (the program names its own, beside its executable).
  QString Program;
  QStringList Arguments;
  // The project's folder (or a lone file's folder): the server's root and where relative folders
  // of SearchPath are taken.
  QString RootFolder;
  // Folders of units (the compiler's -Fu), include files (-Fi) and the FreePascal library sources.
  QStringList SearchPath;
  QStringList IncludePath;
  QString FpcSourceFolder;
  // Symbols defined for conditional compilation (the current mode's -d switches) and the language
  // mode (-M), empty for the compiler's default.
  QStringList Defines;
  QString Mode;
  // Where the server keeps its index; empty for its own default.
  QString CacheFolder;

  int RequestTimeoutMs = 60000;
  int FirstRestartDelayMs = 1000;
  int MaxRestartDelayMs = 60000;
  // A server that ran this long before it crashed starts the count of crashes in a row again.
  int StableRunMs = 60000;

  bool operator==(const TorlLspClientOptions &) const = default;
};

// One request's answer to come.
class TorlLspReply : public QObject {
  Q_OBJECT
public:
  QString Method() const { return FMethod; }
  // The document the request was made for, and its version then; empty and -1 for none.
  QString Document() const { return FDocument; }
  int Version() const { return FVersion; }
  bool IsDone() const { return FDone; }
  // Tells the server to stop working on it and drops it (Dropped is emitted); nothing when done.
  void Abort();

Q_SIGNALS:
  void Finished(const QJsonValue &result);
  // No answer will come: stale, aborted, timed out, the server failed it or stopped.
  void Dropped();

private:
  friend class TorlLspClient;
  TorlLspReply(TorlLspClient *client, QString method, QString document, int version);
  TorlLspClient *FClient;
  QString FMethod, FDocument;
  int FVersion;
  QJsonValue FParams; // kept until sent
  int FId = 0;        // 0 while not yet sent
  bool FDone = false;
};

class TorlLspClient : public QObject {
  Q_OBJECT
public:
  enum class TState { NotStarted, Starting, Running, WaitingToRestart, Failed };

  // One edit: the range it replaced in LSP positions (0-based lines, UTF-16 columns) as the text
  // was before it, and the new text.
  struct TChange {
    int StartLine = 0, StartCharacter = 0, EndLine = 0, EndCharacter = 0;
    QString Text;
  };

  explicit TorlLspClient(const TorlLspClientOptions &options, QObject *parent = nullptr);
  ~TorlLspClient() override;

  const TorlLspClientOptions &Options() const { return FOptions; }
  // New folders, defines or mode: told to a running server; the others take effect at its next start.
  void SetOptions(const TorlLspClientOptions &options);
  TState State() const { return FState; }

  // The open documents, by absolute path. Versions count from 1 and go up with every change.
  void OpenDocument(const QString &path, const QString &text);
  void ChangeDocument(const QString &path, const TChange &change);
  void SaveDocument(const QString &path);
  void CloseDocument(const QString &path);
  bool IsOpen(const QString &path) const { return FDocuments.contains(path); }
  // The document's version; 0 when it is not open.
  int Version(const QString &path) const;
  QStringList OpenDocuments() const { return FDocuments.keys(); }

  // A request; document names the open document it asks about (empty when none), whose version is
  // kept with it. The reply belongs to the client.
  TorlLspReply *Request(const QString &method, const QJsonValue &params, const QString &document = {});
  // The usual params of a request about a position: textDocument and position.
  static QJsonObject PositionParams(const QString &path, int line, int character);
  void Notify(const QString &method, const QJsonValue &params);

  // The text of an open document now, asked when a restarted server must be told the documents
  // again. Without it, documents are not opened again in a restarted server.
  std::function<QString(const QString &path)> TextWanted;

  // The server's capabilities from its answer to initialize; empty before.
  QJsonObject Capabilities() const { return FCapabilities; }
  // Crashes since the last start that ran StableRunMs (the doubling of the restart delay counts them).
  int CrashesInARow() const { return FCrashes; }
  // The server's process id while it runs, else 0.
  qint64 ServerProcessId() const;

Q_SIGNALS:
  // A short note for the status bar: the server is missing, crashed or runs again.
  void StatusNote(const QString &text);
  void StateChanged(TorlLspClient::TState state);
  // The server crashed; it starts again after delayMs.
  void RestartScheduled(int delayMs);
  // The server answered initialize (once per start).
  void Ready();
  // A notification from the server (textDocument/publishDiagnostics, window/logMessage ...).
  void ServerNotification(const QString &method, const QJsonValue &params);

private:
  friend class TorlLspReply;
  struct TDocument {
    int Version = 1;
    bool OnServer = false;    // didOpen was sent to the running server
    bool HasOpenText = false; // OpenText waits for the server (changes in Pending apply to it)
    QString OpenText;
    QJsonArray Pending; // changes not yet sent
  };

  void StartServer();
  void StopServer();
  void ServerStarted();
  void ReadOutput();
  void Handle(const QJsonObject &message);
  void Initialized(const QJsonObject &result);
  void ProcessFinished();
  // The server stopped without being asked to: answers are dropped and a restart planned.
  void ServerEnded();
  void ProcessFailed(QProcess::ProcessError error);
  void Fail(const QString &why);
  void SetState(TState state);
  // Writes a message to the running server; nothing when none runs.
  void Write(const QByteArray &body);
  void SendOpen(const QString &path, TDocument &document);
  // Sends the queued didChange notifications.
  void FlushChanges();
  void SendRequest(TorlLspReply *reply);
  // Ends a reply without an answer; cancelOnServer also tells the server to stop working on it.
  void Drop(TorlLspReply *reply, bool cancelOnServer);
  void DropLater(TorlLspReply *reply);
  void DropAll();
  void DropStale(const QString &path);
  QJsonObject Settings() const;
  QString ProgramPath() const;

  TorlLspClientOptions FOptions;
  TState FState = TState::NotStarted;
  QProcess *FProcess = nullptr;
  TorlLspFrameReader FReader;
  QHash<QString, TDocument> FDocuments;
  QTimer *FChangeTimer = nullptr;
  QTimer *FRestartTimer = nullptr;
  QHash<int, QPointer<TorlLspReply>> FPending; // sent requests by id
  QList<QPointer<TorlLspReply>> FUnsent;       // requests waiting for the server
  int FNextId = 1;
  int FInitializeId = 0;
  int FCrashes = 0;
  QElapsedTimer FRunTime;
  bool FFailedNoted = false;
  QJsonObject FCapabilities;
  QJsonObject FInitSettings; // the folders, defines and mode the running server started with
};
