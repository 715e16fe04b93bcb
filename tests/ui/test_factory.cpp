/*
 * Tests the control factory by building controls on a local QWidget form through NewControlFactory
 * and checking the Qt widgets that come out. A factory method such as Label or Button returns a
 * configuration object whose setters return that same object, so a chain ends in Control() or
 * Factory(). Passing an existing widget makes the chain configure that widget instead of creating
 * one. WithParent gives a factory that places controls in another parent while the owner, which
 * hands out object names, stays the form. The tests also cover the comma-text parser, alignment
 * and anchoring on resize, and tab order.
 */
#include "ui/zphControlFactory.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

TEST(ControlFactory, NamesControlsAfterTheirClassWithinTheOwner) {
  QWidget form;
  auto factory = NewControlFactory(&form, &form);
  // Names are the class name plus the lowest number not yet taken among the owner's controls, so
  // the first label of its class gets 1.
  EXPECT_EQ(factory->Label()->Control()->objectName(), "TSpTBXLabel1");
  TSpTBXLabel *second = factory->Label()->Control();
  EXPECT_EQ(second->objectName(), "TSpTBXLabel2");
  EXPECT_EQ(factory->Button()->Control()->objectName(), "TSpTBXButton1");
  // A panel's children are still the form's components: numbering goes on across parents.
  auto panel = factory->Panel()->Control();
  // The result is Label3, not Label1: the first two labels sit on the form, and this one is
  // numbered against the same owner even though its parent is the panel.
  EXPECT_EQ(factory->WithParent(panel)->Label()->Control()->objectName(), "TSpTBXLabel3");
  delete second; // its number is free again
  // With labels 1 and 3 still present and 2 deleted, the next label fills the gap instead of
  // taking 4.
  EXPECT_EQ(factory->Label()->Control()->objectName(), "TSpTBXLabel2");

  // With a null owner the controls still get the form as parent but receive no name, and
  // UniqueName answers empty.
  auto ownerless = NewControlFactory(nullptr, &form);
  EXPECT_TRUE(ownerless->Label()->Control()->objectName().isEmpty());
  EXPECT_TRUE(ownerless->UniqueName("TSpTBXLabel").isEmpty());
}

TEST(ControlFactory, ChainedSettersReachTheControl) {
  QWidget form;
  auto factory = NewControlFactory(&form, &form);
  int clicks = 0;
  TSpTBXLabel *handedOut = nullptr;
  // Passing &handedOut makes the factory store the new control there too, so the caller keeps a
  // pointer without ending the chain.
  auto label = factory->Label(&handedOut)
                   ->Caption("Name:")
                   ->FontStyle(fsBold | fsUnderline)
                   ->FontSize(11)
                   ->Cursor(Qt::PointingHandCursor)
                   ->Alignment(TzphAlignment::taRightJustify)
                   ->Bounds(24, 16, 80, 16)
                   ->Tag(7)
                   ->Enabled(false)
                   ->OnClick([&clicks](QObject *) { ++clicks; })
                   ->Control();
  EXPECT_EQ(handedOut, label);
  EXPECT_EQ(label->parentWidget(), &form);
  EXPECT_EQ(label->text(), "Name:");
  // fsBold | fsUnderline is a set of flags, and each flag turns on its own QFont property; italic
  // stays off because its flag is absent.
  EXPECT_TRUE(label->font().bold());
  EXPECT_TRUE(label->font().underline());
  EXPECT_FALSE(label->font().italic());
  EXPECT_EQ(label->font().pointSize(), 11);
  EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  // Only the AlignRight bit is checked, because the vertical part of the alignment is left open.
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  EXPECT_EQ(label->geometry(), QRect(24, 16, 80, 16));
  // Tag is read back as a dynamic Qt property named Tag on the widget.
  EXPECT_EQ(label->property("Tag").toInt(), 7);
  EXPECT_FALSE(label->isEnabled());
  // OnClick is a callable member of the label, so calling it directly with the label as sender
  // runs the lambda once.
  label->OnClick(label);
  EXPECT_EQ(clicks, 1);

  // Top, Left and Width each change one coordinate and keep the others, so they can come in any
  // order.
  auto edit = factory->Edit()->Text("abc")->MaxLength(5)->Top(36)->Left(24)->Width(377)->Control();
  EXPECT_EQ(edit->text(), "abc");
  EXPECT_EQ(edit->maxLength(), 5);
  EXPECT_EQ(edit->geometry().topLeft(), QPoint(24, 36));
  EXPECT_EQ(edit->width(), 377);

  auto combo = factory->ComboBox()
                   ->Style(TzphComboBoxStyle::csDropDownList)
                   ->Items("a,\"b c\",d")
                   ->ItemIndex(1)
                   ->Control();
  // The quoted "b c" stays one item with its space, which gives three items; ItemIndex 1 then
  // selects it.
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentText(), "b c");
  // csDropDownList makes the combo box non-editable.
  EXPECT_FALSE(combo->isEditable());

  auto spin = factory->SpinEdit()->Value(42)->Control();
  EXPECT_DOUBLE_EQ(spin->value(), 42.0);

  // ModalResult and Cancel are read back as plain members of the button, while Default is read
  // back through isDefault.
  auto button = factory->Button()->Caption("&OK")->ModalResult(1)->Default(true)->Cancel(true)->Control();
  EXPECT_EQ(button->ModalResult, 1);
  EXPECT_TRUE(button->isDefault());
  EXPECT_TRUE(button->Cancel);

  auto checks = factory->CheckListBox()->Items("x,y")->MultiSelect(true)->Control();
  ASSERT_EQ(checks->count(), 2);
  // New check-list items start unchecked, and MultiSelect(true) maps to ExtendedSelection.
  EXPECT_EQ(checks->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(checks->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST(ControlFactory, FactoryContinuesTheChainAndWithParentKeepsTheOwner) {
  QWidget form;
  auto factory = NewControlFactory(&form, &form);
  auto config = factory->Label()->Caption("first");
  // Factory() hands back the very factory that started the chain, so a new chain can begin from
  // any configuration object.
  EXPECT_EQ(config->Factory(), factory);
  auto button = config->Factory()->Button()->Control();
  EXPECT_EQ(button->parentWidget(), &form);

  TSpTBXPanel *panel = factory->Panel()->Control();
  auto inner = factory->WithParent(panel);
  EXPECT_EQ(inner->Owner(), &form);
  EXPECT_EQ(inner->Parent(), panel);
  EXPECT_EQ(inner->Edit()->Control()->parentWidget(), panel);
}

TEST(ControlFactory, WrappingAControlOfAnotherKindFailsWithoutChangingIt) {
  QWidget form;
  auto factory = NewControlFactory(&form, &form);
  TSpTBXButton *button = factory->Button()->Caption("keep")->Control();
  // The cast to QWidget* selects the overload that wraps an existing control; here a button is
  // wrapped as a label on purpose.
  auto wrong = factory->Label(static_cast<QWidget *>(button));
  EXPECT_EQ(wrong->Factory(), factory); // Factory does not touch the control
  try {
    // The kind check runs on the first setter, so the error is thrown here, and its message names
    // both the expected class and the actual one.
    wrong->Caption("changed");
    FAIL() << "no error";
  } catch (const EzphError &e) {
    EXPECT_TRUE(e.Message().contains("TSpTBXLabel")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("TSpTBXButton")) << e.Message().toStdString();
  }
  // Control() checks the kind as well, so no pointer of the wrong type can leave the chain.
  EXPECT_THROW(wrong->Control(), EzphError);
  // The two list kinds share their workings but are not one another.
  auto checks = factory->CheckListBox()->Items("x")->Control();
  // A check-list box is refused where a list box is expected, and the failed Items call must leave
  // the single item x in place.
  EXPECT_THROW(factory->ListBox(static_cast<QWidget *>(checks))->Items("a,b"), EzphError);
  EXPECT_EQ(checks->count(), 1);
  EXPECT_EQ(button->text(), "keep");
  EXPECT_EQ(button->objectName(), "TSpTBXButton1");

  // The right kind configures the given control and leaves its name alone.
  factory->Button(static_cast<QWidget *>(button))->Caption("new");
  EXPECT_EQ(button->text(), "new");
  EXPECT_EQ(button->objectName(), "TSpTBXButton1");
}

TEST(ControlFactory, PanelSkinBackgroundUntilColourAndMemoScrollBars) {
  QWidget form;
  auto factory = NewControlFactory(&form, &form);
  auto panel = factory->Panel()->Control();
  // A new panel draws the skin's background until a colour is set.
  EXPECT_TRUE(panel->SkinBackground());
  factory->Panel(static_cast<QWidget *>(panel))->Color(Qt::red)->Borders(false);
  // Setting a colour turns the skin background off.
  EXPECT_FALSE(panel->SkinBackground());
  EXPECT_EQ(panel->Color(), QColor(Qt::red));
  EXPECT_FALSE(panel->Borders());

  struct Case {
    bool Vertical, Horizontal;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  // A newline in the text splits it into two memo lines.
  auto memo = factory->Memo()->Text("one\ntwo")->Control();
  EXPECT_EQ(memo->Lines(), QStringList({"one", "two"}));
  for (const Case &c : cases) {
    // The four on/off pairs are applied to the same memo in turn, so each case must also undo the
    // one before it. The flags map only to always-on or always-off, never to as-needed.
    factory->Memo(static_cast<QWidget *>(memo))->ScrollBars(c.Vertical, c.Horizontal);
    EXPECT_EQ(memo->Memo()->verticalScrollBarPolicy(),
              c.Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->Memo()->horizontalScrollBarPolicy(),
              c.Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  }
}

// Parsing rules: a space outside quotes separates items as a comma does, a doubled quote inside
// quotes yields one quote, a trailing comma adds an empty item, empty text gives no items, and
// spaces around items are dropped.
TEST(ControlFactory, CommaTextRules) {
  struct Case {
    const char *Text;
    QStringList Items;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"two words", {"two", "words"}},
      {"\"two words\",x", {"two words", "x"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"a,", {"a", ""}},
      {"", {}},
      {" a , b ", {"a", "b"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ParseCommaText(c.Text), c.Items) << c.Text;
}

TEST(ControlFactory, AlignAndAnchorsFollowTheParent) {
  QWidget form;
  // The form is not shown before the first checks, yet the aligned panels already get their
  // geometry from the 300 by 200 size.
  form.resize(300, 200);
  auto factory = NewControlFactory(&form, &form);
  auto top = factory->Panel()->Height(30)->Align(TzphAlign::alTop)->Control();
  auto client = factory->Panel()->Align(TzphAlign::alClient)->Control();
  auto f = factory->WithParent(client);
  auto button = f->Button()->Bounds(200, 130, 75, 25)->Anchors(akRight | akBottom)->Control();
  // alTop takes the full width at its own height of 30; alClient takes the rest, 200 - 30 = 170
  // high.
  EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 30));
  EXPECT_EQ(client->geometry(), QRect(0, 30, 300, 170));

  form.resize(400, 260); // hidden: laid out on request
  RealignChildren(&form);
  EXPECT_EQ(client->geometry(), QRect(0, 30, 400, 230));
  // Anchored right and bottom, the button keeps its distance to those edges: the client grew from
  // 300x170 to 400x230, so 200,130 becomes 300,190 at the same size.
  EXPECT_EQ(button->geometry(), QRect(300, 190, 75, 25));

  form.show();
  form.resize(350, 240);
  // Once the form is shown, a resize realigns at once: 350x240 gives a 350x210 client, and the
  // button moves back by 50 and 20 to 250,170.
  EXPECT_EQ(client->geometry(), QRect(0, 30, 350, 210));
  EXPECT_EQ(button->geometry(), QRect(250, 170, 75, 25));
}

TEST(ControlFactory, TabOrderMovesAPanelTogetherWithTheControlsInIt) {
  QWidget form;
  auto factory = NewControlFactory(&form, &form);
  TSpTBXEdit *first = factory->Edit()->Control();
  TSpTBXPanel *panel = factory->Panel()->Control();
  TSpTBXEdit *inner = factory->WithParent(panel)->Edit()->Control();
  TSpTBXButton *button = factory->Button()->Control();
  // Giving the new button the old button's tab position puts it there and pushes the old button
  // after it.
  TSpTBXButton *last = factory->Button()->TabOrder(TabOrderOf(button))->Control(); // before the button
  QList<QWidget *> order;
  // Walks the focus chain from the first edit, keeping only widgets that take Tab focus, until
  // four are collected; the panel itself is not expected among them, so its inner edit follows
  // straight after the first.
  for (QWidget *w = first; order.size() < 4; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) order << w;
  EXPECT_EQ(order, QList<QWidget *>({first, inner, last, button}));
}

} // namespace
