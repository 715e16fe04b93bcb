/*
 * Routes SIGINT and SIGTERM through a self-pipe: the handler writes one byte per signal, a socket
 * notifier on the pipe's read end wakes the event loop, and Deliver drains the pipe and calls the
 * callback once per byte. The pipe and the saved handlers are shared by the whole file.
 */
#include "compilation/orlTerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler only writes the signal's number into a pipe; everything else happens in the event loop.
int FPipe[2] = {-1, -1};
struct sigaction FOldInt, FOldTerm;

void OnTerminationSignal(int signal) {
  // write may change errno, so it is restored for the code the signal interrupted.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(FPipe[1], &byte, 1);
  errno = saved;
}

} // namespace
#endif

TorlTerminationSignals::TorlTerminationSignals(std::function<void(int signal)> onSignal, QObject *parent)
    : QObject(parent), FOnSignal(std::move(onSignal)) {
#ifdef Q_OS_UNIX
  // An open pipe means another object is installed. Non-blocking ends Deliver's read loop on an
  // empty pipe and keeps the handler from blocking on a full one.
  if (FPipe[0] >= 0 || ::pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, &FOldInt);
  ::sigaction(SIGTERM, &action, &FOldTerm);
  FNotifier = new QSocketNotifier(FPipe[0], QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, [this]() { Deliver(); });
  FInstalled = true;
#endif
}

TorlTerminationSignals::~TorlTerminationSignals() {
#ifdef Q_OS_UNIX
  if (!FInstalled) return;
  ::sigaction(SIGINT, &FOldInt, nullptr);
  ::sigaction(SIGTERM, &FOldTerm, nullptr);
  delete FNotifier;
  ::close(FPipe[0]);
  ::close(FPipe[1]);
  // Marks the pipe closed so a later object can install again.
  FPipe[0] = FPipe[1] = -1;
#endif
}

void TorlTerminationSignals::Deliver() {
#ifdef Q_OS_UNIX
  unsigned char bytes[16];
  ssize_t count;
  while ((count = ::read(FPipe[0], bytes, sizeof bytes)) > 0)
    for (ssize_t i = 0; i < count; ++i)
      if (FOnSignal) FOnSignal(bytes[i]);
#endif
}
