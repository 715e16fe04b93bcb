#pragma once
// A stand-in compiler for cases the real one cannot produce: a bash script written into a folder.

#include <QString>

// Writes an executable script named name into folder with body as its bash commands and returns
// its path.
QString WriteFakeCompiler(const QString &folder, const QString &name, const QString &body);
