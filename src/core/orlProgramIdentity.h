#pragma once
// The names the toolkit uses for the program it serves. The program fills one at start and hands it
// to the toolkit objects that need it; the toolkit itself names no program.

#include <QString>

struct TorlProgramIdentity {
  // The configuration folder's name under $XDG_CONFIG_HOME.
  QString FolderName;
  // The start of the private runtime folder's name: "<temp>/<RuntimePrefix><uid>".
  QString RuntimePrefix;
  // The AppStream metainfo file an installed copy has in share/metainfo.
  QString MetainfoFile;
  // The name the run-in-terminal script runs under ($0), seen in process lists.
  QString RunScriptName;
};
