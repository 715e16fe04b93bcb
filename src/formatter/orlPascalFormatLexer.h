#pragma once
// The exact Object Pascal lexer behind the source formatter. It follows the compiler's scanner: comment
// nesting by mode (and {$mode}/{$modeswitch nestedcomments} in the text), directives in both comment
// forms, strings glued from quoted parts, #codes and ^letters, numbers in four bases, &-escaped words,
// asm bodies kept whole and the text after the final "end." kept whole.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

enum class TorlFormatTokenKind : std::uint8_t {
  Word,      // identifier or reserved word (WordId tells which)
  Number,    // 12, 1.5E3, $FF, &17, %101
  String,    // 'it''s'#13#10^M
  Symbol,    // operators and punctuation, (. and .) included
  Comment,   // { }, (* *), //
  Directive, // {$...} and (*$...*)
  AsmBody,   // everything between asm and its end, whitespace included
  Other,     // a character the language does not know; kept where it is
  Trailing,  // the rest of the text after the final "end." or an end-of-file mark
};

// Words the formatter treats specially. Reserved words come first, then the context words
// (visibility, procedure directives and the like), which are ordinary identifiers elsewhere.
enum TorlPascalWord : std::uint16_t {
  pwNone = 0,
  // reserved
  pwAnd,
  pwArray,
  pwAs,
  pwAsm,
  pwBegin,
  pwBitpacked,
  pwCase,
  pwClass,
  pwConst,
  pwConstructor,
  pwDestructor,
  pwDispinterface,
  pwDiv,
  pwDo,
  pwDownto,
  pwElse,
  pwEnd,
  pwExcept,
  pwExports,
  pwFile,
  pwFinalization,
  pwFinally,
  pwFor,
  pwFunction,
  pwGeneric,
  pwGoto,
  pwIf,
  pwImplementation,
  pwIn,
  pwInherited,
  pwInitialization,
  pwInline,
  pwInterface,
  pwIs,
  pwLabel,
  pwLibrary,
  pwMod,
  pwNil,
  pwNot,
  pwObject,
  pwOf,
  pwOperator,
  pwOr,
  pwOut,
  pwPacked,
  pwProcedure,
  pwProgram,
  pwProperty,
  pwRaise,
  pwRecord,
  pwRepeat,
  pwResourcestring,
  pwSet,
  pwShl,
  pwShr,
  pwSpecialize,
  pwString,
  pwThen,
  pwThreadvar,
  pwTo,
  pwTry,
  pwType,
  pwUnit,
  pwUntil,
  pwUses,
  pwVar,
  pwWhile,
  pwWith,
  pwXor,
  pwLastReserved = pwXor,
  // visibility
  pwPrivate,
  pwProtected,
  pwPublic,
  pwPublished,
  pwStrict,
  pwAutomated,
  // other context words used by the layout
  pwOn,
  pwOtherwise,
  pwHelper,
  pwSealed,
  // procedure and variable directives (lower-cased where they stand as directives)
  pwFirstDirective,
  pwAbstract = pwFirstDirective,
  pwAssembler,
  pwCdecl,
  pwCppdecl,
  pwCvar,
  pwDefault,
  pwDeprecated,
  pwDispid,
  pwDynamic,
  pwExperimental,
  pwExport,
  pwExternal,
  pwFar,
  pwFar16,
  pwFinal,
  pwForward,
  pwHardfloat,
  pwIndex,
  pwInterrupt,
  pwIocheck,
  pwLocal,
  pwMessage,
  pwMwpascal,
  pwName,
  pwNear,
  pwNodefault,
  pwNoreturn,
  pwNostackframe,
  pwOldfpccall,
  pwOverload,
  pwOverride,
  pwPascal,
  pwPlatform,
  pwRegister,
  pwReintroduce,
  pwSafecall,
  pwSaveregisters,
  pwSoftfloat,
  pwStatic,
  pwStdcall,
  pwSyscall,
  pwUnimplemented,
  pwVarargs,
  pwVectorcall,
  pwVirtual,
  pwWeakexternal,
  pwWinapi,
  pwMsAbiDefault,
  pwMsAbiCdecl,
  pwSysvAbiDefault,
  pwSysvAbiCdecl,
  pwCompilerproc,
  pwInternproc,
  pwEnumerator,
  pwLastDirective = pwEnumerator,
};

struct TorlFormatToken {
  std::int32_t Start = 0;
  std::int32_t Length = 0;
  std::uint16_t Word = pwNone; // for Word tokens that are not &-escaped
  TorlFormatTokenKind Kind = TorlFormatTokenKind::Symbol;
  std::uint8_t LinesBefore = 0; // line breaks in the whitespace before the token (capped at 255)
  bool SpaceBefore = false;     // any whitespace before the token
  bool Caret = false;           // a lone ^ read as the pointer symbol
  bool Guessed = false;         // a ^ (pointer or control character) read from the declaration
                                // context, which the lexer only approximates
};

enum class TorlPascalMode { Fpc, ObjFpc, Delphi, Tp, MacPas };

class TorlPascalFormatLexer {
public:
  // Splits text into tokens. Answers false with a reason (and a 1-based line) when the text cannot be
  // followed: an unterminated comment, string or asm block, a stray '}', a malformed number or
  // character code, or a text too large to index.
  static bool Lex(QStringView text, TorlPascalMode defaultMode, std::vector<TorlFormatToken> &tokens,
                  QString *error = nullptr);

  // The word's id when it is one of the words above (ASCII, any case), else pwNone.
  static std::uint16_t WordId(QStringView word);
  static bool IsReserved(std::uint16_t word) { return word != pwNone && word <= pwLastReserved; }
  static bool IsDirectiveWord(std::uint16_t word) {
    return word >= pwFirstDirective && word <= pwLastDirective;
  }
  static bool IsVisibility(std::uint16_t word) { return word >= pwPrivate && word <= pwAutomated; }
  // Whether { } comments nest in the mode (they do in fpc and objfpc).
  static bool NestsComments(TorlPascalMode mode) {
    return mode == TorlPascalMode::Fpc || mode == TorlPascalMode::ObjFpc;
  }
  // "delphi", "objfpc", "fpc", "tp", "macpas" (any case); false for anything else.
  static bool ParseMode(QStringView name, TorlPascalMode &mode);
};
