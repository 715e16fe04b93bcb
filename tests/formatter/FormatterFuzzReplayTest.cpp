// Replays the formatter's fuzz corpus: every seed must pass the harness's checks.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Supplied by the linked fuzz harness; a return value other than 0 means a seed broke one of the
// harness's checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

TEST(FormatterFuzzCorpus, EverySeedPasses) {
  const QDir dir(QStringLiteral(QUORVEL_FORMATTER_CORPUS));
  const QStringList seeds = dir.entryList(QDir::Files);
  // An empty or wrong corpus folder fails here, rather than letting the test pass with nothing
  // run.
  ASSERT_FALSE(seeds.isEmpty()) << "no seeds in " << dir.path().toStdString();
  for (const QString &name : seeds) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0)
        << name.toStdString();
  }
}
