// The main window's file and project commands: new items, opening, the recent projects, saving and
// closing, and the commands that work on the word at the caret.

#include "mainwindow/qvMain.h"

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "core/orlMRUIni.h"
#include "core/orlPaths.h"
#include "core/orlSettings.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvNewItems.h"
#include "mainwindow/qvUnitSearch.h"
#include "ui/SpTBXInputBox.h"
#include "ui/zphItemWithLocationDialog.h"
#include "ui/zphMessages.h"
#include "ui/zphWindows.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <QUrlQuery>

namespace {
// The program's project page and the search engine Ctrl+F1 asks, restricted to the compiler's site.
const char *const ProjectSite = "https://quorvel.org/";
const char *const SearchEngine = "https://www.google.com/search";
const char *const SearchSite = "freepascal.org";
} // namespace

QString TqvMainForm::NewItemFolder() const {
  return Project ? Project->ProjectFolder() : DefaultProjectLocation;
}

namespace {
// The item-with-location dialog for a new item; true with the typed name and location on OK.
bool AskNewItem(QWidget *owner, const TqvNewItem &item, const QString &folder, QString &name, QString &location) {
  TZephrinItemWithLocationDialog dialog(owner);
  dialog.SetTitle(TqvMainForm::tr(qPrintable(item.Title)) + QStringLiteral("..."));
  dialog.SetNameCaption(TqvMainForm::tr(qPrintable(item.NameCaption)));
  dialog.SetLocationCaption(TqvMainForm::tr(qPrintable(item.LocationCaption)));
  dialog.SetItemName(item.InitialName);
  dialog.SetLocation(folder);
  if (dialog.ShowModal() != 1) return false;
  name = dialog.GetItemName();
  location = dialog.GetLocation();
  return !name.trimmed().isEmpty();
}
} // namespace

void TqvMainForm::NewItem(const TqvNewItem &item) {
  QString name, location;
  if (AskNewItem(this, item, NewItemFolder(), name, location))
    CreateFileWithText(NewItemPath(item, location, name), NewItemContent(item, name));
}

bool TqvMainForm::NewFileAt(const QString &folder) {
  const TqvNewItem &item = ::NewItem(TqvNewItemKind::Other);
  QString name, location;
  if (AskNewItem(this, item, folder, name, location))
    Guarded([this, &item, &name, &location]() { CreateFileWithText(NewItemPath(item, location, name), QString()); });
  return true;
}

bool TqvMainForm::CreateFileWithText(const QString &path, const QString &text) {
  const QFileInfo info(path);
  if (info.exists() && !Confirm(tr("Are you sure you want to overwrite it?"))) return false;
  if (!QDir().mkpath(info.absolutePath()))
    throw EFileError(tr("Cannot create the folder \"%1\".").arg(info.absolutePath()));
  WriteFileBytes(info.absoluteFilePath(), TextFileBytes(text));
  // A file overwritten while it is open shows what was written (or asks, when it has changes).
  CheckFilesChangedOnDisk();
  if (QFileInfo::exists(info.absoluteFilePath())) OpenFile(info.absoluteFilePath());
  return true;
}

void TqvMainForm::OpenFile(const QString &path) {
  const QFileInfo info(path);
  if (info.isFile()) {
    const QString fullPath = info.absoluteFilePath();
    if (IsPascalProgramFile(fullPath)) {
      actCloseProjectExecute();
      Project = std::make_unique<TqvFreePascalProject>(fullPath);
      LoadProjectDebugState();
      OpenDialogFolder = Project->ProjectFolder();
      SetStatusText(fullPath);
      RememberRecent(fullPath);
      RebuildMenus();
    }
    if (IsPascalSourceFile(fullPath)) {
      const auto update = qScopeGuard([this]() { UpdateActionStates(); });
      TqvCodeEditorFrame *editor = FMainFrame->OpenInEditor(fullPath, false, false);
      RememberDiskState(editor);
    }
    return;
  }

  QStringList list;
  Recents()->GetList(&list);
  if (!list.contains(path)) return;
  const QString nothing = tr("Nothing"), remove = tr("Delete"), rename = tr("Rename");
  const QString answer = InputChoice(tr("The item does not longer exists."), tr("What do you want to do with it?"),
                                     {nothing, remove, rename}, false, nothing);
  if (answer == remove) {
    Recents()->Remove(path);
    RebuildReopenMenu();
  } else if (answer == rename) {
    const QString renamed = InputBox(tr("Edit"), tr("Filename:"), path);
    if (renamed != path && !renamed.isEmpty()) Recents()->Rename(path, renamed);
    RebuildReopenMenu();
  }
}

void TqvMainForm::RememberRecent(const QString &path) {
  if (Recents()->Contains(path))
    Recents()->MoveToLast(path);
  else
    Recents()->Add(path);
  RebuildMenus();
}

void TqvMainForm::ReopenRecent(const QString &path) { OpenFile(path); }

void TqvMainForm::ClearRecents() {
  if (!Confirm(tr("Are you sure you want to clean it?"))) return;
  Recents()->Clear();
  RebuildMenus();
}

void TqvMainForm::actOpenExecute() {
  QString path;
  if (ExecuteOpenDialog(path)) OpenFile(path);
}

void TqvMainForm::actSaveFileExecute() {
  TorlEditorFrame *editor = FMainFrame->ActiveEditor();
  if (editor && editor->Modified()) editor->Save();
}

void TqvMainForm::actSaveAllFilesExecute() {
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    TorlEditorFrame *editor = FMainFrame->EditorAt(i);
    if (editor->Modified()) editor->Save();
  }
}

void TqvMainForm::actCloseFileExecute() {
  TorlEditorFrame *editor = FMainFrame->ActiveEditor();
  if (!editor) return;
  if (editor->Modified()) {
    editor->ClickTab();
    const int answer = ConfirmYesNoCancel(tr("Do you want to save the changes?"));
    if (answer == 2) {
      CloseCancelled = true;
      return;
    }
    // A save that fails keeps the file open: closing it now would lose the changes.
    if (answer == 6) editor->Save();
  }
  FDiskTimes.remove(editor->FileName());
  FMainFrame->CloseActiveEditor();
  UpdateActionStates();
}

void TqvMainForm::actCloseAllFilesExecute() {
  CloseCancelled = false;
  while (!CloseCancelled && FMainFrame->ActivateLastEditor()) {
    const int before = FMainFrame->EditorCount();
    actCloseFileExecute();
    // A file that could not be closed (its save failed) stops the loop instead of asking for ever.
    if (FMainFrame->EditorCount() == before) CloseCancelled = true;
  }
  UpdateActionStates();
}

void TqvMainForm::actCloseProjectExecute() {
  const auto freeProject = qScopeGuard([this]() {
    // The project goes even when a question was cancelled.
    if (Project) {
      CloseProjectDebugState();
      Project.reset();
      RebuildMenus();
    }
    SetStatusText(QStringLiteral(" "));
    UpdateActionStates();
  });
  actCloseAllFilesExecute();
}

void TqvMainForm::actOpenProjectFolderExecute() {
  if (Project) QDesktopServices::openUrl(QUrl::fromLocalFile(Project->ProjectFolder()));
}

void TqvMainForm::actGotoExecute() {
  TorlEditorFrame *editor = FMainFrame->ActiveEditor();
  if (!editor) return;
  bool ok = false;
  int line = InputBox(tr("Go to Line Number..."), tr("Enter new Line Number:"), QString()).trimmed().toInt(&ok);
  if (!ok) line = -1;
  if (line < 0) return;
  editor->GotoLine(line);
  editor->Activate();
}

void TqvMainForm::ShowCaretPosition() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  if (!editor) return;
  int column = 0, line = 0;
  editor->GetCaretPosition(column, line);
  editor->SetStatusText(QString::number(line) + QStringLiteral(" : ") + QString::number(column));
}

QString TqvMainForm::FindUnitFile(const QString &word) const {
  QStringList folders = SplitSearchPath(Settings()->ReadString(QStringLiteral("IDE"), QStringLiteral("SearchPath"), QString()));
  if (Project)
    folders.prepend(Project->ProjectFolder());
  else if (TorlEditorFrame *editor = FMainFrame->ActiveEditor(); editor && !editor->FileName().isEmpty())
    folders.prepend(QFileInfo(editor->FileName()).absolutePath());
  return ::FindUnitFile(word, folders);
}

void TqvMainForm::OpenUnitAtCursor() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  if (!editor) return;
  const QString path = FindUnitFile(editor->GetWordAtCursor());
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    TqvCodeEditorFrame *opened = FMainFrame->OpenInEditor(path, false, false);
    RememberDiskState(opened);
    UpdateActionStates();
    return;
  }
  const QString filter = OpenDialogFilter;
  const auto restore = qScopeGuard([this, filter]() {
    OpenDialogFileName.clear();
    OpenDialogFilter = filter;
  });
  OpenDialogFilter = tr("Pascal Units (*.pas; *.p)|*.pas; *.p|All Files (*.*)|*.*");
  OpenDialogFileName = path;
  QString chosen;
  if (ExecuteOpenDialog(chosen)) OpenFile(chosen);
}

void TqvMainForm::SearchWebForWordAtCursor() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  if (!editor) return;
  const QString word = editor->GetWordAtCursor();
  if (word.isEmpty()) return;
  QUrl url(QString::fromLatin1(SearchEngine));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("q"), word);
  query.addQueryItem(QStringLiteral("sitesearch"), QString::fromLatin1(SearchSite));
  url.setQuery(query);
  QDesktopServices::openUrl(url);
}

void TqvMainForm::actVisitTheProjectSiteExecute() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(ProjectSite))); }
