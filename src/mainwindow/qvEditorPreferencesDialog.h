#pragma once
// Options > Editor...: the code editors' preferences, shown and edited in one dialog.

#include "editing/orlEditorPreferences.h"
#include "ui/zphDialog.h"

class QCheckBox;
class QSpinBox;

class TqvEditorPreferencesDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TqvEditorPreferencesDialog(QWidget *owner = nullptr);

  void SetPreferences(const TorlEditorPreferences &preferences);
  TorlEditorPreferences Preferences() const;

  // Shows preferences; true with the edited ones on OK.
  static bool Execute(QWidget *owner, TorlEditorPreferences &preferences);

  QSpinBox *TabWidthBox = nullptr;
  QCheckBox *InsertSpacesBox = nullptr;
  QCheckBox *AutoIndentBox = nullptr;
  QCheckBox *TrimOnSaveBox = nullptr;
  QCheckBox *ShowBlanksBox = nullptr;
  QCheckBox *ShowLineEndsBox = nullptr;
  QCheckBox *LineNumbersBox = nullptr;
  QCheckBox *RightMarginBox = nullptr;
  QSpinBox *RightMarginColumnBox = nullptr;
  QCheckBox *WordWrapBox = nullptr;
  QCheckBox *CurrentLineBox = nullptr;
  QCheckBox *CaretBlinkBox = nullptr;
  QCheckBox *MatchBracketsBox = nullptr;
  // The completion list opening by itself, and after how long a pause.
  QCheckBox *CompletionBox = nullptr;
  QSpinBox *CompletionDelayBox = nullptr;
};
