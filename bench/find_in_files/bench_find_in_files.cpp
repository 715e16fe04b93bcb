// Find in Files for a whole word, case kept, over the *.pas and *.pp files of a folder tree, in the
// real main window with its Find Results panel shown, against grep -rnw with the same masks on the
// same tree, alternately in the same run (the page cache warm from a first pass of each). Per round:
// both wall times, the time from the start to the first hit painted in the panel, and the longest
// stall of the window's event loop (a 10 ms timer's worst lateness) while the search runs.
//
// usage: bench_find_in_files FOLDER WORD [ROUNDS]

#include "mainwindow/MainFormFixture.h"
#include "mainwindow/qvMain.h"
#include "search/orlFindResultsModel.h"
#include "search/orlFindResultsPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seconds for grep, and the number of lines it printed.
std::pair<double, int> Grep(const QString &folder, const QString &word) {
  QProcess process;
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral("grep"), {QStringLiteral("-rnw"), QStringLiteral("--include=*.pas"),
                                         QStringLiteral("--include=*.pp"), word, folder});
  process.waitForStarted(-1);
  int lines = 0;
  while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
    process.waitForReadyRead(100);
    lines += int(process.readAllStandardOutput().count('\n'));
  }
  return {timer.nsecsElapsed() / 1e9, lines};
}

// Paints of the results list once it holds rows: the first one is the first hit on screen.
class TPaintWatch : public QObject {
public:
  TPaintWatch(QAbstractItemModel *model, QElapsedTimer *clock) : FModel(model), FClock(clock) {}
  qint64 FirstPaint = -1;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint && FirstPaint < 0 && FModel->rowCount() > 0)
      FirstPaint = FClock->nsecsElapsed();
    return false;
  }

private:
  QAbstractItemModel *FModel;
  QElapsedTimer *FClock;
};
} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER WORD [ROUNDS]\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString word = QString::fromLocal8Bit(argv[2]);
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;

  MainFormServices services;
  TqvMainForm form{services.Context()};
  form.resize(1000, 700);
  form.show();
  while (!form.windowHandle() || !form.windowHandle()->isExposed())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  form.SetFindResultsPanelVisible(true);
  QApplication::processEvents();
  TorlFindResultsPanel *panel = form.FindResultsPanel();

  QElapsedTimer clock;
  clock.start();
  qint64 previous = 0, worst = 0;
  bool armed = false;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, &form, [&]() {
    const qint64 now = clock.nsecsElapsed();
    if (armed) worst = std::max(worst, now - previous - 10'000'000);
    previous = now;
  });
  ticker.start();
  TPaintWatch watch(panel->Model(), &clock);
  panel->List()->viewport()->installEventFilter(&watch);

  TorlFindRequest request;
  request.Pattern = word;
  request.Options.MatchCase = true;
  request.Options.WholeWord = true;
  request.Masks = QStringLiteral("*.pas;*.pp");
  request.Folders = {{folder, true}};

  std::vector<double> grepTimes, ownTimes, ratios, firsts, stalls;
  int grepLines = 0, ownLines = 0;
  std::printf("round   grep s  window s  ratio  first hit ms  longest stall ms\n");
  for (int round = -1; round < rounds; ++round) { // round -1 warms the page cache
    double grepTime = 0;
    if (round % 2 == 0) std::tie(grepTime, grepLines) = Grep(folder, word);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(form.FindInFiles(), &TorlFindInFiles::Finished, &loop,
                     [&finished]() { finished = true; });
    // The first tick after the end closes the measurement, so the finishing work is counted.
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&finished, &loop]() {
      if (finished) loop.quit();
    });
    watch.FirstPaint = -1;
    const qint64 start = clock.nsecsElapsed();
    previous = start;
    worst = 0;
    armed = true;
    QString error;
    panel->Begin(word, folder);
    if (!form.FindInFiles()->Start(request, &error)) {
      std::fprintf(stderr, "the search did not start: %s\n", qPrintable(error));
      return 1;
    }
    loop.exec();
    const double own = (clock.nsecsElapsed() - start) / 1e9;
    armed = false;
    QObject::disconnect(form.FindInFiles(), nullptr, &loop, nullptr);
    QObject::disconnect(&ticker, nullptr, &loop, nullptr);
    ownLines = 0;
    for (const TorlFileHits &file : panel->Files())
      ownLines += int(file.Lines.size());
    if (round % 2 != 0) std::tie(grepTime, grepLines) = Grep(folder, word);
    if (round < 0) continue;
    const double first = watch.FirstPaint < 0 ? -1 : (watch.FirstPaint - start) / 1e6;
    grepTimes.push_back(grepTime);
    ownTimes.push_back(own);
    ratios.push_back(own / grepTime);
    firsts.push_back(first);
    stalls.push_back(worst / 1e6);
    std::printf("%5d  %7.3f  %8.3f  %5.2f  %12.1f  %16.1f\n", round + 1, grepTime, own, own / grepTime, first,
                worst / 1e6);
    std::fflush(stdout);
  }
  std::printf("median: grep %.3f s, window %.3f s, ratio %.2f (target <= 1.5), first hit on screen %.1f ms "
              "(target 100), longest stall %.1f ms (worst round %.1f; target < 50)\n",
              Median(grepTimes), Median(ownTimes), Median(ratios), Median(firsts), Median(stalls),
              *std::max_element(stalls.begin(), stalls.end()));
  std::printf("hit lines: grep %d, window %d\n", grepLines, ownLines);
  return 0;
}
