// The main window's compile routine: Compile, Build and the "-build" command line.

#include "mainwindow/qvMain.h"
#include "core/qvSettingKeys.h"

#include "compilation/orlBackgroundCompilation.h"
#include "compilation/orlCompilerInvoker.h"
#include "compilation/orlCompilerMessageParser.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlAdvancedCore.h"
#include "run/orlProgramRunner.h"
#include "compilation/orlTerminationSignals.h"
#include "editing/orlEditorFrame.h"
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
#include <QListView>
#include <QTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

namespace {
void WriteLine(std::FILE *stream, const QString &line) {
  const QByteArray bytes = line.toLocal8Bit() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

// From the last dot of the file name on, dot included; "" without one.
QString ExtractFileExt(const QString &path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

// "There were 1 errors compiling module, stopping", "Compilation aborted", "/usr/bin/ppcx64 returned
// an error exitcode": the lines with which the compiler ends a failed compile.
bool IsClosingFailureLine(const QString &text) {
  return (text.startsWith(QLatin1String("There were ")) &&
          text.contains(QLatin1String(" compiling module"))) ||
         text == QLatin1String("Compilation aborted") ||
         text.endsWith(QLatin1String("returned an error exitcode"));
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
  connect(FMessagesPanel, &TorlCompilerMessagesPanel::MessageDblClick, this,
          [this](const QString &line) { Guarded([this, &line]() { JumpToMessage(line); }); });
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

  FCompilation = std::make_unique<TorlBackgroundCompilation>();
  FCompilation->MessagesPanel = FMessagesPanel;
  FCompilation->OnExecute = [this]() { CompileJob(); };
  FCompilation->OnTerminated = [this]() { CompileJobEnded(); };
}

TqvMainForm::TCompileCommand TqvMainForm::MakeCompileCommand(bool buildAll) const {
  TCompileCommand command;
  const QString mainFile = QFileInfo(Project->FileName).absoluteFilePath();
  const QString switches = Project->GetCompileModeSwitches(Project->Options()->CompileMode);
  command.Program = CompilerPath;
  command.WorkingFolder = Project->ProjectFolder();
  command.Text = QLatin1Char('"') + CompilerPath + QStringLiteral("\" ") + switches +
                 (buildAll ? QStringLiteral(" -B") : QString()) + QStringLiteral(" \"") + mainFile +
                 QLatin1Char('"');
  command.Arguments = CompileModeArguments();
  if (buildAll) command.Arguments << QStringLiteral("-B");
  command.Arguments << mainFile;
  return command;
}

bool TqvMainForm::StartCompile(bool buildAll) {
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
  FCompileAnswered = false;
  FCompileSucceeded = false;
  LastFailureText.clear();
  if (FCompilation->MessagesPanel) {
    FMessagesPanel->Clear();
    if (FMessagesPanel->isHidden()) SetMessagesPanelVisible(true);
  }
  FErrorCount = 0;
  FWarningCount = 0;
  FBusyStep = 0;
  FBusyTimer->start();
  UpdateCompileStatus();
  Q_EMIT CompileStateChanged();

  // Everything the worker needs is taken from the project here, on the main thread.
  FCompileCommand = MakeCompileCommand(buildAll);
  ApplyDebugBuild(FCompileCommand);
  {
    QMutexLocker lock(&FCompiledFilesLock);
    FCompiledFiles.clear();
  }
  FCompilation->Start();
  return true;
}

bool TqvMainForm::SaveEditorsForCompile() {
  // The compiler reads the files on disk. Changes another program made there are taken in first,
  // then what the editors show is written.
  CheckFilesChangedOnDisk();
  for (int i = 0; i < FMainFrame->EditorCount(); ++i) {
    TorlEditorFrame *editor = FMainFrame->EditorAt(i);
    // An untitled editor is no file of the project.
    if (!editor->Modified() || editor->FileName().isEmpty()) continue;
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

void TqvMainForm::CompileJob() {
  FCompileSucceeded = CompileProject();
  FCompileAnswered = true;
}

void TqvMainForm::PostCompileLine(const QString &line) {
  if (FEchoOutput) WriteLine(stdout, line);
  FCompilation->PostLine(line);
}

bool TqvMainForm::CompileProject() {
  LinkedFile.clear();
  PostCompileLine(FCompileCommand.Text);

  TorlCompilerInvoker::OnCompilerLine = [this](const QString &line, bool complete) {
    CompilerOutputLine(line, complete);
  };
  QString startError;
  int endSignal = 0;
  // The compiler runs in the project folder; the program's own current folder is left alone.
  const int exitCode = TorlCompilerInvoker::Execute(FCompileCommand.Program, FCompileCommand.Arguments,
                                                    FCompileCommand.WorkingFolder, FCompileCommand.Text,
                                                    &startError, &endSignal);
  if (!startError.isEmpty()) {
    PostCompileLine(startError);
    LastFailureText = startError;
  } else if (endSignal != 0 && !TorlCompilerInvoker::StopRequested()) {
    // A crash is not an exit code: say which signal ended the compiler, in the panel too.
    LastFailureText = QFileInfo(FCompileCommand.Program).fileName() + QStringLiteral(" was ended by ") +
                      SignalDescription(endSignal);
    PostCompileLine(LastFailureText);
  } else if (exitCode != 0) {
    LastFailureText = tr("%1 exited with code %2")
                          .arg(QFileInfo(FCompileCommand.Program).fileName(), QString::number(exitCode));
  }

  // A relative name is taken in the folder the compiler ran in.
  const QString linked = LinkedFile.isEmpty() || QFileInfo(LinkedFile).isAbsolute()
                             ? LinkedFile
                             : FCompileCommand.WorkingFolder + LinkedFile;
  if (!linked.isEmpty() && QFileInfo(linked).isFile())
    PostCompileLine(tr("Size = %1 bytes").arg(FileSizeText(linked)));
  return exitCode == 0 && endSignal == 0;
}

void TqvMainForm::CompilerOutputLine(const QString &line, bool complete) {
  if (!complete) return;
  PostCompileLine(line);
  // Every error and fatal error counts; the compiler's closing lines, which only repeat that the
  // compile failed, count only when no error came before them.
  const TorlCompilerMessage message = TorlCompilerMessageParser::Parse(line);
  if (message.Kind == TorlCompilerMessageKind::Error || message.Kind == TorlCompilerMessageKind::Fatal) {
    if (!IsClosingFailureLine(message.Text) || FErrorCount == 0) ++FErrorCount;
  } else if (message.Kind == TorlCompilerMessageKind::Warning) {
    ++FWarningCount;
  }
  // Verbose output (-vr, -va) stamps the time before the line; the produced file is still named.
  const QStringView text = TorlCompilerMessageParser::WithoutTimeStamp(line);
  if (text.left(8).compare(QLatin1String("Linking "), Qt::CaseInsensitive) == 0) {
    LinkedFile = text.mid(8).toString();
    return;
  }
  if (text.startsWith(u"Compiling ")) {
    const QString name = text.mid(10).toString();
    QMutexLocker lock(&FCompiledFilesLock);
    FCompiledFiles.insert(QFileInfo(name).fileName().toLower(),
                          QDir::cleanPath(QDir(FCompileCommand.WorkingFolder).absoluteFilePath(name)));
  }
}

void TqvMainForm::CompileJobEnded() {
  const bool runAfter = FRunAfterCompile;
  FRunAfterCompile = false;
  IsCompiling = false;
  FBusyTimer->stop();
  UpdateCompileStatus();
  FRunEnabled = !LinkedFile.isEmpty() &&
                ExtractFileExt(LinkedFile).compare(HostExecutableExtension(), Qt::CaseInsensitive) == 0;
  if (Project) StatusText()->setText(Project->FileName);
  Q_EMIT CompileStateChanged();

  // A debug session waits for its build.
  DebugCompileEnded(FCompileAnswered && FCompileSucceeded && !FCompilation->Stopped());
  // A stopped compile is no failure to report: the panel (or, building from the command line, the
  // standard output) says it was stopped.
  if (FCompilation->Stopped()) {
    if (FEchoOutput) WriteLine(stdout, TorlBackgroundCompilation::StoppedText());
    return;
  }
  if (FCompileAnswered && !FCompileSucceeded) {
    // Without a display the box itself writes the text to standard error.
    if (FEchoOutput && !IsHeadless()) WriteLine(stderr, LastFailureText);
    ShowError(LastFailureText);
    return;
  }
  if (runAfter && FCompileAnswered) {
    if (FRunEnabled)
      RunLinkedProgram();
    else
      MessageDialog(tr("There is nothing to run: the compiler linked no program."), mtInformation, mbOKOnly);
  }
}

bool TqvMainForm::BuildProject(const QString &fileName) {
  TorlCompilerMessagesPanel *panel = FMessagesPanel;
  FCompilation->MessagesPanel = nullptr;
  struct Restore {
    TqvMainForm *form;
    TorlCompilerMessagesPanel *panel;
    ~Restore() {
      form->FCompilation->MessagesPanel = panel;
      form->FEchoOutput = false;
    }
  } restore{this, panel};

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
    FCompilation->Stop();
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
  return interrupted == 0 && !FCompilation->Stopped() && FCompileAnswered && FCompileSucceeded;
}

QString TqvMainForm::LinkedFilePath() const {
  if (LinkedFile.isEmpty()) return QString();
  if (QFileInfo(LinkedFile).isAbsolute() || !Project) return LinkedFile;
  return Project->ProjectFolder() + LinkedFile;
}

bool TqvMainForm::MessageTarget(const QString &text, QString *fileName, int *line) const {
  QString name;
  int number = 0;
  const TorlCompilerMessage message = TorlCompilerMessageParser::Parse(text);
  if (!message.FileName.isEmpty()) {
    name = message.FileName;
    number = message.Line;
  } else {
    const TorlMessageTarget target = TorlCompilerMessageParser::Target(text);
    if (!target.Found || target.FileName.isEmpty()) return false;
    name = target.FileName;
    number = target.Line;
  }

  QStringList candidates;
  if (QFileInfo(name).isAbsolute()) {
    candidates << name;
  } else {
    {
      QMutexLocker lock(&FCompiledFilesLock);
      const auto compiled = FCompiledFiles.constFind(QFileInfo(name).fileName().toLower());
      if (compiled != FCompiledFiles.constEnd() && !name.contains(QLatin1Char('/')))
        candidates << compiled.value();
    }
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
  QString fileName;
  int line = 0;
  if (!MessageTarget(text, &fileName, &line)) return;
  Q_EMIT MessageTargetActivated(fileName, line);
  const TorlCompilerMessage message = TorlCompilerMessageParser::Parse(text);
  FMainFrame->OpenAtLine(fileName, line, message.FileName.isEmpty() ? 0 : message.Column);
  RememberDiskState(FMainFrame->ActiveEditor());
  UpdateActionStates();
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

void TqvMainForm::ClearProjectMessages() {
  if (IsCompiling) return;
  FMessagesPanel->Clear();
  FErrorCount = 0;
  FWarningCount = 0;
  LinkedFile.clear();
  FRunEnabled = false;
  {
    QMutexLocker lock(&FCompiledFilesLock);
    FCompiledFiles.clear();
  }
  UpdateCompileStatus();
}

void TqvMainForm::UpdateCompileStatus() {
  static const QChar Spinner[] = {u'\u25D0', u'\u25D3', u'\u25D1', u'\u25D2'};
  if (!IsCompiling && FErrorCount == 0 && FWarningCount == 0) {
    StatusRightText()->setText(QStringLiteral(" "));
    return;
  }
  const int errors = FErrorCount.load(), warnings = FWarningCount.load();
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
  // The compiler skips what is up to date; the program starts once the compile has succeeded.
  FRunAfterCompile = StartCompile(false);
  return FRunAfterCompile;
}

bool TqvMainForm::RunLinkedProgram() {
  if (!Project || IsCompiling) return false;
  QString file = LinkedFile;
  if (!QFileInfo(file).isFile()) file = Project->ProjectFolder() + LinkedFile;
  if (LinkedFile.isEmpty() || !QFileInfo(file).isFile()) return false;
  TorlRunRequest request;
  request.Program = QFileInfo(file).absoluteFilePath();
  request.Parameters = Project->Options()->Parameters;
  request.RunFolder = Project->Options()->RunDirectory;
  request.BaseFolder = Project->ProjectFolder();
  request.Console = !TorlProgramRunner::IsGuiProgramFile(Project->FileName);
  if (Core()) request.ScriptName = Core()->Identity.RunScriptName;
  const TorlRunResult result = TorlProgramRunner::Run(request);
  SetStatusText(result.StatusText);
  return result.Started;
}

void TqvMainForm::actStopExecute() {
  if (IsCompiling) {
    FCompilation->Stop();
    return;
  }
  if (FDebugger && FDebugger->IsActive()) FDebugger->Stop();
}

void TqvMainForm::GotoMessage(bool forward) {
  FMessagesPanel->FlushLines();
  const QStringList lines = FMessagesPanel->Lines();
  if (lines.isEmpty()) return;
  QListView *list = FMessagesPanel->MessageList();
  const int count = int(lines.size());
  const int current = list->currentIndex().isValid() ? list->currentIndex().row() : (forward ? -1 : count);
  for (int step = 1; step <= count; ++step) {
    const int row = forward ? current + step : current - step;
    if (row < 0 || row >= count) break;
    const TorlCompilerMessageKind kind = TorlCompilerMessageParser::Parse(lines.at(row)).Kind;
    if (kind != TorlCompilerMessageKind::Error && kind != TorlCompilerMessageKind::Fatal &&
        kind != TorlCompilerMessageKind::Warning)
      continue;
    if (FMessagesPanel->isHidden()) SetMessagesPanelVisible(true);
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
    JumpToMessage(lines.at(row));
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
