#pragma once
// FreePascal tokenizer: a pure per-line state machine over UTF-8 bytes. A line is styled from the
// state left by the end of the previous line (open comments, directives, asm blocks), so an editor can
// restyle any line without looking further back.

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <vector>

// The token kinds: the one list the tokenizer, the lexer's style numbers (the same numbers), the
// code editor styles and their dialog share. A new kind is added here and in the names below.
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

// What the program calls each kind: its section in a code editor style file, its item in the style
// dialog (translated in the "zphTranslate" context) and its description as a lexer style. Space has
// no section or item: it takes the editor's own colours.
struct TorlPascalTokenKindNames {
  const char *Section;
  const char *Caption;
  const char *Description;
};
inline constexpr TorlPascalTokenKindNames orlPascalTokenKindNames[orlPascalTokenKindCount] = {
    {nullptr, nullptr, "Space"},
    {"IdentifierAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Identifier"), "Identifier"},
    {"AsmAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Asm"), "Assembler"},
    {"StringAttributes", QT_TRANSLATE_NOOP("zphTranslate", "String"), "String"},
    {"SymbolAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Symbol"), "Symbol"},
    {"KeyAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Keyword"), "Reserved word"},
    {"CommentStyleAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Comment"), "Comment"},
    {"DirectiveAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Directive"), "Directive"},
    {"NumberAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Number"), "Number"},
    {"FloatStyleAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Float"), "Float"},
    {"HexAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Hex"), "Hexadecimal"},
    {"CharAttributes", QT_TRANSLATE_NOOP("zphTranslate", "Char"), "Character"},
};
// The kinds a code editor style colours, in the order of its sections: every kind after Space.
constexpr TorlPascalTokenKind orlFirstStyledTokenKind = TorlPascalTokenKind::Identifier;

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
