/*
 * Tests the Pascal editor colour styles. TPascalCodeEditorStyle loads a style from an ini-style
 * file and saves it back. TorlSynCodeEditorStylesPas manages a folder holding one such file per
 * style name plus an extension. The tests write files with WriteTestFile, read them back through
 * TorlIniFile or ReadTestFile, and compare whole styles field by field with ExpectSameStyle.
 * Together they pin down what a new style file contains, how missing or malformed values fall
 * back, that saving keeps keys and comments it does not own, and which style names the collection
 * refuses.
 */
#include "core/orlException.h"
#include "core/orlIniFile.h"
#include "editing/orlSynCodeEditorStyle.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Compares every field a style file carries: the editor colours, the selection, the gutter, and
// one attribute per styled token kind from orlFirstStyledTokenKind up to, but not including,
// orlPascalTokenKindCount. A failing attribute is labelled with its section name, so the message
// shows which ini section differs.
void ExpectSameStyle(const TPascalCodeEditorStyle &a, const TPascalCodeEditorStyle &b) {
  EXPECT_EQ(a.ExtraLineSpacing, b.ExtraLineSpacing);
  EXPECT_EQ(a.Background, b.Background);
  EXPECT_EQ(a.ActiveLineBackground, b.ActiveLineBackground);
  EXPECT_EQ(a.Selection.Background, b.Selection.Background);
  EXPECT_EQ(a.Selection.Foreground, b.Selection.Foreground);
  EXPECT_EQ(a.Gutter, b.Gutter);
  for (int i = int(orlFirstStyledTokenKind); i < orlPascalTokenKindCount; ++i) {
    const auto which = static_cast<TorlPascalTokenKind>(i);
    EXPECT_EQ(a.Attribute(which), b.Attribute(which))
        << TPascalCodeEditorStyle::SectionName(which).toStdString();
  }
}

// Lets a test load a style in one expression. Loading starts from a default-constructed style, so
// keys absent from the file keep their defaults. LoadFromFile throws on a missing file, which the
// saving test relies on.
TPascalCodeEditorStyle Load(const QString &path) {
  TPascalCodeEditorStyle style;
  style.LoadFromFile(path);
  return style;
}

} // namespace

TEST(CodeEditorStyles, NewStyleIsAFullCopyOfClassic) {
  QTemporaryDir dir;
  // The collection is rooted at a Styles subfolder that does not exist yet. The section checks
  // below read Styles/Dark.ces, so they fail unless CreateStyle wrote the file at exactly the path
  // FileNameOf reports.
  TorlSynCodeEditorStylesPas styles(dir.filePath(QStringLiteral("Styles")), QStringLiteral(".ces"));
  styles.CreateStyle(QStringLiteral("Dark"));
  const QString file = styles.FileNameOf(QStringLiteral("Dark"));
  EXPECT_EQ(file, dir.filePath(QStringLiteral("Styles/Dark.ces")));
  // QStringList equality compares element by element, so the order in which the file lists its
  // sections is part of the check.
  const QStringList expectedSections = {"Editor",
                                        "Gutter",
                                        "EditorSelection",
                                        "IdentifierAttributes",
                                        "AsmAttributes",
                                        "StringAttributes",
                                        "SymbolAttributes",
                                        "KeyAttributes",
                                        "CommentStyleAttributes",
                                        "DirectiveAttributes",
                                        "NumberAttributes",
                                        "FloatStyleAttributes",
                                        "HexAttributes",
                                        "CharAttributes"};
  TorlIniFile ini(file);
  EXPECT_EQ(ini.ReadSections(), expectedSections);
  // Key lists are compared in order too. Gutter covers the gutter's own keys, and KeyAttributes
  // stands for the six entries every token attribute section carries.
  EXPECT_EQ(
      ini.ReadSection(QStringLiteral("Gutter")),
      (QStringList{"TextColor", "BorderColor", "BorderStyle", "GradientStartColor", "GradientEndColor"}));
  EXPECT_EQ(ini.ReadSection(QStringLiteral("KeyAttributes")),
            (QStringList{"Background", "Foreground", "Bold", "Italic", "Underline", "StrikeOut"}));
  // Colours are stored as plain decimal numbers, not as $-prefixed hex.
  EXPECT_EQ(ini.ReadString(QStringLiteral("Editor"), QStringLiteral("Background"), QString()),
            QStringLiteral("8388608"));
  // Loading the new file back must give exactly CreateClassicStyle(). This proves the file holds
  // every field of the classic style, not only the sections listed above.
  ExpectSameStyle(Load(file), CreateClassicStyle());
}

TEST(CodeEditorStyles, MissingAndMalformedValuesFallBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.ces"));
  // Only Editor/Background is present. The checks that follow show every other field keeping its
  // default: 0 for the key foreground and gutter text, clNone for both selection colours.
  WriteTestFile(path, "[Editor]\nBackground=255\n");
  TPascalCodeEditorStyle style = Load(path);
  EXPECT_EQ(style.Background, 255);
  EXPECT_EQ(style.Attribute(TorlPascalTokenKind::Key).Foreground, 0);
  EXPECT_EQ(style.Gutter.TextColor, 0);
  EXPECT_EQ(style.Selection.Background, clNone);
  EXPECT_EQ(style.Selection.Foreground, clNone);

  struct TCase {
    const char *Value;
    TColor Expected; // what a field starting at 7 holds afterwards
  };
  // Each value is written as Editor/Background into a style whose field starts at 7, so an
  // expected 7 means the value was rejected and the field left alone. Decimal, $ hex and 0x hex
  // are accepted, and surrounding blanks are allowed. A $ value filling 32 bits wraps to -1. A
  // decimal value beyond the integer range, trailing garbage, an empty value, a bare prefix or a
  // signed hex value all leave 7.
  const std::vector<TCase> values = {
      {"255", 255},
      {"$0000FF", 255},
      {"0x0000ff", 255},
      {"$FF0000", 16711680},
      {"-16777211", -16777211},
      {"abc", 7},
      {"12abc", 7},
      {"", 7},
      {"$", 7},
      {"0x", 7},
      {" 42 ", 42},
      {"$FFFFFFFF", -1},
      {"99999999999", 7},
      {"$-1", 7},
  };
  for (const TCase &c : values) {
    WriteTestFile(path, QByteArray("[Editor]\nBackground=") + c.Value + "\n");
    TPascalCodeEditorStyle s;
    // Setting a non-zero start value lets a rejected value be told apart from a value that really
    // loads as 0.
    s.Background = 7;
    s.LoadFromFile(path);
    EXPECT_EQ(s.Background, c.Expected) << c.Value;
  }

  // A gutter border style outside 0..2 is not a border style.
  for (const auto &[value, expected] :
       std::vector<std::pair<const char *, int>>{{"1", 1}, {"3", 2}, {"-1", 2}, {"256", 2}}) {
    // BorderStyle starts at 2, so an expected 2 means rejection. Of these values only 1 lies in
    // 0..2; 3, -1 and 256 are all refused.
    WriteTestFile(path, QByteArray("[Gutter]\nBorderStyle=") + value + "\n");
    TPascalCodeEditorStyle s;
    s.Gutter.BorderStyle = 2;
    s.LoadFromFile(path);
    EXPECT_EQ(s.Gutter.BorderStyle, expected) << value;
  }

  // Booleans: any integer other than 0 is true; a missing key keeps the value.
  const std::vector<std::pair<const char *, bool>> bolds = {{"Bold=1\n", true},    {"Bold=0\n", false},
                                                            {"Bold=2\n", true},    {"Bold=$1\n", true},
                                                            {"Bold=yes\n", false}, {"", false}};
  for (const auto &[line, bold] : bolds) {
    // Foreground=1 makes the KeyAttributes section exist in every case, so the empty line tests a
    // missing Bold key rather than a missing section. A missing key keeps the default false, and
    // the non-number yes also ends up false.
    WriteTestFile(path, QByteArray("[KeyAttributes]\nForeground=1\n") + line);
    EXPECT_EQ(Load(path).Attribute(TorlPascalTokenKind::Key).Bold, bold) << line;
  }
}

TEST(CodeEditorStyles, SavingUpdatesInPlaceAndWritesDecimal) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.ces"));
  // The file starts with a comment line and holds a hex colour, an unknown key Mine in a known
  // section, and an unknown section. Saving must rewrite Background in decimal and keep everything
  // else.
  WriteTestFile(path, "; my colours\n[Editor]\nBackground=$0000FF\nMine=1\n[Other]\nk=v\n");
  TPascalCodeEditorStyle style = Load(path);
  style.SaveToFile(path);
  const QByteArray saved = ReadTestFile(path);
  EXPECT_TRUE(saved.startsWith("; my colours"));
  EXPECT_TRUE(saved.contains("Background=255"));
  EXPECT_TRUE(saved.contains("Mine=1"));
  // Either line ending is accepted inside the untouched section.
  EXPECT_TRUE(saved.contains("[Other]\nk=v") || saved.contains("[Other]\r\nk=v"));
  ExpectSameStyle(Load(path), style);

  // A path that does not exist throws EFileError instead of giving a default style.
  EXPECT_THROW(Load(dir.filePath(QStringLiteral("missing.ces"))), EFileError);
}

TEST(CodeEditorStyles, CollectionListsRenamesAndDeletes) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Styles"));
  TorlSynCodeEditorStylesPas styles(folder, QStringLiteral(".ces"));
  // Refresh on a folder that does not exist yet leaves the name list empty rather than failing.
  styles.Refresh(); // missing folder
  EXPECT_TRUE(styles.Names.isEmpty());

  WriteTestFile(folder + "/c.ces", "[Editor]\n");
  WriteTestFile(folder + "/a.ces", "[Editor]\n");
  WriteTestFile(folder + "/b.txt", "");
  WriteTestFile(folder + "/.hidden.ces", "");
  QDir().mkpath(folder + "/d.ces");
  // Only regular files with the extension are listed, sorted and without the extension. b.txt has
  // another extension, .hidden.ces starts with a dot, and d.ces is a directory, so only a and c
  // remain even though c was written first.
  styles.Refresh();
  EXPECT_EQ(styles.Names, (QStringList{"a", "c"}));

  // A rename never overwrites another style; a failed one is silent.
  styles.RenameStyle(QStringLiteral("a"), QStringLiteral("c"));
  styles.RenameStyle(QStringLiteral("nope"), QStringLiteral("x"));
  // Renaming a onto the existing c and renaming a style that does not exist must both leave the
  // list as it was.
  styles.Refresh();
  EXPECT_EQ(styles.Names, (QStringList{"a", "c"}));
  styles.RenameStyle(QStringLiteral("a"), QStringLiteral("b"));
  // Deleting a name that has no file is silent as well.
  styles.DeleteStyle(QStringLiteral("c"));
  styles.DeleteStyle(QStringLiteral("nope"));
  styles.Refresh();
  EXPECT_EQ(styles.Names, (QStringList{"b"}));

  // Names that would reach outside the folder are refused by every operation.
  WriteTestFile(dir.filePath(QStringLiteral("outside.ces")), "[Editor]\n");
  // These names are empty, a parent reference, contain a forward or backward path separator, or
  // contain a drive colon. IsValidStyleName rejects each one. Create, delete and rename with them
  // must change nothing on disk, and StyleFileFor gives an empty string for them.
  for (const QString &name : {QStringLiteral("../outside"), QStringLiteral(".."), QString(),
                              QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("c:x")}) {
    EXPECT_FALSE(TorlSynCodeEditorStylesPas::IsValidStyleName(name)) << name.toStdString();
    styles.CreateStyle(name);
    styles.DeleteStyle(name);
    styles.RenameStyle(QStringLiteral("b"), name);
    EXPECT_EQ(styles.StyleFileFor(name), QString());
  }
  // The ../outside attempts must not have deleted the file placed next to the styles folder.
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outside.ces"))));
  styles.Refresh();
  // Renaming b to any of the invalid names must have left b in place.
  EXPECT_EQ(styles.Names, (QStringList{"b"}));
}

TEST(CodeEditorStyles, ChoosingAStyleName) {
  QTemporaryDir dir;
  TorlSynCodeEditorStylesPas styles(dir.path(), QStringLiteral(".ces"));
  // Both files exist, so the empty results for Classic and classic come from the name rules rather
  // than from a missing file. Only Gone has no file at all.
  WriteTestFile(dir.filePath(QStringLiteral("Classic.ces")), "[Editor]\nBackground=255\n");
  WriteTestFile(dir.filePath(QStringLiteral("Dark.ces")), "[Editor]\nBackground=0\n");
  EXPECT_EQ(styles.StyleFileFor(QStringLiteral("Classic")), QString()); // never read from a file
  EXPECT_EQ(styles.StyleFileFor(QStringLiteral("classic")), QString()); // no file classic.ces
  EXPECT_EQ(styles.StyleFileFor(QStringLiteral("Dark")), dir.filePath(QStringLiteral("Dark.ces")));
  EXPECT_EQ(styles.StyleFileFor(QStringLiteral("Gone")), QString());
}
