// quorvel-pasls as a process, driven over its standard input and output as an editor would:
// the lifecycle and exit codes, malformed input, cancellation and the input's end.

#include "LspTestClient.h"

#include "insight/orlJsonRpc.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The server executable's path comes from the QUORVEL_PASLS_EXE macro.
const QString Server = QStringLiteral(QUORVEL_PASLS_EXE);

// ErrorCode gives 0 both when there is no response and when the response has no error, so an
// expected nonzero code fails in either case.
int ErrorCode(const std::optional<QJsonObject> &response) {
  if (!response) return 0;
  return response->value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
}

// A result member counts even when its value is null, as it is for shutdown.
bool HasResult(const std::optional<QJsonObject> &response) {
  return response && response->contains(QLatin1String("result"));
}

// At builds the textDocument and position parameters shared by every position-based request here.
QJsonObject At(const QString &path, int line, int character) {
  return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), LspUri(path)}}},
          {QStringLiteral("position"),
           QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("character"), character}}}};
}

TEST(LspServer, LifecycleFromInitializeToExit) {
  QTemporaryDir dir;
  TLspTestClient client(Server);
  ASSERT_TRUE(client.Started());

  // A request before initialize must be refused with ServerNotInitialized; the file does not need
  // to exist for that answer.
  EXPECT_EQ(ErrorCode(client.Response(
                client.Send(QStringLiteral("textDocument/hover"), At(dir.filePath("a.pas"), 0, 0)))),
            OrlJsonRpc::ServerNotInitialized);
  const QJsonObject init = client.Initialize(dir.path());
  const QJsonObject capabilities = init.value(QLatin1String("capabilities")).toObject();
  EXPECT_EQ(init.value(QLatin1String("serverInfo")).toObject().value(QLatin1String("name")).toString(),
            QStringLiteral("quorvel-pasls"));
  // Change kind 2 is the LSP value for incremental document sync.
  EXPECT_EQ(
      capabilities.value(QLatin1String("textDocumentSync")).toObject().value(QLatin1String("change")).toInt(),
      2);
  for (const char *provider :
       {"completionProvider", "signatureHelpProvider", "hoverProvider", "definitionProvider",
        "declarationProvider", "implementationProvider", "referencesProvider", "documentHighlightProvider",
        "documentSymbolProvider", "workspaceSymbolProvider", "foldingRangeProvider"})
    EXPECT_TRUE(capabilities.contains(QLatin1String(provider))) << provider;
  // A second initialize in the same session must be an InvalidRequest.
  EXPECT_EQ(ErrorCode(client.Response(client.Send(QStringLiteral("initialize"), QJsonObject()))),
            OrlJsonRpc::InvalidRequest);

  // A document goes through its life; every query on it is answered (with results or empty ones).
  const QString file = dir.filePath(QStringLiteral("a.pas"));
  // The notifications that follow get no answer, so only the queries after them show that the
  // server handled them and is still running.
  client.Open(file, QStringLiteral("program a;\nbegin\nend.\n"));
  client.Notify(
      QStringLiteral("textDocument/didChange"),
      QJsonObject{{QStringLiteral("textDocument"),
                   QJsonObject{{QStringLiteral("uri"), LspUri(file)}, {QStringLiteral("version"), 2}}},
                  {QStringLiteral("contentChanges"),
                   QJsonArray{QJsonObject{{QStringLiteral("text"),
                                           QStringLiteral("unit a;\ninterface\nimplementation\nend.\n")}}}}});
  client.Notify(
      QStringLiteral("textDocument/didSave"),
      QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), LspUri(file)}}}});
  client.Notify(QStringLiteral("workspace/didChangeConfiguration"),
                QJsonObject{{QStringLiteral("settings"),
                             QJsonObject{{QStringLiteral("mode"), QStringLiteral("delphi")}}}});
  client.Notify(
      QStringLiteral("workspace/didChangeWatchedFiles"),
      QJsonObject{{QStringLiteral("changes"), QJsonArray{QJsonObject{{QStringLiteral("uri"), LspUri(file)},
                                                                     {QStringLiteral("type"), 2}}}}});
  for (const char *method : {"textDocument/completion", "textDocument/hover", "textDocument/signatureHelp",
                             "textDocument/definition", "textDocument/declaration",
                             "textDocument/implementation", "textDocument/documentHighlight"})
    EXPECT_TRUE(HasResult(client.Response(client.Send(QString::fromLatin1(method), At(file, 1, 3)))))
        << method;
  const QJsonObject document{
      {QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), LspUri(file)}}}};
  EXPECT_TRUE(client.Call(QStringLiteral("textDocument/documentSymbol"), document).isArray());
  EXPECT_TRUE(client.Call(QStringLiteral("textDocument/foldingRange"), document).isArray());
  EXPECT_TRUE(client
                  .Call(QStringLiteral("workspace/symbol"),
                        QJsonObject{{QStringLiteral("query"), QStringLiteral("a")}})
                  .isArray());
  QJsonObject references = At(file, 0, 5);
  references.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), true}});
  EXPECT_TRUE(client.Call(QStringLiteral("textDocument/references"), references).isArray());
  client.Notify(QStringLiteral("textDocument/didClose"), document);

  // shutdown must answer with a null result. Call returns Undefined rather than null when there is
  // no result, so isNull fails in that case.
  EXPECT_TRUE(client.Call(QStringLiteral("shutdown")).isNull());
  // After shutdown, any further request must be an InvalidRequest.
  EXPECT_EQ(ErrorCode(client.Response(client.Send(QStringLiteral("workspace/symbol"),
                                                  QJsonObject{{QStringLiteral("query"), QString()}}))),
            OrlJsonRpc::InvalidRequest);
  client.Notify(QStringLiteral("exit"));
  // Exit after shutdown gives code 0. An empty StrayOutput means every frame on standard output
  // held a JSON object.
  EXPECT_EQ(client.Wait(), 0);
  EXPECT_EQ(client.StrayOutput(), QStringList());
}

// The exit code is 0 only when shutdown came before the end; an exit notification and closed input
// are judged the same way.
TEST(LspServer, ExitCodeSaysWhetherShutdownCameFirst) {
  const struct {
    const char *name;
    bool shutdown, exit;
    int code;
  } cases[] = {
      {"exit without shutdown", false, true, 1},
      {"input closed after shutdown", true, false, 0},
      {"input closed without shutdown", false, false, 1},
  };
  QTemporaryDir dir;
  // Each case ends its server process, so each gets its own client; only the directory is shared.
  for (const auto &c : cases) {
    TLspTestClient client(Server);
    client.Initialize(dir.path());
    if (c.shutdown) client.Call(QStringLiteral("shutdown"));
    if (c.exit)
      client.Notify(QStringLiteral("exit"));
    else
      client.CloseInput();
    EXPECT_EQ(client.Wait(), c.code) << c.name;
    EXPECT_EQ(client.StrayOutput(), QStringList()) << c.name;
  }
}

TEST(LspServer, MalformedMessagesGetAnErrorAndTheServerGoesOn) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.pas"));
  TLspTestClient client(Server);
  client.Initialize(dir.path());
  // The id column is the id the error reply must carry. It is null for invalid JSON and for
  // framing errors, which have no readable id, and the request's own id whenever one could be
  // read.
  const struct {
    const char *name;
    QByteArray bytes;
    QJsonValue id;
    int code;
  } cases[] = {
      {"bad JSON", TLspTestClient::Frame("{\"jsonrpc\":\"2.0\",\"id\":"), QJsonValue::Null,
       OrlJsonRpc::ParseError},
      {"not an object", TLspTestClient::Frame("42"), QJsonValue::Null, OrlJsonRpc::InvalidRequest},
      {"no jsonrpc", TLspTestClient::Frame(R"({"id":900,"method":"shutdown"})"), 900,
       OrlJsonRpc::InvalidRequest},
      {"unknown method",
       TLspTestClient::Frame(R"({"jsonrpc":"2.0","id":"m","method":"textDocument/frobnicate"})"),
       QStringLiteral("m"), OrlJsonRpc::MethodNotFound},
      {"missing position",
       TLspTestClient::Frame(R"({"jsonrpc":"2.0","id":901,"method":"textDocument/definition","params":{}})"),
       901, OrlJsonRpc::InvalidParams},
      {"negative line",
       TLspTestClient::Frame(
           R"({"jsonrpc":"2.0","id":902,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///a.pas"},"position":{"line":-1,"character":0}}})"),
       902, OrlJsonRpc::InvalidParams},
      {"no length", "Content-Type: x\r\n\r\n{}", QJsonValue::Null, OrlJsonRpc::ParseError},
      {"negative length", "Content-Length: -1\r\n\r\n", QJsonValue::Null, OrlJsonRpc::ParseError},
      {"huge length", "Content-Length: 18446744073709551615\r\n\r\n", QJsonValue::Null,
       OrlJsonRpc::ParseError},
  };
  for (const auto &c : cases) {
    // The framing cases are written as given, without Frame, so their broken headers reach the
    // server unchanged.
    client.WriteRaw(c.bytes);
    // Response matches on the id, so for the null-id cases it waits for a reply whose id is null.
    const auto answer = client.Response(c.id);
    EXPECT_EQ(ErrorCode(answer), c.code) << c.name;
    // Still serving: a well-formed request right after is answered.
    EXPECT_TRUE(client
                    .Call(QStringLiteral("workspace/symbol"),
                          QJsonObject{{QStringLiteral("query"), QStringLiteral("x")}})
                    .isArray())
        << "after " << c.name;
  }
  // A change that does not fit the document is dropped; the document stays usable.
  client.Open(file, QStringLiteral("unit a;\n"));
  // The range is a number instead of an object, so this change cannot be applied and is dropped.
  client.Notify(
      QStringLiteral("textDocument/didChange"),
      QJsonObject{{QStringLiteral("textDocument"),
                   QJsonObject{{QStringLiteral("uri"), LspUri(file)}, {QStringLiteral("version"), 2}}},
                  {QStringLiteral("contentChanges"), QJsonArray{QJsonObject{{QStringLiteral("range"), 5}}}}});
  // The document must still answer documentSymbol after the dropped change.
  EXPECT_TRUE(client
                  .Call(QStringLiteral("textDocument/documentSymbol"),
                        QJsonObject{{QStringLiteral("textDocument"),
                                     QJsonObject{{QStringLiteral("uri"), LspUri(file)}}}})
                  .isArray());
  EXPECT_EQ(client.StrayOutput(), QStringList());
  client.Call(QStringLiteral("shutdown"));
  client.Notify(QStringLiteral("exit"));
  EXPECT_EQ(client.Wait(), 0);
}

TEST(LspServer, ACancelledRequestIsAnsweredWithRequestCancelled) {
  QTemporaryDir dir;
  TLspTestClient client(Server);
  client.Initialize(dir.path());
  // The request and its cancellation reach the server in one read, so it never starts.
  const QByteArray request = TorlJsonRpcMessage::Request(77, QStringLiteral("workspace/symbol"),
                                                         QJsonObject{{QStringLiteral("query"), QString()}});
  const QByteArray cancel = TorlJsonRpcMessage::Notification(QStringLiteral("$/cancelRequest"),
                                                             QJsonObject{{QStringLiteral("id"), 77}});
  // This cancellation names an id that was never sent; it must be ignored without a reply.
  const QByteArray cancelUnknown = TorlJsonRpcMessage::Notification(
      QStringLiteral("$/cancelRequest"), QJsonObject{{QStringLiteral("id"), QStringLiteral("nope")}});
  // All three frames go out in one write, which WriteRaw pushes to the pipe at once.
  client.WriteRaw(TLspTestClient::Frame(request) + TLspTestClient::Frame(cancel) +
                  TLspTestClient::Frame(cancelUnknown));
  EXPECT_EQ(ErrorCode(client.Response(77)), OrlJsonRpc::RequestCancelled);
  // Other requests are untouched, and a later request may reuse the id.
  client.WriteRaw(TLspTestClient::Frame(request));
  // The same id 77 now gets a real result, so a cancellation applies only to the request it caught
  // and does not stay attached to the id.
  EXPECT_TRUE(HasResult(client.Response(77)));
  client.Call(QStringLiteral("shutdown"));
  client.Notify(QStringLiteral("exit"));
  EXPECT_EQ(client.Wait(), 0);
}

// The whole session is written before anything is read, so the server must answer every request it
// has already taken before it acts on exit.
TEST(LspServer, ASessionWrittenAtOnceIsAnsweredInFullBeforeExit) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.pas"));
  const auto frame = [](const QByteArray &body) { return TLspTestClient::Frame(body); };
  TLspTestClient client(Server);
  // This initialize carries only rootUri, with no processId or capabilities.
  client.WriteRaw(
      frame(TorlJsonRpcMessage::Request(1, QStringLiteral("initialize"),
                                        QJsonObject{{QStringLiteral("rootUri"), LspUri(dir.path())}})) +
      frame(TorlJsonRpcMessage::Notification(QStringLiteral("initialized"), QJsonObject())) +
      frame(TorlJsonRpcMessage::Notification(
          QStringLiteral("textDocument/didOpen"),
          QJsonObject{{QStringLiteral("textDocument"),
                       QJsonObject{{QStringLiteral("uri"), LspUri(file)},
                                   {QStringLiteral("version"), 1},
                                   {QStringLiteral("text"),
                                    QStringLiteral("unit a;\ninterface\nimplementation\nend.\n")}}}})) +
      frame(TorlJsonRpcMessage::Request(2, QStringLiteral("textDocument/documentSymbol"),
                                        QJsonObject{{QStringLiteral("textDocument"),
                                                     QJsonObject{{QStringLiteral("uri"), LspUri(file)}}}})) +
      frame(TorlJsonRpcMessage::Request(3, QStringLiteral("shutdown"), QJsonValue::Undefined)) +
      frame(TorlJsonRpcMessage::Notification(QStringLiteral("exit"), QJsonValue::Undefined)));
  // Wait takes all remaining standard output into the inbox, so each Response below finds its
  // answer without reading further.
  EXPECT_EQ(client.Wait(), 0);
  for (int id : {1, 2, 3})
    EXPECT_TRUE(HasResult(client.Response(id))) << id;
}

// The header promises 500 bytes, but far fewer follow before input closes. The server must exit
// with 1, never answer id 5, and report on standard error that input "ended inside a message".
TEST(LspServer, InputClosedInsideAMessageEndsTheServer) {
  QTemporaryDir dir;
  TLspTestClient client(Server);
  client.Initialize(dir.path());
  client.WriteRaw("Content-Length: 500\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":5,\"meth");
  client.CloseInput();
  EXPECT_EQ(client.Wait(), 1);
  EXPECT_FALSE(client.Response(5).has_value());
  EXPECT_TRUE(client.Errors().contains("ended inside a message"));
  EXPECT_EQ(client.StrayOutput(), QStringList());
}

TEST(LspServer, OnlyProtocolReachesStandardOutput) {
  // --version is the one thing written outside a session; --help goes to stderr.
  QProcess p;
  // --help must exit with 0 and write its usage text only to standard error.
  p.start(Server, {QStringLiteral("--help")});
  p.waitForFinished(-1);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(p.readAllStandardError().contains("usage"));
  // The same QProcess is reused once the first run has finished. An unknown option exits with 2
  // and also leaves standard output empty.
  p.start(Server, {QStringLiteral("--bogus")});
  p.waitForFinished(-1);
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

} // namespace
