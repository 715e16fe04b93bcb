#include "core/orlException.h"
#include "core/orlFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Small and large files (a large one is read into one buffer of its size) come back byte for byte;
// a file over the limit is refused whole.
TEST(Files, ReadFileBytesReturnsEveryByteOrRefusesATooLargeFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const qsizetype size : {qsizetype(0), qsizetype(5), qsizetype(9 * 1024 * 1024 + 7)}) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
      bytes[i] = char((i * 131 + i / 4096) & 0xFF);
    const QString path = dir.filePath(QString::number(size));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), size);
    file.close();
    EXPECT_EQ(ReadFileBytes(path), bytes) << size;
  }
  EXPECT_THROW(ReadFileBytes(dir.filePath("9437191"), 1024), EFileError);
  EXPECT_THROW(ReadFileBytes(dir.filePath("missing")), EFileError);
}

} // namespace
