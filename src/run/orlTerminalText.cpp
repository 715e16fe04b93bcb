/*
 * Parses terminal output with a small state machine whose state, pending sequence and style
 * survive between Feed calls, so an escape split across two chunks still parses. Plain text is
 * merged into pieces by AddText. A CSI ending in 'm' goes to ApplySgr, which changes the style for
 * later text. Strings opened by ESC ], P, _, ^ or X are skipped until BEL or ESC backslash. A
 * carriage return is held back until the next character shows whether it begins CR LF.
 */
#include "run/orlTerminalText.h"

#include <QStringList>

namespace {
// Longer sequences are no real terminal's: they are given up rather than collected without end.
constexpr qsizetype MaximumSequence = 256;
constexpr qsizetype MaximumString = 4096;

// A colour after 38 or 48: "5;N" or "2;R;G;B"; moves i past what it used.
TorlTerminalColor ExtendedColor(const QList<int> &values, qsizetype &i) {
  // A 38 or 48 that ends the list gives the default colour and leaves i where it is.
  if (i + 1 >= values.size()) return {};
  if (values[i + 1] == 5 && i + 2 < values.size()) {
    const int index = values[i + 2];
    i += 2;
    // For "38;5;196" the values are {38,5,196}: i moves from 0 to 2, so the loop resumes after
    // 196. An index outside 0..255 still consumes its number.
    return index >= 0 && index <= 255 ? TorlTerminalColor::Indexed(index) : TorlTerminalColor();
  }
  if (values[i + 1] == 2 && i + 4 < values.size()) {
    const int r = values[i + 2], g = values[i + 3], b = values[i + 4];
    // For "48;2;255;128;0" the colour is 0xFF8000. i moves past all three components even when one
    // is out of range.
    i += 4;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return {};
    return TorlTerminalColor::FromRgb(quint32(r) << 16 | quint32(g) << 8 | quint32(b));
  }
  // An unknown or incomplete form skips only the selector after 38 or 48, so the numbers after it
  // are read as ordinary SGR codes.
  ++i;
  return {};
}
} // namespace

void TorlTerminalText::Reset() {
  FState = TState::Text;
  FSequence.clear();
  FPendingReturn = false;
  FStyle = {};
}

void TorlTerminalText::AddText(QList<TorlTerminalPiece> &pieces, QChar c) const {
  if (!pieces.isEmpty() && pieces.last().Kind == TorlTerminalPiece::TKind::Text &&
      pieces.last().Style == FStyle)
    pieces.last().Text += c;
  else
    pieces.append({TorlTerminalPiece::TKind::Text, QString(c), FStyle});
}

QList<TorlTerminalPiece> TorlTerminalText::Feed(QStringView text) {
  using TKind = TorlTerminalPiece::TKind;
  QList<TorlTerminalPiece> pieces;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    switch (FState) {
    case TState::Text:
      if (FPendingReturn) {
        FPendingReturn = false;
        // "\r\n" is one line end; a lone "\r" goes back to the line's start.
        if (u == u'\n') {
          pieces.append({TKind::NewLine, {}, {}});
          continue;
        }
        // The held return is emitted before whatever follows it, including an escape that starts
        // here.
        pieces.append({TKind::CarriageReturn, {}, {}});
      }
      if (u == 0x1B) {
        FState = TState::Escape;
        FSequence.clear();
      } else if (u == u'\r') {
        FPendingReturn = true;
      } else if (u == u'\n') {
        pieces.append({TKind::NewLine, {}, {}});
      } else if (u == u'\b') {
        pieces.append({TKind::Backspace, {}, {}});
      } else if (u == 0x9B) {
        FState = TState::Csi;
        FSequence.clear();
      } else if (u == u'\t' || !(u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))) {
        AddText(pieces, c);
      }
      break;
    case TState::Escape:
      if (u == u'[') {
        FState = TState::Csi;
        FSequence.clear();
      } else if (u == u']' || u == u'P' || u == u'_' || u == u'^' || u == u'X') {
        FState = TState::String;
        FSequence.clear();
      } else if (u >= 0x20 && u <= 0x2F && FSequence.size() < MaximumSequence) {
        FSequence += c; // an intermediate ("ESC ( B"): the final character follows
      } else if (u == 0x1B) {
        FSequence.clear();
      } else {
        // A final character, or anything that is neither '[' nor a string opener, ends the escape
        // with no effect on style.
        FState = TState::Text;
      }
      break;
    case TState::Csi:
      // An ESC inside a CSI abandons it and starts a fresh escape.
      if (u == 0x1B) {
        FState = TState::Escape;
        FSequence.clear();
      } else if (u >= 0x40 && u <= 0x7E) {
        // Only SGR takes effect. Other finals, such as cursor moves, are dropped.
        if (u == u'm') ApplySgr(FSequence);
        FState = TState::Text;
      } else if (FSequence.size() >= MaximumSequence || u < 0x20) {
        FState = TState::Text;
      } else {
        FSequence += c;
      }
      break;
    case TState::String:
      // A string is dropped whole. BEL ends it, ESC may begin the ESC backslash terminator, and
      // the length cap keeps FSequence bounded.
      if (u == 0x07 || FSequence.size() >= MaximumString)
        FState = TState::Text;
      else if (u == 0x1B)
        FState = TState::StringEscape;
      else
        FSequence += c;
      break;
    case TState::StringEscape:
      // An ESC followed by anything but a backslash returns to the string, and the character after
      // that ESC is neither kept nor shown.
      FState = u == u'\\' ? TState::Text : TState::String;
      break;
    }
  }
  return pieces;
}

void TorlTerminalText::ApplySgr(QStringView parameters) {
  QList<int> values;
  // "38:5:196" is written with colons by some programs: the same numbers.
  for (const QStringView part : parameters.split(u';')) {
    for (const QStringView sub : part.split(u':')) {
      bool ok = false;
      // Empty fields count as 0, so "1;;4" gives {1,0,4}. A field that is not a number becomes -1,
      // which matches no code and is skipped.
      const int value = sub.isEmpty() ? 0 : sub.toInt(&ok);
      values.append(sub.isEmpty() || ok ? value : -1);
    }
  }
  if (values.isEmpty()) values.append(0);
  for (qsizetype i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0)
      FStyle = {};
    else if (v == 1)
      FStyle.Bold = true;
    else if (v == 21 || v == 22)
      FStyle.Bold = false;
    else if (v == 4)
      FStyle.Underline = true;
    else if (v == 24)
      FStyle.Underline = false;
    else if (v == 7)
      FStyle.Inverse = true;
    else if (v == 27)
      FStyle.Inverse = false;
    else if (v >= 30 && v <= 37)
      FStyle.Foreground = TorlTerminalColor::Indexed(v - 30);
    else if (v >= 90 && v <= 97)
      FStyle.Foreground = TorlTerminalColor::Indexed(v - 90 + 8);
    else if (v == 38)
      FStyle.Foreground = ExtendedColor(values, i);
    else if (v == 39)
      FStyle.Foreground = {};
    else if (v >= 40 && v <= 47)
      FStyle.Background = TorlTerminalColor::Indexed(v - 40);
    else if (v >= 100 && v <= 107)
      FStyle.Background = TorlTerminalColor::Indexed(v - 100 + 8);
    else if (v == 48)
      FStyle.Background = ExtendedColor(values, i);
    else if (v == 49)
      FStyle.Background = {};
  }
}
