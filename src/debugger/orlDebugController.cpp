/*
 * Drives one gdb session through its machine interface. Start creates a TorlGdbSession, queues the
 * setup commands and every breakpoint, and sends the run only after gdb has answered all of them.
 * Stops come in through HandleStopped, which sorts them by reason and hands them to StoppedAt;
 * that lists the frames, picks the frame to show, sets Paused and then reads the locals, plus the
 * globals in the main program. Every query is a Send with a callback, and gdb answers in order, so
 * chained callbacks keep the steps in sequence. FLocalsGeneration is raised by each new locals
 * read and at session end, and callbacks that hold an older generation drop their answers.
 */
#include "debugger/orlDebugController.h"

#include "debugger/orlBreakpointList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// All user-visible texts share the translation context "orlDebugController".
QString Tr(const char *text) {
  return QCoreApplication::translate("orlDebugController", text);
}

// Wraps the text as an MI C string, so paths and expressions with spaces or quotes reach gdb as
// one argument.
QString Quote(const QString &text) {
  return QString::fromUtf8(TorlGdbMiParser::QuoteCString(text));
}

TorlStackFrame ReadFrame(const TorlMiValue &frame) {
  TorlStackFrame result;
  result.Level = frame.Get(QStringLiteral("level")).toInt();
  result.Function = frame.Get(QStringLiteral("func"));
  result.File = frame.Get(QStringLiteral("fullname"));
  if (result.File.isEmpty()) result.File = frame.Get(QStringLiteral("file"));
  result.Line = frame.Get(QStringLiteral("line")).toInt();
  result.Address = frame.Get(QStringLiteral("addr"));
  return result;
}

// gdb writes exit codes in octal ("0331" is 217).
int ReadExitCode(const QString &text) {
  // Only a leading '0' selects base 8, so "1" stays 1. Text that does not parse, such as the empty
  // field of an exit without a code, gives 0.
  bool ok = false;
  const int code = text.toInt(&ok, text.startsWith(u'0') ? 8 : 10);
  return ok ? code : 0;
}

} // namespace

// Edits to the breakpoint list reach gdb only while a session is active; otherwise they wait until
// Start inserts every item of the list.
TorlDebugController::TorlDebugController(TorlBreakpointList *breakpoints, QObject *parent)
    : QObject(parent), FBreakpoints(breakpoints) {
  if (FBreakpoints) {
    connect(FBreakpoints, &TorlBreakpointList::BreakpointAdded, this,
            [this](const TorlBreakpoint &breakpoint) {
              if (FGdb && FGdb->IsActive()) InsertBreakpoint(breakpoint);
            });
    connect(FBreakpoints, &TorlBreakpointList::BreakpointRemoved, this,
            [this](const TorlBreakpoint &breakpoint) {
              if (FGdb && FGdb->IsActive()) RemoveBreakpoint(breakpoint);
            });
    connect(FBreakpoints, &TorlBreakpointList::BreakpointChanged, this,
            [this](const TorlBreakpoint &breakpoint) {
              if (!FGdb || !FGdb->IsActive()) return;
              // A change is applied by removing and inserting again, because the enabled state,
              // the condition and the hit count are all options of the insert command. Removing
              // first takes the old gdb number out of FGdbNumbers; inserting first would leave
              // only the new placeholder to be taken, and the new gdb breakpoint would be deleted
              // as soon as it is answered.
              RemoveBreakpoint(breakpoint);
              InsertBreakpoint(breakpoint);
            });
  }
}

TorlDebugController::~TorlDebugController() = default;

// Emits only on a real change, so repeated Running notifications from gdb do not signal again.
void TorlDebugController::SetState(TState state) {
  if (FState == state) return;
  FState = state;
  Q_EMIT StateChanged(state);
}

// Dropped when there is no session. The answer callback runs when gdb answers this command, in the
// order the commands were sent.
void TorlDebugController::Send(const QString &command, TorlGdbSession::TAnswer answer) {
  if (FGdb) FGdb->Command(command, std::move(answer));
}

// Always thread 1. The trailing space lets the caller append the rest of the command directly.
QString TorlDebugController::FrameOption(int level) const {
  return QStringLiteral("--thread 1 --frame %1 ").arg(level);
}

// Refuses to start when a session is active or the program file is missing, and creates nothing in
// either case. When gdb cannot be started, the session object is discarded and the session fills
// in the error. Returns true once the commands are queued, before the program runs.
bool TorlDebugController::Start(const TorlDebugLaunch &launch, TStartMode mode,
                                const TorlSourceLocation &target, QString *error) {
  if (IsActive()) {
    if (error) *error = Tr("A debug session is already running.");
    return false;
  }
  if (!QFileInfo(launch.Program).isFile()) {
    if (error) *error = Tr("The program %1 does not exist.").arg(QDir::toNativeSeparators(launch.Program));
    return false;
  }
  FGdb = std::make_unique<TorlGdbSession>();
  FGdb->SetGdbProgram(FGdbProgram);
  FGdb->SetAnswerTimeLimit(FTimeLimit);
  connect(FGdb.get(), &TorlGdbSession::Stopped, this, &TorlDebugController::HandleStopped);
  connect(FGdb.get(), &TorlGdbSession::RecordReceived, this, &TorlDebugController::HandleRecord);
  // A late Running notification after the session has gone back to Idle does not revive the state.
  connect(FGdb.get(), &TorlGdbSession::Running, this, [this] {
    if (FState != TState::Idle) SetState(TState::Running);
  });
  connect(FGdb.get(), &TorlGdbSession::Ended, this, [this](const QString &message) { EndSession(message); });
  if (!FGdb->Start(launch.Program, launch.Arguments, error)) {
    FGdb.reset();
    return false;
  }
  // Numbers and values from an earlier gdb process mean nothing to this one, so all per-session
  // state starts over.
  FStartMode = mode;
  FGdbNumbers.clear();
  FRejectedNumbers.clear();
  FExceptionBreakpoint.clear();
  FErrorBreakpoint.clear();
  FRunErrorBreakpoint.clear();
  FFrames.clear();
  FLocals.clear();
  FSelectedFrame = 0;
  FLastStop = TorlStopInfo();
  FPauseRequested = false;
  FStopping = false;
  FGlobalsRead = false;
  FGlobals.clear();
  // Done before any breakpoint is inserted below, since the answers to those inserts set problems
  // on the list again.
  if (FBreakpoints) FBreakpoints->ResetSessionState();
  SetState(TState::Starting);

  // Commands go out at once; gdb answers them in order, so the run comes after the setup.
  Send(QStringLiteral("-gdb-set mi-async on"));
  // With mi-async on, execution commands answer at once, so -exec-interrupt can be sent while the
  // program runs. With confirm off, gdb never waits for a yes or no, for example when quitting.
  Send(QStringLiteral("-gdb-set confirm off"));
  // Expressions and values are in Pascal by default; the commands that need C syntax ask for it
  // with --language c.
  Send(QStringLiteral("-gdb-set language pascal"));
  // Gives each element of an array value a "[i] = " label, and EvaluateBound reads the low bound
  // of a static array from the first label.
  Send(QStringLiteral("-gdb-set print array-indexes on"));
  Send(QStringLiteral("-gdb-set print object on"));
  // The program's console input and output go to the given terminal instead of gdb's.
  if (!launch.Terminal.isEmpty()) Send(QStringLiteral("-inferior-tty-set ") + Quote(launch.Terminal));
  // Without a working folder the program starts in its own folder.
  const QString folder =
      launch.WorkingFolder.isEmpty() ? QFileInfo(launch.Program).absolutePath() : launch.WorkingFolder;
  Send(QStringLiteral("-environment-cd ") + Quote(folder));
  // Only entries in the name=value form are passed on: an entry without '=' or with an empty name
  // is skipped.
  for (const QString &variable : launch.Environment)
    if (variable.contains(u'=') && !variable.startsWith(u'='))
      Send(QStringLiteral("-gdb-set environment ") + Quote(variable));
  // The runtime and user breakpoints all go in before the run, so even the program's first lines
  // can stop at them.
  InsertInternalBreakpoints();
  if (FBreakpoints)
    for (const TorlBreakpoint &breakpoint : FBreakpoints->Items())
      InsertBreakpoint(breakpoint);
  // -t makes a temporary breakpoint that gdb deletes after its first hit. RunToLine with an
  // invalid target simply runs the program.
  if (mode == TStartMode::StopAtFirstLine)
    Send(QStringLiteral("-break-insert -t main"));
  else if (mode == TStartMode::RunToLine && target.IsValid())
    Send(QStringLiteral("-break-insert -t ") +
         Quote(QStringLiteral("%1:%2").arg(target.File).arg(target.Line)));
  // The run waits until gdb has answered every breakpoint: one it put on another line is taken out
  // again before the program can reach it (gdb answers in order, so this answer comes last).
  Send(QStringLiteral("-gdb-show confirm"), [this](const TorlMiRecord &) {
    // When the run fails, Kill ends the session with gdb's message, and the Ended signal then
    // takes the controller back to Idle.
    Send(QStringLiteral("-exec-run"), [this](const TorlMiRecord &answer) {
      if (answer.Class == QLatin1String("error"))
        FGdb->Kill(Tr("The program could not be started: %1").arg(answer.Results.Get(QStringLiteral("msg"))));
    });
  });
  return true;
}

// A number is recorded only when gdb answers "done". If a function is not found its number stays
// empty, and HandleStopped checks for a non-empty bkptno before comparing, so an empty number
// never matches.
void TorlDebugController::InsertInternalBreakpoints() {
  // The runtime library's ways out: a raised exception, a run error reported by the library (with
  // SysUtils it becomes an exception afterwards), and RunError called by the program.
  const auto insert = [this](const QString &function, QString *number) {
    Send(QStringLiteral("-break-insert ") + function, [number](const TorlMiRecord &answer) {
      if (answer.Class == QLatin1String("done"))
        *number = answer.Results[QStringLiteral("bkpt")].Get(QStringLiteral("number"));
    });
  };
  // The callbacks write through pointers to these members, so their numbers are filled in when gdb
  // answers, before the run command goes out.
  insert(QStringLiteral("FPC_RAISEEXCEPTION"), &FExceptionBreakpoint);
  insert(QStringLiteral("FPC_BREAK_ERROR"), &FErrorBreakpoint);
  insert(QStringLiteral("FPC_RUNERROR"), &FRunErrorBreakpoint);
}

// -f lets gdb keep a breakpoint pending when the file is not known yet; PlacementProblem treats a
// pending breakpoint as a problem.
void TorlDebugController::InsertBreakpoint(const TorlBreakpoint &breakpoint) {
  QString command = QStringLiteral("-break-insert -f ");
  if (!breakpoint.Enabled) command += QStringLiteral("-d ");
  if (!breakpoint.Condition.isEmpty()) command += QStringLiteral("-c ") + Quote(breakpoint.Condition) + u' ';
  // gdb's ignore count skips that many hits, so HitCount 3 becomes "-i 2": the first two hits pass
  // and the third one stops.
  if (breakpoint.HitCount > 1) command += QStringLiteral("-i %1 ").arg(breakpoint.HitCount - 1);
  command += Quote(QStringLiteral("%1:%2").arg(breakpoint.File).arg(breakpoint.Line));
  const int id = breakpoint.Id;
  const int line = breakpoint.Line;
  // An empty number marks an insert still in flight. A removal in the meantime finds nothing to
  // delete, and the answer then sees the id gone and deletes the gdb breakpoint itself.
  FGdbNumbers.insert(id, QString());
  Send(command, [this, id, line](const TorlMiRecord &answer) {
    const QString number = answer.Results[QStringLiteral("bkpt")].Get(QStringLiteral("number"));
    if (!FGdbNumbers.contains(id)) {
      // Removed while gdb was inserting it.
      if (answer.Class == QLatin1String("done")) Send(QStringLiteral("-break-delete ") + number);
      return;
    }
    // On "done" the placement is checked against the requested line; on an error gdb's own message
    // is the problem.
    const QString problem = answer.Class == QLatin1String("done")
                                ? PlacementProblem(answer.Results[QStringLiteral("bkpt")], line)
                                : answer.Results.Get(QStringLiteral("msg"));
    // An empty problem is passed on too, so a problem from an earlier insert of the same id is
    // replaced.
    if (FBreakpoints) FBreakpoints->SetProblem(id, problem);
    if (problem.isEmpty()) {
      FGdbNumbers[id] = number;
      return;
    }
    // Left in gdb it would stop somewhere else, or nowhere.
    if (answer.Class == QLatin1String("done")) {
      // The number is remembered, so a hit that arrives before the delete takes effect is
      // continued past instead of shown as a stop.
      FRejectedNumbers.insert(number);
      Send(QStringLiteral("-break-delete ") + number);
    }
    Q_EMIT GdbText(Tr("Breakpoint not set: %1\n").arg(problem));
  });
}

QString TorlDebugController::PlacementProblem(const TorlMiValue &bkpt, int line) {
  if (!bkpt.Get(QStringLiteral("pending")).isEmpty())
    return Tr("the program has no debug information for this file");
  // gdb moves a breakpoint on a line without code to the next line that has some.
  QString placed = bkpt.Get(QStringLiteral("line"));
  // A breakpoint with several locations has no line of its own, so the first location that has a
  // line is used.
  if (placed.isEmpty())
    for (const auto &location : bkpt[QStringLiteral("locations")].Items())
      if (placed = location.second.Get(QStringLiteral("line")); !placed.isEmpty()) break;
  if (!placed.isEmpty() && placed.toInt() != line) return Tr("there is no code on line %1").arg(line);
  return {};
}

// take() drops the mapping. An empty number belongs to an insert in flight or a rejected
// breakpoint, and in either case there is nothing to delete in gdb now.
void TorlDebugController::RemoveBreakpoint(const TorlBreakpoint &breakpoint) {
  const QString number = FGdbNumbers.take(breakpoint.Id);
  if (!number.isEmpty()) Send(QStringLiteral("-break-delete ") + number);
}

// Acts only while paused. Clearing the pause flag keeps the next stop from being taken as a user
// pause. The state goes to Running through the session's Running signal, not here.
void TorlDebugController::ExecCommand(const QString &command) {
  if (FState != TState::Paused) return;
  FPauseRequested = false;
  Send(command, [this](const TorlMiRecord &answer) {
    if (answer.Class == QLatin1String("error"))
      Q_EMIT GdbText(answer.Results.Get(QStringLiteral("msg")) + u'\n');
  });
}

void TorlDebugController::Continue() {
  ExecCommand(QStringLiteral("-exec-continue"));
}

void TorlDebugController::StepInto() {
  ExecCommand(QStringLiteral("-exec-step"));
}

void TorlDebugController::StepOver() {
  ExecCommand(QStringLiteral("-exec-next"));
}

void TorlDebugController::StepOut() {
  // Out of the innermost frame, whichever frame the panels show.
  ExecCommand(QStringLiteral("-exec-finish --thread 1 --frame 0"));
}

// The temporary breakpoint must be in place before the program goes on, so Continue is sent from
// the insert's answer and not right after it. If the insert fails, the program stays paused.
void TorlDebugController::RunToLine(const TorlSourceLocation &location) {
  if (FState != TState::Paused || !location.IsValid()) return;
  Send(QStringLiteral("-break-insert -t ") +
           Quote(QStringLiteral("%1:%2").arg(location.File).arg(location.Line)),
       [this](const TorlMiRecord &answer) {
         if (answer.Class == QLatin1String("error")) {
           Q_EMIT GdbText(answer.Results.Get(QStringLiteral("msg")) + u'\n');
           return;
         }
         Continue();
       });
}

// The flag lets HandleStopped show the interrupt as a pause instead of a signal. --all interrupts
// every thread.
void TorlDebugController::Pause() {
  if (FState != TState::Running) return;
  FPauseRequested = true;
  Send(QStringLiteral("-exec-interrupt --all"));
}

// FStopping makes HandleStopped ignore stops that arrive while gdb quits. Idle is reached through
// the session's Ended signal and EndSession.
void TorlDebugController::Stop() {
  if (!FGdb || FState == TState::Idle) return;
  FStopping = true;
  FGdb->Quit();
}

// The Idle check makes a second end, for example after Stop and then the session's own end, do
// nothing. Raising the generation makes pending locals reads drop their answers. The state is Idle
// before the signals go out, so receivers already see the session as over.
void TorlDebugController::EndSession(const QString &message) {
  if (FState == TState::Idle) return;
  FFrames.clear();
  FLocals.clear();
  ++FLocalsGeneration;
  SetState(TState::Idle);
  Q_EMIT FramesChanged();
  Q_EMIT LocalsChanged();
  Q_EMIT Ended(message);
  // The session object may be the sender: it goes after the signal is done.
  if (FGdb) FGdb.release()->deleteLater();
}

// Console, log and target streams go to the text output unchanged. A breakpoint-modified notice
// carries gdb's hit count in "times", and it is mapped back to the list id by searching
// FGdbNumbers for the gdb number. Internal and temporary breakpoints are not in that map, so their
// notices change nothing.
void TorlDebugController::HandleRecord(const TorlMiRecord &record) {
  if (record.Kind == TorlMiRecord::TKind::ConsoleStream || record.Kind == TorlMiRecord::TKind::LogStream ||
      record.Kind == TorlMiRecord::TKind::TargetStream) {
    Q_EMIT GdbText(record.Text);
    return;
  }
  if (record.Kind == TorlMiRecord::TKind::NotifyAsync &&
      record.Class == QLatin1String("breakpoint-modified") && FBreakpoints) {
    // The hit count is only updated when a breakpoint list exists.
    const TorlMiValue &bkpt = record.Results[QStringLiteral("bkpt")];
    const QString number = bkpt.Get(QStringLiteral("number"));
    for (auto it = FGdbNumbers.cbegin(); it != FGdbNumbers.cend(); ++it)
      if (it.value() == number) FBreakpoints->SetHits(it.key(), bkpt.Get(QStringLiteral("times")).toInt());
  }
}

// An exit reports the code and the signal, then quits gdb; FStopping stays set, so stops that come
// later are ignored. Stops at the runtime library's breakpoints are handed to readers that call
// StoppedAt themselves once their memory reads are done.
void TorlDebugController::HandleStopped(const TorlMiValue &results) {
  const QString reason = results.Get(QStringLiteral("reason"));
  if (reason == QLatin1String("exited-normally") || reason == QLatin1String("exited") ||
      reason == QLatin1String("exited-signalled")) {
    const int code = ReadExitCode(results.Get(QStringLiteral("exit-code")));
    Q_EMIT ProgramExited(code, results.Get(QStringLiteral("signal-name")));
    FStopping = true;
    if (FGdb) FGdb->Quit();
    return;
  }
  // While gdb is quitting, every stop other than an exit is ignored.
  if (FStopping) return;
  const TorlMiValue &frame = results[QStringLiteral("frame")];
  // The architecture from the last frame that reports one decides FirstArgument and PointerSize.
  if (!frame.IsNone()) FArchitecture = frame.Get(QStringLiteral("arch"));
  TorlStopInfo stop;
  const TorlStackFrame top = ReadFrame(frame);
  stop.Location = {top.File, top.Line};
  if (reason == QLatin1String("breakpoint-hit")) {
    const QString number = results.Get(QStringLiteral("bkptno"));
    if (!number.isEmpty() && number == FExceptionBreakpoint) {
      ReadException(stop);
      return;
    }
    if (!number.isEmpty() && (number == FErrorBreakpoint || number == FRunErrorBreakpoint)) {
      ReadRunError(stop, number == FRunErrorBreakpoint);
      return;
    }
    // Only breakpoints rejected by PlacementProblem are in this set.
    if (FRejectedNumbers.contains(number)) {
      // Reached before its removal took effect (it was set while the program ran): not a stop.
      Send(QStringLiteral("-exec-continue"));
      return;
    }
    stop.Reason = TorlStopInfo::TReason::Breakpoint;
    // The temporary breakpoints at main and at a run-to line are not in FGdbNumbers, so they leave
    // BreakpointId as TorlStopInfo sets it.
    for (auto it = FGdbNumbers.cbegin(); it != FGdbNumbers.cend(); ++it)
      if (it.value() == number) stop.BreakpointId = it.key();
    stop.Text = stop.BreakpointId ? Tr("Stopped at a breakpoint.") : Tr("Stopped.");
  } else if (reason == QLatin1String("end-stepping-range") || reason == QLatin1String("function-finished") ||
             reason == QLatin1String("location-reached")) {
    stop.Reason = TorlStopInfo::TReason::Step;
    stop.Text = Tr("Paused.");
  } else if (reason == QLatin1String("signal-received")) {
    const QString name = results.Get(QStringLiteral("signal-name"));
    // The interrupt may be reported as SIGINT, as "0" or with no name, and these count as the
    // pause only while one was requested. Any other signal is reported with gdb's name and
    // meaning.
    if (FPauseRequested &&
        (name == QLatin1String("SIGINT") || name == QLatin1String("0") || name.isEmpty())) {
      stop.Reason = TorlStopInfo::TReason::Paused;
      stop.Text = Tr("Paused.");
    } else {
      stop.Reason = TorlStopInfo::TReason::Signal;
      stop.Text = Tr("The program received the signal %1 (%2).")
                      .arg(name, results.Get(QStringLiteral("signal-meaning")));
    }
  } else {
    // Any other reason counts as a pause when one was requested, and as Other otherwise.
    stop.Reason = FPauseRequested ? TorlStopInfo::TReason::Paused : TorlStopInfo::TReason::Other;
    stop.Text = Tr("Paused.");
  }
  FPauseRequested = false;
  StoppedAt(stop);
}

// The architecture text decides the register; any architecture not matched here falls back to
// $rdi.
QString TorlDebugController::FirstArgument() const {
  // The first argument's register in the calling convention of the runtime library.
  if (FArchitecture.contains(QLatin1String("x86-64"))) return QStringLiteral("$rdi");
  if (FArchitecture.startsWith(QLatin1String("aarch64"))) return QStringLiteral("$x0");
  if (FArchitecture.startsWith(QLatin1String("i386"))) return QStringLiteral("$eax");
  return QStringLiteral("$rdi");
}

// Only "i386" exactly, or a name beginning with "i386:intel", gives 4. "i386:x86-64" gives 8, like
// every other architecture.
int TorlDebugController::PointerSize() const {
  return FArchitecture == QLatin1String("i386") || FArchitecture.startsWith(QLatin1String("i386:intel")) ? 4
                                                                                                         : 8;
}

// The reads form a chain: the class name's address, then the short string at that address, then
// the message pointer, its length and its bytes; each step runs in the answer of the one before. A
// zero address skips ahead, so a failed read still ends in finish and a stop.
void TorlDebugController::ReadException(TorlStopInfo stop) {
  stop.Reason = TorlStopInfo::TReason::Exception;
  // The object is the first argument. Everything is read from memory, since the runtime library
  // has no debug information: the class name is the short string the VMT's fourth entry points to
  // (vmtClassName = 3 pointers), the message the AnsiString in Exception's first field, right after
  // the VMT pointer; an AnsiString's length is the SizeInt just before its first character.
  const int size = PointerSize();
  const QString object = FirstArgument();
  const QString pointer = size == 8 ? QStringLiteral("long long") : QStringLiteral("int");
  // With a size of 8 and $rdi, nameAddress is "*(long long*)(*(long long*)$rdi+24)", which loads
  // the VMT pointer, adds 24 and loads the name pointer there; messageAddress is "*(long
  // long*)($rdi+8)".
  const QString nameAddress = QStringLiteral("*(%1*)(*(%1*)%2+%3)").arg(pointer, object).arg(3 * size);
  const QString messageAddress = QStringLiteral("*(%1*)(%2+%3)").arg(pointer, object).arg(size);
  // Shared, so that every callback in the chain fills the same stop record.
  auto info = std::make_shared<TorlStopInfo>(stop);
  const auto finish = [this, info] {
    if (info->ExceptionClass.isEmpty()) info->ExceptionClass = Tr("(unknown class)");
    info->Text = info->ExceptionMessage.isEmpty()
                     ? Tr("Exception %1 was raised.").arg(info->ExceptionClass)
                     : Tr("Exception %1: %2").arg(info->ExceptionClass, info->ExceptionMessage);
    StoppedAt(*info);
  };
  const auto readMessage = [this, info, pointer, messageAddress, size, finish] {
    ReadAddress(messageAddress, [this, info, pointer, size, finish](qulonglong text) {
      if (text == 0) {
        finish();
        return;
      }
      // The length sits one pointer size before the text, for example at text-8 on 64-bit targets;
      // at most 4096 bytes of the message are read.
      ReadAddress(QStringLiteral("*(%1*)(%2-%3)").arg(pointer).arg(text).arg(size),
                  [this, info, text, finish](qulonglong length) {
                    ReadMemory(text, int(qMin<qulonglong>(length, 4096)),
                               [info, finish](const QByteArray &bytes) {
                                 info->ExceptionMessage = DecodeProgramText(bytes);
                                 finish();
                               });
                  });
    });
  };
  ReadAddress(nameAddress, [this, info, readMessage](qulonglong address) {
    if (address == 0) {
      readMessage();
      return;
    }
    ReadMemory(address, 256, [info, readMessage](const QByteArray &bytes) {
      // A short string's first byte is its length, so mid(1, length) takes only its characters;
      // 256 bytes cover the longest one, 255 characters.
      if (!bytes.isEmpty()) info->ExceptionClass = QString::fromUtf8(bytes.mid(1, quint8(bytes.at(0))));
      readMessage();
    });
  });
}

// Evaluated in C, so the casts and dereferences in the text are C syntax. The value is read as an
// unsigned decimal number, and an error or a value that is not a plain number gives 0, which
// callers take as nil.
void TorlDebugController::ReadAddress(const QString &cExpression, std::function<void(qulonglong)> then) {
  Send(QStringLiteral("-data-evaluate-expression --language c ") + Quote(cExpression),
       [then](const TorlMiRecord &answer) {
         then(answer.Class == QLatin1String("done")
                  ? answer.Results.Get(QStringLiteral("value")).toULongLong()
                  : 0);
       });
}

// A count of zero or less answers with an empty array without asking gdb. Only the first memory
// block is used; its hex contents are turned into bytes, and a missing block or an error gives an
// empty array.
void TorlDebugController::ReadMemory(qulonglong address, int count, std::function<void(QByteArray)> then) {
  if (count <= 0) {
    then({});
    return;
  }
  Send(QStringLiteral("-data-read-memory-bytes %1 %2").arg(address).arg(count),
       [then](const TorlMiRecord &memory) {
         then(QByteArray::fromHex(memory.Results[QStringLiteral("memory")]
                                      .Items()
                                      .value(0)
                                      .second.Get(QStringLiteral("contents"))
                                      .toLatin1()));
       });
}

// Stateless, so each call decodes on its own. If any sequence is invalid UTF-8, the whole buffer
// is read as Latin-1, never a mix of the two.
QString TorlDebugController::DecodeProgramText(const QByteArray &bytes) {
  // A program's strings are UTF-8 on this system as a rule; other bytes are taken as Latin-1.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

// The run error number is the first argument of the runtime routine that stopped.
void TorlDebugController::ReadRunError(TorlStopInfo stop, bool fromRunError) {
  stop.Reason = TorlStopInfo::TReason::RunError;
  auto info = std::make_shared<TorlStopInfo>(stop);
  // FPC_RUNERROR's argument is read as a 16-bit unsigned number and FPC_BREAK_ERROR's as an int;
  // an error answer has no value and gives 0.
  const QString expression =
      (fromRunError ? QStringLiteral("(unsigned short)") : QStringLiteral("(int)")) + FirstArgument();
  Send(QStringLiteral("-data-evaluate-expression --language c ") + Quote(expression),
       [this, info](const TorlMiRecord &answer) {
         info->ErrorNumber = answer.Results.Get(QStringLiteral("value")).toInt();
         info->Text = Tr("Run error %1.").arg(info->ErrorNumber);
         StoppedAt(*info);
       });
}

// FFrames is replaced with each answer; an error answer leaves it empty, and then still runs.
void TorlDebugController::ListFrames(std::function<void()> then) {
  Send(QStringLiteral("-stack-list-frames --thread 1"), [this, then](const TorlMiRecord &answer) {
    FFrames.clear();
    for (const auto &item : answer.Results[QStringLiteral("stack")].Items())
      FFrames.append(ReadFrame(item.second));
    then();
  });
}

// Returns the level of the innermost frame that has both a file and a line, or -1 when none has.
int TorlDebugController::FirstSourceFrame() const {
  for (const TorlStackFrame &frame : FFrames)
    if (!frame.File.isEmpty() && frame.Line > 0) return frame.Level;
  return -1;
}

// Every stop passes through here after the frames are listed, so FFrames is current when the
// location is chosen and the locals are read.
void TorlDebugController::StoppedAt(TorlStopInfo stop) {
  ListFrames([this, stop]() mutable {
    const int sourceFrame = FirstSourceFrame();
    const bool stepped = stop.Reason == TorlStopInfo::TReason::Step;
    // Only steps get this treatment: a breakpoint, exception or signal without a location is still
    // shown.
    if (stepped && !stop.Location.IsValid()) {
      // A step ended in code without line information (the runtime library, or the start-up code
      // after the program's last line): on out to source, or on to the end.
      if (sourceFrame > 0) {
        SetState(TState::Paused);
        Send(QStringLiteral("-exec-finish --thread 1 --frame 0"));
      } else {
        SetState(TState::Paused);
        Send(QStringLiteral("-exec-continue"));
      }
      return;
    }
    // For an exception, run error or signal inside code without line information, the stop shows
    // and selects the innermost frame of the program's own code.
    if (!stop.Location.IsValid() && sourceFrame >= 0) {
      // Show where the program's own code was: the raise, the failing call, the faulting line.
      const TorlStackFrame &frame = FFrames[sourceFrame];
      stop.Location = {frame.File, frame.Line};
      stop.FrameLevel = sourceFrame;
    }
    // When no frame has source, the text at least names the innermost function.
    if (!stop.Location.IsValid() && !FFrames.isEmpty())
      stop.Text += u' ' + Tr("(in %1, no source)").arg(FFrames.first().Function);
    FLastStop = stop;
    FSelectedFrame = stop.FrameLevel;
    SetState(TState::Paused);
    Q_EMIT FramesChanged();
    Q_EMIT Paused(stop);
    ReadLocals();
  });
}

// Ignores a level outside the listed frames and the frame already selected. Locals, evaluations
// and assignments all use FSelectedFrame.
void TorlDebugController::SelectFrame(int level) {
  if (FState != TState::Paused || level < 0 || level >= FFrames.size() || level == FSelectedFrame) return;
  FSelectedFrame = level;
  ReadLocals();
}

// The type texts are respelled right away; the values reach FLocals only when the dynamic arrays
// are read and the generation is still current.
void TorlDebugController::LocalsRead(int generation) {
  for (TorlDebugValue &value : FLocals)
    value.Type = FNames.SpellText(value.Type);
  ReadDynamicArrays(FLocals, [this, generation](const QList<TorlDebugValue> &values) {
    if (generation != FLocalsGeneration) return;
    FLocals = values;
    Q_EMIT LocalsChanged();
  });
}

// Values are filled by index, so the list keeps its order whatever order the answers come in.
void TorlDebugController::ReadDynamicArrays(QList<TorlDebugValue> values,
                                            std::function<void(const QList<TorlDebugValue> &)> then) {
  auto filled = std::make_shared<QList<TorlDebugValue>>(std::move(values));
  // The count starts at 1 for the loop itself, so then cannot run before every read has been
  // started. For example, one "array of" value and one pointer raise it to 3, and the two reads
  // and the final done bring it back to 0.
  auto pending = std::make_shared<int>(1);
  const auto done = [filled, pending, then] {
    if (--*pending == 0) then(*filled);
  };
  for (int i = 0; i < filled->size(); ++i) {
    const TorlDebugValue &value = filled->at(i);
    const auto fill = [this, filled, i, done] {
      ReadDynamicArray(filled->at(i), [filled, i, done](const TorlDebugValue &array) {
        (*filled)[i] = array;
        done();
      });
    };
    // A value whose type text names an array of something is read as an array without the extra
    // check.
    if (value.Type.startsWith(QLatin1String("array of "))) {
      ++*pending;
      fill();
    } else if (value.Dereferenceable || value.Value == QLatin1String("nil")) {
      // A named dynamic array type (TNumbers = array of Integer) is a pointer by its type's name.
      ++*pending;
      IsDynamicArray(value.Expression, [fill, done](bool dynamic) {
        if (dynamic)
          fill();
        else
          done();
      });
    }
  }
  done();
}

// Every frame's file is kept, and the other sources in those folders are added while the list has
// fewer than 400 files. FNames.Read gets the list, and the Spell and SpellText calls below then
// rewrite gdb's names and value texts.
void TorlDebugController::ReadSourceNames() {
  // The files of the stopped routines and the sources beside them (the program's units).
  QStringList files;
  QStringList folders;
  for (const TorlStackFrame &frame : FFrames) {
    if (frame.File.isEmpty() || files.contains(frame.File)) continue;
    files << frame.File;
    const QString folder = QFileInfo(frame.File).absolutePath();
    if (!folders.contains(folder)) folders << folder;
  }
  // QDir::Name sorts the entries, so the same folders always give the same files up to the cap.
  for (const QString &folder : folders)
    for (const QFileInfo &info : QDir(folder).entryInfoList(
             {QStringLiteral("*.pas"), QStringLiteral("*.pp"), QStringLiteral("*.inc"),
              QStringLiteral("*.lpr"), QStringLiteral("*.dpr"), QStringLiteral("*.qpr")},
             QDir::Files, QDir::Name))
      if (files.size() < 400 && !files.contains(info.absoluteFilePath())) files << info.absoluteFilePath();
  FNames.Read(files);
}

// Each call starts a new generation, so the answers of an earlier read, for another frame or stop,
// are dropped at each step. The Pascal listing gives the values and the C listing gives the types,
// joined by name.
void TorlDebugController::ReadLocals() {
  const int generation = ++FLocalsGeneration;
  ReadSourceNames();
  const int level = FSelectedFrame;
  // Values in Pascal; types from the C form, since printing a Pascal array type crashes gdb 13.
  Send(QStringLiteral("-stack-list-variables ") + FrameOption(level) + QStringLiteral("--all-values"),
       [this, generation, level](const TorlMiRecord &values) {
         // A newer read has started, so this one stops here.
         if (generation != FLocalsGeneration) return;
         Send(QStringLiteral("-stack-list-variables --language c ") + FrameOption(level) +
                  QStringLiteral("--simple-values"),
              [this, generation, level, values](const TorlMiRecord &types) {
                if (generation != FLocalsGeneration) return;
                QMap<QString, QString> typeOf;
                for (const auto &item : types.Results[QStringLiteral("variables")].Items())
                  typeOf.insert(item.second.Get(QStringLiteral("name")),
                                item.second.Get(QStringLiteral("type")));
                QList<TorlDebugValue> locals;
                for (const auto &item : values.Results[QStringLiteral("variables")].Items()) {
                  const QString name = item.second.Get(QStringLiteral("name"));
                  // Names beginning with '$' are skipped, as are entries without a name.
                  if (name.isEmpty() || name.startsWith(QLatin1String("$"))) continue;
                  const QString spelt = FNames.Spell(name);
                  locals.append(TorlDebugValueText::Parse(
                      spelt, spelt, FNames.SpellText(item.second.Get(QStringLiteral("value"))),
                      typeOf.value(name)));
                }
                FLocals = locals;
                // When the frame list is shorter than the level, an empty frame is used and the
                // function counts as not main.
                const TorlStackFrame frame = level < FFrames.size() ? FFrames[level] : TorlStackFrame();
                // The main program's variables are global ones: gdb lists them apart.
                if (frame.Function.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ||
                    frame.Function.compare(QLatin1String("PASCALMAIN"), Qt::CaseInsensitive) == 0)
                  ReadGlobals(generation, level, frame.File);
                else
                  LocalsRead(generation);
              });
       });
}

// The symbol list is asked for once per session and grouped by full file name; only the globals of
// the main program's file are evaluated, each in the selected frame.
void TorlDebugController::ReadGlobals(int generation, int level, const QString &file) {
  const auto evaluate = [this, generation, level, file] {
    const QList<std::pair<QString, QString>> globals = FGlobals.value(file);
    if (globals.isEmpty()) {
      LocalsRead(generation);
      return;
    }
    // Answers fill their own index, and only the last one, when the count reaches 0, appends the
    // globals to the locals.
    auto pending = std::make_shared<int>(int(globals.size()));
    auto values = std::make_shared<QList<TorlDebugValue>>();
    values->resize(globals.size());
    for (int i = 0; i < globals.size(); ++i) {
      const auto [name, type] = globals[i];
      Send(QStringLiteral("-data-evaluate-expression ") + FrameOption(level) + Quote(name),
           [this, generation, pending, values, i, name, type](const TorlMiRecord &answer) {
             const QString spelt = FNames.Spell(name);
             (*values)[i] =
                 TorlDebugValueText::Parse(spelt, spelt,
                                           answer.Class == QLatin1String("done")
                                               ? FNames.SpellText(answer.Results.Get(QStringLiteral("value")))
                                               : u'<' + answer.Results.Get(QStringLiteral("msg")) + u'>',
                                           type);
             // A global that gdb could not evaluate is shown as its error message in angle
             // brackets.
             if (--*pending > 0 || generation != FLocalsGeneration) return;
             FLocals += *values;
             LocalsRead(generation);
           });
    }
  };
  // The symbol list is already read in this session, so the globals are evaluated at once.
  if (FGlobalsRead) {
    evaluate();
    return;
  }
  Send(QStringLiteral("-symbol-info-variables --language c"), [this, evaluate](const TorlMiRecord &answer) {
    FGlobalsRead = true;
    for (const auto &group : answer.Results[QStringLiteral("symbols")][QStringLiteral("debug")].Items()) {
      const QString fullName = group.second.Get(QStringLiteral("fullname"));
      auto &list = FGlobals[fullName];
      for (const auto &symbol : group.second[QStringLiteral("symbols")].Items()) {
        const QString name = symbol.second.Get(QStringLiteral("name"));
        // The compiler's own helper variables are not the program's.
        if (name.isEmpty() || name.contains(u'$') || name.startsWith(u'_')) continue;
        list.append({name, symbol.second.Get(QStringLiteral("type"))});
      }
    }
    evaluate();
  });
}

// When not paused, the answer is false with "<not paused>". Otherwise the subscripts are resolved
// first, so that Arr[0] on a dynamic array reaches gdb as Arr^[0].
void TorlDebugController::Evaluate(const QString &expression, TValueAnswer answer) {
  if (FState != TState::Paused) {
    answer(false, TorlDebugValueText::Parse(expression, expression, Tr("<not paused>")));
    return;
  }
  // Matches Length, High and Low in any case, with spaces allowed: "high( Arr )" gives the
  // function "high" and the operand "Arr".
  static const QRegularExpression bound(QStringLiteral("^\\s*(length|high|low)\\s*\\((.+)\\)\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
  if (const auto m = bound.match(expression); m.hasMatch()) {
    EvaluateBound(expression, m.captured(1).toLower(), m.captured(2).trimmed(), std::move(answer));
    return;
  }
  ResolveSubscripts(expression, [this, expression, answer](const QString &resolved) {
    EvaluateResolved(expression, resolved, answer);
  });
}

// The generation is taken when the command is sent; a new stop or locals read in the meantime
// stops the dynamic array from being expanded.
void TorlDebugController::EvaluateResolved(const QString &expression, const QString &resolved,
                                           TValueAnswer answer) {
  const int generation = FLocalsGeneration;
  Send(QStringLiteral("-data-evaluate-expression ") + FrameOption(FSelectedFrame) + Quote(resolved),
       [this, expression, resolved, answer, generation](const TorlMiRecord &record) {
         if (record.Class != QLatin1String("done")) {
           answer(false,
                  TorlDebugValue{
                      expression, record.Results.Get(QStringLiteral("msg")), {}, expression, {}, false});
           return;
         }
         TorlDebugValue value = TorlDebugValueText::Parse(
             expression, resolved, FNames.SpellText(record.Results.Get(QStringLiteral("value"))));
         value.Name = expression;
         // Anything that is neither a pointer nor nil is answered as it is.
         if (!value.Dereferenceable && value.Value != QLatin1String("nil")) {
           answer(true, value);
           return;
         }
         // A pointer may be a dynamic array: its elements are shown at once.
         IsDynamicArray(resolved, [this, value, answer, generation](bool dynamic) mutable {
           // The value keeps the name the user typed, while its expression stays the resolved
           // form.
           if (!dynamic || generation != FLocalsGeneration) {
             answer(true, value);
             return;
           }
           ReadDynamicArray(value, [answer](const TorlDebugValue &array) { answer(true, array); });
         });
       });
}

// The check is one extra gdb command per call; any success, or any other error, answers false.
void TorlDebugController::IsDynamicArray(const QString &expression, std::function<void(bool)> then) {
  // The compiler describes a dynamic array as a pointer to an array of unknown size: indexing it
  // fails in gdb with this message, indexing anything else does not.
  Send(QStringLiteral("-data-evaluate-expression ") + FrameOption(FSelectedFrame) +
           Quote(QStringLiteral("(%1)[0]").arg(expression)),
       [then](const TorlMiRecord &record) {
         then(record.Class == QLatin1String("error") &&
              record.Results.Get(QStringLiteral("msg")).contains(QLatin1String("incomplete type")));
       });
}

// The array's address is the hex number after a leading '$' in the value text, up to the first
// space; any other text gives 0, shown as "Length 0: ()".
void TorlDebugController::ReadDynamicArray(TorlDebugValue value,
                                           std::function<void(const TorlDebugValue &)> then) {
  const QString expression = value.Expression;
  const QString pointer = PointerSize() == 8 ? QStringLiteral("long long") : QStringLiteral("int");
  // Parsed in base 16, so "$7f00 ..." gives 0x7f00.
  const qulonglong address =
      value.Value.startsWith(u'$') ? value.Value.mid(1).section(u' ', 0, 0).toULongLong(nullptr, 16) : 0;
  const auto show = [value, then](qulonglong length, const QStringList &elements) {
    QString text = QStringLiteral("{");
    for (int i = 0; i < elements.size(); ++i)
      text += (i ? QStringLiteral(", [%1] = ") : QStringLiteral("[%1] = ")).arg(i) + elements[i];
    text += u'}';
    TorlDebugValue array = TorlDebugValueText::Parse(
        value.Name, QStringLiteral("(%1)^").arg(value.Expression), text, value.Type);
    array.Expression = value.Expression;
    array.Type = value.Type;
    if (length > qulonglong(elements.size())) {
      TorlDebugValue more;
      more.Name = QStringLiteral("...");
      more.Value = Tr("%1 more").arg(length - elements.size());
      array.Children.append(more);
      if (!array.Value.endsWith(QLatin1String("...)")))
        array.Value.insert(array.Value.size() - 1, QStringLiteral("; ..."));
    }
    array.Value =
        Tr("Length %1: %2").arg(length).arg(elements.isEmpty() ? QStringLiteral("()") : array.Value);
    then(array);
  };
  if (address == 0) {
    show(0, {});
    return;
  }
  // The length is kept before the first element, as High (a SizeInt).
  ReadAddress(QStringLiteral("*(%1*)(%2-%3)").arg(pointer).arg(address).arg(PointerSize()),
              [this, expression, show](qulonglong high) mutable {
                // The stored value is High, so a High of 2 gives a length of 3.
                const qulonglong length = high + 1;
                const int shown = int(qMin<qulonglong>(length, MaxArrayElements));
                // A length above 2^40 is taken as not a real array and shown as length 0, with no
                // elements read.
                if (shown <= 0 || length > (qulonglong(1) << 40)) {
                  show(length > (qulonglong(1) << 40) ? 0 : length, {});
                  return;
                }
                auto elements = std::make_shared<QStringList>();
                for (int i = 0; i < shown; ++i)
                  Send(QStringLiteral("-data-evaluate-expression ") + FrameOption(FSelectedFrame) +
                           Quote(QStringLiteral("(%1)^[%2]").arg(expression).arg(i)),
                       [this, elements, shown, length, show](const TorlMiRecord &record) mutable {
                         // gdb answers in order, so the elements arrive in index order; the text
                         // is built once all the shown elements have answered.
                         elements->append(record.Class == QLatin1String("done")
                                              ? FNames.SpellText(record.Results.Get(QStringLiteral("value")))
                                              : u'<' + record.Results.Get(QStringLiteral("msg")) + u'>');
                         if (elements->size() == shown) show(length, *elements);
                       });
              });
}

// For example, "Rec.Items[2]" gives the position of its '[', and "Grid[1][2]" gives both; a '[' at
// the start or after an operator is not an index; spaces before the '[' are skipped; a '[' inside
// quotes is ignored.
QList<qsizetype> TorlDebugController::SubscriptPositions(const QString &expression) {
  // Every '[' that indexes something (after a name, a ']' or a ')'), outside strings.
  QList<qsizetype> positions;
  bool quoted = false;
  for (qsizetype i = 0; i < expression.size(); ++i) {
    const QChar c = expression.at(i);
    // Pascal doubles a quote inside a string, which flips the flag twice and leaves it unchanged.
    if (c == u'\'') quoted = !quoted;
    if (quoted || c != u'[') continue;
    qsizetype before = i - 1;
    while (before >= 0 && expression.at(before) == u' ')
      --before;
    if (before >= 0 && (expression.at(before).isLetterOrNumber() || expression.at(before) == u'_' ||
                        expression.at(before) == u']' || expression.at(before) == u')'))
      positions.append(i);
  }
  return positions;
}

// The indexed parts are checked one at a time, each prefix up to its '[' in the text as resolved
// so far. "Grid[1][2]" with both levels dynamic becomes "Grid^[1][2]" after "Grid" is checked,
// then "Grid^[1]^[2]" after "Grid^[1]".
void TorlDebugController::ResolveSubscripts(const QString &expression,
                                            std::function<void(const QString &)> then) {
  const QList<qsizetype> positions = SubscriptPositions(expression);
  if (positions.isEmpty()) {
    then(expression);
    return;
  }
  // Arr[0] on a dynamic array is Arr^[0] to gdb: each indexed part that is one gets its '^', left to
  // right, so that Rec.Items[2] and Grid[1][2] work too.
  auto resolved = std::make_shared<QString>(expression);
  auto next = std::make_shared<std::function<void(int, int)>>();
  *next = [this, resolved, positions, then, next](int index, int shift) {
    if (index >= positions.size()) {
      then(*resolved);
      *next = nullptr; // the chain holds itself until here
      return;
    }
    // The shift counts the '^' inserted so far, since each one moves the later positions one place
    // to the right.
    const qsizetype at = positions[index] + shift;
    IsDynamicArray(resolved->left(at), [resolved, at, index, shift, next](bool dynamic) {
      if (dynamic) resolved->insert(at, u'^');
      (*next)(index + 1, shift + (dynamic ? 1 : 0));
    });
  };
  (*next)(0, 0);
}

// The answer is always a number: Length is the count, Low the low bound, and High is low + count -
// 1.
void TorlDebugController::EvaluateBound(const QString &expression, const QString &function,
                                        const QString &operand, TValueAnswer answer) {
  const auto fail = [expression, answer](const QString &message) {
    answer(false, TorlDebugValue{expression, message, {}, expression, {}, false});
  };
  const auto number = [expression, answer](qlonglong value) {
    answer(true, TorlDebugValue{expression, QString::number(value), {}, QString(), {}, false});
  };
  ResolveSubscripts(operand, [this, function, fail, number](const QString &resolved) {
    Send(QStringLiteral("-data-evaluate-expression ") + FrameOption(FSelectedFrame) + Quote(resolved),
         [this, function, resolved, fail, number](const TorlMiRecord &record) {
           if (record.Class != QLatin1String("done")) {
             fail(record.Results.Get(QStringLiteral("msg")));
             return;
           }
           const QString text = record.Results.Get(QStringLiteral("value"));
           const TorlDebugValue value = TorlDebugValueText::Parse(resolved, resolved, text);
           const auto bounds = [function, number](qlonglong low, qlonglong count) {
             number(function == QLatin1String("length") ? count
                    : function == QLatin1String("low")  ? low
                                                        : low + count - 1);
           };
           // "{[5] = 1, [6] = 2, [7] = 3}" gives low 5 and count 3, so Length 3, Low 5 and High 7.
           if (text.startsWith(u'{')) {
             // A static array: its indices are in the text.
             if (value.Children.isEmpty() || !value.Children.first().Name.startsWith(u'[')) {
               fail(Tr("%1 needs an array or a string.").arg(function));
               return;
             }
             // The first child's name "[5]" loses its brackets and is read as the low bound.
             bounds(value.Children.first().Name.mid(1).chopped(1).toLongLong(), value.Children.size());
             return;
           }
           static const QRegularExpression addressed(QStringLiteral("^0x([0-9a-fA-F]+)( '.*)?$"));
           const auto m = addressed.match(text);
           if (!m.hasMatch()) {
             // A doubled quote is one character: for 'it''s', the inner text has 5 characters
             // minus one pair, so the length is 4.
             if (text.startsWith(u'\'')) { // a short string: its text is all there is
               const QString inner = value.Value.mid(1, value.Value.size() - 2);
               bounds(1, inner.size() - inner.count(QStringLiteral("''")));
               return;
             }
             fail(Tr("%1 needs an array or a string.").arg(function));
             return;
           }
           const qulonglong address = m.captured(1).toULongLong(nullptr, 16);
           const bool isString = !m.captured(2).isEmpty();
           // A nil string has Low 1 and length 0, so High is 0; a nil dynamic array has Low 0 and
           // length 0, so High is -1.
           if (address == 0) {
             bounds(isString ? 1 : 0, 0);
             return;
           }
           const QString pointer = PointerSize() == 8 ? QStringLiteral("long long") : QStringLiteral("int");
           const QString header =
               QStringLiteral("*(%1*)(%2-%3)").arg(pointer).arg(address).arg(PointerSize());
           const auto read = [this, header, bounds, isString] {
             // A string keeps its length before the text, a dynamic array its High.
             ReadAddress(header, [bounds, isString](qulonglong stored) {
               // A string stores its length, and a dynamic array stores its High, hence the +1.
               bounds(isString ? 1 : 0, qlonglong(stored) + (isString ? 0 : 1));
             });
           };
           if (isString) {
             read();
             return;
           }
           // A pointer that is not a dynamic array has no bounds.
           IsDynamicArray(resolved, [read, fail, function](bool dynamic) {
             if (dynamic)
               read();
             else
               fail(Tr("%1 needs an array or a string.").arg(function));
           });
         });
  });
}

// The assignment is evaluated as Pascal in the selected frame, so ":=" and the expression's own
// syntax are Pascal.
void TorlDebugController::Assign(const QString &expression, const QString &value, TValueAnswer answer) {
  if (FState != TState::Paused) {
    answer(false, TorlDebugValue{expression, Tr("<not paused>"), {}, expression, {}, false});
    return;
  }
  Send(QStringLiteral("-data-evaluate-expression ") + FrameOption(FSelectedFrame) +
           Quote(QStringLiteral("%1 := %2").arg(expression, value)),
       [this, expression, answer](const TorlMiRecord &record) {
         if (record.Class != QLatin1String("done")) {
           answer(false,
                  TorlDebugValue{
                      expression, record.Results.Get(QStringLiteral("msg")), {}, expression, {}, false});
           return;
         }
         // The new value is read back for the answer, and the locals are read again, since the
         // assignment may have changed them too.
         Evaluate(expression, answer);
         ReadLocals();
       });
}

// When not paused, the answer is false with "<not paused>".
void TorlDebugController::Dereference(const TorlDebugValue &value, TValueAnswer answer) {
  if (FState != TState::Paused) {
    answer(false, TorlDebugValueText::Parse(value.Expression, value.Expression, Tr("<not paused>")));
    return;
  }
  // A dynamic array in a record or another array opens into its elements; anything else into what
  // it points to.
  IsDynamicArray(value.Expression, [this, value, answer](bool dynamic) {
    if (dynamic)
      ReadDynamicArray(value, [answer](const TorlDebugValue &array) { answer(true, array); });
    else
      Evaluate(value.DereferenceExpression(), answer);
  });
}
