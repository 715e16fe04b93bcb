#pragma once
// Real FreePascal programs under the real gdb: a program is compiled into a temporary folder
// with debug information and a controller session is driven until what a test waits for happens.

#include "debugger/orlBreakpointList.h"
#include "debugger/orlDebugController.h"
#include "run/orlPseudoTerminal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *out) {
  *out << '"' << text.toStdString() << '"';
}

class DebugFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the sources (file name -> text), compiles the first one; the program's path.
  QString Build(const QList<std::pair<QString, QByteArray>> &sources);
  // Runs fpc in the folder with the arguments; whether it succeeded (its output in the failure).
  bool Compile(const QStringList &arguments);
  QString Source(const QString &name) const { return Dir.filePath(name); }

  // Starts a session of program with the terminal of the fixture.
  void Start(const QString &program, TorlDebugController::TStartMode mode, const QStringList &arguments = {},
             const TorlSourceLocation &target = {});
  // Runs the event loop until the condition holds; false when the session ended first (unless
  // stopAtEnd is false; the condition is checked once more then) or a guard against hangs ran out.
  bool WaitFor(const std::function<bool()> &condition, bool stopAtEnd = true);
  // Waits for the next stop; false when the session ended instead.
  bool WaitForPause();
  bool WaitForLocals();
  bool WaitForEnd();
  // The locals' values as name -> value, for the top level.
  QString LocalValue(const QString &name) const;
  const TorlDebugValue *Local(const QString &name) const;

  QTemporaryDir Dir;
  std::unique_ptr<TorlBreakpointList> Breakpoints;
  std::unique_ptr<TorlDebugController> Controller;
  std::unique_ptr<TorlPseudoTerminal> Terminal;
  QString Output;
  QString EndMessage;
  bool Ended = false;
  int Pauses = 0;
  int LocalsUpdates = 0;
  int ExitCode = -1;
};
