/*
 * Converts between Scintilla byte offsets and LSP positions (line, UTF-16 column) by reading only
 * the bytes of the one line involved. FromOffset finds the offset's line, then counts UTF-16 units
 * from the line start up to the offset. ToOffset walks forward through the line's bytes until it
 * has counted the requested number of units. Both count a lead byte of 0xF0 or above as a
 * four-byte sequence worth two units.
 */
#include "editing/orlLspPositions.h"
#include <algorithm>

#include "editing/orlQScintilla.h"

namespace OrlLspPositions {

namespace {

// The bytes of [start, end) without copying when Scintilla can hand them out directly.
const char *Range(QsciScintilla *editor, long start, long end) {
  // The returned pointer is only valid until the document next changes, so callers read from it at
  // once.
  return reinterpret_cast<const char *>(editor->SendScintilla(
      QsciScintilla::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
}

} // namespace

int Utf16Length(const char *bytes, long length) {
  int units = 0;
  for (long i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Continuation bytes (10xxxxxx) are skipped, so each sequence counts once, at its lead byte;
    // e.g. "aé😀" is 1+2+4 bytes and gives 1+1+2 = 4 units.
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

TPosition FromOffset(QsciScintilla *editor, long offset) {
  TPosition p;
  p.Line =
      int(editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset)));
  const long start =
      editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(p.Line));
  // At or before the line start, Character stays 0 and no bytes are read.
  if (offset > start) p.Character = Utf16Length(Range(editor, start, offset), offset - start);
  return p;
}

long ToOffset(QsciScintilla *editor, int line, int character) {
  const long lines = editor->SendScintilla(QsciScintilla::SCI_GETLINECOUNT);
  if (line < 0) return 0;
  if (line >= lines) return editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  const long start =
      editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
  const long end =
      editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
  if (character <= 0 || end <= start) return start;
  const char *bytes = Range(editor, start, end);
  int units = 0;
  long i = 0;
  // Stops as soon as units reaches character, so a column inside a surrogate pair (units jumps
  // from n to n+2) resolves to the offset after the four-byte character.
  while (i < end - start && units < character) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const long size = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    units += c >= 0xF0 ? 2 : 1;
    i += size;
  }
  // The min keeps a sequence cut off at the line end from stepping past end.
  return start + std::min(i, end - start);
}

} // namespace OrlLspPositions
