#include "session/qvRecovery.h"

#include "core/orlFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {
const QString LockSuffix = QStringLiteral(".lock");
const QString CopySuffix = QStringLiteral(".json");
const QString Kind = QStringLiteral("quorvel-recovery");
// Copies are refused past this size, like the files the editor opens.
constexpr qint64 MaxCopySize = 512LL * 1024 * 1024;

const QString KeptFolderName = QStringLiteral("Not restored");

QStringList CopiesIn(const QString &folder) {
  return QDir(folder).entryList({QStringLiteral("*") + CopySuffix}, QDir::Files, QDir::Name);
}

void ReadCopies(const QString &folder, QList<TqvRecoveryEntry> &entries, QStringList *damaged) {
  const QDir copies(folder);
  for (const QString &copy : CopiesIn(folder)) {
    const QString file = copies.filePath(copy);
    std::optional<TqvRecoveryEntry> entry;
    try {
      entry = TqvRecovery::Parse(ReadFileBytes(file, MaxCopySize));
    } catch (...) {
      // Unreadable: reported with the damaged ones below.
    }
    if (entry) {
      entry->CopyFile = file;
      entries.append(*entry);
    } else if (damaged) {
      damaged->append(file);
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

QList<TqvRecoveryEntry> TqvRecovery::ClaimOrphans(QStringList *damaged) {
  QList<TqvRecoveryEntry> entries;
  const QDir dir(FFolder);
  const QStringList locks = dir.entryList({QStringLiteral("*") + LockSuffix}, QDir::Files, QDir::Name);
  for (const QString &lockName : locks) {
    const QString folder = dir.filePath(lockName.chopped(LockSuffix.size()));
    if (folder == FOwnFolder || FClaimedFolders.contains(folder)) continue;
    auto lock = std::make_shared<QLockFile>(dir.filePath(lockName));
    lock->setStaleLockTime(0);
    // Taken only when its owner is gone (QLockFile removes a lock whose process is not running).
    if (!lock->tryLock(0)) continue;
    FClaimedFolders.append(folder);
    FClaimedLocks.append(lock);
    ReadCopies(folder, entries, damaged);
  }
  // A folder whose lock file was lost cannot belong to a running program either.
  for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString folder = dir.filePath(sub);
    if (sub == KeptFolderName || folder == FOwnFolder || FClaimedFolders.contains(folder) ||
        QFileInfo::exists(folder + LockSuffix))
      continue;
    FClaimedFolders.append(folder);
    ReadCopies(folder, entries, damaged);
  }
  return entries;
}

void TqvRecovery::Release(const TqvRecoveryEntry &entry) {
  if (!entry.CopyFile.isEmpty()) QFile::remove(entry.CopyFile);
}

QString TqvRecovery::KeptFolder() const {
  return QDir(FFolder).filePath(KeptFolderName);
}

QString TqvRecovery::Keep(const QString &copyFile) {
  const QString kept = KeptFolder();
  if (!QDir().mkpath(kept)) return copyFile;
  // Named after its folder (the start time of the run that wrote it), so that copies of different
  // runs do not meet.
  const QFileInfo info(copyFile);
  const QString base = info.dir().dirName() + QLatin1Char('-') + info.completeBaseName();
  QString target = QDir(kept).filePath(base + CopySuffix);
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = QDir(kept).filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(CopySuffix));
  return QFile::rename(copyFile, target) ? target : copyFile;
}

void TqvRecovery::DiscardClaimed() {
  for (const QString &folder : FClaimedFolders)
    // A copy still there was neither restored nor declined: it stays, to be offered again.
    if (CopiesIn(folder).isEmpty()) QDir(folder).removeRecursively();
  FClaimedFolders.clear();
  for (const auto &lock : FClaimedLocks)
    lock->unlock(); // removes the lock file
  FClaimedLocks.clear();
}

QByteArray TqvRecovery::Serialize(const TqvRecoveryEntry &entry) {
  QJsonArray folds;
  for (int line : entry.CollapsedFolds)
    folds.append(line);
  const QJsonObject object{{QStringLiteral("kind"), Kind},
                           {QStringLiteral("file"), entry.FileName},
                           {QStringLiteral("encoding"), entry.Encoding},
                           {QStringLiteral("line"), entry.CaretLine},
                           {QStringLiteral("column"), entry.CaretColumn},
                           {QStringLiteral("folds"), folds},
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
  TqvRecoveryEntry entry;
  entry.FileName = object.value(QStringLiteral("file")).toString();
  entry.Encoding = object.value(QStringLiteral("encoding")).toString();
  entry.Text = object.value(QStringLiteral("text")).toString();
  // The place in the text is a convenience: odd values read as the start, never as a damaged copy.
  const auto place = [&object](const char *key) {
    const double value = object.value(QLatin1String(key)).toDouble();
    return value >= 0 && value < 1e9 ? int(value) : 0;
  };
  entry.CaretLine = place("line");
  entry.CaretColumn = place("column");
  for (const QJsonValue &fold : object.value(QStringLiteral("folds")).toArray())
    if (fold.isDouble() && fold.toDouble() >= 0 && fold.toDouble() < 1e9)
      entry.CollapsedFolds.append(fold.toInt());
  return entry;
}
