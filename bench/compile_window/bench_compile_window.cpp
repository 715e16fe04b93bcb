// A very verbose compile (-va) in the real main window with its messages panel shown, against the
// compiler alone writing to /dev/null, alternately in the same run; and how long the window's event
// loop stalls meanwhile: a timer asks for a tick every 10 ms and the largest lateness of a tick
// (time since the previous one minus 10 ms) between the start of the compile and its end is kept.
//
// usage: bench_compile_window MAIN_FILE [ROUNDS]   (the compiler is the one on PATH)

#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlCore.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/MainFormFixture.h"
#include "mainwindow/qvMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double CompilerAlone(const QString &fpc, const QString &mainFile) {
  QProcess process;
  process.setWorkingDirectory(QFileInfo(mainFile).absolutePath());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer timer;
  timer.start();
  process.start(fpc, {QStringLiteral("-va"), QStringLiteral("-B"), QFileInfo(mainFile).absoluteFilePath()});
  process.waitForFinished(-1);
  return timer.nsecsElapsed() / 1e9;
}

// CPU seconds (user and system) used so far by this process or by its ended children.
double CpuSeconds(int who) {
  struct rusage usage {};
  getrusage(who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

bool WriteText(const QString &path, const QByteArray &text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Ticks every 10 ms while armed and keeps the worst lateness.
struct StallMeter {
  QElapsedTimer clock;
  qint64 previous = -1;
  qint64 worst = 0, worstAt = 0, origin = 0;
  int ticks = 0, over16 = 0, over50 = 0;
  bool armed = false;

  void Arm() {
    armed = true;
    previous = clock.nsecsElapsed();
    origin = previous;
    worst = worstAt = 0;
    ticks = over16 = over50 = 0;
  }
  void Tick() {
    const qint64 now = clock.nsecsElapsed();
    if (armed) {
      const qint64 late = now - previous - 10'000'000;
      ++ticks;
      if (late > 16'000'000) ++over16;
      if (late > 50'000'000) ++over50;
      if (late > worst) {
        worst = late;
        worstAt = previous - origin;
      }
    }
    previous = now;
  }
};
} // namespace

int main(int argc, char **argv) {
  // Set up as the program sets itself up (the allocator's settings among them).
  const auto app = TorlCore::CreateApplication(argc, argv, TorlProgramIdentity{});
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MAIN_FILE [ROUNDS]\n", argv[0]);
    return 2;
  }
  const QString mainFile = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
  if (fpc.isEmpty() || !QFileInfo(mainFile).isFile()) {
    std::fprintf(stderr, "needs fpc on PATH and an existing main file\n");
    return 2;
  }
  // The project's compile mode VERBOSE adds -va: the window's command is then "fpc -va -B MAIN".
  const QString folder = QFileInfo(mainFile).absolutePath() + QLatin1Char('/');
  if (!WriteText(folder + QStringLiteral("fp.cfg"), "#IFDEF VERBOSE\r\n -va\r\n#ENDIF\r\n") ||
      !WriteText(folder + QStringLiteral("fp.ini"), "[Compile]\r\nCompileMode=VERBOSE\r\n")) {
    std::fprintf(stderr, "cannot write the project's fp.cfg and fp.ini\n");
    return 1;
  }

  MainFormServices services;
  TqvMainForm form{services.Context()};
  form.CompilerPath = fpc;
  form.Project = std::make_unique<TqvFreePascalProject>(mainFile);
  form.resize(1000, 700);
  form.show();
  while (!form.windowHandle() || !form.windowHandle()->isExposed())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  QApplication::processEvents();
  QAbstractItemModel *model = form.MessagesPanel()->MessageList()->model();

  StallMeter meter;
  meter.clock.start();
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, &form, [&meter]() { meter.Tick(); });
  ticker.start();

  std::vector<double> alone, inWindow, ratios, stalls, ownCpu, compilerCpuAlone, compilerCpuInWindow;
  int lines = 0;
  for (int round = 0; round < rounds; ++round) {
    // The order alternates, so a trend in the machine's load does not favour one side.
    double compilerAlone = 0.0, cpuAlone = 0.0;
    const auto runAlone = [&]() {
      const double children = CpuSeconds(RUSAGE_CHILDREN);
      compilerAlone = CompilerAlone(fpc, mainFile);
      cpuAlone = CpuSeconds(RUSAGE_CHILDREN) - children;
    };
    if (round % 2 == 0) runAlone();

    QEventLoop loop;
    bool finished = false;
    QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [&form, &finished]() {
      if (!form.IsCompiling) finished = true;
    });
    // The first tick after the end closes the measurement, so the finishing work is counted.
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&finished, &loop]() {
      if (finished) loop.quit();
    });
    QElapsedTimer clock;
    const double selfBefore = CpuSeconds(RUSAGE_SELF), childrenBefore = CpuSeconds(RUSAGE_CHILDREN);
    meter.Arm();
    clock.start();
    if (!form.StartCompile(true)) {
      std::fprintf(stderr, "the window did not start the compile\n");
      return 1;
    }
    loop.exec();
    const double whole = clock.nsecsElapsed() / 1e9;
    meter.armed = false;
    const double own = CpuSeconds(RUSAGE_SELF) - selfBefore;
    const double compilerInWindow = CpuSeconds(RUSAGE_CHILDREN) - childrenBefore;
    QObject::disconnect(&form, nullptr, &loop, nullptr);
    QObject::disconnect(&ticker, nullptr, &loop, nullptr);
    lines = model->rowCount();
    if (round % 2 == 1) runAlone();

    alone.push_back(compilerAlone);
    inWindow.push_back(whole);
    ratios.push_back(whole / compilerAlone);
    stalls.push_back(meter.worst / 1e6);
    ownCpu.push_back(own);
    compilerCpuAlone.push_back(cpuAlone);
    compilerCpuInWindow.push_back(compilerInWindow);
    std::printf("round %d: compiler alone %.3f s, in the window %.3f s, ratio %.3f; event loop: %d ticks, "
                "worst lateness %.1f ms at %.2f s, %d late by more than 16 ms, %d by more than 50 ms\n",
                round + 1, compilerAlone, whole, whole / compilerAlone, meter.ticks, meter.worst / 1e6,
                meter.worstAt / 1e9, meter.over16, meter.over50);
    std::printf(
        "         CPU: compiler alone %.3f s, compiler under the window %.3f s, the window's own %.3f s\n",
        cpuAlone, compilerInWindow, own);
    std::fflush(stdout);
  }
  std::printf("lines in the messages panel: %d\n", lines);
  std::printf(
      "median of %d rounds: compiler alone %.3f s, in the window %.3f s, ratio %.3f (target <= 1.05); "
      "worst event-loop stall %.1f ms (target <= 50 ms)\n",
      rounds, Median(alone), Median(inWindow), Median(ratios), Median(stalls));
  std::printf(
      "median CPU: compiler alone %.3f s, compiler under the window %.3f s, the window's own work %.3f s "
      "(%.1f %% of the compiler's; target <= 5 %%)\n",
      Median(compilerCpuAlone), Median(compilerCpuInWindow), Median(ownCpu),
      100.0 * Median(ownCpu) / Median(compilerCpuAlone));
  return 0;
}
