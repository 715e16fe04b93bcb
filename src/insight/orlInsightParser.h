#pragma once
// A tolerant declaration parser for Object Pascal in every mode: reads units, programs, libraries
// and include files into a TorlInsightFileModel, following {$I} include files and evaluating
// conditional compilation with the given defines. Routine bodies are skipped quickly; their local
// declarations and `with` statements are kept. Broken code yields what can be read.

#include "insight/orlInsightDefines.h"
#include "insight/orlInsightModel.h"

#include <functional>
#include <optional>

struct TorlInsightParseSettings {
  TorlInsightDefines Defines; // with the mode set
  QStringList IncludeFolders; // searched after the including file's folder and the main file's folder
  // The text of a file (an open editor's or the disk's); nothing when it cannot be read.
  std::function<std::optional<QString>(const QString &path)> ReadFile;
};

class TorlInsightParser {
public:
  // Bumped whenever the model read from the same text changes, so cached models are read again.
  static constexpr int Version = 3;
  static TorlInsightFileModel Parse(const QString &path, const QString &text,
                                    const TorlInsightParseSettings &settings);
  // Where {$I name} in `fromFile` leads, searched as the compiler does; empty when not found.
  static QString FindInclude(const QString &name, const QString &fromFile, const QString &mainFile,
                             const QStringList &includeFolders);
};
