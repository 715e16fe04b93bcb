// Find in Files and Replace in Files: the dialog, the search over the project folder, the search path
// or the open files, the results panel in the bottom dock, the jump to a hit and the replace with its
// preview.

#include "mainwindow/qvMain.h"

#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlException.h"
#include "core/orlSettings.h"
#include "core/qvSettingKeys.h"
#include "editing/orlSynEdit.h"
#include "editing/orlTextSearch.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "freepascal/qvFreePascalProject.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvUnitSearch.h"
#include "search/orlFindResultsModel.h"
#include "search/orlFindResultsPanel.h"
#include "search/orlReplaceInFiles.h"
#include "search/orlReplacePreviewDialog.h"
#include "ui/zphMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QSplitter>

namespace {

// Replaces the matches in an open editor as one undo step; the text stays unsaved, as after an edit.
// Answers a problem, or nothing.
QString ReplaceInEditor(TorlSynCodeEditorFrame *frame, const TorlFileSearcher &searcher,
                        const QString &replacement, const TorlFileHits *searched, int *replaced) {
  // Works on the editor's current text rather than the file on disk, so unsaved edits are what get
  // searched and replaced.
  TorlSynEdit *edit = frame->Editor;
  if (edit->isReadOnly())
    return TqvMainForm::tr("\"%1\" was not changed: its editor is read-only.").arg(frame->FileName());
  const QString text = edit->FullText();
  QList<qsizetype> gaveUp;
  const QList<TorlTextMatch> matches = searcher.Matches(text, nullptr, &gaveUp);
  // ReplaceRefusal receives the file name, the text, the fresh matches, the positions collected in
  // gaveUp and the earlier hits. A non-empty answer ends the replace before the editor is touched.
  if (const QString refusal = ReplaceRefusal(frame->FileName(), text, matches, gaveUp, searched);
      !refusal.isEmpty())
    return refusal;
  // Scintilla counts in UTF-8 bytes.
  std::vector<std::pair<long, long>> ranges;
  ranges.reserve(std::size_t(matches.size()));
  // at is the UTF-16 position after the previous match and bytes is the UTF-8 offset reached so
  // far, which relies on the matches coming in increasing, non-overlapping order. Example: in "é
  // a" a match at 2 with length 1 has a 3-byte gap "é " before it, so its range is 3..4.
  qsizetype at = 0;
  long bytes = 0;
  for (const TorlTextMatch &m : matches) {
    bytes += long(QStringView(text).mid(at, m.Start - at).toUtf8().size());
    const long start = bytes;
    bytes += long(QStringView(text).mid(m.Start, m.Length).toUtf8().size());
    ranges.emplace_back(start, bytes);
    at = m.End();
  }
  const QByteArray utf8 = replacement.toUtf8();
  edit->beginUndoAction();
  // Ranges are replaced from the last to the first, so the byte offsets of earlier ranges stay
  // valid while later text changes length.
  for (auto it = ranges.crbegin(); it != ranges.crend(); ++it) {
    edit->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, static_cast<unsigned long>(it->first));
    edit->SendScintilla(QsciScintilla::SCI_SETTARGETEND, static_cast<unsigned long>(it->second));
    edit->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()),
                        utf8.constData());
  }
  edit->endUndoAction();
  *replaced = int(matches.size());
  return QString();
}

} // namespace

// Creates the search engine and the results panel, restores the panel's visibility from the
// settings, and connects the hits, the finish, the stop button and hit activation.
// FFindResultsLastUsed decides which list F6 steps through: searches and jumps set it, and using
// the messages or starting a compile clears it.
void TqvMainForm::InitFindInFiles() {
  FFindInFiles = new TorlFindInFiles(this);
  FFindResults = new TorlFindResultsPanel(FMainFrame->BottomDock);
  FMainFrame->BottomDock->AddPanel(FFindResults);
  FFindResults->setVisible(Settings()->Read(QvSetting::FindResultsPanelVisible));
  // At this point the dock's visibility follows the results panel alone.
  FMainFrame->BottomDock->setVisible(!FFindResults->isHidden());
  actFindResultsPanel->setChecked(!FFindResults->isHidden());

  connect(FFindInFiles, &TorlFindInFiles::HitsFound, FFindResults, &TorlFindResultsPanel::AddFiles);
  connect(FFindInFiles, &TorlFindInFiles::Finished, this, &TqvMainForm::FindInFilesFinished);
  connect(FFindResults, &TorlFindResultsPanel::StopClicked, FFindInFiles, &TorlFindInFiles::Stop);
  connect(FFindResults, &TorlFindResultsPanel::HitActivated, this,
          [this](const QString &fileName, int line, qsizetype column, qsizetype length) {
            Guarded([&]() { JumpToHit(fileName, line, column, length); });
          });
  // Closed from its own title bar.
  connect(FFindResults, &QDockWidget::visibilityChanged, this, [this]() {
    // Acts only while the action still reads checked, so the action, the dock and the panel are
    // brought back in line when the panel was hidden other than through this command.
    if (FFindResults->isHidden() && actFindResultsPanel->isChecked()) SetFindResultsPanelVisible(false);
  });
  // F6 goes back to the messages once they are used again.
  connect(FMessagesPanel, &TorlCompilerMessagesPanel::MessageActivated, this,
          [this]() { FFindResultsLastUsed = false; });
  connect(this, &TqvMainForm::CompileStateChanged, this, [this]() {
    // Only a change into compiling clears the flag.
    if (IsCompiling) FFindResultsLastUsed = false;
  });
}

void TqvMainForm::SetFindResultsPanelVisible(bool visible) {
  // Read before the panel is shown, since afterwards the dock's state no longer tells whether it
  // was hidden.
  const bool dockWasHidden = FMainFrame->BottomDock->isHidden();
  FFindResults->setVisible(visible);
  // The dock stays visible while any of its parts is showing: the results, the messages or the
  // debug tabs.
  FMainFrame->BottomDock->setVisible(visible || !FMessagesPanel->isHidden() ||
                                     (FDebugTabs && FDebugTabs->count() > 0));
  // When the dock reappears, it gets the stored messages panel height, at least 150, and the
  // editors get the rest. Example: a splitter 800 high and a stored 100 give wanted 150, total
  // max(800, 450) = 800, and sizes 650 and 150.
  if (visible && dockWasHidden) {
    if (auto *splitter = qobject_cast<QSplitter *>(FMainFrame->BottomDock->parentWidget())) {
      const int wanted = std::max(150, Settings()->Read(QvSetting::MessagesPanelHeight));
      const int total = std::max(splitter->height(), wanted + 300);
      splitter->setSizes({total - wanted, wanted});
    }
  }
  actFindResultsPanel->setChecked(visible);
}

bool TqvMainForm::FindResultsShown() const {
  return FFindResults && !FFindResults->isHidden();
}

void TqvMainForm::ShowFindResultsPanel() {
  if (FFindResults->isHidden()) SetFindResultsPanelVisible(true);
}

// Prefills the find text from the active editor's selection, or from the word at the cursor when
// the selection is empty or spans lines, and falls back to the last pattern. Options, scope and
// masks come from the settings and are written back once the dialog is accepted.
void TqvMainForm::actFindInFilesExecute() {
  TorlFindInFilesDialog dialog(this);
  TorlSettings *settings = Settings();
  QString word;
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) {
    word = editor->Editor->selectedText();
    if (word.contains(u'\n') || word.contains(u'\r')) word.clear();
    if (word.isEmpty()) word = editor->GetWordAtCursor();
  }
  dialog.SetFindText(word.isEmpty() ? FPendingReplace.Pattern : word);
  dialog.SetReplaceText(FPendingReplace.Replacement);
  dialog.SetOptions({settings->Read(QvSetting::FindInFilesMatchCase),
                     settings->Read(QvSetting::FindInFilesWholeWords),
                     settings->Read(QvSetting::FindInFilesRegularExpressions)});
  // The stored scope is clamped to 0..2, so an out-of-range setting still maps to one of the three
  // scopes; for example, 5 becomes 2.
  dialog.SetScope(TorlFindScope(std::clamp(settings->Read(QvSetting::FindInFilesScope), 0, 2)));
  dialog.SetMasks(settings->Read(QvSetting::FindInFilesMasks));
  if (dialog.ShowModal() != mrOk) return;
  const TorlSearchOptions options = dialog.Options();
  settings->Write(QvSetting::FindInFilesMatchCase, options.MatchCase);
  settings->Write(QvSetting::FindInFilesWholeWords, options.WholeWord);
  settings->Write(QvSetting::FindInFilesRegularExpressions, options.RegularExpression);
  settings->Write(QvSetting::FindInFilesScope, int(dialog.Scope()));
  settings->Write(QvSetting::FindInFilesMasks, dialog.Masks());
  const QString replacement = dialog.ReplaceText();
  // The replacement is passed only when Replace was chosen, so a plain find leaves the pending
  // replace inactive.
  StartFindInFiles(dialog.FindText(), options, dialog.Scope(), dialog.Masks(),
                   dialog.ReplaceChosen() ? &replacement : nullptr);
  // Kept even after a plain find, so the next dialog shows the last replacement text.
  FPendingReplace.Replacement = replacement;
}

// Disarms any pending replace, collects the open files and the unsaved texts of modified editors,
// fills the request's folders or files by scope, and starts the search. It returns false, after
// showing an error, when the project folder scope has no folder or the search refuses to start.
// The replace is armed only after a successful start.
bool TqvMainForm::StartFindInFiles(const QString &pattern, const TorlSearchOptions &options,
                                   TorlFindScope scope, const QString &masks, const QString *replacement) {
  FPendingReplace.Active = false;
  FPendingReplace.Pattern = pattern;
  FPendingReplace.Options = options;
  TorlFindRequest request;
  request.Pattern = pattern;
  request.Options = options;
  request.Masks = masks;
  QString baseFolder;
  QStringList openFiles;
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    auto *editor = qobject_cast<TqvCodeEditorFrame *>(FMainFrame->EditorAt(i));
    if (!editor || editor->FileName().isEmpty()) continue;
    const QString file = QFileInfo(editor->FileName()).absoluteFilePath();
    openFiles << file;
    // An unmodified editor holds what the file holds: the file is read instead (quicker, and whole
    // where the editor shows long lines cut).
    if (editor->Modified()) request.Texts.insert(file, editor->Editor->FullText());
  }
  QString activeFolder;
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor(); editor && !editor->FileName().isEmpty())
    activeFolder = QFileInfo(editor->FileName()).absolutePath();
  // Without a project the active editor's folder is used, and it is empty when no named file is
  // active.
  const QString projectFolder = Project ? Project->ProjectFolder() : activeFolder;
  switch (scope) {
  case TorlFindScope::ProjectFolder:
    if (projectFolder.isEmpty()) {
      ShowError(tr("There is no project folder to search: open a project or a file first."));
      return false;
    }
    request.Folders = {{projectFolder, true}};
    baseFolder = projectFolder;
    break;
  case TorlFindScope::SearchPath: {
    QStringList folders;
    if (!projectFolder.isEmpty()) folders << projectFolder;
    folders += UnitFolders();
    folders += SplitSearchPath(Settings()->Read(QvSetting::SearchPath));
    // Duplicates are removed, so a folder that is both the project folder and on the search path
    // is searched once, at its first position.
    folders.removeDuplicates();
    for (const QString &folder : folders)
      request.Folders.append({folder, false});
    baseFolder = projectFolder;
    break;
  }
  case TorlFindScope::OpenFiles:
    request.Files = openFiles;
    // Masks are cleared because the open files are named one by one.
    request.Masks.clear();
    baseFolder = projectFolder;
    break;
  }
  QString error;
  if (!FFindInFiles->Start(request, &error)) {
    ShowError(error);
    return false;
  }
  FFindResults->Begin(pattern, baseFolder);
  ShowFindResultsPanel();
  FFindResultsLastUsed = true;
  if (replacement) {
    FPendingReplace.Active = true;
    FPendingReplace.Replacement = *replacement;
  }
  return true;
}

// Closes the result list. If a replace was pending, it disarms it and, unless the search was
// cancelled or found nothing, runs the preview and the replace later through Deferred. When
// OnReplacePreview is set, it chooses the files in place of the dialog.
void TqvMainForm::FindInFilesFinished(const TorlFindSummary &summary) {
  FFindResults->End(summary);
  SetStatusText(FFindResults->Status());
  if (!FPendingReplace.Active) return;
  // Cleared before any early return, so a later plain search cannot trigger a replace.
  FPendingReplace.Active = false;
  if (summary.Cancelled || summary.Hits == 0) return;
  // After the signal has been delivered: the preview is a modal dialog.
  Deferred([this]() {
    const QList<TorlFileHits> found = FFindResults->Files();
    const TorlFileSearcher searcher(FPendingReplace.Pattern, FPendingReplace.Options);
    QStringList chosen;
    if (OnReplacePreview) {
      chosen = OnReplacePreview(found);
    } else {
      TorlReplacePreviewDialog preview(this, found, searcher, FPendingReplace.Replacement);
      if (preview.ShowModal() != mrOk) return;
      chosen = preview.CheckedFiles();
    }
    if (chosen.isEmpty()) return;
    const QStringList problems = ReplaceInFiles(chosen, searcher, FPendingReplace.Replacement, found);
    if (!problems.isEmpty()) ShowError(problems.join(u'\n'));
  });
}

// Replaces in each chosen file through its open editor when there is one, refuses library sources,
// and otherwise changes the file on disk. The earlier hits for each file go along with it. One
// message is collected per file that was not changed, and the totals go to the panel and the
// status bar.
QStringList TqvMainForm::ReplaceInFiles(const QStringList &files, const TorlFileSearcher &searcher,
                                        const QString &replacement, const QList<TorlFileHits> &found) {
  QStringList problems;
  int replaced = 0, changedFiles = 0;
  for (const QString &file : files) {
    const TorlFileHits *searched = nullptr;
    for (const TorlFileHits &hits : found)
      if (hits.FileName == file) searched = &hits;
    int count = 0;
    if (auto *editor = qobject_cast<TorlSynCodeEditorFrame *>(FMainFrame->FindEditor(file))) {
      if (const QString problem = ReplaceInEditor(editor, searcher, replacement, searched, &count);
          !problem.isEmpty())
        problems << problem;
    } else if (IsLibrarySource(file)) {
      // Opened, it would be shown read-only: a replace does not write it either.
      problems << tr("\"%1\" was not changed: it belongs to the FreePascal library sources.").arg(file);
    } else {
      try {
        // Exceptions from the disk replace become a problem line, so the remaining files are still
        // processed.
        count = ReplaceInFile(file, searcher, replacement, searched);
      } catch (const Exception &e) {
        problems << e.Message();
      }
    }
    replaced += count;
    if (count > 0) ++changedFiles;
  }
  QString status = tr("Replaced: %1 matches in %2 files.").arg(replaced).arg(changedFiles);
  // Each file adds at most one problem, so the list's size is the number of files not changed.
  if (!problems.isEmpty()) status += u' ' + tr("Not changed: %1 files.").arg(problems.size());
  FFindResults->SetStatus(status);
  SetStatusText(status);
  return problems;
}

// Marks the results as the list F6 follows, remembers the place to return to, opens the file at
// the 1-based line and selects the hit.
void TqvMainForm::JumpToHit(const QString &fileName, int line, qsizetype column, qsizetype length) {
  FFindResultsLastUsed = true;
  // Alt+Left comes back to where the jump started, as for every other jump.
  RememberPlace();
  FMainFrame->OpenAtLine(fileName, line);
  auto *editor = qobject_cast<TorlSynCodeEditorFrame *>(FMainFrame->FindEditor(fileName));
  // If no code editor frame holds the file, the jump ends here, with the starting place already
  // remembered.
  if (!editor) return;
  RememberDiskState(editor);
  ShowLibrarySourceReadOnly(editor);
  TorlSynEdit *edit = editor->Editor;
  // The hit's column counts UTF-16 units of the line; the editor counts UTF-8 bytes.
  const QString text = edit->text(line - 1);
  // Example: for the line "ü:=x" with a hit at column 3 and length 1, "ü:=" is 4 UTF-8 bytes, so
  // the selection runs from line start +4 to +5.
  const long lineStart =
      long(edit->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1)));
  const long start = lineStart + long(QStringView(text).left(column).toUtf8().size());
  const long end = start + long(QStringView(text).mid(column, length).toUtf8().size());
  edit->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(start), end);
  edit->setFocus();
}

// F6 steps through the find results when they were used last and hold any file; otherwise it steps
// through the compiler messages.
void TqvMainForm::GotoNextResult(bool forward) {
  if (FFindResultsLastUsed && !FFindResults->Files().isEmpty()) {
    ShowFindResultsPanel();
    FFindResults->GotoHit(forward);
    return;
  }
  GotoMessage(forward);
}
