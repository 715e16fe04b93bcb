#include "search/orlReplaceInFiles.h"

#include "core/orlException.h"
#include "core/orlFiles.h"

#include <QCoreApplication>

int ReplaceInFile(const QString &fileName, const TorlFileSearcher &searcher, const QString &replacement,
                  qsizetype expectedHits) {
  const QByteArray bytes = ReadFileBytes(fileName, MaxTextFileSize);
  const TorlTextEncoding encoding = FileEncoding(bytes);
  switch (DetectTextProblem(bytes, encoding)) {
  case TorlTextProblem::None:
    break;
  case TorlTextProblem::Binary:
    throw EFileError(QCoreApplication::translate("TorlReplaceInFiles",
                                                 "\"%1\" was not changed: it looks like a binary file.")
                         .arg(fileName));
  case TorlTextProblem::MixedEncoding:
    throw EFileError(QCoreApplication::translate(
                         "TorlReplaceInFiles",
                         "\"%1\" was not changed: it mixes encodings (not valid UTF-8, yet it holds UTF-8 "
                         "characters), so it would not be written back as it is.")
                         .arg(fileName));
  case TorlTextProblem::InvalidUnicode:
    throw EFileError(QCoreApplication::translate(
                         "TorlReplaceInFiles",
                         "\"%1\" was not changed: it holds bytes that are not valid %2, which would not be "
                         "written back as they are.")
                         .arg(fileName, EncodingName(encoding)));
  }
  const QString text = DecodeText(bytes, encoding);
  int count = 0;
  const QString changed = searcher.Replaced(text, replacement, &count);
  if (expectedHits >= 0 && count != expectedHits)
    throw EFileError(
        QCoreApplication::translate(
            "TorlReplaceInFiles",
            "\"%1\" was not changed: it changed since it was searched (%2 matches now, %3 then). "
            "Search again.")
            .arg(fileName)
            .arg(count)
            .arg(expectedHits));
  if (count == 0) return 0;
  if (const qsizetype at = FirstUnencodable(changed, encoding); at >= 0)
    throw EFileError(UnencodableMessage(fileName, changed, at, encoding));
  SaveFileBytes(fileName, EncodeText(changed, encoding));
  return count;
}
