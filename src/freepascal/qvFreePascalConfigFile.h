#pragma once
// A project's fp.cfg: one "#IFDEF <mode>" ... "#ENDIF" block of switch lines per compile mode.

#include "freepascal/qvFreePascalCompileModes.h"

#include <QString>

class TqvFreePascalConfigFile {
public:
  explicit TqvFreePascalConfigFile(const QString &fileName);

  QString FileName;

  TqvFreePascalCompileModes *CompileModes() { return &FCompileModes; }
  // Reads the modes; a missing file is created at once with the single mode "RELEASE".
  void Load();
  // Replaces the whole file (CRLF lines). Anything but mode headers and switch lines is not kept.
  void Save();
  // The file's text as Save writes it.
  QByteArray SaveToBytes();

private:
  TqvFreePascalCompileModes FCompileModes;
};
