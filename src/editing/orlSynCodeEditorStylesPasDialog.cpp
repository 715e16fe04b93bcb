/*
 * Builds the dialog that edits one TPascalCodeEditorStyle in memory and writes it back to its
 * file. An item list sits on the left, and three groups (editor, attribute, gutter) share one
 * rectangle on the right. ShowItem shows the group for the selected row and fills its controls
 * from Style while Updating is set. Each control's change handler copies its group's controls back
 * into Style unless Updating is set. Colours travel as RRGGBB text through ColorToHex and
 * HexToColor, and the colour picker writes into an edit, whose change handler then updates Style.
 * EditStyleFile runs LoadStyle, the modal show and SaveStyle in that order, and
 * InstallAsStyleEditor binds it to a collection's StyleEditor.
 */
#include "editing/orlSynCodeEditorStylesPasDialog.h"

#include "editing/orlSynCodeEditorStylesPas.h"
#include "ui/zphTranslate.h"

#include <QColorDialog>
#include <cmath>

namespace {
// The largest explicit colour; ColorToHex gives empty text for any value above it.
constexpr TColor KMaxRgb = 0xFFFFFF;
}

TorlSynCodeEditorStylesPasDialog::TorlSynCodeEditorStylesPasDialog(QWidget *owner) : TZephrinDialog(owner) {
  // Stays true through construction, so filling and selecting controls runs no change handler; it
  // is cleared at the end.
  Updating = true;
  setObjectName(QStringLiteral("CodeEditorStyleDialog"));
  TitleBar()->SetCaptionButtons(false, false, false);
  SetTitle(TranslateString("Edit Code Editor Style"));
  SetSize(400, 360);
  auto f = Factory();
  CreateButtons(f);
  f->Label()->Caption(TranslateString("Item"))->FontStyle(fsBold)->Left(20)->Top(16)->Control()->adjustSize();
  ItemList = f->ListBox()->Cursor(Qt::PointingHandCursor)->Bounds(20, 40, 120, 228)->Control();
  // The three groups share the place right of the item list; the selected item shows one of them.
  const QRect groupRect(ItemList->x() + ItemList->width() + 4, ItemList->y() - 4, 216,
                        ItemList->height() + 4);
  // With the item list at (20, 40, 120, 228), every group starts at x 144, y 36 and is 216 wide
  // and 232 high; ShowItem hides all but one of them.
  CreateEditorGroup(f, groupRect);
  CreateAttributeGroup(f, groupRect);
  CreateGutterGroup(f, groupRect);
  // Must run before the row signal is connected and a row is selected, since it sets the indexes
  // and FItemAttributes that ShowItem reads.
  FillItems();
  connect(ItemList, &QListWidget::currentRowChanged, this, [this]() { ShowItem(); });
  ItemList->setCurrentRow(0);
  // Called directly as well, because currentRowChanged fires only when the row actually changes.
  ShowItem();
  Updating = false;
}

void TorlSynCodeEditorStylesPasDialog::CreateButtons(const IzphControlFactory &f) {
  TSpTBXPanel *bottom = f->Panel()->Borders(false)->Height(48)->Align(TzphAlign::alBottom)->Control();
  auto b = f->WithParent(bottom);
  // mrOk is the result EditStyleFile compares ShowModal against to decide whether to save.
  OkButton = b->Button()
                 ->Caption(TranslateString("OK"))
                 ->Cursor(Qt::PointingHandCursor)
                 ->ModalResult(mrOk)
                 ->Default(true)
                 ->Left(16)
                 ->Top(8)
                 ->Control();
  CancelButton = b->Button()
                     ->Caption(TranslateString("Cancel"))
                     ->Cursor(Qt::PointingHandCursor)
                     ->ModalResult(mrCancel)
                     ->Cancel(true)
                     ->Left(96)
                     ->Top(8)
                     ->Control();
}

TSpTBXPanel *TorlSynCodeEditorStylesPasDialog::GroupPanel(const IzphControlFactory &f, const QRect &bounds,
                                                          const char *name) {
  TSpTBXPanel *panel =
      f->Panel()->Borders(false)->Bounds(bounds.x(), bounds.y(), bounds.width(), bounds.height())->Control();
  panel->setObjectName(QString::fromLatin1(name));
  panel->SetSkinBackground(false); // the dialog's background shows through
  return panel;
}

void TorlSynCodeEditorStylesPasDialog::CreateEditorGroup(const IzphControlFactory &f, const QRect &bounds) {
  EditorGroup = GroupPanel(f, bounds, "EditorGroup");
  auto e = f->WithParent(EditorGroup);
  BackgroundEdit = ColorRow(e, TranslateString("Background"), 0);
  ActiveLineEdit = ColorRow(e, TranslateString("Active Line Background"), 40);
  e->Label()->Caption(TranslateString("Extra Line Spacing"))->Left(20)->Top(80)->Control()->adjustSize();
  LineSpacingEdit =
      e->SpinEdit()->Left(20)->Top(98)->OnChange([this](QObject *) { EditorChanged(); })->Control();
  // Until ShowItem fills the edits, they hold ColorRow's "000000"; all three editor controls feed
  // EditorChanged, which rewrites every editor value at once.
  BackgroundEdit->OnChange = [this](QObject *) { EditorChanged(); };
  ActiveLineEdit->OnChange = [this](QObject *) { EditorChanged(); };
}

void TorlSynCodeEditorStylesPasDialog::CreateAttributeGroup(const IzphControlFactory &f,
                                                            const QRect &bounds) {
  AttributeGroup = GroupPanel(f, bounds, "AttributeGroup");
  auto a = f->WithParent(AttributeGroup);
  AttrBackgroundEdit = ColorRow(a, TranslateString("Background"), 0);
  AttrForegroundEdit = ColorRow(a, TranslateString("Foreground"), 40);
  const auto box = [this, &a](const char *caption, int top) {
    return a->CheckBox()
        ->Caption(TranslateString(caption))
        ->Cursor(Qt::PointingHandCursor)
        ->Left(20)
        ->Top(top)
        ->OnClick([this](QObject *) { AttributeChanged(); })
        ->Control();
  };
  // The boxes start at 88, below the two colour rows of 40 pixels each; QT_TRANSLATE_NOOP passes
  // the literal through unchanged, and box translates it.
  BoldBox = box(QT_TRANSLATE_NOOP("zphTranslate", "Bold"), 88);
  ItalicBox = box(QT_TRANSLATE_NOOP("zphTranslate", "Italic"), 112);
  UnderlineBox = box(QT_TRANSLATE_NOOP("zphTranslate", "Underline"), 136);
  StrikeOutBox = box(QT_TRANSLATE_NOOP("zphTranslate", "StrikeOut"), 160);
  AttrBackgroundEdit->OnChange = [this](QObject *) { AttributeChanged(); };
  AttrForegroundEdit->OnChange = [this](QObject *) { AttributeChanged(); };
}

void TorlSynCodeEditorStylesPasDialog::CreateGutterGroup(const IzphControlFactory &f, const QRect &bounds) {
  GutterGroup = GroupPanel(f, bounds, "GutterGroup");
  auto g = f->WithParent(GutterGroup);
  GutterTextEdit = ColorRow(g, TranslateString("Text"), 0);
  GradientStartEdit = ColorRow(g, TranslateString("Gradient Start"), 40);
  GradientEndEdit = ColorRow(g, TranslateString("Gradient End"), 80);
  BorderColorEdit = ColorRow(g, TranslateString("Border"), 120);
  g->Label()->Caption(TranslateString("Border Style"))->Left(20)->Top(160)->Control()->adjustSize();
  BorderStyleList = g->ListBox()->Cursor(Qt::PointingHandCursor)->Left(20)->Top(178)->Height(52)->Control();
  // The row numbers 0, 1 and 2 are the values stored in Gutter.BorderStyle.
  BorderStyleList->SetItems({TranslateString("None"), TranslateString("Middle"), TranslateString("Right")});
  for (TSpTBXEdit *edit : {GutterTextEdit, GradientStartEdit, GradientEndEdit, BorderColorEdit})
    edit->OnChange = [this](QObject *) { GutterChanged(); };
  // Any change in the four colour edits or in this list rewrites the whole gutter record.
  connect(BorderStyleList, &QListWidget::currentRowChanged, this, [this]() { GutterChanged(); });
}

// The items in the order of the style's sections; token items point at their attribute.
void TorlSynCodeEditorStylesPasDialog::FillItems() {
  // FItemAttributes gets one entry per row, in step with addItem, so a row number indexes it
  // directly; Editor and Gutter hold nullptr.
  const auto add = [this](const char *caption, TCodeEditorStyleAttribute *attribute) {
    ItemList->addItem(TranslateString(caption));
    FItemAttributes.push_back(attribute);
  };
  add(QT_TRANSLATE_NOOP("zphTranslate", "Editor"), nullptr);
  add(QT_TRANSLATE_NOOP("zphTranslate", "Selection"), &Style.Selection);
  for (int i = int(orlFirstStyledTokenKind); i < orlPascalTokenKindCount; ++i)
    add(orlPascalTokenKindNames[i].Caption, &Style.Attribute(TorlPascalTokenKind(i)));
  add(QT_TRANSLATE_NOOP("zphTranslate", "Gutter"), nullptr);
  EditorIndex = 0;
  SelectionIndex = 1;
  // Gutter is added last, so its index is the final row.
  GutterIndex = ItemList->count() - 1;
}

TSpTBXEdit *TorlSynCodeEditorStylesPasDialog::ColorRow(const IzphControlFactory &f, const QString &caption,
                                                       int top) {
  f->Label()->Caption(caption)->Left(20)->Top(top)->Control()->adjustSize();
  // A row is a label, then 18 pixels lower the "#" sign, the edit and the swatch, each 21 high, so
  // rows are placed 40 apart.
  f->Label()->Caption(QStringLiteral("#"))->Bounds(20, top + 18 + 3, 12, 16);
  TSpTBXEdit *edit =
      f->Edit()->Text(QStringLiteral("000000"))->MaxLength(6)->Bounds(40, top + 18, 56, 21)->Control();
  // The colour itself beside its number; a click on it opens the picker.
  TSpTBXButton *swatch = f->Button()
                             ->Caption(QString())
                             ->Cursor(Qt::PointingHandCursor)
                             ->Bounds(100, top + 18, 28, 21)
                             ->OnClick([this, edit](QObject *) { PickColor(edit); })
                             ->Control();
  swatch->setObjectName(QStringLiteral("ColorSwatch"));
  swatch->setToolTip(TranslateString("Pick a colour..."));
  // Text that is not six hex digits gets a dashed, empty swatch; valid text is also valid CSS, so
  // "FF8000" paints #FF8000.
  const auto paint = [swatch](const QString &text) {
    const TColor color = HexToColor(text, -1);
    swatch->setStyleSheet(
        color < 0 ? QStringLiteral("QPushButton { border: 1px dashed #808080; }")
                  : QStringLiteral("QPushButton { border: 1px solid #606060; background: #%1; }").arg(text));
  };
  // The swatch is the connection's context, so the connection ends with the swatch; paint runs
  // once below for the initial text.
  connect(edit, &QLineEdit::textChanged, swatch, paint);
  paint(edit->text());
  return edit;
}

QString TorlSynCodeEditorStylesPasDialog::ColorToHex(TColor color) {
  if (color < 0 || color > KMaxRgb) return QString();
  // TColor keeps red in the low byte, so 0x0080FF gives r 0xFF, g 0x80, b 0x00 and the text
  // "FF8000".
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return QStringLiteral("%1%2%3")
      .arg(r, 2, 16, QLatin1Char('0'))
      .arg(g, 2, 16, QLatin1Char('0'))
      .arg(b, 2, 16, QLatin1Char('0'))
      .toUpper();
}

TColor TorlSynCodeEditorStylesPasDialog::HexToColor(const QString &text, TColor fallback) {
  // Only exactly six plain hex digits get past these checks; an empty or partly typed edit yields
  // the fallback.
  if (text.size() != 6) return fallback;
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) return fallback;
  bool ok = false;
  const uint rgb = text.toUInt(&ok, 16);
  if (!ok) return fallback;
  // "FF8000" gives rgb 0xFF8000, so r 0xFF, g 0x80, b 0x00 and the TColor 0x0080FF, the reverse of
  // ColorToHex.
  const uint r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return TColor(r | (g << 8) | (b << 16));
}

TCodeEditorStyleAttribute *TorlSynCodeEditorStylesPasDialog::SelectedAttribute() {
  const int row = ItemList->currentRow();
  // currentRow is -1 when no row is selected.
  if (row < 0 || row >= int(FItemAttributes.size())) return nullptr;
  return FItemAttributes[row];
}

void TorlSynCodeEditorStylesPasDialog::ShowItem() {
  const int row = ItemList->currentRow();
  EditorGroup->setVisible(row == EditorIndex);
  GutterGroup->setVisible(row == GutterIndex);
  // Every other row, Selection included, uses the attribute group.
  AttributeGroup->setVisible(row != EditorIndex && row != GutterIndex);
  // The flag is restored rather than cleared, so a call made during construction leaves it true.
  // The setCurrentRow below fires GutterChanged, which would otherwise store the colour edits
  // before they are filled.
  const bool wasUpdating = Updating;
  Updating = true;
  if (row == EditorIndex) {
    BackgroundEdit->setText(ColorToHex(Style.Background));
    ActiveLineEdit->setText(ColorToHex(Style.ActiveLineBackground));
    LineSpacingEdit->setValue(Style.ExtraLineSpacing);
  } else if (row == GutterIndex) {
    const int border = Style.Gutter.BorderStyle;
    // Any stored border style other than 1 or 2 shows as "None".
    BorderStyleList->setCurrentRow(border == 1 || border == 2 ? border : 0);
    BorderColorEdit->setText(ColorToHex(Style.Gutter.BorderColor));
    GradientEndEdit->setText(ColorToHex(Style.Gutter.GradientEndColor));
    GradientStartEdit->setText(ColorToHex(Style.Gutter.GradientStartColor));
    GutterTextEdit->setText(ColorToHex(Style.Gutter.TextColor));
  } else if (const TCodeEditorStyleAttribute *attr = SelectedAttribute()) {
    // Selection hides the four font boxes; token rows show them.
    const bool tokens = row != SelectionIndex;
    for (TSpTBXCheckBox *box : {BoldBox, ItalicBox, UnderlineBox, StrikeOutBox})
      box->setVisible(tokens);
    AttrBackgroundEdit->setText(ColorToHex(attr->Background));
    AttrForegroundEdit->setText(ColorToHex(attr->Foreground));
    BoldBox->setChecked(attr->Bold);
    ItalicBox->setChecked(attr->Italic);
    UnderlineBox->setChecked(attr->Underline);
    StrikeOutBox->setChecked(attr->StrikeOut);
  }
  Updating = wasUpdating;
}

void TorlSynCodeEditorStylesPasDialog::EditorChanged() {
  if (Updating) return;
  // The fallback is the current value, so while the text is empty or partly typed (for example
  // "FF80") the stored colour is kept.
  Style.Background = HexToColor(BackgroundEdit->text(), Style.Background);
  Style.ActiveLineBackground = HexToColor(ActiveLineEdit->text(), Style.ActiveLineBackground);
  Style.ExtraLineSpacing = int(std::lround(LineSpacingEdit->value()));
}

void TorlSynCodeEditorStylesPasDialog::AttributeChanged() {
  if (Updating) return;
  TCodeEditorStyleAttribute *attr = SelectedAttribute();
  if (!attr) return;
  attr->Foreground = HexToColor(AttrForegroundEdit->text(), attr->Foreground);
  attr->Background = HexToColor(AttrBackgroundEdit->text(), attr->Background);
  // For Selection the font flags are stored false, whatever the hidden boxes hold.
  const bool tokens = ItemList->currentRow() != SelectionIndex;
  attr->Bold = tokens && BoldBox->isChecked();
  attr->Italic = tokens && ItalicBox->isChecked();
  attr->Underline = tokens && UnderlineBox->isChecked();
  attr->StrikeOut = tokens && StrikeOutBox->isChecked();
}

void TorlSynCodeEditorStylesPasDialog::GutterChanged() {
  if (Updating) return;
  TCodeEditorStyleGutter &gutter = Style.Gutter;
  gutter.GradientStartColor = HexToColor(GradientStartEdit->text(), gutter.GradientStartColor);
  gutter.GradientEndColor = HexToColor(GradientEndEdit->text(), gutter.GradientEndColor);
  gutter.BorderColor = HexToColor(BorderColorEdit->text(), gutter.BorderColor);
  gutter.TextColor = HexToColor(GutterTextEdit->text(), gutter.TextColor);
  // No selection (-1) or any other row stores 0.
  const int border = BorderStyleList->currentRow();
  gutter.BorderStyle = std::uint8_t(border == 1 || border == 2 ? border : 0);
}

void TorlSynCodeEditorStylesPasDialog::PickColor(TSpTBXEdit *edit) {
  // Closing the previous picker runs its finished handler, which clears PickTarget, so the new
  // target is set only afterwards.
  if (Picker) Picker->close();
  PickTarget = edit;
  // Text that is not a valid colour opens the picker on black; the QColor takes red from TColor's
  // low byte.
  const TColor preset = HexToColor(edit->text(), 0);
  auto *picker = new QColorDialog(QColor(preset & 0xFF, (preset >> 8) & 0xFF, (preset >> 16) & 0xFF), this);
  picker->setObjectName(QStringLiteral("ColorPicker"));
  // The picker deletes itself when closed, and the QPointer members then become null, so the
  // handlers test PickTarget.
  picker->setAttribute(Qt::WA_DeleteOnClose);
  picker->setWindowFlag(Qt::WindowStaysOnTopHint);
  Picker = picker;
  // The picked colour goes into the edit, which runs its change handler.
  connect(picker, &QColorDialog::colorSelected, this, [this](const QColor &color) {
    if (PickTarget)
      PickTarget->setText(ColorToHex(TColor(color.red() | (color.green() << 8) | (color.blue() << 16))));
  });
  connect(picker, &QDialog::finished, this, [this]() { PickTarget = nullptr; });
  picker->show();
  // The picker is centred on the dialog; a 400×360 dialog at (100, 100) and a 500×400 picker give
  // (50, 80).
  picker->move(x() + (width() - picker->width()) / 2, y() + (height() - picker->height()) / 2);
}

void TorlSynCodeEditorStylesPasDialog::LoadStyle(const QString &fileName) {
  FileName = fileName;
  // The file is read into a local copy, so a read that raises leaves Style as it was, although
  // FileName is already set. Style is assigned into, not replaced, which keeps FItemAttributes'
  // pointers to its members valid.
  TPascalCodeEditorStyle loaded;
  loaded.LoadFromFile(fileName);
  Style = loaded;
  // ShowItem is also called directly, because the row may already be EditorIndex.
  ItemList->setCurrentRow(EditorIndex);
  ShowItem();
}

bool TorlSynCodeEditorStylesPasDialog::SaveStyle() {
  return Style.SaveToFile(FileName);
}

bool TorlSynCodeEditorStylesPasDialog::EditStyleFile(QWidget *owner, const QString &fileName) {
  TorlSynCodeEditorStylesPasDialog dialog(owner);
  dialog.LoadStyle(fileName);
  // Cancel or closing the dialog returns false without writing.
  if (dialog.ShowModal() != mrOk) return false;
  return dialog.SaveStyle();
}

void TorlSynCodeEditorStylesPasDialog::InstallAsStyleEditor(TorlSynCodeEditorStylesPas &styles,
                                                            QWidget *owner) {
  // If the owner is destroyed, guardedOwner becomes null and the dialog opens without an owner;
  // the saved flag is not passed on.
  QPointer<QWidget> guardedOwner(owner);
  styles.StyleEditor = [guardedOwner](const QString &fileName) { EditStyleFile(guardedOwner, fileName); };
}
