// The Pascal tokenizer line by line: from any state (valid or not) every line ends in a valid state,
// every byte gets a known kind, the tokens are the kinds' runs, and styling is the same when
// restarted at any line from the state stored before it. The fold levels of the text are one per
// line and within Scintilla's range.

#include "FuzzSupport.h"
#include "editing/orlPascalFolding.h"
#include "editing/orlPascalTokenizer.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  int start = 0;
  for (int i = 0; i < 4; ++i)
    start = (start << 8) | input.Byte();
  const QByteArray text = input.Rest();
  const QList<QByteArray> lines = text.split('\n');
  const QByteArray first = TorlPascalTokenizer::FirstReservedWord(text);
  FUZZ_CHECK(
      std::all_of(first.begin(), first.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; }),
      QStringLiteral("first reserved word ") + FuzzShow(QString::fromLatin1(first)));

  std::vector<int> states; // the state before each line
  int state = start;
  std::vector<std::vector<uint8_t>> kinds;
  for (const QByteArray &line : lines) {
    states.push_back(state);
    std::vector<uint8_t> k(size_t(line.size()) + 1, 0xEE);
    const int next = TorlPascalTokenizer::StyleLine(line.constData(), int(line.size()), state, k.data());
    FUZZ_CHECK(TorlPascalTokenizer::IsValidState(next),
               QStringLiteral("state %1 after %2").arg(next).arg(FuzzShow(QString::fromLatin1(line))));
    FUZZ_CHECK(k[size_t(line.size())] == 0xEE, QStringLiteral("wrote past the line"));
    for (qsizetype i = 0; i < line.size(); ++i)
      FUZZ_CHECK(k[size_t(i)] < orlPascalTokenKindCount, QStringLiteral("kind %1").arg(k[size_t(i)]));

    std::vector<TorlPascalToken> tokens;
    const int again = TorlPascalTokenizer::TokenizeLine(line.constData(), int(line.size()), state, tokens);
    FUZZ_CHECK(again == next, QStringLiteral("tokenizing ends in another state"));
    int covered = 0;
    int previousEnd = 0;
    for (const TorlPascalToken &token : tokens) {
      FUZZ_CHECK(token.Length > 0 && token.Start >= previousEnd && token.Start + token.Length <= line.size(),
                 QStringLiteral("token %1+%2").arg(token.Start).arg(token.Length));
      FUZZ_CHECK(token.Kind != TorlPascalTokenKind::Space, QStringLiteral("a space token"));
      for (int i = token.Start; i < token.Start + token.Length; ++i)
        FUZZ_CHECK(k[size_t(i)] == uint8_t(token.Kind), QStringLiteral("token kind differs at %1").arg(i));
      covered += token.Length;
      previousEnd = token.Start + token.Length;
    }
    int nonSpace = 0;
    for (qsizetype i = 0; i < line.size(); ++i)
      nonSpace += k[size_t(i)] != uint8_t(TorlPascalTokenKind::Space);
    FUZZ_CHECK(covered == nonSpace, QStringLiteral("tokens cover %1 of %2 bytes").arg(covered).arg(nonSpace));
    k.pop_back();
    kinds.push_back(std::move(k));
    state = next;
  }

  const std::vector<int> levels = TorlPascalFolding::FoldLevels(text);
  FUZZ_CHECK(levels.size() == std::size_t(lines.size()),
             QStringLiteral("%1 fold levels for %2 lines").arg(levels.size()).arg(lines.size()));
  for (int level : levels) {
    const int number = level & TorlPascalFolding::FoldLevelNumberMask;
    FUZZ_CHECK(
        number >= TorlPascalFolding::FoldLevelBase &&
            (level & ~(TorlPascalFolding::FoldLevelNumberMask | TorlPascalFolding::FoldLevelHeaderFlag)) == 0,
        QStringLiteral("fold level %1").arg(level, 0, 16));
  }

  // An editor restyles from a line's stored state: the same kinds and states follow.
  const qsizetype restart = lines.size() / 2;
  state = states[size_t(restart)];
  for (qsizetype i = restart; i < lines.size(); ++i) {
    const QByteArray &line = lines.at(i);
    std::vector<uint8_t> k(size_t(line.size()));
    FUZZ_CHECK(i == restart || state == states[size_t(i)], QStringLiteral("state differs at line %1").arg(i));
    state = TorlPascalTokenizer::StyleLine(line.constData(), int(line.size()), state, k.data());
    FUZZ_CHECK(k == kinds[size_t(i)], QStringLiteral("kinds differ at line %1").arg(i));
  }
  return 0;
}
