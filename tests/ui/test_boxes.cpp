/*
 * Checks message and input boxes as they really open. Each test queues an answer with WhenModal
 * before the call that opens a box. The answer runs inside the box's event loop, looks at its
 * layout, then clicks a button or presses a key, and the call then returns its result. The fixture
 * turns headless mode off for these tests and back on afterwards. One test switches it on to show
 * that boxes then answer at once without opening. Sizes and positions are checked in pixels.
 */
#include "ModalHelper.h"
#include "ui/SpTBXInputBox.h"
#include "ui/SpTBXMessageDlg.h"
#include "ui/zphControls.h"
#include "ui/zphForm.h"
#include "ui/zphHeadless.h"
#include "ui/zphMessages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class BoxesTest : public ::testing::Test {
protected:
  // Headless mode is switched off so that boxes really open; TearDown switches it back on.
  void SetUp() override { SetHeadless(false); }
  void TearDown() override { SetHeadless(true); }
};

// The visible buttons of a box from left to right.
QList<TSpTBXButton *> Buttons(QDialog *box) {
  QList<TSpTBXButton *> visible;
  for (TSpTBXButton *b : box->findChildren<TSpTBXButton *>())
    if (!b->isHidden()) visible.append(b);
  // Sorting by x gives left-to-right order, whatever order findChildren answers in.
  std::sort(visible.begin(), visible.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
  return visible;
}

TEST_F(BoxesTest, EveryButtonSetShowsItsButtonsAndAnswers) {
  // Buttons are 75 wide and 81 apart, and right-aligned: one button sits at 90, two at 90 and 171,
  // and three at 9, 90 and 171.
  struct Case {
    int Set;
    QStringList Captions;
    QList<int> Lefts;
    int Click;
    int Answer;
  } cases[] = {
      {mbOKOnly, {"&OK"}, {90}, 0, mrOk},
      {mbYesNo, {"&Yes", "&No"}, {90, 171}, 1, mrNo},
      {mbYesNo, {"&Yes", "&No"}, {90, 171}, 0, mrYes},
      {mbOKCancel, {"&OK", "&Cancel"}, {90, 171}, 1, mrCancel},
      {mbYesNoCancel, {"&Yes", "&No", "&Cancel"}, {9, 90, 171}, 1, mrNo},
      {mbYesNoCancel, {"&Yes", "&No", "&Cancel"}, {9, 90, 171}, 2, mrCancel},
  };
  for (const Case &c : cases) {
    QStringList captions;
    QList<int> lefts;
    QSize client;
    bool firstIsDefault = false;
    // The answer records the layout before it clicks, since the box is gone once MessageDialog
    // returns.
    WhenModal([&](QDialog *box) {
      client = box->size();
      const auto buttons = Buttons(box);
      for (auto *b : buttons) {
        captions << b->text();
        lefts << b->x();
        EXPECT_EQ(b->y(), 79);
        EXPECT_EQ(b->size(), QSize(75, 25));
      }
      // value(0) gives null on an empty list, so a box without buttons fails this check.
      firstIsDefault = buttons.value(0) && buttons[0]->isDefault();
      buttons.value(c.Click)->click();
    });
    EXPECT_EQ(MessageDialog("Question?", mtConfirmation, c.Set), c.Answer) << c.Set;
    EXPECT_EQ(captions, c.Captions) << c.Set;
    EXPECT_EQ(lefts, c.Lefts) << c.Set;
    EXPECT_EQ(client, QSize(285, 141));
    EXPECT_TRUE(firstIsDefault) << c.Set;
  }
}

TEST_F(BoxesTest, EscapeAnswersTheCancelButtonOrTheOnlyOne) {
  struct Case {
    int Set;
    int Answer;
  } cases[] = {{mbYesNo, mrNo}, {mbOKCancel, mrCancel}, {mbYesNoCancel, mrCancel}, {mbOKOnly, mrOk}};
  for (const Case &c : cases) {
    WhenModal([](QDialog *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(MessageDialog("Sure?", mtConfirmation, c.Set), c.Answer) << c.Set;
  }
  bool stillOpen = false;
  WhenModal([&stillOpen](QDialog *box) {
    box->close(); // the window's close is refused
    stillOpen = box->isVisible();
    // After the refused close, only a button click ends the box.
    Buttons(box)[0]->click();
  });
  EXPECT_EQ(MessageDialog("Done.", mtInformation, mbOKOnly), mrOk);
  EXPECT_TRUE(stillOpen);
}

TEST_F(BoxesTest, KindsSetTitleAndPictureAndACustomBoxHasNeither) {
  QString title;
  bool picture = false;
  int textLeft = 0;
  const auto look = [&](QDialog *box) {
    title = box->windowTitle();
    picture = box->findChild<QLabel *>("Picture") != nullptr;
    // The text's left edge shows whether room was made for a picture: 68 with one and 20 without,
    // as for mtCustom.
    textLeft = box->findChild<QLabel *>("MessageText")->x();
    Buttons(box)[0]->click();
  };
  WhenModal(look);
  MessageDialog("Disk full", mtError, mbOKOnly);
  EXPECT_EQ(title, "Error");
  EXPECT_TRUE(picture);
  EXPECT_EQ(textLeft, 68);

  // A window's own picture replaces the drawn one; a null picture is ignored.
  QPixmap red(33, 33);
  red.fill(Qt::red);
  SetErrorPicture(red);
  SetErrorPicture(QPixmap());
  QImage shown;
  WhenModal([&shown](QDialog *box) {
    shown = box->findChild<QLabel *>("Picture")->pixmap().toImage();
    Buttons(box)[0]->click();
  });
  MessageDialog("Disk full", mtError, mbOKOnly);
  // The centre pixel of the 33×33 picture shows that the red one was used, not the null one set
  // after it.
  EXPECT_EQ(shown.pixelColor(16, 16), QColor(Qt::red));

  QApplication::setApplicationDisplayName("Quorvel Test");
  WhenModal(look);
  MessageDialog("Plain", mtCustom, mbOKOnly);
  // A custom box takes the application display name as its title.
  EXPECT_EQ(title, "Quorvel Test");
  EXPECT_FALSE(picture);
  EXPECT_EQ(textLeft, 20);
}

TEST_F(BoxesTest, CheckBoxGrowsTheBoxAndKeepsItsState) {
  QSize client;
  int buttonsTop = 0;
  WhenModal([&](QDialog *box) {
    client = box->size();
    buttonsTop = Buttons(box)[0]->y();
    auto *check = box->findChild<TSpTBXCheckBox *>();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(check->y(), 79);
    check->click();
    Buttons(box)[0]->click();
  });
  // The check box opens checked while MessageBoxChecked is true; after it is clicked off,
  // MessageBoxChecked reads false.
  MessageBoxChecked = true;
  EXPECT_EQ(MessageDialogWithCheckBox("Overwrite?", mtWarning, mbYesNo, "Don't ask again", true), mrYes);
  // The check box row adds its 21 height plus a 4 gap, which moves the buttons from 79 to 104 and
  // makes the box 166 high.
  EXPECT_EQ(client, QSize(285, 141 + 21 + 4));
  EXPECT_EQ(buttonsTop, 79 + 21 + 4);
  EXPECT_FALSE(MessageBoxChecked);

  WhenModal([](QDialog *box) { Buttons(box)[0]->click(); }); // closed without touching the check box
  MessageDialogWithCheckBox("Again?", mtWarning, mbYesNo, "Don't ask again", true);
  // The untouched box keeps the false state carried over from the first call.
  EXPECT_FALSE(MessageBoxChecked);
}

TEST_F(BoxesTest, ALongTextGrowsTheBoxInsteadOfRunningUnderTheButtons) {
  QRect text, button;
  WhenModal([&](QDialog *box) {
    text = box->findChild<QLabel *>("MessageText")->geometry();
    button = Buttons(box)[0]->geometry();
    Buttons(box)[0]->click();
  });
  MessageDialog(QString("A rather long message that needs several lines. ").repeated(6), mtError, mbOKOnly);
  // The wrapped text needs more than 19 pixels of height and must end above the button row.
  EXPECT_GT(text.height(), 19);
  EXPECT_LT(text.bottom(), button.top());

  // A path has no blank to wrap at: the box widens so that none of it is cut off.
  const QString path = "/home/user/projects/a_long_folder_name_without_blanks/hello_world_program.qpr";
  int pathWidth = 0, clientWidth = 0;
  WhenModal([&](QDialog *box) {
    auto *label = box->findChild<QLabel *>("MessageText");
    text = label->geometry();
    pathWidth = label->fontMetrics().horizontalAdvance(path);
    clientWidth = box->width();
    button = Buttons(box)[0]->geometry();
    Buttons(box)[0]->click();
  });
  MessageDialog("Unable to write to " + path, mtError, mbOKOnly);
  EXPECT_GE(text.width(), pathWidth);
  // The margins keep their sizes: the text stays 105 narrower than the box, and the buttons stay
  // 195 from its right edge.
  EXPECT_EQ(clientWidth - text.width(), 285 - 180);
  EXPECT_EQ(clientWidth - button.left(), 285 - 90); // the buttons stay at the right edge
}

TEST_F(BoxesTest, WrappersAnswerAsTheirNamesSay) {
  WhenModal([](QDialog *box) { Buttons(box)[1]->click(); });
  EXPECT_FALSE(Confirm("Delete?"));
  WhenModal([](QDialog *box) { Buttons(box)[0]->click(); });
  EXPECT_TRUE(Confirm("Delete?"));
  WhenModal([](QDialog *box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(ConfirmYesNoCancel("Save?"), mrCancel);
  WhenModal([](QDialog *box) { QTest::keyClick(Buttons(box)[1], Qt::Key_Return); }); // Enter on a focused No
  EXPECT_EQ(ConfirmYesNoCancel("Save?"), mrNo);
  QString title;
  WhenModal([&title](QDialog *box) {
    title = box->windowTitle();
    Buttons(box)[0]->click();
  });
  ShowError("Broken");
  EXPECT_EQ(title, "Error");
}

TEST_F(BoxesTest, WithoutADisplayBoxesAnswerAtOnce) {
  SetHeadless(true);
  EXPECT_EQ(MessageDialog("x", mtInformation, mbOKOnly), mrOk);
  // Without a display, each box answers its negative choice (No, Cancel, false), or OK when OK is
  // the only button.
  EXPECT_EQ(MessageDialog("x", mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(MessageDialog("x", mtConfirmation, mbOKCancel), mrCancel);
  EXPECT_EQ(ConfirmYesNoCancel("x"), mrCancel);
  EXPECT_FALSE(Confirm("x"));
  ShowError("x");
  QString value = "kept";
  // InputQuery answers false and leaves the value as it was; InputChoice answers its default.
  EXPECT_FALSE(InputQuery("c", "p", value));
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(InputChoice("c", "p", {"a"}, false, "d"), "d");
}

TEST_F(BoxesTest, InputBoxAnswersTheTextOnOkAndTheDefaultOtherwise) {
  QRect editRect;
  QSize client;
  WhenModal([&](QDialog *box) {
    auto *edit = box->findChild<QLineEdit *>("InputEdit");
    editRect = edit->geometry();
    client = box->size();
    EXPECT_EQ(edit->selectedText(), "old");
    QTest::keyClicks(edit, "new name");
    QTest::keyClick(edit, Qt::Key_Return); // OK is the default button
  });
  QString value = "old";
  EXPECT_TRUE(InputQuery("Rename", "Filename:", value));
  EXPECT_EQ(value, "new name");
  // The edit sits at (24, 44) and is 224 wide in a 280×119 box; its text starts selected, so
  // typing replaces "old".
  EXPECT_EQ(editRect.topLeft(), QPoint(24, 44));
  EXPECT_EQ(editRect.width(), 224);
  EXPECT_EQ(client, QSize(280, 119));

  WhenModal([](QDialog *box) {
    QTest::keyClicks(box->findChild<QLineEdit *>("InputEdit"), "edited");
    QTest::keyClick(box, Qt::Key_Escape);
  });
  // Escape throws away the typed text, and InputBox answers the default.
  EXPECT_EQ(InputBox("Value", "Please, enter a new value:", "default"), "default");

  WhenModal([](QDialog *box) {
    auto *edit = box->findChild<QLineEdit *>("InputEdit");
    edit->clear();
    QTest::keyClicks(edit, QString(300, 'x'));
    box->findChild<TSpTBXButton *>()->click();
  });
  // 300 typed characters come back cut to 255.
  EXPECT_EQ(InputBox("Value", "Long:", "").size(), 255);
}

TEST_F(BoxesTest, InputChoiceSelectsTheDefaultOrNothing) {
  int index = -2;
  WhenModal([&index](QDialog *box) {
    auto *combo = box->findChild<QComboBox *>("InputCombo");
    index = combo->currentIndex();
    EXPECT_FALSE(combo->isEditable());
    QTest::keyClick(box, Qt::Key_Return);
  });
  // A default that is not in the list selects nothing (index -1), and the answer is empty rather
  // than the default.
  EXPECT_EQ(InputChoice("Mode", "Choose:", {"DEBUG", "RELEASE"}, false, "OTHER"), "");
  EXPECT_EQ(index, -1);

  WhenModal([&index](QDialog *box) {
    index = box->findChild<QComboBox *>("InputCombo")->currentIndex();
    QTest::keyClick(box, Qt::Key_Return);
  });
  // A default that is in the list is preselected, so Enter answers it.
  EXPECT_EQ(InputChoice("Mode", "Choose:", {"DEBUG", "RELEASE"}, false, "RELEASE"), "RELEASE");
  EXPECT_EQ(index, 1);

  WhenModal([](QDialog *box) {
    auto *combo = box->findChild<QComboBox *>("InputCombo");
    EXPECT_EQ(combo->currentText(), "typed");
    combo->setEditText("TEST");
    QTest::keyClick(box, Qt::Key_Return);
  });
  QString value = "typed";
  // An editable combo starts with the passed text and answers what was typed over it.
  EXPECT_TRUE(InputChoiceQuery("Mode", "Name:", {"DEBUG"}, true, value));
  EXPECT_EQ(value, "TEST");
}

} // namespace
