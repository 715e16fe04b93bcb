#pragma once
// What a program writes to its terminal, read as a terminal would show it in a scrolling log: text
// with its SGR colours (16, 256 and direct colours, bold, underline, inverse), line ends, carriage
// returns and backspaces. Other escape and control sequences (cursor movement, titles, ...) are
// read and dropped. The input is outside input: any text gives pieces, never an error, and a
// sequence that never ends is given up after a bounded length.

#include <QList>
#include <QString>
#include <QStringView>

// A colour of a piece: none (the view's own), an index into the 256-colour palette, or RGB.
struct TorlTerminalColor {
  enum class TKind { Default, Palette, Rgb };
  TKind Kind = TKind::Default;
  quint32 Value = 0; // palette index 0..255, or 0xRRGGBB

  bool operator==(const TorlTerminalColor &) const = default;
  static TorlTerminalColor Indexed(int index) { return {TKind::Palette, quint32(index)}; }
  static TorlTerminalColor FromRgb(quint32 rgb) { return {TKind::Rgb, rgb & 0xFFFFFFu}; }
};

struct TorlTerminalStyle {
  TorlTerminalColor Foreground, Background;
  bool Bold = false;
  bool Underline = false;
  bool Inverse = false;

  bool operator==(const TorlTerminalStyle &) const = default;
};

struct TorlTerminalPiece {
  enum class TKind {
    Text,           // Text in Style, written over what follows the cursor on its line
    NewLine,        // the cursor to the start of a new line at the end
    CarriageReturn, // the cursor to the start of its line
    Backspace       // the cursor one character left (nothing is erased)
  };
  TKind Kind = TKind::Text;
  QString Text;
  TorlTerminalStyle Style;

  bool operator==(const TorlTerminalPiece &) const = default;
};

class TorlTerminalText {
public:
  // The pieces the text gives, in order; a sequence cut at the end of text is finished by the next
  // call. Neighbouring text of one style comes as one piece.
  QList<TorlTerminalPiece> Feed(QStringView text);
  // Back to the start: default style, no sequence pending.
  void Reset();
  TorlTerminalStyle Style() const { return FStyle; }

private:
  void ApplySgr(QStringView parameters);
  void AddText(QList<TorlTerminalPiece> &pieces, QChar c) const;

  enum class TState { Text, Escape, Csi, String, StringEscape };
  TState FState = TState::Text;
  QString FSequence;
  bool FPendingReturn = false;
  TorlTerminalStyle FStyle;
};
