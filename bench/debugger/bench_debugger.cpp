// A debug session of a program of many units under the real gdb, as the window drives it:
//   step: F8 (StepOver) until the current-line mark is painted at its new place in an editor that
//         shows the program's source;
//   start: F8 without a session (Start, stopped at the first line) until that line is marked and
//         painted, against gdb's own start of the same program to the same line.
// usage: bench_debugger PROGRAM SOURCE [STEPS] [ROUNDS]
#include "debugger/orlBreakpointList.h"
#include "debugger/orlDebugController.h"
#include "debugger/orlDebugMarks.h"
#include "run/orlPseudoTerminal.h"
#include "editing/orlQScintilla.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the event loop until done or the session ended.
bool Run(const bool &done, const bool &ended) {
  while (!done && !ended)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done;
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_debugger PROGRAM SOURCE [STEPS] [ROUNDS]\n");
    return 2;
  }
  const QString program = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QString source = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  const int steps = argc > 3 ? std::atoi(argv[3]) : 40;
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 5;

  QsciScintilla editor;
  QFile file(source);
  file.open(QIODevice::ReadOnly);
  editor.setText(QString::fromUtf8(file.readAll()));
  editor.resize(900, 700);
  editor.show();
  TorlBreakpointList breakpoints;
  TorlDebugMarks marks(&editor, &breakpoints, source);
  TorlDebugController controller(&breakpoints);
  TorlPseudoTerminal terminal;
  terminal.Open();

  bool paused = false, ended = false;
  QObject::connect(&controller, &TorlDebugController::Paused, &app, [&](const TorlStopInfo &stop) {
    // What the window does: the line marked, shown and painted.
    marks.SetCurrentLine(stop.Location.Line);
    editor.ensureLineVisible(stop.Location.Line - 1);
    editor.viewport()->repaint();
    paused = true;
  });
  QObject::connect(&controller, &TorlDebugController::Ended, &app, [&](const QString &) { ended = true; });

  std::vector<double> starts, gdbStarts, stepTimes;
  TorlDebugLaunch launch;
  launch.Program = program;
  launch.Terminal = terminal.SlaveName();
  for (int round = 0; round < rounds; ++round) {
    // gdb's own start of the program to its first line, then gone.
    QElapsedTimer clock;
    clock.start();
    QProcess gdb;
    gdb.start(QStringLiteral("gdb"),
              {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-ex"),
               QStringLiteral("tty ") + terminal.SlaveName(), QStringLiteral("-ex"), QStringLiteral("start"),
               QStringLiteral("-ex"), QStringLiteral("kill"), program});
    gdb.waitForFinished(120000);
    gdbStarts.push_back(clock.nsecsElapsed() / 1e6);

    paused = ended = false;
    clock.restart();
    QString error;
    if (!controller.Start(launch, TorlDebugController::TStartMode::StopAtFirstLine, {}, &error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    if (!Run(paused, ended)) return 1;
    starts.push_back(clock.nsecsElapsed() / 1e6);

    for (int step = 0; step < steps && !ended; ++step) {
      // The next request goes once the variables of the last stop are read, as a user's next key.
      QApplication::processEvents();
      paused = false;
      clock.restart();
      controller.StepOver();
      if (!Run(paused, ended)) break;
      stepTimes.push_back(clock.nsecsElapsed() / 1e6);
    }
    controller.Stop();
    Run(ended, ended);
  }
  std::printf("gdb's own start to the first line: median %.0f ms\n", Median(gdbStarts));
  std::printf("start to the first line shown:     median %.0f ms (%.2f times gdb's)\n", Median(starts),
              Median(starts) / std::max(1.0, Median(gdbStarts)));
  std::printf("step to the mark painted:          median %.1f ms over %zu steps (max %.1f)\n",
              Median(stepTimes), stepTimes.size(),
              stepTimes.empty() ? 0.0 : *std::max_element(stepTimes.begin(), stepTimes.end()));
  return 0;
}
