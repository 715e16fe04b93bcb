// The main window's navigation: the places jumped from (Navigate Back and Forward), going to a
// declaration and between a method's declaration and body, the outline beside the editors, Find
// References into the bottom dock and Go to Symbol in Project. The answers come from the language
// server; without one these commands say so in the status bar and the editor goes on as before.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlSettings.h"
#include "editing/orlSynEdit.h"
#include "editing/orlTextFileEncoding.h"
#include "editing/qvCodeEditorFrame.h"
#include "insight/orlLspClients.h"
#include "insight/orlLspDocuments.h"
#include "freepascal/qvFreePascal.h"
#include "freepascal/qvFreePascalProject.h"
#include "mainwindow/qvMainFrame.h"
#include "navigation/orlGoToSymbolDialog.h"
#include "navigation/orlLspNavigation.h"
#include "navigation/orlOutlinePanel.h"
#include "navigation/orlReferencesPanel.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <memory>
#include <numeric>

namespace {

// The outline asks again this long after the last edit, so typing never waits for it.
constexpr int OutlineRefreshDelayMs = 700;
// The selection follows the caret after it has rested this long.
constexpr int OutlineCaretDelayMs = 120;
// Files read for the lines of references; larger ones are left without their line's text.
constexpr qint64 MaximumReferenceFileSize = qint64(32) * 1024 * 1024;

// The byte position in view of a 0-based line and a UTF-16 column in it, both cut to the text.
int BytePositionOf(const TorlSynEdit *view, int line, int column) {
  const int lines = std::max(1, view->lines());
  const auto lineLength = [view](int l) { return int(view->LineText(l).size()); };
  const TorlNavigationPlace place = ClampPlace({QStringLiteral("-"), line, column}, lines, lineLength);
  const int start = int(view->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, long(place.Line)));
  return start + int(view->LineText(place.Line).left(place.Column).toUtf8().size());
}

// Ctrl+click goes to the declaration; the editor's context menu gets the navigation commands.
class TNavigationMouse : public QObject {
public:
  TNavigationMouse(TqvMainForm *form, TorlSynEdit *view) : QObject(view), FForm(form), FView(view) {
    view->viewport()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != FView->viewport()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto *mouse = static_cast<QMouseEvent *>(event);
      if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::ControlModifier) return false;
      const QPoint at = mouse->position().toPoint();
      const long position = FView->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
      if (position < 0) return false;
      FView->SetSelectionPositions(int(position), int(position));
      FView->setFocus();
      // The editor would add a second caret on Ctrl+click: the click is ours, release included.
      FClicked = true;
      QTimer::singleShot(0, FForm, &TqvMainForm::GotoDeclaration);
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (FClicked && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        FClicked = event->type() == QEvent::MouseButtonDblClick;
        return true;
      }
      return false;
    case QEvent::ContextMenu: {
      const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
      // The margins keep their own menu (or none).
      int margins = 0;
      for (int margin = 0; margin < 5; ++margin)
        margins += int(FView->SendScintilla(QsciScintilla::SCI_GETMARGINWIDTHN, long(margin)));
      if (menuEvent->reason() == QContextMenuEvent::Mouse && menuEvent->pos().x() < margins) return false;
      std::unique_ptr<QMenu> menu(FView->createStandardContextMenu());
      if (!menu) return false;
      menu->addSeparator();
      for (QAction *action :
           {FForm->actGotoDeclaration, FForm->actGotoDeclarationOrBody, FForm->actFindReferences})
        menu->addAction(action);
      menu->exec(menuEvent->globalPos());
      return true;
    }
    default:
      return false;
    }
  }

private:
  TqvMainForm *FForm;
  TorlSynEdit *FView;
  bool FClicked = false;
};

// The text of a line of a file that is not open; empty when it cannot be read.
class TFileLines {
public:
  QString Line(const QString &file, int line) {
    auto found = FFiles.find(file);
    if (found == FFiles.end()) {
      QStringList lines;
      QFile f(file);
      if (f.size() <= MaximumReferenceFileSize && f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        lines = SplitLines(DecodeText(bytes, FileEncoding(bytes)));
      }
      found = FFiles.insert(file, lines);
    }
    return line >= 0 && line < found->size() ? found->at(line) : QString();
  }

private:
  QHash<QString, QStringList> FFiles;
};

} // namespace

void TqvMainForm::InitNavigation() {
  FOutlinePanel = new TorlOutlinePanel(FMainFrame);
  FOutlinePanel->hide();
  FOutlinePanel->Clear(tr("The outline shows the declarations of the active Pascal file."));
  connect(FOutlinePanel, &TorlOutlinePanel::SymbolActivated, this,
          [this](const QString &file, int line, int column) { JumpTo(file, line, column); });
  FOutlineTimer = new QTimer(this);
  FOutlineTimer->setSingleShot(true);
  FOutlineTimer->setInterval(OutlineRefreshDelayMs);
  connect(FOutlineTimer, &QTimer::timeout, this, &TqvMainForm::RefreshOutline);
  FOutlineCaretTimer = new QTimer(this);
  FOutlineCaretTimer->setSingleShot(true);
  FOutlineCaretTimer->setInterval(OutlineCaretDelayMs);
  connect(FOutlineCaretTimer, &QTimer::timeout, this, &TqvMainForm::FollowCaretInOutline);
  connect(FMainFrame->TabControl, &QTabWidget::currentChanged, this, [this]() {
    if (!FOutlinePanel->isHidden()) RefreshOutline();
  });
  connect(FMainFrame, &TqvMainFrame::OnCaretMove, this, [this]() {
    if (!FOutlinePanel->isHidden()) FOutlineCaretTimer->start();
  });

  // References are a tab of the bottom dock's page, beside the debugger's panels.
  FReferencesPanel = new TorlReferencesPanel(FMainFrame->BottomDock);
  FReferencesPanel->setWindowTitle(tr("References"));
  FReferencesPanel->hide();
  connect(FReferencesPanel, &TorlReferencesPanel::ReferenceActivated, this,
          [this](const QString &file, int line, int column) { JumpTo(file, line, column); });
  connect(FDebugTabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (FDebugTabs->widget(index) == FReferencesPanel) SetReferencesPanelVisible(false);
  });
}

void TqvMainForm::AttachNavigation(TqvCodeEditorFrame *editor) {
  const auto attach = [this](TorlSynEdit *view) {
    new TNavigationMouse(this, view);
    connect(view, &TorlSynEdit::AboutToJump, this, &TqvMainForm::RememberPlace);
  };
  attach(editor->Editor);
  connect(editor, &TorlSynCodeEditorFrame::SecondViewCreated, this, attach);
  // Places below lines put in or taken out move with their text.
  connect(editor->Editor, &QsciScintilla::SCN_MODIFIED, this,
          [this, editor](int position, int, const char *, int, int linesAdded) {
            if (linesAdded == 0 || editor->FileName().isEmpty()) return;
            const int line =
                int(editor->Editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(position)));
            FNavigationHistory.LinesChanged(editor->FileName(), line, linesAdded);
          });
  connect(editor->Editor, &QsciScintilla::textChanged, this, [this, editor]() {
    if (!FOutlinePanel->isHidden() && editor == ActiveCodeEditor()) FOutlineTimer->start();
  });
  auto name = std::make_shared<QString>(editor->FileName());
  connect(editor, &TorlEditorFrame::FileNameChanged, this, [this, name](const QString &fileName) {
    if (!name->isEmpty()) FNavigationHistory.FileRenamed(*name, fileName);
    *name = fileName;
  });
}

void TqvMainForm::UpdateNavigationStates() {
  if (!actNavigateBack) return;
  actNavigateBack->setEnabled(FNavigationHistory.CanGoBack());
  actNavigateForward->setEnabled(FNavigationHistory.CanGoForward());
  // The project's symbols need a project, or at least a file whose folder stands for one.
  actGotoSymbol->setEnabled(ActiveCodeEditor() != nullptr || Project != nullptr);
}

TorlNavigationPlace TqvMainForm::CurrentPlace() const {
  const TqvCodeEditorFrame *editor = ActiveCodeEditor();
  if (!editor || !editor->Editor || editor->FileName().isEmpty()) return {};
  int lineStart = 0;
  qsizetype column = 0;
  editor->Editor->CaretLineText(column, &lineStart);
  const int line = int(editor->Editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION,
                                                     long(editor->Editor->CaretPosition())));
  return {editor->FileName(), line, int(column)};
}

void TqvMainForm::RememberPlace() {
  FNavigationHistory.Record(CurrentPlace());
  UpdateNavigationStates();
}

bool TqvMainForm::GoToPlace(const TorlNavigationPlace &place, const QString &home) {
  const bool wasOpen = FMainFrame->FindEditor(place.File) != nullptr;
  TqvCodeEditorFrame *editor = nullptr;
  Guarded([this, &place, &editor]() { editor = FMainFrame->OpenInEditor(place.File, true, true); });
  if (!editor || !editor->Editor) return false;
  RememberDiskState(editor);
  editor->Activate();
  ShowLibrarySourceReadOnly(editor);
  // A unit the jump found outside the folder it came from is someone else's: looked at, not edited,
  // unless the user says so.
  const QString folder = QDir::cleanPath(home) + u'/';
  if (!wasOpen && !home.isEmpty() && !place.File.startsWith(folder)) ShowOutsideUnitReadOnly(editor);
  TorlSynEdit *view = editor->Editor;
  const int position = BytePositionOf(view, place.Line, place.Column);
  view->ensureLineVisible(int(view->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(position))));
  view->SetSelectionPositions(position, position);
  view->setFocus();
  UpdateActionStates();
  return true;
}

void TqvMainForm::JumpTo(const QString &file, int line, int column) {
  const TorlNavigationPlace target{file, line, column};
  const TorlNavigationPlace current = CurrentPlace();
  if (current.File != file || current.Line != line) RememberPlace();
  const QString home = Project ? Project->ProjectFolder()
                               : (current.IsValid() ? QFileInfo(current.File).absolutePath() : QString());
  GoToPlace(target, home);
}

void TqvMainForm::NavigateBack() {
  const auto reachable = [this](const TorlNavigationPlace &place) {
    return FMainFrame->FindEditor(place.File) || QFileInfo(place.File).isFile();
  };
  const TorlNavigationPlace place = FNavigationHistory.Back(CurrentPlace(), reachable);
  if (place.IsValid()) GoToPlace(place);
  UpdateNavigationStates();
}

void TqvMainForm::NavigateForward() {
  const auto reachable = [this](const TorlNavigationPlace &place) {
    return FMainFrame->FindEditor(place.File) || QFileInfo(place.File).isFile();
  };
  const TorlNavigationPlace place = FNavigationHistory.Forward(CurrentPlace(), reachable);
  if (place.IsValid()) GoToPlace(place);
  UpdateNavigationStates();
}

namespace {
// The kinds of lock the window sets, as the session stores them.
const QString LibrarySourceLock = QStringLiteral("library");
const QString OutsideUnitLock = QStringLiteral("outside");

void LockAsLibrarySource(TorlEditorFrame *editor) {
  if (editor->ContentLocked()) return;
  editor->SetContentLock(
      TqvMainForm::tr("This file belongs to the FreePascal library sources: it is shown read-only."),
      QString(), LibrarySourceLock);
}
} // namespace

void TqvMainForm::ShowLibrarySourceReadOnly(TorlEditorFrame *editor) {
  if (editor && IsLibrarySource(editor->FileName())) LockAsLibrarySource(editor);
}

void TqvMainForm::ShowOutsideUnitReadOnly(TorlEditorFrame *editor) {
  if (!editor || editor->ContentLocked()) return;
  editor->SetContentLock(tr("This unit lies outside the project: it is shown read-only."),
                         tr("This unit lies outside the project. Do you want to edit it anyway?"),
                         OutsideUnitLock);
}

void TqvMainForm::RestoreContentLock(TorlEditorFrame *editor, const QString &kind) {
  // A library source is locked whether or not the stored session says so (a session stored before
  // locks were kept has no word of it).
  if (kind == LibrarySourceLock || IsLibrarySource(editor->FileName())) LockAsLibrarySource(editor);
  if (kind == OutsideUnitLock) ShowOutsideUnitReadOnly(editor);
}

void TqvMainForm::GotoDeclaration() {
  RequestLocations(QStringLiteral("textDocument/definition"), [this](const QList<TorlLspLocation> &found) {
    if (found.isEmpty()) {
      SetStatusText(tr("No declaration found."));
      return;
    }
    JumpTo(found.first().File, found.first().Range.StartLine, found.first().Range.StartCharacter);
  });
}

void TqvMainForm::GotoDeclarationOrBody() {
  const TorlNavigationPlace from = CurrentPlace();
  // From a declaration the server names the body; from a body (or anything else) it names none, or
  // the place itself: then the way goes back to the declaration.
  RequestLocations(
      QStringLiteral("textDocument/implementation"), [this, from](const QList<TorlLspLocation> &bodies) {
        for (const TorlLspLocation &body : bodies)
          if (body.File != from.File || !body.Range.Contains(from.Line, from.Column)) {
            JumpTo(body.File, body.Range.StartLine, body.Range.StartCharacter);
            return;
          }
        if (CurrentPlace() != from) return; // the caret moved on meanwhile
        RequestLocations(
            QStringLiteral("textDocument/declaration"), [this, from](const QList<TorlLspLocation> &found) {
              for (const TorlLspLocation &declaration : found)
                if (declaration.File != from.File || !declaration.Range.Contains(from.Line, from.Column)) {
                  JumpTo(declaration.File, declaration.Range.StartLine, declaration.Range.StartCharacter);
                  return;
                }
              SetStatusText(tr("No other declaration or body found."));
            });
      });
}

void TqvMainForm::FindReferences() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  if (!editor) return;
  const QString name = editor->GetWordAtCursor();
  const auto show = [this, name](const QList<TorlLspLocation> &found) {
    QList<TorlReference> references;
    TFileLines files;
    for (const TorlLspLocation &location : found) {
      QString text;
      // An open file's line as the editor has it now, else as it is on disk.
      auto *open = qobject_cast<TqvCodeEditorFrame *>(FMainFrame->FindEditor(location.File));
      if (open && open->Editor)
        text = location.Range.StartLine < open->Editor->lines()
                   ? open->Editor->LineText(location.Range.StartLine)
                   : QString();
      else
        text = files.Line(location.File, location.Range.StartLine);
      references.append({location, text});
    }
    FReferencesPanel->SetReferences(name, references);
  };
  TorlLspReply *reply = RequestLocations(QStringLiteral("textDocument/references"), show);
  if (!reply) return;
  SetReferencesPanelVisible(true);
  FReferencesPanel->SetNote(tr("Searching for references to %1 ...").arg(name));
  connect(reply, &TorlLspReply::Dropped, FReferencesPanel, [this, name]() {
    FReferencesPanel->SetNote(tr("The search for references to %1 got no answer.").arg(name));
  });
}

void TqvMainForm::SetOutlinePanelVisible(bool visible) {
  FOutlinePanel->setVisible(visible);
  PlaceOutlinePanel();
  actOutlinePanel->setChecked(visible);
  if (visible) RefreshOutline();
}

void TqvMainForm::PlaceOutlinePanel() {
  if (!FOutlinePanel) return;
  TorlDockArea *dock = FSideBarOnRight ? FMainFrame->LeftDock : FMainFrame->RightDock;
  TorlDockArea *other = FSideBarOnRight ? FMainFrame->RightDock : FMainFrame->LeftDock;
  const bool visible = !FOutlinePanel->isHidden();
  if (FOutlinePanel->parentWidget() != dock) {
    dock->AddPanel(FOutlinePanel);
    FOutlinePanel->setVisible(visible);
  }
  const auto anyShown = [](TorlDockArea *area) {
    for (QWidget *child : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (!child->isHidden()) return true;
    return false;
  };
  dock->setVisible(anyShown(dock));
  other->setVisible(anyShown(other));
  if (visible && !FOutlineSized) {
    // The outline opens as wide as it was left.
    if (auto *splitter = qobject_cast<QSplitter *>(dock->parentWidget())) {
      QList<int> sizes = splitter->sizes();
      const int index = splitter->indexOf(dock),
                centre = splitter->indexOf(FMainFrame->TabControl->parentWidget());
      const int width = std::max(80, Settings()->Read(QvSetting::OutlinePanelWidth));
      if (index >= 0 && centre >= 0 && centre != index && sizes[centre] > width + 200) {
        sizes[centre] -= width - sizes[index];
        sizes[index] = width;
        splitter->setSizes(sizes);
      }
    }
    FOutlineSized = true;
  }
}

void TqvMainForm::SetReferencesPanelVisible(bool visible) {
  ShowInBottomTabs(FReferencesPanel, visible);
  actReferencesPanel->setChecked(visible);
}

void TqvMainForm::FollowCaretInOutline() {
  const TorlNavigationPlace place = CurrentPlace();
  if (FOutlinePanel->isHidden() || !place.IsValid() || place.File != FOutlinePanel->File()) return;
  FOutlinePanel->FollowCaret(place.Line, place.Column);
}

// ---- Asking the language server ----

namespace {
// Requests whose answer moves the caret: an answer that comes after the caret has left its place
// would move it from somewhere the user did not ask about.
bool Jumps(const QString &method) {
  return method != QLatin1String("textDocument/references");
}
} // namespace

TorlLspReply *TqvMainForm::RequestLocations(const QString &method,
                                            std::function<void(const QList<TorlLspLocation> &)> answer) {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  const TorlNavigationPlace from = CurrentPlace();
  TorlLspClient *client = editor ? InsightClientFor(editor) : nullptr;
  if (!client || !from.IsValid()) {
    SetStatusText(tr("Code insight is not available for this file."));
    return nullptr;
  }
  QJsonObject params = TorlLspClient::PositionParams(from.File, from.Line, from.Column);
  if (method == QLatin1String("textDocument/references"))
    params.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), true}});
  TorlLspReply *reply = client->Request(method, params, from.File);
  connect(reply, &TorlLspReply::Finished, this, [this, method, from, answer](const QJsonValue &result) {
    if (Jumps(method) && CurrentPlace() != from) return;
    answer(OrlLspNavigation::ParseLocations(result));
  });
  return reply;
}

void TqvMainForm::RefreshOutline() {
  FOutlineTimer->stop();
  if (FOutlinePanel->isHidden()) return;
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  TorlLspClient *client = editor ? InsightClientFor(editor) : nullptr;
  if (!client) {
    FOutlinePanel->Clear(
        !editor ? tr("The outline shows the declarations of the active Pascal file.")
        : IsPascalSourceFile(editor->FileName())
            ? tr("This file is not given to the language server (not saved yet, or too large).")
            : tr("This file has no outline: it is no Pascal source."));
    return;
  }
  const QString file = editor->FileName();
  const QJsonObject params{{QStringLiteral("textDocument"),
                            QJsonObject{{QStringLiteral("uri"), TorlLspDocuments::UriFromPath(file)}}}};
  TorlLspReply *reply = client->Request(QStringLiteral("textDocument/documentSymbol"), params, file);
  connect(reply, &TorlLspReply::Finished, this, [this, file](const QJsonValue &result) {
    const TqvCodeEditorFrame *active = ActiveCodeEditor();
    if (!active || active->FileName() != file) return; // another tab came to the front meanwhile
    FOutlinePanel->SetSymbols(file, OrlLspNavigation::ParseDocumentSymbols(result));
    FollowCaretInOutline();
  });
  // A server that cannot run leaves the outline empty, and says why.
  QPointer<TorlLspClient> asked(client);
  connect(reply, &TorlLspReply::Dropped, this, [this, asked, file]() {
    if (asked && asked->State() == TorlLspClient::TState::Failed && FOutlinePanel->File() != file)
      FOutlinePanel->Clear(
          tr("The outline needs the language server quorvel-pasls, which could not be started."));
  });
}

void TqvMainForm::GotoSymbolInProject() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  TorlLspClient *client = editor ? InsightClientFor(editor) : nullptr;
  if (!client && Project && InsightClients()) client = InsightClients()->Find(Project->ProjectFolder());
  if (!client) {
    SetStatusText(tr("Go to Symbol needs code insight: open a Pascal file first."));
    return;
  }
  TorlGoToSymbolDialog dialog(this);
  // The answer to the text typed last; an older one still running is of no use any more.
  auto pending = std::make_shared<QPointer<TorlLspReply>>();
  QPointer<TorlLspClient> target(client);
  const auto ask = [&dialog, pending, target](const QString &query) {
    if (*pending) (*pending)->Abort();
    if (query.isEmpty() || !target) return;
    *pending =
        target->Request(QStringLiteral("workspace/symbol"), QJsonObject{{QStringLiteral("query"), query}});
    QObject::connect(*pending, &TorlLspReply::Finished, &dialog, [&dialog, query](const QJsonValue &result) {
      dialog.SetSymbols(query, OrlLspNavigation::ParseWorkspaceSymbols(result));
    });
  };
  connect(&dialog, &TorlGoToSymbolDialog::QueryChanged, &dialog, ask);
  // The word at the caret is the likely wish.
  if (editor) dialog.FilterBox()->setText(editor->GetWordAtCursor());
  dialog.FilterBox()->selectAll();
  const bool chosen = dialog.exec() == QDialog::Accepted;
  if (*pending) (*pending)->Abort();
  if (!chosen) return;
  const TorlLspLocation &place = dialog.Chosen().Location;
  JumpTo(place.File, place.Range.StartLine, place.Range.StartCharacter);
}
