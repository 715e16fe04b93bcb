// Code insight in the window: a language server client per root folder (the open project's, or the
// folder of a file opened without a project), each open Pascal file kept in step with its client.

#include "mainwindow/qvMain.h"

#include "core/orlSettings.h"
#include "core/qvSettingKeys.h"
#include "editing/orlCodeInsight.h"
#include "editing/orlEditorPreferences.h"
#include "editing/orlLspDocumentSync.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "freepascal/qvFreePascalProject.h"
#include "insight/orlLspClients.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvUnitSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

void TqvMainForm::InitInsight() {
  InsightServer = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvel-pasls"));
  FInsightClients = new TorlLspClients(this);
  FInsightClients->TextWanted = [this](const QString &path) {
    const TorlEditorFrame *editor = FMainFrame->FindEditor(path);
    const auto *code = qobject_cast<const TqvCodeEditorFrame *>(editor);
    return code ? code->Editor->text() : QString();
  };
  connect(FInsightClients, &TorlLspClients::StatusNote, this, &TqvMainForm::SetStatusText);
}

TorlLspClientOptions TqvMainForm::InsightOptions(const QString &file) const {
  TorlLspClientOptions options;
  options.Program = InsightServer;
  if (!Project) {
    options.RootFolder = QFileInfo(file).absolutePath();
    if (Settings()) options.SearchPath = SplitSearchPath(Settings()->Read(QvSetting::SearchPath));
    return options;
  }
  options.RootFolder = QDir::cleanPath(Project->ProjectFolder());
  const QDir folder(Project->ProjectFolder());
  // The compiler's own switches of the current mode say where units and include files are, what is
  // defined and the language mode.
  for (const QString &word : CompileModeArguments()) {
    const QString value = word.mid(3);
    if (word.startsWith(QLatin1String("-Fu")) && !value.isEmpty())
      options.SearchPath << folder.absoluteFilePath(value);
    else if (word.startsWith(QLatin1String("-Fi")) && !value.isEmpty())
      options.IncludePath << folder.absoluteFilePath(value);
    else if (word.startsWith(QLatin1String("-d")) && word.size() > 2)
      options.Defines << word.mid(2);
    else if (word.startsWith(QLatin1String("-M")) && word.size() > 2)
      options.Mode = word.mid(2);
  }
  if (Settings()) options.SearchPath += SplitSearchPath(Settings()->Read(QvSetting::SearchPath));
  return options;
}

void TqvMainForm::AttachInsight(TqvCodeEditorFrame *editor) {
  auto *sync = new TorlLspDocumentSync(editor->Editor, editor);
  auto *insight = new TorlCodeInsight(editor->Editor, sync);
  const TorlEditorPreferences preferences = FMainFrame->EditorPreferences();
  insight->SetAutoCompletion(preferences.AutoCompletion, preferences.CompletionDelayMs);
  // The name is set before the text is read in: the document is opened once the load is done.
  // Later, on the window: a closed editor can outlive the window until its deferred delete.
  connect(editor, &TorlEditorFrame::FileNameChanged, sync, [this, editor] {
    QTimer::singleShot(0, this, [this, editor = QPointer<TqvCodeEditorFrame>(editor)] {
      if (!editor) return;
      UpdateInsightDocument(editor);
      RemoveIdleInsightClients();
    });
  });
  // Closed: its document went with it, and maybe the last one of a client.
  connect(editor, &QObject::destroyed, FInsightClients,
          [this] { QTimer::singleShot(0, FInsightClients, [this] { RemoveIdleInsightClients(); }); });
}

void TqvMainForm::UpdateInsightDocument(TqvCodeEditorFrame *editor) {
  TorlLspDocumentSync *sync = TorlLspDocumentSync::Of(editor);
  if (!sync || !FInsightClients) return;
  const QString file = editor->FileName();
  if (file.isEmpty() || !IsPascalSourceFile(file)) {
    sync->Attach(nullptr, QString());
    return;
  }
  sync->Attach(FInsightClients->Client(InsightOptions(file)), file);
}

TorlLspClient *TqvMainForm::InsightClientFor(TorlEditorFrame *editor) const {
  const TorlLspDocumentSync *sync = TorlLspDocumentSync::Of(editor);
  return sync ? sync->Client() : nullptr;
}

void TqvMainForm::UpdateInsightClients() {
  if (!FInsightClients || !FMainFrame) return;
  for (int i = 0; i < FMainFrame->EditorCount(); ++i)
    if (auto *editor = qobject_cast<TqvCodeEditorFrame *>(FMainFrame->EditorAt(i)))
      UpdateInsightDocument(editor);
  RemoveIdleInsightClients();
}

void TqvMainForm::RemoveIdleInsightClients() {
  if (!FInsightClients) return;
  // A client nothing is open in any more stops its server; the project's stays for what comes.
  const QString projectRoot = Project ? QDir::cleanPath(Project->ProjectFolder()) : QString();
  for (TorlLspClient *client : FInsightClients->Clients())
    if (client->OpenDocuments().isEmpty() && QDir::cleanPath(client->Options().RootFolder) != projectRoot)
      FInsightClients->Remove(client->Options().RootFolder);
}
