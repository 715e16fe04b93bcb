#pragma once
// The one table of the code editor's margins and marker numbers. Every feature that puts a mark in
// the gutter takes its number from here, so no two features share a number and none of them meets
// Scintilla's folding markers (25..31), which belong to the folding margin only.

namespace orlEditorMarkers {

// Margins, left to right.
enum TorlEditorMargin : int {
  LineNumberMargin = 0,
  SymbolMargin = 1, // bookmarks, breakpoints, compile messages, the current execution line
  FoldMargin = 2,
  BorderMargin = 4, // a one-pixel line in the gutter's border colour, right of the others
};

// Marker numbers.
enum TorlEditorMarker : int {
  FirstBookmarkMarker = 0, // bookmarks 0..9 use markers 0..9
  LastBookmarkMarker = 9,
  BreakpointMarker = 10,
  DisabledBreakpointMarker = 11,
  ExecutionLineMarker = 12,
  ErrorMarker = 13,
  WarningMarker = 14,
  NoteMarker = 15,
  // Line backgrounds, in the text rather than in a margin. Where two meet, the higher number's
  // colour shows: the current line stays visible on a breakpoint's line.
  BreakpointLineBackgroundMarker = 16,
  ExecutionLineBackgroundMarker = 17,
  // A breakpoint the debug session could not place (no code on its line, no debug information).
  InvalidBreakpointMarker = 18,
  // 19..24 are free; 25..31 are Scintilla's folding markers (SC_MASKNUM_FOLDEROPEN and the rest).
  FirstFoldMarker = 25,
};

// Indicators (text decorations); 9 underlies the matching block words.
enum TorlEditorIndicator : int {
  CompileMessageIndicator = 10, // the squiggle under a compile message's column
};

constexpr int BookmarkMarker(int bookmark) {
  return FirstBookmarkMarker + bookmark;
}
constexpr unsigned MarkerBit(int marker) {
  return 1u << marker;
}

// The markers the symbol margin shows: every marker of the table below the folding ones but the
// line backgrounds.
constexpr unsigned SymbolMarginMask = (MarkerBit(NoteMarker + 1) - 1u) | MarkerBit(InvalidBreakpointMarker);
// Scintilla's SC_MASK_FOLDERS.
constexpr unsigned FoldMarginMask = 0xFE000000u;

static_assert((SymbolMarginMask & FoldMarginMask) == 0, "symbol markers must not meet folding markers");

} // namespace orlEditorMarkers
