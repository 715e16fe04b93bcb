#pragma once
// The FreePascal side of the program: the project model, file kinds by extension, finding an
// installed compiler and a few small helpers.

#include "freepascal/qvFreePascalCompileModes.h"
#include "freepascal/qvFreePascalConfigFile.h"
#include "freepascal/qvFreePascalOptionsFile.h"
#include "freepascal/qvFreePascalProject.h"

#include <QString>
#include <QStringList>

// True when the file name's extension (from the last dot of the name, dot included) is one of the
// extensions, without case.
bool HasExtension(const QString &fileName, const QStringList &extensions);
// ".pp", ".lpr", ".qpr", ".dpr": opening one makes it the project.
bool IsPascalProgramFile(const QString &fileName);
// The program extensions and ".pas", ".p", ".inc".
bool IsPascalSourceFile(const QString &fileName);
// A file of the FreePascal library sources (Debian's fpc-source under /usr/share/fpcsrc, or below
// $FPCDIR): shown read-only wherever it is opened, as it belongs to the installation.
bool IsLibrarySource(const QString &file);
// One blank and the trimmed line, for every line, in order.
QString JoinSwitches(const QStringList &lines);

// Compiler discovery. fileSystemRoot is where the fixed folders are looked up: the file-system root
// by default (the current drive's root on Windows); tests point it at a folder of their own.
// The first of "fpc", "freepascal", "fp", "lazarus/fpc" under the root, with a trailing separator.
QString FindFreePascalRoot(const QString &fileSystemRoot = QString());
// The highest existing "<major>.<minor>.<patch>" folder under root, each part one digit and the major
// version at most 2; an empty root looks in the working folder.
QString FindFreePascalVersionFolder(const QString &root);
// The compiler below the version folder (bin/<cpu>-<os>/fpc), else the one found on PATH. Sets path
// (absolute) and answers true when found; leaves path alone otherwise. Never throws.
bool FindFreePascalCompiler(QString &path, const QString &fileSystemRoot = QString());
// The compiler's folder below a version folder, such as "bin/x86_64-linux/".
QString FreePascalTargetBinFolder();

// The file's size in bytes as a decimal number; "0" when there is no such file.
QString FileSizeText(const QString &fileName);
// "fpc.exe" on Windows, "fpc" elsewhere.
QString FreePascalCompilerFileName();
// The switch lines of the default "RELEASE" mode on this host (each a blank and a switch). A Windows
// host gets the full 32-bit Windows set; other hosts leave out the switches that name that target,
// which their compiler rejects.
QStringList DefaultReleaseSwitches();
