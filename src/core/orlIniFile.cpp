/*
 * Loads the INI file as a list of lines on every call, edits that list and writes the whole file
 * back. The helpers in the anonymous namespace classify each line as a header, a comment or a key,
 * and they find a section's line range and a key's index within it. Every public operation is a
 * Read, then lookups, then at most one Write. Text is read as UTF-8 or Windows-1252 and always
 * written as UTF-8, with the line break the file already used.
 */
#include "core/orlIniFile.h"

#include "core/orlException.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool SameName(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" gives the name; any other line a null string. Text after the "]" other than a comment
// makes the line an ordinary one, so a key such as "[a]b.pas=0" stays a key.
QString SectionOf(const QString &line) {
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return QString();
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  if (close < 0) return QString();
  const QStringView after = QStringView(t).mid(close + 1).trimmed();
  if (!after.isEmpty() && !after.startsWith(u';')) return QString();
  const QString name = t.mid(1, close - 1).trimmed();
  // An empty header "[]" gives an empty, non-null name, so it still counts as a section and ends
  // the section before it.
  return name.isNull() ? QStringLiteral("") : name;
}

bool IsComment(const QString &line) {
  return line.trimmed().startsWith(QLatin1Char(';'));
}

// "key=value" gives the key; comments and lines without a key give a null string.
QString KeyOf(const QString &line) {
  if (IsComment(line)) return QString();
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  // eq <= 0 rejects lines that have no "=" and lines that begin with it, such as "=x"; a key of
  // only blanks is rejected below.
  if (eq <= 0) return QString();
  const QString key = line.left(eq).trimmed();
  return key.isEmpty() ? QString() : key;
}

QString ValueOf(const QString &line) {
  // Only used on lines that KeyOf accepted. The first "=" splits the line and later ones stay in
  // the value, so "a=b=c" gives "b=c".
  return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

// A value cannot span lines in an INI file.
QString OneLine(const QString &value) {
  QString v = value;
  // CR LF is replaced first, so it becomes one space rather than two.
  v.replace(QLatin1String("\r\n"), QLatin1String(" "));
  v.replace(QLatin1Char('\r'), QLatin1Char(' '));
  v.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return v;
}

struct TRange {
  qsizetype Header = -1; // index of the "[section]" line, -1 when missing
  qsizetype End = -1;    // one past the section's last line
};

TRange FindSection(const QStringList &lines, const QString &section) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString name = SectionOf(lines.at(i));
    // Only the first header with a matching name counts; later duplicates are ignored by reads and
    // writes here but removed by EraseSection.
    if (name.isNull() || !SameName(name, section)) continue;
    qsizetype end = i + 1;
    // The section runs to the next header or the file's end; comments and blank lines inside
    // belong to it.
    while (end < lines.size() && SectionOf(lines.at(end)).isNull())
      ++end;
    return {i, end};
  }
  return {};
}

qsizetype FindKey(const QStringList &lines, const TRange &range, const QString &key) {
  if (range.Header < 0) return -1;
  for (qsizetype i = range.Header + 1; i < range.End; ++i)
    if (SameName(KeyOf(lines.at(i)), key)) return i;
  return -1;
}

// Where a new key goes: after the section's last non-blank line, so blank separators stay below it.
qsizetype InsertionPoint(const QStringList &lines, const TRange &range) {
  // Example: for the lines [A], x=1, blank, [B], the range is 0..3 and the last non-blank line is
  // 1, so a new key goes at index 2, above the blank line.
  qsizetype at = range.Header + 1;
  for (qsizetype i = range.Header + 1; i < range.End; ++i)
    if (!lines.at(i).trimmed().isEmpty()) at = i + 1;
  return at;
}

void SetValue(QStringList &lines, const QString &section, const QString &key, const QString &value) {
  TRange range = FindSection(lines, section);
  if (range.Header < 0) {
    // A missing section is appended at the end, and its range covers only the new header, so the
    // key follows it directly.
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    range = {lines.size() - 1, lines.size()};
  }
  const qsizetype at = FindKey(lines, range, key);
  if (at >= 0)
    lines[at] = KeyOf(lines.at(at)) + QLatin1Char('=') + OneLine(value);
  else
    lines.insert(InsertionPoint(lines, range), key + QLatin1Char('=') + OneLine(value));
}

} // namespace

QString DecodeWindows1252(const QByteArray &bytes) {
  // Bytes 0x80 to 0x9F map through this table; every other byte becomes the code point of the same
  // value.
  static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString text(bytes.size(), Qt::Uninitialized);
  QChar *out = text.data();
  for (const char ch : bytes) {
    const uchar b = uchar(ch);
    *out++ = (b >= 0x80 && b < 0xA0) ? QChar(high[b - 0x80]) : QChar(char16_t(b));
  }
  return text;
}

QString DecodeEightBitText(const QByteArray &bytes) {
  // The three-byte UTF-8 byte-order mark is stripped before either decoding.
  const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  // Stateless, so a sequence cut off at the end counts as an error instead of being held back.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(body);
  // A single invalid sequence sends the whole text to Windows-1252, which decodes every byte.
  if (!utf8.hasError()) return text;
  return DecodeWindows1252(body);
}

TorlIniFile::TorlIniFile(const QString &fileName) : FFileName(fileName) {}

TorlIniFile::TContent TorlIniFile::Read() const {
  TContent content;
#ifdef Q_OS_WIN
  content.LineBreak = QStringLiteral("\r\n");
#else
  content.LineBreak = QStringLiteral("\n");
#endif
  QFile file(FFileName);
  // A file that cannot be read behaves as a missing one for reading, as the profile functions do; a
  // write must not replace it with a file holding only the new key.
  if (!file.open(QIODevice::ReadOnly)) {
    // A missing file reads as empty and may be created; an existing file that cannot be opened is
    // marked, so Write refuses it.
    content.Unreadable = file.exists();
    return content;
  }
  const QString text = DecodeEightBitText(file.readAll());
  if (text.isEmpty()) return content;
  const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
  // The first line end chooses the break used when writing; a file without one keeps the platform
  // default.
  if (firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r'))
    content.LineBreak = QStringLiteral("\r\n");
  else if (firstBreak >= 0)
    content.LineBreak = QStringLiteral("\n");
  // Lines end at CR LF, LF or a lone CR: a value can never hold a line end, so a CR inside a line
  // would not survive the next write.
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
    content.Lines.append(text.mid(start, i - start));
    // A CR directly before an LF is consumed with it, so CR LF ends one line, not two.
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // A trailing break leaves start at the end, so no empty last line is added, and writing restores
  // that break.
  if (start < text.size()) content.Lines.append(text.mid(start)); // the last line may lack its break
  return content;
}

void TorlIniFile::Write(const TContent &content) const {
  if (content.Unreadable)
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(FFileName)));
  QString text;
  for (const QString &line : content.Lines)
    text += line + content.LineBreak;
  // Always UTF-8, even for a file that was read as Windows-1252.
  const QByteArray bytes = text.toUtf8();
  QSaveFile file(FFileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(FFileName)));
}

QString TorlIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
  const TContent content = Read();
  const qsizetype at = FindKey(content.Lines, FindSection(content.Lines, section), key);
  // A missing file, section or key gives def; a key that is present with an empty value gives an
  // empty string.
  return at < 0 ? def : ValueOf(content.Lines.at(at));
}

void TorlIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
  WriteValues(section, {{key, value}});
}

void TorlIniFile::WriteValues(const QString &section, const TValues &values) {
  TContent content = Read();
  // An empty batch changes nothing when the section exists; otherwise only an empty header is
  // appended.
  if (values.isEmpty() && FindSection(content.Lines, section).Header >= 0) return;
  if (values.isEmpty()) content.Lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
  for (const auto &[key, value] : values)
    SetValue(content.Lines, section, key, value);
  Write(content);
}

void TorlIniFile::ReplaceSection(const QString &section, const TValues &values) {
  if (values.isEmpty()) {
    EraseSection(section);
    return;
  }
  TContent content = Read();
  const TRange range = FindSection(content.Lines, section);
  if (range.Header >= 0) {
    // Keep the header and any blank lines that separate it from the next section.
    qsizetype keepFrom = InsertionPoint(content.Lines, range);
    // Removes the body up to its last non-blank line, comments included; SetValue then inserts the
    // keys at that point in the given order.
    content.Lines.remove(range.Header + 1, keepFrom - range.Header - 1);
  } else {
    content.Lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
  }
  for (const auto &[key, value] : values)
    SetValue(content.Lines, section, key, value);
  Write(content);
}

QStringList TorlIniFile::ReadSection(const QString &section) const {
  const TContent content = Read();
  const TRange range = FindSection(content.Lines, section);
  QStringList keys;
  if (range.Header < 0) return keys;
  for (qsizetype i = range.Header + 1; i < range.End; ++i) {
    const QString key = KeyOf(content.Lines.at(i));
    // Keys repeated without regard to case are listed once, under their first spelling.
    if (!key.isNull() && !keys.contains(key, Qt::CaseInsensitive)) keys.append(key);
  }
  return keys;
}

QStringList TorlIniFile::ReadSections() const {
  QStringList sections;
  for (const QString &line : Read().Lines) {
    const QString name = SectionOf(line);
    if (!name.isNull() && !sections.contains(name, Qt::CaseInsensitive)) sections.append(name);
  }
  return sections;
}

bool TorlIniFile::SectionExists(const QString &section) const {
  return FindSection(Read().Lines, section).Header >= 0;
}

bool TorlIniFile::ValueExists(const QString &section, const QString &key) const {
  const TContent content = Read();
  return FindKey(content.Lines, FindSection(content.Lines, section), key) >= 0;
}

void TorlIniFile::EraseSection(const QString &section) {
  TContent content = Read();
  bool changed = false;
  // Repeats until no matching header remains, so every duplicate section with this name goes.
  for (TRange range = FindSection(content.Lines, section); range.Header >= 0;
       range = FindSection(content.Lines, section)) {
    content.Lines.remove(range.Header, range.End - range.Header);
    changed = true;
  }
  // When nothing matched, the file is not rewritten and a missing file is not created.
  if (changed) Write(content);
}

void TorlIniFile::DeleteKey(const QString &section, const QString &key) {
  TContent content = Read();
  const qsizetype at = FindKey(content.Lines, FindSection(content.Lines, section), key);
  if (at < 0) return;
  // Only the first matching key is removed.
  content.Lines.removeAt(at);
  Write(content);
}

QStringList TorlIniFile::ReadSectionLines(const QString &section) const {
  const TContent content = Read();
  const TRange range = FindSection(content.Lines, section);
  QStringList lines;
  if (range.Header < 0) return lines;
  for (qsizetype i = range.Header + 1; i < range.End; ++i) {
    const QString &line = content.Lines.at(i);
    // Lines without "=" are kept too: the caller parses them itself.
    if (!line.trimmed().isEmpty() && !::IsComment(line)) lines.append(line);
  }
  return lines;
}

void TorlIniFile::ReplaceSectionLines(const QString &section, const QStringList &lines) {
  if (lines.isEmpty()) {
    EraseSection(section);
    return;
  }
  TContent content = Read();
  TRange range = FindSection(content.Lines, section);
  if (range.Header >= 0) {
    // Keep the header and any blank lines that separate it from the next section.
    const qsizetype keepFrom = InsertionPoint(content.Lines, range);
    content.Lines.remove(range.Header + 1, keepFrom - range.Header - 1);
  } else {
    content.Lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    // A new section's header is the last line, so the given lines follow it.
    range.Header = content.Lines.size() - 1;
  }
  for (qsizetype i = 0; i < lines.size(); ++i)
    content.Lines.insert(range.Header + 1 + i, lines.at(i));
  Write(content);
}

bool TorlIniFile::IsSectionHeader(const QString &line) {
  return !SectionOf(line).isNull();
}

bool TorlIniFile::IsComment(const QString &line) {
  return ::IsComment(line);
}
