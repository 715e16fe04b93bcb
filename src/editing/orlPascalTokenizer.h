#pragma once
// FreePascal tokenizer: a pure per-line state machine over UTF-8 bytes. A line is styled from the
// state left by the end of the previous line (open comments, directives, asm blocks), so an editor can
// restyle any line without looking further back.

#include <QByteArray>

#include <cstdint>
#include <vector>

// The token kinds; the numbers are the lexer's style numbers. Identifier..Char follow the attribute
// sections of a Pascal code editor style in order.
enum class TorlPascalTokenKind : std::uint8_t {
  Space = 0,
  Identifier,
  Asm,
  String,
  Symbol,
  Key,
  Comment,
  Directive,
  Number, // decimal, octal (&17) and binary (%101) integers
  Float,
  Hex,  // $FF
  Char, // #13, #$0A, ^M
};
constexpr int orlPascalTokenKindCount = 12;

struct TorlPascalToken {
  int Start;  // byte offset in the line
  int Length; // bytes
  TorlPascalTokenKind Kind;
};

class TorlPascalTokenizer {
public:
  // The state before the first line of a file.
  static constexpr int InitialState = 0;

  // Whether a line state can come out of StyleLine (anything else is refused by StyleLine as initial).
  static bool IsValidState(int state);
  // True when the state continues a comment or directive from an earlier line.
  static bool InComment(int state);
  static bool InAsm(int state);

  // Writes one kind per byte of text[0..length) into kinds (as TorlPascalTokenKind values) and answers
  // the state at the end of the line. The text is one line without its line end; an invalid state is
  // treated as InitialState.
  static int StyleLine(const char *text, int length, int state, std::uint8_t *kinds);

  // The same as tokens: runs of one kind, Space runs left out.
  static int TokenizeLine(const char *text, int length, int state, std::vector<TorlPascalToken> &tokens);

  // The first reserved word of a source text, lower-cased, after comments and directives (empty when
  // there is none); tells a unit from a program by its head.
  static QByteArray FirstReservedWord(const QByteArray &text);
};
