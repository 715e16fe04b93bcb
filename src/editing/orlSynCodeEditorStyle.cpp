/*
 * Loads and saves code editor styles as INI files and builds the styles that come with the
 * program. LoadFromFile first checks that the file opens, then reads the editor, gutter and
 * selection sections through TSectionReader, which reads only keys present in a section and parses
 * them with ParseStyleInteger; last, the virtual ReadAttributes reads the token sections of the
 * derived style. SaveToFile writes every value back as a decimal number in the same section order.
 * CreateClassicStyle fills fixed values, while ShippedStyles builds two more styles from 0xRRGGBB
 * tables through MakeStyle and Rgb, which turn them into the stored byte order.
 */
#include "editing/orlSynCodeEditorStyle.h"

#include "core/orlException.h"
#include "core/orlIniFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString SecEditor = QStringLiteral("Editor");
const QString SecGutter = QStringLiteral("Gutter");
const QString SecSelection = QStringLiteral("EditorSelection");
const QString KeyBackground = QStringLiteral("Background");
const QString KeyForeground = QStringLiteral("Foreground");

// Reads the keys of one section as the style file rules have it: only listed keys are read, and a
// value that is not a number leaves the field as it was.
class TSectionReader {
public:
  // The section's key list is read once here; Read checks a key against it case-insensitively
  // before reading the value, so a missing key never touches the field.
  TSectionReader(const TorlIniFile &ini, const QString &section)
      : FIni(ini), FSection(section), FKeys(ini.ReadSection(section)) {}
  bool Empty() const { return FKeys.isEmpty(); }

  // The parsed value is already within the 32-bit range and is cast to T, so a field narrower than
  // 32 bits is filled by conversion without a range check; BorderStyle goes through an int for
  // that reason.
  template <typename T> void Read(const QString &key, T &field) const {
    if (!FKeys.contains(key, Qt::CaseInsensitive)) return;
    bool ok = false;
    const std::int64_t value = ParseStyleInteger(FIni.ReadString(FSection, key, QString()), &ok);
    if (ok) field = static_cast<T>(value);
  }
  void ReadBool(const QString &key, bool &field) const {
    // Seeding with the current value keeps the flag when the key is missing or not a number; any
    // nonzero number reads as true, so "2" gives true.
    std::int64_t value = field ? 1 : 0;
    Read(key, value);
    field = value != 0;
  }

private:
  const TorlIniFile &FIni;
  QString FSection;
  QStringList FKeys;
};

// Colours are always written in decimal, so one read from "$FFFFFFFF" is saved as "-1".
QString Num(std::int64_t value) {
  return QString::number(value);
}
QString Flag(bool value) {
  return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Surrounding blanks are trimmed. Hexadecimal takes one to eight digits with no sign and
// reinterprets them as a signed 32-bit value: "$FF" gives 255 and "0xFFFFFFFF" gives -1, while "$"
// alone or nine digits fail. On failure the result is 0.
std::int64_t ParseStyleInteger(const QString &text, bool *ok) {
  const QString t = text.trimmed();
  bool good = false;
  std::int64_t value = 0;
  auto parseHex = [&good](QStringView digits) -> std::int64_t {
    // Hexadecimal colours are 32-bit patterns: $FFFFFFFF is -1 as the colour type holds it.
    if (digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'-') || digits.startsWith(u'+')) return 0;
    const qulonglong v = digits.toULongLong(&good, 16);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  };
  // "$" is tested before "0x" (in either case); anything else goes to the decimal branch, which
  // accepts a leading sign.
  if (t.startsWith(u'$'))
    value = parseHex(QStringView(t).mid(1));
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    value = parseHex(QStringView(t).mid(2));
  else {
    const qlonglong v = t.toLongLong(&good, 10);
    // Decimal must fit in 32 bits: "4294967295" fails here even though "$FFFFFFFF" is accepted as
    // -1.
    good = good && v >= INT32_MIN && v <= INT32_MAX;
    value = v;
  }
  if (ok) *ok = good;
  return good ? value : 0;
}

bool TCodeEditorStyle::LoadFromFile(const QString &fileName) {
  // The probe only checks that the file can be opened for reading, so an unreadable file raises
  // EFileError before any field of the object changes.
  QFile probe(fileName);
  if (!probe.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, probe.errorString()));
  probe.close();

  TorlIniFile ini(fileName);
  if (const TSectionReader editor(ini, SecEditor); !editor.Empty()) {
    editor.Read(KeyBackground, Background);
    editor.Read(QStringLiteral("ActiveLineBackground"), ActiveLineBackground);
    editor.Read(QStringLiteral("ExtraLineSpacing"), ExtraLineSpacing);
  }
  if (const TSectionReader gutter(ini, SecGutter); !gutter.Empty()) {
    gutter.Read(QStringLiteral("TextColor"), Gutter.TextColor);
    gutter.Read(QStringLiteral("BorderColor"), Gutter.BorderColor);
    // Reading into an int lets a value such as 5 or -1 be seen before it is narrowed to one byte;
    // such a value leaves the current border style.
    int borderStyle = Gutter.BorderStyle;
    gutter.Read(QStringLiteral("BorderStyle"), borderStyle);
    if (borderStyle >= 0 && borderStyle <= 2) // anything else is no border style at all
      Gutter.BorderStyle = static_cast<std::uint8_t>(borderStyle);
    gutter.Read(QStringLiteral("GradientStartColor"), Gutter.GradientStartColor);
    gutter.Read(QStringLiteral("GradientEndColor"), Gutter.GradientEndColor);
  }
  // The selection always starts without colours: a file without selection keys means none.
  Selection = TCodeEditorStyleAttribute{clNone, clNone, false, false, false, false};
  if (const TSectionReader selection(ini, SecSelection); !selection.Empty()) {
    selection.Read(KeyBackground, Selection.Background);
    selection.Read(KeyForeground, Selection.Foreground);
  }
  // The derived class reads its token sections last, after the shared sections above.
  ReadAttributes(ini);
  return true;
}

bool TCodeEditorStyle::SaveToFile(const QString &fileName) {
  // Every key is written whatever its value, so a saved file can be read back with no field left
  // at its previous value.
  TorlIniFile ini(fileName);
  ini.WriteValues(SecEditor, {{KeyBackground, Num(Background)},
                              {QStringLiteral("ActiveLineBackground"), Num(ActiveLineBackground)},
                              {QStringLiteral("ExtraLineSpacing"), Num(ExtraLineSpacing)}});
  ini.WriteValues(SecGutter, {{QStringLiteral("TextColor"), Num(Gutter.TextColor)},
                              {QStringLiteral("BorderColor"), Num(Gutter.BorderColor)},
                              {QStringLiteral("BorderStyle"), Num(Gutter.BorderStyle)},
                              {QStringLiteral("GradientStartColor"), Num(Gutter.GradientStartColor)},
                              {QStringLiteral("GradientEndColor"), Num(Gutter.GradientEndColor)}});
  ini.WriteValues(SecSelection,
                  {{KeyBackground, Num(Selection.Background)}, {KeyForeground, Num(Selection.Foreground)}});
  WriteAttributes(ini);
  return true;
}

void TCodeEditorStyle::ReadAttribute(const TorlIniFile &iniFile, const QString &section,
                                     TCodeEditorStyleAttribute &attr) {
  const TSectionReader reader(iniFile, section);
  // A section with no keys leaves every field of the attribute unchanged.
  if (reader.Empty()) return;
  reader.Read(KeyBackground, attr.Background);
  reader.Read(KeyForeground, attr.Foreground);
  reader.ReadBool(QStringLiteral("Bold"), attr.Bold);
  reader.ReadBool(QStringLiteral("Italic"), attr.Italic);
  reader.ReadBool(QStringLiteral("Underline"), attr.Underline);
  reader.ReadBool(QStringLiteral("StrikeOut"), attr.StrikeOut);
}

void TCodeEditorStyle::WriteAttribute(TorlIniFile &iniFile, const QString &section,
                                      const TCodeEditorStyleAttribute &attr) {
  iniFile.WriteValues(section, {{KeyBackground, Num(attr.Background)},
                                {KeyForeground, Num(attr.Foreground)},
                                {QStringLiteral("Bold"), Flag(attr.Bold)},
                                {QStringLiteral("Italic"), Flag(attr.Italic)},
                                {QStringLiteral("Underline"), Flag(attr.Underline)},
                                {QStringLiteral("StrikeOut"), Flag(attr.StrikeOut)}});
}

QString TPascalCodeEditorStyle::SectionName(TorlPascalTokenKind kind) {
  // The section name comes from the token kind name table, indexed by the kind's value.
  return QString::fromLatin1(orlPascalTokenKindNames[std::size_t(kind)].Section);
}

void TPascalCodeEditorStyle::ReadAttributes(const TorlIniFile &iniFile) {
  // Kinds below orlFirstStyledTokenKind are skipped, so their attributes are never read from a
  // file.
  for (int i = int(orlFirstStyledTokenKind); i < orlPascalTokenKindCount; ++i)
    ReadAttribute(iniFile, SectionName(TorlPascalTokenKind(i)), Attribute(TorlPascalTokenKind(i)));
}

void TPascalCodeEditorStyle::WriteAttributes(TorlIniFile &iniFile) {
  // The same range as ReadAttributes, so writing and reading cover the same sections.
  for (int i = int(orlFirstStyledTokenKind); i < orlPascalTokenKindCount; ++i)
    WriteAttribute(iniFile, SectionName(TorlPascalTokenKind(i)), Attribute(TorlPascalTokenKind(i)));
}

TPascalCodeEditorStyle CreateClassicStyle() {
  using K = TorlPascalTokenKind;
  TPascalCodeEditorStyle style;
  style.ExtraLineSpacing = 0;
  style.Background = clNavy;
  style.ActiveLineBackground = clNavy;
  style.Selection = {clNavy, clSilver, false, false, false, false};
  // Gutter order is text colour, border style, border colour, then gradient start and end: silver
  // text with a silver border at the right edge over a flat navy gradient.
  style.Gutter = {clSilver, 2, clSilver, clNavy, clNavy};
  auto onNavy = [](TColor fg) { return TCodeEditorStyleAttribute{fg, clNavy, false, false, false, false}; };
  style.Attribute(K::Identifier) = onNavy(clYellow);
  style.Attribute(K::Asm) = onNavy(clLime);
  style.Attribute(K::String) = onNavy(clYellow);
  style.Attribute(K::Symbol) = onNavy(clMoneyGreen);
  style.Attribute(K::Key) = onNavy(clWhite);
  style.Attribute(K::Comment) = onNavy(clSilver);
  // Directive is the only kind not on navy: white ink on grey.
  style.Attribute(K::Directive) = {clWhite, clGray, false, false, false, false};
  style.Attribute(K::Number) = onNavy(clYellow);
  style.Attribute(K::Float) = onNavy(clYellow);
  style.Attribute(K::Hex) = onNavy(clYellow);
  style.Attribute(K::Char) = onNavy(clYellow);
  return style;
}

namespace {
// The number of styled token kinds; the ink tables must have exactly this many entries, in token
// kind order.
constexpr int StyledKindCount = orlPascalTokenKindCount - int(orlFirstStyledTokenKind);

// Swaps the red and blue bytes of a 0xRRGGBB value into the stored 0x00BBGGRR form: 0xA31515 gives
// 0xA3 | 0x1500 | 0x150000 = 0x1515A3.
constexpr TColor Rgb(int rgb) {
  return TColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// All arguments are 0xRRGGBB. Every token kind gets the page colour as its background, and the
// gutter gradient is flat because start and end both take gutterPaper.
TPascalCodeEditorStyle MakeStyle(int paper, int activeLine, int selectionInk, int selectionPaper,
                                 int gutterText, int gutterBorder, int gutterPaper,
                                 const int (&inks)[StyledKindCount]) {
  using K = TorlPascalTokenKind;
  TPascalCodeEditorStyle style;
  style.Background = Rgb(paper);
  style.ActiveLineBackground = Rgb(activeLine);
  style.Selection = {Rgb(selectionInk), Rgb(selectionPaper), false, false, false, false};
  style.Gutter = {Rgb(gutterText), 2, Rgb(gutterBorder), Rgb(gutterPaper), Rgb(gutterPaper)};
  for (int i = 0; i < StyledKindCount; ++i)
    style.Attribute(K(int(orlFirstStyledTokenKind) + i)) = {Rgb(inks[i]), Rgb(paper), false,
                                                            false,        false,      false};
  // After the loop fills plain attributes, keywords are made bold and comments italic in every
  // style built here.
  style.Attribute(K::Key).Bold = true;
  style.Attribute(K::Comment).Italic = true;
  return style;
}
} // namespace

std::vector<std::pair<QString, TPascalCodeEditorStyle>> ShippedStyles() {
  // Identifier, Asm, String, Symbol, Key, Comment, Directive, Number, Float, Hex, Char.
  const int daylight[StyledKindCount] = {0x1F2328, 0x6F42C1, 0xA31515, 0x4D4D4D, 0x0033B3, 0x3F7F3F,
                                         0x9B5D00, 0x098658, 0x098658, 0x098658, 0xA31515};
  // Number, Float and Hex share one ink, and String and Char share another, in both tables.
  const int graphite[StyledKindCount] = {0xDDE1E6, 0xC39AE8, 0xE5B567, 0xAAB2BC, 0x6CB2F0, 0x7F8A96,
                                         0xD19A66, 0x9CCF8A, 0x9CCF8A, 0x9CCF8A, 0xE5B567};
  return {{QStringLiteral("Daylight"),
           MakeStyle(0xFFFFFF, 0xEEF3FB, 0x1F2328, 0xC5D9F1, 0x6E7681, 0xD8DEE4, 0xF3F5F8, daylight)},
          {QStringLiteral("Graphite"),
           MakeStyle(0x2B2E33, 0x34373D, 0xFFFFFF, 0x3D5A80, 0x8B929B, 0x3A3E44, 0x25282C, graphite)}};
}
