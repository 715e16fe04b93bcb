#pragma once
// Fold levels of FreePascal source from the tokenizer's output, one line at a time. What is open at the
// end of a line (begin/end, try, case, asm, repeat, record and class bodies, routines, uses lists,
// {$region} and {$if} blocks) is a stack kept in a small process-wide table of interned stacks, so a
// line's whole fold state fits in an int next to the tokenizer's state and an editor can restart at
// any line, like the styling does.
//
// Levels use Scintilla's encoding: FoldLevelBase plus the depth, FoldLevelHeaderFlag on a line that
// opens a fold.

#include "editing/orlPascalTokenizer.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class TorlPascalFolding {
public:
  static constexpr int FoldLevelBase = 0x400;        // SC_FOLDLEVELBASE
  static constexpr int FoldLevelNumberMask = 0xFFF;  // SC_FOLDLEVELNUMBERMASK
  static constexpr int FoldLevelHeaderFlag = 0x2000; // SC_FOLDLEVELHEADERFLAG

  // The fold state carried from one line to the next; fits in CarryBits bits.
  static constexpr int InitialCarry = 0;
  static constexpr int CarryBits = 19;

  struct TLine {
    int Level = FoldLevelBase; // the line's own level, flags included
    int Carry = InitialCarry;  // the state the next line starts from
  };

  // True when the line's first non-blank characters start a // comment (and it does not continue a
  // comment from the line before). Runs of such lines fold.
  static bool IsLineComment(const char *text, int length, int stateBefore);

  // The fold level of one line. kinds are the tokenizer's kinds of text (StyleLine with stateBefore,
  // which answered stateAfter); carryBefore is the Carry of the line before (InitialCarry on the first
  // line); nextIsLineComment tells whether the next line is a // comment line.
  static TLine FoldLine(const char *text, int length, const std::uint8_t *kinds, int stateBefore,
                        int stateAfter, int carryBefore, bool nextIsLineComment);

  // The levels of every line of a text (lines split at LF, a CR before it dropped).
  static std::vector<int> FoldLevels(const QByteArray &text);
};
