/*
 * Runs a Language Server Protocol session over two file descriptors, split across two threads. On
 * the Qt thread, ReadInput takes bytes as the socket notifier signals them, cuts them into bodies
 * with the frame reader and parses each one, then HandleRequest, AnswerQuery and
 * HandleNotification either write an error at once or turn the message into a job in FBatch. At
 * the end of each read the batch moves into FQueue under FMutex, and Work on the worker thread
 * runs the jobs in order against FEngine and writes each answer. FActive holds one cancel flag per
 * queued or running request, and Cancel and Finish set these flags. Start must be called before
 * any input is read, and the engine is created by the first job that initialize queues.
 */
#include "insight/orlLspServer.h"

#include "insight/orlLspConvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

namespace {

const QString Uri = QStringLiteral("uri");

// Builds a request's FActive key. Strings get "s:" and numbers get "n:" with 17 significant
// digits, so the string "1" and the number 1 map to "s:1" and "n:1" and never collide. Any other
// JSON type reads as 0 and gives "n:0".
QString KeyOf(const QJsonValue &id) {
  return id.isString() ? QStringLiteral("s:") + id.toString()
                       : QStringLiteral("n:") + QString::number(id.toDouble(), 'g', 17);
}

// Accepts either an array of strings or one string split at the separator. Each entry is trimmed,
// and blank entries are dropped, as are non-string array elements; for example " a; ;b " gives
// ["a", "b"]. Any other JSON type gives an empty list.
QStringList Strings(const QJsonValue &value, QChar separator) {
  QStringList list;
  if (value.isArray()) {
    for (const QJsonValue &v : value.toArray())
      if (v.isString() && !v.toString().trimmed().isEmpty()) list << v.toString().trimmed();
  } else if (value.isString()) {
    for (const QString &s : value.toString().split(separator, Qt::SkipEmptyParts))
      if (!s.trimmed().isEmpty()) list << s.trimmed();
  }
  return list;
}

// Turns each entry into a clean path. file: URIs are converted first and skipped when they give no
// path, and relative entries are joined to the root unless the root is empty; with root "/w",
// "src/../lib" becomes "/w/lib".
QStringList Folders(const QJsonValue &value, const QString &root) {
  QStringList folders;
  for (QString f : Strings(value, QLatin1Char(';'))) {
    if (f.startsWith(QLatin1String("file:"))) f = TorlLspDocuments::PathFromUri(f);
    if (f.isEmpty()) continue;
    folders << QDir::cleanPath(QDir::isAbsolutePath(f) || root.isEmpty() ? f : QDir(root).filePath(f));
  }
  return folders;
}

// Options from initializationOptions or a configuration change; keys that are absent keep their value.
void ReadOptions(const QJsonObject &o, TorlInsightOptions &options) {
  // Both searchPath and unitFolders set UnitFolders, and unitFolders is read second, so it wins
  // when both are present. Relative folders are resolved against options.RootFolder, so that field
  // must be set before this is called.
  const auto has = [&o](const char *key) { return o.contains(QLatin1String(key)); };
  if (has("fpcSourceFolder")) options.FpcSourceFolder = o.value(QLatin1String("fpcSourceFolder")).toString();
  if (has("searchPath"))
    options.UnitFolders = Folders(o.value(QLatin1String("searchPath")), options.RootFolder);
  if (has("unitFolders"))
    options.UnitFolders = Folders(o.value(QLatin1String("unitFolders")), options.RootFolder);
  if (has("includePath"))
    options.IncludeFolders = Folders(o.value(QLatin1String("includePath")), options.RootFolder);
  if (has("defines")) options.Defines = Strings(o.value(QLatin1String("defines")), QLatin1Char(';'));
  if (has("mode")) options.Mode = o.value(QLatin1String("mode")).toString().trimmed().toLower();
  if (has("cacheFolder")) options.CacheFolder = o.value(QLatin1String("cacheFolder")).toString();
}

// Line and Character are taken as the client sends them; the server declares utf-16 as its
// position encoding in Capabilities.
struct TPosition {
  QString File;
  int Line = 0, Character = 0;
};

// Accepts only a JSON number from 0 to INT_MAX and cuts off any fraction, so 3.7 gives 3. Anything
// else leaves the target untouched and returns false.
bool Number(const QJsonValue &v, int &into) {
  if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 2147483647.0) return false;
  into = int(v.toDouble());
  return true;
}

// textDocument.uri as a path; false when it is missing (a URI of another scheme gives an empty path).
bool DocumentOf(const QJsonObject &params, QString &file) {
  const QJsonValue uri = params.value(QLatin1String("textDocument")).toObject().value(Uri);
  if (!uri.isString()) return false;
  file = TorlLspDocuments::PathFromUri(uri.toString());
  return true;
}

// All three values are required. The calls stop at the first failure, so p.File can already be set
// when the position part is missing.
bool PositionOf(const QJsonObject &params, TPosition &p) {
  const QJsonObject position = params.value(QLatin1String("position")).toObject();
  return DocumentOf(params, p.File) && Number(position.value(QLatin1String("line")), p.Line) &&
         Number(position.value(QLatin1String("character")), p.Character);
}

// Change kind 2 is incremental sync, so didChange carries deltas that FDocuments applies. Saves
// are announced without text, and completion items are resolved lazily through
// completionItem/resolve.
QJsonObject Capabilities() {
  const auto yes = QJsonValue(true);
  return {
      {QStringLiteral("positionEncoding"), QStringLiteral("utf-16")},
      {QStringLiteral("textDocumentSync"),
       QJsonObject{{QStringLiteral("openClose"), true},
                   {QStringLiteral("change"), 2},
                   {QStringLiteral("save"), QJsonObject{{QStringLiteral("includeText"), false}}}}},
      {QStringLiteral("completionProvider"),
       QJsonObject{{QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral(".")}},
                   {QStringLiteral("resolveProvider"), true}}},
      {QStringLiteral("signatureHelpProvider"),
       QJsonObject{
           {QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral("("), QStringLiteral(",")}},
           {QStringLiteral("retriggerCharacters"), QJsonArray{QStringLiteral(",")}}}},
      {QStringLiteral("hoverProvider"), yes},
      {QStringLiteral("definitionProvider"), yes},
      {QStringLiteral("declarationProvider"), yes},
      {QStringLiteral("implementationProvider"), yes},
      {QStringLiteral("referencesProvider"), yes},
      {QStringLiteral("documentHighlightProvider"), yes},
      {QStringLiteral("documentSymbolProvider"), yes},
      {QStringLiteral("workspaceSymbolProvider"), yes},
      {QStringLiteral("foldingRangeProvider"), yes},
  };
}

} // namespace

// Does not read or start the worker; Start does both. The SIGPIPE setting applies to the whole
// process.
TorlLspServer::TorlLspServer(int input, int output, QObject *parent)
    : QObject(parent), FInput(input), FOutput(output) {
  // A client that goes away must not kill the server with SIGPIPE before it sees the input end.
  std::signal(SIGPIPE, SIG_IGN);
}

// Mirrors Finish without waiting answers. Queued jobs are dropped and every flag is raised, so a
// running request ends as cancelled before the join. After Finish the worker has already been
// joined, so the join here is skipped.
TorlLspServer::~TorlLspServer() {
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
    FQueue.clear();
    for (const auto &flag : std::as_const(FActive))
      flag->store(true);
  }
  FWake.notify_all();
  if (FWorker.joinable()) FWorker.join();
}

// The worker starts first, so jobs handed over by the first read always have a thread to run them.
// The notifier is a child of this object and goes away with it.
void TorlLspServer::Start() {
  FWorker = std::thread([this] { Work(); });
  FNotifier = new QSocketNotifier(FInput, QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, &TorlLspServer::ReadInput);
}

// Does one read of up to 64 KiB per activation, and EINTR or EAGAIN simply waits for the next one.
// Zero or any other error ends the session with code 0 only after shutdown, and queued work is
// cancelled rather than answered.
void TorlLspServer::ReadInput() {
  char buffer[65536];
  const ssize_t n = ::read(FInput, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    if (FReader.Pending() > 0)
      Log(QStringLiteral("the input ended inside a message (%1 bytes)").arg(FReader.Pending()));
    Finish(FShutdown ? 0 : 1);
    return;
  }
  FReader.Append(QByteArray::fromRawData(buffer, n));
  QByteArray body;
  QString error;
  // Drains every whole message in the buffer. A broken header is answered with a ParseError
  // without an id, and the loop goes on, since the reader has skipped to the next header.
  for (;;) {
    const auto result = FReader.Next(body, error);
    if (result == TorlLspFrameReader::TResult::NeedMore) break;
    if (result == TorlLspFrameReader::TResult::Error) {
      Log(QStringLiteral("bad header: ") + error);
      Write(TorlJsonRpcMessage::ErrorResponse(QJsonValue::Null, OrlJsonRpc::ParseError,
                                              QStringLiteral("bad header: ") + error));
      continue;
    }
    HandleBody(body);
    // An exit handled in this read has already queued this batch and joined the worker, so
    // anything after it in the input is ignored.
    if (FFinished) return;
  }
  // The jobs of this read are handed over under one lock and only after every message is handled.
  // Their cancel flags were registered as they were queued, so a $/cancelRequest later in the same
  // read stops a request before it starts.
  if (!FBatch.empty()) {
    {
      std::lock_guard lock(FMutex);
      for (TJob &job : FBatch)
        FQueue.push_back(std::move(job));
    }
    FBatch.clear();
    FWake.notify_one();
  }
}

// A body that is not a valid message is answered at once with the id and error code that the
// parser gives.
void TorlLspServer::HandleBody(const QByteArray &body) {
  const TorlJsonRpcMessage message = TorlJsonRpcMessage::Parse(body);
  switch (message.Kind) {
  case TorlJsonRpcMessage::TKind::Invalid:
    Log(message.ErrorMessage);
    Write(TorlJsonRpcMessage::ErrorResponse(message.Id, message.ErrorCode, message.ErrorMessage));
    break;
  case TorlJsonRpcMessage::TKind::Request:
    HandleRequest(message);
    break;
  case TorlJsonRpcMessage::TKind::Notification:
    HandleNotification(message);
    break;
  case TorlJsonRpcMessage::TKind::Response:
    break; // the server sends no requests
  }
}

// The checks run in a fixed order: a second initialize, anything before initialize, then anything
// after shutdown. These errors are written directly from this thread, so they can reach the client
// before the queued answers to earlier requests.
void TorlLspServer::HandleRequest(const TorlJsonRpcMessage &message) {
  const QString &method = message.Method;
  const QJsonObject params = message.Params.toObject();
  if (method == QLatin1String("initialize")) {
    if (FInitialized) {
      Write(TorlJsonRpcMessage::ErrorResponse(message.Id, OrlJsonRpc::InvalidRequest,
                                              QStringLiteral("initialize was already sent")));
      return;
    }
    Initialize(message, params);
    return;
  }
  if (!FInitialized) {
    Write(TorlJsonRpcMessage::ErrorResponse(message.Id, OrlJsonRpc::ServerNotInitialized,
                                            QStringLiteral("initialize first")));
    return;
  }
  if (FShutdown) {
    Write(TorlJsonRpcMessage::ErrorResponse(message.Id, OrlJsonRpc::InvalidRequest,
                                            QStringLiteral("the server is shutting down")));
    return;
  }
  if (method == QLatin1String("shutdown")) {
    // The flag is set on arrival, so any request that follows, even in the same read, is refused.
    FShutdown = true;
    // Answered after the work that came before it.
    QueueRequest(message,
                 [](TorlInsightEngine *, const TorlCancelFlag &) { return QJsonValue(QJsonValue::Null); });
    return;
  }

  AnswerQuery(message, params);
}

// The root comes from rootUri, then the first workspace folder, then an absolute rootPath, and
// finally the current directory. Options are read after the root is set so that relative folders
// resolve against it.
void TorlLspServer::Initialize(const TorlJsonRpcMessage &message, const QJsonObject &params) {
  TorlInsightOptions options;
  QString root = TorlLspDocuments::PathFromUri(params.value(QLatin1String("rootUri")).toString());
  if (root.isEmpty()) {
    const QJsonArray folders = params.value(QLatin1String("workspaceFolders")).toArray();
    if (!folders.isEmpty())
      root = TorlLspDocuments::PathFromUri(folders.first().toObject().value(Uri).toString());
  }
  if (root.isEmpty() && QDir::isAbsolutePath(params.value(QLatin1String("rootPath")).toString()))
    root = QDir::cleanPath(params.value(QLatin1String("rootPath")).toString());
  options.RootFolder = root.isEmpty() ? QDir::currentPath() : root;
  ReadOptions(params.value(QLatin1String("initializationOptions")).toObject(), options);
  FOptions = options;
  FInitialized = true;

  // LSP: the server ends when the client process it was started for is gone.
  const QJsonValue pid = params.value(QLatin1String("processId"));
  // A processId of 1 or less, or a value that is not a number, starts no watch.
  if (pid.isDouble() && pid.toDouble() > 1) {
    const pid_t parent = pid_t(pid.toDouble());
    FParentWatch = new QTimer(this);
    connect(FParentWatch, &QTimer::timeout, this, [this, parent] {
      // Probes every 3000 ms with signal 0. Only ESRCH counts as gone; EPERM still means the
      // process exists.
      if (::kill(parent, 0) != 0 && errno == ESRCH) {
        Log(QStringLiteral("the client process %1 is gone").arg(parent));
        Finish(1);
      }
    });
    FParentWatch->start(3000);
  }
  // The engine is made on the worker, before anything that asks it.
  TJob make;
  // This job is queued directly rather than through QueueEngine, because QueueEngine skips its
  // effect while there is no engine. If the constructor throws, Work logs the error, FEngine stays
  // null, and later queries get null or empty answers.
  make.Apply = [this, options](TorlInsightEngine *) {
    FEngine = std::make_unique<TorlInsightEngine>(options);
  };
  FBatch.push_back(std::move(make));
  // Queued after the engine job, so the capabilities go out only once the engine exists or its
  // creation has failed.
  QueueRequest(message, [](TorlInsightEngine *, const TorlCancelFlag &) -> QJsonValue {
    return QJsonObject{{QStringLiteral("capabilities"), Capabilities()},
                       {QStringLiteral("serverInfo"),
                        QJsonObject{{QStringLiteral("name"), QCoreApplication::applicationName()},
                                    {QStringLiteral("version"), QCoreApplication::applicationVersion()}}}};
  });
}

// The questions about the code, each answered on the worker in the order they came. One branch per
// method, each a few lines that hand the engine's answer to its converter: read as a table.
void TorlLspServer::AnswerQuery(const TorlJsonRpcMessage &message, const QJsonObject &params) {
  const QString &method = message.Method;
  const auto invalid = [&](const QString &what) {
    Write(TorlJsonRpcMessage::ErrorResponse(message.Id, OrlJsonRpc::InvalidParams, what));
  };
  using E = TorlInsightEngine;
  using C = TorlCancelFlag;
  TPosition p;
  // Missing textDocument or position is InvalidParams. A URI that gives no path is answered with
  // null at once without queueing anything, and a queued query also answers null when there is no
  // engine.
  const auto atPosition = [&](auto answer) {
    if (!PositionOf(params, p)) return invalid(QStringLiteral("textDocument and position are required"));
    if (p.File.isEmpty()) return Write(TorlJsonRpcMessage::Response(message.Id, QJsonValue::Null));
    QueueRequest(message, [p, answer](E *e, const C &c) {
      return e ? answer(*e, c, p) : QJsonValue(QJsonValue::Null);
    });
  };

  if (method == QLatin1String("textDocument/completion")) {
    // Runs on the worker, which alone owns FLastCompletion and its serial. Each item's data
    // records the list serial and its index; for example, item 5 of the second list carries {list:
    // 2, index: 5} for completionItem/resolve.
    atPosition([this](E &e, const C &c, const TPosition &p) -> QJsonValue {
      FLastCompletion = e.Complete(p.File, p.Line, p.Character, c);
      ++FLastCompletionSerial;
      QJsonArray items;
      for (qsizetype i = 0; i < qsizetype(FLastCompletion.size()); ++i)
        items.append(OrlLspConvert::CompletionItem(
            FLastCompletion[i],
            QJsonObject{{QStringLiteral("list"), FLastCompletionSerial}, {QStringLiteral("index"), i}}));
      return QJsonObject{{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), items}};
    });
  } else if (method == QLatin1String("completionItem/resolve")) {
    if (!params.value(QLatin1String("label")).isString())
      return invalid(QStringLiteral("a completion item is required"));
    // Queued like any query, so it runs on the worker and sees the list from any completion that
    // came before it. It does not need the engine.
    QueueRequest(message, [this, params](E *, const C &) -> QJsonValue {
      QJsonObject item = params;
      const QJsonObject data = item.value(QLatin1String("data")).toObject();
      // A missing index reads as -1 and a missing list as 0. Serial 0 is never handed out, because
      // the serial is incremented before the first list.
      const int index = data.value(QLatin1String("index")).toInt(-1);
      // Only an item of the latest list can be resolved; an older one comes back as it was.
      if (data.value(QLatin1String("list")).toInt() == FLastCompletionSerial && index >= 0 &&
          index < int(FLastCompletion.size()) &&
          FLastCompletion[index].Label == item.value(QLatin1String("label")).toString()) {
        const TorlCompletionItem &c = FLastCompletion[index];
        if (!c.Detail.isEmpty()) item.insert(QStringLiteral("detail"), c.Detail);
        if (!c.Documentation.isEmpty())
          item.insert(QStringLiteral("documentation"),
                      OrlLspConvert::MarkdownDocumentation({}, c.Documentation));
      }
      return item;
    });
  } else if (method == QLatin1String("textDocument/signatureHelp")) {
    atPosition([](E &e, const C &c, const TPosition &p) -> QJsonValue {
      const auto help = e.SignatureHelp(p.File, p.Line, p.Character, c);
      if (!help || help->Signatures.empty()) return QJsonValue::Null;
      return OrlLspConvert::SignatureHelp(*help);
    });
  } else if (method == QLatin1String("textDocument/hover")) {
    atPosition([](E &e, const C &c, const TPosition &p) -> QJsonValue {
      const auto hover = e.Hover(p.File, p.Line, p.Character, c);
      if (!hover || (hover->Declaration.isEmpty() && hover->Documentation.isEmpty())) return QJsonValue::Null;
      return OrlLspConvert::Hover(*hover);
    });
  } else if (method == QLatin1String("textDocument/definition") ||
             method == QLatin1String("textDocument/declaration")) {
    atPosition([](E &e, const C &c, const TPosition &p) -> QJsonValue {
      return OrlLspConvert::Locations(e.Declaration(p.File, p.Line, p.Character, c));
    });
  } else if (method == QLatin1String("textDocument/implementation")) {
    atPosition([](E &e, const C &c, const TPosition &p) -> QJsonValue {
      return OrlLspConvert::Locations(e.Implementation(p.File, p.Line, p.Character, c));
    });
  } else if (method == QLatin1String("textDocument/references")) {
    // includeDeclaration defaults to false when the context is absent.
    const bool declaration =
        params.value(QLatin1String("context")).toObject().value(QLatin1String("includeDeclaration")).toBool();
    atPosition([declaration](E &e, const C &c, const TPosition &p) -> QJsonValue {
      return OrlLspConvert::Locations(e.References(p.File, p.Line, p.Character, declaration, c));
    });
  } else if (method == QLatin1String("textDocument/documentHighlight")) {
    atPosition([](E &e, const C &c, const TPosition &p) -> QJsonValue {
      return OrlLspConvert::Highlights(e.Highlights(p.File, p.Line, p.Character, c));
    });
  } else if (method == QLatin1String("textDocument/documentSymbol") ||
             method == QLatin1String("textDocument/foldingRange")) {
    QString file;
    if (!DocumentOf(params, file)) return invalid(QStringLiteral("textDocument is required"));
    if (file.isEmpty()) return Write(TorlJsonRpcMessage::Response(message.Id, QJsonArray()));
    // documentSymbol ends in "Symbol" and foldingRange does not. A URI that gives no path is
    // answered with an empty array at once.
    const bool symbols = method.endsWith(QLatin1String("Symbol"));
    QueueRequest(message, [file, symbols](E *e, const C &c) -> QJsonValue {
      if (!e) return QJsonArray();
      return symbols ? OrlLspConvert::DocumentSymbols(e->DocumentSymbols(file, c))
                     : OrlLspConvert::FoldingRanges(e->FoldingRanges(file, c));
    });
  } else if (method == QLatin1String("workspace/symbol")) {
    const QJsonValue query = params.value(QLatin1String("query"));
    // Any string is accepted, including an empty one.
    if (!query.isString()) return invalid(QStringLiteral("query is required"));
    QueueRequest(message, [query](E *e, const C &c) -> QJsonValue {
      if (!e) return QJsonArray();
      return OrlLspConvert::WorkspaceSymbols(e->WorkspaceSymbols(query.toString(), c));
    });
  } else {
    Write(TorlJsonRpcMessage::ErrorResponse(message.Id, OrlJsonRpc::MethodNotFound,
                                            QStringLiteral("unknown method ") + method));
  }
}

void TorlLspServer::HandleNotification(const TorlJsonRpcMessage &message) {
  const QString &method = message.Method;
  const QJsonObject params = message.Params.toObject();
  // Handled before the initialize check, like $/cancelRequest, so both work in any state. Finish
  // queues the jobs of this read and waits until every queued job has run.
  if (method == QLatin1String("exit")) {
    // What came before exit is still answered (a client that wrote its whole session at once reads
    // every answer); the input's end, by contrast, means nobody is listening.
    Finish(FShutdown ? 0 : 1, true);
    return;
  }
  if (method == QLatin1String("$/cancelRequest")) {
    Cancel(params.value(QLatin1String("id")));
    return;
  }
  if (!FInitialized) return; // LSP: notifications before initialize are dropped

  const QJsonObject document = params.value(QLatin1String("textDocument")).toObject();
  const QString uri = document.value(Uri).toString();
  const QString file = TorlLspDocuments::PathFromUri(uri);
  if (method == QLatin1String("initialized")) {
    QueueEngine([](TorlInsightEngine *e) { e->StartIndexing(); });
  } else if (method == QLatin1String("textDocument/didOpen")) {
    const QString text = document.value(QLatin1String("text")).toString();
    // A missing version reads as 0. FDocuments keeps every URI, while the engine only hears about
    // those that map to a path.
    FDocuments.Open(uri, text, document.value(QLatin1String("version")).toInt());
    if (!file.isEmpty()) QueueEngine([file, text](TorlInsightEngine *e) { e->OpenDocument(file, text); });
  } else if (method == QLatin1String("textDocument/didChange")) {
    QString error;
    // When a change cannot be applied, the engine keeps its previous text.
    if (!FDocuments.Change(uri, document.value(QLatin1String("version")).toInt(),
                           params.value(QLatin1String("contentChanges")).toArray(), error)) {
      Log(QStringLiteral("didChange ignored: ") + error);
      return;
    }
    // The engine always receives the whole resulting text, never the deltas.
    const QString text = FDocuments.Find(uri)->Text;
    if (!file.isEmpty()) QueueEngine([file, text](TorlInsightEngine *e) { e->ChangeDocument(file, text); });
  } else if (method == QLatin1String("textDocument/didSave")) {
    // The open text still wins; a saved text that came along is the newest.
    if (params.value(QLatin1String("text")).isString() && FDocuments.Find(uri)) {
      const QString text = params.value(QLatin1String("text")).toString();
      // The stored version is kept and only the text is replaced. Nothing happens for a document
      // that is not open or a save without text.
      FDocuments.Open(uri, text, FDocuments.Find(uri)->Version);
      if (!file.isEmpty()) QueueEngine([file, text](TorlInsightEngine *e) { e->ChangeDocument(file, text); });
    }
  } else if (method == QLatin1String("textDocument/didClose")) {
    FDocuments.Close(uri);
    if (!file.isEmpty()) QueueEngine([file](TorlInsightEngine *e) { e->CloseDocument(file); });
  } else if (method == QLatin1String("workspace/didChangeConfiguration")) {
    QJsonObject settings = params.value(QLatin1String("settings")).toObject();
    // Clients may nest the settings under the server's or the program's name.
    for (const QString &section : {QCoreApplication::applicationName(), QCoreApplication::organizationName()})
      if (!section.isEmpty() && settings.value(section).isObject())
        settings = settings.value(section).toObject();
    if (settings.isEmpty()) return; // a client that only says "something changed" changes nothing here
    // Starts from the current options, so keys that are absent keep their value. Relative folders
    // resolve against the root chosen at initialize.
    TorlInsightOptions options = FOptions;
    ReadOptions(settings, options);
    FOptions = options;
    QueueEngine([options](TorlInsightEngine *e) { e->SetOptions(options); });
  } else if (method == QLatin1String("workspace/didChangeWatchedFiles")) {
    QStringList files;
    for (const QJsonValue &change : params.value(QLatin1String("changes")).toArray()) {
      const QString path = TorlLspDocuments::PathFromUri(change.toObject().value(Uri).toString());
      if (!path.isEmpty()) files << path;
    }
    if (!files.isEmpty()) QueueEngine([files](TorlInsightEngine *e) { e->FilesChanged(files); });
  }
  // Other notifications ($/setTrace, $/progress, ...) need nothing from this server.
}

// Only string and number ids can match a key. Unknown or already answered ids are ignored, and a
// flag set while the request runs makes Work discard its result.
void TorlLspServer::Cancel(const QJsonValue &id) {
  if (!id.isString() && !id.isDouble()) return;
  std::lock_guard lock(FMutex);
  const auto found = FActive.constFind(KeyOf(id));
  if (found != FActive.constEnd()) found.value()->store(true);
}

void TorlLspServer::QueueRequest(const TorlJsonRpcMessage &message, TAnswer answer) {
  TJob job;
  job.IsRequest = true;
  job.Id = message.Id;
  job.Key = KeyOf(message.Id);
  job.Cancel = std::make_shared<TorlCancelFlag>(false);
  job.Answer = std::move(answer);
  {
    std::lock_guard lock(FMutex);
    // Registered now, under the lock because the worker removes keys, so a cancel in the same read
    // finds the request while it still sits in FBatch. A repeated id replaces the earlier flag.
    FActive.insert(job.Key, job.Cancel);
  }
  FBatch.push_back(std::move(job));
}

void TorlLspServer::QueueEngine(std::function<void(TorlInsightEngine *)> apply) {
  TJob job;
  // Skips the effect while there is no engine.
  job.Apply = [apply = std::move(apply)](TorlInsightEngine *e) {
    if (e) apply(e);
  };
  FBatch.push_back(std::move(job));
}

// Runs at most once. With answerWaiting, the pending batch is queued and every queued job is still
// answered; otherwise the queue is dropped and every flag is raised. The join blocks this thread
// until the worker has drained the queue, and only then is Finished emitted.
void TorlLspServer::Finish(int exitCode, bool answerWaiting) {
  if (FFinished) return;
  FFinished = true;
  if (FNotifier) FNotifier->setEnabled(false);
  if (FParentWatch) FParentWatch->stop();
  {
    std::lock_guard lock(FMutex);
    if (answerWaiting) {
      for (TJob &job : FBatch)
        FQueue.push_back(std::move(job));
    } else {
      FQueue.clear();
      for (const auto &flag : std::as_const(FActive))
        flag->store(true);
    }
    FStopping = true;
  }
  FBatch.clear();
  FWake.notify_all();
  if (FWorker.joinable()) FWorker.join();
  Q_EMIT Finished(exitCode);
}

void TorlLspServer::Work() {
  for (;;) {
    TJob job;
    {
      std::unique_lock lock(FMutex);
      // Stops only when stopping and the queue is empty, so every job queued before the stop is
      // still run.
      FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
      if (FQueue.empty()) break;
      job = std::move(FQueue.front());
      FQueue.pop_front();
    }
    if (!job.IsRequest) {
      try {
        job.Apply(FEngine.get());
      } catch (const std::exception &e) {
        Log(QStringLiteral("the engine failed: ") + QString::fromLocal8Bit(e.what()));
      }
      continue;
    }
    QByteArray answer;
    // A request cancelled before it starts never reaches the engine. One cancelled while it runs
    // has its result dropped, and both cases are answered with RequestCancelled below.
    if (!job.Cancel->load()) {
      try {
        const QJsonValue result = job.Answer(FEngine.get(), *job.Cancel);
        if (!job.Cancel->load()) answer = TorlJsonRpcMessage::Response(job.Id, result);
      } catch (const std::exception &e) {
        answer = TorlJsonRpcMessage::ErrorResponse(job.Id, OrlJsonRpc::InternalError,
                                                   QStringLiteral("the engine failed: ") +
                                                       QString::fromLocal8Bit(e.what()));
      }
    }
    if (answer.isEmpty())
      answer = TorlJsonRpcMessage::ErrorResponse(job.Id, OrlJsonRpc::RequestCancelled,
                                                 QStringLiteral("cancelled"));
    {
      // The key is removed before the answer is written, so a $/cancelRequest that arrives after
      // the answer finds nothing to cancel.
      std::lock_guard lock(FMutex);
      FActive.remove(job.Key);
    }
    Write(answer);
  }
  // The engine was made on this thread and its indexing threads are stopped here too.
  FEngine.reset();
}

// Both threads write, so each frame is written whole under FWriteMutex, and partial writes are
// retried until the whole frame is out. With SIGPIPE ignored, a closed pipe shows up here as a
// failed write.
void TorlLspServer::Write(const QByteArray &body) {
  const QByteArray frame = TorlLspFrameReader::Frame(body);
  std::lock_guard lock(FWriteMutex);
  qsizetype done = 0;
  while (done < frame.size()) {
    const ssize_t n = ::write(FOutput, frame.constData() + done, size_t(frame.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return; // the client is gone; its input's end will follow
    done += n;
  }
}

// Goes to stderr because the output carries only protocol. It is static and is called from both
// threads.
void TorlLspServer::Log(const QString &message) {
  const QByteArray m = message.toLocal8Bit();
  const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
  std::fprintf(stderr, "%s: %s\n", name.constData(), m.constData());
}
