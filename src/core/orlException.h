#pragma once
// The program's exceptions. Errors propagate as these; the entry point shows an escaping one with
// its message as text and its class name as caption.

#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
  explicit Exception(const QString &message);
  QString Message() const { return FMessage; }

private:
  QString FMessage;
};

// A file could not be read, created or written; the message names the file.
class EFileError : public Exception {
public:
  using Exception::Exception;
};

// An INI file refused a write: "Unable to write to <file>".
class EIniFileException : public Exception {
public:
  using Exception::Exception;
};

// A malformed XML document (the settings file).
class EXmlError : public Exception {
public:
  using Exception::Exception;
};

// The class name of an exception as the user sees it ("EFileError"), without compiler decoration.
QString ExceptionClassName(const std::exception &e);
