#pragma once
// Reading text files with encoding detection and writing them back in the encoding they were read
// in, so that the bytes nobody edited stay as they were. Writing is atomic: a failed save leaves the
// old file whole.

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
// The encoding a file is written back in: the detected one, except that pure ASCII is taken as
// UTF-8 (it reads the same, and characters typed into it are then written as UTF-8 like a new file's).
TorlTextEncoding FileEncoding(const QByteArray &data);
// A name for messages: "UTF-8", "UTF-16 LE", "Windows-1252", ...
QString EncodingName(TorlTextEncoding encoding);

// Why the text of a file cannot be edited and written back without changing bytes the user did not
// touch.
enum class TorlTextProblem {
  None,
  Binary,        // NUL bytes in a file that is not UTF-16
  MixedEncoding, // invalid UTF-8 that also holds valid multi-byte UTF-8 sequences
  InvalidUnicode // UTF-16 or marked UTF-8 that does not decode cleanly (unpaired surrogates, ...)
};
TorlTextProblem DetectTextProblem(const QByteArray &data, TorlTextEncoding encoding);
// The index of the first character of text that encoding cannot hold, or -1.
qsizetype FirstUnencodable(const QString &text, TorlTextEncoding encoding);
// The text in the encoding, with its byte-order mark when the encoding has one; line ends as they
// are. A character the encoding cannot hold is written as '?': check FirstUnencodable first.
QByteArray EncodeText(const QString &text, TorlTextEncoding encoding);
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

// Lines longer than this many bytes are shown cut: the editor measures and draws a line in time
// proportional to its length.
constexpr qsizetype MaxEditorLineLength = 20000;

// Reads and decodes a file; throws EFileError naming the file when it cannot be read or is larger
// than MaxTextFileSize.
TorlTextFileContent LoadTextFile(const QString &fileName);
// Writes bytes through QSaveFile; throws EFileError naming the file when it cannot be written (the
// old file stays whole) or is write-protected.
void SaveFileBytes(const QString &fileName, const QByteArray &bytes);
// Writes text in the encoding, its line ends as they are; throws EFileError naming the file and the
// first character the encoding cannot hold (nothing is written then), or when it cannot be written.
void SaveTextFile(const QString &fileName, const QString &text, TorlTextEncoding encoding);
// The message of the refusal above.
QString UnencodableMessage(const QString &fileName, const QString &text, qsizetype index,
                           TorlTextEncoding encoding);
