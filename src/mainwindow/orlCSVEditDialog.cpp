/*
 * Edits rows shown in a list on an upper panel, with Add, Edit, Delete, Up and Down buttons under
 * the list and OK and Cancel below that panel. SetDelimitedText splits the text into list items,
 * and GetDelimitedText joins the items back together, so the list itself holds the only state.
 * Rows are changed through an input box, and a delete must be confirmed first. Every command that
 * works on a row needs a current item that is also selected.
 */
#include "mainwindow/orlCSVEditDialog.h"

#include "mainwindow/orlDelimitedText.h"
#include "ui/SpTBXInputBox.h"
#include "ui/zphMessages.h"
#include "ui/zphTranslate.h"

namespace {
// The longest text the input box holds, used to tell a cut answer from a real edit.
constexpr int KInputBoxLimit = 255;
}

TorlCSVEditDialog::TorlCSVEditDialog(QWidget *owner) : TZephrinDialog(owner) {
  setObjectName(QStringLiteral("CSVEditDialog"));
  TitleBar()->SetCaptionButtons(false, false, false);
  SetSize(400, 360);
  TSpTBXPanel *client = Factory()->Panel()->Borders(false)->Align(TzphAlign::alClient)->Control();
  auto f = Factory()->WithParent(client);
  // The upper panel is 280 high; the OK and Cancel buttons go 12 pixels below it, at top 292.
  TSpTBXPanel *upper = f->Panel()->Borders(false)->Height(280)->Align(TzphAlign::alTop)->Control();
  auto u = f->WithParent(upper);

  ItemsLabel = u->Label()->Caption(TranslateString("Items"))->Left(20)->Top(16)->Control();
  ItemsLabel->adjustSize();
  Rows = u->ListBox()
             ->Cursor(Qt::PointingHandCursor)
             ->Bounds(20, 40, 360, 192)
             ->OnDblClick([this](QObject *) { EditRow(); })
             ->Control();
  // The row buttons all sit at top 240 and are 25 high; Up and Down are only 40 wide.
  auto rowButton = [&u](const char *caption, int left, int width, std::function<void()> action) {
    return u->Button()
        ->Caption(TranslateString(caption))
        ->Cursor(Qt::PointingHandCursor)
        ->Bounds(left, 240, width, 25)
        ->OnClick([action](QObject *) { action(); })
        ->Control();
  };
  AddButton = rowButton(QT_TRANSLATE_NOOP("zphTranslate", "Add"), 16, 75, [this]() { AddRow(); });
  EditButton = rowButton(QT_TRANSLATE_NOOP("zphTranslate", "Edit"), 96, 75, [this]() { EditRow(); });
  DeleteButton = rowButton(QT_TRANSLATE_NOOP("zphTranslate", "Delete"), 176, 75, [this]() { DeleteRow(); });
  UpButton = rowButton(QT_TRANSLATE_NOOP("zphTranslate", "Up"), 256, 40, [this]() { MoveRowUp(); });
  DownButton = rowButton(QT_TRANSLATE_NOOP("zphTranslate", "Down"), 300, 40, [this]() { MoveRowDown(); });

  const int buttonTop = upper->y() + upper->height() + 12;
  const TOkCancel buttons =
      AddOkCancelButtons(TranslateString("OK"), TranslateString("Cancel"), 16, 96, buttonTop);
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
}

void TorlCSVEditDialog::SetTitleText(const QString &text) {
  SetTitle(text);
}

void TorlCSVEditDialog::SetDelimitedText(const QString &text) {
  Rows->SetItems(SplitDelimitedText(text));
}

QString TorlCSVEditDialog::GetDelimitedText() const {
  return JoinDelimitedText(RowTexts());
}

QStringList TorlCSVEditDialog::RowTexts() const {
  QStringList rows;
  for (int i = 0; i < Rows->count(); ++i)
    rows.append(Rows->item(i)->text());
  return rows;
}

void TorlCSVEditDialog::AddRow() {
  const QString text = InputBox(ItemsLabel->text(), TranslateString("Add:"), QString());
  // An empty answer adds nothing, so an empty row cannot be added here.
  if (text.isEmpty()) return;
  Rows->addItem(text);
}

void TorlCSVEditDialog::EditRow() {
  QListWidgetItem *item = Rows->currentItem();
  // A current item alone is not enough: it must also be selected.
  if (!item || !item->isSelected()) return;
  const QString old = item->text();
  const QString text = InputBox(ItemsLabel->text(), TranslateString("Edit:"), old);
  // The input box holds at most 255 characters; a longer row only shown is not cut.
  if (text != old && !(old.size() > KInputBoxLimit && text == old.left(KInputBoxLimit))) item->setText(text);
}

void TorlCSVEditDialog::DeleteRow() {
  QListWidgetItem *item = Rows->currentItem();
  if (!item || !item->isSelected()) return;
  if (!Confirm(TranslateString("Are you sure you want to delete it?"))) return;
  // takeItem removes the item from the list and leaves it to the caller, so it is deleted here.
  delete Rows->takeItem(Rows->row(item));
}

void TorlCSVEditDialog::MoveRowUp() {
  QListWidgetItem *item = Rows->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = Rows->row(item);
  // Up on the first row does nothing.
  if (row > 0) ExchangeRows(row, row - 1);
}

void TorlCSVEditDialog::MoveRowDown() {
  QListWidgetItem *item = Rows->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = Rows->row(item);
  // Down on the last row does nothing.
  if (row < Rows->count() - 1) ExchangeRows(row, row + 1);
}

// Swaps the two texts rather than moving the items, then makes b the current row so that further
// Up or Down presses act on the moved text.
void TorlCSVEditDialog::ExchangeRows(int a, int b) {
  const QString textA = Rows->item(a)->text();
  Rows->item(a)->setText(Rows->item(b)->text());
  Rows->item(b)->setText(textA);
  Rows->setCurrentRow(b);
}
