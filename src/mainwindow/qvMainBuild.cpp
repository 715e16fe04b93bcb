// The main window's compile routine: Compile, Build and the "-build" command line.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "compilation/orlBuildSession.h"
#include "compilation/orlCompilerInvoker.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlAdvancedCore.h"
#include "debugger/orlDebugController.h"
#include "run/orlProgramRunner.h"
#include "run/orlTerminalProcess.h"
#include "compilation/orlTerminationSignals.h"
#include "editing/orlCompileMarks.h"
#include "editing/orlEditorFrame.h"
#include "editing/orlSynCodeEditorFrame.h"
#include "editing/orlSynEdit.h"
#include "mainwindow/qvUnitSearch.h"
#include "core/orlSettings.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "ui/SpTBXMessageDlg.h"
#include "ui/zphControls.h"
#include "ui/zphHeadless.h"
#include "ui/zphMessages.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <cstdio>

namespace {
void WriteLines(std::FILE *stream, const QStringList &lines) {
  QByteArray bytes;
  for (const QString &line : lines)
    bytes += line.toLocal8Bit() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

void WriteLine(std::FILE *stream, const QString &line) {
  WriteLines(stream, {line});
}

// From the last dot of the file name on, dot included; "" without one.
QString ExtractFileExt(const QString &path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

QString HostExecutableExtension() {
#ifdef Q_OS_WIN
  return QStringLiteral(".exe");
#else
  return QString();
#endif
}
} // namespace

void TqvMainForm::InitCompilation() {
  FMessagesPanel = new TorlCompilerMessagesPanel(FMainFrame->BottomDock);
  FMessagesPanel->setObjectName(QStringLiteral("MessagesPanel"));
  // The panel lives in the editors area's bottom dock; it closes but does not float.
  FMessagesPanel->setFeatures(QDockWidget::DockWidgetClosable);
  FMainFrame->BottomDock->AddPanel(FMessagesPanel);
  FMessagesPanel->hide();
  FMainFrame->BottomDock->hide();
  FMessagesPanel->installEventFilter(this);
  FBuildSession = std::make_unique<TorlBuildSession>();
  FMessagesPanel->SetMessages(FBuildSession->Messages());
  connect(FMessagesPanel, &TorlCompilerMessagesPanel::MessageActivated, this, [this](int row) {
    Guarded([this, row]() { JumpToMessage(FBuildSession->Messages()->Row(row).Message); });
  });
  // A build from the command line shows its output on the standard output as it arrives.
  connect(FBuildSession.get(), &TorlBuildSession::LinesArrived, this, [this](const QStringList &lines) {
    if (FEchoOutput) WriteLines(stdout, lines);
  });
  connect(FBuildSession.get(), &TorlBuildSession::Finished, this, &TqvMainForm::CompileJobEnded);
  connect(this, &TqvMainForm::CompileStateChanged, this, &TqvMainForm::UpdateActionStates);
  FBusyTimer = new QTimer(this);
  FBusyTimer->setInterval(150);
  connect(FBusyTimer, &QTimer::timeout, this, [this]() {
    ++FBusyStep;
    UpdateCompileStatus();
  });

  Bind(actClearCompilerMessages, [this]() { FMessagesPanel->Clear(); });
  Bind(actCopyCompilerMessage, [this]() { FMessagesPanel->CopySelectedToClipboard(); });
  Bind(actSelectAllCompilerMessages, [this]() { FMessagesPanel->SelectAll(); });
  Bind(actSaveCompilerMessages, [this]() {
    const QString folder = Project ? Project->ProjectFolder() : OpenDialogFolder;
    QString path;
    if (!ExecuteSaveDialog(
            tr("Text Files (*.txt)|*.txt"),
            QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("build-output.txt")),
            path))
      return;
    if (QFileInfo::exists(path) && !Confirm(tr("Are you sure you want to overwrite it?"))) return;
    FMessagesPanel->SaveToFile(path);
  });
}

TorlBuildCommand TqvMainForm::MakeCompileCommand(bool buildAll) const {
  TorlBuildCommand command;
  command.Program = CompilerPath;
  command.WorkingFolder = Project->ProjectFolder();
  // The search path follows the mode's own switches, so a folder the mode names is searched first.
  command.Switches = CompileModeArguments() + SearchPathSwitches();
  command.SwitchesText = Project->GetCompileModeSwitches(Project->Options()->CompileMode);
  for (const QString &word : SearchPathSwitches())
    command.SwitchesText += QStringLiteral(" %1\"%2\"").arg(word.left(3), word.mid(3));
  command.BuildAll = buildAll;
  command.MainFile = QFileInfo(Project->FileName).absoluteFilePath();
  return command;
}

bool TqvMainForm::StartCompile(bool buildAll, const QStringList &extraSwitches, const QString &outputFolder) {
  if (!Project || IsCompiling) return false;
  if (CompilerPath.isEmpty()) CompilerPath = StoredCompilerPath(Settings());
  // The first compile takes the compiler autodetection finds and keeps it; the user is asked only
  // when there is none.
  if (CompilerPath.isEmpty() && FindFreePascalCompiler(CompilerPath) && Settings())
    Settings()->Write(QvSetting::CompilerPath, CompilerPath);
  if (CompilerPath.isEmpty() && OnCompilerPathWanted) OnCompilerPathWanted();
  if (CompilerPath.isEmpty()) {
    StatusText()->setText(tr("Nothing was compiled: the compiler path is not set."));
    return false;
  }
  if (!SaveEditorsForCompile()) {
    StatusText()->setText(tr("Nothing was compiled: a file could not be saved."));
    return false;
  }

  StatusText()->setText((buildAll ? tr("building") : tr("compiling")) + QLatin1Char(' ') +
                        QFileInfo(Project->FileName).fileName());
  BuildAll = buildAll;
  IsCompiling = true;
  FRunEnabled = false;
  // Everything the worker needs is taken from the project here, on the main thread.
  TorlBuildCommand command = MakeCompileCommand(buildAll);
  command.ExtraSwitches = extraSwitches;
  command.OutputFolder = outputFolder;
  ApplyDebugBuild(command);
  FBuildSession->Start(command);
  ShowCompileMarks(false);
  if (FBuildSession->KeepMessages() && FMessagesPanel->isHidden()) SetMessagesPanelVisible(true);
  FBusyStep = 0;
  FBusyTimer->start();
  UpdateCompileStatus();
  Q_EMIT CompileStateChanged();
  return true;
}

bool TqvMainForm::SaveEditorsForCompile() {
  // The compiler reads the files on disk. Changes another program made there are taken in first,
  // then what the editors show is written.
  CheckFilesChangedOnDisk();
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    TorlEditorFrame *editor = FMainFrame->EditorAt(i);
    // An untitled editor is no file of the project, and neither is one shown read-only: the user
    // was told it is not to be changed.
    if (!editor->Modified() || editor->FileName().isEmpty() || editor->ContentLocked() ||
        !IsProjectFile(editor->FileName()))
      continue;
    try {
      editor->Save();
    } catch (const std::exception &e) {
      editor->ClickTab();
      ShowError(QString::fromUtf8(e.what()));
      return false;
    }
  }
  return true;
}

void TqvMainForm::CompileJobEnded() {
  const bool runAfter = FRunAfterCompile;
  FRunAfterCompile = false;
  IsCompiling = false;
  FBusyTimer->stop();
  UpdateCompileStatus();
  const QString linked = FBuildSession->LinkedFile();
  FRunEnabled = !linked.isEmpty() &&
                ExtractFileExt(linked).compare(HostExecutableExtension(), Qt::CaseInsensitive) == 0;
  if (Project) StatusText()->setText(Project->FileName);
  ShowCompileMarks(true);
  Q_EMIT CompileStateChanged();

  // A debug session waits for its build.
  DebugCompileEnded(FBuildSession->Answered() && FBuildSession->Succeeded() && !FBuildSession->Stopped());
  // A stopped compile is no failure to report: the output's last line says it was stopped.
  if (FBuildSession->Stopped()) return;
  if (FBuildSession->Answered() && !FBuildSession->Succeeded()) {
    // Without a display the box itself writes the text to standard error.
    if (FEchoOutput && !IsHeadless()) WriteLine(stderr, LastFailureText());
    ShowError(LastFailureText());
    return;
  }
  if (runAfter && FBuildSession->Answered()) {
    if (FRunEnabled)
      RunLinkedProgram();
    else
      MessageDialog(tr("There is nothing to run: the compiler linked no program."), mtInformation, mbOKOnly);
  }
}

bool TqvMainForm::BuildProject(const QString &fileName) {
  // The output goes to the standard output only; the panel keeps what it shows.
  FBuildSession->SetKeepMessages(false);
  struct Restore {
    TqvMainForm *form;
    ~Restore() {
      form->FBuildSession->SetKeepMessages(true);
      form->FEchoOutput = false;
    }
  } restore{this};

  if (!QFileInfo(fileName).isFile()) {
    WriteLine(stderr, tr("Cannot build \"%1\": there is no such file.").arg(fileName));
    return false;
  }
  try {
    Project = std::make_unique<TqvFreePascalProject>(QFileInfo(fileName).absoluteFilePath());
  } catch (const std::exception &e) {
    // The project's configuration files could not be read or created.
    WriteLine(stderr, QString::fromUtf8(e.what()));
    return false;
  }
  if (CompilerPath.isEmpty()) CompilerPath = StoredCompilerPath(Settings());
  if (CompilerPath.isEmpty() && !FindFreePascalCompiler(CompilerPath)) {
    WriteLine(stderr, tr("Cannot build \"%1\": no compiler path is set (Compiler/Path) and no FreePascal "
                         "compiler was found.")
                          .arg(fileName));
    return false;
  }

  FEchoOutput = true;
  // Ctrl+C or a termination request stops the compiler (it runs in a process group of its own, so
  // the terminal's signal does not reach it) and ends the build as failed.
  int interrupted = 0;
  TorlTerminationSignals signalsWatch([this, &interrupted](int signal) {
    interrupted = signal;
    FBuildSession->Stop();
  });
  if (!StartCompile(true)) return false;
  QEventLoop loop;
  connect(this, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
    if (!IsCompiling) loop.quit();
  });
  if (IsCompiling) loop.exec();
  if (interrupted != 0)
    WriteLine(stderr,
              tr("The build of \"%1\" was interrupted by %2.").arg(fileName, SignalDescription(interrupted)));
  return interrupted == 0 && !FBuildSession->Stopped() && FBuildSession->Answered() &&
         FBuildSession->Succeeded();
}

QString TqvMainForm::LastFailureText() const {
  return FBuildSession->FailureText();
}

QString TqvMainForm::LinkedFilePath() const {
  return FBuildSession->LinkedFilePath();
}

int TqvMainForm::ErrorCount() const {
  return FBuildSession->ErrorCount();
}

int TqvMainForm::WarningCount() const {
  return FBuildSession->WarningCount();
}

bool TqvMainForm::MessageTarget(const QString &text, QString *fileName, int *line) const {
  return MessageTarget(TorlCompilerMessageModel::ParseLine(text).Message, fileName, line);
}

bool TqvMainForm::MessageTarget(const TorlCompilerMessage &message, QString *fileName, int *line) const {
  const QString &name = message.FileName;
  const int number = message.Line;
  if (name.isEmpty()) return false;

  QStringList candidates;
  if (QFileInfo(name).isAbsolute()) {
    candidates << name;
  } else {
    if (!name.contains(QLatin1Char('/')))
      if (const QString compiled = FBuildSession->CompiledFile(name); !compiled.isEmpty())
        candidates << compiled;
    // The compiler ran in the project folder, so relative names are relative to it.
    if (Project) candidates << Project->ProjectFolder() + name;
    // A bare unit name: the folders the compiler was told to search, then the search path.
    if (!name.contains(QLatin1Char('/'))) {
      QStringList folders = UnitFolders();
      if (Settings()) folders += SplitSearchPath(Settings()->Read(QvSetting::SearchPath));
      for (const QString &folder : std::as_const(folders))
        candidates << QDir(folder).filePath(name);
    }
    candidates << name;
  }
  for (const QString &candidate : std::as_const(candidates)) {
    if (QFileInfo(candidate).isFile()) {
      *fileName = QFileInfo(candidate).absoluteFilePath();
      *line = number;
      return true;
    }
  }
  return false;
}

void TqvMainForm::JumpToMessage(const QString &text) {
  JumpToMessage(TorlCompilerMessageModel::ParseLine(text).Message);
}

void TqvMainForm::JumpToMessage(const TorlCompilerMessage &message) {
  QString fileName;
  int line = 0;
  if (!MessageTarget(message, &fileName, &line)) return;
  Q_EMIT MessageTargetActivated(fileName, line);
  RememberPlace();
  FMainFrame->OpenAtLine(fileName, line, message.Column);
  RememberDiskState(FMainFrame->ActiveEditor());
  UpdateActionStates();
}

void TqvMainForm::ShowCompileMarks(bool show) {
  // The errors, warnings and notes by the file they name; each name is looked up once, and only
  // names that an open editor's file bears.
  QSet<QString> openNames;
  for (int i = 0; show && i < FMainFrame->EditorCount(); ++i)
    openNames.insert(QFileInfo(FMainFrame->EditorAt(i)->FileName()).fileName().toLower());
  QHash<QString, QList<TorlCompileMark>> byFile;
  QHash<QString, QString> files;
  const TorlCompilerMessageModel *messages = FBuildSession->Messages();
  for (qsizetype row = 0; !openNames.isEmpty() && row < messages->Count(); ++row) {
    const TorlCompilerMessage &message = messages->Row(row).Message;
    TorlCompileMark mark;
    switch (message.Kind) {
    case TorlCompilerMessageKind::Fatal:
    case TorlCompilerMessageKind::Error:
      mark.Kind = TorlCompileMark::Error;
      break;
    case TorlCompilerMessageKind::Warning:
      mark.Kind = TorlCompileMark::Warning;
      break;
    case TorlCompilerMessageKind::Note:
      mark.Kind = TorlCompileMark::Note;
      break;
    default:
      continue;
    }
    if (message.FileName.isEmpty() || message.Line < 1) continue;
    if (!openNames.contains(QFileInfo(message.FileName).fileName().toLower())) continue;
    auto file = files.constFind(message.FileName);
    if (file == files.constEnd()) {
      QString path;
      int line = 0;
      file = files.insert(message.FileName, MessageTarget(message, &path, &line)
                                                ? QFileInfo(path).canonicalFilePath()
                                                : QString());
    }
    if (file->isEmpty()) continue;
    mark.Line = message.Line;
    mark.Column = message.Column;
    mark.Text = messages->Row(row).Line;
    byFile[*file].append(mark);
  }
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    auto *code = qobject_cast<TorlSynCodeEditorFrame *>(FMainFrame->EditorAt(i));
    if (!code || !code->Editor) continue;
    const QString file =
        code->FileName().isEmpty() ? QString() : QFileInfo(code->FileName()).canonicalFilePath();
    TorlCompileMarks::Of(code->Editor)
        ->SetMarks(file.isEmpty() ? QList<TorlCompileMark>() : byFile.value(file));
  }
}

QStringList TqvMainForm::CompileModeArguments() const {
  QStringList arguments;
  // The arguments are what the command line's text means, without a shell: a stored line such as
  // "-Fu"my units"" or "-O2 -Xs" splits as the command line would.
  if (Project)
    if (const TqvFreePascalCompileMode *mode = Project->CompileModes()->Current())
      for (const QString &line : *mode)
        arguments += QProcess::splitCommand(line.trimmed());
  return arguments;
}

bool TqvMainForm::IsProjectFile(const QString &file) const {
  if (!Project) return false;
  QStringList folders = UnitFolders() + SearchPathFolders();
  folders.prepend(Project->ProjectFolder());
  const QString path = QFileInfo(file).absoluteFilePath();
  for (const QString &folder : folders)
    if (path.startsWith(QDir::cleanPath(folder) + u'/')) return true;
  return false;
}

QStringList TqvMainForm::UnitFolders() const {
  QStringList folders;
  if (!Project) return folders;
  const QDir projectFolder(Project->ProjectFolder());
  for (const QString &word : CompileModeArguments())
    if (word.startsWith(QLatin1String("-Fu")) || word.startsWith(QLatin1String("-Fi")))
      if (const QString folder = word.mid(3); !folder.isEmpty())
        folders << projectFolder.absoluteFilePath(folder);
  return folders;
}

QStringList TqvMainForm::SearchPathFolders() const {
  QStringList folders;
  if (!Project || !Settings()) return folders;
  // A relative folder is taken in the project folder, as the compiler (started there) would.
  const QDir projectFolder(Project->ProjectFolder());
  for (const QString &folder : SplitSearchPath(Settings()->Read(QvSetting::SearchPath)))
    folders << QDir::cleanPath(projectFolder.absoluteFilePath(folder.trimmed()));
  return folders;
}

QStringList TqvMainForm::SearchPathSwitches() const {
  QStringList switches;
  for (const QString &folder : SearchPathFolders())
    switches << QStringLiteral("-Fu") + folder << QStringLiteral("-Fi") + folder;
  return switches;
}

void TqvMainForm::ClearProjectMessages() {
  if (IsCompiling) return;
  FBuildSession->Clear();
  ShowCompileMarks(false);
  FRunEnabled = false;
  UpdateCompileStatus();
}

void TqvMainForm::UpdateCompileStatus() {
  static const QChar Spinner[] = {u'\u25D0', u'\u25D3', u'\u25D1', u'\u25D2'};
  const int errors = ErrorCount(), warnings = WarningCount();
  if (!IsCompiling && errors == 0 && warnings == 0) {
    StatusRightText()->setText(QStringLiteral(" "));
    return;
  }
  const QString counts = (errors == 1 ? tr("1 error") : tr("%1 errors").arg(errors)) + QStringLiteral(", ") +
                         (warnings == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings));
  StatusRightText()->setText(IsCompiling ? QString(Spinner[FBusyStep % 4]) + QLatin1Char(' ') + counts
                                         : counts);
}

bool TqvMainForm::actRunExecute() {
  // One key acts by state: Continue while a session is paused.
  if (DebugPaused()) {
    FDebugger->Continue();
    return true;
  }
  if (IsDebugging()) return false;
  // With a breakpoint to stop at, the user wants it to stop there: the program runs under the
  // debugger, as Start Debugging runs it.
  if (HasEnabledBreakpoint()) {
    const bool started =
        StartDebugSession(int(TorlDebugController::TStartMode::RunToBreakpoint), QString(), 0);
    if (started)
      SetStatusText(tr("A breakpoint is set: %1 runs under the debugger to the first one.")
                        .arg(QFileInfo(Project->FileName).fileName()));
    return started;
  }
  // The compiler skips what is up to date; the program starts once the compile has succeeded.
  FRunAfterCompile = StartCompile(false);
  return FRunAfterCompile;
}

bool TqvMainForm::RunLinkedProgram() {
  if (!Project || IsCompiling) return false;
  const QString file = LinkedFilePath();
  if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
  TorlRunRequest request;
  request.Program = QFileInfo(file).absoluteFilePath();
  request.Parameters = Project->Options()->Parameters;
  request.RunFolder = Project->Options()->RunDirectory;
  request.BaseFolder = Project->ProjectFolder();
  request.Console = !TorlProgramRunner::IsGuiProgramFile(Project->FileName);
  if (Core()) request.ScriptName = Core()->Identity.RunScriptName;
  // Without a terminal emulator a console program's output would be seen nowhere: the panel shows it.
  TorlTerminal terminal;
  bool started = false;
  if (Project->Options()->InOutputPanel || (request.Console && !TorlProgramRunner::FindTerminal(terminal))) {
    started = RunInOutputPanel(request);
  } else {
    const TorlRunResult result = TorlProgramRunner::Run(request);
    SetStatusText(result.StatusText);
    started = result.Started;
  }
  if (started)
    SetStatusText(StatusText()->text() + u' ' + tr("(No breakpoint is set: it runs without the debugger.)"));
  return started;
}

void TqvMainForm::actStopExecute() {
  if (IsCompiling) {
    FBuildSession->Stop();
    return;
  }
  if (FDebugger && FDebugger->IsActive()) {
    FDebugger->Stop();
    return;
  }
  if (ProgramRunsInOutputPanel()) FOutputProcess->Stop();
}

void TqvMainForm::GotoMessage(bool forward) {
  TorlCompilerMessageModel *messages = FBuildSession->Messages();
  messages->Flush();
  const int count = messages->rowCount();
  if (count == 0) return;
  QTableView *list = FMessagesPanel->MessageList();
  const int current = list->currentIndex().isValid() ? list->currentIndex().row() : (forward ? -1 : count);
  for (int step = 1; step <= count; ++step) {
    const int row = forward ? current + step : current - step;
    if (row < 0 || row >= count) break;
    const TorlCompilerMessage &message = messages->Row(row).Message;
    if (message.Kind != TorlCompilerMessageKind::Error && message.Kind != TorlCompilerMessageKind::Fatal &&
        message.Kind != TorlCompilerMessageKind::Warning)
      continue;
    if (FMessagesPanel->isHidden()) SetMessagesPanelVisible(true);
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
    JumpToMessage(message);
    return;
  }
  QApplication::beep();
}

bool TqvMainForm::eventFilter(QObject *watched, QEvent *event) {
  // The panel's own close button: the View command follows.
  if (watched == FMessagesPanel && event->type() == QEvent::Close)
    QTimer::singleShot(0, this, [this]() { SetMessagesPanelVisible(false); });
  return TorlBaseMainForm::eventFilter(watched, event);
}
