// The compiler as the oracle: every global symbol that ppudump lists in a unit's interface must be
// in the server's documentSymbol at its line, offered by completion after "UnitName.", and reached
// by definition from a use. Units: a small one compiled here by fpc, and library units whose
// compiled form ships with fpc and whose sources come with fpc-source.

#include "LspTestClient.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

namespace {

const QString Server = QStringLiteral(QUORVEL_PASLS_EXE);

struct TGlobal {
  QString Name;
  int Line = 0; // 1-based, as the compiler counts
};

// Collects standard output only. Stdin is closed at once so that no tool waits on it. A failed
// start gives an empty array, and -1 makes every wait unbounded; the final read picks up anything
// that arrived after the last ready-read.
QByteArray RunTool(const QString &program, const QStringList &arguments, const QString &folder = {}) {
  QProcess p;
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.start(program, arguments);
  if (!p.waitForStarted(-1)) return {};
  p.closeWriteChannel();
  QByteArray out;
  while (p.waitForReadyRead(-1))
    out += p.readAllStandardOutput();
  p.waitForFinished(-1);
  return out + p.readAllStandardOutput();
}

// The interface's named symbols that ppudump places in the unit's main source file.
std::vector<TGlobal> InterfaceGlobals(const QString &ppu) {
  // Only the Interface list of the first unit in the JSON array is read.
  const QJsonArray units =
      QJsonDocument::fromJson(RunTool(QStringLiteral("ppudump"), {QStringLiteral("-Fj"), ppu})).array();
  std::vector<TGlobal> globals;
  QSet<QString> seen;
  for (const QJsonValue &v : units.first().toObject().value(QLatin1String("Interface")).toArray()) {
    const QJsonObject e = v.toObject();
    const QString name = e.value(QLatin1String("Name")).toString();
    const QJsonObject pos = e.value(QLatin1String("Pos")).toObject();
    // Entries with no name, names starting with `$`, and positions outside file 1 are dropped.
    // File 1 is treated as the main source, so symbols from included files are left out.
    if (name.isEmpty() || name.startsWith(QLatin1Char('$')) || pos.value(QLatin1String("File")).toInt() != 1)
      continue;
    const int line = pos.value(QLatin1String("Line")).toInt();
    // Overloads share the first one's position.
    const QString key = name.toLower() + QLatin1Char(':') + QString::number(line);
    if (line <= 0 || seen.contains(key)) continue;
    seen.insert(key);
    globals.push_back({name, line});
  }
  return globals;
}

// Whether the hierarchy holds a symbol of that name whose name starts on that 0-based line.
bool HasSymbol(const QJsonArray &symbols, const QString &name, int line) {
  // The search goes depth first through "children". A missing selectionRange reads as -1, which
  // never equals a 0-based line. Names compare case-insensitively because Pascal ignores case.
  for (const QJsonValue &v : symbols) {
    const QJsonObject s = v.toObject();
    const int at = s.value(QLatin1String("selectionRange"))
                       .toObject()
                       .value(QLatin1String("start"))
                       .toObject()
                       .value(QLatin1String("line"))
                       .toInt(-1);
    if (at == line && s.value(QLatin1String("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
      return true;
    if (HasSymbol(s.value(QLatin1String("children")).toArray(), name, line)) return true;
  }
  return false;
}

QJsonObject At(const QString &path, int line, int character) {
  // Builds standard LSP position params, with a 0-based line and character.
  return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), LspUri(path)}}},
          {QStringLiteral("position"),
           QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("character"), character}}}};
}

struct TUnitCase {
  QString Name;   // as a program names it in its uses clause
  QString Source; // its main source file
  QString Ppu;    // its compiled form
};

void CheckUnit(const TUnitCase &unit, const QString &folder, const QJsonObject &options) {
  SCOPED_TRACE(unit.Name.toStdString());
  const std::vector<TGlobal> globals = InterfaceGlobals(unit.Ppu);
  ASSERT_GT(globals.size(), 3u) << "ppudump listed nothing for " << unit.Ppu.toStdString();

  // A program that uses each global, qualified, one to a line.
  QString text = QStringLiteral("program oracle;\nuses %1;\nbegin\n  %1.\n").arg(unit.Name);
  const int firstUse = 4;
  for (const TGlobal &g : globals)
    text += QStringLiteral("  %1.%2;\n").arg(unit.Name, g.Name);
  text += QStringLiteral("end.\n");
  const QString program = QDir(folder).filePath(QStringLiteral("oracle_%1.pas").arg(unit.Name));
  WriteTestFile(program, text.toUtf8());

  TLspTestClient client(Server);
  ASSERT_TRUE(client.Started());
  client.Initialize(folder, options);
  client.Open(program, text);

  // documentSymbol is asked about the unit's own source file, not the program that was opened.
  const QJsonArray symbols =
      client
          .Call(QStringLiteral("textDocument/documentSymbol"),
                QJsonObject{{QStringLiteral("textDocument"),
                             QJsonObject{{QStringLiteral("uri"), LspUri(unit.Source)}}}})
          .toArray();
  const QJsonObject completion =
      client.Call(QStringLiteral("textDocument/completion"), At(program, 3, 3 + int(unit.Name.size())))
          .toObject();
  QSet<QString> offered;
  for (const QJsonValue &item : completion.value(QLatin1String("items")).toArray())
    offered.insert(item.toObject().value(QLatin1String("label")).toString().toLower());

  int line = firstUse;
  for (const TGlobal &g : globals) {
    // ppudump counts lines from 1 and LSP counts them from 0, hence g.Line - 1.
    EXPECT_TRUE(HasSymbol(symbols, g.Name, g.Line - 1))
        << "documentSymbol lacks " << g.Name.toStdString() << " at line " << g.Line;
    EXPECT_TRUE(offered.contains(g.Name.toLower()))
        << "completion after " << unit.Name.toStdString() << ". lacks " << g.Name.toStdString();
    const QJsonArray targets = client
                                   .Call(QStringLiteral("textDocument/definition"),
                                         At(program, line++, 3 + int(unit.Name.size()) + 1))
                                   .toArray();
    bool landed = false;
    for (const QJsonValue &t : targets) {
      const QJsonObject location = t.toObject();
      landed = landed || (location.value(QLatin1String("uri")).toString() == LspUri(unit.Source) &&
                          location.value(QLatin1String("range"))
                                  .toObject()
                                  .value(QLatin1String("start"))
                                  .toObject()
                                  .value(QLatin1String("line"))
                                  .toInt() == g.Line - 1);
    }
    EXPECT_TRUE(landed) << "definition of " << g.Name.toStdString() << " does not land on line " << g.Line
                        << ": " << QJsonDocument(targets).toJson(QJsonDocument::Compact).toStdString();
  }
  // A shutdown request followed by exit must end the server with exit code 0.
  client.Call(QStringLiteral("shutdown"));
  client.Notify(QStringLiteral("exit"));
  EXPECT_EQ(client.Wait(), 0);
}

QString FpcSources() {
  const QDir root(QStringLiteral("/usr/share/fpcsrc"));
  // Directory names are sorted in reverse, and the first one is taken. The result is empty when
  // the folder has no subfolders or does not exist.
  const QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
  return versions.isEmpty() ? QString() : root.filePath(versions.first());
}

TEST(LspOracle, TheCompilersInterfaceSymbolsAreFoundCompletedAndReached) {
  if (QStandardPaths::findExecutable(QStringLiteral("fpc")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("ppudump")).isEmpty())
    GTEST_SKIP() << "fpc and ppudump (fp-compiler, fp-utils) are needed";
  QTemporaryDir dir;
  const QString folder = dir.path();
  const QString source = QDir(folder).filePath(QStringLiteral("shapes.pas"));
  WriteTestFile(source, R"(unit shapes;
{$mode objfpc}{$H+}
interface
uses Classes;
const
  { The largest side }
  MaxSide = 1000;
  Origin: Integer = 0;
resourcestring
  SBadShape = 'bad shape';
type
  TShapeKind = (skSquare, skCircle);
  TPoint2 = record
    X, Y: Double;
  end;
  PPoint2 = ^TPoint2;
  { A shape that knows its area }
  TShape = class(TPersistent)
  private
    FKind: TShapeKind;
  public
    constructor Create(AKind: TShapeKind);
    function Area: Double; virtual; abstract;
    property Kind: TShapeKind read FKind;
  end;
  TShapeClass = class of TShape;
  IMeasured = interface
    function Size: Integer;
  end;
  TShapeEvent = procedure(Sender: TShape) of object;
var
  ShapeCount: Integer;
threadvar
  CurrentShape: TShape;
{ Twice the value }
function Twice(V: Integer): Integer; overload;
function Twice(const V: string): string; overload;
procedure Reset;
implementation
constructor TShape.Create(AKind: TShapeKind); begin FKind := AKind; end;
function Twice(V: Integer): Integer; begin Result := 2 * V; end;
function Twice(const V: string): string; begin Result := V + V; end;
procedure Reset; begin ShapeCount := 0; end;
end.
)");
  // Compiling inside the folder puts shapes.ppu beside its source.
  RunTool(QStringLiteral("fpc"), {QStringLiteral("-Mobjfpc"), QStringLiteral("shapes.pas")}, folder);
  const QString ppu = QDir(folder).filePath(QStringLiteral("shapes.ppu"));
  ASSERT_TRUE(QFileInfo::exists(ppu)) << "fpc did not compile the fixture unit";

  // The server finds shapes through the search path. The sources folder is passed only when one
  // was found.
  QJsonObject options{{QStringLiteral("searchPath"), QJsonArray{folder}}};
  const QString sources = FpcSources();
  if (!sources.isEmpty()) options.insert(QStringLiteral("fpcSourceFolder"), sources);
  CheckUnit({QStringLiteral("shapes"), source, ppu}, folder, options);

  // Library units: the installed compiled units beside the sources of the same release.
  const QString version =
      QString::fromLatin1(RunTool(QStringLiteral("fpc"), {QStringLiteral("-iV")})).trimmed();
  const QString target =
      QString::fromLatin1(RunTool(QStringLiteral("fpc"), {QStringLiteral("-iTP")})).trimmed() +
      QLatin1Char('-') +
      QString::fromLatin1(RunTool(QStringLiteral("fpc"), {QStringLiteral("-iTO")})).trimmed();
  QString units;
  // When several of these folders exist, the last one found wins.
  for (const QString &lib : {QStringLiteral("/usr/lib/x86_64-linux-gnu/fpc"), QStringLiteral("/usr/lib/fpc"),
                             QStringLiteral("/usr/local/lib/fpc")})
    if (QFileInfo::exists(QStringLiteral("%1/%2/units/%3").arg(lib, version, target)))
      units = QStringLiteral("%1/%2/units/%3").arg(lib, version, target);
  // Library units are checked only when the sources folder name ends with the compiler version, so
  // that sources and compiled units come from the same release. Otherwise the test prints why and
  // passes.
  if (sources.isEmpty() || units.isEmpty() || !sources.endsWith(version)) {
    std::printf("library units skipped: fpc-source %s and the compiled units of fpc %s are needed\n",
                qPrintable(sources), qPrintable(version));
    return;
  }
  // Each tuple holds a unit name, its source path under fpc-source, and its compiled path under
  // the units folder.
  for (const auto &[name, src, compiled] :
       {std::tuple{"strutils", "packages/rtl-objpas/src/inc/strutils.pp", "rtl-objpas/strutils.ppu"},
        std::tuple{"contnrs", "packages/fcl-base/src/contnrs.pp", "fcl-base/contnrs.ppu"}})
    CheckUnit({QString::fromLatin1(name), QDir(sources).filePath(QString::fromLatin1(src)),
               QDir(units).filePath(QString::fromLatin1(compiled))},
              folder, options);
}

} // namespace
