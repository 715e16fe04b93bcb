#pragma once
// One running window per user and settings file: a later start that only opens a file hands the
// file to the running copy over a local socket and ends. The socket lives in the user's private
// runtime folder (mode 0700) and is named for the user and the settings file, so two portable
// copies with settings of their own stay apart. The running copy answers only its own user, reads
// a bounded message and takes only the absolute path of an existing regular file.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class TorlInstanceChannel : public QObject {
  Q_OBJECT
public:
  explicit TorlInstanceChannel(const QString &settingsFileName, QObject *parent = nullptr);
  ~TorlInstanceChannel() override;

  // The socket's full path; empty when there is no private runtime folder to put it in.
  QString ServerName() const { return FServerName; }

  // Hands the file to the running copy; true when that copy took it. False when no copy runs,
  // it refused the file or did not answer within timeoutMs.
  bool HandOver(const QString &fileName, int timeoutMs = 10000);
  // Makes this copy the one later starts hand their files to; false when it cannot listen (another
  // live copy listens already, or there is no private runtime folder).
  bool Listen();

  // The largest message a running copy reads.
  static constexpr qsizetype MaxMessageSize = 16 * 1024;
  // A message: this line, then the file's path in UTF-8 and a line end.
  static inline const QByteArray MessageHeader = QByteArrayLiteral("open-file 1\n");

  // The file named by a message, or an empty string when the message is not one this copy takes.
  static QString FileOfMessage(const QByteArray &message);

Q_SIGNALS:
  // A later start handed over this file (absolute, existing, a regular file).
  void FileHandedOver(const QString &fileName);

private:
  void Serve(QLocalSocket *peer);

  QString FServerName;
  QLocalServer *FServer = nullptr;
};
