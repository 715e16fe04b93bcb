// The window's code insight wiring: each open Pascal file is a document of the right client (the
// folder's without a project, the project's with one), and the edits made in the editor rebuild the
// editor's text exactly on the server's side. The server is the scripted fake that logs what it reads.

#include "MainFormFixture.h"
#include "core/qvSettingKeys.h"
#include "editing/orlSynEdit.h"
#include "ui/zphControls.h"
#include "editing/qvCodeEditorFrame.h"
#include "insight/orlLspClients.h"
#include "insight/orlLspDocuments.h"
#include "mainwindow/qvMainFrame.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

class MainInsightTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid() && data.isValid());
    qputenv("FAKE_LSP_LOG", LogFile().toLocal8Bit());
    TqvMainFormContext context = services.Context();
    context.DataFolder = data.path();
    form = std::make_unique<TqvMainForm>(context);
    form->InsightServer = QStringLiteral(QUORVEL_FAKE_SERVER);
  }
  void TearDown() override { form.reset(); }

  QString LogFile() const { return data.filePath(QStringLiteral("server.log")); }
  // Runs events until done holds; the deadline guards against a hang only.
  bool WaitFor(const std::function<bool()> &done) {
    const QDeadlineTimer guard(60000);
    while (!done()) {
      if (guard.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
      // Closed editors go as the window's own loop would let them.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
  }
  QList<QJsonObject> Log() const {
    QList<QJsonObject> messages;
    for (const QByteArray &line : ReadTestFile(LogFile()).split('\n'))
      if (!line.isEmpty()) messages << QJsonDocument::fromJson(line).object();
    return messages;
  }
  // Waits until the server has read all that was sent: it answers in order.
  void Sync(TorlLspClient *client) {
    bool done = false;
    TorlLspReply *reply = client->Request(QStringLiteral("test/echo"), QJsonObject());
    QObject::connect(reply, &TorlLspReply::Finished, reply, [&done] { done = true; });
    QObject::connect(reply, &TorlLspReply::Dropped, reply, [&done] { done = true; });
    ASSERT_TRUE(WaitFor([&] { return done; }));
  }
  void Open(const QString &path) {
    form->OpenFile(path);
    ASSERT_TRUE(WaitFor([&] { return form->InsightClientFor(form->ActiveCodeEditor()) != nullptr; }));
  }

  QTemporaryDir folder, data;
  MainFormServices services;
  std::unique_ptr<TqvMainForm> form;
};

TEST_F(MainInsightTest, EditsReachTheServerAsTheEditorHasThem) {
  const QString unit = folder.filePath(QStringLiteral("tools.pas"));
  WriteTestFile(unit, "unit tools;\r\ninterface\r\nconst Smile = 'a';\r\nimplementation\r\nend.\r\n");
  Open(unit);
  TorlLspClient *client = form->InsightClientFor(form->ActiveCodeEditor());
  EXPECT_EQ(client->Options().RootFolder, QFileInfo(unit).absolutePath());
  TorlSynEdit *editor = form->ActiveCodeEditor()->Editor;

  // Typing, characters outside the basic plane (two UTF-16 units), a line break, a deletion over
  // lines, an undo and a replacement of everything.
  editor->setCursorPosition(2, 15);
  editor->insert(QStringLiteral("\U0001F600\u00E9"));
  editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, editor->SendScintilla(QsciScintilla::SCI_GETLENGTH));
  editor->insert(QStringLiteral("x\r\ny \U0001F600 z"));
  editor->setSelection(1, 3, 3, 5);
  editor->removeSelectedText();
  editor->undo();
  editor->setCursorPosition(2, 17);
  editor->SendScintilla(QsciScintilla::SCI_DELETEBACK);
  Sync(client);

  // The server's copy, rebuilt from what it read.
  TorlLspDocuments documents;
  const QString uri = TorlLspDocuments::UriFromPath(unit);
  for (const QJsonObject &m : Log()) {
    const QString method = m.value("method").toString();
    const QJsonObject params = m.value("params").toObject();
    const QJsonObject doc = params.value("textDocument").toObject();
    if (method == "textDocument/didOpen")
      documents.Open(doc.value("uri").toString(), doc.value("text").toString(), 1);
    if (method == "textDocument/didChange") {
      QString error;
      EXPECT_TRUE(documents.Change(doc.value("uri").toString(), doc.value("version").toInt(),
                                   params.value("contentChanges").toArray(), error))
          << error.toStdString();
    }
  }
  ASSERT_NE(documents.Find(uri), nullptr);
  EXPECT_EQ(documents.Find(uri)->Text, editor->text());
  EXPECT_EQ(documents.Find(uri)->Version, client->Version(unit));
}

TEST_F(MainInsightTest, ALoneFileHasItsFoldersClientAndAProjectOneOfItsOwn) {
  QDir(folder.path()).mkpath("lone");
  QDir(folder.path()).mkpath("project");
  const QString lone = folder.filePath(QStringLiteral("lone/notes.pas"));
  const QString program = folder.filePath(QStringLiteral("project/main.qpr"));
  WriteTestFile(lone, "unit notes;\ninterface\nimplementation\nend.\n");
  WriteTestFile(program, "program main;\nbegin\nend.\n");
  Open(lone);
  TorlLspClients *clients = form->InsightClients();
  ASSERT_EQ(clients->Clients().size(), 1);
  EXPECT_EQ(clients->Clients()[0]->Options().RootFolder, QFileInfo(lone).absolutePath());
  EXPECT_TRUE(clients->Clients()[0]->IsOpen(lone));

  // A project closes the files open before it: the lone file's client goes with them.
  Open(program);
  ASSERT_TRUE(WaitFor([&] { return clients->Clients().size() == 1; })) << clients->Clients().size();
  TorlLspClient *projectClient = clients->Clients()[0];
  EXPECT_EQ(projectClient->Options().RootFolder, QFileInfo(program).absolutePath());
  EXPECT_TRUE(projectClient->IsOpen(program));
  EXPECT_EQ(form->InsightClientFor(form->ActiveCodeEditor()), projectClient);
  // A new search path reaches the running client.
  form->Settings()->Write(QvSetting::SearchPath, QStringLiteral("/opt/units;/opt/more"));
  form->UpdateInsightClients();
  EXPECT_EQ(projectClient->Options().SearchPath, (QStringList{"/opt/units", "/opt/more"}));

  form->actCloseProjectExecute();
  EXPECT_TRUE(WaitFor([&] { return clients->Clients().isEmpty(); }));
}

TEST_F(MainInsightTest, AMissingServerLeavesTheEditorAsItIs) {
  form->InsightServer = data.filePath(QStringLiteral("no-server"));
  const QString file = folder.filePath(QStringLiteral("a.pas"));
  WriteTestFile(file, "unit a;\ninterface\nimplementation\nend.\n");
  Open(file);
  TorlSynEdit *editor = form->ActiveCodeEditor()->Editor;
  editor->insert(QStringLiteral("{ typed }"));
  EXPECT_TRUE(editor->text().startsWith(QStringLiteral("{ typed }unit a;")));
  EXPECT_TRUE(form->StatusText()->text().contains(QLatin1String("no-server")));
}

} // namespace
