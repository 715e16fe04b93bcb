// The main window's file and project commands: new items, opening, the recent projects, saving and
// closing, and the commands that work on the word at the caret.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "core/orlMRUIni.h"
#include "core/orlPaths.h"
#include "core/orlSettings.h"
#include "editing/orlPascalTokenizer.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvNewItems.h"
#include "mainwindow/qvUnitSearch.h"
#include "ui/SpTBXInputBox.h"
#include "ui/zphForm.h"
#include "ui/SpTBXMessageDlg.h"
#include "ui/zphItemWithLocationDialog.h"
#include "ui/zphMessages.h"
#include "ui/zphWindows.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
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
bool AskNewItem(QWidget *owner, const TqvNewItem &item, const QString &folder, QString &name,
                QString &location) {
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
    Guarded([this, &item, &name, &location]() {
      CreateFileWithText(NewItemPath(item, location, name), QString());
    });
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

namespace {
// A unit named like a program (.pp): its first reserved word after comments and directives is "unit".
bool IsPascalUnitFile(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return TorlPascalTokenizer::FirstReservedWord(file.read(64 * 1024)) == "unit";
}
} // namespace

void TqvMainForm::OpenFile(const QString &path) {
  const QFileInfo info(path);
  if (info.isDir()) throw EFileError(tr("Cannot open \"%1\". It is a folder, not a file.").arg(path));
  if (info.isFile()) {
    const QString fullPath = info.absoluteFilePath();
    if (!QFile(fullPath).open(QIODevice::ReadOnly))
      throw EFileError(tr("Cannot open file \"%1\". It cannot be read.").arg(fullPath));
    if (IsPascalProgramFile(fullPath) && !IsPascalUnitFile(fullPath)) {
      actCloseProjectExecute();
      // Cancelled, or a save failed: the old project stays whole and nothing of the new one opens.
      if (CloseCancelled) return;
      Project = std::make_unique<TqvFreePascalProject>(fullPath);
      if (Project->InMemoryOnly())
        MessageDialog(tr("The folder of \"%1\" cannot be written: fp.cfg and fp.ini cannot be saved, so its "
                         "compile modes and run options are kept in memory while it is open.")
                          .arg(QDir::toNativeSeparators(fullPath)),
                      mtInformation, mbOKOnly);
      LoadProjectDebugState();
      OpenDialogFolder = Project->ProjectFolder();
      SetStatusText(fullPath);
      RememberRecent(fullPath);
      Settings()->Write(QvSetting::LastProject, fullPath);
      RebuildMenus();
      // The project's files come back as they were left; the program file itself only when it was
      // among them.
      if (RestoreProjectSession()) return;
    }
    // Any other file opens as text; only Pascal sources are coloured as Pascal.
    const auto update = qScopeGuard([this]() { UpdateActionStates(); });
    TqvCodeEditorFrame *editor = FMainFrame->OpenInEditor(fullPath, false, false);
    RememberDiskState(editor);
    // However it is reached, a library source is looked at, not edited.
    ShowLibrarySourceReadOnly(editor);
    return;
  }

  QStringList list;
  Recents()->GetList(&list);
  if (!list.contains(path)) return;
  const QString nothing = tr("Nothing"), remove = tr("Delete"), rename = tr("Rename");
  const QString answer =
      InputChoice(tr("The item does not longer exists."), tr("What do you want to do with it?"),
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

void TqvMainForm::ReopenRecent(const QString &path) {
  OpenFile(path);
}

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
  if (editor && editor->ContentLocked()) {
    SetStatusText(tr("Not saved: %1").arg(editor->ContentLockReason()));
    return;
  }
  if (editor && editor->Modified()) SaveEditor(editor);
}

bool TqvMainForm::SaveEditor(TorlEditorFrame *editor) {
  if (!editor->FileName().isEmpty()) {
    editor->Save();
    return true;
  }
  editor->ClickTab();
  actSaveAsExecute();
  return !editor->FileName().isEmpty();
}

void TqvMainForm::NewTextFile() {
  FMainFrame->NewUntitledEditor();
  UpdateActionStates();
}

void TqvMainForm::actSaveAsExecute() {
  TorlEditorFrame *editor = FMainFrame->ActiveEditor();
  if (!editor) return;
  const QString old = editor->FileName();
  const QString proposed =
      old.isEmpty() ? QDir(NewItemFolder()).filePath(tr("Untitled") + QStringLiteral(".txt")) : old;
  QString chosen;
  if (!ExecuteSaveDialog(tr("All Files (*.*)|*.*"), proposed, chosen)) return;
  const QString path = QFileInfo(chosen).absoluteFilePath();
  if (path == old) {
    editor->Save();
    return;
  }
  for (int i = 0; i < FMainFrame->EditorCount(); ++i)
    if (FMainFrame->EditorAt(i) != editor && FMainFrame->EditorAt(i)->FileName() == path)
      throw EFileError(
          tr("Cannot save as \"%1\". That file is open in another tab; close it first.").arg(path));
  if (QFileInfo(path).isDir()) throw EFileError(tr("Cannot save as \"%1\". It is a folder.").arg(path));
  if (QFileInfo::exists(path) &&
      !Confirm(tr("The file \"%1\" already exists. Do you want to replace it?").arg(path)))
    return;
  const bool mainFile = Project && !old.isEmpty() && QFileInfo(old) == QFileInfo(Project->FileName);
  const bool moveProject =
      mainFile &&
      Confirm(
          tr("\"%1\" is the project's main file. Do you want the project to move to \"%2\"?").arg(old, path));
  editor->SaveAs(path); // throws when it cannot be written; the tab keeps its old name then
  if (auto *code = qobject_cast<TqvCodeEditorFrame *>(editor))
    code->SetPascalHighlighting(IsPascalSourceFile(path));
  FDiskTimes.remove(old);
  RememberDiskState(editor);
  if (moveProject) {
    // The compiler's settings go along to a folder that has none of its own.
    const QString oldFolder = Project->ProjectFolder();
    const QString newFolder = QFileInfo(path).absolutePath();
    for (const QString &name : {QStringLiteral("fp.cfg"), QStringLiteral("fp.ini")})
      if (QFileInfo::exists(oldFolder + name) && !QFileInfo::exists(QDir(newFolder).filePath(name)))
        QFile::copy(oldFolder + name, QDir(newFolder).filePath(name));
    Project = std::make_unique<TqvFreePascalProject>(path);
    OpenDialogFolder = Project->ProjectFolder();
    SetStatusText(path);
    RememberRecent(path);
  }
  UpdateActionStates();
}

void TqvMainForm::actSaveAllFilesExecute() {
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    TorlEditorFrame *editor = FMainFrame->EditorAt(i);
    // An editor shown read-only is never written (its Save refuses); the others are still saved.
    if (editor->Modified() && !editor->ContentLocked()) SaveEditor(editor);
  }
}

bool TqvMainForm::SaveOrDiscard(TorlEditorFrame *editor) {
  if (!editor->Modified()) return true;
  editor->ClickTab();
  const QString name =
      editor->FileName().isEmpty() ? editor->TabCaption() : QFileInfo(editor->FileName()).fileName();
  const int answer = ConfirmYesNoCancel(tr("Do you want to save the changes to %1?").arg(name));
  if (answer == mrCancel) return false;
  if (answer != mrYes) return true;
  try {
    editor->Save();
  } catch (const std::exception &e) {
    // The file stays open with its changes: closing it now would lose them.
    ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void TqvMainForm::actCloseFileExecute() {
  TorlEditorFrame *editor = FMainFrame->ActiveEditor();
  if (!editor) return;
  if (!SaveOrDiscard(editor)) {
    CloseCancelled = true;
    return;
  }
  FDiskTimes.remove(editor->FileName());
  FMainFrame->CloseActiveEditor();
  UpdateActionStates();
}

void TqvMainForm::actCloseAllFilesExecute() {
  CloseCancelled = false;
  // Every question comes before anything closes, right-most tab first, so that Cancel or a failed
  // save leaves all the files open as they were.
  for (int i = FMainFrame->EditorCount() - 1; i >= 0 && !CloseCancelled; --i)
    if (!SaveOrDiscard(FMainFrame->EditorAt(i))) CloseCancelled = true;
  while (!CloseCancelled && FMainFrame->ActivateLastEditor()) {
    const int before = FMainFrame->EditorCount();
    FDiskTimes.remove(FMainFrame->ActiveEditor()->FileName());
    FMainFrame->CloseActiveEditor();
    if (FMainFrame->EditorCount() == before) break;
  }
  UpdateActionStates();
}

void TqvMainForm::actCloseProjectExecute() {
  // The session is taken while its files are still open.
  if (Project) SaveProjectSession();
  actCloseAllFilesExecute();
  // A cancelled question or a failed save keeps the project with its files.
  if (CloseCancelled) return;
  if (Project) {
    // Closed by the user: the next start begins without it. Closed by leaving: it comes back.
    if (!FClosing) Settings()->Write(QvSetting::LastProject, QString());
    CloseProjectDebugState();
    Project.reset();
    RebuildMenus();
  }
  ClearProjectMessages();
  SetStatusText(QStringLiteral(" "));
  UpdateActionStates();
}

void TqvMainForm::actOpenProjectFolderExecute() {
  if (Project) QDesktopServices::openUrl(QUrl::fromLocalFile(Project->ProjectFolder()));
}

void TqvMainForm::actGotoExecute() {
  TorlEditorFrame *editor = FMainFrame->ActiveEditor();
  if (!editor) return;
  bool ok = false;
  int line =
      InputBox(tr("Go to Line Number..."), tr("Enter new Line Number:"), QString()).trimmed().toInt(&ok);
  if (!ok) line = -1;
  if (line < 0) return;
  RememberPlace();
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
  QStringList folders = SplitSearchPath(Settings()->Read(QvSetting::SearchPath));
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

void TqvMainForm::actVisitTheProjectSiteExecute() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(ProjectSite)));
}
