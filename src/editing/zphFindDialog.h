#pragma once
// The "Find" dialog: the text to find and the three search options.

#include "ui/zphDialog.h"

class TSpTBXButton;
class TSpTBXCheckBox;
class TSpTBXEdit;
class TSpTBXLabel;

class TZephrinFindDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TZephrinFindDialog(QWidget *owner);

  TSpTBXLabel *FindWhatLabel = nullptr;
  TSpTBXEdit *FindTextEdit = nullptr;
  TSpTBXCheckBox *RegularExpressionsBox = nullptr;
  TSpTBXCheckBox *MatchCaseBox = nullptr;
  TSpTBXCheckBox *WholeWordsBox = nullptr;
  TSpTBXButton *FindNextButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;

  QString FindText() const;
  void SetFindText(const QString &text);
  bool WholeWords() const;
  void SetWholeWords(bool value);
  bool MatchCase() const;
  void SetMatchCase(bool value);
  bool RegularExpressions() const;
  void SetRegularExpressions(bool value);
};
