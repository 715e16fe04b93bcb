#pragma once
// The editor's Pascal highlighter in FreePascal mode: a QScintilla custom lexer over
// TorlPascalTokenizer. Styling is lazy and incremental: Scintilla asks for the range it shows, the lexer
// starts at the first unstyled line with the state stored on the line before (SCI_SETLINESTATE) and
// hands the styles over in chunks. The fold levels (TorlPascalFolding) are set along with the styles.

#include "editing/orlPascalTokenizer.h"

#include "editing/orlQScintilla.h"
#include <QColor>
#include <QFont>

class TorlFreePascalLexer : public QsciLexerCustom {
  Q_OBJECT
public:
  // Style numbers are the token kinds' numbers (TorlPascalTokenKind::Space is the default style).
  using TokenKind = TorlPascalTokenKind;
  static constexpr int StyleCount = orlPascalTokenKindCount;
  static constexpr int StyleOf(TokenKind kind) { return int(kind); }

  // Font style flags of one style, kept so that a new base font can be applied without losing them.
  struct TFontFlags {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
  };

  explicit TorlFreePascalLexer(QObject *parent = nullptr);

  const char *language() const override;
  QString description(int style) const override;
  void styleText(int start, int end) override;
  const char *wordCharacters() const override;
  bool caseSensitive() const override { return false; }
  using QsciLexerCustom::defaultColor;
  using QsciLexerCustom::defaultFont;
  using QsciLexerCustom::defaultPaper;
  QColor defaultColor(int style) const override;
  QColor defaultPaper(int style) const override;
  QFont defaultFont(int style) const override;

  // The tokenizer's state inside a line state this lexer stored (the fold state sits above it).
  static int TokenizerState(int lineState);

  // Font family and size for every style, each keeping its own flags.
  void SetBaseFont(const QFont &font);
  QFont BaseFont() const { return FBaseFont; }
  void SetFontFlags(int style, const TFontFlags &flags);
  TFontFlags FontFlags(int style) const;

private:
  QFont FBaseFont;
  TFontFlags FFlags[StyleCount];
};
