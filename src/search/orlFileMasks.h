#pragma once
// The file masks of a search ("*.pas;*.pp"): which file names take part, told from the name alone.

#include <QList>
#include <QRegularExpression>
#include <QString>

class TorlFileMasks {
public:
  // Parses masks separated by ';' (blanks around each are ignored). An empty text matches every file.
  // A mask with a folder separator or an unclosed '[' is refused: Error() then says which and why.
  explicit TorlFileMasks(const QString &text);

  bool IsValid() const { return FError.isEmpty(); }
  QString Error() const { return FError; }
  // Whether the bare file name matches one of the masks (case-insensitive on Windows only, as the
  // file system is).
  bool Matches(const QString &fileName) const;

  static constexpr const char *DefaultMasks = "*.pas;*.pp;*.inc;*.lpr;*.dpr;*.qpr";

private:
  QList<QRegularExpression> FPatterns;
  // A mask "*.ext" tested as a plain suffix: far cheaper than a regular expression per file.
  QStringList FSuffixes;
  QString FError;
};
