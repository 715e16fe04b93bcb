/*
 * Turns a ';'-separated mask text into plain suffixes and wildcard regular expressions, then tests
 * a file name against any of them. Parsing stops at the first bad mask and records its error, so
 * masks after it are not kept.
 */
#include "search/orlFileMasks.h"

#include <QCoreApplication>

namespace {
#ifdef Q_OS_WIN
// Only on Windows are names compared case-insensitively. The same setting drives both the suffix
// test and the regular expressions.
constexpr Qt::CaseSensitivity NameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity NameCase = Qt::CaseSensitive;
#endif

bool IsPlainSuffix(const QString &mask) {
  // Accepts "*.pas" but rejects "*.", "*.p?s" and "a*.pas". From index 1 onwards, no wildcard may
  // appear.
  if (!mask.startsWith(QLatin1String("*.")) || mask.size() < 3) return false;
  for (qsizetype i = 1; i < mask.size(); ++i)
    if (mask[i] == u'*' || mask[i] == u'?' || mask[i] == u'[') return false;
  return true;
}
} // namespace

TorlFileMasks::TorlFileMasks(const QString &text) {
  for (QString mask : text.split(u';', Qt::SkipEmptyParts)) {
    mask = mask.trimmed();
    if (mask.isEmpty()) continue;
    if (mask.contains(u'/') || mask.contains(u'\\')) {
      FError = QCoreApplication::translate("TorlFileMasks",
                                           "The file mask \"%1\" names a folder. A mask matches file names "
                                           "only, e.g. \"*.pas\".")
                   .arg(mask);
      return;
    }
    if (IsPlainSuffix(mask)) {
      // mid(1) keeps the dot, so "*.pas" matches "x.pas" but not "xpas" or a file named "pas".
      FSuffixes.append(mask.mid(1));
      continue;
    }
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (NameCase == Qt::CaseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask), options);
    // wildcardToRegularExpression leaves an unclosed '[' as a broken class.
    if (!re.isValid() || mask.count(u'[') != mask.count(u']')) {
      FError = QCoreApplication::translate("TorlFileMasks", "The file mask \"%1\" is not valid: %2")
                   .arg(mask, re.isValid() ? QCoreApplication::translate("TorlFileMasks", "unclosed '['")
                                           : re.errorString());
      return;
    }
    FPatterns.append(re);
  }
}

bool TorlFileMasks::Matches(const QString &fileName) const {
  // With no masks at all, every name matches. This also covers a text made only of ';' and blanks.
  if (FSuffixes.isEmpty() && FPatterns.isEmpty()) return true;
  for (const QString &suffix : FSuffixes)
    if (fileName.endsWith(suffix, NameCase)) return true;
  for (const QRegularExpression &re : FPatterns)
    if (re.match(fileName).hasMatch()) return true;
  return false;
}
