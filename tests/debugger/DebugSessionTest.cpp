// Debug sessions of real FreePascal programs under the real gdb.
#include "DebugFixture.h"

#include "debugger/orlDebugBuild.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <unistd.h>

namespace {

using TMode = TorlDebugController::TStartMode;

// Every kind of value the Locals panel shows: locals of a procedure and the main program's own.
const QByteArray ValuesProgram = R"(program values;
{$mode objfpc}{$H+}
type
  TColor = (Red, Green, Blue);
  TRec = record A: Integer; B: string; end;
  TOldObj = object X: Integer; end;
  TObj = class F: Integer; S: AnsiString; end;
  PInt = ^Integer;
var
  GCount: Integer;
  GRec: TRec;
procedure Show;
var
  i: Integer;
  r: TRec;
  old: TOldObj;
  o, none: TObj;
  arr: array[1..3] of Integer;
  st: set of TColor;
  c: TColor;
  s, empty: string;
  ss: ShortString;
  ws: WideString;
  us: UnicodeString;
  ch: Char;
  b: Boolean;
  d: Double;
  p: PInt;
begin
  i := 5; r.A := 7; r.B := 'hello'; old.X := 4;
  o := TObj.Create; o.F := 3; o.S := 'obj'; none := nil;
  arr[1] := 10; arr[2] := 20; arr[3] := 30;
  st := [Red, Blue]; c := Green;
  s := 'it''s'; empty := ''; ss := 'short'; ws := 'wide'; us := 'uni';
  ch := 'Z'; b := True; d := 3.5; p := @i;
  writeln(i);
end;
begin
  GCount := 42; GRec.A := 1; GRec.B := 'g';
  Show;
  writeln(GCount);
end.
)";

const QByteArray LoopProgram = R"(program loop;
var
  i, total: Integer;
begin
  total := 0;
  for i := 1 to 10 do
    total := total + i;
  writeln(total);
end.
)";

const QByteArray StepUnit = R"(unit helper;
interface
function Twice(x: Integer): Integer;
implementation
function Twice(x: Integer): Integer;
var
  y: Integer;
begin
  y := x * 2;
  Twice := y;
end;
end.
)";

const QByteArray StepProgram = R"(program stepper;
uses helper;
var
  n: Integer;
begin
  n := 3;
  n := Twice(n);
  n := n + 1;
  writeln(n);
  Halt(n);
end.
)";

const QByteArray FaultProgram = R"(program faults;
{$mode objfpc}{$H+}
uses SysUtils;
type
  EMine = class(Exception);
  PRec = ^TRec;
  TRec = record A: Integer; end;
var
  p: PRec;
  mode: Integer;
begin
  mode := StrToIntDef(ParamStr(1), 0);
  if mode = 1 then
    raise EMine.Create('bad thing');
  if mode = 2 then
    RunError(201);
  if mode = 3 then begin
    p := nil;
    p^.A := 1;
  end;
  if mode = 4 then
    raise Exception.Create('plain message');
  Halt(3);
end.
)";

// A process counts as gone when no signal can reach it or when it is a zombie. A pid of zero or
// below counts as gone at once, since kill with those values addresses process groups.
bool ProcessGone(qint64 pid) {
  if (pid <= 0) return true;
  if (::kill(pid_t(pid), 0) != 0) return true;
  // A zombie waiting for its parent no longer runs.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  // The state letter follows the command name in parentheses, and that name may itself contain
  // ')', so the last one is used. In "1234 (a) Z 1", close is 7 and the letter at 9 is Z.
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && text.mid(close + 2, 1) == "Z";
}

} // namespace

class DebugSessionTest : public DebugFixture {};

TEST_F(DebugSessionTest, LocalsShowEveryKindOfValueInPascalNotation) {
  const QString program = Build({{QStringLiteral("values.pas"), ValuesProgram}});
  Breakpoints->Toggle(Source(QStringLiteral("values.pas")), 36);
  Start(program, TMode::RunToBreakpoint);
  ASSERT_TRUE(WaitForPause()) << EndMessage.toStdString();
  EXPECT_EQ(Controller->LastStop().Location.Line, 36);
  EXPECT_EQ(Controller->LastStop().Reason, TorlStopInfo::TReason::Breakpoint);

  const struct {
    const char *Name;
    const char *Value;
  } cases[] = {
      {"i", "5"},
      {"r", "(A: 7; B: 'hello')"},
      {"old", "(X: 4)"},
      {"arr", "(10; 20; 30)"},
      {"st", "[Red, Blue]"},
      {"c", "Green"},
      {"s", "'it''s'"},
      {"empty", "''"},
      {"ss", "'short'"},
      {"ws", "'wide'"},
      {"us", "'uni'"},
      {"ch", "'Z'"},
      {"b", "true"},
      {"d", "3.5"},
      {"none", "nil"},
  };
  // A local that is absent reads as <missing>, so the failure names the variable instead of
  // dereferencing null.
  for (const auto &c : cases)
    EXPECT_EQ(LocalValue(QLatin1String(c.Name)), QLatin1String(c.Value)) << c.Name;

  // Arrays keep their own indices, records their field names; both open in place.
  const TorlDebugValue *arr = Local(QStringLiteral("arr"));
  ASSERT_TRUE(arr);
  ASSERT_EQ(arr->Children.size(), 3);
  // Children are named by the declared range 1..3 rather than from zero, and each carries an
  // expression that can be evaluated on its own.
  EXPECT_EQ(arr->Children[0].Name, QStringLiteral("[1]"));
  EXPECT_EQ(arr->Children[2].Expression, QStringLiteral("arr[3]"));

  // A class reference and a typed pointer open by evaluating what they point to.
  for (const char *name : {"o", "p"}) {
    const TorlDebugValue *reference = Local(QLatin1String(name));
    ASSERT_TRUE(reference) << name;
    // A reference shows as an address in Pascal's $ hex notation, not as the contents it points
    // to.
    EXPECT_TRUE(reference->Value.startsWith(u'$')) << name << " " << reference->Value.toStdString();
    EXPECT_TRUE(reference->Dereferenceable) << name;
  }
  TorlDebugValue object;
  bool answered = false;
  // The answer arrives later through the callback, once gdb has replied, so the test runs the
  // event loop until the callback has set answered.
  Controller->Dereference(*Local(QStringLiteral("o")), [&](bool ok, const TorlDebugValue &value) {
    EXPECT_TRUE(ok);
    object = value;
    answered = true;
  });
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  QStringList members;
  for (const TorlDebugValue &child : object.Children)
    members << child.Name + u'=' + child.Value;
  EXPECT_TRUE(members.contains(QStringLiteral("F=3"))) << members.join(u' ').toStdString();
  EXPECT_TRUE(members.contains(QStringLiteral("S='obj'"))) << members.join(u' ').toStdString();

  TorlDebugValue pointed;
  answered = false;
  Controller->Dereference(*Local(QStringLiteral("p")), [&](bool, const TorlDebugValue &value) {
    pointed = value;
    answered = true;
  });
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  EXPECT_EQ(pointed.Value, QStringLiteral("5"));

  // The caller's frame is the main program: its variables are the global ones.
  ASSERT_GE(Controller->Frames().size(), 2);
  // Frame 1 is Show's caller. Selecting it reloads the locals, which WaitForLocals waits for.
  Controller->SelectFrame(1);
  ASSERT_TRUE(WaitForLocals());
  EXPECT_EQ(LocalValue(QStringLiteral("GCount")), QStringLiteral("42"));
  EXPECT_EQ(LocalValue(QStringLiteral("GRec")), QStringLiteral("(A: 1; B: 'g')"));
}

TEST_F(DebugSessionTest, ConditionAndHitCountChooseTheStop) {
  const QString program = Build({{QStringLiteral("loop.pas"), LoopProgram}});
  const QString file = Source(QStringLiteral("loop.pas"));
  const struct {
    const char *Condition;
    int HitCount;
    const char *Expected;
  } cases[] = {{"i = 7", 0, "7"}, {"", 4, "4"}, {"i > 5", 2, "7"}};
  // Each case gives the i the stop must show. Condition i = 7 stops at 7. A hit count of 4 alone
  // stops on the fourth pass, i = 4. Condition i > 5 with a hit count of 2 passes i = 6 and stops
  // at 7.
  for (const auto &c : cases) {
    // Clearing the list leaves only this case's breakpoint, so no earlier condition can stop the
    // run first.
    Breakpoints->Clear();
    const int id = Breakpoints->Toggle(file, 7);
    Breakpoints->SetCondition(id, QLatin1String(c.Condition));
    Breakpoints->SetHitCount(id, c.HitCount);
    Start(program, TMode::RunToBreakpoint);
    ASSERT_TRUE(WaitForPause()) << EndMessage.toStdString();
    EXPECT_EQ(LocalValue(QStringLiteral("i")), QLatin1String(c.Expected)) << c.Condition << " " << c.HitCount;
    // Each run is stopped and its end awaited before the next case starts a new session.
    Controller->Stop();
    ASSERT_TRUE(WaitForEnd());
  }
}

TEST_F(DebugSessionTest, StepsIntoAUnitAndOutAgainAndRunsToALine) {
  const QString program =
      Build({{QStringLiteral("stepper.pas"), StepProgram}, {QStringLiteral("helper.pas"), StepUnit}});
  const QString main = Source(QStringLiteral("stepper.pas"));
  Start(program, TMode::StopAtFirstLine);
  ASSERT_TRUE(WaitForPause()) << EndMessage.toStdString();
  EXPECT_EQ(Controller->LastStop().Location.File, main);
  EXPECT_EQ(Controller->LastStop().Location.Line, 6);

  Controller->StepOver();
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Controller->LastStop().Location.Line, 7);

  Controller->StepInto();
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Controller->LastStop().Location.File, Source(QStringLiteral("helper.pas")));
  EXPECT_EQ(Controller->LastStop().Location.Line, 9);
  EXPECT_EQ(LocalValue(QStringLiteral("x")), QStringLiteral("3"));
  ASSERT_GE(Controller->Frames().size(), 2);
  EXPECT_EQ(Controller->Frames()[1].File, main);

  Controller->StepOut();
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Controller->LastStop().Location.File, main);
  EXPECT_EQ(Controller->LastStop().Location.Line, 7);

  Controller->RunToLine({main, 9});
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Controller->LastStop().Location.Line, 9);
  EXPECT_EQ(LocalValue(QStringLiteral("n")), QStringLiteral("7"));

  // Evaluate/Modify: the new value is the one the program goes on with.
  bool answered = false;
  // Assign sets n to 12 in the paused program. Halt(n) then exits with 12, and writeln prints it
  // to the terminal.
  Controller->Assign(QStringLiteral("n"), QStringLiteral("12"), [&](bool ok, const TorlDebugValue &value) {
    EXPECT_TRUE(ok) << value.Value.toStdString();
    EXPECT_EQ(value.Value, QStringLiteral("12"));
    answered = true;
  });
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  Controller->Continue();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(ExitCode, 12);
  EXPECT_TRUE(EndMessage.isEmpty()) << EndMessage.toStdString();
  EXPECT_TRUE(WaitFor([this] { return Output.contains(QStringLiteral("12")); })) << Output.toStdString();
}

TEST_F(DebugSessionTest, FaultsStopAtTheirLineWithWhatHappened) {
  const QString program = Build({{QStringLiteral("faults.pas"), FaultProgram}});
  const struct {
    const char *Argument;
    TorlStopInfo::TReason Reason;
    int Line;
    const char *Text;
  } cases[] = {
      {"1", TorlStopInfo::TReason::Exception, 14, "Exception EMine: bad thing"},
      {"2", TorlStopInfo::TReason::RunError, 16, "Run error 201."},
      {"3", TorlStopInfo::TReason::Signal, 19, "SIGSEGV"},
      // A class of the library, which the program's debug information does not describe.
      {"4", TorlStopInfo::TReason::Exception, 22, "Exception Exception: plain message"},
  };
  for (const auto &c : cases) {
    // Each case is a fresh run with the mode as its argument. No breakpoints are set, yet the run
    // still stops at the fault.
    Start(program, TMode::RunToBreakpoint, {QLatin1String(c.Argument)});
    ASSERT_TRUE(WaitForPause()) << c.Argument << EndMessage.toStdString();
    const TorlStopInfo &stop = Controller->LastStop();
    EXPECT_EQ(stop.Reason, c.Reason) << c.Argument;
    EXPECT_EQ(stop.Location.File, Source(QStringLiteral("faults.pas"))) << c.Argument;
    EXPECT_EQ(stop.Location.Line, c.Line) << c.Argument;
    // The text is matched without case and as a part, since the stop text may carry more than the
    // expected phrase.
    EXPECT_TRUE(stop.Text.contains(QLatin1String(c.Text), Qt::CaseInsensitive))
        << c.Argument << ": " << stop.Text.toStdString();
    Controller->Stop();
    ASSERT_TRUE(WaitForEnd());
  }

  // Without a fault the program's exit code ends the session.
  Start(program, TMode::RunToBreakpoint, {QStringLiteral("0")});
  // Argument 0 reaches Halt(3) without a fault, so the session ends without a pause and the exit
  // code reads 3.
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(ExitCode, 3);
}

TEST_F(DebugSessionTest, ABreakpointMovedByAnEditStopsAtItsNewLine) {
  const QString program = Build({{QStringLiteral("loop.pas"), LoopProgram}});
  const QString file = Source(QStringLiteral("loop.pas"));
  const int id = Breakpoints->Toggle(file, 5);
  Start(program, TMode::RunToBreakpoint);
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Controller->LastStop().Location.Line, 5);
  // As the editor reports it after lines were inserted above; the session follows.
  Breakpoints->SetLine(id, 8);
  Controller->Continue();
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Controller->LastStop().Location.Line, 8);
  EXPECT_EQ(LocalValue(QStringLiteral("total")), QStringLiteral("55"));
}

TEST_F(DebugSessionTest, StopEndsTheProgramAndGdbAndPauseInterrupts) {
  // Busy in its own code, so the pause lands on one of its lines.
  const QByteArray forever = R"(program forever;
var n: Int64;
begin
  n := 0;
  writeln('started');
  while True do begin
    Inc(n);
    if n < 0 then n := 0;
  end;
end.
)";
  const QString program = Build({{QStringLiteral("forever.pas"), forever}});
  Start(program, TMode::RunToBreakpoint);
  // The program's first output shows it is past its startup before any pause is tried.
  ASSERT_TRUE(WaitFor([this] { return Output.contains(QStringLiteral("started")); }));
  // The output may come while the program is still inside the library's write: a pause there has no
  // line of ours, so the program goes on and is paused again (it spends nearly all its time in the
  // loop).
  for (int pauses = 0; pauses < 10; ++pauses) {
    Controller->Pause();
    ASSERT_TRUE(WaitForPause());
    EXPECT_EQ(Controller->LastStop().Reason, TorlStopInfo::TReason::Paused);
    // Only a stop in forever.pas ends the retries. After ten tries without one, the check below
    // fails.
    if (Controller->LastStop().Location.File == Source(QStringLiteral("forever.pas"))) break;
    Controller->Continue();
    // The next Pause is sent only once the controller reports the program running again.
    ASSERT_TRUE(WaitFor([this] { return Controller->State() == TorlDebugController::TState::Running; }));
  }
  EXPECT_EQ(Controller->LastStop().Location.File, Source(QStringLiteral("forever.pas")));

  Controller->Continue();
  ASSERT_TRUE(WaitFor([this] { return Controller->State() == TorlDebugController::TState::Running; }));
  // Both process ids are read while the session is live, so that after Stop the test can check
  // that each process has exited.
  const qint64 inferior = Controller->Gdb()->InferiorProcessId();
  const qint64 gdb = Controller->Gdb()->GdbProcessId();
  ASSERT_GT(inferior, 0);
  ASSERT_GT(gdb, 0);
  Controller->Stop();
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(EndMessage.isEmpty()) << EndMessage.toStdString();
  // stopAtEnd is false because the session has already ended. The wait polls until both processes
  // exit or the guard runs out.
  EXPECT_TRUE(WaitFor([inferior, gdb] { return ProcessGone(inferior) && ProcessGone(gdb); }, false));
}

TEST_F(DebugSessionTest, GdbCrashingEndsTheSessionWithAMessageAndKillsTheProgram) {
  const QString program = Build({{QStringLiteral("values.pas"), ValuesProgram}});
  Breakpoints->Toggle(Source(QStringLiteral("values.pas")), 36);
  Start(program, TMode::RunToBreakpoint);
  ASSERT_TRUE(WaitForPause());
  // The program's pid is read at the pause, before gdb is made to fail.
  const qint64 inferior = Controller->Gdb()->InferiorProcessId();
  ASSERT_GT(inferior, 0);
  // gdb 13 crashes making a variable object of a Pascal array.
  Controller->Gdb()->Command(QStringLiteral("-var-create - * arr"));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(EndMessage.contains(QStringLiteral("gdb"))) << EndMessage.toStdString();
  // The program must not outlive gdb. The wait polls past the session's end until the program
  // exits.
  EXPECT_TRUE(WaitFor([inferior] { return ProcessGone(inferior); }, false));
}

TEST_F(DebugSessionTest, TheDebugBuildRebuildsUnitsANormalCompileLeftWithoutDebugInformation) {
  WriteTestFile(Source(QStringLiteral("stepper.pas")), StepProgram);
  WriteTestFile(Source(QStringLiteral("helper.pas")), StepUnit);
  const QString main = Source(QStringLiteral("stepper.pas"));
  const QString unit = Source(QStringLiteral("helper.pas"));
  Breakpoints->Toggle(unit, 9);
  // A normal compile, then the debug build, as Compile and then F9 do them.
  const auto debugBuild = [&](int exitCode) {
    // A plain fpc compile first, which leaves helper's compiled unit beside the sources.
    if (!Compile({main})) return;
    const TorlDebugBuildPlan plan = TorlDebugBuild::Plan({}, main, Dir.filePath(QStringLiteral("cache")));
    EXPECT_TRUE(plan.SeparateFolder);
    EXPECT_TRUE(TorlDebugBuild::HasUnitsBesideSources({Dir.path()}));
    QStringList arguments = plan.Arguments;
    // With a separate output folder and unit files beside the sources, -B makes fpc rebuild every
    // unit, helper included.
    if (plan.SeparateFolder && TorlDebugBuild::HasUnitsBesideSources({Dir.path()}))
      arguments << QStringLiteral("-B");
    if (!Compile(arguments << main)) return;
    Start(TorlDebugBuild::ProgramFile(plan, Dir.filePath(QStringLiteral("stepper"))), TMode::RunToBreakpoint);
    ASSERT_TRUE(WaitForPause()) << "the breakpoint in the unit was not reached: " << EndMessage.toStdString();
    EXPECT_EQ(Controller->LastStop().Location.File, unit);
    EXPECT_EQ(Controller->LastStop().Location.Line, 9);
    EXPECT_TRUE(Breakpoints->Items().first().Problem.isEmpty())
        << Breakpoints->Items().first().Problem.toStdString();
    Controller->Continue();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ExitCode, exitCode);
  };
  // Twice(3) is 6, and n + 1 gives exit code 7.
  debugBuild(7);
  // The unit changes and the normal compile brings its unit up to date: the debug build follows.
  QByteArray changed = StepUnit;
  changed.replace("x * 2", "x * 3");
  WriteTestFile(unit, changed);
  // With x * 3, the program exits with 3 * 3 + 1 = 10, which shows the debug build used the
  // changed unit.
  debugBuild(10);
}

TEST_F(DebugSessionTest, ABreakpointThatCannotBePlacedSaysWhyAndDoesNotStopElsewhere) {
  const QString program = Build({{QStringLiteral("loop.pas"), LoopProgram}});
  const QString file = Source(QStringLiteral("loop.pas"));
  // loop.pas does not use other.pas, so the program carries no debug information for it.
  WriteTestFile(Source(QStringLiteral("other.pas")), "unit other;\ninterface\nimplementation\nend.\n");
  const int noCode = Breakpoints->Toggle(file, 2); // "var": gdb would put it on line 5
  const int placed = Breakpoints->Toggle(file, 7);
  const int noDebugInformation = Breakpoints->Toggle(Source(QStringLiteral("other.pas")), 3);
  Start(program, TMode::RunToBreakpoint);
  ASSERT_TRUE(WaitForPause()) << EndMessage.toStdString();
  EXPECT_EQ(Controller->LastStop().Location.Line, 7);
  EXPECT_EQ(Controller->LastStop().BreakpointId, placed);
  EXPECT_TRUE(Breakpoints->Find(placed)->Problem.isEmpty());
  EXPECT_TRUE(Breakpoints->Find(noCode)->Problem.contains(QStringLiteral("no code on line 2")))
      << Breakpoints->Find(noCode)->Problem.toStdString();
  EXPECT_TRUE(Breakpoints->Find(noDebugInformation)->Problem.contains(QStringLiteral("no debug information")))
      << Breakpoints->Find(noDebugInformation)->Problem.toStdString();
  // Moved by an edit to a line with code, it is placed there.
  Breakpoints->SetLine(noCode, 8);
  Controller->Continue();
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Controller->LastStop().Location.Line, 7); // the loop comes round first
  EXPECT_TRUE(Breakpoints->Find(noCode)->Problem.isEmpty())
      << Breakpoints->Find(noCode)->Problem.toStdString();
}

TEST_F(DebugSessionTest, StopEndsTheProcessesTheProgramStarted) {
  // The child goes on when its parent's terminal hangs up, as a server's worker does.
  const QByteArray forker = R"(program forker;
uses BaseUnix;
begin
  if FpFork = 0 then begin
    FpSignal(SIGHUP, SignalHandler(SIG_IGN));
    writeln('child ', FpGetPid, '.');
    while True do FpSleep(1);
  end;
  while True do FpSleep(1);
end.
)";
  const QString program = Build({{QStringLiteral("forker.pas"), forker}});
  Start(program, TMode::RunToBreakpoint);
  // The child prints its own pid, which the test reads back from the relayed output.
  const QRegularExpression said(QStringLiteral("child (\\d+)\\."));
  ASSERT_TRUE(WaitFor([&] { return said.match(Output).hasMatch(); })) << Output.toStdString();
  const qint64 child = said.match(Output).captured(1).toLongLong();
  ASSERT_GT(child, 0);
  const qint64 inferior = Controller->Gdb()->InferiorProcessId();
  Controller->Stop();
  ASSERT_TRUE(WaitForEnd());
  // As in the stop test, the wait goes on past the session's end until both processes exit.
  const bool gone = WaitFor([&] { return ProcessGone(child) && ProcessGone(inferior); }, false);
  // A child that is still running is killed here so it does not outlive the test; the expectation
  // below still fails.
  if (!ProcessGone(child)) ::kill(pid_t(child), SIGKILL);
  EXPECT_TRUE(gone) << "the forked child " << child << " still runs";
}

TEST_F(DebugSessionTest, AProgramInAWindowsTerminalGetsATerminalOfItsOwnAndNoGdbWarning) {
  // The terminal emulator's window: a shell in it holds its terminal as its controlling one.
  TorlPseudoTerminal window;
  ASSERT_TRUE(window.Open());
  QString shown;
  QObject::connect(&window, &TorlPseudoTerminal::Output, &window,
                   [&](const QString &text) { shown += text; });
  QProcess shell;
  // setsid gives sh a session of its own, so the window's terminal, opened as stdin from $0, can
  // become its controlling terminal. "ready" goes to the shell's own stdout, and sleep keeps the
  // terminal held.
  shell.start(QStringLiteral("setsid"),
              {QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("exec 0<\"$0\"; echo ready; exec sleep 600"), window.SlaveName()});
  ASSERT_TRUE(shell.waitForStarted());
  // The wait also ends when the shell has exited, which the next assert then reports.
  ASSERT_TRUE(
      WaitFor([&] { return shell.readAll().contains("ready") || shell.state() == QProcess::NotRunning; }));
  ASSERT_EQ(shell.state(), QProcess::Running);

  const QByteArray asker = R"(program asker;
var s: string;
begin
  writeln('name?');
  readln(s);
  writeln('got ', s, '.');
end.
)";
  const QString program = Build({{QStringLiteral("asker.pas"), asker}});
  QString error;
  // The fixture's terminal relays to the window's, so the prompt appears in shown and text written
  // to the window reaches the program's readln.
  ASSERT_TRUE(Terminal->RelayTo(window.SlaveName(), &error)) << error.toStdString();
  Start(program, TMode::RunToBreakpoint);
  ASSERT_TRUE(WaitFor([&] { return shown.contains(QStringLiteral("name?")); })) << shown.toStdString();
  // Answers the readln, after which the program prints "got abc." and ends.
  window.Write("abc\n");
  ASSERT_TRUE(WaitForEnd());
  EXPECT_TRUE(WaitFor([&] { return shown.contains(QStringLiteral("got abc.")); }, false))
      << shown.toStdString();
  // No gdb warning may reach the window's text.
  EXPECT_FALSE(shown.contains(QStringLiteral("warning"), Qt::CaseInsensitive)) << shown.toStdString();
  shell.kill();
  shell.waitForFinished();
}

TEST_F(DebugSessionTest, ValuesOfEveryKindReadAsTheSourceWritesThem) {
  const QByteArray kinds = R"(program kinds;
{$mode objfpc}{$H+}
type
  TColor = (Red, Green, Blue);
  TRec = record Count: Integer; Items: array of Integer; end;
  TNumbers = array of Integer;
  TShape = class
    FName: AnsiString;
    Width: Integer;
  end;
var
  Global: array of Integer;
procedure Show;
var
  Numbers, Big, Empty: array of Integer;
  Named: TNumbers;
  Words: array of AnsiString;
  Fixed: array[1..3] of Integer;
  Title: AnsiString;
  Wide: UnicodeString;
  Short: ShortString;
  Colors: set of TColor;
  Color: TColor;
  Rec: TRec;
  Shape: TShape;
  i: Integer;
begin
  SetLength(Numbers, 3); Numbers[0] := 10; Numbers[1] := 20; Numbers[2] := 30; Named := Numbers;
  SetLength(Words, 2); Words[0] := 'alpha'; Words[1] := 'beta';
  SetLength(Big, 150); for i := 0 to 149 do Big[i] := i * 2;
  Fixed[1] := 1; Fixed[2] := 2; Fixed[3] := 3; Empty := nil;
  Title := 'Hello, world'; Wide := 'wide text'; Short := 'short';
  Colors := [Red, Blue]; Color := Green;
  Rec.Count := 2; SetLength(Rec.Items, 3); Rec.Items[2] := 99;
  Shape := TShape.Create; Shape.FName := 'box'; Shape.Width := 7;
  writeln(Length(Numbers));
end;
begin
  SetLength(Global, 2); Global[1] := 5;
  Show;
end.
)";
  const QString program = Build({{QStringLiteral("kinds.pas"), kinds}});
  Breakpoints->Toggle(Source(QStringLiteral("kinds.pas")), 36);
  Start(program, TMode::RunToBreakpoint);
  ASSERT_TRUE(WaitForPause()) << EndMessage.toStdString();

  // The Locals panel: names as declared, values in Pascal notation.
  const struct {
    const char *Name;
    const char *Value;
  } locals[] = {
      {"Numbers", "Length 3: (10; 20; 30)"},
      {"Named", "Length 3: (10; 20; 30)"}, // a dynamic array by its type's name
      {"Words", "Length 2: ('alpha'; 'beta')"},
      {"Empty", "Length 0: ()"},
      {"Fixed", "(1; 2; 3)"},
      {"Title", "'Hello, world'"},
      {"Wide", "'wide text'"},
      {"Short", "'short'"},
      {"Colors", "[Red, Blue]"},
      {"Color", "Green"},
  };
  QStringList names;
  for (const TorlDebugValue &value : Controller->Locals())
    names << value.Name;
  // Each name must appear exactly as declared; this check is separate from LocalValue's lookup,
  // which ignores case.
  for (const auto &c : locals) {
    EXPECT_TRUE(names.contains(QLatin1String(c.Name)))
        << c.Name << " among " << names.join(' ').toStdString();
    EXPECT_EQ(LocalValue(QLatin1String(c.Name)), QLatin1String(c.Value)) << c.Name;
  }
  const TorlDebugValue *big = Local(QStringLiteral("Big"));
  ASSERT_TRUE(big);
  EXPECT_TRUE(big->Value.startsWith(QStringLiteral("Length 150: (0; 2; 4;"))) << big->Value.toStdString();
  // Big holds 150 elements, more than are listed: the children stop at MaxArrayElements plus one
  // entry named ..., and element 99 is 99 * 2 = 198.
  ASSERT_EQ(big->Children.size(), TorlDebugController::MaxArrayElements + 1);
  EXPECT_EQ(big->Children[99].Value, QStringLiteral("198"));
  EXPECT_EQ(big->Children.last().Name, QStringLiteral("..."));
  // Named's type reads as its declared name TNumbers, not as a plain array.
  EXPECT_EQ(Local(QStringLiteral("Named"))->Type, QStringLiteral("TNumbers"));
  const TorlDebugValue *rec = Local(QStringLiteral("Rec"));
  ASSERT_TRUE(rec);
  // Rec has two fields, Count first and Items second; the dereference below opens Items.
  ASSERT_EQ(rec->Children.size(), 2);
  EXPECT_EQ(rec->Children[0].Name, QStringLiteral("Count"));

  // Watches and Evaluate: indexing, bounds and fields as Pascal writes them.
  const struct {
    const char *Expression;
    const char *Value;
  } watches[] = {
      {"Numbers[1]", "20"},
      {"numbers[2]", "30"},
      {"Length(Numbers)", "3"},
      {"High(Numbers)", "2"},
      {"Low(Numbers)", "0"},
      {"Length(Empty)", "0"},
      {"High(Empty)", "-1"},
      {"Low(Fixed)", "1"},
      {"High(Fixed)", "3"},
      {"Length(Title)", "12"},
      {"Length(Short)", "5"},
      {"Words[1]", "'beta'"},
      {"Shape.Width", "7"},
      {"Shape.FName", "'box'"},
      {"Rec.Items[2]", "99"},
      {"Length(Rec.Items)", "3"},
      {"Rec.Items", "Length 3: (0; 0; 99)"},
  };
  // Expressions take Pascal forms: names without case, Length, High and Low. High(Empty) is -1,
  // one below its Low of 0, and Length(Title) counts the 12 characters of "Hello, world".
  for (const auto &c : watches) {
    bool answered = false;
    TorlDebugValue value;
    Controller->Evaluate(QLatin1String(c.Expression), [&](bool, const TorlDebugValue &result) {
      value = result;
      answered = true;
    });
    ASSERT_TRUE(WaitFor([&] { return answered; })) << c.Expression;
    // Rec.Items reads (0; 0; 99) because only index 2 was set after SetLength, which zero-fills
    // the other elements.
    EXPECT_EQ(value.Value, QLatin1String(c.Value)) << c.Expression;
  }

  // The record's dynamic array opens into its elements.
  bool answered = false;
  TorlDebugValue items;
  // rec->Children[1] is Items, the record's dynamic array, opened here into its three elements.
  Controller->Dereference(rec->Children[1], [&](bool, const TorlDebugValue &value) {
    items = value;
    answered = true;
  });
  ASSERT_TRUE(WaitFor([&] { return answered; }));
  ASSERT_EQ(items.Children.size(), 3);
  EXPECT_EQ(items.Children[2].Value, QStringLiteral("99"));

  // The main program's dynamic array, among the global variables.
  Controller->SelectFrame(1);
  ASSERT_TRUE(WaitForLocals());
  // In the main program, Global was given length 2 and only its second element set to 5.
  EXPECT_EQ(LocalValue(QStringLiteral("Global")), QStringLiteral("Length 2: (0; 5)"));
}
