#pragma once
// Finding the source file of a unit named in the text: Ctrl+Enter on a unit name.

#include <QString>
#include <QStringList>

// The search path setting split into folders: at ";" only (blanks belong to folder names); empty
// parts are dropped.
QStringList SplitSearchPath(const QString &searchPath);

// Looks in each folder for a plain file named word + "." + any extension that is a Pascal source
// file (the first such file of a folder, in name order, counts for that folder). A later folder's
// match replaces an earlier one: the result is the match of the last folder that has one, or empty.
// Names are compared without case, as the compiler finds units.
QString FindUnitFile(const QString &word, const QStringList &folders);
