// What a program writes to its terminal, read as the Output panel shows it; and a program run on a
// terminal of its own: its output, its input, its end and its stop.

#include "run/orlTerminalProcess.h"
#include "run/orlTerminalText.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {
using TKind = TorlTerminalPiece::TKind;

// The pieces in a short notation: text as it is, styled text as {fg,bg,b|text}, controls as <..>.
std::string Notation(const QList<TorlTerminalPiece> &pieces) {
  QString out;
  for (const TorlTerminalPiece &p : pieces) {
    if (p.Kind == TKind::NewLine) out += "<nl>";
    if (p.Kind == TKind::CarriageReturn) out += "<cr>";
    if (p.Kind == TKind::Backspace) out += "<bs>";
    if (p.Kind != TKind::Text) continue;
    if (p.Style == TorlTerminalStyle()) {
      out += p.Text;
      continue;
    }
    const auto color = [](const TorlTerminalColor &c) {
      return c.Kind == TorlTerminalColor::TKind::Default ? QStringLiteral("-")
             : c.Kind == TorlTerminalColor::TKind::Rgb   ? u'#' + QString::number(c.Value, 16)
                                                         : QString::number(c.Value);
    };
    out += u'{' + color(p.Style.Foreground) + u',' + color(p.Style.Background) +
           (p.Style.Bold ? QStringLiteral(",b") : QString()) +
           (p.Style.Inverse ? QStringLiteral(",i") : QString()) + u'|' + p.Text + u'}';
  }
  return out.toStdString();
}

struct TextCase {
  const char *Input;
  const char *Expected;
};
} // namespace

TEST(TerminalText, ReadsAsATerminalShowsIt) {
  const TextCase cases[] = {
      {"a\r\nb\n", "a<nl>b<nl>"},
      {"50%\r100%", "50%<cr>100%"},
      {"ab\b\bc", "ab<bs><bs>c"},
      {"\x1b[31mred\x1b[0m plain", "{1,-|red} plain"},
      {"\x1b[1;92;44mX\x1b[22;39;49mY", "{10,4,b|X}Y"},
      {"\x1b[38;5;208mo\x1b[48;2;16;32;48mp", "{208,-|o}{208,#102030|p}"},
      {"\x1b[38:5:196mq", "{196,-|q}"},
      {"\x1b[7mi\x1b[27mj", "{-,-,i|i}j"},
      {"\x1b[mk", "k"},
      // Sequences that do not colour are read and dropped; a bell and other controls too.
      {"\x1b]0;title\x07t\x1b[2J\x1b[Hu\x1b(Bv\x1bPdata\x1b\\w\x07\x01", "tuvw"},
      // Numbers out of range leave the colour as it was.
      {"\x1b[38;2;999;0;0mx\x1b[38;5;300my\x1b[99999999999999mz", "xyz"},
      {"tab\there", "tab\there"},
  };
  for (const TextCase &c : cases) {
    TorlTerminalText text;
    EXPECT_EQ(Notation(text.Feed(QString::fromLatin1(c.Input))), c.Expected) << c.Input;
  }
}

TEST(TerminalText, ASequenceCutBetweenTwoReadsIsFinishedByTheSecond) {
  TorlTerminalText text;
  EXPECT_EQ(Notation(text.Feed(u"a\x1b[3")), "a");
  EXPECT_EQ(Notation(text.Feed(u"2mb\r")), "{2,-|b}");
  // "\r" then "\n" in the next read is one line end.
  EXPECT_EQ(Notation(text.Feed(u"\nc")), "<nl>{2,-|c}");
  // A sequence that never ends is given up, and what follows is text again.
  const std::string after =
      Notation(text.Feed(QStringLiteral("\x1b[") + QString(300, u'1') + QStringLiteral("xyz")));
  EXPECT_TRUE(after.ends_with("1xyz}")) << after;
}

namespace {
// Runs the shell text in a terminal process; feeds input once "?" appeared; answers the output
// and how it ended.
struct TerminalRun {
  QString Output;
  int ExitCode = -1;
  bool Crashed = false;
  bool Ended = false;
};

void WaitFor(const std::function<bool()> &done, TorlTerminalProcess &process) {
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
    if (done()) loop.quit();
  });
  QObject::connect(&process, &TorlTerminalProcess::Finished, &loop, &QEventLoop::quit);
  tick.start(20);
  if (!done()) loop.exec();
}
} // namespace

TEST(TerminalProcess, TheProgramWritesReadsAndEndsOnItsOwnTerminal) {
  QTemporaryDir dir;
  TorlTerminalProcess process;
  TerminalRun run;
  QObject::connect(&process, &TorlTerminalProcess::Output, [&](const QString &text) { run.Output += text; });
  QObject::connect(&process, &TorlTerminalProcess::Finished, [&](int code, bool crashed) {
    run.ExitCode = code;
    run.Crashed = crashed;
    run.Ended = true;
  });
  QString error;
  ASSERT_TRUE(process.Start("/bin/sh",
                            {"-c", "[ -t 0 ] && [ -t 1 ] && printf 'tty\\n'; pwd; printf 'name?'; read n; "
                                   "printf '\\033[32mhi %s\\033[0m\\n' \"$n\"; exit 3"},
                            dir.path(), &error))
      << error.toStdString();
  WaitFor([&]() { return run.Output.contains("name?") || run.Ended; }, process);
  process.Write("Ann\r");
  WaitFor([&]() { return run.Ended; }, process);
  ASSERT_TRUE(run.Ended);
  EXPECT_EQ(run.ExitCode, 3);
  EXPECT_FALSE(run.Crashed);
  EXPECT_TRUE(run.Output.startsWith("tty\n" + dir.path() + "\n")) << run.Output.toStdString();
  // The typed answer is echoed by the terminal, and the program's last words arrive before its end.
  EXPECT_TRUE(run.Output.contains("name?Ann")) << run.Output.toStdString();
  EXPECT_TRUE(run.Output.endsWith("\x1b[32mhi Ann\x1b[0m\n")) << run.Output.toStdString();
  EXPECT_FALSE(process.IsRunning());
}

TEST(TerminalProcess, StopEndsTheProgramAndWhatItStarted) {
  QTemporaryDir dir;
  const QString childPid = dir.filePath("child.pid");
  TorlTerminalProcess process;
  bool ended = false, crashed = false;
  QObject::connect(&process, &TorlTerminalProcess::Finished, [&](int, bool c) {
    ended = true;
    crashed = c;
  });
  QString error;
  // A child that ignores SIGTERM and outlives a plain kill of its parent.
  ASSERT_TRUE(process.Start("/bin/sh",
                            {"-c", QStringLiteral("sh -c 'trap \"\" TERM HUP; while :; do sleep 1; done' & "
                                                  "echo $! > '%1'; wait")
                                       .arg(childPid)},
                            dir.path(), &error))
      << error.toStdString();
  WaitFor([&]() { return QFile::exists(childPid) && !ReadTestFile(childPid).trimmed().isEmpty(); }, process);
  const pid_t child = pid_t(ReadTestFile(childPid).trimmed().toLongLong());
  ASSERT_GT(child, 0);
  process.Stop();
  WaitFor([&]() { return ended; }, process);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(crashed);
  // The child is gone too once the grace is over (SIGKILL to the program's session).
  QEventLoop loop;
  QTimer tick;
  int tries = 0;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
    if (::kill(child, 0) != 0 || ++tries > 500) loop.quit();
  });
  tick.start(20);
  loop.exec();
  EXPECT_NE(::kill(child, 0), 0) << "the program's child still runs";
}

TEST(TerminalProcess, AProgramThatCannotStartIsReported) {
  TorlTerminalProcess process;
  QString error;
  EXPECT_FALSE(process.Start("/nonexistent/program", {}, "/", &error));
  EXPECT_TRUE(error.contains("/nonexistent/program")) << error.toStdString();
  EXPECT_FALSE(process.IsRunning());
}
