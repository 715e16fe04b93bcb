#pragma once
// Whole files in and out, with errors that name the file.

#include <QByteArray>
#include <QString>

// The file's bytes; raises EFileError naming the file when it cannot be opened.
QByteArray ReadFileBytes(const QString &fileName);
// Replaces the file with bytes atomically, so a failed write never leaves a truncated file; raises
// EFileError naming the file when it cannot be created or written.
void WriteFileBytes(const QString &fileName, const QByteArray &bytes);
