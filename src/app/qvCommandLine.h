#pragma once
// The program's command line as a Linux program answers it: the switch table, --help, --version,
// and what an unknown switch does.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TqvSwitch {
  QString Name;        // "-build"
  QString Argument;    // "[project_full_path]", empty when the switch takes none
  QString Description; // one line
};

// Every switch the program knows, in the order --help lists them.
const QList<TqvSwitch> &CommandLineSwitches();
// The program name as the command line and its help show it.
inline const QString ProgramName = QStringLiteral("quorvel");
// "Quorvel 3.1".
QString VersionText();
// The text --help prints: usage, the switch table and where the program keeps its files.
QString CommandLineHelp();

// What the first argument asks for before anything starts.
enum class TqvEarlyAction {
  Start,         // start as usual
  Help,          // print the help, exit 0
  Version,       // print the version, exit 0
  UnknownSwitch, // a "-" word that is no switch and no existing file
};
TqvEarlyAction ExamineCommandLine(const QStringList &arguments);

// Handles --help, --version and an unknown switch at the very start, before the application
// object exists. Answers the exit code when the run ends here: --help and --version print to
// standard output and answer 0; an unknown switch is named on standard error and answers 2 when
// there is no display (an invisible window could never be closed), else the window starts anyway.
std::optional<int> HandleEarlyCommandLine(int argc, char **argv);
// Whether a window can be shown: a display is named and Qt is not told to run off screen.
bool HasDisplay();
