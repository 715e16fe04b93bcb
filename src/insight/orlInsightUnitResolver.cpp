/*
 * Finds the source file of a Pascal unit by name, and the folders its include files come from, for
 * a target CPU, OS and compiler version. The constructor locates the compiler's source tree and
 * compiled units folder. FindUnit first searches the caller's folder and the configured folders,
 * then falls back to a library index that BuildLibrary makes once, under FMutex, by walking the
 * source tree and reading each .ppu header. The index maps lower-cased file names to their paths,
 * units to their main sources and sources to their include folders; when a name matches several
 * paths, Score prefers the target's folders.
 */
#include "insight/orlInsightUnitResolver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Tried in this order by FindInFolder and FindUnit, and matched without regard to case by
// IsPascalSource.
const QStringList &SourceSuffixes() {
  static const QStringList suffixes = {QStringLiteral(".pp"), QStringLiteral(".pas"), QStringLiteral(".p"),
                                       QStringLiteral(".lpr"), QStringLiteral(".dpr")};
  return suffixes;
}

// The packages/ide tree is left out of the library index.
bool IsUnderIde(const QString &path, const QString &root) {
  return path.startsWith(root + QStringLiteral("/packages/ide/")) ||
         path == root + QStringLiteral("/packages/ide");
}

} // namespace

TorlInsightUnitResolver::TorlInsightUnitResolver(const TorlInsightOptions &options,
                                                 const TorlInsightTarget &target)
    : FOptions(options), FTarget(target) {
  // A configured source folder is only cleaned; otherwise one is detected for the target's
  // version.
  FSourceFolder = options.FpcSourceFolder.isEmpty() ? DetectFpcSourceFolder(target.Version)
                                                    : QDir::cleanPath(options.FpcSourceFolder);
  FUnitsFolder = DetectUnitsFolder(target);
}

QString TorlInsightUnitResolver::DetectFpcSourceFolder(const QString &version) {
  // A folder counts only if it has an rtl subfolder. The search runs FPCDIR, then
  // /usr/share/fpcsrc/<version>, then the other folders there in reverse name order, so 3.2.2 is
  // tried before 3.0.4.
  auto valid = [](const QString &folder) {
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/rtl")).isDir();
  };
  const QString fpcdir = qEnvironmentVariable("FPCDIR");
  if (valid(fpcdir)) return QDir::cleanPath(fpcdir);
  const QString debian = QStringLiteral("/usr/share/fpcsrc/") + version;
  if (valid(debian)) return debian;
  QDir share(QStringLiteral("/usr/share/fpcsrc"));
  QStringList versions = share.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
  for (const QString &v : versions)
    if (valid(share.filePath(v))) return share.filePath(v);
  return {};
}

QString TorlInsightUnitResolver::DetectUnitsFolder(const TorlInsightTarget &target) {
  // Units sit in units/<cpu>-<os> under FPCDIR or under a versioned folder of a usual install
  // location, and the first existing one wins; for x86_64 and linux that is units/x86_64-linux.
  const QString triple = target.Cpu + u'-' + target.Os;
  QStringList candidates;
  const QString fpcdir = qEnvironmentVariable("FPCDIR");
  if (!fpcdir.isEmpty()) candidates << fpcdir + QStringLiteral("/units/") + triple;
  for (const char *base :
       {"/usr/lib/x86_64-linux-gnu/fpc/", "/usr/lib/aarch64-linux-gnu/fpc/", "/usr/lib/i386-linux-gnu/fpc/",
        "/usr/lib/fpc/", "/usr/local/lib/fpc/", "/usr/lib64/fpc/"})
    candidates << QLatin1String(base) + target.Version + QStringLiteral("/units/") + triple;
  for (const QString &c : candidates)
    if (QFileInfo(c).isDir()) return c;
  return {};
}

// Reads only the module name and the source list, and gives nothing when either is missing.
// Entries are walked from offset 40 for at most 64 steps, stopping at one that overruns the data,
// has an id other than 1 or 2, holds the sources, or ends the interface.
std::optional<TorlPpuInfo> TorlInsightUnitResolver::ReadPpu(const QByteArray &bytes) {
  // Header: "PPU", three version digits, then fields up to 40 bytes; entries follow as
  // (size: int32, id: byte, number: byte, data).
  if (bytes.size() < 40 || !bytes.startsWith("PPU")) return std::nullopt;
  const bool bigEndian = false;
  auto read32 = [&](qsizetype at) -> qint64 {
    if (at + 4 > bytes.size()) return -1;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    const quint32 v = bigEndian ? (quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3])
                                : (quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0]);
    return qint64(qint32(v));
  };
  TorlPpuInfo info;
  qsizetype at = 40;
  for (int guard = 0; guard < 64 && at + 6 <= bytes.size(); ++guard) {
    const qint64 size = read32(at);
    const uchar id = uchar(bytes[at + 4]);
    const uchar number = uchar(bytes[at + 5]);
    const qsizetype data = at + 6;
    if (size < 0 || data + size > bytes.size() || (id != 1 && id != 2)) break;
    // The length byte and its text must fit inside the entry.
    if (number == 1 && size >= 1) { // module name: a short string
      const int length = uchar(bytes[data]);
      if (length + 1 <= size) info.Module = QString::fromLatin1(bytes.mid(data + 1, length));
    } else if (number == 2) { // source files: (short string, int32 time)*
      // Each record is a length byte, the name and four skipped bytes; a record that would run
      // past the entry ends the list.
      qsizetype p = data;
      while (p < data + size) {
        const int length = uchar(bytes[p]);
        if (p + 1 + length + 4 > data + size) break;
        info.Sources << QString::fromLatin1(bytes.mid(p + 1, length));
        p += 1 + length + 4;
      }
      // Reading stops after the source list.
      break;
    } else if (number == 252) { // end of the interface
      break;
    }
    at = data + size;
  }
  if (info.Module.isEmpty() || info.Sources.isEmpty()) return std::nullopt;
  return info;
}

bool TorlInsightUnitResolver::IsPascalSource(const QString &file) {
  for (const QString &suffix : SourceSuffixes())
    if (file.endsWith(suffix, Qt::CaseInsensitive)) return true;
  return false;
}

bool TorlInsightUnitResolver::IsLibraryFile(const QString &file) const {
  return !FSourceFolder.isEmpty() && file.startsWith(FSourceFolder + u'/');
}

// Only folder segments count, not the file name. The target OS adds 8, unix or the CPU 4, x86 for
// x86_64 or i386 2, inc, objpas or src 1, and another system's folder takes 10 off. The total
// times 100 minus the depth lets shallower paths win ties: for linux on x86_64,
// rtl/linux/x86_64/a.inc scores 12*100-4 = 1196.
int TorlInsightUnitResolver::Score(const QString &path, const QString &root) const {
  const QString relative = path.mid(root.size() + 1);
  const QStringList segments = relative.split(u'/', Qt::SkipEmptyParts);
  const QString os = FTarget.Os.toLower(), cpu = FTarget.Cpu.toLower();
  int score = 0;
  for (int i = 0; i + 1 < segments.size(); ++i) {
    const QString s = segments[i].toLower();
    if (s == os)
      score += 8;
    else if (s == u"unix")
      score += 4;
    else if (s == cpu)
      score += 4;
    else if (s == u"x86" && (cpu == u"x86_64" || cpu == u"i386"))
      score += 2;
    else if (s == u"inc" || s == u"objpas" || s == u"src")
      score += 1;
    else if (FForeignFolders.contains(s))
      score -= 10;
  }
  return score * 100 - int(segments.size());
}

// root only filters the candidates, while scoring is always against the source folder. Equal
// scores go to the path that sorts first, so the choice does not depend on directory order; the
// result is empty when no candidate passes.
QString TorlInsightUnitResolver::BestCandidate(const QStringList &candidates, const QString &root) const {
  QString best;
  int bestScore = INT_MIN;
  for (const QString &c : candidates) {
    if (!root.isEmpty() && !c.startsWith(root + u'/')) continue;
    const int s = Score(c, FSourceFolder);
    if (s > bestScore || (s == bestScore && c < best)) {
      best = c;
      bestScore = s;
    }
  }
  return best;
}

void TorlInsightUnitResolver::BuildLibrary() {
  // Called with FMutex held.
  if (FLibraryBuilt) return;
  FLibraryBuilt = true;
  if (FSourceFolder.isEmpty()) return;
  const QString os = FTarget.Os.toLower(), cpu = FTarget.Cpu.toLower();
  static const QStringList systems = {
      "aix",     "amicommon", "amiga",      "android", "aros",    "atari",      "beos",    "bsd",
      "darwin",  "dragonfly", "embedded",   "emx",     "freebsd", "freertos",   "gba",     "go32v2",
      "haiku",   "java",      "jvm",        "linux",   "macos",   "macosx",     "morphos", "msdos",
      "msxdos",  "nativent",  "nds",        "netbsd",  "netware", "netwlibc",   "openbsd", "os2",
      "palmos",  "qnx",       "sinclairql", "solaris", "symbian", "wasi",       "watcom",  "wii",
      "win",     "win16",     "win32",      "win64",   "wince",   "zxspectrum", "i386",    "x86_64",
      "arm",     "aarch64",   "avr",        "m68k",    "mips",    "mipsel",     "powerpc", "powerpc64",
      "riscv32", "riscv64",   "sparc",      "sparc64", "i8086",   "xtensa",     "z80",     "wasm32",
      "jvm",     "ios",       "iphonesim"};
  // Every listed system or CPU name other than the target's OS and CPU becomes foreign, except bsd
  // for an OS ending in bsd.
  for (const QString &s : systems)
    if (s != os && s != cpu && !(s == u"bsd" && os.endsWith(u"bsd")) && !(s == u"unix")) FForeignFolders << s;
  if (os != u"win32" && os != u"win64" && os != u"wince")
    FForeignFolders << QStringLiteral("windows") << QStringLiteral("winunits");

  // FFileNames maps each lower-cased file name under rtl and packages to all its paths; the Pascal
  // sources among them are also kept in a list, sorted afterwards.
  for (const char *top : {"rtl", "packages"}) {
    QDirIterator it(FSourceFolder + u'/' + QLatin1String(top), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (IsUnderIde(path, FSourceFolder)) continue;
      FFileNames[it.fileName().toLower()] << path;
      if (IsPascalSource(path)) FLibraryFiles << path;
    }
  }
  std::sort(FLibraryFiles.begin(), FLibraryFiles.end());
  const QString rtl = FSourceFolder + QStringLiteral("/rtl");
  // These rtl folders, where they exist, are the last include folders of any library file.
  for (const QString &sub :
       {os, QStringLiteral("unix"), cpu, QStringLiteral("x86"), QStringLiteral("inc"),
        QStringLiteral("objpas"), QStringLiteral("objpas/sysutils"), QStringLiteral("objpas/classes")})
    if (QFileInfo(rtl + u'/' + sub).isDir()) FDefaultIncludes << rtl + u'/' + sub;

  if (FUnitsFolder.isEmpty()) return;
  // Only the first 64 KiB of each compiled unit is read. Its first source is the unit's main file,
  // looked for in the ppu's own package (rtl, or packages/ with the ppu's folder name) and then
  // anywhere.
  QDirIterator ppus(FUnitsFolder, {QStringLiteral("*.ppu")}, QDir::Files, QDirIterator::Subdirectories);
  while (ppus.hasNext()) {
    const QString ppuPath = ppus.next();
    QFile file(ppuPath);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const std::optional<TorlPpuInfo> info = ReadPpu(file.read(64 * 1024));
    if (!info) continue;
    const QString package = QFileInfo(ppuPath).dir().dirName();
    QString root = package == u"rtl" ? rtl : FSourceFolder + QStringLiteral("/packages/") + package;
    if (!QFileInfo(root).isDir()) root.clear();
    const QStringList &mainCandidates = FFileNames.value(info->Sources.first().toLower());
    QString source = BestCandidate(mainCandidates, root);
    if (source.isEmpty()) source = BestCandidate(mainCandidates, QString());
    if (source.isEmpty()) continue;
    FLibraryUnits.insert(info->Module.toLower(), source);
    QStringList folders;
    const QString sourceRoot = root.isEmpty() ? FSourceFolder : root;
    // The remaining sources are include files; their folders, without duplicates, become the
    // include folders for the main source's path, looked for in the unit's package, then the rtl,
    // then anywhere.
    for (qsizetype i = 1; i < info->Sources.size(); ++i) {
      const QStringList &candidates = FFileNames.value(info->Sources[i].toLower());
      // Include files are near their unit: the same package or the rtl first.
      QString found = BestCandidate(candidates, sourceRoot);
      if (found.isEmpty()) found = BestCandidate(candidates, rtl);
      if (found.isEmpty()) found = BestCandidate(candidates, QString());
      const QString folder = QFileInfo(found).absolutePath();
      if (!found.isEmpty() && !folders.contains(folder)) folders << folder;
    }
    FLibraryIncludes.insert(source, folders);
  }
}

// Each suffix is tried with the name as written, then lower-cased, so Foo looks for Foo.pp,
// foo.pp, Foo.pas and so on.
QString TorlInsightUnitResolver::FindInFolder(const QString &folder, const QString &name) const {
  if (folder.isEmpty()) return {};
  for (const QString &suffix : SourceSuffixes()) {
    for (const QString &candidate : {name + suffix, name.toLower() + suffix}) {
      const QFileInfo info(folder + u'/' + candidate);
      if (info.isFile()) return QDir::cleanPath(info.absoluteFilePath());
    }
  }
  return {};
}

// Results are cached per calling folder and lower-cased name, empty ones too, so a missing unit is
// not searched again. The order is the caller's folder, the root folder, the unit folders, the
// compiled units' sources, then the best-scoring library source with any Pascal suffix.
QString TorlInsightUnitResolver::FindUnit(const QString &name, const QString &fromFile) {
  if (name.isEmpty()) return {};
  const QString fromFolder = QFileInfo(fromFile).absolutePath();
  const QString key = fromFolder + u'|' + name.toLower();
  QMutexLocker lock(&FMutex);
  const auto cached = FFound.constFind(key);
  if (cached != FFound.constEnd()) return *cached;
  QString found;
  QStringList folders{fromFolder};
  if (!FOptions.RootFolder.isEmpty()) folders << FOptions.RootFolder;
  folders << FOptions.UnitFolders;
  for (const QString &folder : folders) {
    found = FindInFolder(folder, name);
    if (!found.isEmpty()) break;
  }
  if (found.isEmpty()) {
    BuildLibrary();
    found = FLibraryUnits.value(name.toLower());
    if (found.isEmpty()) {
      // No compiled unit for it: the best-placed source of that name.
      QStringList candidates;
      for (const QString &suffix : SourceSuffixes())
        candidates << FFileNames.value(name.toLower() + suffix);
      found = BestCandidate(candidates, QString());
    }
  }
  FFound.insert(key, found);
  return found;
}

// Configured include folders come first; a library file adds its unit's folders from the ppu
// index, any inc and src folders beside it, and the default rtl folders.
QStringList TorlInsightUnitResolver::IncludeFoldersFor(const QString &file) {
  QStringList folders = FOptions.IncludeFolders;
  if (IsLibraryFile(file)) {
    QMutexLocker lock(&FMutex);
    BuildLibrary();
    const auto it = FLibraryIncludes.constFind(file);
    if (it != FLibraryIncludes.constEnd()) folders << *it;
    // The library's own sources include from the folders its build names with -Fi.
    const QString folder = QFileInfo(file).absolutePath();
    for (const char *sub : {"/inc", "/src", "/src/inc", "/../inc"})
      if (QFileInfo(folder + QLatin1String(sub)).isDir())
        folders << QDir::cleanPath(folder + QLatin1String(sub));
    folders << FDefaultIncludes;
  }
  return folders;
}

// Builds the index on first use and returns its sorted list of library sources.
QStringList TorlInsightUnitResolver::LibraryFiles() {
  QMutexLocker lock(&FMutex);
  BuildLibrary();
  return FLibraryFiles;
}
