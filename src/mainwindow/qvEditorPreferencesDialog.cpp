/*
 * Lays out the editor preference controls in two group boxes, Typing and Display, side by side in
 * one panel. OK and Cancel go below the panel, and the dialog is sized around both. SetPreferences
 * copies a TorlEditorPreferences into the controls and Preferences reads them back, with a right
 * margin column of 0 standing for no margin. Execute runs the two around a modal show.
 */
#include "mainwindow/qvEditorPreferencesDialog.h"

#include "ui/zphTranslate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int Margin = 16;
} // namespace

TqvEditorPreferencesDialog::TqvEditorPreferencesDialog(QWidget *owner) : TZephrinDialog(owner) {
  setObjectName(QStringLiteral("EditorPreferencesDialog"));
  SetTitle(TranslateString("Editor Preferences"));

  // The controls are laid out by a layout inside one panel, so that longer translations and larger
  // fonts still fit; the dialog takes the panel's size.
  auto *panel = new QWidget(TitleBar());
  panel->setObjectName(QStringLiteral("PreferencesPanel"));
  auto *columns = new QHBoxLayout(panel);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(Margin);

  auto *typing = new QGroupBox(TranslateString("Typing"), panel);
  auto *typingLayout = new QGridLayout(typing);
  auto *tabLabel = new QLabel(TranslateString("&Tab width:"), typing);
  TabWidthBox = new QSpinBox(typing);
  // The range comes from the preference type's own limits; a value outside it given to
  // SetPreferences is clamped by the spin box.
  TabWidthBox->setRange(TorlEditorPreferences::MinTabWidth, TorlEditorPreferences::MaxTabWidth);
  tabLabel->setBuddy(TabWidthBox);
  typingLayout->addWidget(tabLabel, 0, 0);
  typingLayout->addWidget(TabWidthBox, 0, 1);
  InsertSpacesBox = new QCheckBox(TranslateString("Insert &spaces for tabs"), typing);
  AutoIndentBox = new QCheckBox(TranslateString("&Auto-indent"), typing);
  TrimOnSaveBox = new QCheckBox(TranslateString("T&rim trailing blanks on save"), typing);
  MatchBracketsBox = new QCheckBox(TranslateString("&Highlight matching brackets and begin/end"), typing);
  CompletionBox = new QCheckBox(TranslateString("Completion &pop-up after (ms):"), typing);
  CompletionDelayBox = new QSpinBox(typing);
  CompletionDelayBox->setRange(TorlEditorPreferences::MinCompletionDelayMs,
                               TorlEditorPreferences::MaxCompletionDelayMs);
  CompletionDelayBox->setSingleStep(50);
  // The delay box follows its check box while the dialog is open. SetPreferences still sets the
  // starting state itself, since toggled is not emitted when the checked state does not change.
  connect(CompletionBox, &QCheckBox::toggled, CompletionDelayBox, &QWidget::setEnabled);
  int row = 1;
  // The four check boxes fill rows 1 to 4 across both columns, under the tab width row. The
  // completion check box and its delay then share row 5, and row 6 takes the spare height.
  for (QCheckBox *box : {InsertSpacesBox, AutoIndentBox, TrimOnSaveBox, MatchBracketsBox})
    typingLayout->addWidget(box, row++, 0, 1, 2);
  typingLayout->addWidget(CompletionBox, row, 0);
  typingLayout->addWidget(CompletionDelayBox, row++, 1);
  // Stretching the empty row below the controls keeps them at the top when the other group is
  // taller.
  typingLayout->setRowStretch(row, 1);

  auto *display = new QGroupBox(TranslateString("Display"), panel);
  auto *displayLayout = new QGridLayout(display);
  ShowBlanksBox = new QCheckBox(TranslateString("Show &blanks"), display);
  ShowLineEndsBox = new QCheckBox(TranslateString("Show line &ends"), display);
  LineNumbersBox = new QCheckBox(TranslateString("Line &numbers"), display);
  WordWrapBox = new QCheckBox(TranslateString("&Word wrap"), display);
  CurrentLineBox = new QCheckBox(TranslateString("Highlight the &current line"), display);
  CaretBlinkBox = new QCheckBox(TranslateString("Bl&inking caret"), display);
  RightMarginBox = new QCheckBox(TranslateString("Right &margin at column:"), display);
  RightMarginColumnBox = new QSpinBox(display);
  // The column starts at 1, since 0 is the stored value for no margin.
  RightMarginColumnBox->setRange(1, TorlEditorPreferences::MaxRightMarginColumn);
  connect(RightMarginBox, &QCheckBox::toggled, RightMarginColumnBox, &QWidget::setEnabled);
  row = 0;
  // Here the six check boxes fill rows 0 to 5, the right margin pair takes row 6, and row 7
  // stretches.
  for (QCheckBox *box :
       {ShowBlanksBox, ShowLineEndsBox, LineNumbersBox, WordWrapBox, CurrentLineBox, CaretBlinkBox})
    displayLayout->addWidget(box, row++, 0, 1, 2);
  displayLayout->addWidget(RightMarginBox, row, 0);
  displayLayout->addWidget(RightMarginColumnBox, row, 1);
  displayLayout->setRowStretch(row + 1, 1);

  columns->addWidget(typing);
  columns->addWidget(display);
  // adjustSize gives the panel its layout's preferred size, from which the button row and the
  // dialog size below are measured.
  panel->adjustSize();
  panel->move(Margin, Margin);

  // The buttons sit 12 pixels below the panel: with a panel 200 high, at 16 + 200 + 12 = 228.
  const int buttonsTop = Margin + panel->height() + 12;
  const TOkCancel buttons =
      AddOkCancelButtons(TranslateString("&Ok"), TranslateString("&Cancel"), Margin, Margin + 84, buttonsTop);
  // The part of the dialog's height outside TitleBar() is added back, so that TitleBar() gets the
  // panel, the buttons and a bottom margin. With a panel 300 wide, the width is 300 + 32 = 332.
  SetSize(panel->width() + 2 * Margin,
          buttonsTop + buttons.Ok->sizeHint().height() + Margin + (height() - TitleBar()->height()));
}

void TqvEditorPreferencesDialog::SetPreferences(const TorlEditorPreferences &p) {
  TabWidthBox->setValue(p.TabWidth);
  InsertSpacesBox->setChecked(p.InsertSpaces);
  AutoIndentBox->setChecked(p.AutoIndent);
  TrimOnSaveBox->setChecked(p.TrimTrailingBlanksOnSave);
  ShowBlanksBox->setChecked(p.ShowBlanks);
  ShowLineEndsBox->setChecked(p.ShowLineEnds);
  LineNumbersBox->setChecked(p.LineNumbers);
  RightMarginBox->setChecked(p.RightMarginColumn > 0);
  // When the margin is off the column box still shows 80, so ticking the box starts from there.
  RightMarginColumnBox->setValue(p.RightMarginColumn > 0 ? p.RightMarginColumn : 80);
  RightMarginColumnBox->setEnabled(p.RightMarginColumn > 0);
  WordWrapBox->setChecked(p.WordWrap);
  CurrentLineBox->setChecked(p.HighlightCurrentLine);
  CaretBlinkBox->setChecked(p.CaretBlink);
  MatchBracketsBox->setChecked(p.MatchBrackets);
  CompletionBox->setChecked(p.AutoCompletion);
  CompletionDelayBox->setValue(p.CompletionDelayMs);
  // Set explicitly for the same reason as the right margin box: the toggled connection fires only
  // on a change.
  CompletionDelayBox->setEnabled(p.AutoCompletion);
}

TorlEditorPreferences TqvEditorPreferencesDialog::Preferences() const {
  TorlEditorPreferences p;
  p.TabWidth = TabWidthBox->value();
  p.InsertSpaces = InsertSpacesBox->isChecked();
  p.AutoIndent = AutoIndentBox->isChecked();
  p.TrimTrailingBlanksOnSave = TrimOnSaveBox->isChecked();
  p.ShowBlanks = ShowBlanksBox->isChecked();
  p.ShowLineEnds = ShowLineEndsBox->isChecked();
  p.LineNumbers = LineNumbersBox->isChecked();
  // An unticked margin is stored as 0, whatever the column box shows.
  p.RightMarginColumn = RightMarginBox->isChecked() ? RightMarginColumnBox->value() : 0;
  p.WordWrap = WordWrapBox->isChecked();
  p.HighlightCurrentLine = CurrentLineBox->isChecked();
  p.CaretBlink = CaretBlinkBox->isChecked();
  p.MatchBrackets = MatchBracketsBox->isChecked();
  p.AutoCompletion = CompletionBox->isChecked();
  p.CompletionDelayMs = CompletionDelayBox->value();
  return p;
}

bool TqvEditorPreferencesDialog::Execute(QWidget *owner, TorlEditorPreferences &preferences) {
  TqvEditorPreferencesDialog dialog(owner);
  dialog.SetPreferences(preferences);
  if (dialog.ShowModal() != mrOk) return false;
  // On Cancel the caller's preferences stay untouched.
  preferences = dialog.Preferences();
  return true;
}
