#pragma once
// A project's fp.ini: the selected compile mode and how the built program is run. The file is an
// ordinary INI file shared with other tools, so only these keys are ever touched.

#include <QString>

struct TqvFreePascalOptions {
  QString CompileMode;  // [Compile] CompileMode
  QString RunDirectory; // [Run] RunDirectory
  QString Parameters;   // [Run] Parameters
  // [Run] OutputPanel=1: the program runs in the window's Output panel rather than a terminal
  // emulator (the key is written only once it was set).
  bool InOutputPanel = false;
};

class TqvFreePascalOptionsFile {
public:
  explicit TqvFreePascalOptionsFile(const QString &fileName);

  QString FileName;

  TqvFreePascalOptions *Options() { return &FOptions; }
  // Reads the keys with their defaults; a missing file is created with them.
  void Load();
  // Writes the keys; throws EIniFileException when the file cannot be written.
  void Save();

private:
  TqvFreePascalOptions FOptions;
};
