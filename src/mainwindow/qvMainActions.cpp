// The main window's actions, the lists its menus are generated from, and the side bar.

#include "mainwindow/qvMain.h"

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

namespace {
QAction *Act(TzphActionList *list, const char *name, const QString &caption,
             const QKeySequence &shortcut = QKeySequence()) {
  QAction *action = list->Add(QString::fromLatin1(name), caption);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

QAction *Separator(TzphActionList *list) { return list->Add(QString(), QStringLiteral("-")); }
} // namespace

void TqvMainForm::CreateActions() {
  alMainMenu = new TzphActionList(QStringLiteral("alMainMenu"), this);
  actFile = Act(alMainMenu, "actFile", tr("&File"));
  actEdit = Act(alMainMenu, "actEdit", tr("&Edit"));
  actSearch = Act(alMainMenu, "actSearch", tr("&Search"));
  actView = Act(alMainMenu, "actView", tr("&View"));
  actProject = Act(alMainMenu, "actProject", tr("&Project"));
  actOptions = Act(alMainMenu, "actOptions", tr("&Options"));
  actHelp = Act(alMainMenu, "actHelp", tr("&Help"));

  al_actFile = new TzphActionList(QStringLiteral("al_actFile"), this);
  actNew = Act(al_actFile, "actNew", tr("&New"));
  actOpen = Act(al_actFile, "actOpen", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  actReopen = Act(al_actFile, "actReopen", tr("&Reopen"));
  Separator(al_actFile);
  actSaveFile = Act(al_actFile, "actSaveFile", tr("&Save File"), QKeySequence(Qt::CTRL | Qt::Key_S));
  actSaveAllFiles =
      Act(al_actFile, "actSaveAllFiles", tr("Save All &Files"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S));
  actCloseFile = Act(al_actFile, "actCloseFile", tr("&Close File"), QKeySequence(Qt::CTRL | Qt::Key_W));
  actCloseAllFiles =
      Act(al_actFile, "actCloseAllFiles", tr("Close &All Files"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_W));
  actCloseProject = Act(al_actFile, "actCloseProject", tr("Close &Project"));
  Separator(al_actFile);
  actExit = Act(al_actFile, "actExit", tr("&Exit"));
  actExit->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_Q)});

  al_actNew = new TzphActionList(QStringLiteral("al_actNew"), this);
  QAction **newActions[] = {&actNewConsoleProgram, &actNewGUIProgram, &actNewLibrary,
                            &actNewUnit,           &actNewInclude,    &actNewOther};
  for (const TqvNewItem &item : NewItems()) {
    if (item.Kind == TqvNewItemKind::Unit || item.Kind == TqvNewItemKind::Other) Separator(al_actNew);
    QAction *action = Act(al_actNew, qPrintable(item.ActionName), tr(qPrintable(item.Caption)));
    *newActions[static_cast<int>(item.Kind)] = action;
    if (item.Kind == TqvNewItemKind::Other)
      Bind(action, [this]() { NewFileAt(NewItemFolder()); });
    else
      Bind(action, [this, &item]() { NewItem(item); });
  }
  actNewConsoleProgram->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  al_actReopen = new TzphActionList(QStringLiteral("al_actReopen"), this);

  al_actEdit = new TzphActionList(QStringLiteral("al_actEdit"), this);
  actUndo = Act(al_actEdit, "actUndo", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  actRedo = Act(al_actEdit, "actRedo", tr("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  Separator(al_actEdit);
  actCut = Act(al_actEdit, "actCut", tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  actCopy = Act(al_actEdit, "actCopy", tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  actPaste = Act(al_actEdit, "actPaste", tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  actDelete = Act(al_actEdit, "actDelete", tr("&Delete"), QKeySequence(Qt::Key_Delete));
  Separator(al_actEdit);
  actSelectAll = Act(al_actEdit, "actSelectAll", tr("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A));
  Separator(al_actEdit);
  actCommentSelectedText =
      Act(al_actEdit, "actCommentSelectedText", tr("Co&mment Selected Text"), QKeySequence(Qt::CTRL | Qt::Key_K));
  actCommentSelectedLines = Act(al_actEdit, "actCommentSelectedLines", tr("Comment Selected &Lines"),
                                QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Slash));
  Separator(al_actEdit);
  actFormatSourceCode = Act(al_actEdit, "actFormatSourceCode", tr("Format Source Code"), QKeySequence(Qt::CTRL | Qt::Key_D));

  al_actSearch = new TzphActionList(QStringLiteral("al_actSearch"), this);
  actFindText = Act(al_actSearch, "actFindText", tr("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
  actFindNext = Act(al_actSearch, "actFindNext", tr("Find &Next"), QKeySequence(Qt::Key_F3));
  actFindPrevious = Act(al_actSearch, "actFindPrevious", tr("Find &Previous"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
  actReplaceText = Act(al_actSearch, "actReplaceText", tr("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H));
  Separator(al_actSearch);
  actGoto = Act(al_actSearch, "actGoto", tr("Go to..."), QKeySequence(Qt::ALT | Qt::Key_G));

  al_actView = new TzphActionList(QStringLiteral("al_actView"), this);
  actCompilerMessagesPanel = Act(al_actView, "actCompilerMessagesPanel", tr("Compiler &Messages Panel"));
  actSideBar = Act(al_actView, "actSideBar", tr("Side &Bar"));
  Separator(al_actView);
  actSkin = Act(al_actView, "actSkin", tr("&Skin"));
  actCodeEditorStyle = Act(al_actView, "actCodeEditorStyle", tr("&Code Editor Style"));
  Separator(al_actView);
  actPreviousTab =
      Act(al_actView, "actPreviousTab", tr("Switch to &Previous Tab"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Tab));
  actNextTab = Act(al_actView, "actNextTab", tr("Switch to &Next Tab"), QKeySequence(Qt::CTRL | Qt::Key_Tab));
  Separator(al_actView);
  actFullScreen = Act(al_actView, "actFullScreen", tr("&Full Screen"), QKeySequence(Qt::Key_F11));
  actMinimizeToTray = Act(al_actView, "actMinimizeToTray", tr("&Minimize To Tray"));
  for (QAction *check : {actCompilerMessagesPanel, actSideBar, actFullScreen, actMinimizeToTray})
    check->setCheckable(true);
  al_actSkin = new TzphActionList(QStringLiteral("al_actSkin"), this);
  al_actCodeEditorStyle = new TzphActionList(QStringLiteral("al_actCodeEditorStyle"), this);

  al_actProject = new TzphActionList(QStringLiteral("al_actProject"), this);
  actOpenProjectFolder = Act(al_actProject, "actOpenProjectFolder", tr("&Open Project Folder"));
  actMode = Act(al_actProject, "actMode", tr("&Mode"));
  Separator(al_actProject);
  actCompile = Act(al_actProject, "actCompile", tr("&Compile"), QKeySequence(Qt::CTRL | Qt::Key_F9));
  actBuild = Act(al_actProject, "actBuild", tr("&Build"), QKeySequence(Qt::SHIFT | Qt::Key_F9));
  actStop = Act(al_actProject, "actStop", tr("S&top"), QKeySequence(Qt::CTRL | Qt::Key_F2));
  Separator(al_actProject);
  actSetRunParameters = Act(al_actProject, "actSetRunParameters", tr("Set Run &Parameters..."));
  actRun = Act(al_actProject, "actRun", tr("&Run"), QKeySequence(Qt::Key_F9));
  Separator(al_actProject);
  actNextMessage = Act(al_actProject, "actNextMessage", tr("&Next Message"), QKeySequence(Qt::Key_F6));
  actPreviousMessage =
      Act(al_actProject, "actPreviousMessage", tr("Pre&vious Message"), QKeySequence(Qt::SHIFT | Qt::Key_F6));
  al_actMode = new TzphActionList(QStringLiteral("al_actMode"), this);

  al_actOptions = new TzphActionList(QStringLiteral("al_actOptions"), this);
  actFileAssociations = Act(al_actOptions, "actFileAssociations", tr("File Associations"));
  actSetEnvironmentVariables = Act(al_actOptions, "actSetEnvironmentVariables", tr("Set Environment Variables..."));
  Separator(al_actOptions);
  actSetDefaultProjectLocation =
      Act(al_actOptions, "actSetDefaultProjectLocation", tr("Set Default Project Location..."));
  actSetSearchPath = Act(al_actOptions, "actSetSearchPath", tr("Set Search Path..."));
  al_actFileAssociations = new TzphActionList(QStringLiteral("al_actFileAssociations"), this);
  actRegisterAssociation = Act(al_actFileAssociations, "actRegisterAssociation", tr("&Register Extension..."));
  actUnregisterAssociation =
      Act(al_actFileAssociations, "actUnregisterAssociation", tr("&Unregister Extension..."));

  al_actHelp = new TzphActionList(QStringLiteral("al_actHelp"), this);
  actVisitTheProjectSite = Act(al_actHelp, "actVisitTheProjectSite", tr("&Visit The Project Site"));
  actCheckForUpdates = Act(al_actHelp, "actCheckForUpdates", tr("Check For Updates"));
  Separator(al_actHelp);
  actAbout = Act(al_actHelp, "actAbout", tr("&About..."));

  alCodeActions = new TzphActionList(QStringLiteral("alCodeActions"), this);
  actGenerateGUID =
      Act(alCodeActions, "actGenerateGUID", tr("&Generate GUID"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_G));

  alCompilerMessages = new TzphActionList(QStringLiteral("alCompilerMessages"), this);
  actClearCompilerMessages = Act(alCompilerMessages, "actClearCompilerMessages", tr("&Clear"));
  actSaveCompilerMessages = Act(alCompilerMessages, "actSaveCompilerMessages", tr("&Save To File..."));
  actCopyCompilerMessage = Act(alCompilerMessages, "actCopyCompilerMessage", tr("C&opy"));
  actSelectAllCompilerMessages = Act(alCompilerMessages, "actSelectAllCompilerMessages", tr("Select &All"));

  // Shortcuts work wherever the focus is in the window, also for actions no menu shows.
  for (TzphActionList *list : {al_actFile, al_actNew, al_actEdit, al_actSearch, al_actView, al_actProject,
                               al_actOptions, al_actHelp, alCodeActions})
    for (QAction *action : list->Actions())
      if (!action->shortcut().isEmpty()) addAction(action);

  // Handlers.
  Bind(actOpen, [this]() { actOpenExecute(); });
  Bind(actSaveFile, [this]() { actSaveFileExecute(); });
  Bind(actSaveAllFiles, [this]() { actSaveAllFilesExecute(); });
  Bind(actCloseFile, [this]() { actCloseFileExecute(); });
  Bind(actCloseAllFiles, [this]() { actCloseAllFilesExecute(); });
  Bind(actCloseProject, [this]() { actCloseProjectExecute(); });
  Bind(actExit, [this]() { close(); });

  // The editing commands act on the active code editor; they are disabled without one.
  const auto onEditor = [this](QAction *action, void (TqvCodeEditorFrame::*operation)()) {
    Bind(action, [this, operation]() {
      if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) (editor->*operation)();
    });
  };
  onEditor(actUndo, &TqvCodeEditorFrame::Undo);
  onEditor(actRedo, &TqvCodeEditorFrame::Redo);
  onEditor(actCut, &TqvCodeEditorFrame::CutToClipboard);
  onEditor(actCopy, &TqvCodeEditorFrame::CopyToClipboard);
  onEditor(actPaste, &TqvCodeEditorFrame::PasteFromClipboard);
  onEditor(actDelete, &TqvCodeEditorFrame::DeleteSelection);
  onEditor(actSelectAll, &TqvCodeEditorFrame::SelectAll);
  onEditor(actCommentSelectedText, &TqvCodeEditorFrame::CommentSelectedText);
  onEditor(actCommentSelectedLines, &TqvCodeEditorFrame::CommentSelectedLines);
  onEditor(actGenerateGUID, &TqvCodeEditorFrame::InsertGUID);
  onEditor(actFindText, &TqvCodeEditorFrame::ShowFindDialog);
  onEditor(actReplaceText, &TqvCodeEditorFrame::ShowReplaceDialog);
  Bind(actFindNext, [this]() {
    if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->FindNext();
  });
  Bind(actFindPrevious, [this]() {
    if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->FindPrevious();
  });
  Bind(actGoto, [this]() { actGotoExecute(); });
  Bind(actFormatSourceCode, [this]() { actFormatSourceCodeExecute(); });
  Bind(actNextTab, [this]() { FMainFrame->NextTab(); });
  Bind(actPreviousTab, [this]() { FMainFrame->PreviousTab(); });

  Bind(actCompilerMessagesPanel, [this]() { SetMessagesPanelVisible(actCompilerMessagesPanel->isChecked()); });
  Bind(actSideBar, [this]() { FSideBar->setVisible(actSideBar->isChecked()); });
  Bind(actFullScreen, [this]() {
    if (actFullScreen->isChecked())
      showFullScreen();
    else
      showNormal();
  });
  Bind(actMinimizeToTray, [this]() {
    const bool toTray = actMinimizeToTray->isChecked();
    if (Core()) Core()->MinimizeToTray = toTray;
    Settings()->WriteBool(QStringLiteral("IDE"), QStringLiteral("MinimizeToTray"), toTray);
  });

  Bind(actOpenProjectFolder, [this]() { actOpenProjectFolderExecute(); });
  Bind(actCompile, [this]() { StartCompile(false); });
  Bind(actBuild, [this]() { StartCompile(true); });
  Bind(actStop, [this]() { actStopExecute(); });
  Bind(actRun, [this]() { actRunExecute(); });
  Bind(actNextMessage, [this]() { GotoMessage(true); });
  Bind(actPreviousMessage, [this]() { GotoMessage(false); });

  // Pictures: the program's own icon set, in the skin's colours.
  const std::pair<QAction *, const char *> pictures[] = {
      {actNew, "new"},          {actOpen, "open"},
      {actSaveFile, "save"},    {actSaveAllFiles, "save-all"},
      {actCloseFile, "close"},  {actUndo, "undo"},
      {actRedo, "redo"},        {actCut, "cut"},
      {actCopy, "copy"},        {actPaste, "paste"},
      {actFindText, "find"},    {actReplaceText, "replace"},
      {actGoto, "goto"},        {actCompile, "compile"},
      {actBuild, "build"},      {actRun, "run"},
      {actStop, "stop"},        {actCompilerMessagesPanel, "messages-panel"},
      {actSideBar, "side-bar"}, {actFullScreen, "full-screen"},
      {actAbout, "about"},      {actCheckForUpdates, "update"},
      {actFormatSourceCode, "format"},
      {actNewConsoleProgram, "console-program"}, {actNewGUIProgram, "gui-program"},
      {actNewLibrary, "library"}, {actNewUnit, "unit"},
      {actNewInclude, "include"}, {actNewOther, "other-file"},
  };
  for (const auto &[action, name] : pictures) action->setIcon(zphIcon(QString::fromLatin1(name)));
  Bind(actVisitTheProjectSite, [this]() { actVisitTheProjectSiteExecute(); });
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
