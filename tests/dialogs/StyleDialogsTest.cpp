/*
 * Tests the style editing dialog and the styles management dialog through their widgets and static
 * helpers. Colours pass between a TColor with red in its low byte and six-digit RRGGBB text. A
 * loaded style is edited live, field by field, and the modal EditStyleFile path writes the full
 * style on OK but leaves the file untouched on Cancel or Escape. Further tests cover the colour
 * picker and adding, editing and deleting style files. StyleFileTest saves a classic style into a
 * fresh temporary folder before each test; MemorySettings keeps settings in a hash and counts
 * writes, so a test can see when the chosen style's name is stored.
 */
#include "DialogTestSupport.h"
#include "core/orlSettings.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "editing/orlSynCodeEditorStylesPasDialog.h"
#include "editing/qvCodeEditorStylesDialog.h"
#include "support/TestFiles.h"

#include <QColorDialog>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

using StyleDialog = TorlSynCodeEditorStylesPasDialog;
using StyleDialogsTest = ShownBoxesTest;

// The table pins the byte order: 255 (0x0000FF) holds red in its low byte and becomes "FF0000",
// while 16711680 (0xFF0000) becomes "0000FF". clNone, a negative value and 0x1000000, which needs
// more than three bytes, have no text form and give an empty string.
TEST(StyleDialog, ColourTextIsRedGreenBlue) {
  struct Case {
    TColor Color;
    QString Hex;
  } cases[] = {{255, "FF0000"}, {65280, "00FF00"},        {16711680, "0000FF"},
               {0, "000000"},   {clMoneyGreen, "C0DCC0"}, {clNone, ""},
               {-16, ""},       {0x1000000, ""}};
  // Only cases with text are converted back, since HexToColor answers an empty string with its
  // default, as the list of bad inputs shows.
  for (const Case &c : cases) {
    EXPECT_EQ(StyleDialog::ColorToHex(c.Color), c.Hex) << c.Color;
    if (!c.Hex.isEmpty()) {
      EXPECT_EQ(StyleDialog::HexToColor(c.Hex, -1), c.Color) << c.Color;
    }
  }
  // Lower-case digits are read like upper-case ones.
  EXPECT_EQ(StyleDialog::HexToColor("ff0000", -1), 255);
  // Any input that is not exactly six hex digits yields the default passed in, here 42. That
  // covers an empty string, four or seven digits, a non-hex letter, a sign, a leading blank and a
  // 0x prefix.
  for (const QString bad : {"", "00FF", "00FF000", "GG0000", "+FFFFF", " FFFFF", "0xFFFF"})
    EXPECT_EQ(StyleDialog::HexToColor(bad, 42), 42) << bad.toStdString();
}

// Saves the classic style as Dark.ces before each test, so loading or editing it starts from known
// values such as the navy background.
class StyleFileTest : public ShownBoxesTest {
protected:
  void SetUp() override {
    ShownBoxesTest::SetUp();
    File = Dir.filePath("Dark.ces");
    CreateClassicStyle().SaveToFile(File);
  }
  // QTemporaryDir removes the folder and the style file when the fixture is destroyed.
  QTemporaryDir Dir;
  QString File;
};

// The three group boxes share one rectangle, and only the group that matches the current list item
// is visible.
TEST_F(StyleFileTest, LayoutAndEditingEveryKindOfValue) {
  StyleDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Edit Code Editor Style");
  EXPECT_EQ(dialog.size(), QSize(400, 360));
  EXPECT_EQ(dialog.ItemList->geometry(), QRect(20, 40, 120, 228));
  for (QWidget *group : {dialog.EditorGroup, dialog.AttributeGroup, dialog.GutterGroup})
    EXPECT_EQ(group->geometry(), QRect(144, 36, 216, 232));
  EXPECT_EQ(dialog.ItemList->count(), 14);
  EXPECT_EQ(dialog.ItemList->item(dialog.GutterIndex)->text(), "Gutter");
  EXPECT_EQ(dialog.BackgroundEdit->geometry(), QRect(40, 18, 56, 21));
  EXPECT_EQ(dialog.BackgroundEdit->maxLength(), 6);
  EXPECT_EQ(dialog.BorderStyleList->pos(), QPoint(20, 178));

  // Right after loading, the editor group is the one shown.
  dialog.LoadStyle(File);
  EXPECT_FALSE(dialog.EditorGroup->isHidden());
  EXPECT_TRUE(dialog.AttributeGroup->isHidden());
  EXPECT_EQ(dialog.BackgroundEdit->text(), "000080"); // navy
  // Each edit writes straight into dialog.Style with no OK needed: "00FF00" gives 65280, which is
  // 0x00FF00 with green in the middle byte.
  dialog.BackgroundEdit->setText("00FF00");
  EXPECT_EQ(dialog.Style.Background, 65280);
  dialog.BackgroundEdit->setText("00FF"); // too short: the colour stays
  EXPECT_EQ(dialog.Style.Background, 65280);
  dialog.LineSpacingEdit->setValue(3);
  EXPECT_EQ(dialog.Style.ExtraLineSpacing, 3);

  // The selection item uses the attribute group but has no bold setting, so the bold box is hidden
  // for it.
  dialog.ItemList->setCurrentRow(dialog.SelectionIndex);
  EXPECT_FALSE(dialog.AttributeGroup->isHidden());
  EXPECT_TRUE(dialog.BoldBox->isHidden());
  EXPECT_EQ(dialog.AttrBackgroundEdit->text(), "C0C0C0");
  dialog.AttrForegroundEdit->setText("FFFFFF");
  EXPECT_EQ(dialog.Style.Selection.Foreground, clWhite);

  // The ASSERT stops the test if row 6 is not Keyword, since the bold check below depends on that
  // row.
  dialog.ItemList->setCurrentRow(6);
  ASSERT_EQ(dialog.ItemList->currentItem()->text(), "Keyword");
  EXPECT_FALSE(dialog.BoldBox->isHidden());
  EXPECT_FALSE(dialog.BoldBox->isChecked());
  EXPECT_EQ(dialog.AttrForegroundEdit->text(), "FFFFFF");
  // Clicking bold changes only the Key token kind's attribute; Identifier keeps its own.
  dialog.BoldBox->click();
  EXPECT_TRUE(dialog.Style.Attribute(TorlPascalTokenKind::Key).Bold);
  EXPECT_FALSE(dialog.Style.Attribute(TorlPascalTokenKind::Identifier).Bold);

  // The border style loads as row 2, and choosing row 1 stores 1, so the row number is the stored
  // value. The gradient start stays navy, so the end edit changes only its own field.
  dialog.ItemList->setCurrentRow(dialog.GutterIndex);
  EXPECT_FALSE(dialog.GutterGroup->isHidden());
  EXPECT_EQ(dialog.BorderStyleList->currentRow(), 2);
  dialog.BorderStyleList->setCurrentRow(1);
  dialog.GradientEndEdit->setText("FF0000");
  EXPECT_EQ(dialog.Style.Gutter.BorderStyle, 1);
  EXPECT_EQ(dialog.Style.Gutter.GradientEndColor, 255);
  EXPECT_EQ(dialog.Style.Gutter.GradientStartColor, clNavy);
}

TEST_F(StyleFileTest, CancelLeavesTheFileOkRewritesEveryKey) {
  // "$0000FF" is read as hexadecimal 255, which the OK run below shows as "FF0000" and writes back
  // in decimal.
  WriteTestFile(File, "[Editor]\nBackground=$0000FF\n");
  // The callback acts on the modal dialog that EditStyleFile opens: here it edits a colour, then
  // presses Cancel.
  WhenModal([](QDialog *d) {
    static_cast<StyleDialog *>(d)->BackgroundEdit->setText("00FF00");
    ButtonCaptioned(d, "Cancel")->click();
  });
  // EditStyleFile returns false when cancelled, and the file keeps its exact bytes despite the
  // edit made in the dialog.
  EXPECT_FALSE(StyleDialog::EditStyleFile(nullptr, File));
  EXPECT_EQ(ReadTestFile(File), "[Editor]\nBackground=$0000FF\n");

  WhenModal([](QDialog *d) {
    EXPECT_EQ(static_cast<StyleDialog *>(d)->BackgroundEdit->text(), "FF0000");
    ButtonCaptioned(d, "OK")->click();
  });
  EXPECT_TRUE(StyleDialog::EditStyleFile(nullptr, File));
  // Saving adds the sections the hand-written file lacked, such as the gutter, the selection and
  // the token attributes.
  const QString text = ReadTestFile(File);
  EXPECT_TRUE(text.contains("Background=255")) << text.toStdString();
  for (const char *section : {"[Gutter]", "[EditorSelection]", "[KeyAttributes]", "[CharAttributes]"})
    EXPECT_TRUE(text.contains(section)) << section;
  // Reads the rewritten file back to check which values the added sections carry.
  TPascalCodeEditorStyle reread;
  reread.LoadFromFile(File);
  EXPECT_EQ(reread.Selection.Background, clNone); // a file without selection keys: no colours
}

// Return in a colour field accepts the dialog and keeps the typed colour; Escape leaves the file as
// it was.
TEST_F(StyleFileTest, ReturnAcceptsAndEscapeCancels) {
  WriteTestFile(File, "[Editor]\nBackground=$0000FF\n");
  WhenModal([](QDialog *d) {
    // Focus and the key both go to the line edit, as when a user types in it, so the dialog's
    // response to Escape and Return is what gets tested.
    QLineEdit *edit = static_cast<StyleDialog *>(d)->BackgroundEdit;
    edit->setFocus();
    edit->setText("00FF00");
    QTest::keyClick(edit, Qt::Key_Escape);
  });
  EXPECT_FALSE(StyleDialog::EditStyleFile(nullptr, File));
  EXPECT_EQ(ReadTestFile(File), "[Editor]\nBackground=$0000FF\n");
  WhenModal([](QDialog *d) {
    QLineEdit *edit = static_cast<StyleDialog *>(d)->BackgroundEdit;
    edit->setFocus();
    edit->setText("00FF00");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_TRUE(StyleDialog::EditStyleFile(nullptr, File));
  // 65280 is the typed "00FF00", saved in decimal.
  EXPECT_TRUE(ReadTestFile(File).contains("Background=65280")) << ReadTestFile(File).toStdString();
}

// PickColor opens the picker on the colour of the given edit; the active-line background loads as
// navy, QColor(0, 0, 128).
TEST_F(StyleFileTest, ThePickerPutsThePickedColourIntoItsEdit) {
  StyleDialog dialog;
  dialog.LoadStyle(File);
  dialog.PickColor(dialog.ActiveLineEdit);
  ASSERT_TRUE(dialog.Picker);
  EXPECT_EQ(dialog.Picker->currentColor(), QColor(0, 0, 128));
  // Accepting without an event loop still fills the edit: 0x12, 0x34, 0x56 becomes "123456" and
  // TColor 0x563412, with red in the low byte.
  dialog.Picker->setCurrentColor(QColor(0x12, 0x34, 0x56));
  dialog.Picker->accept();
  EXPECT_EQ(dialog.ActiveLineEdit->text(), "123456");
  EXPECT_EQ(dialog.Style.ActiveLineBackground, 0x563412);
  // Once the pick is accepted, the dialog no longer holds a target edit.
  EXPECT_FALSE(dialog.PickTarget);
}

// Keeps settings in a hash keyed "section/key" and never loads or saves anything, so a test can
// preset values and count writes.
class MemorySettings : public TorlSettings {
public:
  void Load() override {}
  void Save() override {}
  QString ReadString(const QString &section, const QString &key, const QString &def) const override {
    return Values.value(section + "/" + key, def);
  }
  void WriteString(const QString &section, const QString &key, const QString &value) override {
    Values.insert(section + "/" + key, value);
    // Every write is counted, including one that repeats the stored value.
    ++Writes;
  }
  QHash<QString, QString> Values;
  int Writes = 0;
};

TEST_F(StyleDialogsTest, ManagementAddsEditsAndDeletesStyleFiles) {
  QTemporaryDir dir;
  TorlSynCodeEditorStylesPas styles(dir.filePath("Styles"), ".ces"); // the folder does not exist yet
  MemorySettings settings;
  // Presets Dark as the chosen style, so a later test step can see when its name is stored again.
  settings.Values.insert("Editor/CodeEditorStyle", "Dark");
  TqvCodeEditorStylesDialog dialog(&styles, &settings);
  EXPECT_EQ(dialog.windowTitle(), "Code Editor Styles Management");
  EXPECT_EQ(dialog.ItemCount(), 0);

  QString caption;
  // Answers the next input box with "Dark" and records that box's caption.
  AnswerInputBox("Dark", false, &caption);
  dialog.AddButton->click();
  EXPECT_EQ(caption, "Add Style");
  EXPECT_TRUE(QFile::exists(styles.FileNameOf("Dark")));
  TPascalCodeEditorStyle created;
  created.LoadFromFile(styles.FileNameOf("Dark"));
  EXPECT_EQ(created.Attribute(TorlPascalTokenKind::Key),
            CreateClassicStyle().Attribute(TorlPascalTokenKind::Key));
  AnswerInputBox("DARK"); // an existing name in another case: nothing, and no message
  dialog.AddStyle();
  AnswerInputBox("Light");
  dialog.AddStyle();
  EXPECT_EQ(dialog.ItemCount(), 2);
  // Only two files exist, because the "DARK" answer created none.
  EXPECT_EQ(QDir(styles.Folder).entryList(QDir::Files).size(), 2);

  QStringList edited;
  // A lambda replaces the style editor and records file names, so editing opens no dialog.
  styles.StyleEditor = [&edited](const QString &fileName) { edited << fileName; };
  dialog.EditStyleItem(); // nothing selected
  EXPECT_TRUE(edited.isEmpty());
  dialog.SelectItem(0);
  // Item 0 is Dark, the stored style, so editing it writes the setting once; editing Light at row
  // 1 below writes nothing.
  dialog.EditButton->click();
  EXPECT_EQ(edited, QStringList{styles.FileNameOf("Dark")});
  EXPECT_EQ(settings.Writes, 1); // the chosen style's name is stored again
  dialog.SelectItem(1);
  dialog.EditStyleItem();
  EXPECT_EQ(settings.Writes, 1);

  dialog.SelectItem(0);
  // Declining the confirmation keeps the file in place.
  AnswerConfirm(false);
  dialog.DeleteButton->click();
  EXPECT_TRUE(QFile::exists(styles.FileNameOf("Dark")));
  AnswerConfirm(true);
  dialog.DeleteStyleItem();
  EXPECT_FALSE(QFile::exists(styles.FileNameOf("Dark")));
  EXPECT_EQ(dialog.ItemCount(), 1);
  EXPECT_EQ(settings.Values.value("Editor/CodeEditorStyle"), "Dark"); // the setting stays
}

TEST_F(StyleDialogsTest, EditingAStyleWhoseFileIsGoneShowsAnError) {
  QTemporaryDir dir;
  TorlSynCodeEditorStylesPas styles(dir.path(), ".ces");
  styles.CreateStyle("Gone");
  // The real style dialog becomes the editor here. The file is removed after the list was built,
  // so editing must report it as missing.
  TorlSynCodeEditorStylesPasDialog::InstallAsStyleEditor(styles, nullptr);
  TqvCodeEditorStylesDialog dialog(&styles, nullptr);
  dialog.SelectItem(0);
  QFile::remove(styles.FileNameOf("Gone"));
  QString text;
  // Gathers the text of every label in the error box, then closes it with "&OK", whose caption
  // includes the mnemonic ampersand.
  WhenModal([&text](QDialog *box) {
    for (QLabel *label : box->findChildren<QLabel *>())
      text += label->text();
    ButtonCaptioned(box, "&OK")->click();
  });
  dialog.EditStyleItem();
  EXPECT_TRUE(text.contains("Gone.ces")) << text.toStdString();
  // After the error, the list no longer shows the missing style.
  EXPECT_EQ(dialog.ItemCount(), 0);
}

} // namespace
