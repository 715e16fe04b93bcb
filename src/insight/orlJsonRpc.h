#pragma once
// JSON-RPC 2.0 as the Language Server Protocol uses it: a message body read into a request, a
// notification or a response, and the bodies of the answers, with the standard error codes.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace OrlJsonRpc {

enum ErrorCode {
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  InternalError = -32603,
  ServerNotInitialized = -32002,
  RequestFailed = -32803,
  ServerCancelled = -32802,
  ContentModified = -32801,
  RequestCancelled = -32800,
};

} // namespace OrlJsonRpc

struct TorlJsonRpcMessage {
  enum class TKind { Request, Notification, Response, Invalid };

  TKind Kind = TKind::Invalid;
  QJsonValue Id; // a request's or response's id (a number or a string); null when unknown
  QString Method;
  QJsonValue Params; // an object, an array or undefined
  QJsonValue Result; // a response's result
  QJsonObject Error; // a response's error
  // Why a message is Invalid, and the code to answer it with.
  int ErrorCode = 0;
  QString ErrorMessage;

  static TorlJsonRpcMessage Parse(const QByteArray &body);

  static QByteArray Request(const QJsonValue &id, const QString &method, const QJsonValue &params);
  static QByteArray Notification(const QString &method, const QJsonValue &params);
  static QByteArray Response(const QJsonValue &id, const QJsonValue &result);
  static QByteArray ErrorResponse(const QJsonValue &id, int code, const QString &message);
};
