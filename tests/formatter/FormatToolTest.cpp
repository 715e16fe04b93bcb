// quorvel-format as a process: in-place formatting, --check, --mode, standard input and exit codes.

#include "support/TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Code stays -1 when the process could not start or did not exit normally, so a crash never looks
// like a real exit code.
struct ToolRun {
  int Code = -1;
  QByteArray Out, Err;
};

// Runs the built tool, whose path comes from QUORVEL_FORMAT_EXE, with no timeout. Input is written
// to standard input and the channel is then closed, so a tool reading standard input sees its end;
// with no input the tool gets an empty stream.
ToolRun Tool(const QStringList &arguments, const QByteArray &input = {}) {
  QProcess p;
  p.start(QStringLiteral(QUORVEL_FORMAT_EXE), arguments);
  ToolRun r;
  if (!p.waitForStarted(-1)) return r;
  p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(-1);
  r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.Out = p.readAllStandardOutput();
  r.Err = p.readAllStandardError();
  return r;
}

TEST(FormatTool, FormatsFilesInPlaceAndLeavesRefusedOnesAlone) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.pas"));
  const QString tidy = dir.filePath(QStringLiteral("tidy.pas"));
  const QString bad = dir.filePath(QStringLiteral("bad.pas"));
  WriteTestFile(good, "X:=1;");
  WriteTestFile(tidy, "x := 1;\n");
  WriteTestFile(bad, "x := 1; { open");
  // The timestamp lets the test show that an already formatted file is not written again.
  const QDateTime tidyTime = QFileInfo(tidy).lastModified();

  // --check exits 1 when some file would change and prints only the paths of those files, one per
  // line.
  ToolRun check = Tool({QStringLiteral("--check"), good, tidy});
  EXPECT_EQ(check.Code, 1);
  EXPECT_EQ(check.Out, good.toLocal8Bit() + "\n");
  EXPECT_EQ(ReadTestFile(good), QByteArray("X:=1;")); // --check writes nothing

  // One refused file and one missing file make the run exit 2, but the good file is still
  // formatted. Each failure is reported on standard error with the file's name.
  ToolRun run = Tool({good, tidy, bad, dir.filePath(QStringLiteral("missing.pas"))});
  EXPECT_EQ(run.Code, 2);
  EXPECT_EQ(ReadTestFile(good), QByteArray("X := 1;\n"));
  EXPECT_EQ(ReadTestFile(tidy), QByteArray("x := 1;\n"));
  EXPECT_EQ(QFileInfo(tidy).lastModified(), tidyTime); // not rewritten
  EXPECT_EQ(ReadTestFile(bad), QByteArray("x := 1; { open"));
  EXPECT_TRUE(run.Err.contains("bad.pas")) << run.Err.constData();
  EXPECT_TRUE(run.Err.contains("unterminated comment")) << run.Err.constData();
  EXPECT_TRUE(run.Err.contains("missing.pas")) << run.Err.constData();

  // Once good.pas is formatted, both --check and a plain run exit 0.
  EXPECT_EQ(Tool({QStringLiteral("--check"), good, tidy}).Code, 0);
  EXPECT_EQ(Tool({good}).Code, 0);
}

TEST(FormatTool, StandardInputAndModes) {
  // With no file arguments the tool acts as a filter from standard input to standard output.
  ToolRun r = Tool({}, "BEGIN END.");
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, QByteArray("begin\nend.\n"));

  // nested in fpc mode, a stray brace in delphi mode
  const QByteArray nested = "{ a { b } c }\nx;";
  EXPECT_EQ(Tool({QStringLiteral("--mode=objfpc")}, nested).Code, 0);
  r = Tool({QStringLiteral("--mode=delphi")}, nested);
  EXPECT_EQ(r.Code, 2);
  EXPECT_EQ(r.Out, nested); // a filter hands back the text it refused
  EXPECT_EQ(Tool({QStringLiteral("--mode=tp"), QStringLiteral("--check")}, "x := 1;\n").Code, 0);
  // An unknown mode and an unknown option both exit 2.
  EXPECT_EQ(Tool({QStringLiteral("--mode=cobol")}).Code, 2);
  EXPECT_EQ(Tool({QStringLiteral("--frobnicate")}).Code, 2);
}

TEST(FormatTool, KeepsTheBytesOfEightBitFiles) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("latin1.pas"));
  // The file holds 8-bit Latin-1 bytes. After formatting, those same bytes must come back rather
  // than a UTF-8 form of them, and a UTF-8 file keeps its byte-order mark.
  WriteTestFile(file, "s:='Gr\xFC\xDF"
                      "e'; { \xA9 }");
  EXPECT_EQ(Tool({file}).Code, 0);
  EXPECT_EQ(ReadTestFile(file), QByteArray("s := 'Gr\xFC\xDF"
                                           "e'; { \xA9 }\n"));
  const QString utf8 = dir.filePath(QStringLiteral("utf8.pas"));
  WriteTestFile(utf8, "\xEF\xBB\xBFs:='\xE2\x98\x83';");
  EXPECT_EQ(Tool({utf8}).Code, 0);
  EXPECT_EQ(ReadTestFile(utf8), QByteArray("\xEF\xBB\xBFs := '\xE2\x98\x83';\n"));
}

// Writes the byte-order mark and then each 16-bit unit in the chosen byte order. A character
// outside the BMP therefore goes out as its two surrogate units.
QByteArray Utf16(const QString &text, bool littleEndian) {
  QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
  for (const QChar c : text) {
    const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
    bytes.append(littleEndian ? low : high);
    bytes.append(littleEndian ? high : low);
  }
  return bytes;
}

// A file is formatted in its own encoding, or refused with exit 2 and left exactly as it was.
TEST(FormatTool, FormatsInTheFilesOwnEncodingOrRefuses) {
  QTemporaryDir dir;
  for (const bool le : {true, false}) {
    const QString file = dir.filePath(le ? QStringLiteral("le.pas") : QStringLiteral("be.pas"));
    WriteTestFile(file, Utf16(QStringLiteral("s:='\u20AC\u00E9';"), le));
    const ToolRun run = Tool({file});
    EXPECT_EQ(run.Code, 0) << run.Err.constData();
    EXPECT_EQ(ReadTestFile(file), Utf16(QStringLiteral("s := '\u20AC\u00E9';\n"), le)) << le;
  }
  struct TCase {
    const char *Name;
    QByteArray Bytes;
  };
  // These are a NUL-bearing file, a UTF-16 lone low surrogate, a UTF-16 file of odd length, and a
  // UTF-8 mark followed by a Latin-1 byte. Each must exit 2, name the file on standard error and
  // leave its bytes alone.
  const TCase refused[] = {
      {"binary.pas", QByteArray("x:=1;\0\x01\x02", 8)},
      {"lone-surrogate.pas", QByteArray("\xFF\xFEx\0:\0=\0\x00\xDC", 10)},
      {"odd-utf16.pas", QByteArray("\xFE\xFF\0x\0", 5)},
      {"bom-latin1.pas", QByteArray("\xEF\xBB\xBFx:='\xE9';")},
  };
  for (const TCase &c : refused) {
    const QString file = dir.filePath(QString::fromLatin1(c.Name));
    WriteTestFile(file, c.Bytes);
    const ToolRun run = Tool({file});
    EXPECT_EQ(run.Code, 2) << c.Name;
    EXPECT_TRUE(run.Err.contains(c.Name)) << run.Err.constData();
    EXPECT_EQ(ReadTestFile(file), c.Bytes) << c.Name;
  }
  // Standard input in UTF-16BE comes back on standard output in UTF-16BE with its mark.
  const ToolRun filter = Tool({}, Utf16(QStringLiteral("BEGIN END."), false));
  EXPECT_EQ(filter.Code, 0);
  EXPECT_EQ(filter.Out, Utf16(QStringLiteral("begin\nend.\n"), false));
}

} // namespace
