// The main window's start, layout, kept state and closing.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "compilation/orlBuildSession.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlAdvancedCore.h"
#include "core/orlSettings.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvWelcomePageFrame.h"
#include "navigation/orlOutlinePanel.h"
#include "navigation/orlReferencesPanel.h"
#include "session/qvRecovery.h"
#include "ui/zphActionList.h"
#include "ui/zphControls.h"
#include "ui/zphMessages.h"
#include "ui/zphSideBar.h"
#include "ui/zphSkins.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <QToolButton>

namespace {
// The designed client area; the window may not be smaller than 480 by 480.
constexpr int DesignedWidth = 472, DesignedHeight = 453, MinimumSize = 480;
// The messages panel gives way down to this height, so that the editor keeps its lines.
constexpr int MinimumPanelHeight = 40;
// Lines the editor keeps visible however the messages panel is dragged, in a window of 640 by 480.
constexpr int MinimumEditorLines = 15;
// The column ruler above a code editor's lines.
constexpr int EditorRulerHeight = 21;
} // namespace

QString StoredCompilerPath(const TorlSettings *settings) {
  return settings ? settings->Read(QvSetting::CompilerPath) : QString();
}

namespace {
// The folder offered for new items when none is stored.
QString DefaultNewProjectLocation() {
#ifdef Q_OS_WIN
  return QStringLiteral("C:\\NewProject");
#else
  return QDir::homePath() + QStringLiteral("/NewProject");
#endif
}
} // namespace

TqvMainForm::TqvMainForm(const TqvMainFormContext &context, QWidget *parent)
    : TorlBaseMainForm(context, parent), FCodeEditorStyles(context.CodeEditorStyles),
      FDataFolder(context.DataFolder) {
  setObjectName(QStringLiteral("qvMainForm"));
  FBaseTitle = windowTitle();
  setMinimumSize(MinimumSize, MinimumSize);
  resize(std::max(DesignedWidth, MinimumSize), std::max(DesignedHeight, MinimumSize));

  CreateActions();
  CreateOptionCommands();
  CreateSessionCommands();
  CompilerPath = StoredCompilerPath(Settings());
  // The first filter is the one the dialog starts with: every Pascal file, units and includes too.
  OpenDialogFilter = tr("All Pascal Files (*.pas; *.pp; *.p; *.inc; *.lpr; *.dpr; *.qpr)|"
                        "*.pas; *.pp; *.p; *.inc; *.lpr; *.dpr; *.qpr|"
                        "All Programs (*.qpr; *.lpr; *.dpr; *.pp)|*.qpr; *.lpr; *.dpr; *.pp|"
                        "Quorvel Programs (*.qpr)|*.qpr|LPR Programs (*.lpr)|*.lpr|"
                        "DPR Programs (*.dpr)|*.dpr|Pascal Programs (*.pp)|*.pp|"
                        "Pascal Units (*.pas; *.p)|*.pas; *.p|All Files (*.*)|*.*");
  connect(this, &TorlBaseMainForm::FilesDropped, this, &TqvMainForm::FilesDropped);

  CreateMainFrame();
  KeepEditorLines();
  LoadEditorPreferences();
  InitCompilation();
  InitDebugger();
  InitInsight();
  InitFindInFiles();
  InitNavigation();
  InitOutputPanel();
  FillMessagesPanelMenu();
  CreateSideBar();

  RebuildMenus();
  UpdateActionStates();
  LoadWindowState();
  actCompilerMessagesPanel->setChecked(!FMessagesPanel->isHidden());
  actSideBar->setChecked(!FSideBar->isHidden());

  FMainFrame->ShowWelcomePage();
  FMainFrame->WelcomePage->SetLogo(LogoPicture());
  FMainFrame->WelcomePage->RecentProjects->SetEmptyActions(actNewConsoleProgram, actOpen);
  connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) QTimer::singleShot(0, this, &TqvMainForm::CheckFilesChangedOnDisk);
  });
}

// A running compile is waited for before anything goes: its worker posts lines through
// FBuildSession, which must stay reachable until the worker has returned.
TqvMainForm::~TqvMainForm() {
  FBuildSession->WaitForJob();
  // The panel outlives the session: it goes back to a model of its own first.
  FMessagesPanel->SetMessages(nullptr);
  FBuildSession.reset();
  // A normal end: no copy is left to offer at the next start.
  if (FRecovery) FRecovery->Finish();
}

void TqvMainForm::CreateMainFrame() {
  FMainFrame = new TqvMainFrame(Settings(), FCodeEditorStyles, TitleBar());
  SetAlign(FMainFrame, TzphAlign::alClient);
  // The close button at the right of the tab strip is Close File.
  FMainFrame->CloseButton->setToolTip(actCloseFile->text().remove(QLatin1Char('&')));
  connect(FMainFrame->CloseButton, &QToolButton::clicked, actCloseFile, &QAction::trigger);

  connect(FMainFrame->TabControl, &QTabWidget::currentChanged, this, [this]() {
    UpdateActionStates();
    ShowCaretPosition();
  });
  connect(FMainFrame, &TorlEditorsFrame::OnTabsPopup, this, &TqvMainForm::AddTabMenuItems);
  connect(FMainFrame, &TqvMainFrame::OnCaretMove, this, [this]() { ShowCaretPosition(); });
  connect(FMainFrame, &TqvMainFrame::OnSearchWordAtCursor, this, [this]() { SearchWebForWordAtCursor(); });
  connect(FMainFrame, &TqvMainFrame::OnOpenFileAtCursor, this,
          [this]() { Guarded([this]() { OpenUnitAtCursor(); }); });
  connect(FMainFrame, &TqvMainFrame::EditorCreated, this, [this](TqvCodeEditorFrame *editor) {
    ConnectEditor(editor);
    editor->Editor->GiveWayToShortcuts(WindowShortcuts());
    AttachDebugMarks(editor);
    AttachInsight(editor);
    AttachNavigation(editor);
  });
}

void TqvMainForm::KeepEditorLines() {
  QFont font(Settings()->Read(QvSetting::EditorFontName));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(std::max(1, Settings()->Read(QvSetting::EditorFontSize)));
  // The lines, the file tabs above them, the ruler, the Code tabs and a sideways scroll bar below them.
  const int bars = 2 * FMainFrame->TabControl->tabBar()->sizeHint().height() +
                   style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Scintilla rounds a line's ascent and descent up each, so a line can be taller than the font's
  // line spacing; an editor that is open tells its own line height.
  const QFontMetricsF metrics(font);
  int lineHeight = std::max(QFontMetrics(font).lineSpacing(),
                            int(std::ceil(metrics.ascent()) + std::ceil(metrics.descent())) + 1);
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor())
    lineHeight = std::max(lineHeight, int(editor->Editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0L)));
  FMainFrame->TabControl->setMinimumHeight(MinimumEditorLines * lineHeight + bars + EditorRulerHeight);
  FMainFrame->BottomDock->setMinimumHeight(MinimumPanelHeight);
}

void TqvMainForm::ConnectEditor(TorlEditorFrame *editor) {
  // Once the new editor has its style and font, the room it keeps is measured on it.
  QTimer::singleShot(0, this, &TqvMainForm::KeepEditorLines);
  connect(editor, &TorlEditorFrame::ModifiedChanged, this, [this, editor](bool modified) {
    // Saved: what is on disk now is ours.
    if (!modified) RememberDiskState(editor);
    UpdateActionStates();
  });
  WatchForRecovery(editor);
}

void TqvMainForm::RememberDiskState(TorlEditorFrame *editor) {
  if (!editor || editor->FileName().isEmpty()) return;
  const QFileInfo info(editor->FileName());
  FDiskTimes.insert(editor->FileName(), {info.lastModified(), info.size()});
}

void TqvMainForm::OpenHandedOverFile(const QString &path) {
  if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  Guarded([this, &path]() { OpenFile(path); });
}

QList<QKeySequence> TqvMainForm::WindowShortcuts() const {
  QList<QKeySequence> keys;
  for (const QAction *action : actions())
    keys += action->shortcuts();
  return keys;
}

TqvCodeEditorFrame *TqvMainForm::ActiveCodeEditor() const {
  return FMainFrame ? FMainFrame->ActiveCodeEditor() : nullptr;
}

void TqvMainForm::SetStatusText(const QString &text) {
  StatusText()->setText(text);
}

void TqvMainForm::SetMessagesPanelVisible(bool visible) {
  FMessagesPanel->setVisible(visible);
  // The debugger's tabs share the dock.
  FMainFrame->BottomDock->setVisible(visible || (FDebugTabs && FDebugTabs->count() > 0) ||
                                     FindResultsShown());
  if (visible && !FMessagesPanelShown) {
    // The panel opens as high as it was left (150 pixels the first time).
    if (auto *splitter = qobject_cast<QSplitter *>(FMainFrame->BottomDock->parentWidget())) {
      const int wanted = std::max(MinimumPanelHeight, Settings()->Read(QvSetting::MessagesPanelHeight));
      const int total = std::max(splitter->height(), wanted + 300);
      splitter->setSizes({total - wanted, wanted});
    }
    FMessagesPanelShown = true;
  }
  actCompilerMessagesPanel->setChecked(visible);
}

void TqvMainForm::SetSideBarOnRight(bool right) {
  FSideBarOnRight = right;
  SetAlign(FSideBar, right ? TzphAlign::alRight : TzphAlign::alLeft);
  RealignChildren(TitleBar());
  PlaceOutlinePanel();
}

void TqvMainForm::LoadWindowState() {
  TorlSettings *settings = Settings();
  const bool toTray = settings->Read(QvSetting::MinimizeToTray);
  if (Core()) Core()->MinimizeToTray = toTray;
  actMinimizeToTray->setChecked(toTray);
  DefaultProjectLocation = settings->Read(QvSetting::DefaultProjectLocation, DefaultNewProjectLocation());
  SetSkin(settings->Read(QvSetting::Skin));
  SetMessagesPanelVisible(settings->Read(QvSetting::MessagesPanelVisible));
  FSideBar->setVisible(settings->Read(QvSetting::SideBarVisible));
  SetSideBarOnRight(settings->Read(QvSetting::SideBarOnRight));
  SetOutlinePanelVisible(settings->Read(QvSetting::OutlinePanelVisible));
  SetReferencesPanelVisible(settings->Read(QvSetting::ReferencesPanelVisible));
  if (settings->Read(QvSetting::Maximized)) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  // The first start: about three quarters of the screen's free area, centred on it.
  if (const QScreen *screen = this->screen(); screen && !settings->IsSet(QvSetting::WindowWidth)) {
    const QRect area = screen->availableGeometry();
    const QSize size(std::max(MinimumSize, area.width() * 3 / 4),
                     std::max(MinimumSize, area.height() * 3 / 4));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
  }
  // Each value is applied at once, with the window's current one as default.
  QRect bounds = geometry();
  bounds.moveLeft(settings->Read(QvSetting::WindowLeft, bounds.left()));
  bounds.moveTop(settings->Read(QvSetting::WindowTop, bounds.top()));
  bounds.setHeight(std::max(MinimumSize, settings->Read(QvSetting::WindowHeight, bounds.height())));
  bounds.setWidth(std::max(MinimumSize, settings->Read(QvSetting::WindowWidth, bounds.width())));
  setGeometry(bounds);
}

void TqvMainForm::SaveWindowState() {
  TorlSettings *settings = Settings();
  settings->Write(QvSetting::DefaultProjectLocation, DefaultProjectLocation);
  settings->Write(QvSetting::Skin, GetSkinName());
  settings->Write(QvSetting::MessagesPanelVisible, !FMessagesPanel->isHidden());
  settings->Write(QvSetting::FindResultsPanelVisible, FindResultsShown());
  if (!FMainFrame->BottomDock->isHidden() && FMainFrame->BottomDock->height() >= MinimumPanelHeight)
    settings->Write(QvSetting::MessagesPanelHeight, FMainFrame->BottomDock->height());
  settings->Write(QvSetting::SideBarVisible, !FSideBar->isHidden());
  settings->Write(QvSetting::SideBarOnRight, FSideBarOnRight);
  settings->Write(QvSetting::OutlinePanelVisible, !FOutlinePanel->isHidden());
  if (!FOutlinePanel->isHidden() && FOutlinePanel->width() > 0)
    settings->Write(QvSetting::OutlinePanelWidth, FOutlinePanel->width());
  settings->Write(QvSetting::ReferencesPanelVisible, FDebugTabs->indexOf(FReferencesPanel) >= 0);
  const bool maximized = isMaximized() || (windowState() & Qt::WindowMaximized);
  settings->Write(QvSetting::Maximized, maximized);
  if (maximized) return;
  // A full-screen window stores the bounds it returns to.
  const QRect bounds = isFullScreen() ? normalGeometry() : geometry();
  settings->Write(QvSetting::WindowLeft, bounds.left());
  settings->Write(QvSetting::WindowTop, bounds.top());
  settings->Write(QvSetting::WindowHeight, bounds.height());
  settings->Write(QvSetting::WindowWidth, bounds.width());
}

void TqvMainForm::UpdateActionStates() {
  if (!FMainFrame) return;
  const bool editorActive = ActiveCodeEditor() != nullptr;
  for (TzphActionList *list : {al_actEdit, al_actSearch})
    for (QAction *action : list->Actions())
      action->setEnabled(editorActive);
  actGenerateGUID->setEnabled(editorActive);
  FMainFrame->CloseButton->setEnabled(editorActive);
  actSaveFile->setEnabled(editorActive);
  actSaveAs->setEnabled(editorActive);
  actCloseFile->setEnabled(editorActive);

  const bool anyEditor = FMainFrame->EditorCount() > 0;
  actSaveAllFiles->setEnabled(anyEditor);
  actCloseAllFiles->setEnabled(anyEditor);

  const bool projectOpen = Project != nullptr;
  actCloseProject->setEnabled(projectOpen);
  // Run compiles first, so it is there whenever a project is.
  for (QAction *action : al_actProject->Actions())
    action->setEnabled(projectOpen);
  if (FSideBar) FSideBar->ProjectBar()->SetButtonsVisible(projectOpen);
  const bool debugging = IsDebugging();
  const bool paused = DebugPaused();
  if (IsCompiling) {
    for (QAction *action : {actCompile, actBuild, actRun, actCloseProject})
      action->setEnabled(false);
  } else if (projectOpen) {
    // F9 is one action that acts by state: Continue while a session is paused, else Run.
    actRun->setEnabled(!debugging || paused);
    actCompile->setEnabled(!debugging);
    actBuild->setEnabled(!debugging);
  }
  actRun->setText(paused ? tr("&Continue") : tr("&Run"));
  // Debugging starts only without a compile or a session; stepping acts while paused.
  const bool canStart = projectOpen && !IsCompiling && !debugging;
  actStartDebugging->setEnabled(canStart);
  actStepInto->setEnabled(canStart || paused);
  actStepOver->setEnabled(canStart || paused);
  actStepOut->setEnabled(paused);
  actRunToCursor->setEnabled(canStart || paused);
  actPause->setEnabled(FDebugger && FDebugger->State() == TorlDebugController::TState::Running);
  actEvaluateModify->setEnabled(paused);
  actToggleBreakpoint->setEnabled(ActiveCodeEditor() != nullptr);
  // Stop is there while a compile or a debug session runs (Ctrl+F2 ends either); Set Environment
  // Variables waits for it to end (the compiler is being started with the environment).
  const bool stoppable = IsCompiling || (FDebugger && FDebugger->IsActive()) || ProgramRunsInOutputPanel();
  actStop->setEnabled(stoppable);
  actSetEnvironmentVariables->setEnabled(!IsCompiling);
  UpdateEditorCommandStates();
  UpdateNavigationStates();
  if (FStopButton) {
    FStopButton->setProperty("zphShown", stoppable);
    FStopButton->setVisible(stoppable);
  }
  // The title names the active file and, in brackets, the project: "Quorvel 3.1 - unit1.pas [hello]".
  // A leading "*": the active file has unsaved changes.
  const TorlEditorFrame *active = FMainFrame->ActiveEditor();
  QString title = FBaseTitle.trimmed();
  if (active)
    title += QStringLiteral(" - ") +
             (active->FileName().isEmpty() ? active->TabCaption() : QFileInfo(active->FileName()).fileName());
  if (Project) title += QStringLiteral(" [%1]").arg(QFileInfo(Project->FileName).completeBaseName());
  if (!active && !Project) title = FBaseTitle;
  setWindowTitle((active && active->Modified() ? QStringLiteral("*") : QString()) + title);
}

void TqvMainForm::FilesDropped(const QStringList &paths) {
  for (const QString &path : paths)
    if (QFileInfo::exists(path)) Guarded([this, &path]() { OpenFile(path); });
}

void TqvMainForm::WaitForCompile() {
  // Closing must not freeze the window: events keep flowing while the compile finishes.
  while (IsCompiling)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
}

void TqvMainForm::PrepareClose() {
  if (IsCompiling && Confirm(tr("A compilation is running. Do you want to stop it?"))) actStopExecute();
  actCloseProjectExecute();
  SaveWindowState();
  if (IsCompiling) {
    if (Settings()) Settings()->Save();
    WaitForCompile();
  }
}

void TqvMainForm::closeEvent(QCloseEvent *event) {
  if (FClosing) {
    event->ignore();
    return;
  }
  FClosing = true;
  const auto done = qScopeGuard([this]() { FClosing = false; });
  Guarded([this]() { PrepareClose(); });
  // A file still open (a question was cancelled, a save failed, or an error came on the way) keeps
  // the window with it.
  if (CloseCancelled || FMainFrame->EditorCount() > 0) {
    event->ignore();
    return;
  }
  // Saved while the window is still up, so that a wait for another program's lock shows in it.
  if (Settings()) Guarded([this]() { Settings()->Save(); });
  event->accept();
}

void TqvMainForm::changeEvent(QEvent *event) {
  TorlBaseMainForm::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    QTimer::singleShot(0, this, &TqvMainForm::CheckFilesChangedOnDisk);
}

void TqvMainForm::CheckFilesChangedOnDisk() {
  if (FCheckingDisk || FClosing) return;
  FCheckingDisk = true;
  const auto done = qScopeGuard([this]() { FCheckingDisk = false; });
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    TorlEditorFrame *editor = FMainFrame->EditorAt(i);
    const QString name = editor->FileName();
    const auto known = FDiskTimes.constFind(name);
    if (name.isEmpty() || known == FDiskTimes.constEnd()) continue;
    const QFileInfo info(name);
    // A file deleted or replaced by a folder is left to the user: the text stays in the editor.
    const QPair<QDateTime, qint64> now{info.lastModified(), info.size()};
    if (!info.isFile() || now == known.value()) continue;
    FDiskTimes.insert(name, now);
    if (editor->Modified()) {
      editor->ClickTab();
      const bool reload =
          Confirm(tr("\"%1\" was changed by another program, and it has unsaved changes here.\n"
                     "Do you want to load the file from disk and lose the changes made here?")
                      .arg(name));
      if (!reload) continue;
    }
    Guarded([editor, &name]() {
      auto *code = qobject_cast<TorlSynCodeEditorFrame *>(editor);
      // Keep the place in the text across the reload.
      int line = 0, index = 0;
      if (code) code->Editor->getCursorPosition(&line, &index);
      editor->LoadFromFile(name);
      if (code) code->Editor->setCursorPosition(line, index);
    });
    RememberDiskState(editor);
  }
}
