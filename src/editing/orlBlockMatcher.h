#pragma once
// The partners of Pascal's block words: begin, case, try, asm, record, class/object/interface
// declarations with their end, and repeat with its until. Words in comments and strings do not
// count. Positions are byte offsets in the UTF-8 text.

#include <QByteArray>
#include <optional>
#include <vector>

struct TorlBlockWord {
  int Start = 0;
  int Length = 0;
  bool operator==(const TorlBlockWord &) const = default;
};

struct TorlBlockPair {
  TorlBlockWord Open;
  TorlBlockWord Close;
};

class TorlBlockMatcher {
public:
  // Every matched pair of the text, in the order their closing words come. An end or until without
  // an opener, and an opener left open, have no pair.
  static std::vector<TorlBlockPair> Pairs(const QByteArray &text);
  // The block word that holds pos or ends right at it, and its partner.
  static std::optional<TorlBlockPair> PartnerAt(const std::vector<TorlBlockPair> &pairs, int pos);
};
