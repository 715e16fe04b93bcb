/*
 * Answers the command line before the application object exists, from one static switch table that
 * feeds both the --help text and the check of the first argument. ExamineCommandLine looks only at
 * the first argument, and HandleEarlyCommandLine turns its verdict into printed text and an exit
 * code, or lets start-up go on.
 */
#include "app/qvCommandLine.h"

#include <QFileInfo>
#include <cstdio>

const QList<TqvSwitch> &CommandLineSwitches() {
  // Built once on first call and returned by reference, so the table lives to the end of the
  // process.
  static const QList<TqvSwitch> switches{
      {QStringLiteral("-new"), QStringLiteral("[project_full_path]"),
       QStringLiteral("create a new file in the folder, then start the window")},
      {QStringLiteral("-build"), QStringLiteral("[project_full_path]"),
       QStringLiteral("build the project without the window; exit code 0 when it succeeded")},
      {QStringLiteral("-associate"), QStringLiteral("[.extension]"),
       QStringLiteral("open files with the extension in this program (desktop entry and MIME default)")},
      {QStringLiteral("-unassociate"), QStringLiteral("[.extension]"),
       QStringLiteral("undo -associate for the extension")},
      {QStringLiteral("--help"), QString(), QStringLiteral("print this help and exit")},
      {QStringLiteral("--version"), QString(), QStringLiteral("print the version and exit")},
  };
  return switches;
}

QString VersionText() {
  return QStringLiteral("Quorvel 3.1");
}

QString CommandLineHelp() {
  QString text = QStringLiteral("Usage: %1 [switch [argument] | file]\n\n").arg(ProgramName);
  // The first column is as wide as the longest trimmed "name argument" pair, here "-build
  // [project_full_path]" at 26 characters; trimming keeps switches without an argument free of a
  // trailing space.
  qsizetype width = 0;
  for (const TqvSwitch &s : CommandLineSwitches())
    width = std::max(width, (s.Name + QLatin1Char(' ') + s.Argument).trimmed().size());
  for (const TqvSwitch &s : CommandLineSwitches())
    text += QStringLiteral("  %1  %2\n")
                .arg((s.Name + QLatin1Char(' ') + s.Argument).trimmed().leftJustified(width), s.Description);
  text += QStringLiteral("  %1  %2\n")
              .arg(QStringLiteral("file").leftJustified(width),
                   QStringLiteral("open the project or source file in the window"));
  text +=
      QStringLiteral("\nSwitch names are matched without regard to case. The settings and recent files live\n"
                     "beside the executable, or in $XDG_CONFIG_HOME/quorvel when that folder cannot be "
                     "written.\n");
  return text;
}

TqvEarlyAction ExamineCommandLine(const QStringList &arguments) {
  const QString p1 = arguments.value(0);
  if (p1.compare(QLatin1String("--help"), Qt::CaseInsensitive) == 0) return TqvEarlyAction::Help;
  if (p1.compare(QLatin1String("--version"), Qt::CaseInsensitive) == 0) return TqvEarlyAction::Version;
  // An empty list gives an empty word, which does not start with '-', so it starts as usual; an
  // existing file whose name begins with '-' is also opened rather than refused.
  if (!p1.startsWith(QLatin1Char('-')) || QFileInfo::exists(p1)) return TqvEarlyAction::Start;
  for (const TqvSwitch &s : CommandLineSwitches())
    if (p1.compare(s.Name, Qt::CaseInsensitive) == 0) return TqvEarlyAction::Start;
  return TqvEarlyAction::UnknownSwitch;
}

bool HasDisplay() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  // A platform variable starting with offscreen or minimal wins even when DISPLAY or
  // WAYLAND_DISPLAY is set.
  if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::optional<int> HandleEarlyCommandLine(int argc, char **argv) {
  QStringList arguments;
  // argv[0] is skipped, so index 0 of the list is the first real argument.
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  switch (ExamineCommandLine(arguments)) {
  case TqvEarlyAction::Help:
    std::fputs(CommandLineHelp().toLocal8Bit().constData(), stdout);
    return 0;
  case TqvEarlyAction::Version:
    std::printf("%s\n", VersionText().toLocal8Bit().constData());
    return 0;
  case TqvEarlyAction::UnknownSwitch:
    std::fprintf(stderr, "%s: unknown switch \"%s\" (see --help)\n", qPrintable(ProgramName),
                 arguments.value(0).toLocal8Bit().constData());
    // With a display, the unknown switch is only reported on standard error and start-up
    // continues.
    if (!HasDisplay()) return 2;
    return std::nullopt;
  case TqvEarlyAction::Start:
    break;
  }
  return std::nullopt;
}
