// The compiler as the oracle: for units of the FreePascal library, every global interface symbol
// that ppudump reads from the installed .ppu is in the engine's document symbols at its file and
// line, is offered after "Unit.", and a use of it leads to its declaration. Skipped with a message
// where the library sources, the compiled units or ppudump are missing.

#include "InsightTestSupport.h"

#include "insight/orlInsightDefines.h"
#include "insight/orlInsightUnitResolver.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct TPpuSymbol {
  QString Kind, Name, File;
  int Line = 0;
};

// The "Interface Symbols" part of ppudump's report: "<Kind> symbol <Name>" then "File Pos : n (line,column)".
std::vector<TPpuSymbol> PpuSymbols(const QString &ppu, QString *error) {
  QProcess dump;
  dump.start(QStringLiteral("ppudump"), {ppu});
  if (!dump.waitForFinished(120000)) {
    *error = QStringLiteral("ppudump did not finish: ") + dump.errorString();
    dump.kill();
    dump.waitForFinished();
    return {};
  }
  const QStringList lines = QString::fromLocal8Bit(dump.readAllStandardOutput()).split(u'\n');
  QHash<int, QString> sources;
  static const QRegularExpression sourceLine(QStringLiteral("^Source file (\\d+) : (\\S+)"));
  static const QRegularExpression symbolLine(QStringLiteral("^([A-Za-z ]+) symbol (\\S+)$"));
  static const QRegularExpression posLine(QStringLiteral("^\\s*File Pos : (\\d+) \\((\\d+),(\\d+)\\)"));
  std::vector<TPpuSymbol> symbols;
  bool inside = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString &line = lines[i];
    if (const auto m = sourceLine.match(line); m.hasMatch())
      sources.insert(m.captured(1).toInt(), m.captured(2));
    if (line.startsWith(QLatin1String("Interface Symbols")))
      inside = true;
    else if (line.startsWith(QLatin1String("Interface Macro Symbols")) ||
             line.startsWith(QLatin1String("Implementation")))
      inside = false;
    if (!inside) continue;
    const auto m = symbolLine.match(line);
    if (!m.hasMatch() || i + 1 >= lines.size()) continue;
    const auto p = posLine.match(lines[i + 1]);
    if (!p.hasMatch()) continue;
    TPpuSymbol s{m.captured(1), m.captured(2), sources.value(p.captured(1).toInt()), p.captured(2).toInt()};
    // Units named in the uses clause and the compiler's own hidden names are no declarations.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (s.Kind == u"Unit" || !identifier.match(s.Name).hasMatch()) continue;
    symbols.push_back(s);
  }
  if (symbols.empty()) *error = QStringLiteral("ppudump listed no symbols for ") + ppu;
  return symbols;
}

// name|file -> the lines of its declarations (the name's, and the declaration's first and last).
void Flatten(const std::vector<TorlInsightSymbol> &symbols,
             QHash<QString, std::vector<std::pair<int, int>>> &out) {
  for (const auto &s : symbols) {
    const QString key =
        s.Name.section(u'.', -1).toLower() + u'|' + QFileInfo(s.Range.File).fileName().toLower();
    out[key].emplace_back(s.SelectionRange.StartLine + 1, s.SelectionRange.StartLine + 1);
    out[key].emplace_back(s.Range.StartLine + 1, s.Range.EndLine + 1);
    Flatten(s.Children, out);
  }
}

// The compiler places a type at the first word of its definition when a directive comes between
// the name and it ("T =\n{$ifdef X}packed{$endif} record"): a line within the declaration counts.
bool Declares(const QHash<QString, std::vector<std::pair<int, int>>> &outline, const QString &key, int line) {
  for (const auto &[first, last] : outline.value(key))
    if (line >= first && line <= last) return true;
  return false;
}

class InsightLibrary : public ::testing::TestWithParam<const char *> {};

} // namespace

TEST_P(InsightLibrary, EveryInterfaceSymbolIsFoundCompletedAndDeclared) {
  const TorlInsightTarget target = TorlInsightTarget::Detect();
  const QString sources = TorlInsightUnitResolver::DetectFpcSourceFolder(target.Version);
  const QString units = TorlInsightUnitResolver::DetectUnitsFolder(target);
  if (sources.isEmpty() || units.isEmpty())
    GTEST_SKIP() << "no FreePascal library sources (fpc-source) or compiled units";
  if (QStandardPaths::findExecutable(QStringLiteral("ppudump")).isEmpty())
    GTEST_SKIP() << "ppudump not found (fp-utils)";
  const QString unit = QLatin1String(GetParam());
  QString ppu;
  QDirIterator it(units, {unit + QStringLiteral(".ppu")}, QDir::Files, QDirIterator::Subdirectories);
  if (it.hasNext()) ppu = it.next();
  ASSERT_FALSE(ppu.isEmpty()) << "no " << unit.toStdString() << ".ppu under " << units.toStdString();
  QString error;
  const std::vector<TPpuSymbol> expected = PpuSymbols(ppu, &error);
  ASSERT_FALSE(expected.empty()) << error.toStdString();

  TInsightProject project;
  QString program = QStringLiteral("program t;\nuses %1;\nbegin\n  %1.\n").arg(unit);
  for (const TPpuSymbol &s : expected)
    program += QStringLiteral("  %1.%2;\n").arg(unit, s.Name);
  program += QStringLiteral("end.\n");
  project.Write("t.pas", program);
  const QString file = project.Path("t.pas");
  auto engine = project.Engine();
  const auto unitDecl = engine->Declaration(file, 1, 6, NoCancel);
  ASSERT_EQ(unitDecl.size(), 1u);
  const QString source = unitDecl[0].File;
  EXPECT_TRUE(source.startsWith(sources)) << source.toStdString();

  QHash<QString, std::vector<std::pair<int, int>>> outline;
  Flatten(engine->DocumentSymbols(source, NoCancel), outline);
  QSet<QString> offered;
  for (const auto &item : engine->Complete(file, 3, 3 + int(unit.size()) + 1, NoCancel))
    offered.insert(item.Label.toLower());

  QStringList missing, notOffered, wrongDeclaration;
  for (size_t i = 0; i < expected.size(); ++i) {
    const TPpuSymbol &s = expected[i];
    const QString where = QStringLiteral("%1 %2 (%3:%4)").arg(s.Kind, s.Name, s.File).arg(s.Line);
    if (!Declares(outline, s.Name.toLower() + u'|' + s.File.toLower(), s.Line)) missing << where;
    if (!offered.contains(s.Name.toLower())) notOffered << where;
    bool landed = false;
    for (const auto &r : engine->Declaration(file, 4 + int(i), 3 + int(unit.size()) + 1, NoCancel))
      landed = landed || (QFileInfo(r.File).fileName().compare(s.File, Qt::CaseInsensitive) == 0 &&
                          (r.StartLine + 1 == s.Line ||
                           (s.Kind == u"Type" && r.StartLine + 1 < s.Line && r.StartLine + 6 > s.Line)));
    if (!landed) wrongDeclaration << where;
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " of " << expected.size() << " not in the outline:\n"
                                 << missing.mid(0, 30).join(u'\n').toStdString();
  EXPECT_TRUE(notOffered.isEmpty()) << notOffered.size() << " not completed:\n"
                                    << notOffered.mid(0, 30).join(u'\n').toStdString();
  EXPECT_TRUE(wrongDeclaration.isEmpty()) << wrongDeclaration.size() << " not declared where ppudump says:\n"
                                          << wrongDeclaration.mid(0, 30).join(u'\n').toStdString();
}

// Units of the rtl and of packages: include files, one source per system, objects, generics.
INSTANTIATE_TEST_SUITE_P(Units, InsightLibrary,
                         ::testing::Values("strutils", "sysutils", "classes", "math", "dateutils", "typinfo",
                                           "fgl", "contnrs", "baseunix", "dos", "objects", "custapp",
                                           "base64"));
