// The main window's actions, the lists its menus are generated from, and the side bar.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlAdvancedCore.h"
#include "core/orlSettings.h"
#include "editing/qvCodeEditorFrame.h"
#include "mainwindow/qvMainFrame.h"
#include "mainwindow/qvNewItems.h"
#include "ui/zphActionList.h"
#include "ui/zphBar.h"
#include "ui/zphControls.h"
#include "ui/zphIcons.h"
#include "ui/zphImageList.h"
#include "ui/zphSideBar.h"

#include <QMenu>
#include <vector>

namespace {
// One row of the action table. Captions are translated in the window's context when the action is
// made (each written out as QT_TRANSLATE_NOOP, which the catalogue tool finds only outside a macro);
// an empty field makes a separator.
struct TActionRow {
  // Pointer to the window member that receives the made action; a null value marks the row as a
  // separator, as the check in CreateActions shows.
  QAction *TqvMainForm::*Field = nullptr;
  // Object name given to the action; through QV_ACTION it is always the spelling of the member
  // that Field points to.
  const char *Name = nullptr;
  // Untranslated source text; CreateActions passes it to tr, so it must stay the exact text marked
  // for the catalogue.
  const char *Caption = nullptr;
  // A default-constructed combination means no key; HasKey compares against exactly that value.
  QKeyCombination Shortcut = QKeyCombination();
  // Second key sequence; when set, both keys are installed with Shortcut first, so Shortcut stays
  // the one QAction::shortcut() reports.
  QKeyCombination Alternate = QKeyCombination();
  // Icon name handed to zphIcon; null leaves the action without an icon.
  const char *Icon = nullptr;
  // Applied to every action made from a row, so false also clears checkability explicitly.
  bool Checkable = false;
  // The command: on the window, or on the active code editor (disabled without one).
  void (*Run)(TqvMainForm &) = nullptr;
  // Used only when Run is null; CreateActions tests Run first, so a row that set both would run
  // only Run.
  void (TqvCodeEditorFrame::*OnEditor)() = nullptr;
};

// One action list: the window member it is stored in, its object name, and its rows in menu order.
struct TActionListRow {
  // Window member that receives the newly made list; CreateActions later reads the list back
  // through it for the shortcut pass.
  TzphActionList *TqvMainForm::*List;
  // Object name of the list, converted with fromLatin1, so it must be plain ASCII.
  const char *Name;
  // Empty for lists whose actions are added by other code, such as al_actNew, which
  // CreateNewItemActions fills.
  std::vector<TActionRow> Actions;
  // Its shortcuts work wherever the focus is in the window, also for actions no menu shows.
  bool WindowShortcuts = true;
};

// All fields default, so Field is null and CreateActions turns this row into a "-" entry.
constexpr TActionRow Separator{};

// Designated initializers must appear in declaration order, so this macro must open every row,
// because Field and Name are the first two members; it also keeps the object name equal to the
// member name.
#define QV_ACTION(field) .Field = &TqvMainForm::field, .Name = #field

// Lists in the order they are made; actions in menu order. Lists filled elsewhere (New, Reopen,
// Skin, Code Editor Style, Mode) start empty here. The table stays whole on purpose: one row per
// action reads like the menus it makes, and adding an action is adding a row.
const std::vector<TActionListRow> &ActionTable() {
  using W = TqvMainForm &;
  using E = TqvCodeEditorFrame;
  // Built once on first use and shared by both passes in CreateActions. The Run lambdas capture
  // nothing, which is what lets them convert to the plain function pointer Run holds; a capturing
  // lambda would not compile here.
  static const std::vector<TActionListRow> table = {
      {&TqvMainForm::alMainMenu,
       "alMainMenu",
       {{QV_ACTION(actFile), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&File")},
        {QV_ACTION(actEdit), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Edit")},
        {QV_ACTION(actSearch), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Search")},
        {QV_ACTION(actView), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&View")},
        {QV_ACTION(actProject), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Project")},
        {QV_ACTION(actOptions), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Options")},
        {QV_ACTION(actHelp), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Help")}},
       false},
      {&TqvMainForm::al_actFile,
       "al_actFile",
       {{QV_ACTION(actNew), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&New"), .Icon = "new"},
        {QV_ACTION(actOpen), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Open..."),
         .Shortcut = Qt::CTRL | Qt::Key_O, .Icon = "open", .Run = [](W w) { w.actOpenExecute(); }},
        {QV_ACTION(actReopen), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Reopen")},
        Separator,
        {QV_ACTION(actSaveFile), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Save File"),
         .Shortcut = Qt::CTRL | Qt::Key_S, .Icon = "save", .Run = [](W w) { w.actSaveFileExecute(); }},
        {QV_ACTION(actSaveAs), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Sa&ve As..."),
         .Run = [](W w) { w.actSaveAsExecute(); }},
        {QV_ACTION(actSaveAllFiles), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Save All &Files"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_S, .Icon = "save-all",
         .Run = [](W w) { w.actSaveAllFilesExecute(); }},
        {QV_ACTION(actCloseFile), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Close File"),
         .Shortcut = Qt::CTRL | Qt::Key_W, .Icon = "close", .Run = [](W w) { w.actCloseFileExecute(); }},
        {QV_ACTION(actCloseAllFiles), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Close &All Files"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_W, .Run = [](W w) { w.actCloseAllFilesExecute(); }},
        {QV_ACTION(actCloseProject), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Close &Project"),
         .Run = [](W w) { w.actCloseProjectExecute(); }},
        Separator,
        {QV_ACTION(actExit), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Exit"),
         .Shortcut = Qt::ALT | Qt::Key_F4, .Alternate = Qt::CTRL | Qt::Key_Q,
         .Run = [](W w) { w.close(); }}}},
      {&TqvMainForm::al_actNew, "al_actNew", {}},
      {&TqvMainForm::al_actReopen, "al_actReopen", {}},
      {&TqvMainForm::al_actEdit,
       "al_actEdit",
       {{QV_ACTION(actUndo), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Undo"),
         .Shortcut = Qt::CTRL | Qt::Key_Z, .Icon = "undo", .OnEditor = &E::Undo},
        {QV_ACTION(actRedo), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Redo"),
         .Shortcut = Qt::CTRL | Qt::Key_Y, .Icon = "redo", .OnEditor = &E::Redo},
        Separator,
        {QV_ACTION(actCut), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Cu&t"),
         .Shortcut = Qt::CTRL | Qt::Key_X, .Icon = "cut", .OnEditor = &E::CutToClipboard},
        {QV_ACTION(actCopy), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Copy"),
         .Shortcut = Qt::CTRL | Qt::Key_C, .Icon = "copy", .OnEditor = &E::CopyToClipboard},
        {QV_ACTION(actPaste), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Paste"),
         .Shortcut = Qt::CTRL | Qt::Key_V, .Icon = "paste", .OnEditor = &E::PasteFromClipboard},
        {QV_ACTION(actDelete), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Delete"),
         .Shortcut = Qt::Key_Delete, .OnEditor = &E::DeleteSelection},
        Separator,
        {QV_ACTION(actSelectAll), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Select &All"),
         .Shortcut = Qt::CTRL | Qt::Key_A, .OnEditor = &E::SelectAll},
        Separator,
        {QV_ACTION(actCommentSelectedText),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Co&mment Selected Text"),
         .Shortcut = Qt::CTRL | Qt::Key_K, .OnEditor = &E::CommentSelectedText},
        {QV_ACTION(actCommentSelectedLines),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Comment Selected &Lines"),
         // Qt's shortcuts on X11 do not tell the keypad's divide key apart: Ctrl+/ stands in for it.
         .Shortcut = Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Slash,
         .Alternate = Qt::CTRL | Qt::Key_Slash, .OnEditor = &E::CommentSelectedLines},
        Separator,
        {QV_ACTION(actFormatSourceCode), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Format Source Code"),
         .Shortcut = Qt::CTRL | Qt::Key_D, .Icon = "format",
         .Run = [](W w) { w.actFormatSourceCodeExecute(); }}}},
      {&TqvMainForm::al_actSearch,
       "al_actSearch",
       {{QV_ACTION(actFindText), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Find..."),
         .Shortcut = Qt::CTRL | Qt::Key_F, .Icon = "find", .OnEditor = &E::ShowFindDialog},
        {QV_ACTION(actFindNext), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Find &Next"),
         .Shortcut = Qt::Key_F3,
         .Run =
             [](W w) {
               // Does nothing when no code editor is active, the same guard OnEditor rows get from
               // CreateActions.
               if (TqvCodeEditorFrame *editor = w.ActiveCodeEditor()) editor->FindNext();
             }},
        {QV_ACTION(actFindPrevious), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Find &Previous"),
         .Shortcut = Qt::SHIFT | Qt::Key_F3,
         .Run =
             [](W w) {
               // Like Find Next, skipped silently without an active editor.
               if (TqvCodeEditorFrame *editor = w.ActiveCodeEditor()) editor->FindPrevious();
             }},
        {QV_ACTION(actReplaceText), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Replace..."),
         .Shortcut = Qt::CTRL | Qt::Key_H, .Icon = "replace", .OnEditor = &E::ShowReplaceDialog},
        {QV_ACTION(actFindInFiles), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Find in F&iles..."),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_F, .Run = [](W w) { w.actFindInFilesExecute(); }},
        Separator,
        {QV_ACTION(actGoto), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Go to..."),
         .Shortcut = Qt::ALT | Qt::Key_G, .Icon = "goto", .Run = [](W w) { w.actGotoExecute(); }},
        // Ctrl+] moves by paragraphs in the editor control: this key is free there and here.
        {QV_ACTION(actGotoMatchingBracket),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Go to &Matching Bracket"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_B, .Run = [](W w) { w.GotoMatchingBracket(); }},
        // Navigation: the places jumped from, declarations, references and the project's symbols.
        Separator,
        {QV_ACTION(actNavigateBack), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Navigate &Back"),
         .Shortcut = Qt::ALT | Qt::Key_Left, .Run = [](W w) { w.NavigateBack(); }},
        {QV_ACTION(actNavigateForward), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Navigate For&ward"),
         .Shortcut = Qt::ALT | Qt::Key_Right, .Run = [](W w) { w.NavigateForward(); }},
        {QV_ACTION(actGotoDeclaration), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Go to &Declaration"),
         .Shortcut = Qt::ALT | Qt::Key_Up, .Run = [](W w) { w.GotoDeclaration(); }},
        {QV_ACTION(actGotoDeclarationOrBody),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Go to Declaration or Bod&y"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_Down, .Alternate = Qt::SHIFT | Qt::CTRL | Qt::Key_Up,
         .Run = [](W w) { w.GotoDeclarationOrBody(); }},
        {QV_ACTION(actFindReferences), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Find R&eferences"),
         .Run = [](W w) { w.FindReferences(); }},
        {QV_ACTION(actGotoSymbol), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Go to &Symbol in Project..."),
         .Run = [](W w) { w.GotoSymbolInProject(); }}}},
      {&TqvMainForm::al_actView,
       "al_actView",
       {{QV_ACTION(actCompilerMessagesPanel),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Compiler &Messages Panel"), .Icon = "messages-panel",
         .Checkable = true,
         .Run = [](W w) { w.SetMessagesPanelVisible(w.actCompilerMessagesPanel->isChecked()); }},
        {QV_ACTION(actFindResultsPanel), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Find &Results Panel"),
         .Checkable = true,
         .Run = [](W w) { w.SetFindResultsPanelVisible(w.actFindResultsPanel->isChecked()); }},
        {QV_ACTION(actCallStackPanel), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Call S&tack Panel"),
         .Checkable = true, .Run = [](W w) { w.SetDebugPanelVisible(0, w.actCallStackPanel->isChecked()); }},
        {QV_ACTION(actLocalsPanel), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Locals Pan&el"),
         .Checkable = true, .Run = [](W w) { w.SetDebugPanelVisible(1, w.actLocalsPanel->isChecked()); }},
        {QV_ACTION(actWatchesPanel), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Watches Panel"),
         .Checkable = true, .Run = [](W w) { w.SetDebugPanelVisible(2, w.actWatchesPanel->isChecked()); }},
        {QV_ACTION(actBreakpointsPanel), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Brea&kpoints Panel"),
         .Checkable = true,
         .Run = [](W w) { w.SetDebugPanelVisible(3, w.actBreakpointsPanel->isChecked()); }},
        {QV_ACTION(actOutlinePanel), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Outl&ine Panel"),
         .Checkable = true, .Run = [](W w) { w.SetOutlinePanelVisible(w.actOutlinePanel->isChecked()); }},
        {QV_ACTION(actReferencesPanel),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "S&ymbol References Panel"), .Checkable = true,
         .Run = [](W w) { w.SetReferencesPanelVisible(w.actReferencesPanel->isChecked()); }},
        {QV_ACTION(actOutputPanel), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Pro&gram Output Panel"),
         .Checkable = true, .Run = [](W w) { w.SetOutputPanelVisible(w.actOutputPanel->isChecked()); }},
        {QV_ACTION(actSideBar), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Side &Bar"), .Icon = "side-bar",
         .Checkable = true, .Run = [](W w) { w.SideBar()->setVisible(w.actSideBar->isChecked()); }},
        Separator,
        {QV_ACTION(actSkin), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Skin")},
        {QV_ACTION(actCodeEditorStyle), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Code Editor Style")},
        Separator,
        {QV_ACTION(actPreviousTab), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Switch to &Previous Tab"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_Tab, .Run = [](W w) { w.MainFrame()->PreviousTab(); }},
        {QV_ACTION(actNextTab), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Switch to &Next Tab"),
         .Shortcut = Qt::CTRL | Qt::Key_Tab, .Run = [](W w) { w.MainFrame()->NextTab(); }},
        Separator,
        {QV_ACTION(actFullScreen), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Full Screen"),
         .Shortcut = Qt::Key_F11, .Icon = "full-screen", .Checkable = true,
         .Run =
             [](W w) {
               // The check state is read when the command runs, so the window mode follows
               // whatever state the action holds at that moment.
               if (w.actFullScreen->isChecked())
                 w.showFullScreen();
               else
                 w.showNormal();
             }},
        {QV_ACTION(actMinimizeToTray), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Minimize To Tray"),
         .Checkable = true,
         .Run =
             [](W w) {
               // The choice is read once and used for both the live core flag and the stored
               // setting, so the two cannot differ.
               const bool toTray = w.actMinimizeToTray->isChecked();
               // Core may be null; the flag is then only stored, and the setting is written
               // regardless so the choice persists.
               if (w.Core()) w.Core()->MinimizeToTray = toTray;
               // Writes the same boolean used for the core flag above.
               w.Settings()->Write(QvSetting::MinimizeToTray, toTray);
             }},
        Separator,
        {QV_ACTION(actSplitSideBySide),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Split Editor Side by Si&de"),
         .Run = [](W w) { w.SplitActiveEditor(Qt::Horizontal); }},
        {QV_ACTION(actSplitAboveAndBelow),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Split Editor &Above and Below"),
         .Run = [](W w) { w.SplitActiveEditor(Qt::Vertical); }},
        {QV_ACTION(actUnsplit), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Unsplit Editor"),
         .Run = [](W w) { w.UnsplitActiveEditor(); }},
        Separator,
        {QV_ACTION(actFoldAll), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "F&old All"),
         .Run = [](W w) { w.FoldAllInActiveEditor(true); }},
        {QV_ACTION(actUnfoldAll), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Unfold A&ll"),
         .Run = [](W w) { w.FoldAllInActiveEditor(false); }}}},
      {&TqvMainForm::al_actSkin, "al_actSkin", {}},
      {&TqvMainForm::al_actCodeEditorStyle, "al_actCodeEditorStyle", {}},
      {&TqvMainForm::al_actProject,
       "al_actProject",
       {{QV_ACTION(actOpenProjectFolder), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Open Project Folder"),
         .Run = [](W w) { w.actOpenProjectFolderExecute(); }},
        {QV_ACTION(actMode), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Mode")},
        Separator,
        {QV_ACTION(actCompile), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Compile"),
         .Shortcut = Qt::CTRL | Qt::Key_F9, .Icon = "compile", .Run = [](W w) { w.StartCompile(false); }},
        {QV_ACTION(actBuild), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Build"),
         .Shortcut = Qt::SHIFT | Qt::Key_F9, .Icon = "build", .Run = [](W w) { w.StartCompile(true); }},
        {QV_ACTION(actStop), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "S&top"),
         .Shortcut = Qt::CTRL | Qt::Key_F2, .Icon = "stop", .Run = [](W w) { w.actStopExecute(); }},
        Separator,
        {QV_ACTION(actSetRunParameters),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Set Run &Parameters...")},
        {QV_ACTION(actRun), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Run"), .Shortcut = Qt::Key_F9,
         .Icon = "run", .Run = [](W w) { w.actRunExecute(); }},
        Separator,
        {QV_ACTION(actStartDebugging), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Start &Debugging"),
         .Shortcut = Qt::SHIFT | Qt::Key_F5, .Run = [](W w) { w.actStartDebuggingExecute(); }},
        {QV_ACTION(actToggleBreakpoint), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Toggle Brea&kpoint"),
         .Shortcut = Qt::Key_F5, .Run = [](W w) { w.actToggleBreakpointExecute(); }},
        {QV_ACTION(actStepInto), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Step &Into"),
         .Shortcut = Qt::Key_F7, .Run = [](W w) { w.actStepExecute(0); }},
        {QV_ACTION(actStepOver), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Step Over"),
         .Shortcut = Qt::Key_F8, .Run = [](W w) { w.actStepExecute(1); }},
        {QV_ACTION(actStepOut), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Step O&ut"),
         .Shortcut = Qt::SHIFT | Qt::Key_F8, .Run = [](W w) { w.actStepExecute(2); }},
        {QV_ACTION(actRunToCursor), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Ru&n to Cursor"),
         .Shortcut = Qt::Key_F4, .Run = [](W w) { w.actRunToCursorExecute(); }},
        {QV_ACTION(actPause), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "P&ause"),
         .Run = [](W w) { w.actPauseExecute(); }},
        {QV_ACTION(actEvaluateModify), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Evaluate/Modify..."),
         .Shortcut = Qt::CTRL | Qt::Key_F7, .Run = [](W w) { w.actEvaluateModifyExecute(); }},
        Separator,
        {QV_ACTION(actNextMessage), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Ne&xt Message"),
         .Shortcut = Qt::Key_F6, .Run = [](W w) { w.GotoNextResult(true); }},
        {QV_ACTION(actPreviousMessage), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Pre&vious Message"),
         .Shortcut = Qt::SHIFT | Qt::Key_F6, .Run = [](W w) { w.GotoNextResult(false); }}}},
      {&TqvMainForm::al_actMode, "al_actMode", {}},
      {&TqvMainForm::al_actOptions,
       "al_actOptions",
       {{QV_ACTION(actFileAssociations), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "File Associations")},
        {QV_ACTION(actSetEnvironmentVariables),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Set Environment Variables...")},
        Separator,
        {QV_ACTION(actSetDefaultProjectLocation),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Set Default Project Location...")},
        {QV_ACTION(actSetSearchPath), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Set Search Path...")},
        Separator,
        {QV_ACTION(actEditorPreferences), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Editor..."),
         .Run = [](W w) { w.EditEditorPreferences(); }},
        {QV_ACTION(actReopenLastProject),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Reopen Last Project at Start"), .Checkable = true,
         .Run =
             [](W w) {
               // Persists the check state directly; nothing else is changed now, the value only
               // matters when settings are read later.
               w.Settings()->Write(QvSetting::ReopenLastProject, w.actReopenLastProject->isChecked());
             }}}},
      {&TqvMainForm::al_actFileAssociations,
       "al_actFileAssociations",
       {{QV_ACTION(actRegisterAssociation),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Register Extension...")},
        {QV_ACTION(actUnregisterAssociation),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Unregister Extension...")}}},
      {&TqvMainForm::al_actHelp,
       "al_actHelp",
       {{QV_ACTION(actVisitTheProjectSite),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Visit The Project Site"),
         .Run = [](W w) { w.actVisitTheProjectSiteExecute(); }},
        {QV_ACTION(actCheckForUpdates), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Check For Updates"),
         .Icon = "update"},
        Separator,
        {QV_ACTION(actAbout), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&About..."), .Icon = "about"}}},
      {&TqvMainForm::alCodeActions,
       "alCodeActions",
       {{QV_ACTION(actGenerateGUID), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Generate GUID"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_G, .OnEditor = &E::InsertGUID}}},
      {&TqvMainForm::alCompilerMessages,
       "alCompilerMessages",
       {{QV_ACTION(actClearCompilerMessages), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Clear")},
        {QV_ACTION(actSaveCompilerMessages), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "&Save To File...")},
        {QV_ACTION(actCopyCompilerMessage), .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "C&opy")},
        {QV_ACTION(actSelectAllCompilerMessages),
         .Caption = QT_TRANSLATE_NOOP("TqvMainForm", "Select &All")}},
       false},
  };
  // Returns the static table by reference; callers must not expect a copy, and iterating it twice
  // yields the same rows in the same order.
  return table;
}

#undef QV_ACTION

// True for any real key; for example Qt::Key_Delete alone counts, while the defaulted member of a
// row without keys does not.
bool HasKey(QKeyCombination key) {
  // Compares with a default-constructed combination, the same value the row fields start with.
  return key != QKeyCombination();
}
} // namespace

// The first pass makes every list and action and binds the commands. The second pass runs after
// every list exists, so keys set later, such as Ctrl+N in CreateNewItemActions, are also
// registered on the window.
void TqvMainForm::CreateActions() {
  // Lists are made in table order, which is also the order the window members get filled.
  for (const TActionListRow &listRow : ActionTable()) {
    // The list is parented to the window, so the window owns it.
    TzphActionList *list = new TzphActionList(QString::fromLatin1(listRow.Name), this);
    // Stores the list in the window member named by the row, through a pointer to member.
    this->*listRow.List = list;
    for (const TActionRow &row : listRow.Actions) {
      // Separator rows carry no name and no command; they are added as entries captioned "-",
      // which CreateSideBar recognises by that text.
      if (!row.Field) {
        // Empty name and "-" caption; code that copies this list into menus relies on this exact
        // caption to tell separators apart.
        list->Add(QString(), QStringLiteral("-"));
        continue;
      }
      // The caption is translated in the window's context, matching the TqvMainForm context given
      // to QT_TRANSLATE_NOOP, and the returned action is stored in the member Field names.
      QAction *action = list->Add(QString::fromLatin1(row.Name), tr(row.Caption));
      this->*row.Field = action;
      // Alternate is checked first because it implies two sequences; for example, Exit gets Alt+F4
      // then Ctrl+Q, while Undo, with only Shortcut, takes the single-key branch.
      if (HasKey(row.Alternate))
        action->setShortcuts({QKeySequence(row.Shortcut), QKeySequence(row.Alternate)});
      else if (HasKey(row.Shortcut))
        action->setShortcut(QKeySequence(row.Shortcut));
      // The icon is looked up by name; rows without an Icon keep whatever Add gave them.
      if (row.Icon) action->setIcon(zphIcon(QString::fromLatin1(row.Icon)));
      // Called for every action, so unchecked rows are explicitly made non-checkable.
      action->setCheckable(row.Checkable);
      // A Run command binds the window itself; rows with neither Run nor OnEditor, such as Skin or
      // About, get no command here.
      if (row.Run)
        Bind(action, [this, run = row.Run]() { run(*this); });
      else if (row.OnEditor)
        Bind(action, [this, operation = row.OnEditor]() {
          // The editor is looked up each time the action fires, not when it is bound, so the
          // command always reaches the current editor or does nothing without one.
          if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) (editor->*operation)();
        });
    }
    // The New list is filled right after it is made, so its actions exist before later lists and
    // before the shortcut pass below.
    if (listRow.List == &TqvMainForm::al_actNew) CreateNewItemActions();
  }
  // Second pass: adding an action with a shortcut to the window lets its key work anywhere in the
  // window; alMainMenu and alCompilerMessages opt out through WindowShortcuts.
  for (const TActionListRow &listRow : ActionTable())
    if (listRow.WindowShortcuts)
      for (QAction *action : (this->*listRow.List)->Actions())
        if (!action->shortcut().isEmpty()) addAction(action);
}

// The New commands follow the new-item table, with a separator before the unit and before "Other".
void TqvMainForm::CreateNewItemActions() {
  // Indexed by the item kind cast to int, so this order must match the kind order; Unit is index
  // 3, Other index 5.
  QAction **newActions[] = {&actNewConsoleProgram, &actNewGUIProgram, &actNewLibrary,
                            &actNewUnit,           &actNewInclude,    &actNewOther};
  // Same indexing as newActions: each icon name sits at the position of its kind.
  const char *icons[] = {"console-program", "gui-program", "library", "unit", "include", "other-file"};
  // Entries appear in the order NewItems returns them.
  for (const TqvNewItem &item : NewItems()) {
    // A "-" entry goes in before Unit and before Other, splitting the programs, the unit and
    // include files, and the rest into groups.
    if (item.Kind == TqvNewItemKind::Unit || item.Kind == TqvNewItemKind::Other)
      al_actNew->Add(QString(), QStringLiteral("-"));
    // The caption is a QString turned into a C string for tr, so the translation lookup uses its
    // text as the source key.
    QAction *action = al_actNew->Add(item.ActionName, tr(qPrintable(item.Caption)));
    *newActions[static_cast<int>(item.Kind)] = action;
    // The icon is chosen by the same kind index used to store the action.
    action->setIcon(zphIcon(QString::fromLatin1(icons[static_cast<int>(item.Kind)])));
    // Other opens a new file in the new-item folder instead of creating an item from the table.
    if (item.Kind == TqvNewItemKind::Other)
      Bind(action, [this]() { NewFileAt(NewItemFolder()); });
    else
      Bind(action, [this, &item]() { NewItem(item); });
  }
  // Set after the loop, once the action exists; the shortcut pass in CreateActions runs later and
  // so registers Ctrl+N on the window.
  actNewConsoleProgram->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // Text File is appended after all table items, with no separator before it, and shares the Other
  // icon.
  actNewTextFile = al_actNew->Add(QStringLiteral("actNewTextFile"), tr("&Text File"));
  // Uses the same icon name as the Other entry.
  actNewTextFile->setIcon(zphIcon(QStringLiteral("other-file")));
  // Bound directly to NewTextFile, with no table item involved.
  Bind(actNewTextFile, [this]() { NewTextFile(); });
}

// Builds the compiler messages popup from alCompilerMessages and copies it into the panel's own
// menu. With the four table items, the result is Clear, Save To File, a separator, Copy, Select
// All.
void TqvMainForm::FillMessagesPanelMenu() {
  // A new menu is made on every call and parented to the window.
  pmCompilerMessagesPanel = new QMenu(this);
  // Object name set so the menu can be found by name.
  pmCompilerMessagesPanel->setObjectName(QStringLiteral("pmCompilerMessagesPanel"));
  // Items come in table order; the separator position below depends on that order.
  const QList<QAction *> items = alCompilerMessages->Actions();
  // Separators are inserted by position, not taken from the list, which has no "-" entries.
  for (int i = 0; i < items.size(); ++i) {
    // The same action objects are shared, so their enabled and check states match in both menus.
    pmCompilerMessagesPanel->addAction(items.at(i));
    // i == 1 is Save To File, so the separator splits Clear and Save from Copy and Select All.
    if (i == 1) pmCompilerMessagesPanel->addSeparator();
  }
  // The panel's own menu gets the same items, in order.
  QMenu *panelMenu = FMessagesPanel->PopupMenu();
  // Cleared first so a repeated call does not append a second copy of the items.
  panelMenu->clear();
  // Separators are recreated in the panel menu rather than shared; real actions are added as the
  // same objects.
  for (QAction *item : pmCompilerMessagesPanel->actions()) {
    if (item->isSeparator())
      panelMenu->addSeparator();
    else
      panelMenu->addAction(item);
  }
}

// Builds the left side bar inside the title bar. It needs CreateActions to have run, because it
// reads al_actNew and the New, Open, Run, Build, Compile and Stop actions.
void TqvMainForm::CreateSideBar() {
  // Parented to the title bar, so the title bar owns it.
  FSideBar = new TzphSideBar(TitleBar());
  // The width it has now becomes its minimum, so layout can widen it but not shrink it below that.
  FSideBar->setMinimumWidth(FSideBar->width());
  // The side bar is drawn without borders.
  FSideBar->SetBorders(false);
  // Docked to the left edge of its parent.
  SetAlign(FSideBar, TzphAlign::alLeft);

  // Holds the file commands: New as a drop-down and Open.
  TzphSideBarPanel *fileBar = FSideBar->FileBar();
  // Fixed gray color for the file bar.
  fileBar->SetColor(QColor(93, 93, 93));
  // 48x48 image lists match the 48 px icons used for the side bar buttons.
  fileBar->Images = new TzphImageList(48, 48, fileBar);
  // The project bar gets its own 48x48 list, owned by that panel.
  FSideBar->ProjectBar()->Images = new TzphImageList(48, 48, FSideBar->ProjectBar());

  // The New drop-down lists the New commands at twice the normal font size.
  FNewDropDown = new QMenu(this);
  // Object name set so the drop-down can be found by name.
  FNewDropDown->setObjectName(QStringLiteral("NewDropDown"));
  // Starts from the menu's current font; for example, a 9-point font becomes 18 points.
  QFont big = FNewDropDown->font();
  // Scales the point size, so only a font given in points is doubled as intended.
  big.setPointSizeF(big.pointSizeF() * 2);
  // The enlarged font is applied to the whole drop-down.
  FNewDropDown->setFont(big);
  // Icons in the drop-down are drawn at 48 px to match the larger text.
  FNewDropDown->setStyleSheet(QStringLiteral("QMenu { icon-size: 48px; }"));
  // Separators in al_actNew are stored as actions captioned "-", so they are recognised by that
  // text and turned into real menu separators.
  for (QAction *item : al_actNew->Actions()) {
    if (item->text() == QLatin1String("-"))
      FNewDropDown->addSeparator();
    else
      FNewDropDown->addAction(item);
  }
  // New becomes a drop-down button that opens FNewDropDown, with the large New icon.
  fileBar->AddDropDownButton(actNew, FNewDropDown)->setIcon(zphIcon(QStringLiteral("new-big")));
  // Open gets a plain button with the large Open icon.
  fileBar->AddButton(actOpen)->setIcon(zphIcon(QStringLiteral("open-big")));
  // The project bar stacks upwards: Run at the bottom, Compile on top; Stop above them shows only
  // while a compile runs (it follows its action).
  TzphSideBarPanel *projectBar = FSideBar->ProjectBar();
  // Grows the bar by 68 and starts the next button 68 above the new bottom edge; for example,
  // height 300 becomes 368 and NextPosition becomes 300.
  projectBar->resize(projectBar->width(), projectBar->height() + 68);
  // Computed from the height just enlarged, so it must come after the resize.
  projectBar->NextPosition = projectBar->height() - 68;
  // Run is added first, at the bottom slot set above.
  projectBar->AddButton(actRun)->setIcon(zphIcon(QStringLiteral("run-big")));
  // Build is added next, above Run.
  projectBar->AddButton(actBuild)->setIcon(zphIcon(QStringLiteral("build-big")));
  // Compile is added next, above Build.
  projectBar->AddButton(actCompile)->setIcon(zphIcon(QStringLiteral("compile-big")));
  // The Stop button is kept in FStopButton so other code can reach it after creation.
  FStopButton = projectBar->AddButton(actStop);
  // Stop gets its large icon.
  FStopButton->setIcon(zphIcon(QStringLiteral("stop-big")));
  // Lays out the title bar's children again so the newly docked side bar takes its place.
  RealignChildren(TitleBar());
}
