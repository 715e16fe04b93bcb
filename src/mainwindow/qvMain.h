#pragma once
// The program's main window: menus generated from action lists, the side bar, the editors area with
// the welcome page, the compiler messages panel, the file, project and build commands, and the state
// it keeps in the settings.
//
// The class is split over source files by concern: qvMain.cpp (start, layout, state, closing),
// qvMainActions.cpp (the actions and the side bar), qvMainMenus.cpp (the menus rebuilt at run time),
// qvMainFiles.cpp (file, project and editing commands), qvMainBuild.cpp (compiling and building).

#include "debugger/orlDebugBuild.h"
#include "debugger/orlDebugController.h"
#include "run/orlPseudoTerminal.h"
#include "insight/orlLspClient.h"
#include "mainwindow/orlBaseMainForm.h"
#include "navigation/orlNavigationHistory.h"
#include "search/orlFindInFilesDialog.h"
#include "session/qvProjectState.h"

#include <QDateTime>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAbstractButton;
class QDockWidget;
class QTabWidget;
class QMenu;
class QTimer;
class QPoint;
class QsciScintilla;
struct TorlStopInfo;
class TorlBuildSession;
class TorlBreakpointList;
class TorlBreakpointsPanel;
class TorlCallStackPanel;
class TorlDebugMarks;
class TorlLocalsPanel;
class TorlLspClients;
class TorlWatchesPanel;
struct TorlTerminal;
class TorlCompilerMessagesPanel;
class TorlOutlinePanel;
class TorlReferencesPanel;
struct TorlLspLocation;
struct TorlBuildCommand;
struct TorlCompilerMessage;
class TorlEditorFrame;
class TorlFindResultsPanel;
class TorlOutputPanel;
class TorlTerminalProcess;
struct TorlRunRequest;
class TorlSynCodeEditorStylesPas;
class TqvCodeEditorFrame;
class TqvFreePascalProject;
class TqvMainFrame;
class TqvRecovery;
class TzphActionList;
class TzphSideBar;
struct TqvNewItem;

// What the program's window takes from the core besides the toolkit's services.
struct TqvMainFormContext : TorlMainFormContext {
  TorlSynCodeEditorStylesPas *CodeEditorStyles = nullptr;
  // The settings folder: projects' state files and the recovery copies go there. Without one
  // neither is kept.
  QString DataFolder;
};

class TqvMainForm : public TorlBaseMainForm {
  Q_OBJECT
public:
  explicit TqvMainForm(const TqvMainFormContext &context, QWidget *parent = nullptr);
  ~TqvMainForm() override;

  // The open project; at most one.
  std::unique_ptr<TqvFreePascalProject> Project;
  // Folder offered by the New commands when no project is open.
  QString DefaultProjectLocation;
  // Set when the user answered Cancel to a save question while files were being closed.
  bool CloseCancelled = false;

  TqvMainFrame *MainFrame() const { return FMainFrame; }
  TzphSideBar *SideBar() const { return FSideBar; }
  TorlSynCodeEditorStylesPas *CodeEditorStyles() const { return FCodeEditorStyles; }
  // Every shortcut of the window's commands; they win over the editors' own key bindings.
  QList<QKeySequence> WindowShortcuts() const;
  // The active tab's code editor; none when the active tab holds no code editor.
  TqvCodeEditorFrame *ActiveCodeEditor() const;

  // ---- Debugging (qvMainDebug.cpp) ----
  QAction *actToggleBreakpoint = nullptr, *actStepInto = nullptr, *actStepOver = nullptr,
          *actStepOut = nullptr, *actRunToCursor = nullptr, *actEvaluateModify = nullptr,
          *actStartDebugging = nullptr, *actPause = nullptr;
  QAction *actCallStackPanel = nullptr, *actLocalsPanel = nullptr, *actWatchesPanel = nullptr,
          *actBreakpointsPanel = nullptr;
  TorlBreakpointList *Breakpoints() const { return FBreakpoints; }
  TorlDebugController *Debugger() const { return FDebugger; }
  // A session runs or is being started (its debug build compiles).
  bool IsDebugging() const;
  // Whether the project has a breakpoint that would stop a debug session (F9 then debugs).
  bool HasEnabledBreakpoint() const;
  // The box that says which exception the program raised, with Continue and Stop.
  void ShowExceptionBox(const TorlStopInfo &stop);
  // The value of the expression under the mouse at position in the editor, as a tooltip.
  void ShowDebugHover(QsciScintilla *editor, int position, const QPoint &point);
  bool DebugPaused() const;
  void actToggleBreakpointExecute();
  // 0 into, 1 over, 2 out; into and over start a session stopped at the first line when none runs.
  void actStepExecute(int kind);
  void actRunToCursorExecute();
  void actStartDebuggingExecute();
  void actPauseExecute();
  void actEvaluateModifyExecute();
  // mode is a TorlDebugController::TStartMode; file and line for RunToLine.
  bool StartDebugSession(int mode, const QString &file, int line);
  // 0 Call Stack, 1 Locals, 2 Watches, 3 Breakpoints.
  void SetDebugPanelVisible(int panel, bool visible);
  bool DebugPanelVisible(int panel) const;
  TorlCallStackPanel *CallStackPanel() const { return FCallStackPanel; }
  TorlLocalsPanel *LocalsPanel() const { return FLocalsPanel; }
  TorlWatchesPanel *WatchesPanel() const { return FWatchesPanel; }
  TorlBreakpointsPanel *BreakpointsPanel() const { return FBreakpointsPanel; }

  // ---- Code insight (qvMainInsight.cpp) ----
  // The language server client that has the editor's file open (the project's, or the one of the
  // file's folder when no project is open); none for an editor without a Pascal file.
  TorlLspClient *InsightClientFor(TorlEditorFrame *editor) const;
  TorlLspClients *InsightClients() const { return FInsightClients; }
  // The project opened or closed or its compile mode changed: every open file goes to its client.
  void UpdateInsightClients();
  // The language server program: quorvel-pasls beside the program's executable.
  QString InsightServer;

  // ---- Actions (qvMainActions.cpp) ----
  TzphActionList *alMainMenu = nullptr;
  TzphActionList *al_actFile = nullptr, *al_actNew = nullptr, *al_actReopen = nullptr, *al_actEdit = nullptr,
                 *al_actSearch = nullptr, *al_actView = nullptr, *al_actSkin = nullptr,
                 *al_actCodeEditorStyle = nullptr, *al_actProject = nullptr, *al_actMode = nullptr,
                 *al_actOptions = nullptr, *al_actFileAssociations = nullptr, *al_actHelp = nullptr,
                 *alCompilerMessages = nullptr, *alCodeActions = nullptr;
  QAction *actSaveAs = nullptr, *actNewTextFile = nullptr;
  QAction *actFile = nullptr, *actNew = nullptr, *actOpen = nullptr, *actReopen = nullptr,
          *actSaveFile = nullptr, *actSaveAllFiles = nullptr, *actCloseFile = nullptr,
          *actCloseAllFiles = nullptr, *actCloseProject = nullptr, *actExit = nullptr;
  QAction *actNewConsoleProgram = nullptr, *actNewGUIProgram = nullptr, *actNewLibrary = nullptr,
          *actNewUnit = nullptr, *actNewInclude = nullptr, *actNewOther = nullptr;
  QAction *actEdit = nullptr, *actUndo = nullptr, *actRedo = nullptr, *actCut = nullptr, *actCopy = nullptr,
          *actPaste = nullptr, *actDelete = nullptr, *actSelectAll = nullptr,
          *actCommentSelectedText = nullptr, *actCommentSelectedLines = nullptr,
          *actFormatSourceCode = nullptr;
  QAction *actSearch = nullptr, *actFindText = nullptr, *actFindNext = nullptr, *actFindPrevious = nullptr,
          *actReplaceText = nullptr, *actGoto = nullptr;
  QAction *actView = nullptr, *actCompilerMessagesPanel = nullptr, *actSideBar = nullptr, *actSkin = nullptr,
          *actCodeEditorStyle = nullptr, *actPreviousTab = nullptr, *actNextTab = nullptr,
          *actFullScreen = nullptr, *actMinimizeToTray = nullptr;
  QAction *actProject = nullptr, *actOpenProjectFolder = nullptr, *actMode = nullptr, *actCompile = nullptr,
          *actBuild = nullptr, *actSetRunParameters = nullptr, *actRun = nullptr;
  QAction *actOptions = nullptr, *actFileAssociations = nullptr, *actRegisterAssociation = nullptr,
          *actUnregisterAssociation = nullptr, *actSetEnvironmentVariables = nullptr,
          *actSetDefaultProjectLocation = nullptr, *actSetSearchPath = nullptr;
  QAction *actHelp = nullptr, *actVisitTheProjectSite = nullptr, *actCheckForUpdates = nullptr,
          *actAbout = nullptr;
  QAction *actGenerateGUID = nullptr;
  // Beyond the menu table: stopping a compile, walking the error and warning lines, the compiler path.
  QAction *actStop = nullptr, *actNextMessage = nullptr, *actPreviousMessage = nullptr,
          *actSetCompilerPath = nullptr, *actManageCompileModes = nullptr;
  QAction *actClearCompilerMessages = nullptr, *actSaveCompilerMessages = nullptr,
          *actCopyCompilerMessage = nullptr, *actSelectAllCompilerMessages = nullptr;
  // The popup menu of the messages panel, built from alCompilerMessages.
  QMenu *pmCompilerMessagesPanel = nullptr;

  // ---- Start, layout, state and closing (qvMain.cpp) ----
  void LoadWindowState();
  void SaveWindowState();
  void UpdateActionStates();
  // Closes the project with its save questions and stores the window's state; waits for a running
  // compile. CloseCancelled tells whether a question was cancelled.
  void PrepareClose();
  void SetMessagesPanelVisible(bool visible);
  void SetSideBarOnRight(bool right);
  bool SideBarOnRight() const { return FSideBarOnRight; }
  void FilesDropped(const QStringList &paths);
  // A later start of the program handed this file over: the window comes to the front and opens it.
  void OpenHandedOverFile(const QString &path);
  // Reloads open files that another program changed on disk (asking first when they have unsaved
  // changes of their own).
  void CheckFilesChangedOnDisk();

  // ---- Menus rebuilt at run time (qvMainMenus.cpp) ----
  void RebuildMenus();
  void RebuildReopenMenu();
  void RebuildSkinMenu();
  void RebuildCodeEditorStyleMenu();
  void RebuildModeMenu();
  void SelectSkin(QAction *action);
  void SelectCodeEditorStyle(const QString &name);
  void SelectCompileMode(const QString &name);
  void ApplyEditorFontAndStyle();
  void actSetFontExecute();
  // The tab strip's popup: the Edit and Search commands above the container's close item.
  void AddTabMenuItems(QMenu *popup);

  // ---- Files and projects (qvMainFiles.cpp) ----
  // Opens a project (a program file: closes the current one first) or a Pascal source file.
  void OpenFile(const QString &path);
  // The "Other" new item with the location preset to folder; answers true.
  bool NewFileAt(const QString &folder);
  void NewItem(const TqvNewItem &item);
  // Writes a new file (after the overwrite question) and opens it; false when nothing was written.
  bool CreateFileWithText(const QString &path, const QString &text);
  QString NewItemFolder() const;
  void RememberRecent(const QString &path);
  void ReopenRecent(const QString &path);
  void ClearRecents();
  void actOpenExecute();
  void actSaveFileExecute();
  // Asks a name and saves the active editor under it; the tab follows the new name.
  void actSaveAsExecute();
  // Saves an editor, asking a name for an untitled one; false when the user cancelled.
  bool SaveEditor(TorlEditorFrame *editor);
  // An untitled, empty editor; Save asks its name.
  void NewTextFile();
  void actSaveAllFilesExecute();
  // Asks about the unsaved changes of editor (naming its file) and saves on Yes; false when the
  // user cancelled or the save failed (after its error box): the editor must stay open.
  bool SaveOrDiscard(TorlEditorFrame *editor);
  void actCloseFileExecute();
  void actCloseAllFilesExecute();
  void actCloseProjectExecute();
  void actOpenProjectFolderExecute();
  void actGotoExecute();
  // Formats the active editor's selection (or its whole text) as one undo step (qvMainFormat.cpp).
  void actFormatSourceCodeExecute();
  void ShowCaretPosition();
  void OpenUnitAtCursor();
  QString FindUnitFile(const QString &word) const;
  void SearchWebForWordAtCursor();
  void actVisitTheProjectSiteExecute();
  // Status text of the left label of the status bar.
  void SetStatusText(const QString &text);

  // ---- Options and help (qvMainOptions.cpp) ----
  // The Set Compiler Path dialog; true when a path was set.
  bool SetCompilerPath();
  void ManageCompileModes();
  void ManageCodeEditorStyles();

  // ---- Editor preferences, matching and split view (qvMainEditor.cpp) ----
  QAction *actEditorPreferences = nullptr, *actGotoMatchingBracket = nullptr, *actReopenLastProject = nullptr;
  QAction *actSplitSideBySide = nullptr, *actSplitAboveAndBelow = nullptr, *actUnsplit = nullptr;
  QAction *actFoldAll = nullptr, *actUnfoldAll = nullptr;
  // Options > Editor...: the dialog, then the preferences stored and applied to every editor.
  void EditEditorPreferences();
  void GotoMatchingBracket();
  // Shows the active file in two views (Qt::Horizontal: side by side), or in one again.
  void SplitActiveEditor(Qt::Orientation orientation);
  void UnsplitActiveEditor();
  // View > Fold All / Unfold All in the view that has the focus.
  void FoldAllInActiveEditor(bool collapse);
  void UpdateEditorCommandStates();

  // ---- Sessions and recovery copies (qvMainSession.cpp) ----
  // The state file of the open project; empty without a project or a settings folder.
  QString ProjectStateFile() const;
  // Stores the open editors in the project's state file (before they are closed).
  void SaveProjectSession();
  // Opens the files of the project's stored session as they were; false when it had none.
  bool RestoreProjectSession();
  // At a start with nothing named: reopens the project that was open last, unless turned off.
  void ReopenLastProject();
  // Offers the copies of unsaved editors left by a run that did not end normally.
  void OfferRecovery();

  // ---- Compiling and building (qvMainBuild.cpp) ----

  // Opens the project named by fileName without showing output, builds it and returns when the
  // build has ended; true when it succeeded. Every output line is also written to standard output
  // as it arrives, and a failure to standard error.
  bool BuildProject(const QString &fileName);
  // The common part of Compile and Build: saves the modified editors, starts the compiler on the
  // build session and returns at once; false when nothing was started (no project, no compiler path,
  // a save failed). extraSwitches follow the compile mode's; outputFolder, when set, takes all the
  // compile writes (a debug build of its own).
  bool StartCompile(bool buildAll, const QStringList &extraSwitches = {}, const QString &outputFolder = {});
  // Writes every modified editor of the project's files (IsProjectFile), after taking in changes
  // made on disk by other programs; false (after the save's error box) when one could not be written.
  // Editors shown read-only and files outside the project stay unsaved.
  bool SaveEditorsForCompile();
  // Whether the compiler takes file from the project: it lies in the project folder or in a unit
  // folder (UnitFolders, the search path).
  bool IsProjectFile(const QString &file) const;
  // The compile's end.
  void CompileJobEnded();
  // Empties the messages panel and the counts, and forgets the linked program: they belong to the
  // project that is closing. Nothing happens while a compile runs.
  void ClearProjectMessages();
  // A double-clicked message line: opens the file it names at its line.
  void JumpToMessage(const QString &text);
  void JumpToMessage(const TorlCompilerMessage &message);
  // The source file and line a message line points to, looked up the way JumpToMessage does; false
  // when the line names no position or the file cannot be found.
  bool MessageTarget(const QString &text, QString *fileName, int *line) const;
  bool MessageTarget(const TorlCompilerMessage &message, QString *fileName, int *line) const;
  // Waits, processing events, until no compile runs.
  void WaitForCompile();
  // Run: compiles (saving the editors first, as Compile does) and starts the linked program once the
  // compile has succeeded; false when no compile was started.
  bool actRunExecute();
  // Starts the linked program with the project's run parameters and folder; false when there is
  // nothing to run.
  bool RunLinkedProgram();
  // Ends the running compile and everything it started.
  void actStopExecute();
  // Moves to the next (or previous) error or warning line of the panel and opens its file there.
  void GotoMessage(bool forward);
  // Errors (fatal ones included) and warnings of the running or last compile.
  int ErrorCount() const;
  int WarningCount() const;
  // Why the last compile failed; empty when it did not.
  QString LastFailureText() const;

  // The produced file the last compile's "Linking " line named; a relative name is taken in the
  // project folder, where the compiler ran. Empty when nothing was linked.
  QString LinkedFilePath() const;
  // The last compile linked a program Run can start: a file with the host's executable extension
  // (".exe" on Windows, none elsewhere).
  bool ProgramLinked() const { return FRunEnabled && !IsCompiling; }
  // The compile commands (Compile, Build, Run, Close Project) are available only when no compile runs.
  bool CompileCommandsEnabled() const { return !IsCompiling; }

  TorlCompilerMessagesPanel *MessagesPanel() const { return FMessagesPanel; }
  TorlBuildSession *BuildSession() const { return FBuildSession.get(); }

  // The compiler, as stored under Compiler/Path.
  QString CompilerPath;
  bool IsCompiling = false;
  bool BuildAll = false;
  // Asked when a compile starts without a compiler path (the Set Compiler Path dialog); answers
  // whether CompilerPath was set.
  std::function<bool()> OnCompilerPathWanted;

  // ---- Navigation: places jumped from, declarations, outline, references (qvMainNavigation.cpp) ----
  QAction *actNavigateBack = nullptr, *actNavigateForward = nullptr, *actGotoDeclaration = nullptr,
          *actGotoDeclarationOrBody = nullptr, *actFindReferences = nullptr, *actGotoSymbol = nullptr,
          *actOutlinePanel = nullptr, *actReferencesPanel = nullptr;
  TorlNavigationHistory &NavigationHistory() { return FNavigationHistory; }
  // The active code editor's file and caret (0-based line, UTF-16 column); invalid without one.
  TorlNavigationPlace CurrentPlace() const;
  // Keeps the current place for Navigate Back: called before every jump the window makes.
  void RememberPlace();
  // Remembers the current place and opens file at the 0-based line and UTF-16 column (read-only when
  // it lies outside the project).
  void JumpTo(const QString &file, int line, int column);
  void NavigateBack();
  void NavigateForward();
  // The declaration of the name at the caret (Ctrl+click, Alt+Up).
  void GotoDeclaration();
  // From a method's declaration to its body and back (Ctrl+Shift+Up/Down).
  void GotoDeclarationOrBody();
  void FindReferences();
  void GotoSymbolInProject();
  void SetOutlinePanelVisible(bool visible);
  void SetReferencesPanelVisible(bool visible);
  TorlOutlinePanel *OutlinePanel() const { return FOutlinePanel; }
  TorlReferencesPanel *ReferencesPanel() const { return FReferencesPanel; }
  // A FreePascal library source is locked with a note in its information bar; the file's
  // permissions stay as they are.
  void ShowLibrarySourceReadOnly(TorlEditorFrame *editor);
  // A unit reached from the project but lying outside it is locked too, with an Unlock button that
  // asks first.
  void ShowOutsideUnitReadOnly(TorlEditorFrame *editor);
  // Locks an editor again as the session found it (its ContentLockKind when the session was stored).
  void RestoreContentLock(TorlEditorFrame *editor, const QString &kind);

  // ---- The Output panel (qvMainOutput.cpp) ----
  QAction *actOutputPanel = nullptr;
  void SetOutputPanelVisible(bool visible);
  TorlOutputPanel *OutputPanel() const { return FOutputPanel; }
  // Whether the program runs in the Output panel now.
  bool ProgramRunsInOutputPanel() const;
  // Runs the request's program in the Output panel (its terminal) and gives the panel the keyboard;
  // false with the reason in the status bar.
  bool RunInOutputPanel(const TorlRunRequest &request);
  // Shows or hides a panel as a tab of the bottom dock's tabs (References, Output, the debugger's),
  // with the dock itself.
  void ShowInBottomTabs(QWidget *panel, bool visible);

  // ---- Find in Files (qvMainSearch.cpp) ----
  QAction *actFindInFiles = nullptr, *actFindResultsPanel = nullptr;
  // Search > Find in Files...: the dialog, then the search (and the replace preview when asked).
  void actFindInFilesExecute();
  // Starts a search from the dialog's choices; false (after an error box) when it cannot run. With a
  // replacement, its end brings the replace preview.
  bool StartFindInFiles(const QString &pattern, const TorlSearchOptions &options, TorlFindScope scope,
                        const QString &masks, const QString *replacement = nullptr);
  // F6/Shift+F6: the find results when they were used last, else the compiler messages.
  void GotoNextResult(bool forward);
  void SetFindResultsPanelVisible(bool visible);
  bool FindResultsShown() const;
  TorlFindResultsPanel *FindResultsPanel() const { return FFindResults; }
  TorlFindInFiles *FindInFiles() const { return FFindInFiles; }
  // Replaces in the files given (each as one undo step in its editor when open, else rewritten in
  // its own encoding); answers the problems met, one line each. Files not listed stay as they are.
  QStringList ReplaceInFiles(const QStringList &files, const TorlFileSearcher &searcher,
                             const QString &replacement, const QList<TorlFileHits> &found);
  // Asked with the preview of a Replace in Files: answers the files to change (none: cancelled).
  // Without it the preview dialog asks the user.
  std::function<QStringList(const QList<TorlFileHits> &)> OnReplacePreview;

private:
  void InitFindInFiles();
  void FindInFilesFinished(const TorlFindSummary &summary);
  void ShowFindResultsPanel();
  void JumpToHit(const QString &fileName, int line, qsizetype column, qsizetype length);
  TorlFindResultsPanel *FFindResults = nullptr;
  TorlFindInFiles *FFindInFiles = nullptr;
  // F6 walks the find results rather than the messages.
  bool FFindResultsLastUsed = false;
  // A Replace in Files waits for its search to end.
  struct TPendingReplace {
    bool Active = false;
    QString Pattern, Replacement;
    TorlSearchOptions Options;
  } FPendingReplace;

Q_SIGNALS:
  // IsCompiling or RunEnabled changed: the window refreshes its commands.
  void CompileStateChanged();
  // A message line was activated that points to this file and line.
  void MessageTargetActivated(const QString &fileName, int line);

protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // qvMainActions.cpp
  void CreateActions();
  void CreateNewItemActions();
  void CreateSideBar();
  void FillMessagesPanelMenu();
  // qvMain.cpp
  void CreateMainFrame();
  // The editor area keeps room for its minimum of lines in the current font; the panel below gives way.
  void KeepEditorLines();
  void ConnectEditor(TorlEditorFrame *editor);
  void RememberDiskState(TorlEditorFrame *editor);
  // qvMainOptions.cpp
  void CreateOptionCommands();
  // qvMainSession.cpp
  void CreateSessionCommands();
  // qvMainEditor.cpp
  void LoadEditorPreferences();
  void WatchForRecovery(TorlEditorFrame *editor);
  void WriteRecoveryCopy(TorlEditorFrame *editor);
  // qvMainBuild.cpp
  void InitCompilation();
  void UpdateCompileStatus();
  // Puts the last compile's errors, warnings and notes into the open editors of the files they name
  // (show), or takes them away.
  void ShowCompileMarks(bool show);
  // The current compile mode's switches as program arguments (none without a project).
  QStringList CompileModeArguments() const;
  // Folders where the compiler looks for units and include files: the current mode's -Fu and -Fi
  // switches, taken in the project folder.
  QStringList UnitFolders() const;
  // Options > Set Search Path's folders, a relative one taken in the project folder; and the same as
  // compiler switches (-Fu and -Fi each), so that the compiler finds what code insight finds.
  QStringList SearchPathFolders() const;
  QStringList SearchPathSwitches() const;
  TorlBuildCommand MakeCompileCommand(bool buildAll) const;

  // qvMainInsight.cpp
  void InitInsight();
  void AttachInsight(TqvCodeEditorFrame *editor);
  void UpdateInsightDocument(TqvCodeEditorFrame *editor);
  void RemoveIdleInsightClients();
  TorlLspClientOptions InsightOptions(const QString &file) const;
  TorlLspClients *FInsightClients = nullptr;

  // qvMainDebug.cpp
  void InitDebugger();
  void AttachDebugMarks(TqvCodeEditorFrame *editor);
  TorlDebugMarks *DebugMarksOf(TorlEditorFrame *editor) const;
  void ShowDebugLocation(const QString &file, int line, bool current);
  void ClearDebugLocation();
  void EvaluateWatches();
  void LoadProjectDebugState();
  void SaveProjectDebugState();
  void CloseProjectDebugState();
  void SetDebugPanelsVisible(bool visible);
  QList<QDockWidget *> DebugPanels() const;
  void ApplyDebugBuild(TorlBuildCommand &command) const;
  void DebugCompileEnded(bool succeeded);
  void StartDebugProgram(const QString &program);
  void OpenDebugTerminal(const TorlTerminal &terminal);
  void EndDebugTerminal();
  void LaunchDebugSession(const QString &tty);

  TorlBreakpointList *FBreakpoints = nullptr;
  TorlDebugController *FDebugger = nullptr;
  TorlCallStackPanel *FCallStackPanel = nullptr;
  TorlLocalsPanel *FLocalsPanel = nullptr;
  TorlWatchesPanel *FWatchesPanel = nullptr;
  TorlBreakpointsPanel *FBreakpointsPanel = nullptr;
  QTabWidget *FDebugTabs = nullptr;
  bool FDebugPanelsSized = false;
  bool FLoadingProjectState = false;
  std::unique_ptr<TorlDebugBuildPlan> FDebugPlan;
  bool FDebugStartPending = false;
  int FDebugStartMode = 0;
  TorlSourceLocation FDebugTarget;
  QString FDebugProgram;
  QString FReleaseLinkedFile;
  QString FDebugExitText;
  int FDebugHover = 0; // counts the mouse's rests in an editor; an answer for an older one is dropped
  QString FDebugTtyFile;
  int FDebugTerminalCount = 0;
  std::unique_ptr<TorlPseudoTerminal> FDebugPty;
  QPointer<TorlEditorFrame> FDebugLineEditor;

  TorlSynCodeEditorStylesPas *FCodeEditorStyles = nullptr;
  QString FDataFolder;
  std::unique_ptr<TqvRecovery> FRecovery;
  int FRecoveryKeys = 0;
  TqvMainFrame *FMainFrame = nullptr;
  TzphSideBar *FSideBar = nullptr;
  QMenu *FNewDropDown = nullptr;
  QAbstractButton *FStopButton = nullptr;
  // The title without the mark of unsaved changes.
  QString FBaseTitle;
  bool FSideBarOnRight = false;
  bool FClosing = false;
  // Time and size of each open file when we last read or wrote it, to notice changes made by other
  // programs.
  QHash<QString, QPair<QDateTime, qint64>> FDiskTimes;
  bool FCheckingDisk = false;

  TorlCompilerMessagesPanel *FMessagesPanel = nullptr;
  std::unique_ptr<TorlBuildSession> FBuildSession;
  bool FRunEnabled = false;
  // Run asked for this compile: the program starts when it succeeds.
  bool FRunAfterCompile = false;
  bool FMessagesPanelShown = false;
  // Set while a build from the command line runs.
  bool FEchoOutput = false;
  QTimer *FBusyTimer = nullptr;
  int FBusyStep = 0;

  // Navigation (qvMainNavigation.cpp)
  void InitNavigation();
  void UpdateNavigationStates();
  void AttachNavigation(TqvCodeEditorFrame *editor);
  // The outline goes to the side opposite the side bar.
  void PlaceOutlinePanel();
  void RefreshOutline();
  void FollowCaretInOutline();
  // Opens the place (without remembering where the caret was); false when its file cannot be opened.
  // A file it opens outside home (the project's folder, or the folder of the file the jump came
  // from) is locked until the user unlocks it; library sources always are.
  bool GoToPlace(const TorlNavigationPlace &place, const QString &home = QString());
  // Asks the language server about the caret's place; answer gets the locations it names. None (and
  // a note in the status bar) when the file has no server to ask.
  TorlLspReply *RequestLocations(const QString &method,
                                 std::function<void(const QList<TorlLspLocation> &)> answer);
  TorlNavigationHistory FNavigationHistory;
  TorlOutlinePanel *FOutlinePanel = nullptr;
  TorlReferencesPanel *FReferencesPanel = nullptr;
  // qvMainOutput.cpp
  void InitOutputPanel();
  TorlOutputPanel *FOutputPanel = nullptr;
  TorlTerminalProcess *FOutputProcess = nullptr;
  QTimer *FOutlineTimer = nullptr;
  QTimer *FOutlineCaretTimer = nullptr;
  bool FOutlineSized = false;
};

// The compiler path stored in the settings (Compiler/Path); empty when none is stored.
QString StoredCompilerPath(const TorlSettings *settings);
