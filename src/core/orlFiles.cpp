#include "core/orlFiles.h"

#include "core/orlException.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QByteArray ReadFileBytes(const QString &fileName, qint64 maxSize) {
  QFile file(fileName);
  const QString name = QDir::toNativeSeparators(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()));
  if (maxSize >= 0 && file.size() > maxSize)
    throw EFileError(
        QStringLiteral("Cannot open file \"%1\". The file is too large (%2 bytes).").arg(name).arg(file.size()));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(name, file.errorString()));
  return bytes;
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
