/*
 * Turns a run request into a command and starts it detached. Prepare checks the program file,
 * splits the parameters into words and resolves the run folder. On non-Windows systems, for a
 * console request, it wraps the program in a terminal emulator found by FindTerminal; that
 * emulator runs /bin/sh with WaitWrapperScript, and the folder, program and arguments are passed
 * as positional parameters. Run calls Prepare, starts the command with QProcess::startDetached and
 * picks a status text for each outcome. IsGuiProgramSource scans source bytes for an APPTYPE
 * directive, skipping comments and strings.
 */
#include "run/orlProgramRunner.h"

#include "run/orlShellWords.h"
#include "core/orlException.h"
#include "core/orlFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString Tr(const char *text) {
  return QCoreApplication::translate("orlProgramRunner", text);
}

// Terminal emulators tried after $TERMINAL, each with what comes before the command it runs.
struct TKnownTerminal {
  const char *Name;
  QStringList Prefix;
};

// Order matters: the first one found is used. kitty and foot take the command with no prefix.
const QList<TKnownTerminal> &KnownTerminals() {
  static const QList<TKnownTerminal> terminals = {
      {"x-terminal-emulator", {QStringLiteral("-e")}},
      {"gnome-terminal", {QStringLiteral("--")}},
      {"konsole", {QStringLiteral("-e")}},
      {"xfce4-terminal", {QStringLiteral("-x")}},
      {"mate-terminal", {QStringLiteral("-x")}},
      {"alacritty", {QStringLiteral("-e")}},
      {"kitty", {}},
      {"foot", {}},
      {"xterm", {QStringLiteral("-e")}},
  };
  return terminals;
}

QString FindProgram(const QString &name) {
  // A name containing a slash is a path and must be an existing executable file; a bare name is
  // looked up on PATH.
  if (name.contains(u'/')) {
    const QFileInfo info(name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(name);
}

bool IsWindowsHost() {
#ifdef Q_OS_WIN
  return true;
#else
  return false;
#endif
}

// The shell that runs the wait wrapper.
QString PosixShell() {
  return QStringLiteral("/bin/sh");
}

} // namespace

QString TorlProgramRunner::WaitWrapperScript() {
  // Fixed text: everything that varies arrives as "$1" (the folder) and "$@" (the command).
  return QStringLiteral(
      "cd -- \"$1\" || { printf '%s' 'Press any key to close.'; read -r _; exit 1; }\n"
      "shift\n"
      "\"$@\"\n"
      "status=$?\n"
      "printf '\\n[%s %d. %s]' 'The program ended with exit code' \"$status\" 'Press any key to close.'\n"
      "saved=$(stty -g 2>/dev/null)\n"
      "stty -icanon -echo min 1 time 0 2>/dev/null\n"
      "dd bs=1 count=1 >/dev/null 2>&1\n"
      "[ -n \"$saved\" ] && stty \"$saved\" 2>/dev/null\n"
      "exit \"$status\"\n");
}

bool TorlProgramRunner::FindTerminal(TorlTerminal &terminal) {
  const QString fromEnvironment = qEnvironmentVariable("TERMINAL").trimmed();
  if (!fromEnvironment.isEmpty()) {
    QStringList words;
    if (SplitShellWords(fromEnvironment, words) && !words.isEmpty()) {
      const QString program = FindProgram(words.takeFirst());
      if (!program.isEmpty()) {
        terminal.Program = program;
        // The words after the program are kept, with "-e" appended. Example: TERMINAL set to
        // "xterm -fa Mono" gives the resolved xterm with the prefix "-fa", "Mono", "-e". If the
        // first word cannot be found, the known list is tried instead.
        terminal.CommandPrefix = words << QStringLiteral("-e");
        return true;
      }
    }
  }
  for (const TKnownTerminal &known : KnownTerminals()) {
    const QString program = FindProgram(QString::fromLatin1(known.Name));
    if (program.isEmpty()) continue;
    terminal.Program = program;
    terminal.CommandPrefix = known.Prefix;
    return true;
  }
  return false;
}

bool TorlProgramRunner::Prepare(const TorlRunRequest &request, TorlRunCommand &command, QString *error) {
  const auto fail = [error](const QString &text) {
    if (error) *error = text;
    return false;
  };
  const QFileInfo program(request.Program);
  // The file check comes first, so a missing program is reported before any parameter error.
  if (request.Program.isEmpty() || !program.isFile())
    return fail(Tr("The program %1 does not exist.").arg(QDir::toNativeSeparators(request.Program)));

  QStringList arguments;
  QString splitError;
  // The parameters become separate argument words; they are never handed to a shell as a string.
  if (!SplitShellWords(request.Parameters, arguments, &splitError))
    return fail(Tr("The run parameters cannot be read: %1").arg(splitError));

  QString folder = request.RunFolder.trimmed();
  // Example: RunFolder "out" with BaseFolder "/p" becomes "/p/out"; with BaseFolder empty, it is
  // taken from the program's folder. An absolute RunFolder is used as it is.
  if (folder.isEmpty())
    folder = program.absolutePath();
  else if (QDir::isRelativePath(folder))
    folder = QDir(request.BaseFolder.isEmpty() ? program.absolutePath() : request.BaseFolder)
                 .absoluteFilePath(folder);
  if (!QFileInfo(folder).isDir())
    return fail(Tr("The run folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
  // The path is cleaned only after its existence has been checked.
  folder = QDir::cleanPath(folder);

  // The command is reset so that no field from an earlier use survives.
  command = TorlRunCommand();
  command.WorkingFolder = folder;
  TorlTerminal terminal;
#ifdef Q_OS_WIN
  // Windows gives a console program a console window of its own.
  const bool inTerminal = false;
#else
  const bool inTerminal = request.Console && FindTerminal(terminal);
#endif
  if (inTerminal) {
    command.Program = terminal.Program;
    command.Terminal = terminal.Program;
    command.Arguments = terminal.CommandPrefix;
    // sh -c takes the word after the script as $0, so ScriptName names the shell in process lists.
    // The folder becomes $1, and the program with its arguments becomes "$@" after the script's
    // shift.
    command.Arguments << PosixShell() << QStringLiteral("-c") << WaitWrapperScript() << request.ScriptName
                      << folder << program.absoluteFilePath() << arguments;
  } else {
    command.Program = program.absoluteFilePath();
    command.Arguments = arguments;
  }
  return true;
}

TorlRunResult TorlProgramRunner::Run(const TorlRunRequest &request) {
  TorlRunResult result;
  TorlRunCommand command;
  QString error;
  if (!Prepare(request, command, &error)) {
    result.StatusText = error;
    return result;
  }
  const QString name = QFileInfo(request.Program).fileName();
  // ProcessId is set by startDetached only when the start succeeds.
  result.Started =
      QProcess::startDetached(command.Program, command.Arguments, command.WorkingFolder, &result.ProcessId);
  // Checks run in this order: a failed start, then a terminal in use, then a console request on a
  // non-Windows host that found no terminal, and otherwise a plain start.
  if (!result.Started)
    result.StatusText = Tr("%1 could not be started.").arg(QDir::toNativeSeparators(command.Program));
  else if (!command.Terminal.isEmpty())
    result.StatusText = Tr("%1 runs in %2.").arg(name, QFileInfo(command.Terminal).fileName());
  else if (request.Console && !IsWindowsHost())
    result.StatusText = Tr("No terminal emulator found: %1 runs without a console window.").arg(name);
  else
    result.StatusText = Tr("%1 started.").arg(name);
  return result;
}

bool TorlProgramRunner::IsGuiProgramSource(const QByteArray &source) {
  bool gui = false;
  const qsizetype n = source.size();
  // A directive's text: after "{$" or "(*$", up to the comment's end.
  const auto directive = [&gui](QByteArray text) {
    text = text.simplified().toUpper();
    if (!text.startsWith("APPTYPE ")) return;
    // The value follows the 8 characters of "APPTYPE ". Example: "{$apptype gui}" gives "APPTYPE
    // GUI" and the value "GUI", so gui becomes true; a later "{$APPTYPE CONSOLE}" sets it back to
    // false.
    const QByteArray value = text.mid(8).trimmed();
    gui = value == "GUI";
  };
  qsizetype i = 0;
  while (i < n) {
    const char c = source[i];
    // A line comment runs to its line's end; any unterminated construct ends the scan at n.
    if (c == '/' && i + 1 < n && source[i + 1] == '/') {
      const qsizetype end = source.indexOf('\n', i);
      i = end < 0 ? n : end + 1;
    } else if (c == '\'') {
      const qsizetype end = source.indexOf('\'', i + 1);
      i = end < 0 ? n : end + 1;
    } else if (c == '{') {
      const qsizetype end = source.indexOf('}', i + 1);
      // Only a "{" followed directly by "$" is a directive; other brace comments are skipped
      // whole.
      if (i + 1 < n && source[i + 1] == '$') directive(source.mid(i + 2, (end < 0 ? n : end) - i - 2));
      i = end < 0 ? n : end + 1;
    } else if (c == '(' && i + 1 < n && source[i + 1] == '*') {
      const qsizetype end = source.indexOf("*)", i + 2);
      if (i + 2 < n && source[i + 2] == '$') directive(source.mid(i + 3, (end < 0 ? n : end) - i - 3));
      i = end < 0 ? n : end + 2;
    } else {
      ++i;
    }
  }
  return gui;
}

bool TorlProgramRunner::IsGuiProgramFile(const QString &fileName) {
  try {
    // A main file larger than this is no source a person wrote; it counts as a console program.
    return IsGuiProgramSource(ReadFileBytes(fileName, 64 * 1024 * 1024));
  } catch (const Exception &) {
    return false;
  }
}
