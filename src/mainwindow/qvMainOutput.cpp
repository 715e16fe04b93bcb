// The main window's Output panel: the terminal in the bottom dock where the built program runs when
// the run parameters ask for it or no terminal emulator is there, with its output, its input and
// its end.

#include "mainwindow/qvMain.h"

#include "compilation/orlCompilerMessagesPanel.h"
#include "freepascal/qvFreePascalProject.h"
#include "mainwindow/qvMainFrame.h"
#include "run/orlOutputPanel.h"
#include "run/orlProgramRunner.h"
#include "run/orlTerminalProcess.h"

#include <QFileInfo>
#include <QSplitter>
#include <QTabWidget>
#include <numeric>

void TqvMainForm::InitOutputPanel() {
  FOutputPanel = new TorlOutputPanel(FMainFrame->BottomDock);
  FOutputProcess = new TorlTerminalProcess(this);
  connect(FOutputProcess, &TorlTerminalProcess::Output, FOutputPanel, &TorlOutputPanel::Write);
  connect(FOutputPanel, &TorlOutputPanel::Typed, FOutputProcess, &TorlTerminalProcess::Write);
  connect(FOutputPanel, &TorlOutputPanel::StopClicked, FOutputProcess, &TorlTerminalProcess::Stop);
  connect(FOutputProcess, &TorlTerminalProcess::Finished, this, [this](int exitCode, bool crashed) {
    const QString note = crashed ? tr("The program was ended by a signal.")
                                 : tr("The program ended with exit code %1.").arg(exitCode);
    FOutputPanel->AddNote(note);
    FOutputPanel->SetRunning(false);
    // The panel says it; the status bar too when the panel was closed meanwhile.
    if (FOutputPanel->isHidden()) SetStatusText(note);
    UpdateActionStates();
  });
  connect(FDebugTabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (FDebugTabs->widget(index) == FOutputPanel) SetOutputPanelVisible(false);
  });
}

void TqvMainForm::ShowInBottomTabs(QWidget *panel, bool visible) {
  const int at = FDebugTabs->indexOf(panel);
  if (visible && at < 0) {
    FDebugTabs->addTab(panel, panel->windowTitle());
    panel->show();
  } else if (!visible && at >= 0) {
    FDebugTabs->removeTab(at);
    panel->hide();
  }
  if (visible) FDebugTabs->setCurrentWidget(panel);
  FDebugTabs->setVisible(FDebugTabs->count() > 0);
  const bool messages = FMessagesPanel && !FMessagesPanel->isHidden();
  FMainFrame->BottomDock->setVisible(messages || FDebugTabs->count() > 0 || FindResultsShown());
  if (visible && !FDebugPanelsSized) {
    // The first time, the dock grows to hold the tabs beside what it shows.
    if (auto *splitter = qobject_cast<QSplitter *>(FMainFrame->BottomDock->parentWidget())) {
      const QList<int> sizes = splitter->sizes();
      const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
      const int wanted = std::min(total / 2, std::max(FMainFrame->BottomDock->height(), 0) + 160);
      if (sizes.size() == 2 && total > wanted) splitter->setSizes({total - wanted, wanted});
    }
    FDebugPanelsSized = true;
  }
}

void TqvMainForm::SetOutputPanelVisible(bool visible) {
  ShowInBottomTabs(FOutputPanel, visible);
  actOutputPanel->setChecked(visible);
}

bool TqvMainForm::ProgramRunsInOutputPanel() const {
  return FOutputProcess && FOutputProcess->IsRunning();
}

bool TqvMainForm::RunInOutputPanel(const TorlRunRequest &request) {
  if (ProgramRunsInOutputPanel()) {
    SetOutputPanelVisible(true);
    SetStatusText(tr("The program still runs in the Output panel: end it first (Ctrl+F2)."));
    return false;
  }
  TorlRunRequest direct = request;
  direct.Console = false; // the panel is its terminal
  TorlRunCommand command;
  QString error;
  if (!TorlProgramRunner::Prepare(direct, command, &error)) {
    SetStatusText(error);
    return false;
  }
  const QString name = QFileInfo(command.Program).fileName();
  FOutputPanel->Begin(tr("%1 in %2").arg(name, command.WorkingFolder));
  SetOutputPanelVisible(true);
  if (!FOutputProcess->Start(command.Program, command.Arguments, command.WorkingFolder, &error)) {
    FOutputPanel->AddNote(error);
    FOutputPanel->SetRunning(false);
    SetStatusText(error);
    return false;
  }
  // What is typed now is the program's.
  FOutputPanel->View()->setFocus();
  SetStatusText(tr("%1 runs in the Output panel.").arg(name));
  UpdateActionStates();
  return true;
}
