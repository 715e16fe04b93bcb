#pragma once
// How every code editor behaves and looks apart from its colours: kept in the settings file's
// "Editor" section and applied to all open editors at once.

#include <QString>

class TorlSettings;

struct TorlEditorPreferences {
  int TabWidth = 2;
  bool InsertSpaces = true;
  bool AutoIndent = true;
  // Off: a saved file keeps its bytes apart from the lines that were edited.
  bool TrimTrailingBlanksOnSave = false;
  bool ShowBlanks = false;
  bool ShowLineEnds = false;
  bool LineNumbers = true;
  // 0: no right margin line.
  int RightMarginColumn = 0;
  bool WordWrap = false;
  bool HighlightCurrentLine = false;
  bool CaretBlink = true;
  // The partner of the bracket or the begin/end word at the caret is highlighted.
  bool MatchBrackets = true;
  // The completion list opens by itself after "." and a few identifier characters once the keys
  // have paused this long (Ctrl+Space opens it either way).
  bool AutoCompletion = true;
  int CompletionDelayMs = 300;

  bool operator==(const TorlEditorPreferences &) const = default;

  // Values out of their range (hand-edited settings) are brought into it.
  static TorlEditorPreferences Load(const TorlSettings *settings);
  void Save(TorlSettings *settings) const;

  static constexpr int MinTabWidth = 1, MaxTabWidth = 16;
  static constexpr int MaxRightMarginColumn = 500;
  static constexpr int MinCompletionDelayMs = 0, MaxCompletionDelayMs = 5000;
};
