// The main window's sessions and recovery copies: the open editors of a project stored when it
// closes and brought back when it opens, the last project reopened at start, and copies of
// unsaved editors kept while the program runs and offered after a run that did not end normally.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "core/orlSettings.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "session/qvProjectState.h"
#include "session/qvRecovery.h"
#include "session/qvSession.h"
#include "ui/zphHeadless.h"
#include "ui/zphMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {
const QString SessionSection = QStringLiteral("session");
const char *const RecoveryKeyProperty = "qvRecoveryKey";
// A copy is written this long after the last change, so that typing does not write at every key.
constexpr int RecoveryDelay = 3000;

TqvSessionFile CaptureEditor(const TorlSynCodeEditorFrame *frame) {
  TorlSynEdit *editor = frame->Editor;
  TqvSessionFile file;
  file.FileName = frame->FileName();
  const long caret = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  file.CaretLine = int(editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, caret));
  file.CaretColumn = int(editor->SendScintilla(QsciScintilla::SCI_GETCOLUMN, caret));
  file.FirstVisibleLine = int(editor->SendScintilla(
      QsciScintilla::SCI_DOCLINEFROMVISIBLE, editor->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE)));
  file.HorizontalOffset = int(editor->SendScintilla(QsciScintilla::SCI_GETXOFFSET));
  file.CollapsedFolds = editor->CollapsedFolds();
  file.Bookmarks = editor->Bookmarks();
  file.Lock = frame->ContentLockKind();
  return file;
}

void ApplyToEditor(TorlSynCodeEditorFrame *frame, const TqvSessionFile &file) {
  TorlSynEdit *editor = frame->Editor;
  for (const auto &[number, line] : file.Bookmarks)
    editor->SetBookmark(number, line);
  editor->CollapseFolds(file.CollapsedFolds);
  const int line = std::min(file.CaretLine, std::max(0, editor->lines() - 1));
  const long caret = editor->SendScintilla(QsciScintilla::SCI_FINDCOLUMN, line, long(file.CaretColumn));
  // Placed without scrolling: the view goes where it was, which need not show the caret.
  editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, caret);
  editor->SendScintilla(
      QsciScintilla::SCI_SETFIRSTVISIBLELINE,
      editor->SendScintilla(QsciScintilla::SCI_VISIBLEFROMDOCLINE, long(file.FirstVisibleLine)));
  editor->SendScintilla(QsciScintilla::SCI_SETXOFFSET, long(file.HorizontalOffset));
}
} // namespace

void TqvMainForm::CreateSessionCommands() {
  actReopenLastProject->setChecked(Settings()->Read(QvSetting::ReopenLastProject));

  if (FDataFolder.isEmpty()) return;
  FRecovery = std::make_unique<TqvRecovery>(QDir(FDataFolder).filePath(QStringLiteral("Recovery")));
  // Without its folder the program still runs; it only keeps no copies.
  FRecovery->Start();
}

QString TqvMainForm::ProjectStateFile() const {
  if (!Project || FDataFolder.isEmpty()) return QString();
  return TqvProjectState::FileFor(FDataFolder, Project->FileName);
}

void TqvMainForm::SaveProjectSession() {
  const QString stateFile = ProjectStateFile();
  if (stateFile.isEmpty()) return;
  TqvSession session;
  const TorlEditorFrame *active = FMainFrame->ActiveEditor();
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    const auto *frame = qobject_cast<const TorlSynCodeEditorFrame *>(FMainFrame->EditorAt(i));
    if (!frame || frame->FileName().isEmpty()) continue;
    if (frame == active) session.ActiveIndex = int(session.Files.size());
    session.Files.append(CaptureEditor(frame));
  }
  TqvProjectState state;
  // A damaged file is replaced: the other sections were lost with it already.
  state.Load(stateFile);
  state.SetValue(SessionSection, session.ToJson());
  if (!state.Save()) SetStatusText(tr("The session could not be stored in \"%1\".").arg(stateFile));
}

bool TqvMainForm::RestoreProjectSession() {
  const QString stateFile = ProjectStateFile();
  if (stateFile.isEmpty()) return false;
  TqvProjectState state;
  if (!state.Load(stateFile)) {
    SetStatusText(tr("The project's stored state in \"%1\" is damaged and was not used.").arg(stateFile));
    return false;
  }
  QStringList missing;
  const TqvSession stored = TqvSession::FromJson(state.Value(SessionSection));
  const TqvSession session = stored.WithoutMissingFiles(&missing);
  if (!missing.isEmpty()) {
    QStringList names;
    for (const QString &name : missing)
      names.append(QFileInfo(name).fileName());
    SetStatusText(tr("Not found, not reopened: %1").arg(names.join(QStringLiteral(", "))));
  }
  // Nothing left to open: the project opens as without a session.
  if (session.Files.isEmpty()) return false;
  QList<TqvCodeEditorFrame *> editors;
  for (const TqvSessionFile &file : session.Files) {
    TqvCodeEditorFrame *editor = nullptr;
    // A file that cannot be read is reported and the others still open.
    Guarded([this, &file, &editor]() { editor = FMainFrame->OpenInEditor(file.FileName, false, false); });
    if (!editor) continue;
    RememberDiskState(editor);
    RestoreContentLock(editor, file.Lock);
    editors.append(editor);
    ApplyToEditor(editor, file);
  }
  if (session.ActiveIndex >= 0 && session.ActiveIndex < editors.size())
    editors.at(session.ActiveIndex)->Activate();
  UpdateActionStates();
  return true;
}

void TqvMainForm::ReopenLastProject() {
  if (!Settings()->Read(QvSetting::ReopenLastProject)) return;
  const QString last = Settings()->Read(QvSetting::LastProject);
  if (last.isEmpty()) return;
  if (!QFileInfo(last).isFile()) {
    SetStatusText(tr("The last project \"%1\" was not found.").arg(last));
    return;
  }
  Guarded([this, &last]() { OpenFile(last); });
}

// Recovery copies ------------------------------------------------------------------------------

void TqvMainForm::WatchForRecovery(TorlEditorFrame *editor) {
  auto *code = qobject_cast<TorlSynCodeEditorFrame *>(editor);
  if (!FRecovery || !FRecovery->Started() || !code) return;
  const QString key = QString::number(++FRecoveryKeys);
  editor->setProperty(RecoveryKeyProperty, key);
  auto *timer = new QTimer(editor);
  timer->setSingleShot(true);
  timer->setInterval(RecoveryDelay);
  connect(timer, &QTimer::timeout, this, [this, editor]() { WriteRecoveryCopy(editor); });
  connect(code->Editor, &QsciScintilla::textChanged, timer, [timer]() { timer->start(); });
  connect(editor, &TorlEditorFrame::ModifiedChanged, this, [this, key, timer](bool modified) {
    // Saved (or back at the saved text): the copy is of no use any more.
    if (!modified) {
      timer->stop();
      FRecovery->Remove(key);
    }
  });
  connect(editor, &QObject::destroyed, this, [this, key]() {
    if (FRecovery) FRecovery->Remove(key);
  });
}

void TqvMainForm::WriteRecoveryCopy(TorlEditorFrame *editor) {
  auto *code = qobject_cast<TorlSynCodeEditorFrame *>(editor);
  if (!FRecovery || !code) return;
  const QString key = editor->property(RecoveryKeyProperty).toString();
  if (!code->Modified()) {
    FRecovery->Remove(key);
    return;
  }
  // The editor holds the text as UTF-8 and writes it so; the copy notes that.
  TqvRecoveryEntry entry{code->FileName(), QStringLiteral("UTF-8"), code->Editor->FullText()};
  const long caret = code->Editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  entry.CaretLine = int(code->Editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, caret));
  entry.CaretColumn = int(code->Editor->SendScintilla(QsciScintilla::SCI_GETCOLUMN, caret));
  entry.CollapsedFolds = code->Editor->CollapsedFolds();
  if (!FRecovery->Write(key, entry))
    SetStatusText(tr("The recovery copy of \"%1\" could not be written.").arg(code->FileName()));
}

void TqvMainForm::OfferRecovery() {
  if (!FRecovery || !FRecovery->Started()) return;
  QStringList damaged;
  const QList<TqvRecoveryEntry> entries = FRecovery->ClaimOrphans(&damaged);
  const QString neverSaved = tr("(a file never saved)");
  // Copies that cannot be restored are kept where no start offers them again, and the box says where.
  QStringList kept;
  const auto keep = [this, &kept](const QString &copy, const QString &what) {
    kept.append(tr("%1 (kept as \"%2\")").arg(what, QDir::toNativeSeparators(FRecovery->Keep(copy))));
  };
  // Without a display no one could answer: the copies stay for a start that can ask.
  if (IsHeadless()) {
    FRecovery->DiscardClaimed();
    return;
  }
  for (const QString &copy : damaged)
    keep(copy, tr("a damaged copy"));
  if (!entries.isEmpty()) {
    QStringList names;
    for (const TqvRecoveryEntry &entry : entries)
      names.append(entry.FileName.isEmpty() ? neverSaved : entry.FileName);
    const bool restore =
        Confirm(tr("The program did not end normally last time. Unsaved changes were kept of:\n\n%1\n\n"
                   "Do you want to restore them? (If not, they are deleted.)")
                    .arg(names.join(QLatin1Char('\n'))));
    for (const TqvRecoveryEntry &entry : entries) {
      if (!restore) {
        FRecovery->Release(entry);
        continue;
      }
      TqvCodeEditorFrame *editor = nullptr;
      if (!entry.FileName.isEmpty()) {
        Guarded(
            [this, &entry, &editor]() { editor = FMainFrame->OpenInEditor(entry.FileName, false, false); });
        if (editor) RememberDiskState(editor);
      }
      // A file never saved, or one that can no longer be opened: its text comes back in a new editor,
      // to be saved under a name.
      if (!editor) Guarded([this, &editor]() { editor = FMainFrame->NewUntitledEditor(); });
      if (!editor) {
        keep(entry.CopyFile, entry.FileName.isEmpty() ? neverSaved : entry.FileName);
        continue;
      }
      // One undo step back to the text on disk.
      editor->SetContent(entry.Text);
      TorlSynEdit *edit = editor->Editor;
      edit->CollapseFolds(entry.CollapsedFolds);
      const int line = std::min(entry.CaretLine, std::max(0, edit->lines() - 1));
      edit->SendScintilla(QsciScintilla::SCI_GOTOPOS,
                          edit->SendScintilla(QsciScintilla::SCI_FINDCOLUMN, line, long(entry.CaretColumn)));
      // The text has a copy of this run before the old one goes.
      WriteRecoveryCopy(editor);
      FRecovery->Release(entry);
    }
    UpdateActionStates();
  }
  FRecovery->DiscardClaimed();
  if (!kept.isEmpty())
    ShowError(tr("These recovery copies could not be restored; they are kept in \"%1\":\n%2")
                  .arg(QDir::toNativeSeparators(FRecovery->KeptFolder()), kept.join(QLatin1Char('\n'))));
}
