/*
 * Checks the text-file layer end to end: DetectTextEncoding picks an encoding from raw bytes,
 * DecodeText turns them into text with it, and DecodeAnsi/EncodeAnsi cover the 8-bit case.
 * DominantLineEnding, NormalizeLineEndings and SplitLines deal with line ends. LoadTextFile and
 * SaveTextFile must give back the exact bytes they read, while DetectTextProblem and FileEncoding
 * flag files that cannot be written back unchanged. Every failure surfaces as an EFileError whose
 * message names the path. Files live in a QTemporaryDir and go through WriteTestFile/ReadTestFile,
 * so each test starts from known bytes.
 */
#include "core/orlException.h"
#include "editing/orlTextFileEncoding.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// With the default size of -1 the array stops at the first NUL, so any case that holds NUL bytes
// (the UTF-16 ones) must pass its length, e.g. "\xFF\xFEh\0\xE9\0" with 6.
QByteArray B(const char *bytes, int size = -1) {
  return size < 0 ? QByteArray(bytes) : QByteArray(bytes, size);
}
} // namespace

// Each row is checked twice, once for the detected encoding and once for the text decoded with
// that detected encoding, so a wrong guess fails both checks.
TEST(TextFileEncoding, Detection) {
  struct TCase {
    QByteArray Data;
    TorlTextEncoding Encoding;
    QString Text;
  };
  // A single invalid byte makes the whole file Ansi, and then every byte decodes on its own. In
  // "\xC3\xA9 and \xE9" the valid pair therefore becomes the two characters "Ã©", not "é", and no
  // byte is dropped.
  const std::vector<TCase> cases = {
      {B("program x;"), TorlTextEncoding::Ansi, QStringLiteral("program x;")},
      {B(""), TorlTextEncoding::Ansi, QString()},
      {B("caf\xE9"), TorlTextEncoding::Ansi, QStringLiteral("café")},
      {B("\x80 \x93q\x94 \x9F"), TorlTextEncoding::Ansi, QStringLiteral("€ “q” Ÿ")},
      // Bytes Windows-1252 leaves undefined keep their Latin-1 meaning.
      {B("\x81\x8D\x8F\x90\x9D"), TorlTextEncoding::Ansi, QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
      {B("caf\xC3\xA9"), TorlTextEncoding::Utf8, QStringLiteral("café")},
      {B("\xEF\xBB\xBFx\xC3\xA9"), TorlTextEncoding::Utf8Bom, QStringLiteral("xé")},
      {B("\xEF\xBB\xBF"), TorlTextEncoding::Utf8Bom, QString()},
      {B("\xFF\xFEh\0\xE9\0", 6), TorlTextEncoding::Utf16LE, QStringLiteral("hé")},
      {B("\xFE\xFF\0h\0\xE9", 6), TorlTextEncoding::Utf16BE, QStringLiteral("hé")},
      // Valid UTF-8 at the start but a stray 8-bit byte later: the whole file is ANSI, nothing is lost.
      {B("\xC3\xA9 and \xE9"), TorlTextEncoding::Ansi, QStringLiteral("Ã© and é")},
      // Long ASCII runs are skipped word by word: what follows them is still looked at.
      {B("program LongAsciiRun; { caf\xC3\xA9 }"), TorlTextEncoding::Utf8,
       QStringLiteral("program LongAsciiRun; { café }")},
      {B("unit LongAsciiRun\xC3\xA9; { caf\xE9 }"), TorlTextEncoding::Ansi,
       QStringLiteral("unit LongAsciiRunÃ©; { café }")},
      // Overlong forms, encoded surrogates and truncated sequences are not UTF-8.
      {B("\xC0\xAF"), TorlTextEncoding::Ansi, QStringLiteral("À¯")},
      {B("\xED\xA0\x80"), TorlTextEncoding::Ansi, QStringLiteral("í\u00A0€")},
      {B("ab\xC3"), TorlTextEncoding::Ansi, QStringLiteral("abÃ")},
      {B("\xF0\x9F\x98\x80"), TorlTextEncoding::Utf8, QString::fromUtf8("\xF0\x9F\x98\x80")},
  };
  for (const TCase &c : cases) {
    const TorlTextEncoding enc = DetectTextEncoding(c.Data);
    // The hex dump of the input is the failure message, because many inputs are not printable.
    EXPECT_EQ(enc, c.Encoding) << c.Data.toHex().toStdString();
    EXPECT_EQ(DecodeText(c.Data, enc), c.Text) << c.Data.toHex().toStdString();
  }
}

// All 256 byte values go through DecodeAnsi and back through EncodeAnsi and must come back
// unchanged. This includes the five positions Detection maps to C1 controls, so Ansi loading never
// loses a byte.
TEST(TextFileEncoding, AnsiRoundTripsEveryByte) {
  QByteArray all;
  for (int b = 0; b < 256; ++b)
    all.append(static_cast<char>(b));
  EXPECT_EQ(EncodeAnsi(DecodeAnsi(all)), all);
  // A character outside the code page is written as '?' rather than refused; refusing is left to
  // FirstUnencodable and SaveTextFile.
  EXPECT_EQ(EncodeAnsi(QStringLiteral("a\u4E2Db")), B("a?b"));
}

// The most frequent kind of line end wins. In "a\r\nb\n", with one of each, the expected result is
// CrLf, and text with no line end at all falls back to NativeLineEnding().
TEST(TextFileEncoding, LineEnds) {
  struct TCase {
    QString Text;
    TorlLineEnding Dominant;
  };
  const std::vector<TCase> cases = {
      {QStringLiteral("a\r\nb\r\nc\nd"), TorlLineEnding::CrLf},
      {QStringLiteral("a\nb\nc\r\nd"), TorlLineEnding::Lf},
      {QStringLiteral("a\rb\rc\n"), TorlLineEnding::Cr},
      {QStringLiteral("a\r\nb\n"), TorlLineEnding::CrLf},
      {QStringLiteral("no line end"), NativeLineEnding()},
  };
  for (const TCase &c : cases) {
    EXPECT_EQ(DominantLineEnding(c.Text), c.Dominant) << c.Text.toStdString();
    // The byte overload must agree with the QString one on the same text sent as UTF-8.
    EXPECT_EQ(DominantLineEnding(c.Text.toUtf8()), c.Dominant) << c.Text.toStdString();
  }

  // The trailing "\n\r" counts as two line ends, LF and then CR, and each becomes CRLF. It is not
  // treated as a reversed CRLF.
  EXPECT_EQ(NormalizeLineEndings(QStringLiteral("a\r\nb\nc\rd\n\r"), TorlLineEnding::CrLf),
            QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n"));
  EXPECT_EQ(NormalizeLineEndings(QStringLiteral("a\r\nb\rc"), TorlLineEnding::Lf), QStringLiteral("a\nb\nc"));

  // All three kinds of line end split the text. A final line end adds no empty last line ("a\n"
  // gives one line), but a blank line before it does ("a\n\n" gives "a" and ""), and empty text
  // gives no lines.
  EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines(QStringLiteral("a\n")), (QStringList{"a"}));
  EXPECT_EQ(SplitLines(QStringLiteral("a\n\n")), (QStringList{"a", ""}));
  EXPECT_EQ(SplitLines(QString()), QStringList());
}

// Every file comes back byte for byte in its own encoding, mixed line ends included; pure ASCII is
// written as UTF-8 once it holds more.
TEST(TextFileEncoding, LoadAndSaveKeepEveryByte) {
  // Each row writes raw bytes, loads them, checks the detected encoding and that no problem is
  // reported, then saves the loaded text in that encoding and compares the bytes. The latin1 row
  // mixes CRLF, LF and bare CR, so neither load nor save may normalise line ends. The bom row has
  // a second mark, which must survive as text. The utf16be row holds a surrogate pair.
  QTemporaryDir dir;
  struct TCase {
    const char *Name;
    QByteArray Bytes;
    TorlTextEncoding Encoding;
  };
  const std::vector<TCase> cases = {
      {"latin1.pas", B("s := 'caf\xE9';\r\nx\n\x80\x81\r"), TorlTextEncoding::Ansi},
      {"utf8.pas", B("x := '\xE2\x82\xAC';\nend.\r\n"), TorlTextEncoding::Utf8},
      {"bom.pas", B("\xEF\xBB\xBF\xEF\xBB\xBFx := '\xE2\x82\xAC';\nend.\n"), TorlTextEncoding::Utf8Bom},
      {"utf16le.pas", B("\xFF\xFEx\0\r\0\n\0\xAC\x20\n\0", 12), TorlTextEncoding::Utf16LE},
      {"utf16be.pas", B("\xFE\xFF\0a\0\r\xD8\x3D\xDE\x00\0b", 12), TorlTextEncoding::Utf16BE},
  };
  for (const TCase &c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.Name));
    WriteTestFile(path, c.Bytes);
    const TorlTextFileContent content = LoadTextFile(path);
    EXPECT_EQ(content.Encoding, c.Encoding) << c.Name;
    EXPECT_EQ(DetectTextProblem(c.Bytes, c.Encoding), TorlTextProblem::None) << c.Name;
    SaveTextFile(path, content.Text, content.Encoding);
    EXPECT_EQ(ReadTestFile(path), c.Bytes) << c.Name;
  }
  // FileEncoding differs from DetectTextEncoding on pure ASCII: Detection reports "program x;" as
  // Ansi, while FileEncoding reports Utf8. An 8-bit byte still gives Ansi.
  EXPECT_EQ(FileEncoding(B("program x;")), TorlTextEncoding::Utf8);
  EXPECT_EQ(FileEncoding(B("caf\xE9")), TorlTextEncoding::Ansi);
}

TEST(TextFileEncoding, CharacterTheEncodingCannotHoldStopsTheSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("latin1.pas"));
  WriteTestFile(path, B("caf\xE9\n"));
  // The text is "café", a line end, then "€ ok, ą not". Counting UTF-16 units, € sits at index 5
  // and ą at index 11. € has a Windows-1252 byte, so ą is the first character Ansi cannot hold,
  // and -1 means UTF-16 can hold them all.
  const QString text = QStringLiteral("caf\u00E9\n\u20AC ok, \u0105 not\n");
  EXPECT_EQ(FirstUnencodable(text, TorlTextEncoding::Ansi), 11);
  EXPECT_EQ(FirstUnencodable(text, TorlTextEncoding::Utf16LE), -1);
  try {
    SaveTextFile(path, text, TorlTextEncoding::Ansi);
    FAIL() << "no exception";
  } catch (const EFileError &e) {
    // The message must carry the path, the offending character quoted with its 1-based line, and
    // the name of the encoding.
    EXPECT_TRUE(e.Message().contains(path));
    EXPECT_TRUE(e.Message().contains(QStringLiteral("\"\u0105\" on line 2"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Windows-1252")));
  }
  // The refused save must leave the file on disk byte for byte as it was.
  EXPECT_EQ(ReadTestFile(path), B("caf\xE9\n"));
}

TEST(TextFileEncoding, FilesThatCannotBeWrittenBackAsTheyAre) {
  struct TCase {
    const char *Name;
    QByteArray Data;
    TorlTextProblem Problem;
  };
  // Rows worth noting: a UTF-8 sequence after a stray byte still counts as mixed, and a lone lead
  // byte with nothing after it is no sequence, so it stays plain Ansi. A NUL byte marks 8-bit and
  // UTF-8 data as Binary, but not UTF-16, where NUL bytes are normal. A UTF-16 file with an odd
  // byte count is InvalidUnicode.
  const std::vector<TCase> cases = {
      {"plain latin-1", B("caf\xE9 na\xEFve"), TorlTextProblem::None},
      {"utf-8 and latin-1 mixed", B("caf\xC3\xA9 and caf\xE9"), TorlTextProblem::MixedEncoding},
      {"mixed, the utf-8 last", B("\xE9t\xE9 \xE2\x82\xAC"), TorlTextProblem::MixedEncoding},
      {"a lone lead byte is no sequence", B("ab\xC3"), TorlTextProblem::None},
      {"nul byte", B("MZ\x90\0\x03", 5), TorlTextProblem::Binary},
      {"nul in utf-8", B("\xC3\xA9\0", 3), TorlTextProblem::Binary},
      {"marked utf-8 with a stray byte", B("\xEF\xBB\xBFx\xE9"), TorlTextProblem::MixedEncoding},
      {"utf-16 holds nul bytes", B("\xFF\xFEx\0", 4), TorlTextProblem::None},
      {"utf-16 lone surrogate",
       B("\xFF\xFE"
         "a\x00\x00\xDC",
         6),
       TorlTextProblem::InvalidUnicode},
      {"utf-16 odd length", B("\xFE\xFF\0a\0", 5), TorlTextProblem::InvalidUnicode},
  };
  for (const TCase &c : cases)
    EXPECT_EQ(DetectTextProblem(c.Data, FileEncoding(c.Data)), c.Problem) << c.Name;
}

TEST(TextFileEncoding, FailuresNameTheFileAndKeepTheOldOne) {
  QTemporaryDir dir;
  // Each failure message must contain the full path it was about.
  const QString missing = dir.filePath(QStringLiteral("nope.pas"));
  try {
    LoadTextFile(missing);
    FAIL() << "no exception";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains(missing));
  }

  const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/x.pas"));
  try {
    SaveTextFile(inMissingFolder, QStringLiteral("x"), TorlTextEncoding::Utf8);
    FAIL() << "no exception";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains(inMissingFolder));
  }

  // Too large to hold: refused before anything is read (the file is sparse, it takes no space).
  const QString huge = dir.filePath(QStringLiteral("huge.inc"));
  QFile hugeFile(huge);
  ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
  // One byte past MaxTextFileSize is enough to be refused; resize extends the file without writing
  // data.
  ASSERT_TRUE(hugeFile.resize(MaxTextFileSize + 1));
  hugeFile.close();
  try {
    LoadTextFile(huge);
    FAIL() << "no exception";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains(huge));
  }

  // The permission checks below need a user whose writes the file modes can actually block.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  // A folder that refuses the new file: the old file stays whole.
  const QString locked = dir.filePath(QStringLiteral("locked"));
  QDir().mkpath(locked);
  const QString target = locked + QStringLiteral("/unit1.pas");
  WriteTestFile(target, "old contents");
  // The folder is left readable and searchable but not writable, so no new file can be created in
  // it. The save must throw and leave the existing file intact.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_THROW(SaveTextFile(target, QStringLiteral("new"), TorlTextEncoding::Utf8), EFileError);
  // Write access to the folder comes back first, so the next step tests only the file's own
  // read-only mode.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(ReadTestFile(target), B("old contents"));

  // A write-protected file is not replaced behind the user's back.
  QFile::setPermissions(target, QFile::ReadOwner);
  // The folder is writable here, yet a read-only target must still make the save throw and keep
  // its contents.
  EXPECT_THROW(SaveTextFile(target, QStringLiteral("new"), TorlTextEncoding::Utf8), EFileError);
  EXPECT_EQ(ReadTestFile(target), B("old contents"));
}

TEST(TextFileEncoding, UnpairedSurrogatesReadAsReplacementCharacters) {
  // The editor holds UTF-8, which has no room for them; such a file is reported as InvalidUnicode.
  struct TCase {
    const char *Name;
    QByteArray Data;
    QString Text;
  };
  // In the first row, 0xDBDB is a high surrogate followed by another high one, so it becomes
  // U+FFFD. 0xDBBB is followed by 0xBF79, which is no low surrogate, so it also becomes U+FFFD and
  // 0xBF79 stays as its own character. Only the first byte-order mark is stripped, and a second
  // one decodes as U+FEFF.
  const TCase cases[] = {
      {"lone high surrogates", B("\xFE\xFF\x00\x09\xDB\xDB\xDB\xBB\xBF\x79", 10),
       QStringLiteral("\t\uFFFD\uFFFD\uBF79")},
      {"lone low surrogate",
       B("\xFF\xFE"
         "a\x00\x00\xDC",
         6),
       QStringLiteral("a\uFFFD")},
      {"a pair stays", B("\xFF\xFE\x3D\xD8\x00\xDE", 6), QStringLiteral("\U0001F600")},
      {"a repeated mark is text", B("\xFF\xFE\xFF\xFEx\x00", 6), QStringLiteral("\uFEFFx")},
  };
  for (const TCase &c : cases)
    EXPECT_EQ(DecodeText(c.Data, DetectTextEncoding(c.Data)), c.Text) << c.Name;
}
