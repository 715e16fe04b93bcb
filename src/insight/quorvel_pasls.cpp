// quorvel-pasls: the Object Pascal language server. Speaks the Language Server Protocol over
// standard input and output; ends when its input closes or after exit.
//   quorvel-pasls [--stdio]
// Exit codes: 0 after shutdown and exit, 1 for exit (or the input's end) without shutdown, 2 for a
// bad command line.

#include "insight/orlLspServer.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[]) {
  // Standard output carries only protocol: the server writes to a copy of it, and anything else that
  // writes there (a library's message, qDebug through a handler that picks stdout) goes to stderr.
  const int protocol = ::dup(STDOUT_FILENO);
  if (protocol < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::fprintf(stderr, "quorvel-pasls: cannot set up standard output\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (std::strcmp(a, "--stdio") == 0) continue; // what generic clients pass; stdio is the only transport
    if (std::strcmp(a, "--version") == 0) {
      const QByteArray v = "quorvel-pasls " QUORVEL_VERSION "\n";
      (void)!::write(protocol, v.constData(), size_t(v.size()));
      return 0;
    }
    std::fprintf(
        stderr,
        std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0
            ? "usage: quorvel-pasls [--stdio]\n"
              "The Object Pascal language server: Language Server Protocol on standard input and output.\n"
            : "quorvel-pasls: unknown argument\nusage: quorvel-pasls [--stdio]\n");
    return std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0 ? 0 : 2;
  }

  QCoreApplication app(argc, argv);
  // The index cache goes to $XDG_CACHE_HOME/quorvel/quorvel-pasls.
  QCoreApplication::setOrganizationName(QStringLiteral("quorvel"));
  QCoreApplication::setApplicationName(QStringLiteral("quorvel-pasls"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
  TorlLspServer server(STDIN_FILENO, protocol);
  QObject::connect(&server, &TorlLspServer::Finished, &app,
                   [&app](int code) { QCoreApplication::exit(code); });
  server.Start();
  return app.exec();
}
