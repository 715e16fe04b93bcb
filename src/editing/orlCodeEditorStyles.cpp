/*
 * Maps style names to files in one folder. A name is valid only when IsValidStyleName accepts it,
 * and StyleFileFor returns its file only if it is not Classic and the file exists.
 */
#include "editing/orlCodeEditorStyles.h"

#include "core/orlPaths.h"
#include "editing/orlSynCodeEditorStyle.h"

#include <QFileInfo>

TorlCodeEditorStyles::TorlCodeEditorStyles(const QString &folder, const QString &extension)
    : Folder(IncludeTrailingPathDelimiter(folder)), Extension(extension) {}

QString TorlCodeEditorStyles::FileNameOf(const QString &name) const {
  return Folder + name + Extension;
}

bool TorlCodeEditorStyles::IsValidStyleName(const QString &name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (const QChar c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32) return false;
  return true;
}

QString TorlCodeEditorStyles::StyleFileFor(const QString &name) const {
  // An empty result sends the caller to the built-in style.
  if (name == QLatin1String(ClassicStyleName) || !IsValidStyleName(name)) return QString();
  const QString fileName = FileNameOf(name);
  return QFileInfo(fileName).isFile() ? fileName : QString();
}
