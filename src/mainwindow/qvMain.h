#pragma once
// The program's main window.

#include <QHash>
#include "ui/zphMainForm.h"

#include <QMutex>
#include <QStringList>
#include <functional>
#include <memory>

class TqvFreePascalProject;
class TorlBackgroundCompilation;
class TorlCompilerMessagesPanel;

class TqvMainForm : public TZephrinMainForm {
  Q_OBJECT
public:
  explicit TqvMainForm(QWidget *parent = nullptr);
  ~TqvMainForm() override;

  // The open project; at most one.
  std::unique_ptr<TqvFreePascalProject> Project;

  // ---- Compiling and building (qvMainBuild.cpp) ----

  // Opens the project named by fileName without showing output, builds it and returns when the
  // build has ended; true when it succeeded. Every output line is also written to standard output
  // as it arrives, and a failure to standard error.
  bool BuildProject(const QString &fileName);
  // The common part of Compile and Build: starts the compiler on the background compilation and
  // returns at once; false when nothing was started (no project, no compiler path).
  bool StartCompile(bool buildAll);
  // The job body; runs on the background compilation's worker.
  void CompileJob();
  // Runs the compiler once, posting its lines; true when its exit code was 0. Worker thread.
  bool CompileProject(bool buildAll);
  // Listener of the invoker's line event: only complete lines count.
  void CompilerOutputLine(const QString &line, bool complete);
  // The job's end, on the main thread.
  void CompileJobEnded();
  // A double-clicked message line: emits MessageTargetActivated when it names a source file that
  // can be found.
  void JumpToMessage(const QString &text);
  // The source file and line a message line points to, looked up the way JumpToMessage does; false
  // when the line names no position or the file cannot be found.
  bool MessageTarget(const QString &text, QString *fileName, int *line) const;

  // The produced file named by LinkedFile; a relative name is taken in the project folder, where
  // the compiler ran. Empty when nothing was linked.
  QString LinkedFilePath() const;
  // Run is offered after a compile that linked a file with the host's executable extension
  // (".exe" on Windows, none elsewhere).
  bool RunEnabled() const { return FRunEnabled && !IsCompiling; }
  // The compile commands (Compile, Build, Run, Close Project) are available only when no compile runs.
  bool CompileCommandsEnabled() const { return !IsCompiling; }

  TorlCompilerMessagesPanel *MessagesPanel() const { return FMessagesPanel; }
  TorlBackgroundCompilation *Compilation() const { return FCompilation.get(); }

  // The compiler, as stored under Compiler/Path.
  QString CompilerPath;
  // The produced file as named by the compiler's "Linking " line of the last compile.
  QString LinkedFile;
  bool IsCompiling = false;
  bool BuildAll = false;
  QString LastFailureText;
  // Asked when a compile starts without a compiler path (the Set Compiler Path dialog); answers
  // whether CompilerPath was set.
  std::function<bool()> OnCompilerPathWanted;

Q_SIGNALS:
  // IsCompiling or RunEnabled changed: the window refreshes its commands.
  void CompileStateChanged();
  // A message line was activated that points to this file and line.
  void MessageTargetActivated(const QString &fileName, int line);

private:
  void InitCompilation();
  void PostCompileLine(const QString &line);

  struct TCompileCommand {
    QString Program;
    QStringList Arguments;
    QString WorkingFolder;
    QString Text; // the command line as shown
  };
  TCompileCommand MakeCompileCommand(bool buildAll) const;

  TorlCompilerMessagesPanel *FMessagesPanel = nullptr;
  std::unique_ptr<TorlBackgroundCompilation> FCompilation;
  TCompileCommand FCompileCommand;
  bool FCompileAnswered = false;
  bool FCompileSucceeded = false;
  bool FRunEnabled = false;
  bool FMessagesPanelShown = false;
  // Set while a build from the command line runs.
  bool FEchoOutput = false;
  // Source files the last compile named in its "Compiling " lines, by bare file name (lower case):
  // the compiler's messages name a unit in a sub-folder without its folder.
  QHash<QString, QString> FCompiledFiles;
  mutable QMutex FCompiledFilesLock;
};
