// The main window's debugger: breakpoints in the editors, the debug build, the session over gdb,
// its panels in the bottom dock, and what a project remembers of it (breakpoints, watches).

#include "mainwindow/qvMain.h"

#include "compilation/orlBuildSession.h"

#include "compilation/orlCompilerMessagesPanel.h"
#include "run/orlProgramRunner.h"
#include "run/orlShellWords.h"
#include "core/orlAdvancedCore.h"
#include "debugger/orlBreakpointList.h"
#include "debugger/orlDebugBuild.h"
#include "debugger/orlDebugController.h"
#include "debugger/orlDebugMarks.h"
#include "debugger/orlDebugPanels.h"
#include "debugger/orlEvaluateDialog.h"
#include "run/orlOutputPanel.h"
#include "run/orlPseudoTerminal.h"
#include "debugger/orlVariablesTree.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "ui/zphHeadless.h"
#include "ui/zphMessages.h"
#include "mainwindow/qvMainFrame.h"
#include "session/qvProjectState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QKeySequence>
#include <QShortcut>
#include <QMessageBox>
#include <QPushButton>
#include <QToolTip>
#include <QProcess>
#include <QStandardPaths>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

// The file beside a separate debug build that names the switches it was made with.
QString DebugStampFile(const TorlDebugBuildPlan &plan) {
  // The stamp sits in the plan's output folder. DebugCompileEnded writes it after a successful
  // separate debug build, and DebugBuildUpToDate reads it back on the next start.
  return QDir(plan.OutputFolder).filePath(QStringLiteral(".quorvel-debug-build"));
}

// Whether the separate debug build is newer than every source it may come from and was made with the
// same switches: then F8 starts at once, without the compiler.
bool DebugBuildUpToDate(const TorlDebugBuildPlan &plan, const QString &program,
                        const QStringList &sourceFolders) {
  const QFileInfo built(program);
  // Only a separate debug build can be reused. With no separate folder, or no program file there
  // yet, the start goes through the compiler.
  if (!plan.SeparateFolder || !built.isFile()) return false;
  QFile stamp(DebugStampFile(plan));
  // The stamp must match the plan's arguments exactly, one per line. A program built with other
  // switches, for example before -O2 was added to the mode, is built again.
  if (!stamp.open(QIODevice::ReadOnly) || QString::fromUtf8(stamp.readAll()) != plan.Arguments.join(u'\n'))
    return false;
  // All sources are compared with the time the program was last written.
  const QDateTime time = built.lastModified();
  static const QStringList patterns = {
      QStringLiteral("*.pas"), QStringLiteral("*.pp"),  QStringLiteral("*.p"),
      QStringLiteral("*.inc"), QStringLiteral("*.qpr"), QStringLiteral("*.lpr"),
      QStringLiteral("*.dpr"), QStringLiteral("*.cfg"), QStringLiteral("*.ini")};
  // Each folder is scanned on its own level only (QDir::Files, no subfolders). One matching file
  // that is newer than the program, such as a unit saved after the last debug link, makes the
  // start compile.
  for (const QString &folder : sourceFolders)
    for (const QFileInfo &info : QDir(folder).entryInfoList(patterns, QDir::Files))
      if (info.lastModified() > time) return false;
  return true;
}

} // namespace

void TqvMainForm::InitDebugger() {
  // The list is made first because both the controller and the breakpoints panel are given it.
  FBreakpoints = new TorlBreakpointList(this);
  FDebugger = new TorlDebugController(FBreakpoints, this);

  FCallStackPanel = new TorlCallStackPanel(FMainFrame->BottomDock);
  FLocalsPanel = new TorlLocalsPanel(FMainFrame->BottomDock);
  FWatchesPanel = new TorlWatchesPanel(FMainFrame->BottomDock);
  FBreakpointsPanel = new TorlBreakpointsPanel(FBreakpoints, FMainFrame->BottomDock);
  // The four panels are tabs of one page in the bottom dock, below the messages; a panel that is
  // closed leaves the tabs, the page goes when none is left.
  FDebugTabs = new QTabWidget(FMainFrame->BottomDock);
  FDebugTabs->setObjectName(QStringLiteral("DebugPanels"));
  FDebugTabs->setTabsClosable(true);
  FDebugTabs->setDocumentMode(true);
  for (QDockWidget *panel : DebugPanels()) {
    // An empty title bar hides the dock's own title, since the tab label already names the panel.
    panel->setTitleBarWidget(new QWidget(panel));
    panel->hide();
  }
  FMainFrame->BottomDock->AddPanel(FDebugTabs);
  FDebugTabs->hide();
  connect(FDebugTabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
    // The tab index is mapped back to the panel's index in DebugPanels(), which is the index
    // SetDebugPanelVisible and the View actions use.
    const int panel = int(DebugPanels().indexOf(qobject_cast<QDockWidget *>(FDebugTabs->widget(index))));
    if (panel >= 0) SetDebugPanelVisible(panel, false);
  });
  // Adding the page must not show the dock. It stays visible only if the messages panel is open.
  FMainFrame->BottomDock->setVisible(FMessagesPanel && !FMessagesPanel->isHidden());

  // Expanding a pointer in either tree goes through the controller, and its answer comes back
  // through the callback the tree passed.
  const auto dereference = [this](const TorlDebugValue &pointer,
                                  std::function<void(bool, const TorlDebugValue &)> answer) {
    FDebugger->Dereference(pointer, std::move(answer));
  };
  FLocalsPanel->Tree()->SetDereference(dereference);
  FWatchesPanel->Tree()->SetDereference(dereference);

  connect(FCallStackPanel, &TorlCallStackPanel::FrameActivated, this, [this](int level) {
    FDebugger->SelectFrame(level);
    // The level is checked against the frames held now. A frame without a source file only changes
    // the selected frame. Only level 0, the innermost, is marked as current.
    if (level >= 0 && level < FDebugger->Frames().size()) {
      const TorlStackFrame &frame = FDebugger->Frames()[level];
      if (!frame.File.isEmpty()) ShowDebugLocation(frame.File, frame.Line, level == 0);
    }
  });
  connect(FBreakpointsPanel, &TorlBreakpointsPanel::BreakpointActivated, this,
          [this](const QString &file, int line) { FMainFrame->OpenAtLine(file, line); });
  connect(FWatchesPanel, &TorlWatchesPanel::ExpressionsChanged, this, [this]() {
    // A change of the watch list is stored with the project, then every value is fetched again.
    SaveProjectDebugState();
    EvaluateWatches();
  });
  // Each breakpoint edit is stored at once. SaveProjectDebugState skips these while the list is
  // being loaded or cleared.
  connect(FBreakpoints, &TorlBreakpointList::BreakpointAdded, this, [this]() { SaveProjectDebugState(); });
  connect(FBreakpoints, &TorlBreakpointList::BreakpointRemoved, this, [this]() { SaveProjectDebugState(); });
  connect(FBreakpoints, &TorlBreakpointList::BreakpointChanged, this, [this]() { SaveProjectDebugState(); });

  connect(FDebugger, &TorlDebugController::StateChanged, this, [this](TorlDebugController::TState state) {
    // Once the program runs again, the old stop line no longer holds, so the marker is removed.
    if (state == TorlDebugController::TState::Running) {
      ClearDebugLocation();
      SetStatusText(tr("Running %1 under the debugger").arg(QFileInfo(FDebugProgram).fileName()));
    }
    UpdateActionStates();
  });
  connect(FDebugger, &TorlDebugController::Paused, this, [this](const TorlStopInfo &stop) {
    if (stop.Location.IsValid()) ShowDebugLocation(stop.Location.File, stop.Location.Line, true);
    SetStatusText(stop.Text);
    // The stop's own frame level is selected in the call stack, which may differ from the
    // innermost one.
    FCallStackPanel->SetFrames(FDebugger->Frames(), stop.FrameLevel);
    EvaluateWatches();
    // Shown once the answer that brought the stop has been read: the box waits for the user.
    if (stop.Reason == TorlStopInfo::TReason::Exception && !IsHeadless())
      QTimer::singleShot(0, this, [this, stop] { ShowExceptionBox(stop); });
  });
  connect(FDebugger, &TorlDebugController::FramesChanged, this,
          [this]() { FCallStackPanel->SetFrames(FDebugger->Frames(), FDebugger->SelectedFrame()); });
  connect(FDebugger, &TorlDebugController::LocalsChanged, this,
          [this]() { FLocalsPanel->Tree()->SetValues(FDebugger->Locals()); });
  connect(FDebugger, &TorlDebugController::ProgramExited, this, [this](int code, const QString &signal) {
    // The exit text is only kept here. Ended shows it unless the end brings a message of its own,
    // and then clears it.
    FDebugExitText = signal.isEmpty()
                         ? tr("%1 exited with code %2.").arg(QFileInfo(FDebugProgram).fileName()).arg(code)
                         : tr("%1 was ended by %2.").arg(QFileInfo(FDebugProgram).fileName(), signal);
  });
  connect(FDebugger, &TorlDebugController::Ended, this, [this](const QString &message) {
    // Everything that described the paused program is emptied, and the program's terminal is let
    // go.
    ClearDebugLocation();
    FCallStackPanel->SetFrames({}, -1);
    FLocalsPanel->Tree()->SetValues({});
    EndDebugTerminal();
    if (!message.isEmpty()) {
      SetStatusText(message);
      // A message from the end, such as a gdb failure, also goes to the messages panel, where it
      // stays after the status bar changes.
      FMessagesPanel->AddLine(message);
      FMessagesPanel->FlushLines();
    } else {
      SetStatusText(FDebugExitText.isEmpty() ? tr("The debug session has ended.") : FDebugExitText);
    }
    FDebugExitText.clear();
    UpdateActionStates();
  });
}

void TqvMainForm::AttachDebugMarks(TqvCodeEditorFrame *editor) {
  // Editors without a Scintilla widget, and any editor made before the breakpoint list exists, get
  // no marks.
  if (!editor || !editor->Editor || !FBreakpoints) return;
  auto *marks = new TorlDebugMarks(editor->Editor, FBreakpoints, editor->FileName());
  // DebugMarksOf finds the marks by this exact object name among the Scintilla widget's direct
  // children, so the name and the parent must stay as they are.
  marks->setObjectName(QStringLiteral("DebugMarks"));
  // The editor is made before its file is loaded, and may be saved under another name.
  connect(editor, &TorlEditorFrame::FileNameChanged, marks, &TorlDebugMarks::SetFileName);
  // While the program is paused, resting the mouse on a name shows its value.
  QsciScintilla *scintilla = editor->Editor;
  // The mouse must rest 500 ms before a dwell-start notification is sent.
  scintilla->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, 500L);
  connect(scintilla, &QsciScintillaBase::SCN_DWELLSTART, marks,
          [this, scintilla](int position, int x, int y) {
            // Each dwell start and end increments FDebugHover. An answer is shown only if no dwell
            // came after the request it belongs to.
            ++FDebugHover;
            if (DebugPaused() && position >= 0) ShowDebugHover(scintilla, position, QPoint(x, y));
          });
  connect(scintilla, &QsciScintillaBase::SCN_DWELLEND, marks, [this](int, int, int) { ++FDebugHover; });
}

void TqvMainForm::ShowDebugHover(QsciScintilla *editor, int position, const QPoint &point) {
  // The name under the mouse with what leads to it: "Shape.Width", "Rec.Items".
  const int line = int(editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(position)));
  const int lineStart = int(editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, long(line)));
  const QString text = editor->text(line);
  const QByteArray bytes = text.toUtf8();
  const int offset = position - lineStart;
  if (offset < 0 || offset >= bytes.size()) return;
  const auto isName = [](char c) { return std::isalnum(uchar(c)) || c == '_'; };
  // The mouse must rest on a letter, digit or underscore; punctuation and spaces show nothing.
  if (!isName(bytes.at(offset))) return;
  // The end moves right over the rest of the word only, so the expression never reaches past the
  // word under the mouse.
  int start = offset, end = offset;
  while (end < bytes.size() && isName(bytes.at(end)))
    ++end;
  // The start moves left over the word, then over each dot that has a name character before it. In
  // "x := Shape.Width", resting on "Wi" gives "Shape.Width", while resting on "Shape" gives
  // "Shape" alone.
  for (;;) {
    while (start > 0 && isName(bytes.at(start - 1)))
      --start;
    // start > 1 keeps start - 2 inside the line; a dot at the line's start ends the scan.
    if (start > 1 && bytes.at(start - 1) == '.' && isName(bytes.at(start - 2)))
      start -= 1;
    else
      break;
  }
  // A word that starts with a digit is a number literal, not a name, and is not evaluated.
  if (std::isdigit(uchar(bytes.at(start)))) return;
  const QString expression = QString::fromUtf8(bytes.mid(start, end - start));
  // The counter is captured now so the answer can tell if the mouse has moved since.
  const int hover = FDebugHover;
  // QPointer lets the answer notice if the editor was closed before gdb replied.
  QPointer<QsciScintilla> target(editor);
  FDebugger->Evaluate(expression,
                      [this, target, hover, point, expression](bool ok, const TorlDebugValue &value) {
                        // The mouse has moved since, or gdb knows no such name (a keyword, a type);
                        // a routine's address says nothing either.
                        if (!ok || !target || hover != FDebugHover) return;
                        if (value.Value.startsWith(QLatin1String("{procedure")) ||
                            value.Value.startsWith(QLatin1String("{function")))
                          return;
                        // The dwell point is in viewport coordinates, so it is mapped to global
                        // before showing the tip.
                        QToolTip::showText(target->viewport()->mapToGlobal(point),
                                           expression + QStringLiteral(" = ") + value.Value, target);
                      });
}

void TqvMainForm::ShowExceptionBox(const TorlStopInfo &stop) {
  // Between the deferred call and now the program may have been continued or stopped, so the stop
  // gdb last reported is checked, not the stop that was passed in.
  if (!DebugPaused() || FDebugger->LastStop().Reason != TorlStopInfo::TReason::Exception) return;
  QMessageBox box(QMessageBox::Warning, tr("Exception %1").arg(stop.ExceptionClass),
                  stop.ExceptionMessage.isEmpty()
                      ? tr("The program raised an exception of class %1.").arg(stop.ExceptionClass)
                      : tr("The program raised an exception of class %1 with the message:\n\n%2")
                            .arg(stop.ExceptionClass, stop.ExceptionMessage),
                  QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("DebugExceptionBox"));
  // Continue is the default button, so Enter resumes the program.
  QPushButton *continueButton = box.addButton(tr("&Continue"), QMessageBox::AcceptRole);
  QPushButton *stopButton = box.addButton(tr("&Stop"), QMessageBox::DestructiveRole);
  // Closed without either, the program stays paused where it raised the exception.
  box.addButton(tr("&Look Around"), QMessageBox::RejectRole);
  box.setDefaultButton(continueButton);
  // Ctrl+C copies what the box says, for a report or a search.
  auto *copy = new QShortcut(QKeySequence::Copy, &box);
  connect(copy, &QShortcut::activated, &box,
          [&box] { QGuiApplication::clipboard()->setText(box.windowTitle() + u'\n' + box.text()); });
  box.exec();
  // The session may have ended while the box was open; then neither button acts on it.
  if (!DebugPaused()) return;
  if (box.clickedButton() == continueButton)
    FDebugger->Continue();
  else if (box.clickedButton() == stopButton)
    FDebugger->Stop();
}

TorlDebugMarks *TqvMainForm::DebugMarksOf(TorlEditorFrame *editor) const {
  // Only code editor frames can carry marks; any other frame, or a null one, gives nullptr.
  auto *code = qobject_cast<TqvCodeEditorFrame *>(editor);
  return code && code->Editor ? code->Editor->findChild<TorlDebugMarks *>(QStringLiteral("DebugMarks"),
                                                                          Qt::FindDirectChildrenOnly)
                              : nullptr;
}

bool TqvMainForm::IsDebugging() const {
  // A pending start counts as debugging, whether it is waiting for its compile or for its
  // terminal. Run and the step keys then do not start a second session.
  return FDebugger && (FDebugger->IsActive() || FDebugStartPending);
}

bool TqvMainForm::HasEnabledBreakpoint() const {
  // Disabled breakpoints do not count, so Run with only disabled breakpoints runs the program
  // without the debugger.
  if (!FBreakpoints) return false;
  const QList<TorlBreakpoint> &items = FBreakpoints->Items();
  return std::any_of(items.begin(), items.end(), [](const TorlBreakpoint &item) { return item.Enabled; });
}

bool TqvMainForm::DebugPaused() const {
  return FDebugger && FDebugger->State() == TorlDebugController::TState::Paused;
}

void TqvMainForm::ShowDebugLocation(const QString &file, int line, bool current) {
  // The marker of the previous location is cleared first, even when the new file does not exist.
  ClearDebugLocation();
  if (!QFileInfo(file).isFile()) return;
  // The place left behind is remembered before the jump.
  RememberPlace();
  FMainFrame->OpenAtLine(file, line);
  TorlEditorFrame *editor = FMainFrame->FindEditor(file);
  if (!editor) return;
  // A library source the program stopped in is shown read-only.
  ShowLibrarySourceReadOnly(editor);
  if (TorlDebugMarks *marks = DebugMarksOf(editor)) {
    marks->SetCurrentLine(line);
    // Kept so ClearDebugLocation can remove the marker from this editor later.
    FDebugLineEditor = editor;
  }
  Q_UNUSED(current);
}

void TqvMainForm::ClearDebugLocation() {
  if (FDebugLineEditor)
    if (TorlDebugMarks *marks = DebugMarksOf(FDebugLineEditor)) marks->SetCurrentLine(0);
  FDebugLineEditor = nullptr;
}

void TqvMainForm::EvaluateWatches() {
  const QStringList expressions = FWatchesPanel->Expressions();
  for (int row = 0; row < expressions.size(); ++row) {
    // When not paused no value can be read: an active or pending session shows "<running>", and no
    // session shows an empty value.
    if (!DebugPaused()) {
      TorlDebugValue value;
      value.Expression = expressions[row];
      value.Value = IsDebugging() ? tr("<running>") : QString();
      FWatchesPanel->ShowValue(row, value);
      continue;
    }
    // Each row asks on its own. The answer arrives later, after the panel may have been destroyed
    // or its list edited.
    QPointer<TorlWatchesPanel> panel(FWatchesPanel);
    const QString expression = expressions[row];
    FDebugger->Evaluate(expression, [panel, row, expression](bool, const TorlDebugValue &value) {
      // The list may have changed since: a row is only filled with its own expression's value.
      if (panel && row < panel->Expressions().size() && panel->Expressions()[row] == expression)
        panel->ShowValue(row, value);
    });
  }
}

void TqvMainForm::LoadProjectDebugState() {
  // The flag keeps the signals raised while filling the list and the watches from writing the
  // half-loaded state back to the file.
  FLoadingProjectState = true;
  TqvProjectState state;
  const QString file = ProjectStateFile();
  // A damaged file is said when the session is restored; the debugger starts empty.
  if (!file.isEmpty()) state.Load(file);
  const QString base = Project ? Project->ProjectFolder() : QString();
  // The project folder is passed as the base for the stored breakpoint files.
  FBreakpoints->FromJson(state.Value(QStringLiteral("breakpoints")).toArray(), base);
  QStringList watches;
  for (const QJsonValue &value : state.Value(QStringLiteral("watches")).toArray())
    watches << value.toString();
  FWatchesPanel->SetExpressions(watches);
  FLoadingProjectState = false;
}

void TqvMainForm::SaveProjectDebugState() {
  // Nothing is written while loading or clearing, or without a project.
  if (FLoadingProjectState || !Project) return;
  const QString file = ProjectStateFile();
  if (file.isEmpty()) return;
  // Read again: the session section is written by others and stays as it is on disk.
  TqvProjectState state;
  // Only the breakpoints and watches keys are replaced; every other key read from the file is
  // written back unchanged.
  state.Load(file);
  state.SetValue(QStringLiteral("breakpoints"), FBreakpoints->ToJson(Project->ProjectFolder()));
  state.SetValue(QStringLiteral("watches"), QJsonArray::fromStringList(FWatchesPanel->Expressions()));
  if (!state.Save())
    SetStatusText(tr("The breakpoints and watches could not be stored in \"%1\".").arg(file));
}

void TqvMainForm::CloseProjectDebugState() {
  // A running session is stopped and a pending start dropped before the project goes.
  if (FDebugger && FDebugger->IsActive()) FDebugger->Stop();
  FDebugStartPending = false;
  // The current lists are saved before they are cleared. Clearing runs under the loading flag, so
  // the empty lists are not saved over them.
  SaveProjectDebugState();
  FLoadingProjectState = true;
  FBreakpoints->Clear();
  FWatchesPanel->SetExpressions({});
  FLoadingProjectState = false;
}

QList<QDockWidget *> TqvMainForm::DebugPanels() const {
  // The order is the index used by the panel numbers, the View actions array and the tab insertion
  // order.
  return {FCallStackPanel, FLocalsPanel, FWatchesPanel, FBreakpointsPanel};
}

bool TqvMainForm::DebugPanelVisible(int panel) const {
  const QList<QDockWidget *> panels = DebugPanels();
  // A panel counts as visible when it is a tab of the debug page; out-of-range numbers give false.
  return FDebugTabs && panel >= 0 && panel < panels.size() && FDebugTabs->indexOf(panels[panel]) >= 0;
}

void TqvMainForm::SetDebugPanelsVisible(bool visible) {
  // The front tab is read before any tab is added or removed.
  QWidget *front = FDebugTabs->currentWidget();
  // Only the first three panels (call stack, locals, watches) are switched. The breakpoints panel
  // keeps its current state.
  for (int panel = 0; panel < 3; ++panel)
    SetDebugPanelVisible(panel, visible);
  // The panel that was in front stays there; the first time, the locals are.
  if (visible) FDebugTabs->setCurrentWidget(front ? front : FLocalsPanel);
}

void TqvMainForm::SetDebugPanelVisible(int panel, bool visible) {
  const QList<QDockWidget *> panels = DebugPanels();
  // The actions are in the same order as DebugPanels(), so the panel index picks its View action.
  QAction *const actions[] = {actCallStackPanel, actLocalsPanel, actWatchesPanel, actBreakpointsPanel};
  if (panel < 0 || panel >= panels.size()) return;
  QDockWidget *widget = panels[panel];
  const int at = FDebugTabs->indexOf(widget);
  if (visible && at < 0) {
    // In the order of the View menu, whichever were opened before.
    int position = 0;
    // The position is the number of earlier panels already shown. For example, opening the watches
    // (2) while only the locals (1) are shown gives position 1, after the locals.
    for (int other = 0; other < panel; ++other)
      if (FDebugTabs->indexOf(panels[other]) >= 0) ++position;
    FDebugTabs->insertTab(position, widget, widget->windowTitle());
    widget->show();
  } else if (!visible && at >= 0) {
    FDebugTabs->removeTab(at);
    widget->hide();
  }
  // A panel asked to be shown is brought to the front, even if it already was a tab.
  if (visible) FDebugTabs->setCurrentWidget(widget);
  actions[panel]->setChecked(visible);
  FDebugTabs->setVisible(FDebugTabs->count() > 0);
  // The dock stays while any part of it has content: the messages, the find results or a debug
  // tab.
  const bool messages = (FMessagesPanel && !FMessagesPanel->isHidden()) || FindResultsShown();
  FMainFrame->BottomDock->setVisible(messages || FDebugTabs->count() > 0);
  if (FDebugTabs->count() > 0 && !FDebugPanelsSized) {
    // The first time, the dock grows to hold the messages and the tabs.
    if (auto *splitter = qobject_cast<QSplitter *>(FMainFrame->BottomDock->parentWidget())) {
      const QList<int> sizes = splitter->sizes();
      const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
      // For example, with a splitter total of 800 and a dock 150 high, wanted = min(400, 310) =
      // 310, so the sizes become 490 and 310. The dock never takes more than half.
      const int wanted = std::min(total / 2, std::max(FMainFrame->BottomDock->height(), 0) + 160);
      if (sizes.size() == 2 && total > wanted) splitter->setSizes({total - wanted, wanted});
    }
    // Marked as done even when the splitter could not be resized, so the user's own sizes are not
    // overridden later.
    FDebugPanelsSized = true;
  }
}

void TqvMainForm::actToggleBreakpointExecute() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  // Untitled editors cannot hold a breakpoint, since breakpoints are kept by file name.
  if (!editor || editor->FileName().isEmpty() || !editor->Editor) return;
  int line = 0, index = 0;
  editor->Editor->getCursorPosition(&line, &index);
  // QScintilla's lines count from 0; breakpoint lines count from 1.
  FBreakpoints->Toggle(editor->FileName(), line + 1);
}

void TqvMainForm::actStartDebuggingExecute() {
  StartDebugSession(int(TorlDebugController::TStartMode::RunToBreakpoint), QString(), 0);
}

void TqvMainForm::actStepExecute(int kind) {
  // Kind 0 is Step Into, 1 Step Over, and any other value Step Out.
  if (DebugPaused()) {
    if (kind == 0)
      FDebugger->StepInto();
    else if (kind == 1)
      FDebugger->StepOver();
    else
      FDebugger->StepOut();
    return;
  }
  // No session: F7 and F8 start one stopped at the program's first line.
  if (!IsDebugging() && kind != 2)
    StartDebugSession(int(TorlDebugController::TStartMode::StopAtFirstLine), QString(), 0);
}

void TqvMainForm::actRunToCursorExecute() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  if (!editor || editor->FileName().isEmpty() || !editor->Editor) return;
  int line = 0, index = 0;
  editor->Editor->getCursorPosition(&line, &index);
  // The target file is made absolute, so gdb and the marks get the same path the editor shows.
  const QString file = QFileInfo(editor->FileName()).absoluteFilePath();
  // While paused, the running session goes on to the line; with no session, a new one starts and
  // runs to it. While the program runs, nothing happens.
  if (DebugPaused())
    FDebugger->RunToLine({file, line + 1});
  else if (!IsDebugging())
    StartDebugSession(int(TorlDebugController::TStartMode::RunToLine), file, line + 1);
}

void TqvMainForm::actPauseExecute() {
  if (FDebugger) FDebugger->Pause();
}

void TqvMainForm::actEvaluateModifyExecute() {
  if (!DebugPaused()) return;
  TorlEvaluateDialog dialog(FDebugger, this);
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor(); editor && editor->Editor) {
    // The selection, else the word at the caret.
    QString expression = editor->Editor->selectedText().trimmed();
    if (expression.isEmpty()) {
      int line = 0, index = 0;
      editor->Editor->getCursorPosition(&line, &index);
      // With no selection the word at the caret is used; it may be empty.
      expression = editor->Editor->wordAtLineIndex(line, index);
    }
    dialog.SetExpression(expression);
  }
  dialog.exec();
  // The dialog may have changed a variable, so the watches are read again.
  EvaluateWatches();
}

bool TqvMainForm::StartDebugSession(int mode, const QString &file, int line) {
  if (!Project || IsCompiling || IsDebugging()) return false;
  // gdb must be found on PATH before anything is saved or built.
  if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
    ShowError(TorlGdbSession::InstallHint());
    return false;
  }
  // As for Compile: what the editors hold is what is debugged (the project's files; a file shown
  // read-only is never written).
  if (!SaveEditorsForCompile()) return false;
  // The mode and target are kept for LaunchDebugSession, which runs later, after the compile or
  // the terminal wait.
  FDebugStartMode = mode;
  FDebugTarget = {file, line};
  const QString cache =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/debug");
  // The plan builds from the same mode arguments and search paths as a normal compile, and its
  // output lies under the user's cache folder.
  FDebugPlan = std::make_unique<TorlDebugBuildPlan>(
      TorlDebugBuild::Plan(CompileModeArguments() + SearchPathSwitches(), Project->FileName, cache));
  // Set before StartCompile, so ApplyDebugBuild swaps in the debug switches and CompileJobEnded
  // passes the result to DebugCompileEnded.
  FDebugStartPending = true;
  // The linked file of the last normal build is kept so Run can go back to it after a separate
  // debug build.
  FReleaseLinkedFile = FBuildSession->LinkedFile();
  QStringList sourceFolders = UnitFolders();
  sourceFolders.prepend(Project->ProjectFolder());
  sourceFolders += SearchPathFolders();
  const QString program =
      QDir(FDebugPlan->OutputFolder).filePath(QFileInfo(Project->FileName).completeBaseName());
  if (DebugBuildUpToDate(*FDebugPlan, program, sourceFolders)) {
    StartDebugProgram(program);
    return true;
  }
  // Compiled units lying beside the sources make the separate build rebuild everything.
  FDebugPlan->RebuildAll = FDebugPlan->SeparateFolder && TorlDebugBuild::HasUnitsBesideSources(sourceFolders);
  // If the compile does not start, the pending state and the plan are undone, so IsDebugging()
  // turns false again.
  if (!StartCompile(false)) {
    FDebugStartPending = false;
    FDebugPlan.reset();
    return false;
  }
  UpdateActionStates();
  return true;
}

void TqvMainForm::ApplyDebugBuild(TorlBuildCommand &command) const {
  // Only a pending start with a separate folder changes the command; otherwise the mode's normal
  // switches are used.
  if (!FDebugStartPending || !FDebugPlan || !FDebugPlan->SeparateFolder) return;
  command.Switches = FDebugPlan->Arguments;
  command.SwitchesText = FDebugPlan->Arguments.join(u' ');
  // BuildAll stays set if the caller asked for it; the plan can only add it.
  command.BuildAll = command.BuildAll || FDebugPlan->RebuildAll;
}

void TqvMainForm::DebugCompileEnded(bool succeeded) {
  // CompileJobEnded calls this after every compile; only a pending debug start acts on it.
  if (!FDebugStartPending) return;
  const QString built = FBuildSession->LinkedFilePath();
  // Run goes on running the program the mode builds.
  if (FDebugPlan && FDebugPlan->SeparateFolder) FBuildSession->KeepLinkedFile(FReleaseLinkedFile);
  // The start is dropped when the build failed, was stopped, or linked no program file.
  if (!succeeded || built.isEmpty() || !QFileInfo(built).isFile()) {
    FDebugStartPending = false;
    UpdateActionStates();
    return;
  }
  if (FDebugPlan && FDebugPlan->SeparateFolder) {
    // The stamp is written only after a successful separate build. The next start compares the
    // plan's arguments with it.
    QFile stamp(DebugStampFile(*FDebugPlan));
    if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
      stamp.write(FDebugPlan->Arguments.join(u'\n').toUtf8());
  }
  StartDebugProgram(built);
}

void TqvMainForm::StartDebugProgram(const QString &program) {
  FDebugProgram = QFileInfo(program).absoluteFilePath();
  // A GUI program never gets a terminal window.
  const bool console = !TorlProgramRunner::IsGuiProgramFile(Project->FileName);
  TorlTerminal terminal;
  // A console program gets an external terminal only when one is found and the project does not
  // ask for the Output panel; otherwise the program's terminal is the Output panel.
  if (console && !Project->Options()->InOutputPanel && TorlProgramRunner::FindTerminal(terminal))
    OpenDebugTerminal(terminal);
  else
    LaunchDebugSession(QString());
}

void TqvMainForm::OpenDebugTerminal(const TorlTerminal &terminal) {
  // The terminal that Run uses: a shell in it writes its terminal's name to a file and waits, and
  // gdb gives that terminal to the program. The shell ends when the file goes.
  auto file = std::make_shared<QString>(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                            .filePath(QStringLiteral("quorvel-debug-tty-%1-%2")
                                                          .arg(QCoreApplication::applicationPid())
                                                          .arg(++FDebugTerminalCount)));
  // A file left under this name from before would be read as the new terminal's name.
  QFile::remove(*file);
  FDebugTtyFile = *file;
  // $1 is the file and $2 the closing text ("quorvel-debug" is $0). INT is ignored so Ctrl+C in
  // the window does not end the shell. Writing to ".part" then moving it means the poller never
  // reads a half-written name.
  const QString script = QStringLiteral(
      "trap '' INT; tty > \"$1.part\" && mv \"$1.part\" \"$1\"; while [ -e \"$1\" ]; do sleep 0.2; done; "
      "printf '\\n%s' \"$2\"; read -r _");
  QStringList arguments = terminal.CommandPrefix;
  arguments << QStringLiteral("/bin/sh") << QStringLiteral("-c") << script << QStringLiteral("quorvel-debug")
            << *file << tr("The debug session has ended. Press Enter to close this window.");
  qint64 pid = 0;
  // If the terminal cannot be started, the session goes on without a terminal window.
  if (!QProcess::startDetached(terminal.Program, arguments, Project->ProjectFolder(), &pid)) {
    LaunchDebugSession(QString());
    return;
  }
  SetStatusText(tr("Waiting for the terminal %1...").arg(QFileInfo(terminal.Program).fileName()));
  // Checked without waiting on the event loop; a terminal that never says its name is given up.
  auto timer = new QTimer(this);
  // Shared, so the count lives as long as the timer's lambda.
  auto tries = std::make_shared<int>(0);
  connect(timer, &QTimer::timeout, this, [this, timer, file, tries]() {
    QFile ttyFile(*file);
    QString tty;
    if (ttyFile.open(QIODevice::ReadOnly)) tty = QString::fromLocal8Bit(ttyFile.readAll()).trimmed();
    // The terminal's name is an absolute device path. Polling goes on every 25 ms until one is
    // read or 400 tries (about ten seconds) have passed.
    if (!tty.startsWith(u'/') && ++*tries < 400) return;
    timer->deleteLater();
    // The start was dropped while waiting. Removing the file ends the shell's loop, so the window
    // shows its closing text.
    if (!FDebugStartPending) {
      QFile::remove(*file);
      return;
    }
    if (!tty.startsWith(u'/')) SetStatusText(tr("The terminal did not start; the program runs without one."));
    LaunchDebugSession(tty.startsWith(u'/') ? tty : QString());
  });
  timer->start(25);
}

void TqvMainForm::EndDebugTerminal() {
  // The window's terminal gets its settings back before the shell in it goes on.
  FDebugPty.reset();
  // Removing the file lets the shell in the window print its closing line and wait for Enter.
  if (!FDebugTtyFile.isEmpty()) QFile::remove(FDebugTtyFile);
  FDebugTtyFile.clear();
  // The panel's running state again follows whether a normally run program still uses it.
  if (FOutputPanel) FOutputPanel->SetRunning(ProgramRunsInOutputPanel());
}

void TqvMainForm::LaunchDebugSession(const QString &tty) {
  // The start is no longer pending from here on, whether the launch succeeds or fails.
  FDebugStartPending = false;
  TorlDebugLaunch launch;
  launch.Program = FDebugProgram;
  QString error;
  // The run parameters are split as a shell would, so a quoted parameter with spaces stays one
  // argument; if they cannot be split, the terminal is let go and nothing starts.
  if (!SplitShellWords(Project->Options()->Parameters, launch.Arguments, &error)) {
    ShowError(tr("The run parameters cannot be read: %1").arg(error));
    EndDebugTerminal();
    UpdateActionStates();
    return;
  }
  // The working folder: empty means the program's own folder, and a relative one is taken in the
  // project folder, so "bin" becomes "<project folder>/bin".
  QString folder = Project->Options()->RunDirectory.trimmed();
  if (folder.isEmpty())
    folder = QFileInfo(FDebugProgram).absolutePath();
  else if (QDir::isRelativePath(folder))
    folder = QDir(Project->ProjectFolder()).absoluteFilePath(folder);
  launch.WorkingFolder = folder;
  launch.Terminal = tty;
  if (!tty.isEmpty()) {
    // The window's terminal through one of our own, which the program can make its own.
    auto relay = std::make_unique<TorlPseudoTerminal>();
    // If the relay cannot be opened or connected, the program gets the window's terminal directly.
    if (relay->Open() && relay->RelayTo(tty)) {
      launch.Terminal = relay->SlaveName();
      FDebugPty = std::move(relay);
    }
    // The terminal window took the focus when it opened: the debugger's keys belong to this one.
    raise();
    activateWindow();
  } else {
    // A GUI program, the run parameters' choice, or no terminal emulator: the program's terminal
    // is the Output panel.
    FDebugPty = std::make_unique<TorlPseudoTerminal>();
    if (FDebugPty->Open(nullptr, true)) {
      launch.Terminal = FDebugPty->SlaveName();
      FOutputPanel->Begin(tr("%1 under the debugger").arg(QFileInfo(FDebugProgram).fileName()));
      connect(FDebugPty.get(), &TorlPseudoTerminal::Output, FOutputPanel, &TorlOutputPanel::Write);
      connect(FOutputPanel, &TorlOutputPanel::Typed, FDebugPty.get(), &TorlPseudoTerminal::Write);
      connect(FOutputPanel, &TorlOutputPanel::StopClicked, FDebugPty.get(), [this]() { FDebugger->Stop(); });
      SetOutputPanelVisible(true);
    }
  }
  // The stored start mode and target decide where gdb first stops.
  if (!FDebugger->Start(launch, TorlDebugController::TStartMode(FDebugStartMode), FDebugTarget, &error)) {
    ShowError(error);
    // On failure the terminal is let go and the actions are updated again.
    EndDebugTerminal();
    UpdateActionStates();
    return;
  }
  // On success the call stack, locals and watches are shown; the breakpoints panel keeps its
  // state.
  SetDebugPanelsVisible(true);
  UpdateActionStates();
}
