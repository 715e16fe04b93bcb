// The language server client against a scripted fake server (fake_lsp_server.py: it logs every message
// it reads) and against the real quorvel-pasls.

#include "insight/orlLspClient.h"
#include "insight/orlLspClients.h"
#include "insight/orlLspDocuments.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs events until condition holds; the deadline only guards against a hang.
bool WaitFor(const std::function<bool()> &condition) {
  // The 60-second deadline only ends a hang. processEvents waits at most 50 ms for new events, so
  // the condition is checked again at least that often.
  const QDeadlineTimer guard(60000);
  while (!condition()) {
    if (guard.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

// How a reply ended.
struct TOutcome {
  bool Finished = false, Dropped = false;
  QJsonValue Result;
  bool Done() const { return Finished || Dropped; }
};

// The result goes into a shared outcome that the test keeps after the reply is gone. Both lambdas
// use the reply as their context object, so Qt disconnects them when the reply is deleted.
std::shared_ptr<TOutcome> Watch(TorlLspReply *reply) {
  auto outcome = std::make_shared<TOutcome>();
  QObject::connect(reply, &TorlLspReply::Finished, reply, [outcome](const QJsonValue &result) {
    outcome->Finished = true;
    outcome->Result = result;
  });
  QObject::connect(reply, &TorlLspReply::Dropped, reply, [outcome] { outcome->Dropped = true; });
  return outcome;
}

class FakeServerTest : public ::testing::Test {
protected:
  // Runs the fake server under Python with the log file as its argument. The short restart delays
  // (20 ms first, 80 ms at most) keep the crash tests fast, and they give the 20, 40, 80, 80
  // sequence that the restart test expects.
  TorlLspClientOptions Options() const {
    TorlLspClientOptions options;
    options.Program = QStringLiteral(QUORVEL_PYTHON);
    options.Arguments = {QStringLiteral(QUORVEL_FAKE_SERVER), LogFile()};
    options.RootFolder = Dir.path();
    options.SearchPath = {QStringLiteral("units"), QStringLiteral("/opt/lib")};
    options.FpcSourceFolder = QStringLiteral("/usr/share/fpcsrc/3.2.2");
    options.Defines = {QStringLiteral("DEBUG"), QStringLiteral("LINUX")};
    options.FirstRestartDelayMs = 20;
    options.MaxRestartDelayMs = 80;
    return options;
  }
  QString LogFile() const { return Dir.filePath(QStringLiteral("server.log")); }
  QString Doc() const { return Dir.filePath(QStringLiteral("main.pas")); }

  // Every message the server has read, in order.
  QList<QJsonObject> Log() const {
    // Each non-empty line of the log is one JSON message. The empty piece after the final newline
    // is skipped.
    QList<QJsonObject> messages;
    for (const QByteArray &line : ReadTestFile(LogFile()).split('\n'))
      if (!line.isEmpty()) messages << QJsonDocument::fromJson(line).object();
    return messages;
  }
  QList<QJsonObject> Logged(const QString &method) const {
    QList<QJsonObject> found;
    for (const QJsonObject &m : Log())
      if (m.value(QLatin1String("method")).toString() == method) found << m;
    return found;
  }
  // Counts the entries that carry a "start" key. The crash test expects 5 for four crashes, so
  // there is one such entry per launch.
  int Starts() const {
    int starts = 0;
    for (const QJsonObject &m : Log())
      starts += m.contains(QLatin1String("start"));
    return starts;
  }
  // Waits until the server has read everything sent before: it answers in order.
  void Sync(TorlLspClient &client) {
    // An answered test/echo means the server has read every message sent before it. An ASSERT here
    // returns only from this helper, not from the test that calls it.
    const auto echo = Watch(client.Request(QStringLiteral("test/echo"), QJsonObject{{"n", 1}}));
    ASSERT_TRUE(WaitFor([&] { return echo->Done(); }));
    ASSERT_TRUE(echo->Finished);
  }

  QTemporaryDir Dir;
};

TEST_F(FakeServerTest, StartsAtTheFirstDocumentAndKeepsTheServerInStepWithIt) {
  TorlLspClient client(Options());
  // Nothing starts before a document is opened, so no log file exists yet.
  EXPECT_EQ(client.State(), TorlLspClient::TState::NotStarted);
  EXPECT_FALSE(QFile::exists(LogFile()));

  // Opening starts the server. The edit made before it runs is kept and sent after the didOpen, so
  // the document goes to version 2.
  client.OpenDocument(Doc(), QStringLiteral("program p;\nbegin\nend.\n"));
  // Edits before the server is up follow the text it is opened with.
  client.ChangeDocument(Doc(), {1, 5, 1, 5, QStringLiteral("\n  x := 1;")});
  ASSERT_TRUE(WaitFor([&] { return client.State() == TorlLspClient::TState::Running; }));
  client.ChangeDocument(Doc(), {2, 2, 2, 3, QStringLiteral("yy")});
  // Two changes after an open at version 1 give version 3.
  EXPECT_EQ(client.Version(Doc()), 3);
  client.SaveDocument(Doc());
  client.CloseDocument(Doc());
  // After closing, the client no longer tracks the document, and its version reads 0.
  EXPECT_EQ(client.Version(Doc()), 0);
  Sync(client);

  const QList<QJsonObject> log = Log();
  QStringList methods;
  for (const QJsonObject &m : log)
    methods << m.value(QLatin1String("method")).toString();
  // The first entry has no method; it is the entry the fake server writes when it starts. The
  // handshake and the document notifications then follow in the order they were sent.
  EXPECT_EQ(methods, (QStringList{QString(), "initialize", "initialized", "textDocument/didOpen",
                                  "textDocument/didChange", "textDocument/didSave", "textDocument/didClose",
                                  "test/echo"}));
  // Entry 1 is the initialize request, after the method-less start entry.
  const QJsonObject init = log.value(1).value(QLatin1String("params")).toObject();
  EXPECT_EQ(init.value(QLatin1String("processId")).toInteger(), QCoreApplication::applicationPid());
  EXPECT_EQ(init.value(QLatin1String("rootUri")).toString(), TorlLspDocuments::UriFromPath(Dir.path()));
  const QJsonObject options = init.value(QLatin1String("initializationOptions")).toObject();
  EXPECT_EQ(options.value(QLatin1String("rootFolder")).toString(), Dir.path());
  EXPECT_EQ(options.value(QLatin1String("searchPath")).toArray(), QJsonArray({"units", "/opt/lib"}));
  EXPECT_EQ(options.value(QLatin1String("defines")).toArray(), QJsonArray({"DEBUG", "LINUX"}));
  EXPECT_EQ(options.value(QLatin1String("fpcSourceFolder")).toString(),
            QStringLiteral("/usr/share/fpcsrc/3.2.2"));

  // Entry 3 is the didOpen that follows initialize and initialized.
  const QJsonObject open =
      log.value(3).value(QLatin1String("params")).toObject().value("textDocument").toObject();
  EXPECT_EQ(open.value(QLatin1String("uri")).toString(), TorlLspDocuments::UriFromPath(Doc()));
  EXPECT_EQ(open.value(QLatin1String("version")).toInt(), 1);
  EXPECT_EQ(open.value(QLatin1String("text")).toString(), QStringLiteral("program p;\nbegin\nend.\n"));
  // Both edits in one notification, in order, with the version after the last.
  const QJsonObject change = log.value(4).value(QLatin1String("params")).toObject();
  EXPECT_EQ(change.value("textDocument").toObject().value("version").toInt(), 3);
  const QJsonArray changes = change.value(QLatin1String("contentChanges")).toArray();
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(changes[0].toObject().value("text").toString(), QStringLiteral("\n  x := 1;"));
  // The second edit's range was {2, 2, 2, 3}, so its end character is 3.
  EXPECT_EQ(
      changes[1].toObject().value("range").toObject().value("end").toObject().value("character").toInt(), 3);
}

TEST_F(FakeServerTest, AnAnswerForAnOlderVersionIsDroppedAndTheServerToldToStop) {
  TorlLspClient client(Options());
  client.OpenDocument(Doc(), QStringLiteral("program p;\n"));
  // A request tied to a document carries that document's current version, which is 1 right after
  // it is opened.
  TorlLspReply *heldReply = client.Request(QStringLiteral("test/hold"), QJsonObject(), Doc());
  EXPECT_EQ(heldReply->Version(), 1);
  const auto held = Watch(heldReply);
  // This request has no path, so no document edit can drop it.
  const auto current = Watch(client.Request(QStringLiteral("test/hold"), QJsonObject()));
  Sync(client);

  // The change raises the version to 2, so the reply held for version 1 is dropped at once, before
  // the server has answered.
  client.ChangeDocument(Doc(), {0, 0, 0, 0, QStringLiteral("{x}")});
  EXPECT_TRUE(held->Dropped);
  // The server answers anyway; the answer reaches no one, while the one about no document does.
  client.Notify(QStringLiteral("test/release"), QJsonObject());
  Sync(client);
  EXPECT_FALSE(held->Finished);
  EXPECT_TRUE(current->Finished);
  const QList<QJsonObject> cancels = Logged(QStringLiteral("$/cancelRequest"));
  ASSERT_EQ(cancels.size(), 1);
  const QList<QJsonObject> holds = Logged(QStringLiteral("test/hold"));
  // The single cancel carries the id of the first test/hold, the one tied to the document.
  EXPECT_EQ(cancels[0].value("params").toObject().value("id"), holds.value(0).value("id"));

  // The request after the change is answered.
  const auto fresh = Watch(client.Request(QStringLiteral("test/echo"), QJsonObject{{"v", 2}}, Doc()));
  ASSERT_TRUE(WaitFor([&] { return fresh->Done(); }));
  EXPECT_EQ(fresh->Result.toObject().value("v").toInt(), 2);
}

TEST_F(FakeServerTest, RequestsThatGetNoAnswerEndAndAreCancelled) {
  TorlLspClientOptions options = Options();
  TorlLspClient client(options);
  Sync(client); // the time-out counts from the request, also while the server starts
  // With a 100 ms time-out, test/never gets no answer at all. test/fail is also expected to end
  // Dropped, so an error answer ends a reply the same way a missing one does.
  options.RequestTimeoutMs = 100;
  client.SetOptions(options);
  const auto never = Watch(client.Request(QStringLiteral("test/never"), QJsonObject()));
  const auto failed = Watch(client.Request(QStringLiteral("test/fail"), QJsonObject()));
  ASSERT_TRUE(WaitFor([&] { return never->Done() && failed->Done(); }));
  EXPECT_TRUE(never->Dropped);
  EXPECT_TRUE(failed->Dropped);

  // A long time-out again, so the next reply can end only through Abort.
  options.RequestTimeoutMs = 60000;
  client.SetOptions(options);
  const auto aborted = Watch(client.Request(QStringLiteral("test/never"), QJsonObject()));
  // The newest reply is taken as the last TorlLspReply child of the client.
  TorlLspReply *abortedReply = client.findChildren<TorlLspReply *>().last();
  // Syncing first ensures the server has read this test/never before it is aborted.
  Sync(client);
  abortedReply->Abort();
  EXPECT_TRUE(aborted->Dropped);
  Sync(client);
  const QList<QJsonObject> nevers = Logged(QStringLiteral("test/never"));
  const QList<QJsonObject> cancels = Logged(QStringLiteral("$/cancelRequest"));
  ASSERT_EQ(nevers.size(), 2);
  // A change of the time-out is nothing the server has to know.
  EXPECT_TRUE(Logged(QStringLiteral("workspace/didChangeConfiguration")).isEmpty());
  // There is one cancel per test/never (the timed-out one, then the aborted one), matched by id.
  // test/fail gets no cancel.
  ASSERT_EQ(cancels.size(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(cancels[i].value("params").toObject().value("id"), nevers[i].value("id"));
  // Ended replies are deleted (when the loop gets to it): nothing piles up.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(client.findChildren<TorlLspReply *>().isEmpty());
}

TEST_F(FakeServerTest, ACrashedServerStartsAgainLaterEachTimeAndGetsTheDocumentsAgain) {
  TorlLspClient client(Options());
  QString text = QStringLiteral("unit u;\n");
  // TextWanted returns the current text for the test's document and an empty string for any other
  // path. The last didOpen is expected to carry exactly this text.
  client.TextWanted = [&](const QString &path) { return path == Doc() ? text : QString(); };
  QList<int> delays;
  QObject::connect(&client, &TorlLspClient::RestartScheduled, &client, [&](int ms) { delays << ms; });
  QSignalSpy notes(&client, &TorlLspClient::StatusNote);
  client.OpenDocument(Doc(), text);

  // In each round a request about the document is held, the server is allowed to run, and then it
  // is crashed, which drops the held reply.
  for (int crash = 1; crash <= 4; ++crash) {
    const auto pending = Watch(client.Request(QStringLiteral("test/hold"), QJsonObject(), Doc()));
    ASSERT_TRUE(WaitFor([&] { return client.State() == TorlLspClient::TState::Running; }));
    client.Request(QStringLiteral("test/crash"), QJsonObject());
    ASSERT_TRUE(WaitFor([&] { return pending->Done(); }));
    EXPECT_TRUE(pending->Dropped);
    EXPECT_EQ(client.State(), TorlLspClient::TState::WaitingToRestart);
    // Edited while no server runs: the next one is opened with this text.
    text += QStringLiteral("// %1\n").arg(crash);
    client.ChangeDocument(Doc(), {crash, 0, crash, 0, QStringLiteral("// %1\n").arg(crash)});
  }
  // The restart delay doubles from the first 20 ms and stops at the 80 ms maximum.
  EXPECT_EQ(delays, (QList<int>{20, 40, 80, 80}));
  EXPECT_EQ(client.CrashesInARow(), 4);
  EXPECT_GE(notes.count(), 4);
  Sync(client);
  // Sync waits for the fifth launch: the first start plus four restarts.
  EXPECT_EQ(Starts(), 5);
  const QList<QJsonObject> opens = Logged(QStringLiteral("textDocument/didOpen"));
  ASSERT_EQ(opens.size(), 5);
  const QJsonObject last = opens.last().value("params").toObject().value("textDocument").toObject();
  EXPECT_EQ(last.value("text").toString(), text);
  // The version is 5: opened at 1, plus one change in each of the four rounds.
  EXPECT_EQ(last.value("version").toInt(), 5);
  // No didChange reaches a server that was opened with the text already.
  EXPECT_TRUE(Logged(QStringLiteral("textDocument/didChange")).isEmpty());
}

TEST_F(FakeServerTest, AServerThatRefusesToInitializeIsRestartedLikeACrashedOne) {
  TorlLspClientOptions options = Options();
  // The extra argument makes the fake server refuse initialize.
  options.Arguments << QStringLiteral("refuse");
  TorlLspClient client(options);
  QList<int> delays;
  QObject::connect(&client, &TorlLspClient::RestartScheduled, &client, [&](int ms) { delays << ms; });
  // Started again only while a document is open.
  client.OpenDocument(Doc(), QString());
  const auto reply = Watch(client.Request(QStringLiteral("test/echo"), QJsonObject()));
  // The document stays open, so the client keeps restarting. Two scheduled delays of 20 and 40
  // show the same backoff that a crash gets.
  ASSERT_TRUE(WaitFor([&] { return delays.size() >= 2; }));
  EXPECT_TRUE(reply->Dropped);
  EXPECT_EQ(delays.mid(0, 2), (QList<int>{20, 40}));
}

TEST(LspClientWithoutServer, AMissingServerIsOneQuietNoteAndRequestsJustEnd) {
  QTemporaryDir dir;
  // Each options set below has its own root folder and gets its own client. Both point at a
  // program that does not exist.
  TorlLspClients clients;
  QSignalSpy notes(&clients, &TorlLspClients::StatusNote);
  std::vector<std::shared_ptr<TOutcome>> outcomes;
  for (const QString &folder : {dir.filePath("a"), dir.filePath("b")}) {
    TorlLspClientOptions options;
    options.Program = dir.filePath(QStringLiteral("no-such-server"));
    options.RootFolder = folder;
    TorlLspClient *client = clients.Client(options);
    client->OpenDocument(folder + "/x.pas", QStringLiteral("program x;"));
    // Failing to start the program is visible right after the open, as Failed rather than a
    // scheduled restart.
    EXPECT_EQ(client->State(), TorlLspClient::TState::Failed);
    for (int i = 0; i < 3; ++i)
      outcomes.push_back(
          Watch(client->Request(QStringLiteral("textDocument/hover"), QJsonObject(), folder + "/x.pas")));
    client->ChangeDocument(folder + "/x.pas", {0, 0, 0, 0, QStringLiteral(" ")});
  }
  ASSERT_TRUE(WaitFor([&] {
    return std::all_of(outcomes.begin(), outcomes.end(), [](const auto &o) { return o->Done(); });
  }));
  for (const auto &o : outcomes)
    EXPECT_TRUE(o->Dropped);
  // Two failing clients give only one status note, and that note names the missing program.
  ASSERT_EQ(notes.count(), 1);
  EXPECT_TRUE(notes[0][0].toString().contains(QLatin1String("no-such-server")))
      << notes[0][0].toString().toStdString();
  EXPECT_EQ(clients.Clients().size(), 2);
  // A file inside folder b resolves to the same client as folder b itself.
  EXPECT_EQ(clients.ClientOf(dir.filePath("b") + "/x.pas"), clients.Find(dir.filePath("b")));
}

TEST(LspClientWithServer, CompletesIntToStrFromTheFreePascalLibrary) {
  const QString fpcSource = QStringLiteral("/usr/share/fpcsrc/3.2.2");
  // Skipped unless the Free Pascal sources are installed at this fixed place.
  if (!QFileInfo::exists(fpcSource + "/rtl/objpas/sysutils")) GTEST_SKIP() << "fpc-source is not installed";
  QTemporaryDir dir, cache;
  const QString program = dir.filePath(QStringLiteral("hello.pas"));
  const QString text = QStringLiteral("program hello;\nuses SysUtils;\nbegin\n  WriteLn(IntTo);\nend.\n");
  WriteTestFile(program, text.toUtf8());
  TorlLspClientOptions options;
  options.Program = QStringLiteral(QUORVEL_PASLS_EXE);
  options.RootFolder = dir.path();
  options.FpcSourceFolder = fpcSource;
  options.CacheFolder = cache.path();
  TorlLspClient client(options);
  client.OpenDocument(program, text);
  const auto reply = Watch(client.Request(QStringLiteral("textDocument/completion"),
                                          TorlLspClient::PositionParams(program, 3, 15), program));
  ASSERT_TRUE(WaitFor([&] { return reply->Done(); }));
  ASSERT_TRUE(reply->Finished);
  const QJsonValue result = reply->Result;
  // An LSP completion result is either a plain item array or a list object with "items". Both
  // forms are read.
  const QJsonArray items = result.isArray() ? result.toArray() : result.toObject().value("items").toArray();
  QStringList labels;
  for (const QJsonValue &item : items)
    labels << item.toObject().value("label").toString();
  EXPECT_TRUE(labels.contains(QStringLiteral("IntToStr"))) << labels.join(' ').left(500).toStdString();
}

} // namespace
