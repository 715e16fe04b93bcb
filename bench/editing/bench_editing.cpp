// Times the editing engine on large inputs and prints one line per figure.
//   styling a whole 200,000-line Pascal file in a QScintilla editor with the FreePascal lexer
//   typing a character at the top with the rest styled (insert + restyle, fold levels and repaint of
//   what is shown), mean and median
//   the difference of two 100,000-line files
//   memory of an open 200,000-line file in an editor with the lexer

#include "editing/orlDiff.h"
#include "editing/orlFreePascalLexer.h"
#include "editing/orlCodeEditorStyleApply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <random>
#include <unistd.h>

namespace {

const char *const Block[] = {
    "procedure TForm%1.Button%1Click(Sender: TObject);",
    "var",
    "  I, Count: Integer;",
    "  S: string;",
    "begin",
    "  { count the items; a comment with { nested } braces }",
    "  Count := $FF + &17 + %101 + 3.14e2;",
    "  S := 'Item ''%1'''#13#10 + ^M;",
    "  for I := 0 to Count - 1 do",
    "    if (I mod 2 = 0) and Assigned(Sender) then",
    "      Inc(Count); // keep going",
    "  (* an old-style",
    "     comment over lines *)",
    "  {$IFDEF DEBUG} WriteLn(S); {$ENDIF}",
    "end;",
    "",
    "function Add%1(A, B: LongInt): LongInt; assembler;",
    "asm",
    "  add eax, edx",
    "end;",
};
constexpr int BlockLines = sizeof(Block) / sizeof(Block[0]);

// Line i of a generated Pascal source; the routine names count from `first`.
QString PascalLine(int i, int first = 0) {
  return QString::fromLatin1(Block[i % BlockLines])
      .replace(QLatin1String("%1"), QString::number(first + i / BlockLines));
}

QString PascalText(int lines) {
  QString text;
  text.reserve(lines * 40);
  for (int i = 0; i < lines; ++i) {
    text += PascalLine(i);
    text += u'\n';
  }
  return text;
}

double Ms(const QElapsedTimer &t) {
  return t.nsecsElapsed() / 1e6;
}

long RssKb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The same typing on an editor without a lexer, as the floor the lexer adds to.
void Typing(int lines, bool withLexer) {
  QsciScintilla editor;
  if (withLexer) editor.setLexer(new TorlFreePascalLexer(&editor));
  editor.resize(1000, 700);
  editor.setText(PascalText(lines));
  editor.show();
  QApplication::processEvents();
  const int rounds = 200;
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < rounds; ++i) {
    editor.insertAt(QStringLiteral("x"), 0, 0);
    editor.viewport()->repaint();
  }
  std::printf(
      "type a character at the top (insert + repaint) without a lexer, for comparison: %.3f ms per key\n",
      Ms(t) / rounds);
}

void Styling(int lines) {
  const QString text = PascalText(lines);
  QsciScintilla editor;
  editor.setLexer(new TorlFreePascalLexer(&editor));
  ApplyClassicStyle(&editor);
  editor.resize(1000, 700);
  editor.setText(text);
  QElapsedTimer t;
  t.start();
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  std::printf("style whole file: %d lines, %.1f MB: %.1f ms\n", lines, text.toUtf8().size() / 1e6, Ms(t));

  // Typing at the top: the insert plus the restyle and repaint of the visible part, averaged.
  editor.show();
  QApplication::processEvents();
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  const int rounds = 200;
  std::vector<double> keys;
  keys.reserve(rounds);
  t.restart();
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer key;
    key.start();
    editor.insertAt(QStringLiteral("x"), 0, 0);
    editor.viewport()->repaint();
    keys.push_back(Ms(key));
  }
  const double total = Ms(t);
  std::nth_element(keys.begin(), keys.begin() + rounds / 2, keys.end());
  std::printf(
      "type a character at the top (insert + repaint), rest styled: %.3f ms per key, median %.3f ms\n",
      total / rounds, keys[rounds / 2]);
  // The worst edit: opening a comment at the top changes the state of every line after it.
  t.restart();
  editor.insertAt(QStringLiteral("{"), 0, 0);
  editor.viewport()->repaint();
  std::printf("open a comment at the top (insert + repaint): %.3f ms\n", Ms(t));
  t.restart();
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  std::printf("  then style the rest of the file to its end: %.1f ms\n", Ms(t));
}

void Memory(int lines, bool withLexer) {
  const QString text = PascalText(lines);
  const long before = RssKb();
  {
    auto *editor = new QsciScintilla;
    if (withLexer) editor->setLexer(new TorlFreePascalLexer(editor));
    editor->resize(1000, 700);
    editor->setText(text);
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const long after = RssKb();
    std::printf("memory of an open %d-line file (%.1f MB of text) in an editor %s: %.1f MB\n", lines,
                text.toUtf8().size() / 1e6, withLexer ? "with the lexer" : "without a lexer (for comparison)",
                (after - before) / 1024.0);
    delete editor;
  }
}

void Difference(int lines) {
  QStringList left, right;
  std::mt19937 random(42);
  for (int i = 0; i < lines; ++i)
    left << PascalLine(i);
  // About 1% of the lines changed, some inserted and some deleted.
  right = left;
  for (int k = 0; k < lines / 100; ++k) {
    const int at = static_cast<int>(random() % static_cast<unsigned>(right.size()));
    switch (k % 3) {
    case 0:
      right[at] = QStringLiteral("  changed %1").arg(k);
      break;
    case 1:
      right.insert(at, QStringLiteral("  inserted %1").arg(k));
      break;
    case 2:
      right.removeAt(at);
      break;
    }
  }
  QElapsedTimer t;
  t.start();
  const auto leftHashes = HashLines(left);
  const auto rightHashes = HashLines(right);
  const double hashMs = Ms(t);
  t.restart();
  auto rows = DiffHashes(leftHashes, rightHashes);
  std::printf("difference of two %d-line files (1%% edited): hash %.1f ms + compare %.1f ms, %zu rows\n",
              lines, hashMs, Ms(t), rows.size());

  // Two unrelated files, two sources that share only their common lines (begin, end; blanks...),
  // and two files of few distinct lines in random order (the costly case).
  QStringList other;
  for (int i = 0; i < lines; ++i)
    other << QStringLiteral("other %1").arg(i);
  t.restart();
  rows = DiffLines(left, other);
  std::printf("difference of two unrelated %d-line files: %.1f ms\n", lines, Ms(t));
  QStringList renamed;
  for (int i = 0; i < lines; ++i)
    renamed << PascalLine(i + 7, 1000000);
  t.restart();
  rows = DiffLines(left, renamed);
  std::printf("difference of two %d-line sources sharing only their common lines: %.1f ms\n", lines, Ms(t));
  std::vector<std::uint32_t> a(static_cast<std::size_t>(lines)), b(static_cast<std::size_t>(lines));
  for (auto &h : a)
    h = random() % 4;
  for (auto &h : b)
    h = random() % 4;
  t.restart();
  rows = DiffHashes(a, b);
  std::printf("difference of two %d-line files of 4 distinct lines in random order: %.1f ms\n", lines, Ms(t));
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Memory is measured in a process of its own ("memory lexer" / "memory bare"), so that freed heap
  // from another figure does not hide it.
  if (argc > 2 && QByteArray(argv[1]) == "memory") {
    Memory(200000, QByteArray(argv[2]) == "lexer");
    return 0;
  }
  Typing(200000, false);
  Styling(200000);
  Difference(100000);
  return 0;
}
