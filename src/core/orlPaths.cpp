/*
 * Derives file names from a path and picks the folders the program writes to. ChooseDataFolder
 * uses IsInstalledCopy and IsFolderWritable to choose between a portable copy's own folder and the
 * user's configuration folder, and each folder it answers ends with a separator.
 * ProvideRuntimeFolder does its work only on Unix hosts: it creates or reuses a private folder
 * under the temp folder and publishes it through XDG_RUNTIME_DIR. Elsewhere it answers an empty
 * string.
 */
#include "core/orlPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString ChangeFileExt(const QString &path, const QString &newExtension) {
  const qsizetype nameStart = path.lastIndexOf(QDir::separator()) + 1;
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/')) + 1;
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot before the file name's start belongs to a folder, so the extension is appended:
  // "dir.v2/file" with ".ini" gives "dir.v2/file.ini", while "a/b.txt" gives "a/b.ini". No dot at
  // all (-1) also appends.
  if (dot < std::max(nameStart, slash)) return path + newExtension;
  return path.left(dot) + newExtension;
}

QString IncludeTrailingPathDelimiter(const QString &path) {
  if (path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator())) return path;
  return path + QDir::separator();
}

QString ExtractFilePath(const QString &path) {
  // Both '/' and the host separator count, and the cut falls after whichever comes last:
  // "a/b/c.txt" gives "a/b/", and a bare name gives an empty string.
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator()));
  return cut < 0 ? QString() : path.left(cut + 1);
}

bool IsFolderWritable(const QString &folder) {
  if (!QFileInfo(folder).isDir()) return false;
  // The probe file is removed when it goes out of scope, so the test leaves nothing behind.
  QTemporaryFile probe(IncludeTrailingPathDelimiter(folder) + QStringLiteral(".write-probe-XXXXXX"));
  return probe.open();
}

bool IsInstalledCopy(const QString &applicationFolder, const TorlProgramIdentity &identity) {
  // An empty MetainfoFile means no copy ever counts as installed; otherwise the file is looked for
  // relative to the executable's folder, as in "/usr/bin/../share/metainfo/".
  return !identity.MetainfoFile.isEmpty() &&
         QFileInfo::exists(IncludeTrailingPathDelimiter(applicationFolder) +
                           QStringLiteral("../share/metainfo/") + identity.MetainfoFile);
}

QString ChooseDataFolder(const QString &applicationFolder, const TorlProgramIdentity &identity) {
  if (!IsInstalledCopy(applicationFolder, identity) && IsFolderWritable(applicationFolder))
    return IncludeTrailingPathDelimiter(applicationFolder);
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  const QString folder = QDir(base).filePath(identity.FolderName);
  QDir().mkpath(folder);
  return IncludeTrailingPathDelimiter(QDir::toNativeSeparators(folder));
}

QString ProvideRuntimeFolder(const TorlProgramIdentity &identity) {
#ifdef Q_OS_UNIX
  // A value that is already set is left untouched and reported as an empty string.
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return QString();
  const uid_t uid = getuid();
  auto isPrivateFolder = [uid](const QByteArray &path) {
    struct stat st;
    // lstat does not follow links, so a symbolic link at that name fails S_ISDIR and is refused.
    // The mode must be exactly 0700, with no extra bits.
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 07777) == 0700;
  };
  const QByteArray base = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + identity.RuntimePrefix) +
                          QByteArray::number(uid);
  QByteArray folder;
  if (mkdir(base.constData(), 0700) == 0) {
    chmod(base.constData(), 0700); // whatever the umask took away
    folder = base;
  } else if (errno == EEXIST && isPrivateFolder(base)) {
    folder = base;
  } else {
    // mkdtemp fills in the six X's and creates the folder with mode 0700; the result is checked
    // like the reused one.
    QByteArray fresh = base + "-XXXXXX";
    if (mkdtemp(fresh.data()) && isPrivateFolder(fresh)) folder = fresh;
  }
  if (folder.isEmpty()) return QString();
  // The folder is published through the environment, where Qt reads it.
  qputenv("XDG_RUNTIME_DIR", folder);
  return QFile::decodeName(folder);
#else
  Q_UNUSED(identity);
  return QString();
#endif
}
