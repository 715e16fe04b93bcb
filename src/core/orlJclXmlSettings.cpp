#include "core/orlJclXmlSettings.h"

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "core/orlIniFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLockFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// How long a save waits for a lock held by a living owner before it gives up.
constexpr qint64 SaveLockPatience = 20000;
// A lock made on another computer cannot be judged by its process: it is stale once this old.
constexpr qint64 ForeignLockAge = 30000;

QString NativePath(const QString &path) {
  return QDir::toNativeSeparators(path);
}

bool SameName(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

void AppendCharRef(QString &out, char32_t codePoint) {
  out += QStringLiteral("&#x") +
         QStringLiteral("%1").arg(uint(codePoint), 2, 16, QLatin1Char('0')).toUpper() + QLatin1Char(';');
}

// Escapes a name or value so the written file is pure ASCII. Characters from 128 up become character
// references of their code point (two hex digits for the Latin-1 range, as the 8-bit files always had).
// Tab, CR and LF are written as references too, or a reader would fold them into blanks; the other
// control characters and unpaired surrogates cannot appear in XML at all and are left out.
QString Escape(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      code = QChar::surrogateToUcs4(c, text.at(i + 1));
      ++i;
    } else if (c.isSurrogate()) {
      continue;
    }
    switch (code) {
    case '"':
      out += QLatin1String("&quot;");
      break;
    case '&':
      out += QLatin1String("&amp;");
      break;
    case '\'':
      out += QLatin1String("&apos;");
      break;
    case '<':
      out += QLatin1String("&lt;");
      break;
    case '>':
      out += QLatin1String("&gt;");
      break;
    case '\t':
    case '\n':
    case '\r':
      AppendCharRef(out, code);
      break;
    default:
      if (code < 32 || code == 0xFFFE || code == 0xFFFF) break;
      if (code >= 128)
        AppendCharRef(out, code);
      else
        out += QChar(char16_t(code));
    }
  }
  return out;
}

bool IsUtf16Name(const QString &encoding) {
  return encoding.trimmed().toLower().startsWith(QLatin1String("utf-16"));
}

// Decodes bytes without a byte-order mark in the code page a declaration names.
QString DecodeDeclared(const QByteArray &bytes, const QString &encoding) {
  const QString name = encoding.trimmed().toLower();
  if (name.isEmpty() || name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
    return DecodeEightBitText(bytes); // UTF-8 when valid, else the 8-bit code page
  if (name == QLatin1String("windows-1252") || name == QLatin1String("cp1252"))
    return DecodeWindows1252(bytes);
  if (name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1") ||
      name == QLatin1String("us-ascii") || name == QLatin1String("ascii"))
    return QString::fromLatin1(bytes);
  const QByteArray latin = name.toLatin1();
  QStringDecoder decoder(latin.constData());
  if (decoder.isValid()) {
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) return text;
  }
  return DecodeEightBitText(bytes);
}

bool IsUtf8Name(const QString &encoding) {
  const QString name = encoding.trimmed().toLower();
  return name == QLatin1String("utf-8") || name == QLatin1String("utf8");
}

// Text in the 8-bit code page a declaration names, the inverse of DecodeDeclared for every
// character the code page holds (others come out as something else, which the caller checks for).
QByteArray EncodeDeclared(const QString &text, const QString &encoding) {
  const QString name = encoding.trimmed().toLower();
  if (name == QLatin1String("windows-1252") || name == QLatin1String("cp1252")) {
    static const QHash<char16_t, char> bytes = [] {
      QHash<char16_t, char> table;
      QByteArray all(256, '\0');
      for (int b = 0; b < 256; ++b)
        all[b] = char(b);
      const QString decoded = DecodeWindows1252(all);
      for (int b = 0; b < 256; ++b)
        table.insert(decoded.at(b).unicode(), char(b));
      return table;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
      out += bytes.value(c.unicode(), '?');
    return out;
  }
  if (name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1") ||
      name == QLatin1String("us-ascii") || name == QLatin1String("ascii") || name.isEmpty())
    return text.toLatin1();
  const QByteArray latin = name.toLatin1();
  QStringEncoder encoder(latin.constData());
  if (encoder.isValid()) {
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError()) return out;
  }
  return text.toLatin1();
}

// Whether the reader takes name as an element name (attribute false) or an attribute name, as it is.
bool ReaderTakesName(const QString &name, bool attribute) {
  if (name.isEmpty()) return false;
  QXmlStreamReader reader(attribute ? QStringLiteral("<a ") + name + QStringLiteral("=\"\"/>")
                                    : QLatin1Char('<') + name + QStringLiteral("/>"));
  reader.setNamespaceProcessing(false);
  while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
  }
  if (reader.hasError() || reader.tokenType() != QXmlStreamReader::StartElement) return false;
  if (!attribute) return reader.qualifiedName() == name;
  const QXmlStreamAttributes attributes = reader.attributes();
  return attributes.size() == 1 && attributes.first().qualifiedName() == name;
}

} // namespace

TorlJclXmlSettings::TorlJclXmlSettings(const QString &fileName, const QString &rootName)
    : FFileName(fileName), FRootName(rootName), FNewRootName(rootName) {}

void TorlJclXmlSettings::Load() {
  if (!QFile::exists(FFileName)) return;
  LoadFromBytes(ReadFileBytes(FFileName));
  FChanges.clear();
  FFromFile = true;
}

QString TorlJclXmlSettings::DamagedFileName(const QString &fileName) {
  const QString base = fileName + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
  QString target = base;
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = base + QLatin1Char('-') + QString::number(n);
  return target;
}

QString TorlJclXmlSettings::MoveDamagedFileAside(const QString &fileName) {
  const QString target = DamagedFileName(fileName);
  if (!QFile::rename(fileName, target))
    throw EFileError(QStringLiteral("Cannot move the damaged settings file \"%1\" to \"%2\".")
                         .arg(NativePath(fileName), NativePath(target)));
  return target;
}

void TorlJclXmlSettings::LoadFromBytes(const QByteArray &bytes) {
  FFromFile = false;
  // A zero-length file (nothing was ever written) reads as an empty store rather than stopping the start.
  if (bytes.trimmed().isEmpty()) {
    FSections.clear();
    FDeclaration.clear();
    return;
  }

  QString text;
  TTextEncoding encoding = TTextEncoding::EightBit;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    encoding = TTextEncoding::Utf8;
    text = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless).decode(bytes.mid(3));
  } else if (bytes.startsWith("\xFF\xFE")) {
    encoding = TTextEncoding::Utf16LE;
    text = QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
  } else if (bytes.startsWith("\xFE\xFF")) {
    encoding = TTextEncoding::Utf16BE;
    text = QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
  } else {
    // The declaration itself is ASCII, so it can be looked at before the code page is known.
    static const QRegularExpression declaredEncoding(
        QStringLiteral("^\\s*<\\?xml\\s[^>]*?encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = declaredEncoding.match(QString::fromLatin1(bytes.left(512)));
    text = DecodeDeclared(bytes, m.hasMatch() ? m.captured(1) : QString());
  }

  // Parse into fresh containers so a malformed file leaves the store as it was.
  TorlJclXmlSettings parsed(FFileName, FRootName);
  parsed.ParseDocument(text);
  FRootName = parsed.FRootName;
  FSections = std::move(parsed.FSections);
  FDeclaration = std::move(parsed.FDeclaration);
  FReadEncoding = encoding;
}

void TorlJclXmlSettings::ParseDocument(const QString &source) {
  // The stream reader refuses a single-quoted standalone value, which XML allows: hand it the
  // declaration with double quotes (the declaration is read separately, in its own order).
  QString text = source;
  ParseDeclaration(source);
  if (!FDeclaration.isEmpty()) {
    QString declaration = QStringLiteral("<?xml");
    for (const TAttribute &a : std::as_const(FDeclaration))
      declaration += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + a.second + QLatin1Char('"');
    text = declaration + QStringLiteral("?>") + source.mid(FDeclarationLength);
  }
  QXmlStreamReader reader(text);
  reader.setNamespaceProcessing(false);
  int depth = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
    case QXmlStreamReader::StartElement:
      ++depth;
      if (depth == 1) {
        FRootName = reader.qualifiedName().toString();
      } else if (depth == 2) {
        TSection section;
        section.Name = reader.qualifiedName().toString();
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &a : attributes)
          section.Keys.append({a.qualifiedName().toString(), a.value().toString()});
        FSections.append(std::move(section));
      }
      // Deeper elements, text and comments are never written by the program; they are read and dropped.
      break;
    case QXmlStreamReader::EndElement:
      --depth;
      break;
    default:
      break;
    }
  }
  if (reader.hasError())
    throw EXmlError(QStringLiteral("Error reading \"%1\": %2 (line %3, column %4)")
                        .arg(NativePath(FFileName), reader.errorString(),
                             QString::number(reader.lineNumber()), QString::number(reader.columnNumber())));
}

void TorlJclXmlSettings::ParseDeclaration(const QString &text) {
  static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml(\\s[^>]*?)\\?>"));
  static const QRegularExpression attribute(
      QStringLiteral("([A-Za-z_:][-A-Za-z0-9_.:]*)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
  const QRegularExpressionMatch m = declaration.match(text);
  if (!m.hasMatch()) return;
  FDeclarationLength = m.capturedEnd(0);
  auto it = attribute.globalMatch(m.captured(1));
  while (it.hasNext()) {
    const QRegularExpressionMatch a = it.next();
    FDeclaration.append({a.captured(1), a.captured(2).isNull() ? a.captured(3) : a.captured(2)});
  }
}

QByteArray TorlJclXmlSettings::SaveToBytes() {
  // Bring the declaration up to date; a new document gets one now, so every later save declares it.
  // A hand-made declaration may name an attribute twice: the first counts, as when the file is read.
  for (qsizetype i = FDeclaration.size() - 1; i > 0; --i)
    for (qsizetype j = 0; j < i; ++j)
      if (FDeclaration.at(j).first == FDeclaration.at(i).first) {
        FDeclaration.removeAt(i);
        break;
      }
  const QString defaultEncoding =
      (FReadEncoding == TTextEncoding::Utf16LE || FReadEncoding == TTextEncoding::Utf16BE) &&
              FDeclaration.isEmpty()
          ? QStringLiteral("UTF-16")
          : QStringLiteral("iso-8859-1");
  const std::pair<QString, QString> required[] = {{QStringLiteral("version"), QStringLiteral("1.0")},
                                                  {QStringLiteral("encoding"), defaultEncoding},
                                                  {QStringLiteral("standalone"), QStringLiteral("no")}};
  for (const auto &[name, value] : required) {
    bool found = false;
    for (TAttribute &a : FDeclaration) {
      if (a.first != name) continue;
      found = true;
      if (name == QLatin1String("standalone"))
        a.second = SameName(a.second, QStringLiteral("yes")) ? QStringLiteral("yes") : QStringLiteral("no");
    }
    if (!found) FDeclaration.append({name, value});
  }
  // XML fixes the order (version, encoding, standalone): one added to a declaration that lacked it
  // goes to its place, or the reader refuses the file.
  std::stable_sort(FDeclaration.begin(), FDeclaration.end(), [](const TAttribute &a, const TAttribute &b) {
    auto rank = [](const QString &name) {
      return name == QLatin1String("version") ? 0 : name == QLatin1String("encoding") ? 1 : 2;
    };
    return rank(a.first) < rank(b.first);
  });

  QString encoding;
  for (const TAttribute &a : std::as_const(FDeclaration))
    if (a.first == QLatin1String("encoding")) encoding = a.second;
  // A code page that does not write ASCII as ASCII (a name the system takes for UTF-16 or UTF-32,
  // say) could not be recognised when the file is read back: such a file is written as UTF-16 with
  // a byte-order mark, which the reader recognises first.
  static const QString probe = QStringLiteral("<?xml version=\"1.0\"?>");
  const bool utf16 =
      IsUtf16Name(encoding) || (!IsUtf8Name(encoding) && EncodeDeclared(probe, encoding) != probe.toLatin1());
  const bool unicode = utf16 || IsUtf8Name(encoding);
  // Names are written as they are (XML allows no references in a name), so a name the declared code
  // page cannot hold, or that the reader would not take, cannot be written: its entry is left out.
  auto canWrite = [&encoding, unicode](const QString &name, bool attribute) {
    if (!ReaderTakesName(name, attribute)) return false;
    return unicode || DecodeDeclared(EncodeDeclared(name, encoding), encoding) == name;
  };
  FLeftOut.clear();

  QString out = QStringLiteral("<?xml");
  for (const TAttribute &a : std::as_const(FDeclaration))
    out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + Escape(a.second) + QLatin1Char('"');
  out += QStringLiteral("?>") + CRLF;

  QString root = FRootName;
  if (!canWrite(root, false)) {
    FLeftOut.append(root);
    root = FNewRootName;
  }
  QString sections;
  for (const TSection &section : std::as_const(FSections)) {
    if (!canWrite(section.Name, false)) {
      FLeftOut.append(section.Name);
      continue;
    }
    sections += QStringLiteral("  <") + section.Name;
    for (const TAttribute &key : section.Keys) {
      if (!canWrite(key.first, true)) {
        FLeftOut.append(section.Name + QLatin1Char('/') + key.first);
        continue;
      }
      sections +=
          QLatin1Char(' ') + key.first + QStringLiteral("=\"") + Escape(key.second) + QLatin1Char('"');
    }
    sections += QStringLiteral("/>") + CRLF;
  }
  if (sections.isEmpty())
    out += QLatin1Char('<') + root + QStringLiteral("/>") + CRLF;
  else
    out += QLatin1Char('<') + root + QLatin1Char('>') + CRLF + sections + QStringLiteral("</") + root +
           QLatin1Char('>') + CRLF;

  if (utf16) {
    const bool bigEndian = encoding.trimmed().toLower() == QLatin1String("utf-16be");
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    return encoder.encode(out);
  }
  if (IsUtf8Name(encoding)) return out.toUtf8();
  // Everything above 127 is a reference already, except names, which the code page holds.
  return EncodeDeclared(out, encoding);
}

void TorlJclXmlSettings::TakeSaveLock(QLockFile &lock) const {
  // Judged by the owner alone, never by age: a lock whose program is gone is stale at once, and so is
  // one that names no program (empty or unreadable, as a crash while it was made leaves it) unless a
  // living program still holds it open (then it cannot be removed).
  lock.setStaleLockTime(0);
  const QString lockName = LockFileName(FFileName);
  const QString here = QStringLiteral("this computer");
  QElapsedTimer waited;
  bool told = false;
  const auto tell = [this, &told](const QString &text) {
    if (OnWait) OnWait(text);
    told = !text.isEmpty();
  };
  const auto endTelling = qScopeGuard([&]() {
    if (told) tell(QString());
  });
  while (!lock.tryLock(0)) {
    // A lock file that cannot be made at all (a folder that cannot be written) is no other copy's:
    // the save goes on and reports the folder's own error.
    if (lock.error() != QLockFile::LockFailedError) return;
    qint64 pid = 0;
    QString host, program;
    const bool named = lock.getLockInfo(&pid, &host, &program);
    const bool foreignAndOld =
        named && !host.isEmpty() && host != QSysInfo::machineHostName() &&
        QFileInfo(lockName).lastModified().msecsTo(QDateTime::currentDateTime()) > ForeignLockAge;
    if ((!named || foreignAndOld) && (lock.removeStaleLockFile() || !QFileInfo::exists(lockName))) continue;
    // A living owner (another copy saving, or a copy on another computer sharing the folder): the
    // wait is shown, and ends with an error after a while rather than never.
    const QString owner = named ? QStringLiteral("%1 (process %2 on %3)")
                                      .arg(program.isEmpty() ? QStringLiteral("another program") : program)
                                      .arg(pid)
                                      .arg(host.isEmpty() ? here : host)
                                : QStringLiteral("another program");
    if (!waited.isValid()) waited.start();
    if (!told) tell(QStringLiteral("Waiting for %1 to finish saving the settings...").arg(owner));
    if (waited.elapsed() > SaveLockPatience)
      throw EFileError(QStringLiteral("The settings were not saved: \"%1\" is held by %2.")
                           .arg(NativePath(lockName), owner));
    if (lock.tryLock(100)) return;
  }
}

void TorlJclXmlSettings::Save() {
  // Another copy may have saved since this one read the file: its keys stay, this copy's changes go
  // over them. The lock keeps two copies from reading and writing the file at once.
  QLockFile lock(LockFileName(FFileName));
  TakeSaveLock(lock);
  // Only a store read from the file merges with it; one given its text otherwise is written whole.
  if (FFromFile && QFile::exists(FFileName)) {
    TorlJclXmlSettings current(FFileName, FNewRootName);
    try {
      current.Load();
    } catch (const EXmlError &) {
      // Damaged since it was read: kept aside, never overwritten; this copy's whole store is written.
      MoveDamagedFileAside(FFileName);
    }
    if (!current.FSections.isEmpty() || !current.FDeclaration.isEmpty()) {
      for (const TChange &change : std::as_const(FChanges))
        current.SetValue(change.Section, change.Key, change.Value);
      // The keys come from the file; this copy's declaration and root stay as they are.
      FSections = std::move(current.FSections);
    }
  }
  const QByteArray bytes = SaveToBytes();
  for (const QString &name : std::as_const(FLeftOut))
    std::fprintf(stderr, "%s\n",
                 qPrintable(QStringLiteral("\"%1\" cannot be stored in \"%2\" and is left out of it.")
                                .arg(name, NativePath(FFileName))));
  // The file is replaced only by text that reads back: a file the reader refuses would stop every
  // later start.
  try {
    TorlJclXmlSettings check(FFileName, FNewRootName);
    check.LoadFromBytes(bytes);
  } catch (const EXmlError &e) {
    throw EXmlError(QStringLiteral("The settings were not saved: %1").arg(e.Message()));
  }
  WriteFileBytes(FFileName, bytes);
  FChanges.clear();
  FFromFile = true;
}

const TorlJclXmlSettings::TSection *TorlJclXmlSettings::FindSection(const QString &name) const {
  // A hand-edited file may hold a section twice: the first one is used.
  for (const TSection &section : FSections)
    if (SameName(section.Name, name)) return &section;
  return nullptr;
}

QString TorlJclXmlSettings::ReadString(const QString &section, const QString &key, const QString &def) const {
  if (const TSection *s = FindSection(section))
    for (const TAttribute &a : s->Keys)
      if (SameName(a.first, key)) return a.second;
  return def;
}

void TorlJclXmlSettings::WriteString(const QString &section, const QString &key, const QString &value) {
  // Writing back the value a key has is no change: it must not undo another copy's change.
  if (const TSection *s = FindSection(section))
    for (const TAttribute &a : s->Keys)
      if (SameName(a.first, key) && a.second == value) return;
  SetValue(section, key, value);
  for (TChange &change : FChanges)
    if (SameName(change.Section, section) && SameName(change.Key, key)) {
      change.Value = value;
      if (OnChanged) OnChanged();
      return;
    }
  FChanges.append({section, key, value});
  if (OnChanged) OnChanged();
}

void TorlJclXmlSettings::SetValue(const QString &section, const QString &key, const QString &value) {
  TSection *target = const_cast<TSection *>(FindSection(section));
  if (!target) {
    FSections.append(TSection{section, {}});
    target = &FSections.last();
  }
  for (TAttribute &a : target->Keys) {
    if (SameName(a.first, key)) {
      a.second = value;
      return;
    }
  }
  target->Keys.append({key, value});
}
