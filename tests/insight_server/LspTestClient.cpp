/*
 * Runs the server program as a child process and speaks framed JSON-RPC with it. Send, Notify and
 * WriteRaw write to its standard input. Standard output is read through a TorlLspFrameReader into
 * an inbox of JSON objects, and frames that fail or hold no object are kept as stray output. Send
 * hands out increasing ids, and Response reads until the reply with that id appears or the output
 * ends; Call pairs the two. Messages carrying a method stay in the inbox for Next, and Wait waits
 * for the process to end and takes whatever output remains.
 */
#include "LspTestClient.h"

#include "insight/orlJsonRpc.h"
#include "insight/orlLspDocuments.h"

#include <QJsonDocument>

TLspTestClient::TLspTestClient(const QString &program) {
  FProcess.setProgram(program);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Pointing XDG_CACHE_HOME at FCache's path makes a server that follows that convention keep its
  // cache there, not in the user's cache.
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), FCache.path());
  FProcess.setProcessEnvironment(environment);
  // Reading from standard output makes bytesAvailable and waitForReadyRead refer to it rather than
  // to standard error.
  FProcess.setReadChannel(QProcess::StandardOutput);
  FProcess.start();
  // FStarted is false if the program could not be started.
  FStarted = FProcess.waitForStarted(-1);
}

TLspTestClient::~TLspTestClient() {
  // A server still running when the client is destroyed is killed and reaped.
  if (FProcess.state() != QProcess::NotRunning) {
    FProcess.kill();
    FProcess.waitForFinished(-1);
  }
}

int TLspTestClient::Send(const QString &method, const QJsonValue &params) {
  const int id = FNextId++;
  WriteRaw(Frame(TorlJsonRpcMessage::Request(id, method, params)));
  return id;
}

void TLspTestClient::Notify(const QString &method, const QJsonValue &params) {
  WriteRaw(Frame(TorlJsonRpcMessage::Notification(method, params)));
}

void TLspTestClient::WriteRaw(const QByteArray &bytes) {
  FProcess.write(bytes);
  // Hand the bytes to the pipe now: a test that writes a request and its cancellation together
  // relies on them arriving in one piece.
  while (FProcess.bytesToWrite() > 0 && FProcess.waitForBytesWritten(-1)) {
  }
}

bool TLspTestClient::ReadMore() {
  // waitForReadyRead(-1) blocks until output arrives or the process ends. At the end, Take still
  // runs so that bytes already buffered are parsed.
  if (FProcess.bytesAvailable() == 0 && !FProcess.waitForReadyRead(-1)) {
    Take(); // what came before the end
    return false;
  }
  Take();
  return true;
}

void TLspTestClient::Take() {
  FReader.Append(FProcess.readAllStandardOutput());
  QByteArray body;
  QString error;
  for (;;) {
    const auto result = FReader.Next(body, error);
    if (result == TorlLspFrameReader::TResult::NeedMore) break;
    if (result == TorlLspFrameReader::TResult::Error) {
      // A framing error goes to stray output and draining continues, since later frames may still
      // parse.
      FStray << error;
      continue;
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
      FStray << QString::fromUtf8(body.left(200));
    else
      FInbox.push_back(document.object());
  }
}

std::optional<QJsonObject> TLspTestClient::Response(int id) {
  return Response(QJsonValue(id));
}

std::optional<QJsonObject> TLspTestClient::Response(const QJsonValue &id) {
  for (;;) {
    for (auto it = FInbox.begin(); it != FInbox.end(); ++it) {
      // Only replies are matched: messages with a method are the server's own requests or
      // notifications. Ids compare as QJsonValue, so 77 and "77" differ.
      if (!it->contains(QLatin1String("method")) && it->value(QLatin1String("id")) == id) {
        QJsonObject found = *it;
        FInbox.erase(it);
        return found;
      }
    }
    if (!ReadMore()) {
      // One more look: the last read may have brought it.
      for (auto it = FInbox.begin(); it != FInbox.end(); ++it)
        if (!it->contains(QLatin1String("method")) && it->value(QLatin1String("id")) == id) {
          QJsonObject found = *it;
          FInbox.erase(it);
          return found;
        }
      return std::nullopt;
    }
  }
}

QJsonValue TLspTestClient::Call(const QString &method, const QJsonValue &params) {
  const auto response = Response(Send(method, params));
  // Undefined marks a missing or error reply, so a caller can tell it apart from a null result.
  if (!response || !response->contains(QLatin1String("result"))) return QJsonValue::Undefined;
  return response->value(QLatin1String("result"));
}

std::optional<QJsonObject> TLspTestClient::Next() {
  while (FInbox.empty())
    if (!ReadMore() && FInbox.empty()) return std::nullopt;
  QJsonObject first = FInbox.front();
  FInbox.erase(FInbox.begin());
  return first;
}

QJsonObject TLspTestClient::Initialize(const QString &root, const QJsonObject &options) {
  QJsonObject params{{QStringLiteral("processId"), QJsonValue::Null},
                     {QStringLiteral("rootUri"), LspUri(root)},
                     {QStringLiteral("capabilities"), QJsonObject()}};
  if (!options.isEmpty()) params.insert(QStringLiteral("initializationOptions"), options);
  const QJsonObject result = Call(QStringLiteral("initialize"), params).toObject();
  Notify(QStringLiteral("initialized"), QJsonObject());
  return result;
}

void TLspTestClient::Open(const QString &path, const QString &text) {
  Notify(QStringLiteral("textDocument/didOpen"),
         QJsonObject{{QStringLiteral("textDocument"),
                      QJsonObject{{QStringLiteral("uri"), LspUri(path)},
                                  {QStringLiteral("languageId"), QStringLiteral("pascal")},
                                  {QStringLiteral("version"), 1},
                                  {QStringLiteral("text"), text}}}});
}

int TLspTestClient::Wait() {
  FProcess.waitForFinished(-1);
  Take();
  // A crash returns -1, so it cannot be mistaken for an exit code.
  return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
}

QString LspUri(const QString &path) {
  return TorlLspDocuments::UriFromPath(path);
}
