/*
 * Checks how styles reach a QsciScintilla that uses the Free Pascal lexer: the built-in classic
 * scheme, a style file read from disk, a later base-font change, and copying the look to a second
 * editor. It also checks the conversions between TColor integers and QColor. TColor keeps red in
 * the low byte, so 255 is red and 16711680 is blue.
 */
#include "editing/orlFreePascalLexer.h"
#include "editing/orlCodeEditorStyleApply.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CodeEditorStyles, ApplyingToAnEditor) {
  QsciScintilla editor;
  auto *lexer = new TorlFreePascalLexer(&editor);
  editor.setLexer(lexer);
  // The lexer's per-token colours and fonts are read back below, by token kind, to see what the
  // style set.
  ApplyClassicStyle(&editor);
  // Classic: colours of the table and none of the highlighter's own bold or italic defaults.
  EXPECT_EQ(lexer->color(int(TorlPascalTokenKind::Key)), QColor(255, 255, 255));
  EXPECT_EQ(lexer->paper(int(TorlPascalTokenKind::Key)), QColor(0, 0, 128));
  EXPECT_EQ(lexer->color(int(TorlPascalTokenKind::Symbol)), QColor(192, 220, 192));
  EXPECT_EQ(lexer->paper(int(TorlPascalTokenKind::Directive)), QColor(128, 128, 128));
  EXPECT_EQ(lexer->color(int(TorlPascalTokenKind::Asm)), QColor(0, 255, 0));
  for (int s = 0; s < TorlFreePascalLexer::StyleCount; ++s) {
    EXPECT_FALSE(lexer->font(s).bold()) << s;
    EXPECT_FALSE(lexer->font(s).italic()) << s;
  }
  EXPECT_EQ(EditorGutter(&editor).TextColor, QColor(192, 192, 192));
  EXPECT_EQ(EditorGutter(&editor).BorderStyle, 2);
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, GutterBorderMargin), 1);
  // The default style background is compared as a TColor integer: clNavy, the navy used for the
  // keyword paper.
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT),
            clNavy);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("red.ces"));
  // Background=255 is read as a TColor, which gives red. Foreground=$FF0000 has zero in its low
  // byte and gives blue.
  WriteTestFile(path, "[Editor]\nBackground=255\n[KeyAttributes]\nBold=1\nForeground=$FF0000\n");
  ApplyStyleFile(&editor, path);
  EXPECT_EQ(lexer->paper(int(TorlPascalTokenKind::Space)), QColor(255, 0, 0));
  EXPECT_EQ(lexer->color(int(TorlPascalTokenKind::Key)), QColor(0, 0, 255));
  EXPECT_TRUE(lexer->font(int(TorlPascalTokenKind::Key)).bold());
  // Token colours of a sparse file are black; backgrounds 0 are black as well.
  EXPECT_EQ(lexer->color(int(TorlPascalTokenKind::Identifier)), QColor(0, 0, 0));

  // A missing file applies nothing.
  ApplyStyleFile(&editor, dir.filePath(QStringLiteral("none.ces")));
  // Bold from the earlier file is still on, so the missing file did not reset anything.
  EXPECT_TRUE(lexer->font(int(TorlPascalTokenKind::Key)).bold());

  // The font can change afterwards without losing the style's flags.
  lexer->SetBaseFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
  // SetBaseFont changes the size of every style but keeps each style's bold flag.
  EXPECT_TRUE(lexer->font(int(TorlPascalTokenKind::Key)).bold());
  EXPECT_EQ(lexer->font(int(TorlPascalTokenKind::Identifier)).pointSize(), 14);

  // A read-only view copies the look with its own lexer.
  QsciScintilla view;
  // The view gets a lexer of its own, checked below to differ from the editor's, carrying the same
  // colours, fonts and gutter.
  CopyEditorStyle(&editor, &view);
  auto *viewLexer = qobject_cast<TorlFreePascalLexer *>(view.lexer());
  ASSERT_NE(viewLexer, nullptr);
  EXPECT_NE(viewLexer, lexer);
  EXPECT_EQ(viewLexer->color(int(TorlPascalTokenKind::Key)), QColor(0, 0, 255));
  EXPECT_TRUE(viewLexer->font(int(TorlPascalTokenKind::Key)).bold());
  EXPECT_EQ(viewLexer->font(int(TorlPascalTokenKind::Key)).pointSize(), 14);
  EXPECT_EQ(EditorGutter(&view).TextColor, EditorGutter(&editor).TextColor);
}

TEST(CodeEditorStyles, ColourConversion) {
  EXPECT_EQ(ColorFromTColor(255), QColor(255, 0, 0));
  EXPECT_EQ(ColorFromTColor(16711680), QColor(0, 0, 255));
  EXPECT_EQ(ColorFromTColor(clMoneyGreen), QColor(192, 220, 192));
  // clNone has no QColor equivalent and gives an invalid one.
  EXPECT_FALSE(ColorFromTColor(clNone).isValid());
  EXPECT_TRUE(ColorFromTColor(-16777211).isValid()); // the system window colour
  EXPECT_EQ(TColorFromColor(QColor(0, 0, 128)), clNavy);
  // The invalid QColor maps back to clNone, so "no colour" survives both directions.
  EXPECT_EQ(TColorFromColor(QColor()), clNone);
}
