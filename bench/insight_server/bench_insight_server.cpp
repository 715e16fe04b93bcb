// Completion and definition latency of quorvel-pasls as a client sees it (request written to the
// answer read), in a generated unit of 5,000+ lines that uses 20 units of the FreePascal library.
//   bench_insight_server SERVER [FPC-SOURCES] [ROUNDS]
// Prints the median, 90th and 99th percentile and the worst of each, and the time to the first answer.

#include "LspTestClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Zero-based line and character, as the protocol's positions use. The column points just past a
// marker text within the line.
struct TPoint {
  int Line, Column;
};

// The source text together with the positions noted while writing it, to be asked at in the order
// they were pushed.
struct TSource {
  QString Text;
  std::vector<TPoint> Completions, Definitions;
};

// Twenty unit names, all placed in the uses clause; their count is what the summary line prints.
const char *const Units[] = {"SysUtils", "Classes",  "Math",      "StrUtils", "Contnrs",
                             "TypInfo",  "Variants", "DateUtils", "Types",    "FGL",
                             "IniFiles", "SyncObjs", "RtlConsts", "Process",  "Base64",
                             "MD5",      "RegExpr",  "DOM",       "XMLRead",  "ZStream"};

// A unit as people write them: classes with fields and methods, routines whose bodies call the
// library; the points to ask at are noted while writing.
TSource Generate(int minLines) {
  TSource s;
  QStringList lines;
  const auto add = [&lines](const QString &line) { lines << line; };
  // Answers the index just past the first occurrence of after. For "    Result := Result +
  // SysUtils.IntToStr(I) + Trim(AName);", "SysUtils." starts at 23, so the column is 32. A missing
  // marker gives after.size() - 1.
  const auto column = [](const QString &line, const QString &after) {
    return int(line.indexOf(after) + after.size());
  };
  add(QStringLiteral("unit BenchUnit;"));
  add(QStringLiteral("{$mode objfpc}{$H+}"));
  add(QStringLiteral("interface"));
  add(QStringLiteral("uses"));
  QStringList uses;
  for (const char *u : Units)
    uses << QString::fromLatin1(u);
  add(QStringLiteral("  ") + uses.join(QStringLiteral(", ")) + QLatin1Char(';'));
  add(QStringLiteral("type"));
  // 5,000 lines gives 5000 / 125 = 40 classes. The count never drops below 20.
  const int classes = std::max(20, minLines / 125);
  for (int c = 0; c < classes; ++c) {
    add(QStringLiteral("  { Item %1 keeps a list of names }").arg(c));
    add(QStringLiteral("  TItem%1 = class(TPersistent)").arg(c));
    add(QStringLiteral("  private"));
    for (int f = 0; f < 4; ++f)
      add(QStringLiteral("    FField%1: Integer;").arg(f));
    add(QStringLiteral("    FNames: TStringList;"));
    add(QStringLiteral("  public"));
    add(QStringLiteral("    constructor Create;"));
    add(QStringLiteral("    destructor Destroy; override;"));
    for (int m = 0; m < 4; ++m)
      add(QStringLiteral("    function DoWork%1(const AName: string; ACount: Integer): string;").arg(m));
    add(QStringLiteral("    property Names: TStringList read FNames;"));
    add(QStringLiteral("  end;"));
  }
  // Declared in the interface, one per class. Helpers past that count get a forward declaration
  // only in the implementation.
  for (int r = 0; r < classes; ++r)
    add(QStringLiteral("function Helper%1(AValue: Double; const AText: string): string;").arg(r));
  add(QStringLiteral("implementation"));
  for (int c = 0; c < classes; ++c) {
    add(QStringLiteral("constructor TItem%1.Create;").arg(c));
    add(QStringLiteral("begin"));
    add(QStringLiteral("  inherited Create;"));
    add(QStringLiteral("  FNames := TStringList.Create;"));
    // lines.size() - 1 is the zero-based index of the line just added. This point sits inside
    // "TStringList".
    s.Definitions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("FNames := T"))});
    add(QStringLiteral("end;"));
    add(QStringLiteral("destructor TItem%1.Destroy;").arg(c));
    add(QStringLiteral("begin"));
    add(QStringLiteral("  FreeAndNil(FNames);"));
    add(QStringLiteral("  inherited Destroy;"));
    add(QStringLiteral("end;"));
    for (int m = 0; m < 4; ++m) {
      add(QStringLiteral("function TItem%1.DoWork%2(const AName: string; ACount: Integer): string;")
              .arg(c)
              .arg(m));
      add(QStringLiteral("var"));
      add(QStringLiteral("  I: Integer;"));
      add(QStringLiteral("  D: TDateTime;"));
      add(QStringLiteral("begin"));
      add(QStringLiteral("  Result := '';"));
      add(QStringLiteral("  D := Now;"));
      add(QStringLiteral("  for I := 0 to ACount - 1 do"));
      add(QStringLiteral("    Result := Result + SysUtils.IntToStr(I) + Trim(AName);"));
      // Each method body notes four completion points, after "SysUtils.", "Self.", "Repl" and
      // "FNames.". It also notes four definition points, inside IntToStr, Max, FormatDateTime and
      // Helper.
      s.Completions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("SysUtils."))});
      s.Definitions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("SysUtils.In"))});
      add(QStringLiteral("  Self.FField%1 := Max(ACount, FField%1);").arg(m));
      s.Completions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("Self."))});
      s.Definitions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("Ma"))});
      add(QStringLiteral("  Result := ReplaceStr(Result, ' ', '_') + FormatDateTime('yyyy', D);"));
      s.Completions.push_back(
          {int(lines.size()) - 1, column(lines.last(), QStringLiteral("Result := Repl"))});
      s.Definitions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("FormatDa"))});
      add(QStringLiteral("  FNames.Add(Helper%1(ACount, Result));").arg(c));
      s.Completions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("FNames."))});
      s.Definitions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("Help"))});
      add(QStringLiteral("end;"));
    }
  }
  int r = 0;
  // Runs at least once per class, then keeps adding helpers until the line count reaches minLines.
  // Helper r creates TItem(r % classes) and calls DoWork(r % 4), so every name it uses exists.
  for (; r < classes || lines.size() < minLines; ++r) {
    if (r >= classes)
      add(QStringLiteral("function Helper%1(AValue: Double; const AText: string): string; forward;").arg(r));
    add(QStringLiteral("function Helper%1(AValue: Double; const AText: string): string;").arg(r));
    add(QStringLiteral("var"));
    add(QStringLiteral("  Item: TItem%1;").arg(r % classes));
    add(QStringLiteral("begin"));
    add(QStringLiteral("  Item := TItem%1.Create;").arg(r % classes));
    s.Definitions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("Item := TIt"))});
    add(QStringLiteral("  try"));
    add(QStringLiteral("    Result := Item.DoWork%1(AText, Round(AValue));").arg(r % 4));
    s.Completions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("Item."))});
    s.Definitions.push_back({int(lines.size()) - 1, column(lines.last(), QStringLiteral("Item.Do"))});
    add(QStringLiteral("  finally"));
    add(QStringLiteral("    Item.Free;"));
    add(QStringLiteral("  end;"));
    add(QStringLiteral("end;"));
  }
  add(QStringLiteral("end."));
  // The trailing newline makes the count of '\n' equal to the number of lines.
  s.Text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  return s;
}

// Builds the textDocument and position parameters shared by the completion and definition
// requests.
QJsonObject At(const QString &path, const TPoint &p) {
  return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), LspUri(path)}}},
          {QStringLiteral("position"),
           QJsonObject{{QStringLiteral("line"), p.Line}, {QStringLiteral("character"), p.Column}}}};
}

struct TFigures {
  double Median, P90, P99, Worst;
  // Answered is the number of timed requests, empty ones included.
  int Answered, Empty;
};

// Same rounding rule as a nearest rank. With 1,000 samples, p99 is at 0.99 × 999 + 0.5 = 989.51,
// so index 989. Worst is the largest sample, and an empty list gives zeros.
TFigures Figures(std::vector<double> ms, int empty) {
  std::sort(ms.begin(), ms.end());
  const auto at = [&ms](double q) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))];
  };
  return {at(0.5), at(0.9), at(0.99), ms.empty() ? 0.0 : ms.back(), int(ms.size()), empty};
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_insight_server SERVER [FPC-SOURCES] [ROUNDS]\n");
    return 2;
  }
  const QString server = QString::fromLocal8Bit(argv[1]);
  const QString sources = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  // The default is 3 rounds. A non-numeric or non-positive value becomes 1.
  const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;

  // The unit and the server's cache both live in this folder, which is deleted when dir goes out
  // of scope, so every run starts with an empty cache.
  QTemporaryDir dir;
  const TSource source = Generate(5000);
  const QString path = dir.filePath(QStringLiteral("BenchUnit.pas"));
  QFile file(path);
  // Exit status 1 if the unit cannot be written.
  if (!file.open(QIODevice::WriteOnly) || file.write(source.Text.toUtf8()) < 0) return 1;
  file.close();
  std::printf("unit: %lld lines using %zu units; %zu completion and %zu definition points, %d rounds\n",
              qint64(source.Text.count(QLatin1Char('\n'))), std::size(Units), source.Completions.size(),
              source.Definitions.size(), rounds);

  // Started before the server is launched, so the first figure covers launch, initialize, open and
  // the first completion.
  QElapsedTimer clock;
  clock.start();
  TLspTestClient client(server);
  if (!client.Started()) return 1;
  QJsonObject options{{QStringLiteral("cacheFolder"), dir.filePath(QStringLiteral("cache"))}};
  // The FreePascal source folder is sent only when given on the command line.
  if (!sources.isEmpty()) options.insert(QStringLiteral("fpcSourceFolder"), sources);
  client.Initialize(dir.path(), options);
  client.Open(path, source.Text);
  const QJsonValue first =
      client.Call(QStringLiteral("textDocument/completion"), At(path, source.Completions.front()));
  std::printf("start, open and first completion: %.0f ms (%lld items)\n", double(clock.nsecsElapsed()) / 1e6,
              qint64(first.toObject().value(QLatin1String("items")).toArray().size()));

  std::vector<double> completion, definition;
  int emptyCompletions = 0, emptyDefinitions = 0;
  // Each round asks at every completion point, then at every definition point, in the order
  // Generate noted them. The clock restarts before each call.
  for (int round = 0; round < rounds; ++round) {
    for (const TPoint &p : source.Completions) {
      clock.restart();
      const QJsonValue r = client.Call(QStringLiteral("textDocument/completion"), At(path, p));
      completion.push_back(double(clock.nsecsElapsed()) / 1e6);
      // An answer counts as non-empty only when it is an object with a non-empty items array.
      if (r.toObject().value(QLatin1String("items")).toArray().isEmpty()) ++emptyCompletions;
    }
    for (const TPoint &p : source.Definitions) {
      clock.restart();
      const QJsonValue r = client.Call(QStringLiteral("textDocument/definition"), At(path, p));
      definition.push_back(double(clock.nsecsElapsed()) / 1e6);
      // A definition answer counts as non-empty only when it is a non-empty JSON array.
      if (r.toArray().isEmpty()) ++emptyDefinitions;
    }
  }
  for (const auto &[name, figures] : {std::pair{"completion", Figures(completion, emptyCompletions)},
                                      std::pair{"definition", Figures(definition, emptyDefinitions)}})
    std::printf("%-10s median %6.2f ms  p90 %6.2f ms  p99 %6.2f ms  worst %7.2f ms  (%d requests, %d empty "
                "answers)\n",
                name, figures.Median, figures.P90, figures.P99, figures.Worst, figures.Answered,
                figures.Empty);
  // The protocol's shutdown request comes before the exit notification. Any result of Wait other
  // than 0 gives exit status 1.
  client.Call(QStringLiteral("shutdown"));
  client.Notify(QStringLiteral("exit"));
  return client.Wait() == 0 ? 0 : 1;
}
