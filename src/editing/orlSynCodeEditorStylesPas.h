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

  // A style name is a plain file name: not empty, no path separators or drive colons, not "." or
  // "..", no control characters. Other names are ignored by every operation, so that a typed name
  // can never reach a file outside the styles folder.
  static bool IsValidStyleName(const QString &name);

  // The file to load for a chosen style name: empty for "Classic" (exact case) or when the file is
  // missing, meaning the built-in style.
  QString StyleFileFor(const QString &name) const;
};
