/*
 * Drives real debug sessions for the tests. Build writes the sources into the temporary folder and
 * compiles them with fpc. Start launches the controller on the fixture's pseudo terminal. The
 * WaitFor helpers then run the Qt event loop until a counter or flag, set by the controller's
 * signals, changes. Tests read the results through Pauses, Output, ExitCode, EndMessage and the
 * controller's locals.
 */
#include "DebugFixture.h"

#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

void DebugFixture::SetUp() {
  // A missing tool skips the test rather than failing it, so a machine without fpc or gdb still
  // runs the rest of the suite.
  if (QStandardPaths::findExecutable(QStringLiteral("fpc")).isEmpty()) GTEST_SKIP() << "fpc is not installed";
  if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) GTEST_SKIP() << "gdb is not installed";
  ASSERT_TRUE(Dir.isValid());
  Breakpoints = std::make_unique<TorlBreakpointList>();
  // The controller is given a raw pointer to the list, so the list is made first and still exists
  // when TearDown resets the controller.
  Controller = std::make_unique<TorlDebugController>(Breakpoints.get());
  Terminal = std::make_unique<TorlPseudoTerminal>();
  ASSERT_TRUE(Terminal->Open());
  // The controller is the context object of each connection, so these lambdas stop being called
  // once TearDown destroys it.
  QObject::connect(Terminal.get(), &TorlPseudoTerminal::Output, Controller.get(),
                   [this](const QString &text) { Output += text; });
  QObject::connect(Controller.get(), &TorlDebugController::Paused, Controller.get(),
                   [this](const TorlStopInfo &) { ++Pauses; });
  QObject::connect(Controller.get(), &TorlDebugController::LocalsChanged, Controller.get(),
                   [this] { ++LocalsUpdates; });
  QObject::connect(Controller.get(), &TorlDebugController::ProgramExited, Controller.get(),
                   [this](int code, const QString &) { ExitCode = code; });
  QObject::connect(Controller.get(), &TorlDebugController::Ended, Controller.get(),
                   [this](const QString &message) {
                     Ended = true;
                     EndMessage = message;
                   });
}

void DebugFixture::TearDown() {
  if (Controller && Controller->IsActive()) {
    // A session that is still active is stopped and waited for, so gdb and the program end before
    // the controller is destroyed.
    Controller->Stop();
    WaitForEnd();
  }
  Controller.reset();
}

// Every file is written before the compile, so the units that the main source uses lie beside it
// even though only the first file is passed to fpc.
QString DebugFixture::Build(const QList<std::pair<QString, QByteArray>> &sources) {
  for (const auto &[name, text] : sources)
    WriteTestFile(Dir.filePath(name), text);
  EXPECT_TRUE(
      Compile({QStringLiteral("-g"), QStringLiteral("-gl"), QStringLiteral("-O-"), sources.first().first}));
  // The program's path is the main source's name without extension, in the same folder:
  // stepper.pas gives the folder's stepper.
  return Dir.filePath(QFileInfo(sources.first().first).completeBaseName());
}

bool DebugFixture::Compile(const QStringList &arguments) {
  QProcess fpc;
  fpc.setWorkingDirectory(Dir.path());
  fpc.setProcessChannelMode(QProcess::MergedChannels);
  fpc.start(QStringLiteral("fpc"), QStringList{QStringLiteral("-vi-n-h-w-")} + arguments);
  // Two minutes for the compile; on a timeout, ok is false and the output so far goes into the
  // failure.
  const bool finished = fpc.waitForFinished(120000);
  const bool ok = finished && fpc.exitStatus() == QProcess::NormalExit && fpc.exitCode() == 0;
  EXPECT_TRUE(ok) << arguments.join(u' ').toStdString() << "\n" << fpc.readAll().toStdString();
  return ok;
}

void DebugFixture::Start(const QString &program, TorlDebugController::TStartMode mode,
                         const QStringList &arguments, const TorlSourceLocation &target) {
  TorlDebugLaunch launch;
  launch.Program = program;
  launch.Arguments = arguments;
  launch.WorkingFolder = Dir.path();
  launch.Terminal = Terminal->SlaveName();
  // Only the pause count and the end flag are reset here. LocalsUpdates, Output and ExitCode carry
  // over from earlier sessions in the same test.
  Pauses = 0;
  Ended = false;
  QString error;
  ASSERT_TRUE(Controller->Start(launch, mode, target, &error)) << error.toStdString();
}

bool DebugFixture::WaitFor(const std::function<bool()> &condition, bool stopAtEnd) {
  // A guard against a hang only, far above any normal run; nothing is measured.
  const QDeadlineTimer guard(120000);
  while (!condition()) {
    // The condition is checked once more on the way out, so a result that arrived together with
    // the end still counts.
    if ((stopAtEnd && Ended) || guard.hasExpired()) return condition();
    // Blocks for at most 100 ms while waiting for events, so the loop neither spins nor overshoots
    // the guard by much.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }
  return true;
}

bool DebugFixture::WaitForPause() {
  const int before = Pauses;
  const int localsBefore = LocalsUpdates;
  // A stop counts once its variables are read too, so the next command finds the session paused.
  return WaitFor([this, before, localsBefore] { return Pauses > before && LocalsUpdates > localsBefore; });
}

bool DebugFixture::WaitForLocals() {
  const int before = LocalsUpdates;
  return WaitFor([this, before] { return LocalsUpdates > before; });
}

bool DebugFixture::WaitForEnd() {
  return WaitFor([this] { return Ended; });
}

const TorlDebugValue *DebugFixture::Local(const QString &name) const {
  for (const TorlDebugValue &value : Controller->Locals())
    if (value.Name.compare(name, Qt::CaseInsensitive) == 0) return &value;
  return nullptr;
}

QString DebugFixture::LocalValue(const QString &name) const {
  const TorlDebugValue *value = Local(name);
  return value ? value->Value : QStringLiteral("<missing>");
}
