#pragma once
// The Pascal code editor style files: listing, creating (as a copy of "Classic"), renaming and deleting.
// Create, rename and delete report no failure; callers refresh the list afterwards.

#include "editing/orlCodeEditorStyles.h"

class TorlSynCodeEditorStylesPas : public TorlCodeEditorStyles {
public:
  using TorlCodeEditorStyles::TorlCodeEditorStyles;

  void CreateStyle(const QString &name) override;
  void RenameStyle(const QString &oldName, const QString &newName) override;
  void DeleteStyle(const QString &name) override;
  // Names of the regular, visible files matching Folder + "*" + Extension (a missing folder gives none).
  void Refresh() override;
};
