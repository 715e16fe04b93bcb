// Large inputs in the real main window, with how long its event loop stalls: a timer asks for a
// tick every 10 ms and the largest lateness of a tick (time since the previous one minus 10 ms) is
// kept, from the start of each step to one second after it ended (so painting is counted).
//   1. opening a file of one 30 MB line (TqvMainForm::OpenFile, as File > Open does),
//   2. typing ten characters into it (key events to the focused editor, 100 ms apart),
//   3. a compile whose compiler prints one 10 MB line (COMPILER is a script that does that).
//
// usage: bench_large_inputs ONE_LINE_FILE MAIN_FILE COMPILER

#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/MainFormFixture.h"
#include "mainwindow/qvMain.h"

#include <QApplication>
#include <QWidget>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

struct StallMeter {
  QElapsedTimer clock;
  qint64 previous = -1;
  qint64 worst = 0;
  bool armed = false;

  void Arm() {
    armed = true;
    previous = clock.nsecsElapsed();
    worst = 0;
  }
  void Tick() {
    const qint64 now = clock.nsecsElapsed();
    if (armed) worst = std::max(worst, now - previous - 10'000'000);
    previous = now;
  }
};

// Runs the event loop for ms milliseconds.
void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs step from inside the event loop (so the ticker keeps asking), waits until done() holds, then
// one second more; answers the worst lateness in ms and the step's own seconds.
void Measure(StallMeter &meter, const char *name, const std::function<void()> &step,
             const std::function<bool()> &done) {
  QElapsedTimer clock;
  meter.Arm();
  clock.start();
  QTimer::singleShot(0, step);
  while (true) {
    Spin(20);
    if (done()) break;
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  Spin(1000);
  meter.armed = false;
  std::printf("%-40s %8.3f s   worst event-loop lateness %8.1f ms\n", name, seconds, meter.worst / 1e6);
  std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ONE_LINE_FILE MAIN_FILE COMPILER\n", argv[0]);
    return 2;
  }
  const QString bigFile = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QString mainFile = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  const QString compiler = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();

  MainFormServices services;
  TqvMainForm form{services.Context()};
  form.resize(1000, 700);
  form.show();
  while (!form.windowHandle() || !form.windowHandle()->isExposed())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  form.activateWindow();
  Spin(500);

  StallMeter meter;
  meter.clock.start();
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, &form, [&meter]() { meter.Tick(); });
  ticker.start();

  bool opened = false;
  Measure(
      meter, "open a 30 MB one-line file",
      [&]() {
        form.OpenFile(bigFile);
        opened = true;
      },
      [&]() { return opened; });
  TqvCodeEditorFrame *editor = form.ActiveCodeEditor();
  if (!editor) {
    std::fprintf(stderr, "the file did not open\n");
    return 1;
  }
  std::printf("  the editor is %s; its longest line holds %ld bytes\n",
              editor->Editor->isReadOnly() ? "read-only" : "editable",
              long(editor->Editor->SendScintilla(QsciScintilla::SCI_LINELENGTH, 0)));

  int typed = 0;
  Measure(
      meter, "type ten characters into it",
      [&]() {
        editor->Editor->setFocus();
        editor->Editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        for (int i = 0; i < 10; ++i)
          QTimer::singleShot(100 * i, [&typed, editor]() {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : editor->Editor;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
            ++typed;
          });
      },
      [&]() { return typed == 10; });

  form.CompilerPath = compiler;
  form.Project = std::make_unique<TqvFreePascalProject>(mainFile);
  // The failed compile ends in a box ("... exited with code 1"); answered as a user would, after the
  // window has shown it.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&]() {
    if (QWidget *box = QApplication::activeModalWidget()) box->close();
  });
  answer.start(300);
  bool started = false;
  Measure(
      meter, "compile printing a 10 MB line", [&]() { started = form.StartCompile(true); },
      [&]() { return started && !form.IsCompiling; });
  if (!started) {
    std::fprintf(stderr, "the compile did not start\n");
    return 1;
  }
  return 0;
}
