// The formatter over the FreePascal sources Debian's fpc-source installs: no file's tokens change,
// few are refused, nearly all are stable on a second pass, and units compiled with fpc before and
// after formatting give the same object code.

#include "core/orlFiles.h"
#include "formatter/orlPascalFormatter.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The fixed install path of Debian's fpc-source package; the first test skips when no Pascal files
// are found under it, the second when the first sample unit is missing.
const QString SourceRoot = QStringLiteral("/usr/share/fpcsrc/3.2.2");

// Decodes the whole file as UTF-8 in one stateless call; if any byte sequence is invalid the
// result is thrown away and the bytes are read as Latin-1, which maps each byte to one character
// and cannot fail.
QString Decode(const QByteArray &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8.decode(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Collects every file under SourceRoot, recursively, whose name matches one of the six Pascal
// extensions.
QStringList PascalFiles() {
  QStringList files;
  QDirIterator it(SourceRoot,
                  {QStringLiteral("*.pas"), QStringLiteral("*.pp"), QStringLiteral("*.inc"),
                   QStringLiteral("*.lpr"), QStringLiteral("*.dpr"), QStringLiteral("*.p")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << it.next();
  // QDirIterator's order depends on the file system, so sorting keeps the run order and the
  // printed list of unstable files the same from run to run.
  files.sort();
  return files;
}

TEST(FpcSources, FormattedWithoutChangingTokensAndStable) {
  const QStringList files = PascalFiles();
  if (files.isEmpty())
    GTEST_SKIP() << "the FreePascal sources are not installed at " << SourceRoot.toStdString()
                 << " (Debian package fpc-source)";
  int refused = 0, formatted = 0, unstable = 0;
  // Counts decoded characters, not file bytes; the summary divides by 1,000,000 with integer
  // division, so 2,500,000 characters print as "2 M".
  qint64 bytes = 0;
  for (const QString &file : files) {
    const QString text = Decode(ReadFileBytes(file));
    bytes += text.size();
    QString once, twice, error;
    // A refusal is counted, not failed, and the file gets no token or stability check.
    if (!TorlPascalFormatter::Format(text, TorlPascalMode::Fpc, once, &error)) {
      ++refused;
      continue;
    }
    ++formatted;
    // the engine compares tokens itself; check it from outside as well
    std::vector<TorlFormatToken> a, b;
    // Both texts are lexed independently in FPC mode, so a formatter that dropped, added or
    // changed a token fails here even if its own internal check missed it.
    ASSERT_TRUE(TorlPascalFormatLexer::Lex(text, TorlPascalMode::Fpc, a)) << file.toStdString();
    ASSERT_TRUE(TorlPascalFormatLexer::Lex(once, TorlPascalMode::Fpc, b)) << file.toStdString();
    ASSERT_TRUE(TorlPascalFormatter::SameTokens(text, a, once, b)) << file.toStdString();
    // A second pass that refuses the already formatted text counts as unstable too, not only one
    // that changes it.
    if (!TorlPascalFormatter::Format(once, TorlPascalMode::Fpc, twice) || twice != once) {
      ++unstable;
      std::cout << "  changed by a second pass: " << file.toStdString() << "\n";
    }
  }
  std::cout << files.size() << " files, " << bytes / 1000000 << " M characters: " << formatted
            << " formatted, " << refused << " refused, " << unstable << " changed by a second pass\n";
  // Refusals are measured against all files: with 10,000 files at most 200 may be refused.
  EXPECT_LE(refused * 50, files.size()) << "more than 2% refused";
  // Instability is measured against the formatted files only, not all files.
  EXPECT_LE(unstable * 100, formatted) << "more than 1% not stable";
}

// Standalone units of the distribution: each compiles on its own against the installed RTL and FCL.
const char *const SampleUnits[] = {
    "packages/fcl-base/src/contnrs.pp",
    "packages/fcl-base/src/avl_tree.pp",
    "packages/hash/src/md5.pp",
    "packages/hash/src/crc.pas",
    "packages/fcl-base/src/base64.pp",
    "packages/fcl-base/src/inifiles.pp",
    "packages/hash/src/sha1.pp",
    "packages/fcl-base/src/uriparser.pp",
    "packages/fcl-base/src/blowfish.pp",
    "packages/fcl-base/src/fpexprpars.pp",
    "packages/fcl-json/src/jsonscanner.pp",
    "packages/fcl-base/src/csvreadwrite.pp",
};

// Compiles a unit without debug information; answers the object file's bytes (empty on failure).
QByteArray Compile(const QString &fpc, const QString &folder, const QString &source) {
  // Object files go to <folder>/out through the -FU switch, so each compile in its own folder
  // leaves its output apart from the others.
  const QString out = folder + QStringLiteral("/out");
  QDir().mkpath(out);
  QProcess p;
  p.setWorkingDirectory(folder);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The switches are the same for every call, so any difference in the object code comes from the
  // source text alone.
  p.start(fpc, {QStringLiteral("-g-"), QStringLiteral("-O1"), QStringLiteral("-FU") + out, source});
  // A failure to start, a crash or a nonzero exit code all end in an empty result, which callers
  // treat as a failed compile.
  if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit ||
      p.exitCode() != 0) {
    // Only the last 2000 bytes of the merged compiler output are printed, where fpc's error lines
    // end up.
    std::cout << p.readAll().right(2000).toStdString();
    return {};
  }
  // The object file is named after the source without its extension: contnrs.pp gives
  // out/contnrs.o.
  return ReadTestFile(out + u'/' + QFileInfo(source).completeBaseName() + QStringLiteral(".o"));
}

TEST(FpcSources, SameObjectCodeBeforeAndAfterFormatting) {
  const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
  if (fpc.isEmpty()) GTEST_SKIP() << "fpc is not installed";
  if (!QFileInfo::exists(SourceRoot + u'/' + QString::fromLatin1(SampleUnits[0])))
    GTEST_SKIP() << "the FreePascal sources are not installed at " << SourceRoot.toStdString();
  // The same file name is compiled in separate sibling folders, so the before and after builds
  // differ only in the text of the source.
  QTemporaryDir tmp;
  const QString before = tmp.filePath(QStringLiteral("before")),
                again = tmp.filePath(QStringLiteral("again")), after = tmp.filePath(QStringLiteral("after"));
  int compared = 0;
  for (const char *unit : SampleUnits) {
    const QString source = SourceRoot + u'/' + QString::fromLatin1(unit);
    const QString name = QFileInfo(source).fileName();
    const QByteArray bytes = ReadFileBytes(source);
    QString formatted;
    // Every sample unit has to be accepted by the formatter; a refusal ends the test rather than
    // being counted.
    ASSERT_TRUE(TorlPascalFormatter::Format(Decode(bytes), TorlPascalMode::Fpc, formatted)) << unit;
    // The original bytes are written unchanged, while the formatted text is written back as UTF-8.
    WriteTestFile(before + u'/' + name, bytes);
    WriteTestFile(after + u'/' + name, formatted.toUtf8());
    const QByteArray original = Compile(fpc, before, name);
    // A unit that fails to compile unformatted says nothing about the formatter, so the test stops
    // there.
    ASSERT_FALSE(original.isEmpty()) << unit << " does not compile as it is";
    // The determinism check runs once, on the first unit only, by compiling the unchanged source a
    // second time in a third folder.
    if (compared == 0) {
      // the comparison means something only when the compiler's output carries no time stamp
      WriteTestFile(again + u'/' + name, bytes);
      ASSERT_EQ(Compile(fpc, again, name), original) << "fpc does not give the same object code twice";
    }
    // EXPECT rather than ASSERT, so every sample unit is compared even after one differs.
    EXPECT_EQ(Compile(fpc, after, name), original) << unit;
    ++compared;
  }
  std::cout << compared << " units compiled to the same object code\n";
}

} // namespace
