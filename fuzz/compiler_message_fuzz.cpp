// One line of compiler output: a message with a position names a file, line and column that stand
// in the line as read, and the message written back in the compiler's form reads the same.

#include "FuzzSupport.h"
#include "compilation/orlCompilerMessageModel.h"
#include "compilation/orlCompilerMessageParser.h"

namespace {
const char *KindWord(TorlCompilerMessageKind kind) {
  switch (kind) {
  case TorlCompilerMessageKind::Fatal:
    return "Fatal";
  case TorlCompilerMessageKind::Error:
    return "Error";
  case TorlCompilerMessageKind::Warning:
    return "Warning";
  case TorlCompilerMessageKind::Note:
    return "Note";
  case TorlCompilerMessageKind::Hint:
    return "Hint";
  case TorlCompilerMessageKind::None:
    break;
  }
  return "";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const TorlCompilerMessage m = TorlCompilerMessageParser::Parse(line);
  const QStringView rest = TorlCompilerMessageParser::WithoutTimeStamp(line);
  FUZZ_CHECK(line.endsWith(rest), FuzzShow(line));
  TorlCompilerMessageParser::Target(line);

  // The row a message model keeps: the line without its trailing blanks, read the same way; a line
  // without a kind names at most the text before its first "(".
  const TorlCompilerMessageRow row = TorlCompilerMessageModel::ParseLine(line);
  FUZZ_CHECK(line.startsWith(row.Line), FuzzShow(line));
  FUZZ_CHECK(row.Message.Kind == TorlCompilerMessageParser::Parse(row.Line).Kind, FuzzShow(line));
  if (row.Message.Kind == TorlCompilerMessageKind::None && !row.Message.FileName.isEmpty())
    FUZZ_CHECK(row.Line.startsWith(row.Message.FileName + QLatin1Char('(')), FuzzShow(line));

  if (m.Kind == TorlCompilerMessageKind::None) {
    FUZZ_CHECK(m.Text == line && m.FileName.isEmpty() && m.Line == 0 && m.Column == 0, FuzzShow(line));
    return 0;
  }
  FUZZ_CHECK(m.Line >= 0 && m.Column >= 0, FuzzShow(line));
  FUZZ_CHECK(m.Text == m.Text.trimmed(), FuzzShow(m.Text));
  FUZZ_CHECK(rest.trimmed().endsWith(m.Text), FuzzShow(line) + QStringLiteral(" text ") + FuzzShow(m.Text));
  if (!m.FileName.isEmpty()) {
    FUZZ_CHECK(rest.startsWith(m.FileName + QLatin1Char('(')), FuzzShow(line));
    // Numbers too large for an int read as 0; written back they must still read the same.
    const QString position = m.Column > 0 ? QStringLiteral("(%1,%2)").arg(m.Line).arg(m.Column)
                                          : QStringLiteral("(%1)").arg(m.Line);
    // Behind a time stamp, so a name that itself starts like one stays whole.
    const QString again = QStringLiteral("[0.0] ") + m.FileName + position + QLatin1Char(' ') +
                          QLatin1String(KindWord(m.Kind)) + QStringLiteral(": ") + m.Text;
    const TorlCompilerMessage m2 = TorlCompilerMessageParser::Parse(again);
    // The file name may itself hold an earlier position, which is then found first: only a name
    // without one must read back whole.
    if (TorlCompilerMessageParser::Parse(m.FileName + QStringLiteral("(1) Note: x")).FileName == m.FileName) {
      FUZZ_CHECK(m2.Kind == m.Kind && m2.FileName == m.FileName && m2.Line == m.Line &&
                     m2.Column == m.Column && m2.Text == m.Text,
                 FuzzShow(line) + QStringLiteral(" written back as ") + FuzzShow(again));
    }
  }
  return 0;
}
