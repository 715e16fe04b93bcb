/*
 * Parses single lines of gdb/MI output into TorlMiRecord values and quotes text back into C
 * strings for commands. ParseLine reads the optional numeric token and the record marker itself,
 * hands stream records to ParseCString, and walks the comma-separated results of other records
 * with TReader, a recursive-descent reader whose Value and Result call each other for nested
 * tuples and lists. TorlMiValue stores members in order as name/value pairs, so a lookup by name
 * returns the first match.
 */
#include "debugger/orlGdbMiRecord.h"

namespace {

// A shared None value lets operator[] return a reference even when no member matches.
const TorlMiValue &NoValue() {
  static const TorlMiValue none;
  return none;
}

// Nesting deeper than this is not gdb output; it would only cost stack.
constexpr int MaxDepth = 200;

class TReader {
public:
  explicit TReader(const QByteArray &text) : FText(text) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek() const { return AtEnd() ? '\0' : FText.at(FPos); }
  qsizetype Pos() const { return FPos; }
  QString Error;

  bool Fail(const QString &text) {
    // Only the first failure is kept, since outer callers fail again after an inner one; the
    // column is 1-based.
    if (Error.isEmpty()) Error = QStringLiteral("%1 at column %2").arg(text).arg(FPos + 1);
    return false;
  }

  // A variable or class name: letters, digits, '-', '_'.
  bool Name(QString &name) {
    const qsizetype start = FPos;
    while (!AtEnd()) {
      const char c = Peek();
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
        ++FPos;
      else
        break;
    }
    if (FPos == start) return Fail(QStringLiteral("a name is expected"));
    // The loop admits only ASCII characters, so Latin-1 decoding is exact.
    name = QString::fromLatin1(FText.constData() + start, FPos - start);
    return true;
  }

  bool Value(TorlMiValue &value, int depth) {
    if (depth > MaxDepth) return Fail(QStringLiteral("too deeply nested"));
    const char c = Peek();
    if (c == '"') {
      QString text;
      if (!TorlGdbMiParser::ParseCString(FText, FPos, text))
        return Fail(QStringLiteral("an unfinished string"));
      value = TorlMiValue::FromString(std::move(text));
      return true;
    }
    if (c == '{') {
      ++FPos;
      // Tuple members are always name=value results; an empty {} is allowed.
      value = TorlMiValue::EmptyTuple();
      if (Peek() == '}') {
        ++FPos;
        return true;
      }
      for (;;) {
        QString name;
        TorlMiValue member;
        if (!Result(name, member, depth + 1)) return false;
        value.Append(name, std::move(member));
        if (Peek() == ',') {
          ++FPos;
          continue;
        }
        if (Peek() == '}') {
          ++FPos;
          return true;
        }
        return Fail(QStringLiteral("',' or '}' is expected"));
      }
    }
    if (c == '[') {
      ++FPos;
      value = TorlMiValue::EmptyList();
      if (Peek() == ']') {
        ++FPos;
        return true;
      }
      for (;;) {
        // A list holds either values or results (name=value).
        QString name;
        TorlMiValue member;
        const char first = Peek();
        // A leading quote, brace or bracket marks a bare value, appended with an empty name;
        // anything else must be name=value.
        if (first == '"' || first == '{' || first == '[') {
          if (!Value(member, depth + 1)) return false;
        } else if (!Result(name, member, depth + 1)) {
          return false;
        }
        value.Append(name, std::move(member));
        if (Peek() == ',') {
          ++FPos;
          continue;
        }
        if (Peek() == ']') {
          ++FPos;
          return true;
        }
        return Fail(QStringLiteral("',' or ']' is expected"));
      }
    }
    return Fail(QStringLiteral("a value is expected"));
  }

  bool Result(QString &name, TorlMiValue &value, int depth) {
    if (!Name(name)) return false;
    if (Peek() != '=') return Fail(QStringLiteral("'=' is expected"));
    ++FPos;
    return Value(value, depth);
  }

  void Skip(qsizetype count) { FPos += count; }

private:
  const QByteArray &FText;
  qsizetype FPos = 0;
};

} // namespace

TorlMiValue TorlMiValue::FromString(QString text) {
  TorlMiValue value;
  value.FKind = TKind::String;
  value.FText = std::move(text);
  return value;
}

TorlMiValue TorlMiValue::EmptyTuple() {
  TorlMiValue value;
  value.FKind = TKind::Tuple;
  return value;
}

TorlMiValue TorlMiValue::EmptyList() {
  TorlMiValue value;
  value.FKind = TKind::List;
  return value;
}

const TorlMiValue &TorlMiValue::operator[](const QString &name) const {
  for (const auto &item : FItems)
    if (item.first == name) return item.second;
  return NoValue();
}

void TorlMiValue::Append(const QString &name, TorlMiValue value) {
  FItems.append({name, std::move(value)});
}

bool TorlGdbMiParser::ParseCString(const QByteArray &text, qsizetype &pos, QString &value) {
  // pos is moved only on success, so a failed call leaves the caller where it started.
  if (pos >= text.size() || text.at(pos) != '"') return false;
  QByteArray bytes;
  qsizetype i = pos + 1;
  while (i < text.size()) {
    const char c = text.at(i);
    if (c == '"') {
      pos = i + 1;
      // Bytes are gathered first and decoded as UTF-8 only at the closing quote, so a multi-byte
      // character written as several octal escapes comes out as one character.
      value = QString::fromUtf8(bytes);
      return true;
    }
    if (c != '\\') {
      bytes.append(c);
      ++i;
      continue;
    }
    if (++i >= text.size()) return false;
    const char e = text.at(i++);
    switch (e) {
    case 'n':
      bytes.append('\n');
      break;
    case 't':
      bytes.append('\t');
      break;
    case 'r':
      bytes.append('\r');
      break;
    case 'a':
      bytes.append('\a');
      break;
    case 'b':
      bytes.append('\b');
      break;
    case 'f':
      bytes.append('\f');
      break;
    case 'v':
      bytes.append('\v');
      break;
    case 'e':
      bytes.append('\x1b');
      break;
    case 'x': {
      int code = 0, digits = 0;
      // At most two hex digits, upper or lower case, are read: \x41z gives byte 0x41 and then z.
      // No digit at all fails the string.
      for (; i < text.size() && digits < 2; ++i, ++digits) {
        const int digit = QChar::fromLatin1(text.at(i)).digitValue() >= 0 ? text.at(i) - '0'
                          : (text.at(i) | 0x20) >= 'a' && (text.at(i) | 0x20) <= 'f'
                              ? (text.at(i) | 0x20) - 'a' + 10
                              : -1;
        if (digit < 0) break;
        code = code * 16 + digit;
      }
      if (digits == 0) return false;
      bytes.append(char(code));
      break;
    }
    default:
      if (e >= '0' && e <= '7') {
        // Octal: up to three digits, the first already read.
        int code = e - '0';
        // Up to three octal digits, so \101 is byte 65 and \1019 is byte 65 then 9; the mask keeps
        // values such as \777 to one byte.
        for (int d = 0; d < 2 && i < text.size() && text.at(i) >= '0' && text.at(i) <= '7'; ++d, ++i)
          code = code * 8 + (text.at(i) - '0');
        bytes.append(char(code & 0xff));
      } else {
        bytes.append(e); // \" \\ \' and anything else stand for themselves
      }
    }
  }
  return false;
}

QByteArray TorlGdbMiParser::QuoteCString(const QString &text) {
  QByteArray quoted("\"");
  // Works on UTF-8 bytes; only the quote, backslash, newline, CR and tab are escaped, and every
  // other byte, multi-byte characters included, is copied as it is.
  for (const char c : text.toUtf8()) {
    switch (c) {
    case '"':
      quoted += "\\\"";
      break;
    case '\\':
      quoted += "\\\\";
      break;
    case '\n':
      quoted += "\\n";
      break;
    case '\r':
      quoted += "\\r";
      break;
    case '\t':
      quoted += "\\t";
      break;
    default:
      quoted += c;
    }
  }
  return quoted + '"';
}

bool TorlGdbMiParser::ParseLine(const QByteArray &rawLine, TorlMiRecord &record, QString *error) {
  QByteArray line = rawLine;
  if (line.endsWith('\r')) line.chop(1);
  // The record is reset first, so on failure it holds defaults rather than a previous line's data.
  record = TorlMiRecord();
  const auto fail = [error](const QString &text) {
    if (error) *error = text;
    return false;
  };
  // gdb writes "(gdb) " with a trailing blank.
  if (line.trimmed() == "(gdb)") {
    record.Kind = TorlMiRecord::TKind::Prompt;
    return true;
  }
  TReader reader(line);
  qsizetype digits = 0;
  while (digits < line.size() && line.at(digits) >= '0' && line.at(digits) <= '9')
    ++digits;
  if (digits > 0) {
    // Eighteen digits always fit in qint64, whose maximum has nineteen, so toLongLong cannot
    // overflow.
    if (digits > 18) return fail(QStringLiteral("the token is too long"));
    record.Token = line.left(digits).toLongLong();
    reader.Skip(digits);
  }
  // At the end of the line Peek gives a NUL, which falls to the default case and fails.
  const char marker = reader.Peek();
  reader.Skip(1);
  switch (marker) {
  case '~':
  case '@':
  case '&': {
    if (digits > 0) return fail(QStringLiteral("a stream record has no token"));
    record.Kind = marker == '~'   ? TorlMiRecord::TKind::ConsoleStream
                  : marker == '@' ? TorlMiRecord::TKind::TargetStream
                                  : TorlMiRecord::TKind::LogStream;
    // Streams never have a token, so the marker is at 0 and the string starts at 1; the string
    // must end the line.
    qsizetype pos = 1;
    if (!ParseCString(line, pos, record.Text) || pos != line.size())
      return fail(QStringLiteral("a stream record is not one C string"));
    return true;
  }
  case '^':
    record.Kind = TorlMiRecord::TKind::Result;
    break;
  case '*':
    record.Kind = TorlMiRecord::TKind::ExecAsync;
    break;
  case '+':
    record.Kind = TorlMiRecord::TKind::StatusAsync;
    break;
  case '=':
    record.Kind = TorlMiRecord::TKind::NotifyAsync;
    break;
  default:
    return fail(QStringLiteral("not a gdb/MI record"));
  }
  // Example: 12^done,value="3" gives token 12, class done and one result named value.
  if (!reader.Name(record.Class)) return fail(reader.Error);
  record.Results = TorlMiValue::EmptyTuple();
  while (!reader.AtEnd()) {
    if (reader.Peek() != ',') {
      reader.Fail(QStringLiteral("',' is expected"));
      return fail(reader.Error);
    }
    reader.Skip(1);
    QString name;
    TorlMiValue value;
    // gdb writes some status records with a bare tuple: +download,{section=".text",...}
    const bool bare = reader.Peek() == '{' || reader.Peek() == '[' || reader.Peek() == '"';
    if (!(bare ? reader.Value(value, 0) : reader.Result(name, value, 0))) return fail(reader.Error);
    record.Results.Append(name, std::move(value));
  }
  return true;
}
