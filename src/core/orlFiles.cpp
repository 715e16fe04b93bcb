/*
 * Reads and writes whole files and turns each failure into an EFileError that names the file with
 * native separators. Large reads go into one buffer of the file's size that is advised for huge
 * pages. Writes go through QSaveFile, so the old file stays in place until the new copy is
 * committed. RemoveSaveLeftovers clears away the temporary copies that such saves can leave
 * behind.
 */
#include "core/orlFiles.h"

#include "core/orlException.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>
#include <sys/mman.h>

namespace {
// Files of at least this size (8 MB) take the single-buffer path; smaller ones use readAll.
constexpr qint64 LargeReadSize = 8 * 1024 * 1024;

// Asks for transparent huge pages over the whole 2 MB pages inside [data, data + size); a refusal
// changes nothing.
void AdviseHugePages(char *data, qint64 size) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t huge = 2 * 1024 * 1024;
  // The start is rounded up and the end rounded down to 2 MB boundaries. For example, a buffer at
  // 0x100000 of 8 MB gives begin 0x200000 and end 0x800000, so 6 MB is advised.
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(huge - 1);
  // A buffer that holds no whole huge page skips the call.
  if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
  Q_UNUSED(data);
  Q_UNUSED(size);
#endif
}
} // namespace

QByteArray ReadFileBytes(const QString &fileName, qint64 maxSize) {
  QFile file(fileName);
  const QString name = QDir::toNativeSeparators(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file.errorString()));
  if (maxSize >= 0 && file.size() > maxSize)
    throw EFileError(QStringLiteral("Cannot open file \"%1\". The file is too large (%2 bytes).")
                         .arg(name)
                         .arg(file.size()));
  QByteArray bytes;
  const qint64 size = file.size();
  if (size >= LargeReadSize) {
    // One buffer of the file's size, backed by huge pages where the system allows: filling tens of
    // megabytes page by page costs more than reading them.
    bytes = QByteArray(size, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), size);
    qint64 done = 0;
    while (done < size) {
      // read may return less than asked, so the loop runs until the size is filled; a result of 0
      // or -1 stops it, and the buffer is cut to what arrived.
      const qint64 got = file.read(bytes.data() + done, size - done);
      if (got <= 0) break;
      done += got;
    }
    bytes.truncate(done);
    // Grown while being read: the rest comes as it is now.
    if (done == size && file.error() == QFileDevice::NoError) bytes += file.readAll();
  } else {
    bytes = file.readAll();
  }
  // Covers both paths. A short read fails only when it set an error, so a file that shrank while
  // being read comes back with its shorter contents.
  if (file.error() != QFileDevice::NoError)
    throw EFileError(QStringLiteral("Cannot read file \"%1\". %2").arg(name, file.errorString()));
  return bytes;
}

void WriteFileBytes(const QString &fileName, const QByteArray &bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
  // A partial write or a failed commit leaves the target as it was, because the uncommitted
  // QSaveFile copy is discarded.
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw EFileError(QStringLiteral("Cannot write file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

int RemoveSaveLeftovers(const QString &fileName) {
  const QFileInfo target(fileName);
  const QString prefix = target.fileName() + QLatin1Char('.');
  auto isLeftoverName = [&prefix](const QString &name) {
    // The name must be the prefix plus exactly six characters, for example "ide.ini.Ab3x9Q" for
    // "ide.ini".
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) return false;
    bool onlyLowerCase = true;
    for (const QChar c : QStringView(name).mid(prefix.size())) {
      const char16_t u = c.unicode();
      const bool lower = u >= u'a' && u <= u'z';
      if (!lower && !(u >= u'A' && u <= u'Z') && !(u >= u'0' && u <= u'9')) return false;
      onlyLowerCase = onlyLowerCase && lower;
    }
    // Digits count as not lower-case, so "ide.ini.abc123" is removed while "ide.ini.backup" is
    // kept.
    return !onlyLowerCase;
  };
  int removed = 0;
  // Symbolic links are never followed or removed.
  QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
  while (it.hasNext()) {
    it.next();
    if (!isLeftoverName(it.fileName())) continue;
    const QFileInfo leftover = it.fileInfo();
    if (leftover.isSymLink() || !leftover.isFile()) continue;
    // A file that cannot be removed is skipped and not counted.
    if (QFile::remove(leftover.absoluteFilePath())) ++removed;
  }
  return removed;
}
