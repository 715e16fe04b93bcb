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

  virtual void CreateStyle(const QString &name) = 0;
  virtual void RenameStyle(const QString &oldName, const QString &newName) = 0;
  virtual void DeleteStyle(const QString &name) = 0;
  virtual void Refresh() = 0;
};
