/*
 * Keeps one JSON object per project, whose top-level keys are the sections, read from and written
 * to the file that FileFor names. Load clears the sections first, so a failed load leaves an empty
 * state, and it remembers the file name, so Save writes back to the same place.
 */
#include "session/qvProjectState.h"

#include "core/orlFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

QString TqvProjectState::FileFor(const QString &dataFolder, const QString &projectFile) {
  const QFileInfo info(projectFile);
  // The cleaned absolute path is hashed, so two projects with the same file name in different
  // folders get different state files. 16 hex characters are the first 8 bytes of the SHA-1.
  const QString path = QDir::cleanPath(info.absoluteFilePath());
  const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QDir(dataFolder)
      .filePath(QStringLiteral("Projects/%1-%2.json").arg(info.fileName(), QString::fromLatin1(hash)));
}

bool TqvProjectState::Load(const QString &fileName) {
  FFileName = fileName;
  FSections = {};
  // A missing file is a successful load of an empty state.
  if (!QFileInfo::exists(fileName)) return true;
  QByteArray bytes;
  try {
    bytes = ReadFileBytes(fileName, 64 * 1024 * 1024);
  } catch (...) {
    return false;
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  // Valid JSON that is not an object is taken as damaged; the sections stay empty.
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  FSections = document.object();
  return true;
}

bool TqvProjectState::Save() const {
  // Save has no file to write until Load has been called.
  if (FFileName.isEmpty()) return false;
  try {
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    WriteFileBytes(FFileName, QJsonDocument(FSections).toJson(QJsonDocument::Indented));
    return true;
  } catch (...) {
    return false;
  }
}

void TqvProjectState::SetValue(const QString &section, const QJsonValue &value) {
  // A null or undefined value removes the section, so Value then answers undefined for it.
  if (value.isUndefined() || value.isNull())
    FSections.remove(section);
  else
    FSections.insert(section, value);
}
