#pragma once
// Reading source files with encoding detection and writing them back as UTF-8 without a byte-order
// mark. Writing is atomic: a failed save leaves the old file whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TorlTextEncoding { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE };
enum class TorlLineEnding { CrLf, Lf, Cr };

struct TorlTextFileContent {
  QString Text; // the decoded text, line ends as they were in the file
  TorlTextEncoding Encoding = TorlTextEncoding::Ansi;
  TorlLineEnding LineEnding = TorlLineEnding::CrLf; // the file's dominant line end
};

// BOM UTF-8, UTF-16 LE/BE; else UTF-8 when the bytes are valid UTF-8 holding at least one multi-byte
// sequence; else ANSI (Windows-1252; the five bytes it leaves undefined decode as Latin-1). Pure ASCII
// answers Ansi, which decodes the same.
TorlTextEncoding DetectTextEncoding(const QByteArray &data);
// Decodes data in the given encoding (a byte-order mark, if any, is dropped).
QString DecodeText(const QByteArray &data, TorlTextEncoding encoding);
// Windows-1252 both ways; characters it cannot hold are written as '?'.
QString DecodeAnsi(const QByteArray &data);
QByteArray EncodeAnsi(const QString &text);

// The most frequent line end of the text; a text without any answers the host's own (LF on POSIX,
// CR LF on Windows). Ties prefer CR LF, then LF.
TorlLineEnding DominantLineEnding(const QString &text);
// The same over 8-bit text (UTF-8, ANSI), without decoding it.
TorlLineEnding DominantLineEnding(const QByteArray &bytes);

// Whether every byte is below 0x80.
bool IsAsciiText(const QByteArray &bytes);
TorlLineEnding NativeLineEnding();
const char *LineEndingText(TorlLineEnding lineEnding);
// Every CR LF, LF and lone CR of text replaced by lineEnding.
QString NormalizeLineEndings(const QString &text, TorlLineEnding lineEnding);

// The lines of a text split at CR LF, LF and CR; a line end at the very end adds no empty line.
QStringList SplitLines(const QString &text);

// The largest source file read: the editor control keeps a document below 2 GB and decoding ANSI
// or UTF-16 can make the text up to three times the file's size.
constexpr qint64 MaxTextFileSize = qint64(512) * 1024 * 1024;

// Reads and decodes a file; throws EFileError naming the file when it cannot be read or is larger
// than MaxTextFileSize.
TorlTextFileContent LoadTextFile(const QString &fileName);
// Writes text as UTF-8 without a byte-order mark with every line end made lineEnding, through
// QSaveFile; throws EFileError naming the file when it cannot be written (the old file stays whole).
void SaveTextFile(const QString &fileName, const QString &text, TorlLineEnding lineEnding);
