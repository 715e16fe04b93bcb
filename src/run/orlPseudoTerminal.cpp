/*
 * Gives a run program a pseudo-terminal on Unix systems. Open creates the master side, keeps one
 * slave descriptor open with adjusted settings, and watches the master with a socket notifier.
 * Read drains the master, emits decoded text through Output and, while relaying, copies the raw
 * bytes to another terminal device. RelayTo puts such a device into raw mode and forwards what it
 * reads into the master through Write; EndRelay restores the device's saved settings. On other
 * systems Open and RelayTo fail with an error text.
 */
#include "run/orlPseudoTerminal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

TorlPseudoTerminal::TorlPseudoTerminal(QObject *parent) : QObject(parent) {}

TorlPseudoTerminal::~TorlPseudoTerminal() {
#ifdef Q_OS_UNIX
  // The relayed terminal gets its saved settings back first. The notifier is deleted before the
  // master descriptor it watches is closed.
  EndRelay();
  delete FNotifier;
  if (FSlaveKeeper >= 0) ::close(FSlaveKeeper);
  if (FMaster >= 0) ::close(FMaster);
#endif
}

bool TorlPseudoTerminal::Open(QString *error, bool echo) {
#ifdef Q_OS_UNIX
  const auto fail = [error](const char *what) {
    if (error)
      *error = QCoreApplication::translate("orlPseudoTerminal", "No terminal for the program: %1 (%2)")
                   .arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  };
  // O_NOCTTY keeps the master from becoming this process's controlling terminal.
  FMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (FMaster < 0) return fail("posix_openpt");
  // grantpt and unlockpt must both succeed before ptsname names a usable slave.
  if (::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0) return fail("grantpt");
  const char *name = ::ptsname(FMaster);
  if (!name) return fail("ptsname");
  FSlaveName = QString::fromLocal8Bit(name);
  // Without an open slave the master reads EIO whenever no program has the terminal open.
  FSlaveKeeper = ::open(name, O_RDWR | O_NOCTTY);
  if (FSlaveKeeper >= 0) {
    termios settings{};
    if (::tcgetattr(FSlaveKeeper, &settings) == 0) {
      // With ONLCR cleared, a "\n" written by the program is not turned into "\r\n".
      settings.c_oflag &= ~tcflag_t(ONLCR); // the program's "\n" stays one byte
      // With echo cleared, bytes sent through Write do not come back through Read.
      if (!echo) settings.c_lflag &= ~tcflag_t(ECHO);
      ::tcsetattr(FSlaveKeeper, TCSANOW, &settings);
    }
  }
  ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
  // The master was made non-blocking just above, so Read's loop stops when nothing is left instead
  // of blocking the event loop.
  FNotifier = new QSocketNotifier(FMaster, QSocketNotifier::Read);
  connect(FNotifier, &QSocketNotifier::activated, this, &TorlPseudoTerminal::Read);
  return true;
#else
  Q_UNUSED(echo)
  if (error)
    *error = QCoreApplication::translate("orlPseudoTerminal", "No terminal for the program on this system.");
  return false;
#endif
}

bool TorlPseudoTerminal::RelayTo(const QString &device, QString *error) {
#ifdef Q_OS_UNIX
  // Relaying needs an open master and allows only one relay at a time.
  if (FMaster < 0 || FRelayed >= 0) return false;
  FRelayed = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  termios settings{};
  if (FRelayed < 0 || ::tcgetattr(FRelayed, &settings) != 0) {
    if (error)
      *error = QCoreApplication::translate("orlPseudoTerminal", "The terminal %1 cannot be used: %2")
                   .arg(device, QString::fromLocal8Bit(std::strerror(errno)));
    if (FRelayed >= 0) ::close(FRelayed);
    FRelayed = -1;
    return false;
  }
  // The original settings are kept as raw bytes for EndRelay, which checks their size before
  // casting them back.
  FRelayedSettings = QByteArray(reinterpret_cast<const char *>(&settings), sizeof settings);
  termios raw = settings;
  ::cfmakeraw(&raw);
  ::tcsetattr(FRelayed, TCSANOW, &raw);
  // This terminal now does what the window's did: echo, line editing, Ctrl+C, "\n" as a line end.
  if (FSlaveKeeper >= 0) {
    // The slave takes the device's original, cooked settings, so the pseudo-terminal's line
    // discipline does the echo and line editing while the raw device only passes keys through.
    termios cooked = settings;
    ::tcsetattr(FSlaveKeeper, TCSANOW, &cooked);
    winsize size{};
    // The program sees the device's window size through the slave.
    if (::ioctl(FRelayed, TIOCGWINSZ, &size) == 0) ::ioctl(FSlaveKeeper, TIOCSWINSZ, &size);
  }
  FRelayNotifier = new QSocketNotifier(FRelayed, QSocketNotifier::Read);
  connect(FRelayNotifier, &QSocketNotifier::activated, this, &TorlPseudoTerminal::ReadRelayed);
  return true;
#else
  Q_UNUSED(device);
  if (error)
    *error = QCoreApplication::translate("orlPseudoTerminal", "No terminal for the program on this system.");
  return false;
#endif
}

void TorlPseudoTerminal::ReadRelayed() {
#ifdef Q_OS_UNIX
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(FRelayed, buffer, sizeof buffer);
    if (count > 0) {
      Write(QByteArray(buffer, count));
      continue;
    }
    // The window was closed: nothing more comes from it.
    if (count == 0 || (errno != EAGAIN && errno != EINTR)) FRelayNotifier->setEnabled(false);
    break;
  }
#endif
}

void TorlPseudoTerminal::EndRelay() {
#ifdef Q_OS_UNIX
  if (FRelayed < 0) return;
  delete FRelayNotifier;
  FRelayNotifier = nullptr;
  if (FRelayedSettings.size() == sizeof(termios))
    ::tcsetattr(FRelayed, TCSANOW, reinterpret_cast<const termios *>(FRelayedSettings.constData()));
  ::close(FRelayed);
  FRelayed = -1;
#endif
}

void TorlPseudoTerminal::Write(const QByteArray &bytes) {
#ifdef Q_OS_UNIX
  // Nothing is written before Open, or after an Open that failed.
  if (FMaster >= 0) [[maybe_unused]]
    const auto written = ::write(FMaster, bytes.constData(), size_t(bytes.size()));
#endif
}

void TorlPseudoTerminal::Read() {
#ifdef Q_OS_UNIX
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(FMaster, buffer, sizeof buffer);
    // A count of 0, or an error such as EAGAIN on the non-blocking master, ends the drain until
    // the notifier fires again.
    if (count <= 0) break;
    if (FRelayed >= 0) {
      // The window's terminal takes what it can now; a window that shows nothing drops the rest.
      for (ssize_t at = 0; at < count;) {
        const ssize_t written = ::write(FRelayed, buffer + at, size_t(count - at));
        if (written > 0) {
          at += written;
        } else if (written < 0 && errno == EAGAIN) {
          // When the device is full, the loop waits up to 1000 ms for room. If none comes, the
          // rest of this chunk is dropped for the device but is still decoded and emitted below.
          pollfd wait{FRelayed, POLLOUT, 0};
          if (::poll(&wait, 1, 1000) <= 0) break;
        } else {
          break;
        }
      }
    }
    // Output is emitted whether or not a relay is active.
    const QString text = FDecoder.decode(QByteArrayView(buffer, count));
    if (!text.isEmpty()) Q_EMIT Output(text);
  }
#endif
}
