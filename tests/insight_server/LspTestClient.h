#pragma once
// A scripted Language Server Protocol client: starts quorvel-pasls as a process, writes requests
// and notifications, and reads every frame it writes back. Waits end when the server does.

#include "insight/orlLspFraming.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>
#include <vector>

class TLspTestClient {
public:
  explicit TLspTestClient(const QString &program);
  ~TLspTestClient();

  bool Started() const { return FStarted; }
  // Sends a request and returns its id.
  int Send(const QString &method, const QJsonValue &params = QJsonValue::Undefined);
  void Notify(const QString &method, const QJsonValue &params = QJsonValue::Undefined);
  void WriteRaw(const QByteArray &bytes);
  static QByteArray Frame(const QByteArray &body) { return TorlLspFrameReader::Frame(body); }
  // The response to a request (result or error), or nothing when the server ended first.
  std::optional<QJsonObject> Response(int id);
  std::optional<QJsonObject> Response(const QJsonValue &id);
  // Sends a request and waits for its result; an error answer or none gives undefined.
  QJsonValue Call(const QString &method, const QJsonValue &params = QJsonValue::Undefined);
  // The next message (any kind), or nothing when the server ended first.
  std::optional<QJsonObject> Next();

  // Initialize and initialized with a project folder and initializationOptions.
  QJsonObject Initialize(const QString &root, const QJsonObject &options = {});
  void Open(const QString &path, const QString &text);
  void CloseInput() { FProcess.closeWriteChannel(); }
  // Waits for the end; the exit code, or -1 after a crash.
  int Wait();

  // Output that was not a well-formed frame of JSON (nothing but protocol may reach stdout).
  const QStringList &StrayOutput() const { return FStray; }
  QByteArray Errors() { return FProcess.readAllStandardError(); }
  QProcess &Process() { return FProcess; }

private:
  bool ReadMore();
  void Take();

  QTemporaryDir FCache; // each server's index cache of its own, so no run reads another's
  QProcess FProcess;
  bool FStarted = false;
  int FNextId = 1;
  TorlLspFrameReader FReader;
  std::vector<QJsonObject> FInbox;
  QStringList FStray;
};

QString LspUri(const QString &path);
