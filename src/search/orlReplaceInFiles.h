#pragma once
// Replace in Files for a file that is not open in an editor: read as the editor reads it, the
// matches replaced, written back atomically in its own encoding and line ends.

#include "search/orlFileSearcher.h"

// Replaces every match of searcher in the file and answers how many were replaced. Throws EFileError
// naming the file, leaving it as it was, when it cannot be read or written (write-protected, say),
// when it is binary or its text would not be written back byte for byte, when the replacement holds a
// character its encoding cannot hold, or when expectedHits >= 0 and the file no longer holds that
// many matches (it changed since it was searched).
int ReplaceInFile(const QString &fileName, const TorlFileSearcher &searcher, const QString &replacement,
                  qsizetype expectedHits = -1);
