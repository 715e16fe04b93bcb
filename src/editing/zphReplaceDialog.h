#pragma once
// The "Replace" dialog: the text to find, its replacement and two search options. "Replace All"
// is a "Replace" that asks for every match.

#include "ui/zphDialog.h"

class TSpTBXButton;
class TSpTBXCheckBox;
class TSpTBXEdit;
class TSpTBXLabel;

class TZephrinReplaceDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TZephrinReplaceDialog(QWidget *owner);

  TSpTBXLabel *FindWhatLabel = nullptr;
  TSpTBXEdit *FindTextEdit = nullptr;
  TSpTBXLabel *ReplaceWithLabel = nullptr;
  TSpTBXEdit *ReplaceTextEdit = nullptr;
  TSpTBXCheckBox *MatchCaseBox = nullptr;
  TSpTBXCheckBox *WholeWordsBox = nullptr;
  TSpTBXButton *ReplaceButton = nullptr;
  TSpTBXButton *ReplaceAllButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;

  QString FindText() const;
  void SetFindText(const QString &text);
  QString ReplaceText() const;
  void SetReplaceText(const QString &text);
  bool WholeWords() const;
  void SetWholeWords(bool value);
  bool MatchCase() const;
  void SetMatchCase(bool value);
  // Whether the last pass was asked for with "Replace All".
  bool ReplaceAllChosen() const { return FReplaceAllChosen; }

private:
  bool FReplaceAllChosen = false;
  bool FReplaceAllPending = false;
};
