#pragma once
// Runs one compiler command as a child process and waits for it, handing every output line to the
// caller's listener.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class TorlCompilerInvoker {
public:
  // line is one output line without its line end; complete is false for the unfinished rest of a
  // line whose end has not arrived yet.
  using TorlCompilerLineEvent = std::function<void(const QString &line, bool complete)>;

  // Starts program with arguments (never through a shell) in workingFolder, standard output and
  // error merged, nothing on standard input, and returns its exit code once it has ended. The
  // lines reach onLine (when set) on the calling thread, in output order, while the process runs.
  // When the program cannot be started, *startError (if given) receives commandLine followed by
  // " doesn't exist." for a missing program, or says that the program is a folder or exists but
  // cannot be executed, and why; the result is the system's error number (never 0). When a signal ended
  // the process (it crashed), *endSignal (if given) receives its number and the result is not 0;
  // otherwise *endSignal is 0.
  // The program runs in a process group of its own, so that Stop reaches whatever it starts.
  static int Execute(const QString &program, const QStringList &arguments, const QString &workingFolder,
                     const QString &commandLine, const TorlCompilerLineEvent &onLine,
                     QString *startError = nullptr, int *endSignal = nullptr);

  // Ends the running compile: the compiler and every process it started get SIGTERM, and SIGKILL
  // when any of them is still there after StopGracePeriodMs. Execute then returns once they have
  // all ended. A compile that starts after Stop is ended as soon as it has started, until
  // ResetStop. Callable from any thread.
  static void Stop();
  static void ResetStop();
  static bool StopRequested();
  static inline std::atomic<int> StopGracePeriodMs{2000};
};

// "signal 11 (segmentation fault)": a signal's number and what it means.
QString SignalDescription(int signalNumber);
