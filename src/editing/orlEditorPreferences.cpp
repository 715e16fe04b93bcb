#include "editing/orlEditorPreferences.h"

#include "core/orlSettings.h"

#include <algorithm>

namespace {
const QString Section = QStringLiteral("Editor");
} // namespace

TorlEditorPreferences TorlEditorPreferences::Load(const TorlSettings *settings) {
  TorlEditorPreferences p;
  if (!settings) return p;
  const auto boolean = [settings](const char *key, bool def) {
    return settings->ReadBool(Section, QString::fromLatin1(key), def);
  };
  const auto integer = [settings](const char *key, int def, int low, int high) {
    return std::clamp(settings->ReadInteger(Section, QString::fromLatin1(key), def), low, high);
  };
  p.TabWidth = integer("TabWidth", p.TabWidth, MinTabWidth, MaxTabWidth);
  p.InsertSpaces = boolean("InsertSpaces", p.InsertSpaces);
  p.AutoIndent = boolean("AutoIndent", p.AutoIndent);
  p.TrimTrailingBlanksOnSave = boolean("TrimTrailingBlanksOnSave", p.TrimTrailingBlanksOnSave);
  p.ShowBlanks = boolean("ShowBlanks", p.ShowBlanks);
  p.ShowLineEnds = boolean("ShowLineEnds", p.ShowLineEnds);
  p.LineNumbers = boolean("LineNumbers", p.LineNumbers);
  p.RightMarginColumn = integer("RightMarginColumn", p.RightMarginColumn, 0, MaxRightMarginColumn);
  p.WordWrap = boolean("WordWrap", p.WordWrap);
  p.HighlightCurrentLine = boolean("HighlightCurrentLine", p.HighlightCurrentLine);
  p.CaretBlink = boolean("CaretBlink", p.CaretBlink);
  p.MatchBrackets = boolean("MatchBrackets", p.MatchBrackets);
  return p;
}

void TorlEditorPreferences::Save(TorlSettings *settings) const {
  if (!settings) return;
  settings->WriteInteger(Section, QStringLiteral("TabWidth"), TabWidth);
  settings->WriteBool(Section, QStringLiteral("InsertSpaces"), InsertSpaces);
  settings->WriteBool(Section, QStringLiteral("AutoIndent"), AutoIndent);
  settings->WriteBool(Section, QStringLiteral("TrimTrailingBlanksOnSave"), TrimTrailingBlanksOnSave);
  settings->WriteBool(Section, QStringLiteral("ShowBlanks"), ShowBlanks);
  settings->WriteBool(Section, QStringLiteral("ShowLineEnds"), ShowLineEnds);
  settings->WriteBool(Section, QStringLiteral("LineNumbers"), LineNumbers);
  settings->WriteInteger(Section, QStringLiteral("RightMarginColumn"), RightMarginColumn);
  settings->WriteBool(Section, QStringLiteral("WordWrap"), WordWrap);
  settings->WriteBool(Section, QStringLiteral("HighlightCurrentLine"), HighlightCurrentLine);
  settings->WriteBool(Section, QStringLiteral("CaretBlink"), CaretBlink);
  settings->WriteBool(Section, QStringLiteral("MatchBrackets"), MatchBrackets);
}
