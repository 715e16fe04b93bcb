#pragma once
// Replace in Files for a file that is not open in an editor: read as the editor reads it, the
// matches replaced, written back atomically in its own encoding and line ends.

#include "search/orlFileSearcher.h"

// Replaces every match of searcher in the file and answers how many were replaced. Throws EFileError
// naming the file, leaving it as it was, when it cannot be read or written (write-protected, say),
// when it is binary or its text would not be written back byte for byte, when the replacement holds a
// character its encoding cannot hold, when the expression takes too long on a line (a match there
// could be missed), or when searched is given and the file no longer holds the matched texts it
// found, in that order (it changed since it was searched).
int ReplaceInFile(const QString &fileName, const TorlFileSearcher &searcher, const QString &replacement,
                  const TorlFileHits *searched = nullptr);

// The reason a text that was searched as searched (when given) is not to be replaced in: its
// matches now are not the ones found then, or the expression took too long on a line of it; empty
// when it can be replaced in.
QString ReplaceRefusal(const QString &fileName, const QString &text, const QList<TorlTextMatch> &matches,
                       const QList<qsizetype> &gaveUp, const TorlFileHits *searched);
