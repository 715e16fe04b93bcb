#pragma once
// A project of real files in a temporary folder for the insight engine, with `|` marking a cursor
// and `@` marking the place a lookup should land (both removed from the written text).

#include "insight/orlInsightEngine.h"

#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

struct TMarked {
  QString Text;
  int CursorLine = -1, CursorColumn = -1;
  int TargetLine = -1, TargetColumn = -1;
};

TMarked Unmark(const QString &marked);

class TInsightProject {
public:
  TInsightProject();
  QString Path(const QString &name) const { return FDir.filePath(name); }
  // Writes the file (markers removed) and remembers where its markers were.
  TMarked Write(const QString &name, const QString &marked);
  TorlInsightOptions Options() const;
  std::unique_ptr<TorlInsightEngine> Engine() const { return std::make_unique<TorlInsightEngine>(Options()); }
  QString Root() const { return FDir.path(); }

private:
  QTemporaryDir FDir;
};

extern const TorlCancelFlag NoCancel;
