#pragma once
// The "Find" dialog: the text to find and the three search options. Its base holds what the "Find"
// and "Replace" dialogs share: the text to find, the two word options and Cancel.

#include "ui/zphControlFactory.h"
#include "ui/zphDialog.h"

class TSpTBXButton;
class TSpTBXCheckBox;
class TSpTBXEdit;
class TSpTBXLabel;

class TZephrinSearchDialog : public TZephrinDialog {
  Q_OBJECT
public:
  TSpTBXLabel *FindWhatLabel = nullptr;
  TSpTBXEdit *FindTextEdit = nullptr;
  TSpTBXCheckBox *WholeWordsBox = nullptr;
  TSpTBXCheckBox *MatchCaseBox = nullptr;
  TSpTBXButton *CancelButton = nullptr;

  QString FindText() const;
  void SetFindText(const QString &text);
  bool WholeWords() const;
  void SetWholeWords(bool value);
  bool MatchCase() const;
  void SetMatchCase(bool value);

protected:
  // Builds the panel with "Find what:" and its edit at the top.
  TZephrinSearchDialog(QWidget *owner, const QString &title);
  // A search option check box across the panel.
  void AddOption(TSpTBXCheckBox **box, const QString &caption, int top);
  // Cancel at the right of the button row.
  void AddCancelButton(int top);
  // A button of the row, left of the given one; its configuration, for further settings.
  IzphButtonFluentConfiguration AddButtonLeftOf(TSpTBXButton **button, const QString &caption,
                                                TSpTBXButton *rightNeighbour, int top);
  // Fixes the size below the given bottom button and focuses the text to find.
  void Finish(TSpTBXButton *bottomButton);

  IzphControlFactory FFields;
  int FPanelWidth = 0;
};

class TZephrinFindDialog : public TZephrinSearchDialog {
  Q_OBJECT
public:
  explicit TZephrinFindDialog(QWidget *owner);

  TSpTBXCheckBox *RegularExpressionsBox = nullptr;
  TSpTBXButton *FindNextButton = nullptr;

  bool RegularExpressions() const;
  void SetRegularExpressions(bool value);
};
