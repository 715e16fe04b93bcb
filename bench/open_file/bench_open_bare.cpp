// The baseline for opening a file: a bare QScintilla editor in a window of the given size that
// reads the file named on the command line, sets its text and shows it, with nothing else. Without
// a file it shows an empty editor (the cost of starting Qt and QScintilla alone).
// usage: bench_open_bare WIDTH HEIGHT [FILE]

#include "editing/orlQScintilla.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT [FILE]\n", argv[0]);
    return 2;
  }
  QsciScintilla editor;
  editor.resize(std::atoi(argv[1]), std::atoi(argv[2]));
  if (argc > 3) {
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", argv[3]);
      return 1;
    }
    editor.setText(QString::fromUtf8(file.readAll()));
  }
  editor.show();
  return QApplication::exec();
}
