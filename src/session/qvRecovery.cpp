#include "session/qvRecovery.h"

#include "core/orlFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {
const QString LockSuffix = QStringLiteral(".lock");
const QString CopySuffix = QStringLiteral(".json");
const QString Kind = QStringLiteral("quorvel-recovery");
// Copies are refused past this size, like the files the editor opens.
constexpr qint64 MaxCopySize = 512LL * 1024 * 1024;

void ReadCopies(const QString &folder, QList<TqvRecoveryEntry> &entries) {
  const QDir copies(folder);
  for (const QString &copy : copies.entryList({QStringLiteral("*") + CopySuffix}, QDir::Files, QDir::Name)) {
    try {
      if (auto entry = TqvRecovery::Parse(ReadFileBytes(copies.filePath(copy), MaxCopySize)))
        entries.append(*entry);
    } catch (...) {
      // An unreadable copy cannot be offered; it goes with its folder.
    }
  }
}
} // namespace

TqvRecovery::TqvRecovery(const QString &folder) : FFolder(QDir::cleanPath(folder)) {}

TqvRecovery::~TqvRecovery() = default;

bool TqvRecovery::Start() {
  if (FLock) return true;
  if (!QDir().mkpath(FFolder)) return false;
  // Named by start time, so that orphans are offered oldest first.
  const QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
                       QUuid::createUuid().toString(QUuid::Id128).left(8);
  auto lock = std::make_unique<QLockFile>(QDir(FFolder).filePath(name + LockSuffix));
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  const QString own = QDir(FFolder).filePath(name);
  if (!QDir().mkpath(own)) return false;
  FOwnFolder = own;
  FLock = std::move(lock);
  return true;
}

QString TqvRecovery::CopyFile(const QString &key) const {
  // The key may hold any characters: the file is named by its hash.
  const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
  return QDir(FOwnFolder).filePath(QString::fromLatin1(hash) + CopySuffix);
}

bool TqvRecovery::Write(const QString &key, const TqvRecoveryEntry &entry) {
  if (!FLock) return false;
  try {
    WriteFileBytes(CopyFile(key), Serialize(entry));
    return true;
  } catch (...) {
    return false;
  }
}

void TqvRecovery::Remove(const QString &key) {
  if (FLock) QFile::remove(CopyFile(key));
}

void TqvRecovery::Finish() {
  if (!FLock) return;
  QDir(FOwnFolder).removeRecursively();
  FLock->unlock();
  FLock.reset();
}

QList<TqvRecoveryEntry> TqvRecovery::ClaimOrphans() {
  QList<TqvRecoveryEntry> entries;
  const QDir dir(FFolder);
  const QStringList locks = dir.entryList({QStringLiteral("*") + LockSuffix}, QDir::Files, QDir::Name);
  for (const QString &lockName : locks) {
    const QString folder = dir.filePath(lockName.chopped(LockSuffix.size()));
    if (folder == FOwnFolder) continue;
    auto lock = std::make_shared<QLockFile>(dir.filePath(lockName));
    lock->setStaleLockTime(0);
    // Taken only when its owner is gone (QLockFile removes a lock whose process is not running).
    if (!lock->tryLock(0)) continue;
    FClaimedFolders.append(folder);
    FClaimedLocks.append(lock);
    ReadCopies(folder, entries);
  }
  // A folder whose lock file was lost cannot belong to a running program either.
  for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString folder = dir.filePath(sub);
    if (folder == FOwnFolder || FClaimedFolders.contains(folder) || QFileInfo::exists(folder + LockSuffix))
      continue;
    FClaimedFolders.append(folder);
    ReadCopies(folder, entries);
  }
  return entries;
}

void TqvRecovery::DiscardClaimed() {
  for (const QString &folder : FClaimedFolders)
    QDir(folder).removeRecursively();
  FClaimedFolders.clear();
  for (const auto &lock : FClaimedLocks)
    lock->unlock(); // removes the lock file
  FClaimedLocks.clear();
}

QByteArray TqvRecovery::Serialize(const TqvRecoveryEntry &entry) {
  const QJsonObject object{{QStringLiteral("kind"), Kind},
                           {QStringLiteral("file"), entry.FileName},
                           {QStringLiteral("encoding"), entry.Encoding},
                           {QStringLiteral("text"), entry.Text}};
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<TqvRecoveryEntry> TqvRecovery::Parse(const QByteArray &bytes) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  if (object.value(QStringLiteral("kind")).toString() != Kind ||
      !object.value(QStringLiteral("text")).isString())
    return std::nullopt;
  return TqvRecoveryEntry{object.value(QStringLiteral("file")).toString(),
                          object.value(QStringLiteral("encoding")).toString(),
                          object.value(QStringLiteral("text")).toString()};
}
