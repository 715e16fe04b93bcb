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
// made; an empty field makes a separator.
struct TActionRow {
  QAction *TqvMainForm::*Field = nullptr;
  const char *Name = nullptr;
  const char *Caption = nullptr;
  QKeyCombination Shortcut = QKeyCombination();
  QKeyCombination Alternate = QKeyCombination();
  const char *Icon = nullptr;
  bool Checkable = false;
  // The command: on the window, or on the active code editor (disabled without one).
  void (*Run)(TqvMainForm &) = nullptr;
  void (TqvCodeEditorFrame::*OnEditor)() = nullptr;
};

struct TActionListRow {
  TzphActionList *TqvMainForm::*List;
  const char *Name;
  std::vector<TActionRow> Actions;
  // Its shortcuts work wherever the focus is in the window, also for actions no menu shows.
  bool WindowShortcuts = true;
};

constexpr TActionRow Separator{};

#define QV_ACTION(field) .Field = &TqvMainForm::field, .Name = #field
#define QV_CAPTION(text) .Caption = QT_TRANSLATE_NOOP("TqvMainForm", text)

// Lists in the order they are made; actions in menu order. Lists filled elsewhere (New, Reopen,
// Skin, Code Editor Style, Mode) start empty here. The table stays whole on purpose: one row per
// action reads like the menus it makes, and adding an action is adding a row.
const std::vector<TActionListRow> &ActionTable() {
  using W = TqvMainForm &;
  using E = TqvCodeEditorFrame;
  static const std::vector<TActionListRow> table = {
      {&TqvMainForm::alMainMenu,
       "alMainMenu",
       {{QV_ACTION(actFile), QV_CAPTION("&File")},
        {QV_ACTION(actEdit), QV_CAPTION("&Edit")},
        {QV_ACTION(actSearch), QV_CAPTION("&Search")},
        {QV_ACTION(actView), QV_CAPTION("&View")},
        {QV_ACTION(actProject), QV_CAPTION("&Project")},
        {QV_ACTION(actOptions), QV_CAPTION("&Options")},
        {QV_ACTION(actHelp), QV_CAPTION("&Help")}},
       false},
      {&TqvMainForm::al_actFile,
       "al_actFile",
       {{QV_ACTION(actNew), QV_CAPTION("&New"), .Icon = "new"},
        {QV_ACTION(actOpen), QV_CAPTION("&Open..."), .Shortcut = Qt::CTRL | Qt::Key_O, .Icon = "open",
         .Run = [](W w) { w.actOpenExecute(); }},
        {QV_ACTION(actReopen), QV_CAPTION("&Reopen")},
        Separator,
        {QV_ACTION(actSaveFile), QV_CAPTION("&Save File"), .Shortcut = Qt::CTRL | Qt::Key_S, .Icon = "save",
         .Run = [](W w) { w.actSaveFileExecute(); }},
        {QV_ACTION(actSaveAs), QV_CAPTION("Sa&ve As..."), .Run = [](W w) { w.actSaveAsExecute(); }},
        {QV_ACTION(actSaveAllFiles), QV_CAPTION("Save All &Files"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_S, .Icon = "save-all",
         .Run = [](W w) { w.actSaveAllFilesExecute(); }},
        {QV_ACTION(actCloseFile), QV_CAPTION("&Close File"), .Shortcut = Qt::CTRL | Qt::Key_W,
         .Icon = "close", .Run = [](W w) { w.actCloseFileExecute(); }},
        {QV_ACTION(actCloseAllFiles), QV_CAPTION("Close &All Files"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_W, .Run = [](W w) { w.actCloseAllFilesExecute(); }},
        {QV_ACTION(actCloseProject), QV_CAPTION("Close &Project"),
         .Run = [](W w) { w.actCloseProjectExecute(); }},
        Separator,
        {QV_ACTION(actExit), QV_CAPTION("&Exit"), .Shortcut = Qt::ALT | Qt::Key_F4,
         .Alternate = Qt::CTRL | Qt::Key_Q, .Run = [](W w) { w.close(); }}}},
      {&TqvMainForm::al_actNew, "al_actNew", {}},
      {&TqvMainForm::al_actReopen, "al_actReopen", {}},
      {&TqvMainForm::al_actEdit,
       "al_actEdit",
       {{QV_ACTION(actUndo), QV_CAPTION("&Undo"), .Shortcut = Qt::CTRL | Qt::Key_Z, .Icon = "undo",
         .OnEditor = &E::Undo},
        {QV_ACTION(actRedo), QV_CAPTION("&Redo"), .Shortcut = Qt::CTRL | Qt::Key_Y, .Icon = "redo",
         .OnEditor = &E::Redo},
        Separator,
        {QV_ACTION(actCut), QV_CAPTION("Cu&t"), .Shortcut = Qt::CTRL | Qt::Key_X, .Icon = "cut",
         .OnEditor = &E::CutToClipboard},
        {QV_ACTION(actCopy), QV_CAPTION("&Copy"), .Shortcut = Qt::CTRL | Qt::Key_C, .Icon = "copy",
         .OnEditor = &E::CopyToClipboard},
        {QV_ACTION(actPaste), QV_CAPTION("&Paste"), .Shortcut = Qt::CTRL | Qt::Key_V, .Icon = "paste",
         .OnEditor = &E::PasteFromClipboard},
        {QV_ACTION(actDelete), QV_CAPTION("&Delete"), .Shortcut = Qt::Key_Delete,
         .OnEditor = &E::DeleteSelection},
        Separator,
        {QV_ACTION(actSelectAll), QV_CAPTION("Select &All"), .Shortcut = Qt::CTRL | Qt::Key_A,
         .OnEditor = &E::SelectAll},
        Separator,
        {QV_ACTION(actCommentSelectedText), QV_CAPTION("Co&mment Selected Text"),
         .Shortcut = Qt::CTRL | Qt::Key_K, .OnEditor = &E::CommentSelectedText},
        {QV_ACTION(actCommentSelectedLines), QV_CAPTION("Comment Selected &Lines"),
         // Qt's shortcuts on X11 do not tell the keypad's divide key apart: Ctrl+/ stands in for it.
         .Shortcut = Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Slash,
         .Alternate = Qt::CTRL | Qt::Key_Slash, .OnEditor = &E::CommentSelectedLines},
        Separator,
        {QV_ACTION(actFormatSourceCode), QV_CAPTION("Format Source Code"), .Shortcut = Qt::CTRL | Qt::Key_D,
         .Icon = "format", .Run = [](W w) { w.actFormatSourceCodeExecute(); }}}},
      {&TqvMainForm::al_actSearch,
       "al_actSearch",
       {{QV_ACTION(actFindText), QV_CAPTION("&Find..."), .Shortcut = Qt::CTRL | Qt::Key_F, .Icon = "find",
         .OnEditor = &E::ShowFindDialog},
        {QV_ACTION(actFindNext), QV_CAPTION("Find &Next"), .Shortcut = Qt::Key_F3,
         .Run =
             [](W w) {
               if (TqvCodeEditorFrame *editor = w.ActiveCodeEditor()) editor->FindNext();
             }},
        {QV_ACTION(actFindPrevious), QV_CAPTION("Find &Previous"), .Shortcut = Qt::SHIFT | Qt::Key_F3,
         .Run =
             [](W w) {
               if (TqvCodeEditorFrame *editor = w.ActiveCodeEditor()) editor->FindPrevious();
             }},
        {QV_ACTION(actReplaceText), QV_CAPTION("&Replace..."), .Shortcut = Qt::CTRL | Qt::Key_H,
         .Icon = "replace", .OnEditor = &E::ShowReplaceDialog},
        {QV_ACTION(actFindInFiles), QV_CAPTION("Find in F&iles..."),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_F, .Run = [](W w) { w.actFindInFilesExecute(); }},
        Separator,
        {QV_ACTION(actGoto), QV_CAPTION("Go to..."), .Shortcut = Qt::ALT | Qt::Key_G, .Icon = "goto",
         .Run = [](W w) { w.actGotoExecute(); }},
        // Ctrl+] moves by paragraphs in the editor control: this key is free there and here.
        {QV_ACTION(actGotoMatchingBracket), QV_CAPTION("Go to &Matching Bracket"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_B, .Run = [](W w) { w.GotoMatchingBracket(); }},
        // Navigation: the places jumped from, declarations, references and the project's symbols.
        Separator,
        {QV_ACTION(actNavigateBack), QV_CAPTION("Navigate &Back"), .Shortcut = Qt::ALT | Qt::Key_Left,
         .Run = [](W w) { w.NavigateBack(); }},
        {QV_ACTION(actNavigateForward), QV_CAPTION("Navigate For&ward"), .Shortcut = Qt::ALT | Qt::Key_Right,
         .Run = [](W w) { w.NavigateForward(); }},
        {QV_ACTION(actGotoDeclaration), QV_CAPTION("Go to &Declaration"), .Shortcut = Qt::ALT | Qt::Key_Up,
         .Run = [](W w) { w.GotoDeclaration(); }},
        {QV_ACTION(actGotoDeclarationOrBody), QV_CAPTION("Go to Declaration or Bod&y"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_Down, .Alternate = Qt::SHIFT | Qt::CTRL | Qt::Key_Up,
         .Run = [](W w) { w.GotoDeclarationOrBody(); }},
        {QV_ACTION(actFindReferences), QV_CAPTION("Find R&eferences"),
         .Run = [](W w) { w.FindReferences(); }},
        {QV_ACTION(actGotoSymbol), QV_CAPTION("Go to &Symbol in Project..."),
         .Run = [](W w) { w.GotoSymbolInProject(); }}}},
      {&TqvMainForm::al_actView,
       "al_actView",
       {{QV_ACTION(actCompilerMessagesPanel), QV_CAPTION("Compiler &Messages Panel"),
         .Icon = "messages-panel", .Checkable = true,
         .Run = [](W w) { w.SetMessagesPanelVisible(w.actCompilerMessagesPanel->isChecked()); }},
        {QV_ACTION(actFindResultsPanel), QV_CAPTION("Find &Results Panel"), .Checkable = true,
         .Run = [](W w) { w.SetFindResultsPanelVisible(w.actFindResultsPanel->isChecked()); }},
        {QV_ACTION(actCallStackPanel), QV_CAPTION("Call S&tack Panel"), .Checkable = true,
         .Run = [](W w) { w.SetDebugPanelVisible(0, w.actCallStackPanel->isChecked()); }},
        {QV_ACTION(actLocalsPanel), QV_CAPTION("Locals Pan&el"), .Checkable = true,
         .Run = [](W w) { w.SetDebugPanelVisible(1, w.actLocalsPanel->isChecked()); }},
        {QV_ACTION(actWatchesPanel), QV_CAPTION("&Watches Panel"), .Checkable = true,
         .Run = [](W w) { w.SetDebugPanelVisible(2, w.actWatchesPanel->isChecked()); }},
        {QV_ACTION(actBreakpointsPanel), QV_CAPTION("Brea&kpoints Panel"), .Checkable = true,
         .Run = [](W w) { w.SetDebugPanelVisible(3, w.actBreakpointsPanel->isChecked()); }},
        {QV_ACTION(actOutlinePanel), QV_CAPTION("Outl&ine Panel"), .Checkable = true,
         .Run = [](W w) { w.SetOutlinePanelVisible(w.actOutlinePanel->isChecked()); }},
        {QV_ACTION(actReferencesPanel), QV_CAPTION("S&ymbol References Panel"), .Checkable = true,
         .Run = [](W w) { w.SetReferencesPanelVisible(w.actReferencesPanel->isChecked()); }},
        {QV_ACTION(actSideBar), QV_CAPTION("Side &Bar"), .Icon = "side-bar", .Checkable = true,
         .Run = [](W w) { w.SideBar()->setVisible(w.actSideBar->isChecked()); }},
        Separator,
        {QV_ACTION(actSkin), QV_CAPTION("&Skin")},
        {QV_ACTION(actCodeEditorStyle), QV_CAPTION("&Code Editor Style")},
        Separator,
        {QV_ACTION(actPreviousTab), QV_CAPTION("Switch to &Previous Tab"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_Tab, .Run = [](W w) { w.MainFrame()->PreviousTab(); }},
        {QV_ACTION(actNextTab), QV_CAPTION("Switch to &Next Tab"), .Shortcut = Qt::CTRL | Qt::Key_Tab,
         .Run = [](W w) { w.MainFrame()->NextTab(); }},
        Separator,
        {QV_ACTION(actFullScreen), QV_CAPTION("&Full Screen"), .Shortcut = Qt::Key_F11, .Icon = "full-screen",
         .Checkable = true,
         .Run =
             [](W w) {
               if (w.actFullScreen->isChecked())
                 w.showFullScreen();
               else
                 w.showNormal();
             }},
        {QV_ACTION(actMinimizeToTray), QV_CAPTION("&Minimize To Tray"), .Checkable = true,
         .Run =
             [](W w) {
               const bool toTray = w.actMinimizeToTray->isChecked();
               if (w.Core()) w.Core()->MinimizeToTray = toTray;
               w.Settings()->Write(QvSetting::MinimizeToTray, toTray);
             }},
        Separator,
        {QV_ACTION(actSplitSideBySide), QV_CAPTION("Split Editor Side by Si&de"),
         .Run = [](W w) { w.SplitActiveEditor(Qt::Horizontal); }},
        {QV_ACTION(actSplitAboveAndBelow), QV_CAPTION("Split Editor &Above and Below"),
         .Run = [](W w) { w.SplitActiveEditor(Qt::Vertical); }},
        {QV_ACTION(actUnsplit), QV_CAPTION("&Unsplit Editor"), .Run = [](W w) { w.UnsplitActiveEditor(); }},
        Separator,
        {QV_ACTION(actFoldAll), QV_CAPTION("F&old All"), .Run = [](W w) { w.FoldAllInActiveEditor(true); }},
        {QV_ACTION(actUnfoldAll), QV_CAPTION("Unfold A&ll"),
         .Run = [](W w) { w.FoldAllInActiveEditor(false); }}}},
      {&TqvMainForm::al_actSkin, "al_actSkin", {}},
      {&TqvMainForm::al_actCodeEditorStyle, "al_actCodeEditorStyle", {}},
      {&TqvMainForm::al_actProject,
       "al_actProject",
       {{QV_ACTION(actOpenProjectFolder), QV_CAPTION("&Open Project Folder"),
         .Run = [](W w) { w.actOpenProjectFolderExecute(); }},
        {QV_ACTION(actMode), QV_CAPTION("&Mode")},
        Separator,
        {QV_ACTION(actCompile), QV_CAPTION("&Compile"), .Shortcut = Qt::CTRL | Qt::Key_F9, .Icon = "compile",
         .Run = [](W w) { w.StartCompile(false); }},
        {QV_ACTION(actBuild), QV_CAPTION("&Build"), .Shortcut = Qt::SHIFT | Qt::Key_F9, .Icon = "build",
         .Run = [](W w) { w.StartCompile(true); }},
        {QV_ACTION(actStop), QV_CAPTION("S&top"), .Shortcut = Qt::CTRL | Qt::Key_F2, .Icon = "stop",
         .Run = [](W w) { w.actStopExecute(); }},
        Separator,
        {QV_ACTION(actSetRunParameters), QV_CAPTION("Set Run &Parameters...")},
        {QV_ACTION(actRun), QV_CAPTION("&Run"), .Shortcut = Qt::Key_F9, .Icon = "run",
         .Run = [](W w) { w.actRunExecute(); }},
        Separator,
        {QV_ACTION(actStartDebugging), QV_CAPTION("Start &Debugging"),
         .Run = [](W w) { w.actStartDebuggingExecute(); }},
        {QV_ACTION(actToggleBreakpoint), QV_CAPTION("Toggle Brea&kpoint"), .Shortcut = Qt::Key_F5,
         .Run = [](W w) { w.actToggleBreakpointExecute(); }},
        {QV_ACTION(actStepInto), QV_CAPTION("Step &Into"), .Shortcut = Qt::Key_F7,
         .Run = [](W w) { w.actStepExecute(0); }},
        {QV_ACTION(actStepOver), QV_CAPTION("&Step Over"), .Shortcut = Qt::Key_F8,
         .Run = [](W w) { w.actStepExecute(1); }},
        {QV_ACTION(actStepOut), QV_CAPTION("Step O&ut"), .Shortcut = Qt::SHIFT | Qt::Key_F8,
         .Run = [](W w) { w.actStepExecute(2); }},
        {QV_ACTION(actRunToCursor), QV_CAPTION("Ru&n to Cursor"), .Shortcut = Qt::Key_F4,
         .Run = [](W w) { w.actRunToCursorExecute(); }},
        {QV_ACTION(actPause), QV_CAPTION("P&ause"), .Run = [](W w) { w.actPauseExecute(); }},
        {QV_ACTION(actEvaluateModify), QV_CAPTION("&Evaluate/Modify..."), .Shortcut = Qt::CTRL | Qt::Key_F7,
         .Run = [](W w) { w.actEvaluateModifyExecute(); }},
        Separator,
        {QV_ACTION(actNextMessage), QV_CAPTION("Ne&xt Message"), .Shortcut = Qt::Key_F6,
         .Run = [](W w) { w.GotoNextResult(true); }},
        {QV_ACTION(actPreviousMessage), QV_CAPTION("Pre&vious Message"), .Shortcut = Qt::SHIFT | Qt::Key_F6,
         .Run = [](W w) { w.GotoNextResult(false); }}}},
      {&TqvMainForm::al_actMode, "al_actMode", {}},
      {&TqvMainForm::al_actOptions,
       "al_actOptions",
       {{QV_ACTION(actFileAssociations), QV_CAPTION("File Associations")},
        {QV_ACTION(actSetEnvironmentVariables), QV_CAPTION("Set Environment Variables...")},
        Separator,
        {QV_ACTION(actSetDefaultProjectLocation), QV_CAPTION("Set Default Project Location...")},
        {QV_ACTION(actSetSearchPath), QV_CAPTION("Set Search Path...")},
        Separator,
        {QV_ACTION(actEditorPreferences), QV_CAPTION("&Editor..."),
         .Run = [](W w) { w.EditEditorPreferences(); }},
        {QV_ACTION(actReopenLastProject), QV_CAPTION("&Reopen Last Project at Start"), .Checkable = true,
         .Run =
             [](W w) {
               w.Settings()->Write(QvSetting::ReopenLastProject, w.actReopenLastProject->isChecked());
             }}}},
      {&TqvMainForm::al_actFileAssociations,
       "al_actFileAssociations",
       {{QV_ACTION(actRegisterAssociation), QV_CAPTION("&Register Extension...")},
        {QV_ACTION(actUnregisterAssociation), QV_CAPTION("&Unregister Extension...")}}},
      {&TqvMainForm::al_actHelp,
       "al_actHelp",
       {{QV_ACTION(actVisitTheProjectSite), QV_CAPTION("&Visit The Project Site"),
         .Run = [](W w) { w.actVisitTheProjectSiteExecute(); }},
        {QV_ACTION(actCheckForUpdates), QV_CAPTION("Check For Updates"), .Icon = "update"},
        Separator,
        {QV_ACTION(actAbout), QV_CAPTION("&About..."), .Icon = "about"}}},
      {&TqvMainForm::alCodeActions,
       "alCodeActions",
       {{QV_ACTION(actGenerateGUID), QV_CAPTION("&Generate GUID"),
         .Shortcut = Qt::SHIFT | Qt::CTRL | Qt::Key_G, .OnEditor = &E::InsertGUID}}},
      {&TqvMainForm::alCompilerMessages,
       "alCompilerMessages",
       {{QV_ACTION(actClearCompilerMessages), QV_CAPTION("&Clear")},
        {QV_ACTION(actSaveCompilerMessages), QV_CAPTION("&Save To File...")},
        {QV_ACTION(actCopyCompilerMessage), QV_CAPTION("C&opy")},
        {QV_ACTION(actSelectAllCompilerMessages), QV_CAPTION("Select &All")}},
       false},
  };
  return table;
}

#undef QV_ACTION
#undef QV_CAPTION

bool HasKey(QKeyCombination key) {
  return key != QKeyCombination();
}
} // namespace

void TqvMainForm::CreateActions() {
  for (const TActionListRow &listRow : ActionTable()) {
    TzphActionList *list = new TzphActionList(QString::fromLatin1(listRow.Name), this);
    this->*listRow.List = list;
    for (const TActionRow &row : listRow.Actions) {
      if (!row.Field) {
        list->Add(QString(), QStringLiteral("-"));
        continue;
      }
      QAction *action = list->Add(QString::fromLatin1(row.Name), tr(row.Caption));
      this->*row.Field = action;
      if (HasKey(row.Alternate))
        action->setShortcuts({QKeySequence(row.Shortcut), QKeySequence(row.Alternate)});
      else if (HasKey(row.Shortcut))
        action->setShortcut(QKeySequence(row.Shortcut));
      if (row.Icon) action->setIcon(zphIcon(QString::fromLatin1(row.Icon)));
      action->setCheckable(row.Checkable);
      if (row.Run)
        Bind(action, [this, run = row.Run]() { run(*this); });
      else if (row.OnEditor)
        Bind(action, [this, operation = row.OnEditor]() {
          if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) (editor->*operation)();
        });
    }
    if (listRow.List == &TqvMainForm::al_actNew) CreateNewItemActions();
  }
  for (const TActionListRow &listRow : ActionTable())
    if (listRow.WindowShortcuts)
      for (QAction *action : (this->*listRow.List)->Actions())
        if (!action->shortcut().isEmpty()) addAction(action);
}

// The New commands follow the new-item table, with a separator before the unit and before "Other".
void TqvMainForm::CreateNewItemActions() {
  QAction **newActions[] = {&actNewConsoleProgram, &actNewGUIProgram, &actNewLibrary,
                            &actNewUnit,           &actNewInclude,    &actNewOther};
  const char *icons[] = {"console-program", "gui-program", "library", "unit", "include", "other-file"};
  for (const TqvNewItem &item : NewItems()) {
    if (item.Kind == TqvNewItemKind::Unit || item.Kind == TqvNewItemKind::Other)
      al_actNew->Add(QString(), QStringLiteral("-"));
    QAction *action = al_actNew->Add(item.ActionName, tr(qPrintable(item.Caption)));
    *newActions[static_cast<int>(item.Kind)] = action;
    action->setIcon(zphIcon(QString::fromLatin1(icons[static_cast<int>(item.Kind)])));
    if (item.Kind == TqvNewItemKind::Other)
      Bind(action, [this]() { NewFileAt(NewItemFolder()); });
    else
      Bind(action, [this, &item]() { NewItem(item); });
  }
  actNewConsoleProgram->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  actNewTextFile = al_actNew->Add(QStringLiteral("actNewTextFile"), tr("&Text File"));
  actNewTextFile->setIcon(zphIcon(QStringLiteral("other-file")));
  Bind(actNewTextFile, [this]() { NewTextFile(); });
}

void TqvMainForm::FillMessagesPanelMenu() {
  pmCompilerMessagesPanel = new QMenu(this);
  pmCompilerMessagesPanel->setObjectName(QStringLiteral("pmCompilerMessagesPanel"));
  const QList<QAction *> items = alCompilerMessages->Actions();
  for (int i = 0; i < items.size(); ++i) {
    pmCompilerMessagesPanel->addAction(items.at(i));
    if (i == 1) pmCompilerMessagesPanel->addSeparator();
  }
  // The panel's own menu gets the same items, in order.
  QMenu *panelMenu = FMessagesPanel->PopupMenu();
  panelMenu->clear();
  for (QAction *item : pmCompilerMessagesPanel->actions()) {
    if (item->isSeparator())
      panelMenu->addSeparator();
    else
      panelMenu->addAction(item);
  }
}

void TqvMainForm::CreateSideBar() {
  FSideBar = new TzphSideBar(TitleBar());
  FSideBar->setMinimumWidth(FSideBar->width());
  FSideBar->SetBorders(false);
  SetAlign(FSideBar, TzphAlign::alLeft);

  TzphSideBarPanel *fileBar = FSideBar->FileBar();
  fileBar->SetColor(QColor(93, 93, 93));
  fileBar->Images = new TzphImageList(48, 48, fileBar);
  FSideBar->ProjectBar()->Images = new TzphImageList(48, 48, FSideBar->ProjectBar());

  // The New drop-down lists the New commands at twice the normal font size.
  FNewDropDown = new QMenu(this);
  FNewDropDown->setObjectName(QStringLiteral("NewDropDown"));
  QFont big = FNewDropDown->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  FNewDropDown->setFont(big);
  FNewDropDown->setStyleSheet(QStringLiteral("QMenu { icon-size: 48px; }"));
  for (QAction *item : al_actNew->Actions()) {
    if (item->text() == QLatin1String("-"))
      FNewDropDown->addSeparator();
    else
      FNewDropDown->addAction(item);
  }
  fileBar->AddDropDownButton(actNew, FNewDropDown)->setIcon(zphIcon(QStringLiteral("new-big")));
  fileBar->AddButton(actOpen)->setIcon(zphIcon(QStringLiteral("open-big")));
  // The project bar stacks upwards: Run at the bottom, Compile on top; Stop above them shows only
  // while a compile runs (it follows its action).
  TzphSideBarPanel *projectBar = FSideBar->ProjectBar();
  projectBar->resize(projectBar->width(), projectBar->height() + 68);
  projectBar->NextPosition = projectBar->height() - 68;
  projectBar->AddButton(actRun)->setIcon(zphIcon(QStringLiteral("run-big")));
  projectBar->AddButton(actBuild)->setIcon(zphIcon(QStringLiteral("build-big")));
  projectBar->AddButton(actCompile)->setIcon(zphIcon(QStringLiteral("compile-big")));
  FStopButton = projectBar->AddButton(actStop);
  FStopButton->setIcon(zphIcon(QStringLiteral("stop-big")));
  RealignChildren(TitleBar());
}
