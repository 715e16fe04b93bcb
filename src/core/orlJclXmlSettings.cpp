#include "core/orlJclXmlSettings.h"

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "core/orlIniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

const QString CRLF = QStringLiteral("\r\n");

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

} // namespace

TorlJclXmlSettings::TorlJclXmlSettings(const QString &fileName, const QString &rootName)
    : FFileName(fileName), FRootName(rootName) {}

void TorlJclXmlSettings::Load() {
  if (!QFile::exists(FFileName)) return;
  const QByteArray bytes = ReadFileBytes(FFileName);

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

  QString out = QStringLiteral("<?xml");
  QString encoding;
  for (const TAttribute &a : std::as_const(FDeclaration)) {
    out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + Escape(a.second) + QLatin1Char('"');
    if (a.first == QLatin1String("encoding")) encoding = a.second;
  }
  out += QStringLiteral("?>") + CRLF;

  const QString root = Escape(FRootName);
  if (FSections.isEmpty()) {
    out += QLatin1Char('<') + root + QStringLiteral("/>") + CRLF;
  } else {
    out += QLatin1Char('<') + root + QLatin1Char('>') + CRLF;
    for (const TSection &section : std::as_const(FSections)) {
      out += QStringLiteral("  <") + Escape(section.Name);
      for (const TAttribute &key : section.Keys)
        out += QLatin1Char(' ') + key.first + QStringLiteral("=\"") + Escape(key.second) + QLatin1Char('"');
      out += QStringLiteral("/>") + CRLF;
    }
    out += QStringLiteral("</") + root + QLatin1Char('>') + CRLF;
  }

  if (IsUtf16Name(encoding)) {
    const bool bigEndian = encoding.trimmed().toLower() == QLatin1String("utf-16be");
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    return encoder.encode(out);
  }
  // Everything above 127 is a reference already, except attribute names (program constants).
  const QString lower = encoding.trimmed().toLower();
  if (lower == QLatin1String("utf-8") || lower == QLatin1String("utf8")) return out.toUtf8();
  return out.toLatin1();
}

void TorlJclXmlSettings::Save() {
  WriteFileBytes(FFileName, SaveToBytes());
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
