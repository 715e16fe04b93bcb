#pragma once
// Whole files in and out, with errors that name the file.

#include <QByteArray>
#include <QString>

// The file's bytes; raises EFileError naming the file when it cannot be opened or read, or when it
// is larger than maxSize bytes (a negative maxSize: any size). A file that is too large is refused
// before anything is read.
QByteArray ReadFileBytes(const QString &fileName, qint64 maxSize = -1);
// Replaces the file with bytes atomically, so a failed write never leaves a truncated file; raises
// EFileError naming the file when it cannot be created or written.
void WriteFileBytes(const QString &fileName, const QByteArray &bytes);

// An atomic save writes a complete copy named like "<file>.AbC123" (six letters and digits) and
// renames it over the file; a process killed between the two leaves that copy behind. Removes the
// regular files of exactly that form beside fileName and answers how many. Names of six lower-case
// letters ("<file>.backup") are left alone: they read as a person's own copies.
int RemoveSaveLeftovers(const QString &fileName);
