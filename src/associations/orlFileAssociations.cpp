/*
 * Works out the names an association needs (program identifier, desktop file ID, MIME type, Exec
 * value) and writes or removes the association for the current platform. Every public entry point
 * first passes the extension through NormalizedExtension, and an empty result stops it. On a
 * freedesktop system registering writes an own MIME package only when no type is known or the
 * known one is already our own. It then writes the desktop entry, edits the list lines of
 * mimeapps.list and runs the cache tools. On Windows the same facts go to keys under
 * HKEY_CLASSES_ROOT, and the shell is told afterwards.
 */
#include "associations/orlFileAssociations.h"

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "core/orlIniFile.h"
#include "core/orlPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QSettings>
#include <shlobj.h>
#include <windows.h>
#endif

// Helpers marked [[maybe_unused]] serve the freedesktop form only; the Windows build has no use for them.
namespace {
// Section names of mimeapps.list. Registering adds to the first two and takes the desktop ID out
// of the third, so an earlier removal by the user does not keep hiding the entry.
const QString DefaultsSection = QStringLiteral("Default Applications");
const QString AddedSection = QStringLiteral("Added Associations");
const QString RemovedSection = QStringLiteral("Removed Associations");

// Characters that would make the extension a path, a glob or a broken line in the files we write.
bool IsUsableExtension(const QString &extension) {
  // The extension arrives here with its dot, so a bare "." (size 1) is refused.
  if (extension.size() < 2) return false;
  for (const QChar c : extension)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSpace() || QStringLiteral("/\\*?[]=;\"").contains(c))
      return false;
  return true;
}

// The extension with its leading dot, or empty when it cannot be registered.
QString NormalizedExtension(const QString &extension) {
  if (extension.isEmpty()) return {};
  // "pas" and ".pas" both give ".pas".
  const QString dotted = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
  return IsUsableExtension(dotted) ? dotted : QString();
}

QString BaseName(const QString &executablePath) {
  // Only the file name counts, so two executables of the same name in different folders share
  // every identifier.
  return ChangeFileExt(QFileInfo(executablePath).fileName(), QString());
}

// A desktop file ID may hold letters, digits, "_", "-" and "."; anything else becomes "_".
QString DesktopIdPart(const QString &text) {
  QString result;
  for (const QChar c : text) {
    // An ASCII-only test: a non-ASCII letter such as "é" becomes "_" as well.
    const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                       c == QLatin1Char('-') || c == QLatin1Char('.');
    result += plain ? c : QLatin1Char('_');
  }
  return result;
}

QString OwnMimeType(const QString &dottedExtension, const QString &executablePath) {
  // "/opt/Quorvel" with ".pas" gives "application/x-quorvel-pas": the dot is dropped and both
  // parts are sanitized and lowercased.
  return QStringLiteral("application/x-%1-%2")
      .arg(DesktopIdPart(BaseName(executablePath)).toLower(),
           DesktopIdPart(dottedExtension.mid(1)).toLower());
}

[[maybe_unused]] QString ApplicationsFolder() {
  return QDir(UserDataHome()).filePath(QStringLiteral("applications"));
}
[[maybe_unused]] QString UserMimeFolder() {
  return QDir(UserDataHome()).filePath(QStringLiteral("mime"));
}
[[maybe_unused]] QString MimeAppsList() {
  return QDir(UserConfigHome()).filePath(QStringLiteral("mimeapps.list"));
}

[[maybe_unused]] QString OwnMimePackage(const QString &dottedExtension, const QString &executablePath) {
  // The package is named after the desktop ID with ".xml" in place of ".desktop", e.g.
  // "packages/quorvel.pas.xml", so each extension has its own package.
  return QDir(UserMimeFolder())
      .filePath(QStringLiteral("packages/") +
                FileAssociationDesktopId(dottedExtension, executablePath)
                    .replace(QStringLiteral(".desktop"), QStringLiteral(".xml")));
}

// The data folders searched for the shared MIME database, the user's first.
QStringList DataFolders() {
  // The user's folder comes first so its types win. An unset or empty XDG_DATA_DIRS falls back to
  // the usual system folders.
  QStringList folders{UserDataHome()};
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share/:/usr/share/");
  for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    folders.append(dir);
  return folders;
}

// The type of the simple glob "*<extension>" in a globs2 file (lines "weight:type:glob[:flags]"),
// the heaviest one when several match; empty when none does.
QString LookUpGlob(const QString &globsFile, const QString &dottedExtension) {
  QFile file(globsFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString wanted = QLatin1Char('*') + dottedExtension;
  QString found;
  int foundWeight = -1;
  while (!file.atEnd()) {
    // Each read is bounded to 64 KiB, so an overlong line cannot make one read grow without limit.
    const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList fields = line.split(QLatin1Char(':'));
    if (fields.size() < 3) continue;
    // Only a flags field holding "cs" makes the glob case-sensitive. "50:text/x-pascal:*.pas"
    // therefore also matches ".PAS".
    const bool caseSensitive =
        fields.size() > 3 && fields.at(3).split(QLatin1Char(',')).contains(QStringLiteral("cs"));
    if (fields.at(2).compare(wanted, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const int weight = fields.at(0).toInt(&ok);
    // Strictly heavier only: among equal weights the first matching line in the file is kept, and
    // a weight that is not a number is skipped.
    if (ok && weight > foundWeight) {
      found = fields.at(1);
      foundWeight = weight;
    }
  }
  return found;
}

QString KnownMimeType(const QString &dottedExtension) {
  // The first folder with any match decides, so a type in the user's globs2 beats a heavier one in
  // a system folder.
  for (const QString &folder : DataFolders()) {
    const QString type = LookUpGlob(QDir(folder).filePath(QStringLiteral("mime/globs2")), dottedExtension);
    if (!type.isEmpty()) return type;
  }
  return {};
}

// Runs a desktop database tool when the system has it; these only refresh caches, so a missing or
// failing tool does not fail the registration.
[[maybe_unused]] void RunTool(const QString &name, const QString &folder) {
  const QString program = QStandardPaths::findExecutable(name);
  if (program.isEmpty() || !QFileInfo(folder).isDir()) return;
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program, {folder});
  // Allows the tool a minute before killing it. The final wait collects a killed process and
  // returns at once when the start failed.
  if (process.waitForStarted() && !process.waitForFinished(60000)) process.kill();
  process.waitForFinished();
}

// A string value of a desktop entry, escaped by the Desktop Entry rules.
QString EscapeDesktopString(const QString &text) {
  QString result;
  for (const QChar c : text) {
    // Only backslash, newline, tab and carriage return are escaped; every other character is
    // copied as it is.
    if (c == QLatin1Char('\\'))
      result += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n'))
      result += QStringLiteral("\\n");
    else if (c == QLatin1Char('\t'))
      result += QStringLiteral("\\t");
    else if (c == QLatin1Char('\r'))
      result += QStringLiteral("\\r");
    else
      result += c;
  }
  return result;
}

[[maybe_unused]] QString DesktopEntry(const QString &dottedExtension, const QString &executablePath,
                                      const QString &mimeType) {
  const QString base = BaseName(executablePath);
  QString text;
  text += QStringLiteral("[Desktop Entry]\n");
  text += QStringLiteral("Type=Application\n");
  text += QStringLiteral("Version=1.0\n");
  text += QStringLiteral("Name=%1\n").arg(EscapeDesktopString(base));
  text += QStringLiteral("Comment=Opens %1 files\n").arg(EscapeDesktopString(dottedExtension));
  // DesktopEntryExec has already applied the string escaping, so the value is inserted without a
  // second pass.
  text += QStringLiteral("Exec=%1\n").arg(DesktopEntryExec(executablePath));
  text += QStringLiteral("Icon=%1\n").arg(EscapeDesktopString(base.toLower()));
  text += QStringLiteral("Terminal=false\n");
  // The entry serves the association only; the menu entry is the installed one.
  text += QStringLiteral("NoDisplay=true\n");
  // The key holds a list, hence the closing semicolon after the one type.
  text += QStringLiteral("MimeType=%1;\n").arg(mimeType);
  return text;
}

[[maybe_unused]] QByteArray MimePackage(const QString &dottedExtension, const QString &mimeType) {
  // The glob is lowercased, so the package matches the extension as the freedesktop database
  // matches lowercase globs, and it is escaped for the XML attribute.
  const QString glob = (QLatin1Char('*') + dottedExtension.toLower()).toHtmlEscaped();
  QString text;
  text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  text += QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
  text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(mimeType.toHtmlEscaped());
  text += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
  // The comment shows the extension without its dot in capitals: ".pas" gives "PAS file".
  text += QStringLiteral("    <comment>%1 file</comment>\n")
              .arg(dottedExtension.mid(1).toUpper().toHtmlEscaped());
  text += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(glob);
  text += QStringLiteral("  </mime-type>\n");
  text += QStringLiteral("</mime-info>\n");
  return text.toUtf8();
}

[[maybe_unused]] QStringList ListValue(const TorlIniFile &ini, const QString &section, const QString &key) {
  // Skipping empty parts keeps the closing ";" of a list line from producing an empty ID.
  return ini.ReadString(section, key, QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

[[maybe_unused]] void WriteList(TorlIniFile &ini, const QString &section, const QString &key,
                                const QStringList &ids) {
  // An emptied list removes its key instead of leaving an empty value behind.
  if (ids.isEmpty())
    ini.DeleteKey(section, key);
  else
    ini.WriteString(section, key, ids.join(QLatin1Char(';')) + QLatin1Char(';'));
}

// Puts the desktop ID into a list line of mimeapps.list: first, or last, keeping the others.
[[maybe_unused]] void AddToList(TorlIniFile &ini, const QString &section, const QString &key,
                                const QString &id, bool first) {
  QStringList ids = ListValue(ini, section, key);
  if (first) {
    // When the ID already leads, nothing is written. Otherwise every copy is taken out before it
    // is prepended, so "a;me;b;" becomes "me;a;b;".
    if (ids.value(0) == id) return;
    ids.removeAll(id);
    ids.prepend(id);
  } else {
    if (ids.contains(id)) return;
    ids.append(id);
  }
  WriteList(ini, section, key, ids);
}

[[maybe_unused]] void RemoveFromList(TorlIniFile &ini, const QString &section, const QString &key,
                                     const QString &id) {
  // A missing key, or a list without the ID, causes no write at all.
  if (!ini.ValueExists(section, key)) return;
  QStringList ids = ListValue(ini, section, key);
  if (ids.removeAll(id) == 0) return;
  WriteList(ini, section, key, ids);
}

[[maybe_unused]] void MakeFolder(const QString &folder) {
  // mkpath also succeeds when the folder already exists, so only a real failure throws.
  if (!QDir().mkpath(folder))
    throw EFileError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
}

// The nearest entry on the way up that exists, when it is a folder (a file in the way means the
// folder can never be made).
[[maybe_unused]] QString ExistingAncestor(QString folder) {
  // Climbs until something exists. Reaching the root, whose parent is itself, without a match
  // gives empty.
  while (!QFileInfo::exists(folder)) {
    const QString parent = QFileInfo(folder).path();
    if (parent == folder) return {};
    folder = parent;
  }
  return QFileInfo(folder).isDir() ? folder : QString();
}

[[maybe_unused]] bool CanWriteIn(const QString &folder) {
  const QString existing = ExistingAncestor(folder);
  // A folder not yet made counts as writable when its nearest existing ancestor is a folder that
  // IsFolderWritable accepts.
  return !existing.isEmpty() && IsFolderWritable(existing);
}
} // namespace

QString UserDataHome() {
  const QString home = qEnvironmentVariable("XDG_DATA_HOME");
  return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

QString UserConfigHome() {
  const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home;
}

// "pas" with "/usr/bin/quorvel" gives "quorvel.pas".
QString FileAssociationProgramId(const QString &extension, const QString &executablePath) {
  const QString dotted = NormalizedExtension(extension);
  return dotted.isEmpty() ? QString() : BaseName(executablePath) + dotted;
}

QString FileAssociationDesktopId(const QString &extension, const QString &executablePath) {
  const QString id = FileAssociationProgramId(extension, executablePath);
  // The sanitizing keeps the dots, so "quorvel.pas" becomes "quorvel.pas.desktop".
  return id.isEmpty() ? QString() : DesktopIdPart(id) + QStringLiteral(".desktop");
}

QString FileAssociationMimeType(const QString &extension, const QString &executablePath) {
  const QString dotted = NormalizedExtension(extension);
  if (dotted.isEmpty()) return {};
  const QString known = KnownMimeType(dotted);
  return known.isEmpty() ? OwnMimeType(dotted, executablePath) : known;
}

// Example: "/opt/a$b/q" becomes "/opt/a\$b/q" inside quotes. The string escaping then doubles that
// backslash, giving "/opt/a\\$b/q" in quotes followed by " %f".
QString DesktopEntryExec(const QString &executablePath) {
  // Inside a quoted argument '"', '`', '$' and '\' take a backslash; a literal '%' is doubled.
  // The whole value is then a string value, whose own escaping doubles every backslash again.
  QString quoted;
  for (const QChar c : executablePath) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    else if (c == QLatin1Char('%'))
      quoted += QLatin1Char('%');
    quoted += c;
  }
  return EscapeDesktopString(QLatin1Char('"') + quoted + QLatin1Char('"')) + QStringLiteral(" %f");
}

#ifdef Q_OS_WIN
// Windows keeps associations in the classes root of the registry.
namespace {
QString QuotedPath(const QString &executablePath) {
  return QLatin1Char('"') + QDir::toNativeSeparators(executablePath) + QLatin1Char('"');
}

void NotifyShell() {
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
} // namespace

bool RegisterFileAssociation(const QString &extension, const QString &executablePath, bool setAsDefault,
                             bool addToOpenWith) {
  const QString dotted = NormalizedExtension(extension);
  // An empty executable path is refused along with an unusable extension, before any key is
  // touched.
  if (dotted.isEmpty() || executablePath.isEmpty()) return false;
  const QString base = BaseName(executablePath);
  const QString programId = base + dotted;
  bool ok = false;
  {
    // The settings object lives in its own block so it is synced and closed before the shell is
    // notified.
    QSettings classes(QStringLiteral("HKEY_CLASSES_ROOT"), QSettings::NativeFormat);
    // In the native format the key name "Default" addresses a key's default value, here the
    // extension's default program identifier.
    if (setAsDefault) classes.setValue(dotted + QStringLiteral("/Default"), programId);
    if (addToOpenWith)
      classes.setValue(dotted + QStringLiteral("/OpenWithProgIds/") + programId, QByteArray());
    classes.setValue(programId + QStringLiteral("/DefaultIcon/Default"),
                     QuotedPath(executablePath) + QStringLiteral(",0"));
    classes.setValue(programId + QStringLiteral("/Shell/Open/Default"), base);
    classes.setValue(programId + QStringLiteral("/Shell/Open/command/Default"),
                     QuotedPath(executablePath) + QStringLiteral(" \"%1\""));
    classes.sync();
    // The result reflects only the sync status after every write has been issued.
    ok = classes.status() == QSettings::NoError;
  }
  // The shell is notified whether or not the writes succeeded.
  NotifyShell();
  return ok;
}

bool UnregisterFileAssociation(const QString &extension, const QString &executablePath, bool setAsDefault,
                               bool addToOpenWith) {
  const QString dotted = NormalizedExtension(extension);
  if (dotted.isEmpty() || executablePath.isEmpty()) return false;
  const QString programId = BaseName(executablePath) + dotted;
  bool ok = false;
  {
    QSettings classes(QStringLiteral("HKEY_CLASSES_ROOT"), QSettings::NativeFormat);
    // Removes the program identifier's key with its icon and open command.
    classes.remove(programId);
    if (setAsDefault) classes.remove(dotted + QStringLiteral("/Default"));
    if (addToOpenWith) classes.remove(dotted + QStringLiteral("/OpenWithProgIds/") + programId);
    classes.sync();
    ok = classes.status() == QSettings::NoError;
  }
  NotifyShell();
  return ok;
}

bool CanWriteFileAssociations() {
  // On Windows the test is administrator rights, as the classes root requires.
  return IsUserAnAdmin();
}

#else

bool RegisterFileAssociation(const QString &extension, const QString &executablePath, bool setAsDefault,
                             bool addToOpenWith) {
  const QString dotted = NormalizedExtension(extension);
  if (dotted.isEmpty() || executablePath.isEmpty()) return false;
  // A path with control characters cannot stand in an Exec line.
  for (const QChar c : executablePath)
    if (c.unicode() < 0x20) return false;
  try {
    const QString desktopId = FileAssociationDesktopId(dotted, executablePath);
    QString mimeType = KnownMimeType(dotted);
    // When the type known to the database is already our own, it comes from an earlier
    // registration's package, so the package is rewritten rather than left alone.
    if (mimeType.isEmpty() || mimeType == OwnMimeType(dotted, executablePath)) {
      mimeType = OwnMimeType(dotted, executablePath);
      const QString package = OwnMimePackage(dotted, executablePath);
      MakeFolder(QFileInfo(package).path());
      WriteFileBytes(package, MimePackage(dotted, mimeType));
      // The database tool rebuilds the user's globs2, which KnownMimeType reads later.
      RunTool(QStringLiteral("update-mime-database"), UserMimeFolder());
    }
    MakeFolder(ApplicationsFolder());
    WriteFileBytes(QDir(ApplicationsFolder()).filePath(desktopId),
                   DesktopEntry(dotted, executablePath, mimeType).toUtf8());
    // Makes the config folder first, since mimeapps.list lives there.
    MakeFolder(UserConfigHome());
    TorlIniFile mimeApps(MimeAppsList());
    if (setAsDefault) AddToList(mimeApps, DefaultsSection, mimeType, desktopId, true);
    if (addToOpenWith) AddToList(mimeApps, AddedSection, mimeType, desktopId, false);
    // Runs whichever flags were passed, so a registration with both flags false still clears the
    // ID from the removed list.
    RemoveFromList(mimeApps, RemovedSection, mimeType, desktopId);
    RunTool(QStringLiteral("update-desktop-database"), ApplicationsFolder());
    // True once every write succeeded; the cache tools cannot change the result.
    return true;
  } catch (const std::exception &) {
    // A step that throws ends the registration here, and whatever was written before stays.
    return false;
  }
}

bool UnregisterFileAssociation(const QString &extension, const QString &executablePath, bool setAsDefault,
                               bool addToOpenWith) {
  const QString dotted = NormalizedExtension(extension);
  if (dotted.isEmpty() || executablePath.isEmpty()) return false;
  try {
    const QString desktopId = FileAssociationDesktopId(dotted, executablePath);
    // The type is looked up while the own package and the user's globs2 still exist, so the list
    // lines written under our own type are found.
    const QString mimeType = FileAssociationMimeType(dotted, executablePath);
    const QString entry = QDir(ApplicationsFolder()).filePath(desktopId);
    // A missing entry is no failure; only a failed removal is.
    if (QFileInfo::exists(entry) && !QFile::remove(entry)) return false;
    const QString package = OwnMimePackage(dotted, executablePath);
    if (QFileInfo::exists(package)) {
      if (!QFile::remove(package)) return false;
      RunTool(QStringLiteral("update-mime-database"), UserMimeFolder());
    }
    // Without a mimeapps.list there are no lines to remove, and none is created.
    if (QFileInfo::exists(MimeAppsList())) {
      TorlIniFile mimeApps(MimeAppsList());
      if (setAsDefault) RemoveFromList(mimeApps, DefaultsSection, mimeType, desktopId);
      if (addToOpenWith) RemoveFromList(mimeApps, AddedSection, mimeType, desktopId);
    }
    RunTool(QStringLiteral("update-desktop-database"), ApplicationsFolder());
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

bool CanWriteFileAssociations() {
  // Both the applications folder and the config folder must be writable or creatable. An existing
  // mimeapps.list must itself be writable.
  if (!CanWriteIn(ApplicationsFolder()) || !CanWriteIn(UserConfigHome())) return false;
  const QFileInfo mimeApps(MimeAppsList());
  return !mimeApps.exists() || mimeApps.isWritable();
}

#endif
