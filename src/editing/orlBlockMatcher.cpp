/*
 * Pairs Pascal block words (begin, case, try, asm, record, class-like declarations and repeat with
 * their end or until) so the editor can point to the partner of the word at a position. Tokens
 * runs the tokenizer line by line, carrying its state across lines, and classifies every token.
 * Pairs walks the tokens with a stack of open words. PartnerAt searches the resulting pairs. Every
 * position is a byte offset into the text.
 */
#include "editing/orlBlockMatcher.h"

#include "editing/orlPascalTokenizer.h"

#include <string_view>

namespace {
enum class TWord {
  None,
  Begin,
  Case,
  Try,
  Asm,
  Record,
  Declaration,
  Repeat,
  End,
  Until,
  Of,
  Semicolon,
  Equals,
  Other
};

// lower must be lower case; OR-ing 0x20 folds ASCII capitals, so 'E' (0x45) becomes 'e' (0x65).
bool Is(std::string_view word, const char *lower) {
  std::string_view want(lower);
  if (word.size() != want.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (char(word[i] | 0x20) != want[i]) return false;
  return true;
}

TWord Classify(std::string_view text, TorlPascalTokenKind kind) {
  if (kind == TorlPascalTokenKind::Symbol) {
    // "=" ends a run such as ")=", but ":=" and "<=" are no type declaration.
    if (text.back() == '=' && (text.size() == 1 || std::string_view(":<>+-*/").find(text[text.size() - 2]) ==
                                                       std::string_view::npos))
      return TWord::Equals;
    // Any symbol run that begins with ';' counts as a semicolon for the forward-declaration test.
    if (text.front() == ';') return TWord::Semicolon;
    return TWord::Other;
  }
  if (kind != TorlPascalTokenKind::Key) return TWord::Other;
  if (Is(text, "begin")) return TWord::Begin;
  if (Is(text, "case")) return TWord::Case;
  if (Is(text, "try")) return TWord::Try;
  if (Is(text, "asm")) return TWord::Asm;
  if (Is(text, "record")) return TWord::Record;
  // All three open a block only in the context that Pairs checks.
  if (Is(text, "class") || Is(text, "object") || Is(text, "interface")) return TWord::Declaration;
  if (Is(text, "repeat")) return TWord::Repeat;
  if (Is(text, "end")) return TWord::End;
  if (Is(text, "until")) return TWord::Until;
  if (Is(text, "of")) return TWord::Of;
  return TWord::Other;
}

struct TToken {
  TWord Word;
  TorlBlockWord Range;
};

std::vector<TToken> Tokens(const QByteArray &text) {
  std::vector<TToken> tokens;
  std::vector<TorlPascalToken> line;
  int state = TorlPascalTokenizer::InitialState;
  const int size = int(text.size());
  int start = 0;
  // "<=" lets a text ending in a line break tokenize a last, empty line: for "a\n", start becomes
  // 2, equal to size, and one more pass runs.
  while (start <= size) {
    int end = start;
    while (end < size && text[end] != '\n' && text[end] != '\r')
      ++end;
    line.clear();
    state = TorlPascalTokenizer::TokenizeLine(text.constData() + start, end - start, state, line);
    for (const TorlPascalToken &t : line) {
      // Token starts are relative to their line, so the line's offset is added.
      const std::string_view word(text.constData() + start + t.Start, size_t(t.Length));
      const TWord kind = Classify(word, t.Kind);
      tokens.push_back({kind, {start + t.Start, t.Length}});
    }
    if (end >= size) break;
    // CR LF counts as one break; a lone CR or LF as one.
    start = end + (text[end] == '\r' && end + 1 < size && text[end + 1] == '\n' ? 2 : 1);
  }
  return tokens;
}
} // namespace

std::vector<TorlBlockPair> TorlBlockMatcher::Pairs(const QByteArray &text) {
  const std::vector<TToken> tokens = Tokens(text);
  std::vector<TorlBlockPair> pairs;
  std::vector<TToken> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TToken &t = tokens[i];
    switch (t.Word) {
    case TWord::Begin:
    case TWord::Try:
    case TWord::Asm:
    case TWord::Record:
    case TWord::Repeat:
      open.push_back(t);
      break;
    case TWord::Case:
      // The variant part of a record ends with the record's own end.
      if (open.empty() || (open.back().Word != TWord::Record && open.back().Word != TWord::Declaration))
        open.push_back(t);
      break;
    case TWord::Declaration: {
      // "= class ... end" and the like; not "class of", "class function", a forward "= class;" nor
      // the unit's interface section.
      const bool afterEquals = i > 0 && tokens[i - 1].Word == TWord::Equals;
      // "TA = class of TObject" and "TB = class;" open nothing; "TC = class(TObject)" opens a
      // block.
      const TWord next = i + 1 < tokens.size() ? tokens[i + 1].Word : TWord::None;
      if (afterEquals && next != TWord::Of && next != TWord::Semicolon) open.push_back(t);
      break;
    }
    case TWord::End:
      // An end never closes a repeat: that one waits for its until.
      if (!open.empty() && open.back().Word != TWord::Repeat) {
        // Pairs are stored as their closing word comes, inner before outer; opening words left
        // unclosed make no pair.
        pairs.push_back({open.back().Range, t.Range});
        open.pop_back();
      }
      break;
    case TWord::Until:
      if (!open.empty() && open.back().Word == TWord::Repeat) {
        pairs.push_back({open.back().Range, t.Range});
        open.pop_back();
      }
      break;
    default:
      break;
    }
  }
  return pairs;
}

std::optional<TorlBlockPair> TorlBlockMatcher::PartnerAt(const std::vector<TorlBlockPair> &pairs, int pos) {
  // The position just after a word still counts: "begin" at 10 is held by positions 10 to 15, so a
  // caret right after it matches.
  const auto holds = [pos](const TorlBlockWord &w) { return pos >= w.Start && pos <= w.Start + w.Length; };
  for (const TorlBlockPair &pair : pairs) {
    if (holds(pair.Open)) return pair;
    // The pair is swapped so that Open is always the word at pos.
    if (holds(pair.Close)) return TorlBlockPair{pair.Close, pair.Open};
  }
  return std::nullopt;
}
