#pragma once
// One line of gdb's machine interface (MI3) output, taken apart: result records ("^done"),
// asynchronous records ("*stopped", "=breakpoint-modified", "+download"), stream records
// ("~" console, "@" target, "&" log) and the "(gdb)" prompt. Values are C strings (escapes
// decoded, bytes read as UTF-8), tuples ({a="1"}) and lists ([...] of values or of results).

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

class TorlMiValue {
public:
  enum class TKind { None, String, Tuple, List };

  TorlMiValue() = default;
  static TorlMiValue FromString(QString text);
  static TorlMiValue EmptyTuple();
  static TorlMiValue EmptyList();

  TKind Kind() const { return FKind; }
  bool IsNone() const { return FKind == TKind::None; }
  // The text of a string value; empty for every other kind.
  const QString &Text() const { return FText; }
  // Members of a tuple, or of a list of results (name=value); a list of values has empty names.
  const QList<std::pair<QString, TorlMiValue>> &Items() const { return FItems; }
  // The first member with that name, or a value of kind None.
  const TorlMiValue &operator[](const QString &name) const;
  // The text of the first member with that name (empty when missing or not a string).
  QString Get(const QString &name) const { return (*this)[name].Text(); }

  void Append(const QString &name, TorlMiValue value);

private:
  TKind FKind = TKind::None;
  QString FText;
  QList<std::pair<QString, TorlMiValue>> FItems;
};

struct TorlMiRecord {
  enum class TKind {
    Result,        // ^done, ^running, ^connected, ^error, ^exit
    ExecAsync,     // *stopped, *running
    StatusAsync,   // +...
    NotifyAsync,   // =...
    ConsoleStream, // ~"..."
    TargetStream,  // @"..."
    LogStream,     // &"..."
    Prompt         // (gdb)
  };
  TKind Kind = TKind::Prompt;
  qint64 Token = -1;   // the command's token; -1 when there is none
  QString Class;       // "done", "stopped", "breakpoint-modified", ...
  TorlMiValue Results; // a tuple of the results after the class
  QString Text;        // a stream record's text

  bool IsStream() const {
    return Kind == TKind::ConsoleStream || Kind == TKind::TargetStream || Kind == TKind::LogStream;
  }
};

class TorlGdbMiParser {
public:
  // Parses one line (without its line end; a trailing CR is ignored). False and an error text
  // for a line that is not MI output, e.g. what the debugged program writes to gdb's own output.
  static bool ParseLine(const QByteArray &line, TorlMiRecord &record, QString *error = nullptr);
  // Decodes a C string starting at the opening quote at pos; pos ends after the closing quote.
  static bool ParseCString(const QByteArray &text, qsizetype &pos, QString &value);
  // The C string form of a text, for command arguments ("a\"b" for a"b).
  static QByteArray QuoteCString(const QString &text);
};
