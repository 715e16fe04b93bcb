#pragma once
// The collection of code editor style files in one folder ("<name>.ces"). The built-in "Classic"
// is not a file and never listed.

#include <QString>
#include <QStringList>

class TorlCodeEditorStyles {
public:
  TorlCodeEditorStyles(const QString &folder, const QString &extension);
  virtual ~TorlCodeEditorStyles() = default;

  QString Folder;    // ends with a path separator
  QString Extension; // with its dot
  QStringList Names; // style names found by the last Refresh

  // Folder + name + Extension.
  QString FileNameOf(const QString &name) const;

  // A style name is a plain file name: not empty, no path separators or drive colons, not "." or
  // "..", no control characters. Other names are ignored by every operation, so that a typed name
  // (or one read from the settings) can never reach a file outside the styles folder.
  static bool IsValidStyleName(const QString &name);

  // The file to load for a chosen style name: empty for "Classic" (exact case), for a name that is
  // no valid style name or when the file is missing, meaning the built-in style.
  QString StyleFileFor(const QString &name) const;

  virtual void CreateStyle(const QString &name) = 0;
  // Lets the user edit the style's file (a dialog that writes it back on OK).
  virtual void EditStyle(const QString &name) = 0;
  virtual void RenameStyle(const QString &oldName, const QString &newName) = 0;
  virtual void DeleteStyle(const QString &name) = 0;
  virtual void Refresh() = 0;
};
