// quorvel-format: formats Object Pascal sources with Quorvel's formatter.
//   quorvel-format [--check] [--mode=delphi|objfpc|fpc|tp] [FILE...]
// Files are formatted in place (atomically; a file that would not change is not written). Without a
// file, standard input is formatted to standard output. --check lists the files that would change
// and writes nothing. Exit codes: 0 done (or nothing would change), 1 --check found changes, 2 a file
// was refused or could not be read or written (it is left as it was; the reason goes to standard error).

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "editing/orlTextFileEncoding.h"
#include "formatter/orlPascalFormatter.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr qint64 MaxFileSize = 256 * 1024 * 1024;

// Text in the file's own encoding (UTF-8 with or without a byte-order mark, UTF-16 LE/BE with one,
// or Windows-1252, which gives every byte a character), written back in it: the bytes the formatter
// does not touch come back exactly as they were. Binary files and text that does not decode cleanly
// are refused.
struct Decoded {
  QString Text;
  TorlTextEncoding Encoding = TorlTextEncoding::Utf8;
  QString Refusal; // why the text is not formatted, or empty
};

Decoded Decode(const QByteArray &bytes) {
  Decoded d;
  d.Encoding = FileEncoding(bytes);
  switch (DetectTextProblem(bytes, d.Encoding)) {
  case TorlTextProblem::Binary:
    d.Refusal = QStringLiteral("it holds NUL bytes (a binary file?)");
    return d;
  case TorlTextProblem::InvalidUnicode:
  case TorlTextProblem::MixedEncoding:
    if (d.Encoding != TorlTextEncoding::Ansi) {
      d.Refusal = QStringLiteral("it is not valid %1").arg(EncodingName(d.Encoding));
      return d;
    }
    break; // read as Windows-1252, every byte comes back as it was
  case TorlTextProblem::None:
    break;
  }
  d.Text = DecodeText(bytes, d.Encoding);
  return d;
}

// The formatted text in the encoding; false (with why) when it holds a character the encoding cannot.
bool Encode(const QString &text, TorlTextEncoding encoding, QByteArray &bytes, QString &why) {
  if (const qsizetype bad = FirstUnencodable(text, encoding); bad >= 0) {
    why = QStringLiteral("the result holds a character that %1 cannot hold").arg(EncodingName(encoding));
    return false;
  }
  bytes = EncodeText(text, encoding);
  return true;
}

void PrintError(const QString &message) {
  const QByteArray m = message.toLocal8Bit();
  std::fprintf(stderr, "quorvel-format: %s\n", m.constData());
}

int Usage() {
  std::fprintf(stderr, "usage: quorvel-format [--check] [--mode=delphi|objfpc|fpc|tp] [FILE...]\n");
  return 2;
}

QByteArray ReadStandardInput() {
  QByteArray bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
    bytes.append(buffer, qsizetype(n));
  return bytes;
}

} // namespace

int main(int argc, char **argv) {
  bool check = false;
  TorlPascalMode mode = TorlPascalMode::Fpc;
  std::vector<QString> files;
  bool options = true;
  for (int k = 1; k < argc; ++k) {
    const char *a = argv[k];
    if (options && std::strcmp(a, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(a, "--check") == 0) {
      check = true;
    } else if (options && std::strncmp(a, "--mode=", 7) == 0) {
      const QString name = QString::fromLocal8Bit(a + 7);
      if (!TorlPascalFormatLexer::ParseMode(name, mode) || mode == TorlPascalMode::MacPas) {
        PrintError(QStringLiteral("unknown mode \"%1\" (delphi, objfpc, fpc or tp)").arg(name));
        return 2;
      }
    } else if (options && (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)) {
      Usage();
      return 0;
    } else if (options && a[0] == '-' && a[1] != '\0') {
      PrintError(QStringLiteral("unknown option \"%1\"").arg(QString::fromLocal8Bit(a)));
      return Usage();
    } else {
      files.push_back(QString::fromLocal8Bit(a));
    }
  }

  if (files.empty()) {
    const QByteArray input = ReadStandardInput();
    const Decoded d = Decode(input);
    QString result, error = d.Refusal;
    QByteArray bytes;
    if (!d.Refusal.isEmpty() || !TorlPascalFormatter::Format(d.Text, mode, result, &error) ||
        !Encode(result, d.Encoding, bytes, error)) {
      PrintError(QStringLiteral("<stdin>: %1").arg(error));
      if (!check)
        std::fwrite(input.constData(), 1, size_t(input.size()), stdout); // a filter never loses the text
      return 2;
    }
    if (check) {
      if (result == d.Text) return 0;
      std::printf("<stdin>\n");
      return 1;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
  }

  int rc = 0;
  for (const QString &file : files) {
    try {
      const Decoded d = Decode(ReadFileBytes(file, MaxFileSize));
      QString result, error = d.Refusal;
      QByteArray bytes;
      if (!d.Refusal.isEmpty() || !TorlPascalFormatter::Format(d.Text, mode, result, &error) ||
          !Encode(result, d.Encoding, bytes, error)) {
        PrintError(QStringLiteral("%1: not formatted: %2").arg(file, error));
        rc = 2;
        continue;
      }
      if (result == d.Text) continue;
      if (check) {
        std::printf("%s\n", file.toLocal8Bit().constData());
        rc = std::max(rc, 1);
        continue;
      }
      WriteFileBytes(file, bytes);
    } catch (const Exception &e) {
      PrintError(e.Message());
      rc = 2;
    }
  }
  std::fflush(stdout);
  return rc;
}
