#pragma once
// Errors of the UI library: a misuse that the caller can report (a control of the wrong kind).

#include <QString>
#include <stdexcept>

class EzphError : public std::runtime_error {
public:
  explicit EzphError(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message) {}
  QString Message() const { return FMessage; }

private:
  QString FMessage;
};
