#include "editing/orlFreePascalLexer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int StyleAt(QsciScintilla &editor, int line, int column) {
  const long pos = editor.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
  return static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
}

void StyleAll(QsciScintilla &editor) {
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
}

// Styles from the first unstyled position on, as Scintilla asks after an edit.
void StyleRest(QsciScintilla &editor) {
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE,
                       editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), -1L);
}

int TokenizerState(QsciScintilla &editor, int line) {
  return TorlFreePascalLexer::TokenizerState(
      static_cast<int>(editor.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line)));
}

// "2+" for a fold header at depth 2, "1" for a line at depth 1, one word per line.
std::string FoldShape(QsciScintilla &editor) {
  std::string s;
  for (int line = 0; line < editor.lines(); ++line) {
    const long level = editor.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line);
    if (!s.empty()) s += ' ';
    s += std::to_string((level & QsciScintillaBase::SC_FOLDLEVELNUMBERMASK) -
                        QsciScintillaBase::SC_FOLDLEVELBASE);
    if (level & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG) s += '+';
  }
  return s;
}

} // namespace

TEST(FreePascalLexer, EveryStyleHasADescription) {
  TorlFreePascalLexer lexer;
  for (int style = 0; style < TorlFreePascalLexer::StyleCount; ++style)
    EXPECT_FALSE(lexer.description(style).isEmpty()) << style;
  EXPECT_TRUE(lexer.description(TorlFreePascalLexer::StyleCount).isEmpty());
  EXPECT_FALSE(lexer.caseSensitive());
}

TEST(FreePascalLexer, StylesTheDocumentWithLineStates) {
  QsciScintilla editor;
  auto *lexer = new TorlFreePascalLexer(&editor);
  editor.setLexer(lexer);
  editor.setText(QStringLiteral(
      "program p; { a\r\n{ nested } still\r\n} x := 'é'; // c\r\nasm\r\n mov eax, 1\r\nend;\r\n"));
  StyleAll(editor);
  EXPECT_EQ(StyleAt(editor, 0, 0), int(TorlPascalTokenKind::Key));
  EXPECT_EQ(StyleAt(editor, 0, 8), int(TorlPascalTokenKind::Identifier));
  EXPECT_EQ(StyleAt(editor, 0, 11), int(TorlPascalTokenKind::Comment));
  EXPECT_EQ(StyleAt(editor, 1, 12), int(TorlPascalTokenKind::Comment)); // nested: still inside
  EXPECT_EQ(StyleAt(editor, 2, 2), int(TorlPascalTokenKind::Identifier));
  EXPECT_EQ(StyleAt(editor, 2, 7), int(TorlPascalTokenKind::String));
  // The multi-byte character is styled on both of its bytes: the comment after it starts right.
  EXPECT_EQ(StyleAt(editor, 2, 12), int(TorlPascalTokenKind::Comment));
  EXPECT_EQ(StyleAt(editor, 4, 1), int(TorlPascalTokenKind::Asm));
  EXPECT_EQ(StyleAt(editor, 5, 0), int(TorlPascalTokenKind::Key));
  for (int line = 0; line < 6; ++line)
    EXPECT_TRUE(TorlPascalTokenizer::IsValidState(TokenizerState(editor, line)));
  EXPECT_TRUE(TorlPascalTokenizer::InComment(TokenizerState(editor, 0)));
  EXPECT_TRUE(TorlPascalTokenizer::InAsm(TokenizerState(editor, 4)));
}

// Editing a line restyles what follows when the state at its end changes, and only as asked.
TEST(FreePascalLexer, EditsRestyleTheLinesAfter) {
  QsciScintilla editor;
  editor.setLexer(new TorlFreePascalLexer(&editor));
  QString text;
  for (int i = 0; i < 2000; ++i)
    text += QStringLiteral("  x := %1; // line\n").arg(i);
  editor.setText(text);
  StyleAll(editor);
  EXPECT_EQ(StyleAt(editor, 1500, 2), int(TorlPascalTokenKind::Identifier));

  // Opening a comment at the top turns the rest of the file into comment.
  editor.insertAt(QStringLiteral("{"), 10, 0);
  StyleAll(editor);
  EXPECT_EQ(StyleAt(editor, 10, 3), int(TorlPascalTokenKind::Comment));
  EXPECT_EQ(StyleAt(editor, 1500, 2), int(TorlPascalTokenKind::Comment));

  // Closing it further down gives the code back after that point.
  editor.insertAt(QStringLiteral("}"), 20, 0);
  StyleAll(editor);
  EXPECT_EQ(StyleAt(editor, 19, 2), int(TorlPascalTokenKind::Comment));
  EXPECT_EQ(StyleAt(editor, 20, 3), int(TorlPascalTokenKind::Identifier));
  EXPECT_EQ(StyleAt(editor, 1500, 2), int(TorlPascalTokenKind::Identifier));

  // Undoing both restores the original styles.
  editor.undo();
  editor.undo();
  StyleAll(editor);
  EXPECT_EQ(StyleAt(editor, 10, 2), int(TorlPascalTokenKind::Identifier));
  EXPECT_EQ(StyleAt(editor, 1500, 2), int(TorlPascalTokenKind::Identifier));

  // Only the asked-for part is styled after an edit.
  editor.insertAt(QStringLiteral("y"), 0, 0);
  const long lineStart = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 100);
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, lineStart);
  const long endStyled = editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
  EXPECT_GE(endStyled, lineStart);
  EXPECT_LT(endStyled, editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

// Fold levels are set with the styles, from the first unstyled line on: a line that turns into a //
// comment makes the // line above it (styled before) a fold header, and a begin typed at the top nests
// everything below one deeper.
TEST(FreePascalLexer, FoldLevelsFollowEdits) {
  QsciScintilla editor;
  editor.setLexer(new TorlFreePascalLexer(&editor));
  editor.setText(QStringLiteral("// one\nx;\nbegin\n  y;\nend;\n"));
  StyleAll(editor);
  EXPECT_EQ(FoldShape(editor), "0 0 0+ 1 1 0");

  editor.insertAt(QStringLiteral("// "), 1, 0);
  StyleRest(editor);
  EXPECT_EQ(FoldShape(editor), "0+ 1 0+ 1 1 0");

  editor.insertAt(QStringLiteral("begin\n"), 0, 0);
  StyleRest(editor);
  EXPECT_EQ(FoldShape(editor), "0+ 1+ 2 1+ 2 2 1");
  editor.undo();
  StyleRest(editor);
  EXPECT_EQ(FoldShape(editor), "0+ 1 0+ 1 1 0");
}

// Line ends of every kind are styled and counted as Scintilla counts lines.
TEST(FreePascalLexer, MixedLineEnds) {
  QsciScintilla editor;
  editor.setLexer(new TorlFreePascalLexer(&editor));
  editor.setText(QStringLiteral("{ a\rb }\nbegin\r\nend"));
  StyleAll(editor);
  EXPECT_EQ(StyleAt(editor, 1, 0), int(TorlPascalTokenKind::Comment));
  EXPECT_EQ(StyleAt(editor, 2, 0), int(TorlPascalTokenKind::Key));
  EXPECT_EQ(StyleAt(editor, 3, 0), int(TorlPascalTokenKind::Key));
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED),
            editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}
