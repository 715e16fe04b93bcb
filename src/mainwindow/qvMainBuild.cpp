// The main window's compile routine: Compile, Build and the "-build" command line.

#include "mainwindow/qvMain.h"

#include "compilation/orlBackgroundCompilation.h"
#include "compilation/orlCompilerInvoker.h"
#include "compilation/orlCompilerMessageParser.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlSettings.h"
#include "core/qvCore.h"
#include "freepascal/qvFreePascal.h"
#include "ui/zphControls.h"
#include "ui/zphHeadless.h"
#include "ui/zphMessages.h"

#include <QDir>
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

QString HostExecutableExtension() {
#ifdef Q_OS_WIN
  return QStringLiteral(".exe");
#else
  return QString();
#endif
}
} // namespace

void TqvMainForm::InitCompilation() {
  FMessagesPanel = new TorlCompilerMessagesPanel(this);
  addDockWidget(Qt::BottomDockWidgetArea, FMessagesPanel);
  FMessagesPanel->hide();
  connect(FMessagesPanel, &TorlCompilerMessagesPanel::MessageDblClick, this, &TqvMainForm::JumpToMessage);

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
  // The arguments are what the command line's text means, without a shell: a stored line such as
  // "-Fu"my units"" or "-O2 -Xs" splits as the command line would.
  if (const TqvFreePascalCompileMode *mode = Project->CompileModes()->Current())
    for (const QString &line : *mode)
      command.Arguments += QProcess::splitCommand(line.trimmed());
  if (buildAll) command.Arguments << QStringLiteral("-B");
  command.Arguments << mainFile;
  return command;
}

bool TqvMainForm::StartCompile(bool buildAll) {
  if (!Project || IsCompiling) return false;
  if (CompilerPath.isEmpty() && Core && Core->Settings())
    CompilerPath =
        Core->Settings()->ReadString(QStringLiteral("Compiler"), QStringLiteral("Path"), QString());
  if (CompilerPath.isEmpty() && OnCompilerPathWanted) OnCompilerPathWanted();
  if (CompilerPath.isEmpty()) {
    StatusText()->setText(tr("Nothing was compiled: the compiler path is not set."));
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
    if (FMessagesPanel->isHidden()) {
      FMessagesPanel->show();
      FMessagesPanel->raise();
      // A dock's size is set through its window; the panel opens 150 pixels high the first time.
      if (!FMessagesPanelShown) resizeDocks({FMessagesPanel}, {150}, Qt::Vertical);
    }
    FMessagesPanelShown = true;
  }
  Q_EMIT CompileStateChanged();

  // Everything the worker needs is taken from the project here, on the main thread.
  FCompileCommand = MakeCompileCommand(buildAll);
  {
    QMutexLocker lock(&FCompiledFilesLock);
    FCompiledFiles.clear();
  }
  FCompilation->Start();
  return true;
}

void TqvMainForm::CompileJob() {
  FCompileSucceeded = CompileProject(BuildAll);
  FCompileAnswered = true;
}

void TqvMainForm::PostCompileLine(const QString &line) {
  if (FEchoOutput) WriteLine(stdout, line);
  FCompilation->PostLine(line);
}

bool TqvMainForm::CompileProject(bool buildAll) {
  Q_UNUSED(buildAll); // the command was made for it when the compile started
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
  } else if (endSignal != 0) {
    // A crash is not an exit code: say which signal ended the compiler, in the panel too.
    LastFailureText = QFileInfo(FCompileCommand.Program).fileName() + QStringLiteral(" was ended by ") +
                      SignalDescription(endSignal);
    PostCompileLine(LastFailureText);
  } else if (exitCode != 0) {
    LastFailureText = QFileInfo(FCompileCommand.Program).fileName() + QStringLiteral(" exited with code ") +
                      QString::number(exitCode);
  }

  // A relative name is taken in the folder the compiler ran in.
  const QString linked = LinkedFile.isEmpty() || QFileInfo(LinkedFile).isAbsolute()
                             ? LinkedFile
                             : FCompileCommand.WorkingFolder + LinkedFile;
  if (!linked.isEmpty() && QFileInfo(linked).isFile())
    PostCompileLine(QStringLiteral("Size = ") + FileSizeText(linked) + QStringLiteral(" bytes"));
  return exitCode == 0 && endSignal == 0;
}

void TqvMainForm::CompilerOutputLine(const QString &line, bool complete) {
  if (!complete) return;
  PostCompileLine(line);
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
  IsCompiling = false;
  FRunEnabled = !LinkedFile.isEmpty() &&
                ExtractFileExt(LinkedFile).compare(HostExecutableExtension(), Qt::CaseInsensitive) == 0;
  if (Project) StatusText()->setText(Project->FileName);
  Q_EMIT CompileStateChanged();

  if (FCompileAnswered && !FCompileSucceeded) {
    // Without a display the box itself writes the text to standard error.
    if (FEchoOutput && !IsHeadless()) WriteLine(stderr, LastFailureText);
    ShowError(LastFailureText);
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
  if (CompilerPath.isEmpty() && Core && Core->Settings())
    CompilerPath =
        Core->Settings()->ReadString(QStringLiteral("Compiler"), QStringLiteral("Path"), QString());
  if (CompilerPath.isEmpty() && !FindFreePascalCompiler(CompilerPath)) {
    WriteLine(stderr, tr("Cannot build \"%1\": no compiler path is set (Compiler/Path) and no FreePascal "
                         "compiler was found.")
                          .arg(fileName));
    return false;
  }

  FEchoOutput = true;
  if (!StartCompile(true)) return false;
  QEventLoop loop;
  connect(this, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
    if (!IsCompiling) loop.quit();
  });
  if (IsCompiling) loop.exec();
  return FCompileAnswered && FCompileSucceeded;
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
  if (MessageTarget(text, &fileName, &line)) Q_EMIT MessageTargetActivated(fileName, line);
}
