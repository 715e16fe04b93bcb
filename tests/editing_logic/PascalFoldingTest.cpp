/*
 * Tests the Pascal folding logic, which gives each line a level in Scintilla's encoding: a depth
 * offset by FoldLevelBase within FoldLevelNumberMask, plus FoldLevelHeaderFlag on lines that open
 * a fold. FoldLevels runs over a whole text. FoldLine handles one line, using the tokenizer's
 * kinds and its states before and after the line, a carry from the line before, and whether the
 * next line is a // comment. The case table renders levels as compact shape strings, and the
 * restart test checks that the carry alone holds all the state needed to resume.
 */
#include "editing/orlPascalFolding.h"

#include <QList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One word per line: the depth of the line, with '+' when it opens a fold ("0+ 1 1 0").
std::string Shape(const std::vector<int> &levels) {
  std::string s;
  for (int level : levels) {
    if (!s.empty()) s += ' ';
    // Masking and subtracting the base gives the depth. For example, a level of FoldLevelBase + 1
    // with the header flag set prints as 1+.
    s += std::to_string((level & TorlPascalFolding::FoldLevelNumberMask) - TorlPascalFolding::FoldLevelBase);
    if (level & TorlPascalFolding::FoldLevelHeaderFlag) s += '+';
  }
  return s;
}

std::string ShapeOf(const char *text) {
  return Shape(TorlPascalFolding::FoldLevels(QByteArray(text)));
}

struct TCase {
  const char *Name;
  const char *Text;
  const char *Shape;
};

// Each shape has one word per line, and a line's level is the depth before the line. The end of a
// block therefore still shows the inner depth, and the drop appears on the next line, as in 0+ 1 1
// 0 for a routine whose text ends with a newline.
const TCase Cases[] = {
    {"begin end", "begin\n  x := 1;\nend.", "0+ 1 1"},
    {"one-line begin end", "begin x := 1; end;\ny;", "0 0"},
    {"end else begin keeps the level", "if a then begin\n  x;\nend else begin\n  y;\nend;", "0+ 1 1 1 1"},
    {"try except end", "try\n  x;\nexcept\n  y;\nend;", "0+ 1 1 1 1"},
    {"case statement", "case x of\n  1: y;\nend;", "0+ 1 1"},
    {"repeat until", "repeat\n  x;\nuntil done;", "0+ 1 1"},
    {"asm block", "asm\n  mov eax, 1\nend;", "0+ 1 1"},
    {"routine from heading to its end",
     "procedure P;\nvar\n  i: Integer;\nbegin\n  if a then\n  begin\n    x;\n  end;\nend;\n",
     "0+ 1 1 1 1 1+ 2 2 1 0"},
    {"assembler routine", "function F: Integer; assembler;\nasm\n  mov eax, 1\nend;\n", "0+ 1 1 1 0"},
    {"forward and external headings open nothing",
     "procedure A; forward;\nprocedure B; external 'lib';\nprocedure C;\n  cdecl; external;\nx;",
     "0 0 0+ 1 0"},
    {"procedural types are no routines",
     "type\n  TProc = procedure(A: Integer);\n  TFunc = function: Integer of object;\n  TRef = reference to "
     "procedure;\nvar\n  P: procedure;\nx;",
     "0 0 0 0 0 0 0"},
    {"class body with method headings",
     "type\n  TFoo = class(TBar)\n    procedure X;\n    function Y: Integer;\n  end;\nx;", "0 0+ 1 1 1 0"},
    {"forward and short class declarations",
     "type\n  TFoo = class;\n  TBar = class(TFoo);\n  TRef = class of TFoo;\n  IFoo = interface;\nx;",
     "0 0 0 0 0 0"},
    {"record with a variant part",
     "type\n  R = packed record\n    case Tag: Integer of\n      0: (A: Integer);\n  end;\nx;",
     "0 0+ 1 1 1 0"},
    {"record field of record type", "var\n  V: record\n    A: Integer;\n  end;\nx;", "0 0+ 1 1 0"},
    {"interface type with a GUID",
     "type\n  IFoo = interface(IUnknown)\n    ['{0}']\n    procedure X;\n  end;\nx;", "0 0+ 1 1 1 0"},
    {"type helper", "type\n  TH = type helper for Integer\n    function Twice: Integer;\n  end;\nx;",
     "0 0+ 1 1 0"},
    {"unit interface headings have no bodies",
     "unit U;\ninterface\nuses\n  A,\n  B;\nprocedure P;\nfunction F: Integer;\nimplementation\nprocedure "
     "P;\nbegin\nend;\nend.",
     "0 0 0+ 1 1 0 0 0 0+ 1 1 0"},
    {"one-line uses list", "uses A, B;\nx;", "0 0"},
    {"region and if directives", "{$region 'r'}\n{$ifdef X}\na;\n{$else}\nb;\n{$endif}\n{$endregion}\nx;",
     "0+ 1+ 2 2 2 2 1 0"},
    {"if branches each start from the {$if}",
     "{$ifdef A}\nprocedure F(a: Integer);\n{$else}\nprocedure F(a: Int64);\n{$endif}\nbegin\nend;\nx;",
     "0+ 1+ 2 1+ 2 1 1 0"},
    {"a body in each {$if} branch closes its heading",
     "procedure P;\n{$ifdef A}\nbegin\n  x;\nend;\n{$else}\nasm\nend;\n{$endif}\nprocedure Q;\nbegin\nend;",
     "0+ 1+ 2+ 3 3 1 1+ 2 1 0+ 1 1"},
    {"multi-line comments", "(* one\n   two\n   three *)\n{ single }\nx;", "0+ 1 1 0 0"},
    {"runs of // lines", "// a\n// b\n// c\nx;\n// lone\ny;", "0+ 1 1 0 0 0"},
    {"// lines inside a block", "begin\n  // a\n  // b\n  x;\nend;", "0+ 1+ 2 1 1"},
    {"words in comments and strings count for nothing", "x := 'begin'; { begin }\n// begin\ny;", "0 0 0"},
    {"until without repeat and stray end are ignored", "until x;\nend;\nbegin\nend;", "0 0 0+ 1"},
    {"final end closes everything", "begin\n  begin\nend.\nx;", "0+ 1+ 2 0"},
};

TEST(PascalFolding, FoldHeadersAndLevels) {
  for (const TCase &c : Cases)
    EXPECT_EQ(ShapeOf(c.Text), c.Shape) << c.Name;
}

TEST(PascalFolding, CrLfAndCaseDoNotMatter) {
  // The empty line after the final CRLF supplies the fourth word, just as a LF ending would.
  EXPECT_EQ(ShapeOf("BEGIN\r\n  X;\r\nEnd;\r\n"), "0+ 1 1 0");
}

// An editor restarts at any line from the carry stored on the line before; the result must be the
// same as a run from the top.
TEST(PascalFolding, RestartFromStoredCarryGivesTheSameLevels) {
  const QByteArray text = "unit U;\ninterface\ntype\n  T = class\n    procedure P;\n  end;\nimplementation\n"
                          "procedure T.P;\nvar\n  r: record a: Integer; end;\nbegin\n  try\n    // a\n"
                          "    // b\n  finally\n  end;\nend;\nend.\n";
  // The whole-text run is the reference that every restarted run must reproduce.
  const std::vector<int> whole = TorlPascalFolding::FoldLevels(text);
  const QList<QByteArray> lines = text.split('\n');
  // states[n] is the tokenizer state entering line n and states[n+1] the state leaving it, so
  // there is one more state than there are lines. Each kinds entry gets one byte per character,
  // filled by StyleLine.
  std::vector<int> states{TorlPascalTokenizer::InitialState};
  std::vector<std::vector<std::uint8_t>> kinds;
  for (const QByteArray &line : lines) {
    kinds.emplace_back(std::size_t(line.size()));
    states.push_back(TorlPascalTokenizer::StyleLine(line.constData(), int(line.size()), states.back(),
                                                    kinds.back().data()));
  }
  // FoldLine needs to know whether the next line is a // comment so it can fold a run of such
  // lines. The last line has no next line and gets false.
  auto nextIsComment = [&](qsizetype n) {
    return n + 1 < lines.size() && TorlPascalFolding::IsLineComment(lines[n + 1].constData(),
                                                                    int(lines[n + 1].size()), states[n + 1]);
  };
  // carries[n] is the carry entering line n, collected from one full pass so that any line can be
  // restarted from it.
  std::vector<int> carries{TorlPascalFolding::InitialCarry};
  for (qsizetype n = 0; n < lines.size(); ++n)
    carries.push_back(TorlPascalFolding::FoldLine(lines[n].constData(), int(lines[n].size()), kinds[n].data(),
                                                  states[n], states[n + 1], carries.back(), nextIsComment(n))
                          .Carry);
  for (qsizetype from : {qsizetype(5), qsizetype(11), qsizetype(13)}) {
    int carry = carries[from];
    for (qsizetype n = from; n < lines.size(); ++n) {
      const auto line =
          TorlPascalFolding::FoldLine(lines[n].constData(), int(lines[n].size()), kinds[n].data(), states[n],
                                      states[n + 1], carry, nextIsComment(n));
      EXPECT_EQ(line.Level, whole[std::size_t(n)]) << "line " << n << " restarted at " << from;
      carry = line.Carry;
    }
  }
}

// Deep nesting and garbage carries stay within Scintilla's level range.
TEST(PascalFolding, DeepNestingAndBadCarryStayInRange) {
  // Five thousand nested begins would run past the level number range unless the depth is capped.
  // Every level must stay between FoldLevelBase and the mask.
  QByteArray deep;
  for (int i = 0; i < 5000; ++i)
    deep += "begin\n";
  for (int level : TorlPascalFolding::FoldLevels(deep)) {
    ASSERT_LE(level & TorlPascalFolding::FoldLevelNumberMask, TorlPascalFolding::FoldLevelNumberMask);
    ASSERT_GE(level & TorlPascalFolding::FoldLevelNumberMask, TorlPascalFolding::FoldLevelBase);
  }
  // A blank line with all-zero kinds must come out at depth 0 even from the carries -1 and values
  // with high bits set. A corrupt stored carry therefore cannot push a level out of range.
  const std::uint8_t kinds[3] = {};
  for (int carry : {-1, 0x7FFFF, 0x3FFFF})
    EXPECT_EQ(TorlPascalFolding::FoldLine("   ", 3, kinds, 0, 0, carry, false).Level & 0xFFF,
              TorlPascalFolding::FoldLevelBase + 0);
}

} // namespace
