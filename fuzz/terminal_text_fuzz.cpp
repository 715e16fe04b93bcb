// What a program writes to the Output panel's terminal: any text gives pieces. Fed whole or cut at
// every second character, the same text must give the same characters in the same styles, and no
// piece is ever an empty text.
#include "run/orlTerminalText.h"

#include <cstdint>
#include <cstdlib>

namespace {
// The pieces as one string: text with a style mark per character, the controls as words.
QString Flatten(const QList<TorlTerminalPiece> &pieces) {
  QString flat;
  for (const TorlTerminalPiece &p : pieces) {
    switch (p.Kind) {
    case TorlTerminalPiece::TKind::Text:
      if (p.Text.isEmpty()) std::abort();
      for (const QChar c : p.Text)
        flat += QString(c) + QString::number(p.Style.Foreground.Value) + u',' +
                QString::number(p.Style.Background.Value) + (p.Style.Bold ? u'b' : u'-');
      break;
    case TorlTerminalPiece::TKind::NewLine:
      flat += QStringLiteral("<nl>");
      break;
    case TorlTerminalPiece::TKind::CarriageReturn:
      flat += QStringLiteral("<cr>");
      break;
    case TorlTerminalPiece::TKind::Backspace:
      flat += QStringLiteral("<bs>");
      break;
    }
  }
  return flat;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  TorlTerminalText whole;
  const QString once = Flatten(whole.Feed(text));
  TorlTerminalText cut;
  QList<TorlTerminalPiece> pieces;
  for (qsizetype i = 0; i < text.size(); i += 2)
    pieces += cut.Feed(QStringView(text).mid(i, 2));
  if (Flatten(pieces) != once) std::abort();
  return 0;
}
