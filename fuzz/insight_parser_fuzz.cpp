// The code insight parser on any text, in any mode: it ends, every declaration's parent comes
// before it and its file is known, names lie where the text has them, and the cached form reads
// back the same.

#include "FuzzSupport.h"
#include "insight/orlInsightParser.h"

#include <QDataStream>
#include <QIODevice>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  static const char *modes[] = {"fpc", "objfpc", "delphi", "tp", "macpas"};
  const char *mode = modes[input.Byte() % 5];
  const QString text = QString::fromUtf8(input.Rest());
  TorlInsightParseSettings settings;
  settings.Defines = TorlInsightDefines(TorlInsightTarget(), QLatin1String(mode), {QStringLiteral("FUZZ")});
  // Include files are the text itself, so inclusion and its guards are exercised too.
  settings.ReadFile = [&text](const QString &) -> std::optional<QString> { return text; };
  const QString path = FuzzScratchFile(QStringLiteral("fuzz.pas"));
  const TorlInsightFileModel model = TorlInsightParser::Parse(path, text, settings);
  const QStringList lines = text.split(u'\n');
  for (size_t i = 0; i < model.Decls.size(); ++i) {
    const TorlInsightDecl &d = model.Decls[i];
    FUZZ_CHECK(d.Parent >= -1 && d.Parent < int(i), QStringLiteral("parent %1 of %2").arg(d.Parent).arg(i));
    FUZZ_CHECK(d.File < model.Files.size(), QStringLiteral("file %1").arg(d.File));
    FUZZ_CHECK(d.NameLine >= 0 && d.NameColumn >= 0 && d.NameLength >= 0, QStringLiteral("name position"));
    FUZZ_CHECK(d.StartLine < d.EndLine || (d.StartLine == d.EndLine && d.StartColumn <= d.EndColumn),
               QStringLiteral("range of %1").arg(FuzzShow(d.Name)));
    // Names of the main file are where the text has them (include files are the same text here).
    if (d.NameLength > 0) {
      FUZZ_CHECK(d.NameLine < lines.size(), QStringLiteral("line %1").arg(d.NameLine));
      const QString line = lines[d.NameLine];
      FUZZ_CHECK(line.mid(d.NameColumn, d.NameLength) == d.Name.right(d.NameLength) ||
                     d.Kind == TorlInsightSymbolKind::Unit,
                 QStringLiteral("%1 at %2:%3 reads %4")
                     .arg(FuzzShow(d.Name))
                     .arg(d.NameLine)
                     .arg(d.NameColumn)
                     .arg(FuzzShow(line.mid(d.NameColumn, d.NameLength))));
    }
  }
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << model;
  }
  TorlInsightFileModel back;
  QDataStream in(bytes);
  in >> back;
  FUZZ_CHECK(in.status() == QDataStream::Ok, QStringLiteral("the cached form does not read back"));
  FUZZ_CHECK(back.Decls.size() == model.Decls.size() && back.Uses.size() == model.Uses.size() &&
                 back.Withs.size() == model.Withs.size() && back.Files == model.Files,
             QStringLiteral("the cached form reads back different"));
  return 0;
}
