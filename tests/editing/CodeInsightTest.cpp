// Code insight in an editor with the real language server and the FreePascal library sources: the
// completion list by Ctrl+Space and by itself after ".", filtering and inserting by keys, the
// parameter hint with its bold parameter and overloads, and the declaration under the mouse.

#include "editing/orlCodeInsight.h"
#include "editing/orlFreePascalLexer.h"
#include "editing/orlLspDocumentSync.h"
#include "editing/orlSynEdit.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString FpcSource = QStringLiteral("/usr/share/fpcsrc/3.2.2");

class CodeInsightTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QFileInfo::exists(FpcSource + "/rtl/objpas/sysutils")) GTEST_SKIP() << "fpc-source is not installed";
    TorlLspClientOptions options;
    options.Program = QStringLiteral(QUORVEL_PASLS_EXE);
    options.RootFolder = dir.path();
    options.FpcSourceFolder = FpcSource;
    options.CacheFolder = cache.path();
    client = std::make_unique<TorlLspClient>(options);
    editor = std::make_unique<TorlSynEdit>();
    editor->resize(800, 400);
    editor->show();
  }
  // Opens text as a program in the editor, the caret at the end of its line 4 (1-based).
  void Open(const QString &text) {
    path = dir.filePath(QStringLiteral("numbers.pas"));
    WriteTestFile(path, text.toUtf8());
    editor->setText(text);
    sync = new TorlLspDocumentSync(editor.get(), editor.get());
    sync->Attach(client.get(), path);
    insight = new TorlCodeInsight(editor.get(), sync);
    insight->SetAutoCompletion(true, 0);
    editor->SendScintilla(QsciScintilla::SCI_GOTOPOS,
                          editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, 3L));
  }
  // Runs events until done holds; the deadline guards against a hang only.
  bool WaitFor(const std::function<bool()> &done) {
    const QDeadlineTimer guard(60000);
    while (!done()) {
      if (guard.hasExpired() || client->State() == TorlLspClient::TState::Failed) return done();
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }

  QTemporaryDir dir, cache;
  std::unique_ptr<TorlLspClient> client;
  std::unique_ptr<TorlSynEdit> editor;
  TorlLspDocumentSync *sync = nullptr;
  TorlCodeInsight *insight = nullptr;
  QString path;
};

TEST_F(CodeInsightTest, CtrlSpaceOffersIntToStrTypingFiltersAndReturnInsertsIt) {
  Open(QStringLiteral("program numbers;\nuses SysUtils;\nbegin\n  WriteLn(IntTo\nend.\n"));
  QTest::keyClick(editor.get(), Qt::Key_Space, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return insight->CompletionListVisible(); }));
  const QStringList offered = insight->CompletionLabels();
  EXPECT_TRUE(offered.contains(QStringLiteral("IntToStr"))) << offered.join(' ').toStdString();
  EXPECT_TRUE(offered.contains(QStringLiteral("IntToHex")));
  // Overloads are one entry each.
  EXPECT_EQ(offered.count(QStringLiteral("IntToStr")), 1);

  QTest::keyClicks(editor.get(), QStringLiteral("S"));
  ASSERT_TRUE(WaitFor([&] { return insight->CompletionLabels() == QStringList{QStringLiteral("IntToStr")}; }))
      << insight->CompletionLabels().join(' ').toStdString();
  QTest::keyClick(editor.get(), Qt::Key_Return);
  EXPECT_EQ(editor->text(3), QStringLiteral("  WriteLn(IntToStr\n"));
  EXPECT_FALSE(insight->CompletionListVisible());
}

TEST_F(CodeInsightTest, ParameterHintBoldsTheParameterAndStepsThroughOverloads) {
  Open(QStringLiteral("program numbers;\nuses SysUtils;\nbegin\n  WriteLn(IntToStr\nend.\n"));
  QTest::keyClicks(editor.get(), QStringLiteral("("));
  ASSERT_TRUE(WaitFor([&] { return insight->SignatureHintVisible(); }));
  const QString first = insight->SignatureHintText();
  EXPECT_TRUE(first.contains(QLatin1String("<b>Value</b>"))) << first.toStdString();
  EXPECT_TRUE(first.contains(QLatin1String("1/"))) << first.toStdString();
  QTest::keyClick(editor.get(), Qt::Key_Down);
  EXPECT_TRUE(insight->SignatureHintText().contains(QLatin1String("2/")))
      << insight->SignatureHintText().toStdString();
  EXPECT_EQ(editor->text(3), QStringLiteral("  WriteLn(IntToStr(\n")); // Down moved nothing in the text
  QTest::keyClick(editor.get(), Qt::Key_Escape);
  EXPECT_FALSE(insight->SignatureHintVisible());
}

TEST_F(CodeInsightTest, ADotOpensTheListByItselfAndHoverShowsTheDeclaration) {
  Open(QStringLiteral("program numbers;\nuses SysUtils;\nbegin\n  SysUtils\nend.\n"));
  QTest::keyClick(editor.get(), Qt::Key_Period);
  ASSERT_TRUE(WaitFor([&] { return insight->CompletionListVisible(); }));
  EXPECT_TRUE(insight->CompletionLabels().contains(QStringLiteral("IntToStr")));
  QTest::keyClick(editor.get(), Qt::Key_Escape);
  EXPECT_FALSE(insight->CompletionListVisible());

  QString shown;
  QObject::connect(insight, &TorlCodeInsight::HoverShown, insight,
                   [&](const QString &html) { shown = html; });
  const long position = editor->positionFromLineIndex(3, 4); // inside "SysUtils"
  Q_EMIT editor->SCN_DWELLSTART(int(position), 10, 10);
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_TRUE(shown.contains(QLatin1String("SysUtils"), Qt::CaseInsensitive)) << shown.toStdString();
}

TEST_F(CodeInsightTest, NothingOpensByItselfInAComment) {
  Open(QStringLiteral("program numbers;\nuses SysUtils;\nbegin\n  // IntTo\nend.\n"));
  editor->setLexer(new TorlFreePascalLexer(editor.get()));
  editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
  QTest::keyClicks(editor.get(), QStringLiteral("S"));
  QCoreApplication::processEvents(); // the pause before the list is none here
  // The server answers in order: had the list been asked for, it would be open when this is answered.
  bool answered = false;
  TorlLspReply *reply =
      client->Request(QStringLiteral("textDocument/hover"), TorlLspClient::PositionParams(path, 3, 4), path);
  QObject::connect(reply, &TorlLspReply::Finished, reply, [&] { answered = true; });
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  EXPECT_FALSE(insight->CompletionListVisible());
  // Asked for, it opens there too.
  QTest::keyClick(editor.get(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(WaitFor([&] { return insight->CompletionListVisible(); }));
}

} // namespace
