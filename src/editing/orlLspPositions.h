#pragma once
// Positions between the editor (byte offsets into its UTF-8 text) and the Language Server Protocol
// (0-based lines, columns in UTF-16 code units). Only the line in question is read, so the cost does
// not grow with the file.

class QsciScintilla;

namespace OrlLspPositions {

struct TPosition {
  int Line = 0, Character = 0;
};

// The LSP position of a byte offset in the editor's text.
TPosition FromOffset(QsciScintilla *editor, long offset);
// The byte offset of an LSP position; a column past the line's end gives the line's end, a line past
// the last gives the end of the text.
long ToOffset(QsciScintilla *editor, int line, int character);
// The UTF-16 length of UTF-8 bytes (a four-byte sequence is two units).
int Utf16Length(const char *bytes, long length);

} // namespace OrlLspPositions
