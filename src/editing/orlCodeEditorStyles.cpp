#include "editing/orlCodeEditorStyles.h"

#include "core/orlPaths.h"

TorlCodeEditorStyles::TorlCodeEditorStyles(const QString &folder, const QString &extension)
    : Folder(IncludeTrailingPathDelimiter(folder)), Extension(extension) {}

QString TorlCodeEditorStyles::FileNameOf(const QString &name) const {
  return Folder + name + Extension;
}
