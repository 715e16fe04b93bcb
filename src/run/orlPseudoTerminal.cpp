#include "run/orlPseudoTerminal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

TorlPseudoTerminal::TorlPseudoTerminal(QObject *parent) : QObject(parent) {}

TorlPseudoTerminal::~TorlPseudoTerminal() {
#ifdef Q_OS_UNIX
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
  FMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (FMaster < 0) return fail("posix_openpt");
  if (::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0) return fail("grantpt");
  const char *name = ::ptsname(FMaster);
  if (!name) return fail("ptsname");
  FSlaveName = QString::fromLocal8Bit(name);
  // Without an open slave the master reads EIO whenever no program has the terminal open.
  FSlaveKeeper = ::open(name, O_RDWR | O_NOCTTY);
  if (FSlaveKeeper >= 0) {
    termios settings{};
    if (::tcgetattr(FSlaveKeeper, &settings) == 0) {
      settings.c_oflag &= ~tcflag_t(ONLCR); // the program's "\n" stays one byte
      if (!echo) settings.c_lflag &= ~tcflag_t(ECHO);
      ::tcsetattr(FSlaveKeeper, TCSANOW, &settings);
    }
  }
  ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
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

void TorlPseudoTerminal::Write(const QByteArray &bytes) {
#ifdef Q_OS_UNIX
  if (FMaster >= 0) [[maybe_unused]]
    const auto written = ::write(FMaster, bytes.constData(), size_t(bytes.size()));
#endif
}

void TorlPseudoTerminal::Read() {
#ifdef Q_OS_UNIX
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(FMaster, buffer, sizeof buffer);
    if (count <= 0) break;
    const QString text = FDecoder.decode(QByteArrayView(buffer, count));
    if (!text.isEmpty()) Q_EMIT Output(text);
  }
#endif
}
