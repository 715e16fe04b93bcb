// The settings file: whatever loads saves to a file that loads again to the same data (less the
// entries the save reports as left out), and a second save writes the same bytes.

#include "FuzzSupport.h"
#include "core/orlException.h"
#include "core/orlJclXmlSettings.h"

namespace {
using TSections = QList<TorlJclXmlSettings::TSection>;

TSections WithoutLeftOut(TSections sections, const QStringList &leftOut) {
  for (qsizetype i = sections.size() - 1; i >= 0; --i) {
    TorlJclXmlSettings::TSection &section = sections[i];
    if (leftOut.contains(section.Name)) {
      sections.removeAt(i);
      continue;
    }
    for (qsizetype k = section.Keys.size() - 1; k >= 0; --k)
      if (leftOut.contains(section.Name + QLatin1Char('/') + section.Keys.at(k).first))
        section.Keys.removeAt(k);
  }
  return sections;
}

QString Describe(const TSections &sections) {
  QString out;
  for (const auto &section : sections) {
    out += FuzzShow(section.Name) + QLatin1Char(':');
    for (const auto &[key, value] : section.Keys)
      out += QLatin1Char(' ') + FuzzShow(key) + QLatin1Char('=') + FuzzShow(value);
    out += QLatin1Char('\n');
  }
  return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  TorlJclXmlSettings first(QStringLiteral("fuzz.config.xml"), QStringLiteral("Quorvel"));
  try {
    first.LoadFromBytes(bytes);
  } catch (const EXmlError &) {
    return 0; // a malformed file is refused, which is all a reader owes it
  }
  // A value the program writes itself, taken from the input, must survive too.
  // (XML has no way to hold most control characters: they are not part of the property.)
  QString value = QString::fromUtf8(bytes.left(64));
  value.removeIf([](QChar c) {
    return (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0xFFFE ||
           c.unicode() == 0xFFFF;
  });
  first.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Value"), value);

  const QByteArray saved = first.SaveToBytes();
  const QStringList leftOut = first.LeftOut();
  TorlJclXmlSettings second(QStringLiteral("fuzz.config.xml"), QStringLiteral("Quorvel"));
  try {
    second.LoadFromBytes(saved);
  } catch (const EXmlError &e) {
    FUZZ_CHECK(
        false,
        QStringLiteral("the saved file does not load: %1\n%2").arg(e.Message(), QString::fromLatin1(saved)));
  }
  const TSections expected = WithoutLeftOut(first.Sections(), leftOut);
  FUZZ_CHECK(second.Sections() == expected,
             QStringLiteral("expected\n%1got\n%2").arg(Describe(expected), Describe(second.Sections())));
  if (!leftOut.contains(first.RootName()))
    FUZZ_CHECK(second.RootName() == first.RootName(), first.RootName());
  FUZZ_CHECK(second.SaveToBytes() == saved, QStringLiteral("a second save writes other bytes"));
  return 0;
}
