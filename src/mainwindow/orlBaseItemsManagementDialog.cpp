/*
 * Builds a dialog with a bold label, a single-selection list, three item buttons to its right and
 * a Close button below, then sizes itself to fit them. Add, Edit and Delete start disabled and get
 * both their click handler and their enabled state from SetHandler. The list's double click and
 * its Enter key call whatever handler Edit holds, so they do nothing until one is set. The index
 * accessors treat any index outside the list as no item.
 */
#include "mainwindow/orlBaseItemsManagementDialog.h"

#include "ui/zphTranslate.h"

TorlBaseItemsManagementDialog::TorlBaseItemsManagementDialog(QWidget *owner) : TZephrinDialog(owner) {
  const int w = TitleBar()->width();
  auto f = Factory();
  ItemsLabel =
      f->Label()->Caption(TranslateString("Items"))->FontStyle(fsBold)->Bounds(24, 16, 80, 16)->Control();
  // The list starts 4 pixels below the label: with the label at top 16 and height 16, the list top
  // is 36.
  const int listTop = ItemsLabel->y() + ItemsLabel->height() + 4;
  // The list's width is the title bar's width minus 152, which leaves room at the right for the
  // 104-wide buttons and their 8-pixel gap.
  ItemsList = f->ListBox()
                  ->Cursor(Qt::PointingHandCursor)
                  ->Bounds(24, listTop, w - 152, 128)
                  ->OnDblClick([this](QObject *) {
                    // Calls the Edit handler directly, with the Edit button as sender, rather than
                    // clicking the button.
                    if (EditButton->OnClick) EditButton->OnClick(EditButton);
                  })
                  ->OnKeyPress([this](QObject *, QChar &key) { ListKeyPress(key); })
                  ->Control();
  ItemsList->setSelectionMode(QAbstractItemView::SingleSelection);
  // The buttons stack 8 pixels apart and are 24 high, so Add is at listTop, Edit at listTop + 32
  // and Delete at listTop + 64.
  const int buttonLeft = ItemsList->x() + ItemsList->width() + 8;
  auto itemButton = [&f, buttonLeft](const char *caption, int top) {
    return f->Button()
        ->Caption(TranslateString(caption))
        ->Cursor(Qt::PointingHandCursor)
        ->Bounds(buttonLeft, top, 104, 24)
        ->Enabled(false)
        ->Control();
  };
  // QT_TRANSLATE_NOOP only marks the caption for extraction; TranslateString inside itemButton
  // translates it when the button is made.
  AddButton = itemButton(QT_TRANSLATE_NOOP("zphTranslate", "Add"), listTop);
  EditButton =
      itemButton(QT_TRANSLATE_NOOP("zphTranslate", "Edit"), AddButton->y() + AddButton->height() + 8);
  DeleteButton =
      itemButton(QT_TRANSLATE_NOOP("zphTranslate", "Delete"), EditButton->y() + EditButton->height() + 8);
  CloseButton = f->Button()
                    ->Caption(TranslateString("Close"))
                    ->Cursor(Qt::PointingHandCursor)
                    ->ModalResult(mrOk)
                    ->Default(true)
                    ->Bounds(24, ItemsList->y() + ItemsList->height() + 16, 96, 24)
                    ->Control();
  // The height is the Close button's bottom plus a 48-pixel margin, so the dialog always ends just
  // below Close.
  SetSize(width() + 12, CloseButton->y() + CloseButton->height() + 48);
}

void TorlBaseItemsManagementDialog::SetHandler(TSpTBXButton *button, TzphNotifyEvent handler) {
  // An empty handler disables the button, so passing one clears the action as well as its button.
  button->setEnabled(bool(handler));
  button->OnClick = std::move(handler);
}

void TorlBaseItemsManagementDialog::SetOnAdd(TzphNotifyEvent handler) {
  SetHandler(AddButton, std::move(handler));
}

void TorlBaseItemsManagementDialog::SetOnEdit(TzphNotifyEvent handler) {
  SetHandler(EditButton, std::move(handler));
}

void TorlBaseItemsManagementDialog::SetOnDelete(TzphNotifyEvent handler) {
  SetHandler(DeleteButton, std::move(handler));
}

void TorlBaseItemsManagementDialog::ListKeyPress(QChar &key) {
  // Enter and Escape are cleared from key so the list does not handle them again; Enter runs the
  // edit handler and Escape (code 27) ends the dialog with Cancel.
  if (key == u'\r' || key == u'\n') {
    key = QChar();
    if (EditButton->OnClick) EditButton->OnClick(EditButton);
  } else if (key == QChar(27)) {
    key = QChar();
    done(mrCancel);
  }
}

int TorlBaseItemsManagementDialog::ItemCount() const {
  return ItemsList->count();
}

int TorlBaseItemsManagementDialog::SelectedIndex() const {
  const QList<QListWidgetItem *> selected = ItemsList->selectedItems();
  // With single selection at most one item is selected, and its row is the index.
  return selected.isEmpty() ? -1 : ItemsList->row(selected.first());
}

void TorlBaseItemsManagementDialog::SelectItem(int index) {
  // Any index outside the list, including -1, clears the selection instead of selecting.
  if (index < 0 || index >= ItemCount()) {
    ItemsList->clearSelection();
    return;
  }
  ItemsList->setCurrentRow(index);
  ItemsList->item(index)->setSelected(true);
}

void TorlBaseItemsManagementDialog::SetItems(const QStringList &items) {
  ItemsList->SetItems(items);
}

void TorlBaseItemsManagementDialog::ClearItems() {
  ItemsList->clear();
}

QString TorlBaseItemsManagementDialog::GetItem(int index) const {
  if (index < 0 || index >= ItemCount()) return QString();
  return ItemsList->item(index)->text();
}
