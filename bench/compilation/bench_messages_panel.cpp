// How fast the messages panel takes a very verbose compile: the real main window compiles a program
// with -va through the background compilation, side by side with the compiler alone writing to
// /dev/null.
//
// usage: bench_messages_panel MAIN_FILE [ROUNDS]   (the compiler is the one on PATH)

#include "compilation/orlCompilerMessagesPanel.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMain.h"
#include "mainwindow/MainFormFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {
// Sorts a copy and takes the element at index size/2, so an even count gives the upper middle: {3,
// 1, 4, 2} sorts to 1, 2, 3, 4 and gives 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall-clock seconds for the compiler run by itself from the main file's folder with the same -va
// -B the window uses, so both sides compile everything; the time includes starting the process,
// and all output is discarded.
double CompilerAlone(const QString &fpc, const QString &mainFile) {
  QProcess process;
  process.setWorkingDirectory(QFileInfo(mainFile).absolutePath());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer timer;
  timer.start();
  process.start(fpc, {"-va", "-B", QFileInfo(mainFile).absoluteFilePath()});
  process.waitForFinished(-1);
  return timer.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char **argv) {
  // Uses the offscreen platform unless one is already chosen, so the benchmark runs without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MAIN_FILE [ROUNDS]\n", argv[0]);
    return 2;
  }
  const QString mainFile = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  // A missing ROUNDS gives 3; zero, negative or non-numeric text gives 1.
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  const QString fpc = QStandardPaths::findExecutable("fpc");
  const QString folder = QFileInfo(mainFile).absolutePath() + "/";
  {
    // Overwrites fp.cfg and fp.ini in the project folder so the window's compile mode VERBOSE adds
    // -va, matching the command of the compiler-alone run.
    QFile cfg(folder + "fp.cfg");
    cfg.open(QIODevice::WriteOnly);
    cfg.write("#IFDEF VERBOSE\r\n -va\r\n#ENDIF\r\n");
    QFile ini(folder + "fp.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write("[Compile]\r\nCompileMode=VERBOSE\r\n");
  }

  MainFormServices services;
  TqvMainForm form{services.Context()};
  form.CompilerPath = fpc;
  form.Project = std::make_unique<TqvFreePascalProject>(mainFile);
  form.show();
  QAbstractItemModel *model = form.MessagesPanel()->MessageList()->model();

  std::vector<double> alone, panelSpan, wholeRun, ratios, wholeRatios;
  int lines = 0;
  for (int round = 0; round < rounds; ++round) {
    // The order alternates, so a trend in the machine's load does not favour one side.
    double compilerAlone = round % 2 == 0 ? CompilerAlone(fpc, mainFile) : 0.0;

    QElapsedTimer clock;
    qint64 first = -1, last = -1;
    // Every batch of inserted rows moves the last time; only the first batch sets the first time,
    // so the span covers the lines arriving in the panel.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &form, [&](const QModelIndex &, int, int) {
      last = clock.nsecsElapsed();
      if (first < 0) first = last;
    });
    QEventLoop loop;
    // The state signal fires on both start and end; only the signal with compiling over ends the
    // loop.
    QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [&]() {
      if (!form.IsCompiling) loop.quit();
    });
    clock.start();
    form.StartCompile(true);
    loop.exec();
    const double whole = clock.nsecsElapsed() / 1e9;
    // Both connections capture this round's locals by reference, so they must go before those
    // locals die at the end of the round.
    QObject::disconnect(model, nullptr, &form, nullptr);
    QObject::disconnect(&form, nullptr, &loop, nullptr);
    // Only the last round's count is printed.
    lines = model->rowCount();
    if (round % 2 == 1) compilerAlone = CompilerAlone(fpc, mainFile);

    // With no rows inserted, first and last both stay -1 and the span is 0.
    const double span = (last - first) / 1e9;
    alone.push_back(compilerAlone);
    panelSpan.push_back(span);
    wholeRun.push_back(whole);
    // For example, a 2.2 s span against 2.0 s alone gives 1.10, which just meets the target.
    ratios.push_back(span / compilerAlone);
    wholeRatios.push_back(whole / compilerAlone);
    std::printf("round %d: compiler alone %.3f s, first to last line in the panel %.3f s (ratio %.3f), "
                "start to end %.3f s (ratio %.3f)\n",
                round + 1, compilerAlone, span, span / compilerAlone, whole, whole / compilerAlone);
  }
  // RUSAGE_SELF leaves out the ended compiler children. On Linux ru_maxrss is in kilobytes, hence
  // the division by 1024.
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("lines in the panel: %d\n", lines);
  std::printf("median: compiler alone %.3f s, panel first-to-last %.3f s, ratio %.3f (target <= 1.10); "
              "start-to-end ratio %.3f\n",
              Median(alone), Median(panelSpan), Median(ratios), Median(wholeRatios));
  std::printf("peak memory (resident) of the benchmark process: %.1f MB\n", usage.ru_maxrss / 1024.0);
  // The program's own work (reading, splitting, handing over, list), without the compiler's.
  const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
  // The per-round figure also carries the setup before the first round.
  std::printf("CPU time of the benchmark process over all rounds: %.3f s (%.3f s per round)\n", cpu,
              cpu / rounds);
  return 0;
}
