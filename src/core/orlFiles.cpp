#include "core/orlFiles.h"

#include "core/orlException.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QByteArray ReadFileBytes(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
  return file.readAll();
}

void WriteFileBytes(const QString &fileName, const QByteArray &bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw EFileError(QStringLiteral("Cannot write file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}
