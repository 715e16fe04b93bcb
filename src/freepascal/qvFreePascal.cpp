/*
 * Helpers for finding and using the Free Pascal compiler: extension tests for Pascal files,
 * switch-line handling, default release switches and compiler discovery. Discovery chains
 * FindFreePascalRoot, FindFreePascalVersionFolder and FreePascalTargetBinFolder into one candidate
 * path under a file-system root. It then falls back to a search of the executable path. Switch
 * lines are kept with a leading space, the form DefaultReleaseSwitches builds and JoinSwitches
 * produces.
 */
#include "freepascal/qvFreePascal.h"

#include "core/orlPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

// Only the file name counts, from its last dot, dot included. For example, "unit.tar.PAS" gives
// ".PAS", which matches ".pas" without case. "a.b/c" gives no extension, and ".pas" alone counts
// as the extension ".pas".
bool HasExtension(const QString &fileName, const QStringList &extensions) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  const QString extension = name.mid(dot);
  for (const QString &e : extensions)
    if (extension.compare(e, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool IsPascalProgramFile(const QString &fileName) {
  static const QStringList extensions = {QStringLiteral(".pp"), QStringLiteral(".lpr"),
                                         QStringLiteral(".qpr"), QStringLiteral(".dpr")};
  return HasExtension(fileName, extensions);
}

// Program extensions count as sources too.
bool IsPascalSourceFile(const QString &fileName) {
  static const QStringList extensions = {QStringLiteral(".pas"), QStringLiteral(".p"),
                                         QStringLiteral(".inc")};
  return IsPascalProgramFile(fileName) || HasExtension(fileName, extensions);
}

// Each line is trimmed and gets one space in front, so a non-empty result starts with a space. For
// example, {" -O2 ", "-Xs"} gives " -O2 -Xs". An empty line adds a lone space, and an empty list
// gives an empty string.
QString JoinSwitches(const QStringList &lines) {
  QString result;
  for (const QString &line : lines)
    result += QLatin1Char(' ') + line.trimmed();
  return result;
}

namespace {

QString DefaultFileSystemRoot() {
#ifdef Q_OS_WIN
  return QDir::rootPath(); // the current drive, like a path without drive letter
#else
  return QStringLiteral("/");
#endif
}

bool IsFolder(const QString &path) {
  return QFileInfo(path).isDir();
}

} // namespace

// The candidates are tried in order under the root, which gets a trailing delimiter. The first
// existing folder is returned with a trailing separator, or an empty string when none exists.
QString FindFreePascalRoot(const QString &fileSystemRoot) {
  const QString root =
      IncludeTrailingPathDelimiter(fileSystemRoot.isEmpty() ? DefaultFileSystemRoot() : fileSystemRoot);
  const QString sep = QDir::separator();
  const QStringList candidates = {QStringLiteral("fpc"), QStringLiteral("freepascal"), QStringLiteral("fp"),
                                  QStringLiteral("lazarus") + sep + QStringLiteral("fpc")};
  for (const QString &candidate : candidates) {
    const QString folder = root + candidate + sep;
    if (IsFolder(folder)) return folder;
  }
  return QString();
}

// Only majors 0 to 2 with single-digit minor and patch are tried, highest first. With 2.6.0 and
// 2.6.4 present, 2.6.4 is returned.
QString FindFreePascalVersionFolder(const QString &root) {
  for (int major = 2; major >= 0; --major)
    for (int minor = 9; minor >= 0; --minor)
      for (int patch = 9; patch >= 0; --patch) {
        const QString folder =
            root + QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch) + QDir::separator();
        if (IsFolder(folder)) return folder;
      }
  return QString();
}

// Gives a relative path. For example, a 64-bit x86 Linux build, where Qt reports "x86_64", gives
// "bin/x86_64-linux/". Windows builds always give the i386-win32 folder.
QString FreePascalTargetBinFolder() {
  const QString sep = QDir::separator();
#ifdef Q_OS_WIN
  return QStringLiteral("bin") + sep + QStringLiteral("i386-win32") + sep;
#else
  // The compiler names its targets <cpu>-<os>; Qt's names differ for a few CPUs.
  QString cpu = QSysInfo::buildCpuArchitecture();
  if (cpu == QLatin1String("arm64"))
    cpu = QStringLiteral("aarch64");
  else if (cpu == QLatin1String("power64"))
    cpu = QStringLiteral("powerpc64");
#if defined(Q_OS_MACOS)
  const QString os = QStringLiteral("darwin");
#elif defined(Q_OS_FREEBSD)
  const QString os = QStringLiteral("freebsd");
#else
  const QString os = QStringLiteral("linux");
#endif
  return QStringLiteral("bin") + sep + cpu + QLatin1Char('-') + os + sep;
#endif
}

// path is set only on success and left unchanged when the answer is false.
bool FindFreePascalCompiler(QString &path, const QString &fileSystemRoot) {
  try {
    // Each step falls back to the working folder when the one before finds nothing.
    const QString candidate = FindFreePascalVersionFolder(FindFreePascalRoot(fileSystemRoot)) +
                              FreePascalTargetBinFolder() + FreePascalCompilerFileName();
    const QFileInfo info(candidate);
    if (info.isFile()) {
      // Made absolute because the candidate is relative when the earlier steps found no folder.
      path = QDir::toNativeSeparators(info.absoluteFilePath());
      return true;
    }
    const QString onPath = QStandardPaths::findExecutable(FreePascalCompilerFileName());
    if (!onPath.isEmpty()) {
      path = QDir::toNativeSeparators(onPath);
      return true;
    }
  } catch (...) {
    // Discovery answers yes or no; nothing it meets on the way is the user's concern.
  }
  return false;
}

// Gives the size in bytes as decimal text, or "0" for a missing path or a folder.
QString FileSizeText(const QString &fileName) {
  const QFileInfo info(fileName);
  return info.isFile() ? QString::number(info.size()) : QStringLiteral("0");
}

QString FreePascalCompilerFileName() {
#ifdef Q_OS_WIN
  return QStringLiteral("fpc.exe");
#else
  return QStringLiteral("fpc");
#endif
}

// Each switch gets a space in front, the stored line form that EditMode also writes.
QStringList DefaultReleaseSwitches() {
#ifdef Q_OS_WIN
  const QStringList switches = {"-TWin32", "-Mdelphi", "-Sg",         "-Si",     "-Sh", "-Sc", "-O2",
                                "-Os",     "-Cp386",   "-OpPENTIUM3", "-Rintel", "-WN", "-XX", "-Xs"};
#else
  // -TWin32, -Cp386, -OpPENTIUM3 and -WN name a 32-bit Windows target that a native compiler refuses.
  const QStringList switches = {"-Mdelphi", "-Sg", "-Si",     "-Sh", "-Sc",
                                "-O2",      "-Os", "-Rintel", "-XX", "-Xs"};
#endif
  QStringList lines;
  for (const QString &s : switches)
    lines.append(QLatin1Char(' ') + s);
  return lines;
}

// Paths are compared with case and a forward slash. For example, an FPCDIR of "/opt/fpc/" cleans
// to "/opt/fpc", which matches "/opt/fpc/rtl/x.pp" but not "/opt/fpcx/y.pp".
bool IsLibrarySource(const QString &file) {
  const QString fpcDir = qEnvironmentVariable("FPCDIR");
  return file.startsWith(QLatin1String("/usr/share/fpcsrc/")) ||
         (!fpcDir.isEmpty() && file.startsWith(QDir::cleanPath(fpcDir) + u'/'));
}
