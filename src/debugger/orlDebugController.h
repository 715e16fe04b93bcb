#pragma once
// A debug session of a FreePascal program: gdb started on it, the project's breakpoints kept in
// step with gdb, the program run, stepped, paused and ended, and every stop turned into what the
// window shows: the place, why it stopped (a breakpoint, a step, an exception with its class and
// message, a run error with its number, a signal), the call stack and the selected frame's
// variables. Nothing here waits for gdb: each answer continues the work where it left off.

#include "debugger/orlDebugValue.h"
#include "debugger/orlGdbSession.h"
#include "debugger/orlSourceNames.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class TorlBreakpointList;
struct TorlBreakpoint;

struct TorlDebugLaunch {
  QString Program;
  QStringList Arguments;
  QString WorkingFolder;
  QStringList Environment; // NAME=value, set for the program on top of this process's environment
  QString Terminal;        // the terminal device the program gets ("/dev/pts/3"); empty: gdb's own
};

struct TorlSourceLocation {
  QString File;
  int Line = 0;
  bool IsValid() const { return !File.isEmpty() && Line > 0; }
};

struct TorlStackFrame {
  int Level = 0;
  QString Function;
  QString File; // the full name gdb gives; empty without line information
  int Line = 0;
  QString Address;
};

struct TorlStopInfo {
  enum class TReason { Breakpoint, Step, Exception, RunError, Signal, Paused, Other };
  TReason Reason = TReason::Other;
  TorlSourceLocation Location; // where to show the stop; invalid when no source is known
  int FrameLevel = 0;          // the frame that Location belongs to
  QString Text;                // for the status bar: "Exception EMINE: bad thing", ...
  QString ExceptionClass;
  QString ExceptionMessage;
  int ErrorNumber = 0;
  int BreakpointId = 0;
};

class TorlDebugController : public QObject {
  Q_OBJECT
public:
  enum class TState { Idle, Starting, Running, Paused };
  enum class TStartMode { RunToBreakpoint, StopAtFirstLine, RunToLine };

  explicit TorlDebugController(TorlBreakpointList *breakpoints, QObject *parent = nullptr);
  ~TorlDebugController() override;

  void SetGdbProgram(const QString &program) { FGdbProgram = program; }
  void SetAnswerTimeLimit(int milliseconds) { FTimeLimit = milliseconds; }

  // Starts gdb and the program; false and a message when gdb is missing or cannot start.
  bool Start(const TorlDebugLaunch &launch, TStartMode mode, const TorlSourceLocation &target,
             QString *error);
  TState State() const { return FState; }
  bool IsActive() const { return FState != TState::Idle; }

  void Continue();
  void StepInto();
  void StepOver();
  void StepOut();
  void RunToLine(const TorlSourceLocation &location);
  void Pause();
  // Ends the session and kills the program.
  void Stop();

  const QList<TorlStackFrame> &Frames() const { return FFrames; }
  int SelectedFrame() const { return FSelectedFrame; }
  // Shows another frame's variables (LocalsChanged follows).
  void SelectFrame(int level);
  const QList<TorlDebugValue> &Locals() const { return FLocals; }
  const TorlStopInfo &LastStop() const { return FLastStop; }

  using TValueAnswer = std::function<void(bool ok, const TorlDebugValue &value)>;
  // An expression in the selected frame; on failure the value's text is gdb's message.
  void Evaluate(const QString &expression, TValueAnswer answer);
  // Assigns value to expression (Pascal syntax), then answers the new value.
  void Assign(const QString &expression, const QString &value, TValueAnswer answer);
  // The children of a pointer or class reference: the value it points to.
  void Dereference(const TorlDebugValue &value, TValueAnswer answer);

  TorlGdbSession *Gdb() const { return FGdb.get(); }

  // Why gdb's answer to inserting a breakpoint on the line means it will not stop there: it is
  // pending (no debug information for the file) or gdb put it on another line (no code on the
  // line). Empty when it is placed.
  static QString PlacementProblem(const TorlMiValue &bkpt, int line);
  // Bytes of a string in the program as text: UTF-8, else Latin-1.
  static QString DecodeProgramText(const QByteArray &bytes);
  // Where an expression indexes something ("a[1].b[2]": the two '['), outside strings.
  static QList<qsizetype> SubscriptPositions(const QString &expression);
  // A dynamic array shows this many elements at most, then "...".
  static constexpr int MaxArrayElements = 100;

Q_SIGNALS:
  void StateChanged(TorlDebugController::TState state);
  void Paused(const TorlStopInfo &stop);
  void FramesChanged();
  void LocalsChanged();
  // The program ended with an exit code (signalName set when a signal ended it).
  void ProgramExited(int exitCode, const QString &signalName);
  // The session is over; message says why when it did not end in the ordinary way.
  void Ended(const QString &message);
  // Text for a log: what gdb writes to its console and log streams.
  void GdbText(const QString &text);

private:
  void SetState(TState state);
  void Send(const QString &command, TorlGdbSession::TAnswer answer = {});
  void ExecCommand(const QString &command);
  void InsertBreakpoint(const TorlBreakpoint &breakpoint);
  void RemoveBreakpoint(const TorlBreakpoint &breakpoint);
  void InsertInternalBreakpoints();
  void HandleStopped(const TorlMiValue &results);
  void HandleRecord(const TorlMiRecord &record);
  void StoppedAt(TorlStopInfo stop);
  void ReadException(TorlStopInfo stop);
  void ReadRunError(TorlStopInfo stop, bool fromRunError);
  // A number from a C expression over the program's memory (0 when gdb cannot read it).
  void ReadAddress(const QString &cExpression, std::function<void(qulonglong)> then);
  // Up to count bytes of the program's memory (fewer or none where it cannot be read).
  void ReadMemory(qulonglong address, int count, std::function<void(QByteArray)> then);
  void ListFrames(std::function<void()> then);
  int FirstSourceFrame() const;
  void ReadLocals();
  // The locals of the stop are read: the dynamic arrays among them are filled, then they are shown.
  void LocalsRead(int generation);
  void EvaluateResolved(const QString &expression, const QString &resolved, TValueAnswer answer);
  // Length(X), High(X) and Low(X) of an array or a string, which gdb does not know.
  void EvaluateBound(const QString &expression, const QString &function, const QString &operand,
                     TValueAnswer answer);
  void IsDynamicArray(const QString &expression, std::function<void(bool)> then);
  // The expression with '^' before each index of a dynamic array.
  void ResolveSubscripts(const QString &expression, std::function<void(const QString &)> then);
  // A dynamic array's value (a pointer, $... or nil) made its length and first elements.
  void ReadDynamicArray(TorlDebugValue value, std::function<void(const TorlDebugValue &)> then);
  // Fills the dynamic arrays among values, then answers them all.
  void ReadDynamicArrays(QList<TorlDebugValue> values,
                         std::function<void(const QList<TorlDebugValue> &)> then);
  // The program's source files around the stopped routines, for the spelling of names.
  void ReadSourceNames();
  void ReadGlobals(int generation, int level, const QString &file);
  void EndSession(const QString &message);
  QString FrameOption(int level) const;
  QString FirstArgument() const;
  int PointerSize() const;

  TorlBreakpointList *FBreakpoints;
  std::unique_ptr<TorlGdbSession> FGdb;
  QString FGdbProgram = QStringLiteral("gdb");
  int FTimeLimit = 15000;
  TState FState = TState::Idle;
  TStartMode FStartMode = TStartMode::RunToBreakpoint;

  QMap<int, QString> FGdbNumbers; // breakpoint id -> gdb's number
  QSet<QString> FRejectedNumbers; // gdb's numbers of breakpoints taken out again (not placed)
  QString FExceptionBreakpoint;   // gdb's numbers of the breakpoints in the runtime library
  QString FErrorBreakpoint;
  QString FRunErrorBreakpoint;
  QString FArchitecture;

  QList<TorlStackFrame> FFrames;
  int FSelectedFrame = 0;
  QList<TorlDebugValue> FLocals;
  int FLocalsGeneration = 0; // answers for an older stop or frame are dropped
  TorlStopInfo FLastStop;
  bool FPauseRequested = false;
  bool FStopping = false;
  // The program's own variables (its global ones) by file, read once per session.
  bool FGlobalsRead = false;
  QMap<QString, QList<std::pair<QString, QString>>> FGlobals; // file -> (name, type)
  TorlSourceNames FNames;
};
