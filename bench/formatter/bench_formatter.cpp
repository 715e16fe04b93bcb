// The source formatter's figures over a tree of Pascal sources.
//   bench_formatter engine ROOT LIST      formats every file of LIST in memory: MB/s, refused,
//                                         files whose tokens change, files a second pass changes
//   bench_formatter tokens ORIG OUT LIST  files whose tokens differ between ORIG/<f> and OUT/<f>
//                                         (an output the lexer cannot read, or a missing one, counts)
// LIST names one file per line, relative to the tree.

#include "core/orlFiles.h"
#include "formatter/orlPascalFormatter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

QString Decode(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8.decode(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QStringList ReadList(const char *path) {
  QFile f(QString::fromLocal8Bit(path));
  QStringList list;
  if (!f.open(QIODevice::ReadOnly)) return list;
  while (!f.atEnd()) {
    const QString line = QString::fromLocal8Bit(f.readLine()).trimmed();
    if (!line.isEmpty()) list << line;
  }
  return list;
}

QByteArray ReadOrEmpty(const QString &path, bool &ok) {
  try {
    ok = true;
    return ReadFileBytes(path);
  } catch (...) {
    ok = false;
    return {};
  }
}

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec / 1e9;
}

int Engine(const QString &root, const QStringList &files) {
  std::vector<QString> texts;
  qint64 bytes = 0;
  for (const QString &f : files) {
    bool ok;
    const QByteArray b = ReadOrEmpty(root + u'/' + f, ok);
    bytes += b.size();
    texts.push_back(Decode(b));
  }
  std::vector<QString> results(texts.size());
  std::vector<bool> done(texts.size());
  // the best of three rounds, by wall clock and by the process's CPU time (the machine may be shared)
  double seconds = 1e30, cpuSeconds = 1e30;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer timer;
    timer.start();
    const double cpu0 = CpuSeconds();
    for (size_t k = 0; k < texts.size(); ++k)
      done[k] = TorlPascalFormatter::Format(texts[k], TorlPascalMode::Fpc, results[k]);
    seconds = std::min(seconds, timer.nsecsElapsed() / 1e9);
    cpuSeconds = std::min(cpuSeconds, CpuSeconds() - cpu0);
  }
  int refused = 0, changedTokens = 0, unstable = 0;
  for (size_t k = 0; k < texts.size(); ++k) {
    if (!done[k]) {
      ++refused;
      continue;
    }
    std::vector<TorlFormatToken> a, b;
    if (!TorlPascalFormatLexer::Lex(texts[k], TorlPascalMode::Fpc, a) ||
        !TorlPascalFormatLexer::Lex(results[k], TorlPascalMode::Fpc, b) ||
        !TorlPascalFormatter::SameTokens(texts[k], a, results[k], b))
      ++changedTokens;
    QString again;
    if (!TorlPascalFormatter::Format(results[k], TorlPascalMode::Fpc, again) || again != results[k])
      ++unstable;
  }
  std::printf("engine: %d files, %.1f MB in %.2f s: %.1f MB/s wall (%.1f MB/s per CPU second); refused %d, "
              "tokens changed %d, changed by a second pass %d\n",
              int(files.size()), bytes / 1e6, seconds, bytes / 1e6 / seconds, bytes / 1e6 / cpuSeconds,
              refused, changedTokens, unstable);
  return 0;
}

int Tokens(const QString &orig, const QString &out, const QStringList &files) {
  int changed = 0, compared = 0;
  for (const QString &f : files) {
    bool okA, okB;
    const QByteArray a = ReadOrEmpty(orig + u'/' + f, okA);
    const QByteArray b = ReadOrEmpty(out + u'/' + f, okB);
    if (!okA) continue;
    const QString ta = Decode(a), tb = Decode(b);
    std::vector<TorlFormatToken> la, lb;
    if (!TorlPascalFormatLexer::Lex(ta, TorlPascalMode::Fpc, la))
      continue; // the lexer cannot read the original: nothing to compare with
    ++compared;
    QString why = QStringLiteral("no output");
    if (!okB || !TorlPascalFormatLexer::Lex(tb, TorlPascalMode::Fpc, lb, &why) ||
        !TorlPascalFormatter::SameTokens(ta, la, tb, lb, &why)) {
      ++changed;
      std::fprintf(stderr, "tokens changed: %s: %s\n", f.toLocal8Bit().constData(),
                   why.toLocal8Bit().constData());
    }
  }
  std::printf("%d\n", changed);
  std::fprintf(stderr, "%d of %d comparable files changed\n", changed, compared);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "engine") == 0)
    return Engine(QString::fromLocal8Bit(argv[2]), ReadList(argv[3]));
  if (argc == 5 && std::strcmp(argv[1], "tokens") == 0)
    return Tokens(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), ReadList(argv[4]));
  std::fprintf(stderr, "usage: bench_formatter engine ROOT LIST | tokens ORIG OUT LIST\n");
  return 2;
}
