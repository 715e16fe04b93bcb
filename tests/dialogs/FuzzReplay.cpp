// Replays fuzzing seeds through a harness's entry point: every file of the folders given.
#include <QDirIterator>
#include <QFile>
#include <cstdint>
#include <cstdio>

// This entry point comes from the harness this file is linked with. Its return value is ignored
// here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Walks each folder given on the command line recursively and passes each file's whole content to
// the harness. An unreadable file ends the run with exit code 1, and so does a run that replays no
// file at all.
int main(int argc, char **argv) {
  int files = 0;
  for (int a = 1; a < argc; ++a) {
    QDirIterator it(QString::fromLocal8Bit(argv[a]), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(file.fileName()));
        return 1;
      }
      const QByteArray bytes = file.readAll();
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
      ++files;
    }
  }
  std::printf("%d seeds replayed\n", files);
  return files > 0 ? 0 : 1;
}
