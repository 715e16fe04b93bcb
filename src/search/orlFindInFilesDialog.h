#pragma once
// The "Find in Files" dialog: the text to find, what to replace it with, the search options, where to
// search and the file masks. Find answers mrOk; Replace... answers mrOk with ReplaceChosen() set.

#include "editing/zphFindDialog.h"
#include "search/orlFindInFiles.h"

class TSpTBXComboBox;

// Where a search looks.
enum class TorlFindScope { ProjectFolder = 0, SearchPath = 1, OpenFiles = 2 };

class TorlFindInFilesDialog : public TZephrinSearchDialog {
  Q_OBJECT
public:
  explicit TorlFindInFilesDialog(QWidget *owner);

  TSpTBXLabel *ReplaceWithLabel = nullptr;
  TSpTBXEdit *ReplaceTextEdit = nullptr;
  TSpTBXCheckBox *RegularExpressionsBox = nullptr;
  TSpTBXLabel *ScopeLabel = nullptr;
  TSpTBXComboBox *ScopeBox = nullptr;
  TSpTBXLabel *MasksLabel = nullptr;
  TSpTBXEdit *MasksEdit = nullptr;
  TSpTBXButton *FindButton = nullptr;
  TSpTBXButton *ReplaceButton = nullptr;

  QString ReplaceText() const;
  void SetReplaceText(const QString &text);
  TorlSearchOptions Options() const;
  void SetOptions(const TorlSearchOptions &options);
  TorlFindScope Scope() const;
  void SetScope(TorlFindScope scope);
  QString Masks() const;
  void SetMasks(const QString &masks);
  bool ReplaceChosen() const { return FReplaceChosen; }

private:
  bool FReplaceChosen = false;
};
