// Opens a generated 200,000-line Pascal file into a code editor frame (read, detect the encoding,
// decode, load, style what is shown, first paint) and sets the same text into a bare QScintilla
// editor (set the text, first paint), alternately, and prints the median times and their ratio.
// usage: bench_editing_frame [LINES] [ROUNDS]

#include "editing/orlQScintilla.h"
#include "editing/qvCodeEditorFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray PascalSource(int lines) {
  static const char *const block[] = {
      "{ Computes the checksum of a buffer. }",
      "function Checksum(const Buffer: array of Byte; Seed: LongWord): LongWord;",
      "var",
      "  I: Integer; (* running index *)",
      "  S: string;",
      "begin",
      "  Result := Seed xor $FFFFFFFF;",
      "  for I := Low(Buffer) to High(Buffer) do",
      "    Result := (Result shr 8) xor Table[(Result xor Buffer[I]) and $FF];",
      "  S := 'done: ' + IntToStr(Result) + #13#10; // trailing comment",
      "  {$IFDEF DEBUG} WriteLn(S); {$ENDIF}",
      "  if Result > 3.5e2 then Exit(Result and %1010);",
      "end;",
      "",
  };
  QByteArray out;
  out.reserve(lines * 40);
  const int n = int(std::size(block));
  for (int i = 0; i < lines; ++i) {
    out += block[i % n];
    out += "\r\n";
  }
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.pas"));
  const QByteArray bytes = PascalSource(lines);
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  const QString text = QString::fromUtf8(bytes);

  std::vector<double> frameTimes, bareTimes;
  for (int round = 0; round < rounds; ++round) {
    for (int side = 0; side < 2; ++side) {
      // Alternate which side goes first so that neither always runs on a warm cache.
      const bool frameSide = (round + side) % 2 == 0;
      if (frameSide) {
        TqvCodeEditorFrame frame;
        frame.resize(1000, 800);
        frame.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        frame.LoadFromFile(path);
        frame.Editor->viewport()->repaint();
        frameTimes.push_back(t.nsecsElapsed() / 1e6);
        if (frame.Editor->lines() != lines + 1)
          std::fprintf(stderr, "unexpected line count %d\n", frame.Editor->lines());
      } else {
        QsciScintilla bare;
        bare.resize(1000, 800);
        bare.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        bare.setText(text);
        bare.viewport()->repaint();
        bareTimes.push_back(t.nsecsElapsed() / 1e6);
      }
    }
  }
  const double f = Median(frameTimes), b = Median(bareTimes);
  std::printf("open %d lines (%.1f MB), median of %d rounds\n", lines, bytes.size() / 1e6, rounds);
  std::printf("  code editor frame (read, detect, decode, load, style shown, paint): %8.1f ms\n", f);
  std::printf("  bare QsciScintilla::setText + paint:                                %8.1f ms\n", b);
  std::printf("  ratio: %.2f (target: at most 1.5)\n", f / b);
  return 0;
}
