// bench_insight index <cache folder>            index the FreePascal library (cold or warm, as the cache is)
// bench_insight queries <work folder>           completion and declaration in a 5,000-line unit using 20
// units bench_insight parseall <source tree>          parse every source of rtl and packages (not
// packages/ide) Figures go to stdout as "name: value" lines.

#include "insight/orlInsightEngine.h"
#include "insight/orlInsightParser.h"
#include "insight/orlInsightUnitResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// Reads the VmHWM line of /proc/self/status, the peak resident set size in kB on Linux. Answers -1
// when the file cannot be opened or has no such line. For "VmHWM:    81234 kB", mid(6) leaves "
// 81234 kB", which is trimmed, split at spaces and parsed from its first piece to 81234.
long PeakRssKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// QFile creates no folders, so the parent path is made first. A file that cannot be opened ends
// the process through qFatal. Opening WriteOnly truncates an existing file, and the text is stored
// as UTF-8.
void Write(const QString &path, const QString &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(text.toUtf8());
}

int Index(const QString &cache) {
  TorlInsightOptions options;
  // The project root is a folder under the temp path that this code creates but never fills.
  options.RootFolder = QDir::tempPath() + QStringLiteral("/qv-insight-empty-project");
  QDir().mkpath(options.RootFolder);
  options.CacheFolder = cache;
  options.Mode = QStringLiteral("objfpc");
  QElapsedTimer timer;
  timer.start();
  TorlInsightEngine engine(options);
  engine.StartIndexing();
  // Polled every 2 ms, so the elapsed figure also covers building the engine and can run up to one
  // sleep past the end of indexing.
  while (engine.IsIndexing())
    QThread::msleep(2);
  const qint64 ms = timer.elapsed();
  const TorlInsightIndexStats stats = engine.IndexStats();
  printf("index seconds: %.2f\nindex files: %d\nindex files read: %d\nindex symbols: %d\npeak resident MB: "
         "%.0f\n",
         ms / 1000.0, stats.Files, stats.Read, stats.Symbols, PeakRssKb() / 1024.0);
  // Exit status 1 when the index holds no files.
  return stats.Files > 0 ? 0 : 1;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

int Queries(const QString &work) {
  // The cache folder lives inside work, so removing work first makes every run start with no cache
  // and freshly written units.
  QDir(work).removeRecursively();
  // 18 units of the project and two of the library
  QStringList units;
  // Each dependency unit holds 10 classes of 15 methods each, 100 globals, one procedure, and
  // bodies for all 150 methods.
  for (int u = 0; u < 18; ++u) {
    QString text = QStringLiteral("unit dep%1;\n{$mode objfpc}\ninterface\nuses SysUtils;\ntype\n").arg(u);
    for (int c = 0; c < 10; ++c) {
      text += QStringLiteral("  TThing%1_%2 = class(TObject)\n  private\n    FValue: Integer;\n  public\n")
                  .arg(u)
                  .arg(c);
      for (int m = 0; m < 15; ++m)
        text += QStringLiteral("    function Method%1(a: Integer; const s: string): Integer;\n").arg(m);
      text += QStringLiteral("    property Value: Integer read FValue;\n  end;\n");
    }
    text += QStringLiteral("var\n");
    // Global v of unit u has the type of class v % 10, so u = 3, v = 27 gives "Global3_27:
    // TThing3_7".
    for (int v = 0; v < 100; ++v)
      text += QStringLiteral("  Global%1_%2: TThing%1_%3;\n").arg(u).arg(v).arg(v % 10);
    text += QStringLiteral(
                "procedure Proc%1(x: Integer);\nimplementation\nprocedure Proc%1(x: Integer);\nbegin\nend;\n")
                .arg(u);
    for (int c = 0; c < 10; ++c)
      for (int m = 0; m < 15; ++m)
        text += QStringLiteral("function TThing%1_%2.Method%3(a: Integer; const s: string): "
                               "Integer;\nbegin\n  Result := a;\nend;\n")
                    .arg(u)
                    .arg(c)
                    .arg(m);
    text += QStringLiteral("end.\n");
    Write(work + QStringLiteral("/dep%1.pas").arg(u), text);
    units << QStringLiteral("dep%1").arg(u);
  }
  // The uses clause of big lists SysUtils and these 20 names, which is why "used units" prints
  // units.size() + 1 = 21.
  units << QStringLiteral("Classes") << QStringLiteral("StrUtils");
  QString big = QStringLiteral("unit big;\n{$mode objfpc}{$H+}\ninterface\nuses SysUtils, %1;\n")
                    .arg(units.join(QStringLiteral(", ")));
  big += QStringLiteral(
      "type\n  TBig = class\n    FList: TStringList;\n    procedure Work(n: Integer);\n  end;\n");
  big += QStringLiteral("implementation\n");
  // Line and Column are zero-based. Dot marks a point placed just after a dot.
  struct TPoint {
    int Line, Column;
    bool Dot;
  };
  std::vector<TPoint> points;
  int routine = 0;
  // The length is checked only between routines, and each routine adds 5 header, 16 body and 2
  // closing lines. The unit can therefore pass 5,000 lines by up to 22 before TBig.Work adds its
  // last lines.
  while (big.count(u'\n') < 5000) {
    big +=
        QStringLiteral("procedure Routine%1(p: Integer);\nvar\n  local: TThing%2_%3;\n  s: string;\nbegin\n")
            .arg(routine)
            .arg(routine % 18)
            .arg(routine % 10);
    for (int k = 0; k < 8; ++k) {
      // The number of newlines so far is the zero-based index of the line about to be appended.
      const int line = int(big.count(u'\n'));
      const QString stmt = QStringLiteral("  local.Method%1(p, s);").arg(k);
      big += stmt + u'\n';
      // "  local." is 8 characters, so column 8 is right after the dot and column 10 falls after
      // "Me".
      points.push_back({line, 8, true});   // after "local."
      points.push_back({line, 10, false}); // on "Method"
      const int line2 = int(big.count(u'\n'));
      big += QStringLiteral("  Global%1_%2.Value;\n").arg(routine % 18).arg(k);
      // Column 4 lies just after "Gl" in "  Global...". Every k from 0 to 7 names a global that
      // exists, since each unit declares 100.
      points.push_back({line2, 4, false}); // "Gl" of a global
    }
    big += QStringLiteral("  s := IntToStr(p);\nend;\n");
    ++routine;
  }
  big += QStringLiteral("procedure TBig.Work(n: Integer);\nbegin\n  FList.Add(IntToStr(n));\nend;\nend.\n");
  const QString file = work + QStringLiteral("/big.pas");
  Write(file, big);
  TorlInsightOptions options;
  options.RootFolder = work;
  options.CacheFolder = work + QStringLiteral("/.cache");
  options.Mode = QStringLiteral("objfpc");
  TorlInsightEngine engine(options);
  engine.OpenDocument(file, big);
  // The flag is never set, so every query runs to its end.
  const TorlCancelFlag cancel{false};
  // The first question reads the units; the figures are for typing after that.
  QElapsedTimer first;
  first.start();
  engine.Complete(file, points[0].Line, points[0].Column, cancel);
  const double firstMs = first.nsecsElapsed() / 1e6;
  std::vector<double> complete, declaration;
  size_t results = 0;
  // The fixed seed makes every run ask at the same sequence of points, so runs can be compared.
  QRandomGenerator random(42);
  for (int i = 0; i < 600; ++i) {
    const TPoint &p = points[size_t(random.bounded(int(points.size())))];
    QElapsedTimer t;
    t.start();
    results += engine.Complete(file, p.Line, p.Column, cancel).size();
    complete.push_back(t.nsecsElapsed() / 1e6);
    const TPoint &q = points[size_t(random.bounded(int(points.size())))];
    t.restart();
    // A declaration at a Dot point moves one column right, so the position falls inside the method
    // name rather than on the dot.
    results += engine.Declaration(file, q.Line, q.Dot ? q.Column + 1 : q.Column, cancel).size();
    declaration.push_back(t.nsecsElapsed() / 1e6);
  }
  printf("unit lines: %d\nused units: %d\nfirst question ms: %.1f\n", int(big.count(u'\n')),
         int(units.size()) + 1, firstMs);
  printf("completion median ms: %.2f\ncompletion p99 ms: %.2f\n", Percentile(complete, 0.5),
         Percentile(complete, 0.99));
  printf("declaration median ms: %.2f\ndeclaration p99 ms: %.2f\nanswers: %zu\n",
         Percentile(declaration, 0.5), Percentile(declaration, 0.99), results);
  // Exit status 1 when none of the 1,200 timed questions produced an answer. The first, untimed
  // question is not counted.
  return results > 0 ? 0 : 1;
}

int ParseAll(const QString &root) {
  const TorlInsightTarget target = TorlInsightTarget::Detect();
  TorlInsightOptions options;
  options.FpcSourceFolder = root;
  TorlInsightUnitResolver resolver(options, target);
  QStringList files;
  for (const char *top : {"rtl", "packages"}) {
    QDirIterator it(root + u'/' + QLatin1String(top), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // QDirIterator builds its paths from root, so this prefix test skips the whole packages/ide
      // subtree.
      if (path.startsWith(root + QStringLiteral("/packages/ide/"))) continue;
      // The suffix test ignores case, and the break adds each file only once.
      static const QStringList suffixes = {".pp", ".pas", ".p", ".inc", ".lpr", ".dpr"};
      for (const QString &s : suffixes)
        if (path.endsWith(s, Qt::CaseInsensitive)) {
          files << path;
          break;
        }
    }
  }
  // Sorting fixes the parse order. Because slowest is replaced only by a strictly larger time, a
  // tie keeps the earlier file.
  std::sort(files.begin(), files.end());
  int errors = 0;
  double slowest = 0;
  QString slowestFile;
  qint64 bytes = 0;
  QElapsedTimer all;
  all.start();
  for (const QString &path : files) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray raw = f.readAll();
    bytes += raw.size();
    // The parsed file falls back to Latin-1 on any UTF-8 error, while files read through ReadFile
    // are always taken as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(raw);
    if (utf8.hasError()) text = QString::fromLatin1(raw);
    TorlInsightParseSettings settings;
    settings.Defines = TorlInsightDefines(target, QStringLiteral("fpc"), {});
    // The include folders come from the resolver for each path, so a file's includes are looked up
    // relative to where that file sits.
    settings.IncludeFolders = resolver.IncludeFoldersFor(path);
    settings.ReadFile = [](const QString &p) -> std::optional<QString> {
      QFile g(p);
      if (!g.open(QIODevice::ReadOnly)) return std::nullopt;
      return QString::fromLatin1(g.readAll());
    };
    QElapsedTimer t;
    // Only Parse is timed; reading, decoding and building the settings are not.
    t.start();
    const TorlInsightFileModel model = TorlInsightParser::Parse(path, text, settings);
    const double ms = t.nsecsElapsed() / 1e6;
    if (ms > slowest) {
      slowest = ms;
      slowestFile = path;
    }
    if (model.ErrorCount > 0) ++errors;
  }
  printf("files parsed: %d\nbytes: %lld\nfiles with a parse error: %d\nslowest file ms: %.1f (%s)\nall "
         "seconds: %.2f\n",
         int(files.size()), bytes, errors, slowest, qPrintable(slowestFile), all.elapsed() / 1000.0);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Arguments after the folder are ignored.
  if (args.size() < 3) {
    fprintf(stderr, "usage: bench_insight index|queries|parseall <folder>\n");
    return 2;
  }
  if (args[1] == u"index") return Index(args[2]);
  if (args[1] == u"queries") return Queries(args[2]);
  if (args[1] == u"parseall") return ParseAll(args[2]);
  fprintf(stderr, "unknown mode %s\n", qPrintable(args[1]));
  return 2;
}
