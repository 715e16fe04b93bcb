/*
 * Styles Pascal text for Scintilla one whole line at a time. Each line is tokenized from the state
 * the previous line ended in, then folded with the carry that line passed on. Both values are
 * packed into the line's state, so a later call can resume from any line. Style bytes are gathered
 * and sent in chunks, while fold levels and line states are set line by line.
 */
#include "editing/orlFreePascalLexer.h"

#include "editing/orlPascalFolding.h"
#include "editing/orlQScintilla.h"
#include <QFontDatabase>
#include <algorithm>
#include <vector>

namespace {
// Styles are handed to Scintilla in chunks of about this many bytes (one SCI_SETSTYLINGEX each).
constexpr int ChunkBytes = 256 * 1024;
// The tokenizer's line states fit in the low bits of a Scintilla line state; the fold carry goes above.
constexpr int TokenizerStateBits = 12;
constexpr int TokenizerStateMask = (1 << TokenizerStateBits) - 1;
// Keeps the packed line state within 31 bits, so it stays a non-negative int.
static_assert(TokenizerStateBits + TorlPascalFolding::CarryBits <= 31);
} // namespace

TorlFreePascalLexer::TorlFreePascalLexer(QObject *parent) : QsciLexerCustom(parent) {
  // Keys are bold and comments and directives italic until SetFontFlags says otherwise.
  FBaseFont = QFont(QStringLiteral("Courier New"), 10);
  FBaseFont.setStyleHint(QFont::Monospace);
  FBaseFont.setFixedPitch(true);
  FFlags[StyleOf(TokenKind::Key)].Bold = true;
  FFlags[StyleOf(TokenKind::Comment)].Italic = true;
  FFlags[StyleOf(TokenKind::Directive)].Italic = true;
  setDefaultFont(FBaseFont);
  // Each style gets the base font with its own flags, which defaultFont combines.
  for (int style = 0; style < StyleCount; ++style)
    setFont(defaultFont(style), style);
}

const char *TorlFreePascalLexer::language() const {
  return "FreePascal";
}

QString TorlFreePascalLexer::description(int style) const {
  if (style < 0 || style >= StyleCount) return QString();
  return QString::fromLatin1(orlPascalTokenKindNames[style].Description);
}

const char *TorlFreePascalLexer::wordCharacters() const {
  // ASCII identifier characters only; Scintilla uses these to decide what counts as one word.
  return "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}

QColor TorlFreePascalLexer::defaultColor(int style) const {
  switch (TokenKind(style)) {
  case TokenKind::Key:
    return QColor(0, 0, 128);
  case TokenKind::Comment:
    return QColor(0, 128, 0);
  case TokenKind::Directive:
    return QColor(0, 128, 128);
  case TokenKind::String:
  case TokenKind::Char:
    return QColor(0, 0, 255);
  case TokenKind::Number:
  case TokenKind::Float:
  case TokenKind::Hex:
    return QColor(128, 0, 128);
  case TokenKind::Asm:
    return QColor(128, 64, 0);
  // Space and any kind not listed here are black.
  default:
    return QColor(0, 0, 0);
  }
}

QColor TorlFreePascalLexer::defaultPaper(int style) const {
  Q_UNUSED(style);
  return QColor(255, 255, 255);
}

QFont TorlFreePascalLexer::defaultFont(int style) const {
  QFont font = FBaseFont;
  if (style >= 0 && style < StyleCount) {
    const TFontFlags &flags = FFlags[style];
    font.setBold(flags.Bold);
    font.setItalic(flags.Italic);
    font.setUnderline(flags.Underline);
    font.setStrikeOut(flags.StrikeOut);
  }
  return font;
}

void TorlFreePascalLexer::SetBaseFont(const QFont &font) {
  FBaseFont = font;
  setDefaultFont(font);
  // Every style gets its font again, so its flags survive the new family and size.
  for (int style = 0; style < StyleCount; ++style)
    setFont(defaultFont(style), style);
}

void TorlFreePascalLexer::SetFontFlags(int style, const TFontFlags &flags) {
  if (style < 0 || style >= StyleCount) return;
  FFlags[style] = flags;
  setFont(defaultFont(style), style);
}

TorlFreePascalLexer::TFontFlags TorlFreePascalLexer::FontFlags(int style) const {
  return style >= 0 && style < StyleCount ? FFlags[style] : TFontFlags();
}

int TorlFreePascalLexer::TokenizerState(int lineState) {
  return lineState & TokenizerStateMask;
}

void TorlFreePascalLexer::styleText(int start, int end) {
  QsciScintilla *ed = editor();
  if (!ed || end <= start) return;
  const long docLength = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  // end may lie past the text; it is clamped so that end - 1 below is a real position.
  end = static_cast<int>(std::min<long>(end, docLength));
  const long lineCount = ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
  long firstLine =
      ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  // The line before is styled again: its fold level depends on whether this line is a // comment.
  if (firstLine > 0) --firstLine;
  // The line that holds the last byte to style; the range then grows to whole lines from firstLine
  // through this one.
  const long lastLine =
      ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
  const long from =
      ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
  auto lineStart = [ed, docLength, lineCount](long line) {
    if (line >= lineCount) return docLength;
    const long position =
        ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // A line past the end, or an invalid position, maps to the end of the document.
    return position < 0 ? docLength : position;
  };
  const long to = std::max(from, lineStart(lastLine + 1));
  if (to <= from) return;
  // The line after the range is read too, for the same reason, but not styled.
  const long peekTo = std::max(to, lineStart(lastLine + 2));

  // One copy of the range; Scintilla's own line breaks are CR, LF and CR LF, found here the same way.
  std::vector<char> text(static_cast<std::size_t>(peekTo - from) + 1);
  ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, peekTo, text.data());
  const int length = static_cast<int>(to - from);
  const int peekLength = static_cast<int>(peekTo - from);

  // A line state holds the tokenizer's state in its low bits and the fold carry above them.
  const int before = firstLine > 0
                         ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE,
                                                              static_cast<unsigned long>(firstLine - 1)))
                         : 0;
  int state = before & TokenizerStateMask;
  // An unsigned shift, so the carry is not sign-extended. Example: a stored state of 0x3005 gives
  // tokenizer state 5 and carry 3.
  int carry = static_cast<int>(static_cast<unsigned>(before) >> TokenizerStateBits);
  // Each chunk sent with SCI_SETSTYLINGEX continues from where the previous one stopped, starting
  // here.
  startStyling(static_cast<int>(from));
  std::vector<std::uint8_t> styles;
  // Chunks end only at line ends, so one may pass ChunkBytes by up to a line; the reserve allows
  // 4096 bytes of that.
  styles.reserve(static_cast<std::size_t>(std::min(length, ChunkBytes + 4096)));
  auto flush = [ed, &styles]() {
    if (styles.empty()) return;
    ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()),
                      reinterpret_cast<const char *>(styles.data()));
    styles.clear();
  };
  auto lineEnd = [&text](int pos, int limit) {
    while (pos < limit && text[pos] != '\n' && text[pos] != '\r')
      ++pos;
    return pos;
  };

  long line = firstLine;
  int pos = 0;
  // An empty last line has no bytes to style but takes a fold level like any other.
  const bool emptyLastLine = to == docLength && lineCount > 0 &&
                             ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                               static_cast<unsigned long>(lineCount - 1)) == docLength;
  // The second case runs the loop once more for an empty last line, with pos == length.
  while (pos < length || (emptyLastLine && line == lineCount - 1 && pos == length)) {
    const int eol = lineEnd(pos, length);
    int next = eol;
    // next skips the line break: CR LF counts as two bytes, a lone CR or LF as one, and the last
    // line has none.
    if (next < length) next += (text[next] == '\r' && next + 1 < length && text[next + 1] == '\n') ? 2 : 1;
    const std::size_t base = styles.size();
    // The line break's bytes keep the Space style; StyleLine is given only the eol - pos bytes of
    // text.
    styles.resize(base + static_cast<std::size_t>(next - pos), static_cast<std::uint8_t>(TokenKind::Space));
    const int after =
        TorlPascalTokenizer::StyleLine(text.data() + pos, eol - pos, state, styles.data() + base);
    const bool nextIsComment =
        next < peekLength &&
        TorlPascalFolding::IsLineComment(text.data() + next, lineEnd(next, peekLength) - next, after);
    const TorlPascalFolding::TLine fold = TorlPascalFolding::FoldLine(
        text.data() + pos, eol - pos, styles.data() + base, state, after, carry, nextIsComment);
    state = after;
    carry = fold.Carry;
    // Packed the same way it is unpacked above: the tokenizer state in the low bits and the carry
    // above it.
    const int lineState = state | (carry << TokenizerStateBits);
    if (ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)) != lineState)
      ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                        static_cast<long>(lineState));
    if (ed->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)) !=
        fold.Level)
      ed->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line),
                        static_cast<long>(fold.Level));
    // Flushed only between lines, so a chunk never splits a line.
    if (static_cast<int>(styles.size()) >= ChunkBytes) flush();
    ++line;
    // Only the empty last line moves no bytes, so the loop stops instead of repeating on it.
    if (next == pos) break; // the empty last line
    pos = next;
  }
  flush();
}
