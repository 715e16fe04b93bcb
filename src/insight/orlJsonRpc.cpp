/*
 * Reads a JSON-RPC message body into a TorlJsonRpcMessage and writes the bodies of requests,
 * notifications and answers. Parse checks in a fixed order: the JSON syntax, the object shape, the
 * id's type, the "jsonrpc" tag, and then whether a method is present. A message without a method
 * is a response; one with a method is a request or a notification. A rejected message comes back
 * as Invalid, carrying an error code and, where the id could be read, the id to answer with. Every
 * writer builds a JSON object and goes through one compact serializer.
 */
#include "insight/orlJsonRpc.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// Builds the Invalid message that every rejection in Parse returns. The id defaults to null, which
// is what an error answer carries when the message's id could not be used.
TorlJsonRpcMessage Invalid(int code, const QString &message, const QJsonValue &id = QJsonValue::Null) {
  TorlJsonRpcMessage m;
  m.Kind = TorlJsonRpcMessage::TKind::Invalid;
  m.ErrorCode = code;
  m.ErrorMessage = message;
  m.Id = id;
  return m;
}

// Accepts strings and whole numbers within ±2^53, the range in which a double still holds every
// integer exactly. So 3 passes, 3.5 fails because trunc gives 3, and a bool or an object fails
// because isDouble is false.
bool ValidId(const QJsonValue &id) {
  // Integers and strings; a fractional number is no id.
  if (id.isString()) return true;
  const double d = id.toDouble();
  return id.isDouble() && std::fabs(d) <= 9007199254740992.0 && d == std::trunc(d);
}

// Compact output keeps each body on a single line with no padding.
QByteArray Write(const QJsonObject &object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

TorlJsonRpcMessage TorlJsonRpcMessage::Parse(const QByteArray &body) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    // A bare value ("42", "null") is JSON all the same, just not a message.
    QJsonParseError wrapped;
    // Wrapping the body in brackets tells a bare JSON value from broken text. "42" parses as [42]
    // and is answered as an invalid request (-32600), while "{" still fails and is a parse error
    // (-32700). A blank body would parse wrapped as [], so the emptiness test keeps it a parse
    // error.
    QJsonDocument::fromJson('[' + body + ']', &wrapped);
    if (!body.trimmed().isEmpty() && wrapped.error == QJsonParseError::NoError)
      return Invalid(OrlJsonRpc::InvalidRequest, QStringLiteral("a message is a JSON object"));
    return Invalid(
        OrlJsonRpc::ParseError,
        QStringLiteral("JSON error at byte %1: %2").arg(parseError.offset).arg(parseError.errorString()));
  }
  if (!document.isObject())
    return Invalid(OrlJsonRpc::InvalidRequest, QStringLiteral("a message is a JSON object"));
  const QJsonObject o = document.object();
  const QJsonValue id = o.value(QLatin1String("id"));
  // An id of the wrong type is rejected before anything else is read, and the answer carries a
  // null id because such an id cannot be echoed back.
  const bool hasId = o.contains(QLatin1String("id"));
  if (hasId && !id.isNull() && !ValidId(id))
    return Invalid(OrlJsonRpc::InvalidRequest, QStringLiteral("an id is an integer or a string"));
  // Every later error answer echoes answerId: the message's own id, or null when it had none.
  const QJsonValue answerId = hasId ? id : QJsonValue(QJsonValue::Null);
  if (o.value(QLatin1String("jsonrpc")).toString() != QLatin1String("2.0"))
    return Invalid(OrlJsonRpc::InvalidRequest, QStringLiteral("\"jsonrpc\" must be \"2.0\""), answerId);

  TorlJsonRpcMessage m;
  m.Id = answerId;
  const QJsonValue method = o.value(QLatin1String("method"));
  // Without a method the message must be a response, which needs an id plus a result or an error.
  // A missing error member reads as an empty object.
  if (method.isUndefined()) {
    if (!hasId || (!o.contains(QLatin1String("result")) && !o.contains(QLatin1String("error"))))
      return Invalid(OrlJsonRpc::InvalidRequest,
                     QStringLiteral("a message without a method is a response with an id"), answerId);
    m.Kind = TKind::Response;
    m.Result = o.value(QLatin1String("result"));
    m.Error = o.value(QLatin1String("error")).toObject();
    return m;
  }
  if (!method.isString() || method.toString().isEmpty())
    return Invalid(OrlJsonRpc::InvalidRequest, QStringLiteral("\"method\" must be a string"), answerId);
  if (hasId && id.isNull())
    return Invalid(OrlJsonRpc::InvalidRequest, QStringLiteral("a request's id is never null"));
  const QJsonValue params = o.value(QLatin1String("params"));
  // An absent params is allowed; a string or number in its place is not.
  if (!params.isUndefined() && !params.isObject() && !params.isArray())
    return Invalid(OrlJsonRpc::InvalidRequest, QStringLiteral("\"params\" must be an object or an array"),
                   answerId);
  // The id alone decides the kind: with one the message expects an answer, without one it is a
  // notification.
  m.Kind = hasId ? TKind::Request : TKind::Notification;
  m.Method = method.toString();
  m.Params = params;
  return m;
}

QByteArray TorlJsonRpcMessage::Request(const QJsonValue &id, const QString &method,
                                       const QJsonValue &params) {
  QJsonObject o{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                {QStringLiteral("id"), id},
                {QStringLiteral("method"), method}};
  // An undefined params is left out of the body rather than written as null.
  if (!params.isUndefined()) o.insert(QStringLiteral("params"), params);
  return Write(o);
}

QByteArray TorlJsonRpcMessage::Notification(const QString &method, const QJsonValue &params) {
  QJsonObject o{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}};
  if (!params.isUndefined()) o.insert(QStringLiteral("params"), params);
  return Write(o);
}

QByteArray TorlJsonRpcMessage::Response(const QJsonValue &id, const QJsonValue &result) {
  // A missing result would make the answer an invalid response; "no result" is null.
  return Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                {QStringLiteral("id"), id},
                {QStringLiteral("result"), result.isUndefined() ? QJsonValue(QJsonValue::Null) : result}});
}

// An undefined id is written as null, so the answer always carries the id member.
QByteArray TorlJsonRpcMessage::ErrorResponse(const QJsonValue &id, int code, const QString &message) {
  return Write({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                {QStringLiteral("id"), id.isUndefined() ? QJsonValue(QJsonValue::Null) : id},
                {QStringLiteral("error"),
                 QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
}
