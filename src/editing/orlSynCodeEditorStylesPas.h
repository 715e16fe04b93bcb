#pragma once
// The Pascal code editor style files: listing, creating (as a copy of "Classic"), renaming and deleting.
// Create, rename and delete report no failure; callers refresh the list afterwards.

#include "editing/orlCodeEditorStyles.h"

#include <functional>

class TorlSynCodeEditorStylesPas : public TorlCodeEditorStyles {
public:
  using TorlCodeEditorStyles::TorlCodeEditorStyles;

  void CreateStyle(const QString &name) override;
  // Hands the style's file to StyleEditor (the style edit dialog, which lives in a widget library
  // and is installed by the program at start); nothing without one or for a name that is no style.
  void EditStyle(const QString &name) override;
  std::function<void(const QString &fileName)> StyleEditor;
  void RenameStyle(const QString &oldName, const QString &newName) override;
  void DeleteStyle(const QString &name) override;
  // Names of the regular, visible files matching Folder + "*" + Extension (a missing folder gives none).
  void Refresh() override;
};
