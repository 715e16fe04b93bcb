/*
 * Loads and saves the editor preferences from two tables of key and member-pointer entries, so
 * both directions walk the same list and every preference is named once. Load starts from a
 * default-constructed object and passes each field's default as the fallback of its read; integers
 * are then clamped to the table's range. A null settings object gives the defaults on Load and
 * does nothing on Save.
 */
#include "editing/orlEditorPreferences.h"

#include "core/orlSettings.h"

#include <algorithm>

namespace {
// Each preference once: its key in the "Editor" section, its field, and for numbers the range a
// value read is clamped to.
struct TBoolPreference {
  const char *Key;
  bool TorlEditorPreferences::*Field;
};
struct TIntPreference {
  const char *Key;
  int TorlEditorPreferences::*Field;
  // Inclusive bounds handed to std::clamp; Low must not exceed High.
  int Low, High;
};
using P = TorlEditorPreferences;
constexpr TBoolPreference BoolPreferences[] = {
    {"InsertSpaces", &P::InsertSpaces},
    {"AutoIndent", &P::AutoIndent},
    {"TrimTrailingBlanksOnSave", &P::TrimTrailingBlanksOnSave},
    {"ShowBlanks", &P::ShowBlanks},
    {"ShowLineEnds", &P::ShowLineEnds},
    {"LineNumbers", &P::LineNumbers},
    {"WordWrap", &P::WordWrap},
    {"HighlightCurrentLine", &P::HighlightCurrentLine},
    {"CaretBlink", &P::CaretBlink},
    {"MatchBrackets", &P::MatchBrackets},
    {"AutoCompletion", &P::AutoCompletion},
};
constexpr TIntPreference IntPreferences[] = {
    {"TabWidth", &P::TabWidth, P::MinTabWidth, P::MaxTabWidth},
    {"RightMarginColumn", &P::RightMarginColumn, 0, P::MaxRightMarginColumn},
    {"CompletionDelayMs", &P::CompletionDelayMs, P::MinCompletionDelayMs, P::MaxCompletionDelayMs},
};
constexpr const char *Section = "Editor";
} // namespace

TorlEditorPreferences TorlEditorPreferences::Load(const TorlSettings *settings) {
  TorlEditorPreferences p;
  if (!settings) return p;
  for (const TBoolPreference &b : BoolPreferences)
    p.*b.Field = settings->Read(TorlBoolSetting{Section, b.Key, p.*b.Field});
  for (const TIntPreference &i : IntPreferences)
    p.*i.Field = std::clamp(settings->Read(TorlIntSetting{Section, i.Key, p.*i.Field}), i.Low, i.High);
  return p;
}

void TorlEditorPreferences::Save(TorlSettings *settings) const {
  if (!settings) return;
  for (const TBoolPreference &b : BoolPreferences)
    settings->WriteBool(QLatin1String(Section), QLatin1String(b.Key), this->*b.Field);
  for (const TIntPreference &i : IntPreferences)
    settings->WriteInteger(QLatin1String(Section), QLatin1String(i.Key), this->*i.Field);
}
