#include "editing/orlSynCodeEditorStylesPas.h"

#include "core/orlException.h"
#include "editing/orlSynCodeEditorStyle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TorlSynCodeEditorStylesPas::CreateStyle(const QString &name) {
  if (!IsValidStyleName(name)) return;
  try {
    QDir().mkpath(Folder);
    CreateClassicStyle().SaveToFile(FileNameOf(name));
  } catch (const Exception &) {
    // Not reported: the caller refreshes the list and the style is simply not there.
  }
}

void TorlSynCodeEditorStylesPas::EditStyle(const QString &name) {
  if (IsValidStyleName(name) && StyleEditor) StyleEditor(FileNameOf(name));
}

void TorlSynCodeEditorStylesPas::RenameStyle(const QString &oldName, const QString &newName) {
  if (!IsValidStyleName(oldName) || !IsValidStyleName(newName)) return;
  // QFile::rename refuses an existing target, so a rename never overwrites another style.
  QFile::rename(FileNameOf(oldName), FileNameOf(newName));
}

void TorlSynCodeEditorStylesPas::DeleteStyle(const QString &name) {
  if (IsValidStyleName(name)) QFile::remove(FileNameOf(name));
}

void TorlSynCodeEditorStylesPas::Refresh() {
  Names.clear();
  const QDir dir(Folder);
  if (!dir.exists()) return;
  // Files only: no folders, no hidden or system files; by name, as the Windows file system lists them.
  const QFileInfoList files =
      dir.entryInfoList(QStringList{QStringLiteral("*") + Extension}, QDir::Files | QDir::CaseSensitive,
                        QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo &file : files) {
    const QString fileName = file.fileName();
    if (fileName.size() > Extension.size() && fileName.endsWith(Extension))
      Names.append(fileName.left(fileName.size() - Extension.size()));
  }
}
