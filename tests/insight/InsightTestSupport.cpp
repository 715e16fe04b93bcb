/*
 * Removes the `|` cursor and `@` target markers from a test text while noting where they were, and
 * gives each temporary project its files and its insight options.
 */
#include "InsightTestSupport.h"

#include "support/TestFiles.h"

const TorlCancelFlag NoCancel{false};

TMarked Unmark(const QString &marked) {
  TMarked m;
  int line = 0, column = 0;
  for (const QChar c : marked) {
    if (c == u'|') {
      m.CursorLine = line;
      m.CursorColumn = column;
      continue;
    }
    if (c == u'@') {
      m.TargetLine = line;
      m.TargetColumn = column;
      continue;
    }
    m.Text += c;
    if (c == u'\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return m;
}

TInsightProject::TInsightProject() = default;

TMarked TInsightProject::Write(const QString &name, const QString &marked) {
  TMarked m = Unmark(marked);
  WriteTestFile(Path(name), m.Text.toUtf8());
  return m;
}

TorlInsightOptions TInsightProject::Options() const {
  TorlInsightOptions o;
  o.RootFolder = FDir.path();
  o.CacheFolder = FDir.filePath(QStringLiteral(".cache"));
  o.Mode = QStringLiteral("objfpc");
  return o;
}
