/*
 * A dialog asking for an item's name and the folder it goes in. The constructor puts on a client
 * panel a name edit, a path control inside a panel with a "..." browse button beside it, and
 * Cancel and OK buttons, all measured from the title bar's width. The getters and setters switch
 * between native separators and forward slashes. On closing, the dialog ends path editing and,
 * when asked to, creates the folder part of the path.
 */
#include "ui/zphItemWithLocationDialog.h"

#include "ui/zphHeadless.h"
#include "ui/zphSkins.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// This is the start folder for the next folder chooser; Browse sets it to the current location
// just before asking.
QString BrowseInitialFolder;

bool BrowseForFolder(QString &folder, const QString &title) {
  // Without a display nothing is asked, and folder stays unchanged, as it does on cancel.
  if (IsHeadless()) return false;
  const QString chosen =
      QFileDialog::getExistingDirectory(nullptr, title, BrowseInitialFolder, QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return false;
  folder = QDir::toNativeSeparators(chosen);
  return true;
}

TZephrinItemWithLocationDialog::TZephrinItemWithLocationDialog(QWidget *owner, bool createLocationOnClose)
    : TZephrinDialog(owner), CreateLocationOnClose(createLocationOnClose) {
  // The dialog constructor has already fitted the title bar, so w is 425 here.
  const int w = TitleBar()->width();
  TSpTBXPanel *panel = Factory()->Panel()->Borders(false)->Align(TzphAlign::alClient)->Control();
  auto f = Factory()->WithParent(panel);

  NameLabel = f->Label()->Caption(QString())->FontStyle(fsBold)->Bounds(24, 16, 80, 16)->Control();
  NameEdit = f->Edit()->Text(QString())->Left(24)->Top(36)->Width(w - 48)->Control();
  LocationLabel = f->Label()->Caption(QString())->FontStyle(fsBold)->Bounds(24, 60, 80, 16)->Control();
  // w - 72 leaves the 24-pixel margin plus 24 pixels for the browse button set at the panel's
  // right edge.
  LocationPanel = f->Panel()->TabStop(false)->Bounds(24, 80, w - 72, 24)->Control();
  LocationPanel->setFocusPolicy(Qt::NoFocus);
  f->Button()
      ->OnClick([this](QObject *) { Browse(); })
      ->Caption(QStringLiteral("..."))
      ->Cursor(Qt::PointingHandCursor)
      ->Bounds(LocationPanel->x() + LocationPanel->width(), LocationPanel->y(), 24, LocationPanel->height());
  LocationPanel->SetBorders(false);

  LocationPath = new TzphSmartPath(LocationPanel);
  LocationPath->setObjectName(QStringLiteral("LocationPath"));
  LocationPath->SetBorderColor(SkinColor(QStringLiteral("Panel.Border")));
  // The path control is inset one pixel on each side inside the borderless panel.
  LocationPath->setGeometry(1, 1, LocationPanel->width() - 2, LocationPanel->height() - 2);
  SetAnchors(LocationPath, akLeft | akTop | akRight | akBottom); // follows the panel when the dialog grows
  LocationPath->AllowEdit = true;
  LocationPath->SetPath(QDir::rootPath());

  CancelButton = f->Button()
                     ->Caption(TranslateText(QStringLiteral("Cancel")))
                     ->Cursor(Qt::PointingHandCursor)
                     ->ModalResult(mrCancel)
                     ->Bounds(w - 120, 128, 96, 24)
                     ->Control();
  // OK takes Cancel's place in the tab chain and pushes Cancel one back, so Tab reaches OK first.
  // It sits 104 pixels left of Cancel, which is its 96-pixel width plus an 8-pixel gap; with w
  // 425, Cancel is at 305 and OK at 201.
  OkButton = f->Button()
                 ->Caption(TranslateText(QStringLiteral("Ok")))
                 ->Cursor(Qt::PointingHandCursor)
                 ->ModalResult(mrOk)
                 ->Default(true)
                 ->TabOrder(TabOrderOf(CancelButton))
                 ->Bounds(CancelButton->x() - 104, 128, 96, 24)
                 ->Control();
  // Enter while typing a path ends the typing, not the dialog.
  connect(LocationPath, &TzphSmartPath::EditModeEntered, this, [this]() { OkButton->setDefault(false); });
  connect(LocationPath, &TzphSmartPath::EditModeLeft, this, [this]() { OkButton->setDefault(true); });

  // From the 425 by 188 start this gives 437 wide and 128 + 24 + 48 = 200 high.
  SetSize(width() + 12, OkButton->y() + OkButton->height() + 48);
}

void TZephrinItemWithLocationDialog::SetNameCaption(const QString &text) {
  NameLabel->setText(text);
  // The label widens to fit its text but never goes below the 80 pixels it was built with, and its
  // height stays.
  NameLabel->resize(qMax(80, NameLabel->sizeHint().width()), NameLabel->height());
}

void TZephrinItemWithLocationDialog::SetLocationCaption(const QString &text) {
  LocationLabel->setText(text);
  LocationLabel->resize(qMax(80, LocationLabel->sizeHint().width()), LocationLabel->height());
}

QString TZephrinItemWithLocationDialog::GetItemName() const {
  return NameEdit->text();
}

void TZephrinItemWithLocationDialog::SetItemName(const QString &text) {
  NameEdit->setText(text);
}

QString TZephrinItemWithLocationDialog::GetLocation() const {
  return QDir::toNativeSeparators(LocationPath->Path());
}

void TZephrinItemWithLocationDialog::SetLocation(const QString &text) {
  LocationPath->SetPath(QDir::fromNativeSeparators(text));
}

void TZephrinItemWithLocationDialog::Browse() {
  BrowseInitialFolder = GetLocation();
  QString folder;
  if (BrowseForFolder(folder, TranslateText(QStringLiteral("New root folder")))) SetLocation(folder);
}

void TZephrinItemWithLocationDialog::CreateLocation() const {
  const QString location = LocationPath->Path();
  // Only a full path names a place; a relative one would land wherever the program happens to run.
  if (location.isEmpty() || QDir::isRelativePath(location)) return;
  // Only the text up to the last slash is kept, so just the parent folder is made:
  // "/data/new/item" gives "/data/new/".
  const QString folder = location.left(location.lastIndexOf(u'/') + 1);
  if (!folder.isEmpty() && !QFileInfo::exists(folder)) QDir().mkpath(folder);
}

void TZephrinItemWithLocationDialog::done(int result) {
  // Path editing ends before the location is created or the dialog closes.
  LocationPath->LeaveEditMode(true);
  if (CreateLocationOnClose) CreateLocation();
  TZephrinDialog::done(result);
}
