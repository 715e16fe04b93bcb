#pragma once
// Starts a built program: from an argument list (never through a shell), in its run folder, with the
// process environment. A console program opens in a terminal emulator that stays open after the
// program ends until a key is pressed, so its output can be read; without a terminal emulator it is
// started on its own and the answer says so.

#include <QString>
#include <QStringList>

struct TorlRunRequest {
  QString Program;    // the built program
  QString Parameters; // as typed: split into words as a POSIX shell splits them
  QString RunFolder;  // empty: the program's folder; a relative one is taken from BaseFolder
  QString BaseFolder; // the project's folder; empty: the program's folder
  bool Console = true;
  QString ScriptName; // $0 of the script that waits in a terminal, seen in process lists
};

// What is started: Program with Arguments in WorkingFolder.
struct TorlRunCommand {
  QString Program;
  QStringList Arguments;
  QString WorkingFolder;
  QString Terminal; // the terminal emulator used; empty when the program is started on its own
};

struct TorlRunResult {
  bool Started = false;
  qint64 ProcessId = 0;
  // For the status bar: what was started, or why nothing was.
  QString StatusText;
};

// A terminal emulator: its program and the arguments that come before the command it runs.
struct TorlTerminal {
  QString Program;
  QStringList CommandPrefix;
};

class TorlProgramRunner {
public:
  // The first terminal emulator found: $TERMINAL (split into words; the command follows "-e"),
  // x-terminal-emulator, then a few common ones, looked up on PATH. False when there is none.
  static bool FindTerminal(TorlTerminal &terminal);
  // The command that runs the request, without starting anything; false and an error text when the
  // program or run folder is missing or the parameters cannot be split.
  static bool Prepare(const TorlRunRequest &request, TorlRunCommand &command, QString *error);
  // Prepares and starts the command detached from this program.
  static TorlRunResult Run(const TorlRunRequest &request);

  // The shell text a terminal runs: it changes to the folder given as its first positional
  // parameter, runs the rest of them as the command, reports the exit code and waits for a key.
  // The program, its arguments and the folder only ever travel as positional parameters.
  static QString WaitWrapperScript();

  // Whether a program's main source says {$APPTYPE GUI} (the last APPTYPE directive counts; text
  // in comments and strings does not).
  static bool IsGuiProgramSource(const QByteArray &source);
  // The same for a file; a file that cannot be read counts as a console program.
  static bool IsGuiProgramFile(const QString &fileName);
};
