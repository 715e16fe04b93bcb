#pragma once
// The Object Pascal formatting engine: the house style (spacing, casing, re-indentation by two, line
// breaks, wrapping at column 81) over the exact lexer's tokens. Only whitespace and the case of reserved
// words, directive words, numbers and compiler directive names ever change, and a result is only given
// after its own tokens were compared with the input's. Time grows linearly with the text.

#include "formatter/orlPascalFormatLexer.h"

#include <QString>
#include <QStringView>

#include <vector>

class TorlPascalFormatter {
public:
  // The widest line the formatter makes (a longer line holds a token that cannot be split).
  static constexpr int WrapColumn = 81;

  // Formats text. Answers false, leaving result empty and giving a reason in error, when the text
  // cannot be followed (unterminated comment, string or asm block...) or when the result's tokens
  // would differ from the input's.
  static bool Format(QStringView text, TorlPascalMode defaultMode, QString &result, QString *error = nullptr);

  // Whether two token streams mean the same program: same kinds and texts, with reserved and
  // directive words, numbers and directive names compared without case.
  static bool SameTokens(QStringView a, const std::vector<TorlFormatToken> &ta, QStringView b,
                         const std::vector<TorlFormatToken> &tb, QString *difference = nullptr);
};
