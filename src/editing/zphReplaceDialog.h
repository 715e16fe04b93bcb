#pragma once
// The "Replace" dialog: the text to find, its replacement and two search options. "Replace All"
// is a "Replace" that asks for every match.

#include "editing/zphFindDialog.h"

class TZephrinReplaceDialog : public TZephrinSearchDialog {
  Q_OBJECT
public:
  explicit TZephrinReplaceDialog(QWidget *owner);

  TSpTBXLabel *ReplaceWithLabel = nullptr;
  TSpTBXEdit *ReplaceTextEdit = nullptr;
  TSpTBXButton *ReplaceButton = nullptr;
  TSpTBXButton *ReplaceAllButton = nullptr;

  QString ReplaceText() const;
  void SetReplaceText(const QString &text);
  // Whether the last pass was asked for with "Replace All".
  bool ReplaceAllChosen() const { return FReplaceAllChosen; }

private:
  bool FReplaceAllChosen = false;
  bool FReplaceAllPending = false;
};
