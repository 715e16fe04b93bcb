#include "core/orlInstanceChannel.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr int PeerTimeoutMs = 10000;
const QByteArray Accepted = QByteArrayLiteral("ok\n");
const QByteArray Refused = QByteArrayLiteral("refused\n");

// The user's runtime folder when it is a folder of this user that nobody else may enter.
QString PrivateRuntimeFolder() {
  const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return QString();
#ifdef Q_OS_UNIX
  struct stat st;
  const QByteArray path = QFile::encodeName(folder);
  if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    return QString();
#endif
  return folder;
}

bool PeerIsThisUser(QLocalSocket *peer) {
#ifdef Q_OS_LINUX
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (getsockopt(int(peer->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return false;
  return credentials.uid == getuid();
#else
  Q_UNUSED(peer);
  return true; // the socket's folder admits this user only
#endif
}
} // namespace

TorlInstanceChannel::TorlInstanceChannel(const QString &settingsFileName, QObject *parent) : QObject(parent) {
  const QString folder = PrivateRuntimeFolder();
  if (folder.isEmpty()) return;
  const QByteArray settings = QFileInfo(settingsFileName).absoluteFilePath().toUtf8();
  const QString hash =
      QString::fromLatin1(QCryptographicHash::hash(settings, QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_UNIX
  const QString user = QString::number(getuid());
#else
  const QString user = qEnvironmentVariable("USERNAME");
#endif
  // Named for the program (its application name), the user and the settings file.
  FServerName = QDir(folder).filePath(
      QStringLiteral("%1-%2-%3").arg(QCoreApplication::applicationName().toLower(), user, hash));
}

TorlInstanceChannel::~TorlInstanceChannel() = default;

QString TorlInstanceChannel::FileOfMessage(const QByteArray &message) {
  if (message.size() > MaxMessageSize || !message.startsWith(MessageHeader) || !message.endsWith('\n'))
    return QString();
  const QByteArray path = message.mid(MessageHeader.size(), message.size() - MessageHeader.size() - 1);
  if (path.isEmpty() || path.contains('\0') || path.contains('\n') || path.contains('\r')) return QString();
  const QString fileName = QString::fromUtf8(path);
  if (fileName.toUtf8() != path || !QDir::isAbsolutePath(fileName)) return QString(); // not UTF-8
  const QFileInfo info(fileName);
  if (!info.isFile()) return QString();
  return info.absoluteFilePath();
}

bool TorlInstanceChannel::HandOver(const QString &fileName, int timeoutMs) {
  if (FServerName.isEmpty()) return false;
  const QByteArray message = MessageHeader + QFileInfo(fileName).absoluteFilePath().toUtf8() + '\n';
  if (message.size() > MaxMessageSize) return false;
  QLocalSocket socket;
  socket.connectToServer(FServerName);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(message);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  QByteArray answer;
  while (!answer.contains('\n') && answer.size() < 64) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) break;
    answer += socket.read(64 - answer.size());
  }
  return answer == Accepted;
}

bool TorlInstanceChannel::Listen() {
  if (FServerName.isEmpty() || FServer) return FServer != nullptr;
  // A live copy's socket is never taken over; one left by a copy that ended without removing it is.
  {
    QLocalSocket probe;
    probe.connectToServer(FServerName);
    if (probe.waitForConnected(1000)) return false;
  }
  QLocalServer::removeServer(FServerName);
  auto *server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(FServerName)) {
    delete server;
    return false;
  }
  FServer = server;
  connect(FServer, &QLocalServer::newConnection, this, [this]() {
    while (QLocalSocket *peer = FServer->nextPendingConnection())
      Serve(peer);
  });
  return true;
}

void TorlInstanceChannel::Serve(QLocalSocket *peer) {
  connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
  if (!PeerIsThisUser(peer)) {
    peer->abort();
    peer->deleteLater();
    return;
  }
  // A peer that never finishes its message is dropped after a while.
  QTimer::singleShot(PeerTimeoutMs, peer, [peer]() {
    peer->abort();
    peer->deleteLater();
  });
  connect(peer, &QLocalSocket::readyRead, this, [this, peer]() {
    QByteArray buffer = peer->property("orlBuffer").toByteArray();
    buffer += peer->read(MaxMessageSize + 1 - buffer.size());
    const bool headerSoFar = buffer.startsWith(MessageHeader) || MessageHeader.startsWith(buffer);
    const qsizetype end =
        buffer.size() > MessageHeader.size() ? buffer.indexOf('\n', MessageHeader.size()) : -1;
    if (headerSoFar && end < 0 && buffer.size() <= MaxMessageSize) {
      peer->setProperty("orlBuffer", buffer);
      return;
    }
    const QString fileName = !headerSoFar || end < 0 ? QString() : FileOfMessage(buffer.left(end + 1));
    // Opening may ask questions in a loop of its own: not from inside the peer's signal. Posted
    // before the answer goes out, so the file is on its way when the later start ends.
    if (!fileName.isEmpty())
      QMetaObject::invokeMethod(
          this, [this, fileName]() { Q_EMIT FileHandedOver(fileName); }, Qt::QueuedConnection);
    QObject::disconnect(peer, &QLocalSocket::readyRead, this, nullptr); // one answer per peer
    peer->write(fileName.isEmpty() ? Refused : Accepted);
    peer->flush();
    peer->disconnectFromServer();
  });
}
