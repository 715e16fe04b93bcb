// gdb's machine interface output: any line is taken apart or refused, never crashes or hangs;
// every string value in it also goes through the Pascal value reader, and a stream record's text
// read back from its quoted form is the same text.
#include "FuzzSupport.h"
#include "debugger/orlDebugValue.h"
#include "debugger/orlGdbMiRecord.h"

#include <cstdint>
#include <cstdlib>

namespace {

void VisitStrings(const TorlMiValue &value, int depth) {
  if (value.Kind() == TorlMiValue::TKind::String) {
    const TorlDebugValue shown =
        TorlDebugValueText::Parse(QStringLiteral("v"), QStringLiteral("v"), value.Text());
    FUZZ_CHECK(!shown.Name.isEmpty(), value.Text());
    return;
  }
  for (const auto &item : value.Items())
    VisitStrings(item.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
  for (const QByteArray &line : input.split('\n')) {
    TorlMiRecord record;
    if (!TorlGdbMiParser::ParseLine(line, record)) continue;
    VisitStrings(record.Results, 0);
    if (record.IsStream()) {
      TorlDebugValueText::Parse(QStringLiteral("v"), QStringLiteral("v"), record.Text);
      const QByteArray quoted = TorlGdbMiParser::QuoteCString(record.Text);
      qsizetype pos = 0;
      QString back;
      FUZZ_CHECK(TorlGdbMiParser::ParseCString(quoted, pos, back) && pos == quoted.size(),
                 FuzzShow(record.Text));
      // Bytes that are not UTF-8 came in as replacement characters and stay them.
      FUZZ_CHECK(back == record.Text, FuzzShow(record.Text) + QStringLiteral(" / ") + FuzzShow(back));
    }
  }
  return 0;
}
