/*
 * Tests that TorlEditorPreferences comes back as a default object from empty settings, that every
 * changed field survives a save and load, and that hand-edited values are clamped or ignored.
 * TMemorySettings keeps the values in a hash, so neither test needs a file.
 */
#include "core/orlSettings.h"
#include "editing/orlEditorPreferences.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {
// Keys are stored as section/key, which is why the range test fills Values with names such as
// Editor/TabWidth. Load and Save do nothing, so values live only in the hash.
class TMemorySettings : public TorlSettings {
public:
  QHash<QString, QString> Values;
  void Load() override {}
  void Save() override {}
  QString ReadString(const QString &section, const QString &key, const QString &def) const override {
    return Values.value(section + QLatin1Char('/') + key, def);
  }
  void WriteString(const QString &section, const QString &key, const QString &value) override {
    Values.insert(section + QLatin1Char('/') + key, value);
  }
};
} // namespace

TEST(EditorPreferences, DefaultsKeepFilesAsTheyAreAndChangesRoundTrip) {
  TMemorySettings settings;
  const TorlEditorPreferences defaults = TorlEditorPreferences::Load(&settings);
  // With nothing stored, Load must equal a default-constructed object. Trimming trailing blanks is
  // off by default, so saving leaves files as they are.
  EXPECT_EQ(defaults, TorlEditorPreferences{});
  EXPECT_FALSE(defaults.TrimTrailingBlanksOnSave);

  TorlEditorPreferences changed;
  changed.TabWidth = 8;
  changed.InsertSpaces = false;
  changed.TrimTrailingBlanksOnSave = true;
  changed.ShowBlanks = true;
  changed.LineNumbers = false;
  changed.RightMarginColumn = 100;
  changed.WordWrap = true;
  changed.MatchBrackets = false;
  changed.AutoCompletion = false;
  changed.CompletionDelayMs = 750;
  changed.Save(&settings);
  EXPECT_EQ(TorlEditorPreferences::Load(&settings), changed);
}

TEST(EditorPreferences, HandEditedValuesAreBroughtIntoRange) {
  TMemorySettings settings;
  // 0 and -5 lie below their minimums and are raised to them. 99999 lies above the column maximum
  // and is lowered to it. maybe is no boolean, so WordWrap stays false.
  settings.Values = {{QStringLiteral("Editor/TabWidth"), QStringLiteral("0")},
                     {QStringLiteral("Editor/RightMarginColumn"), QStringLiteral("99999")},
                     {QStringLiteral("Editor/WordWrap"), QStringLiteral("maybe")},
                     {QStringLiteral("Editor/CompletionDelayMs"), QStringLiteral("-5")}};
  const TorlEditorPreferences p = TorlEditorPreferences::Load(&settings);
  EXPECT_EQ(p.TabWidth, TorlEditorPreferences::MinTabWidth);
  EXPECT_EQ(p.RightMarginColumn, TorlEditorPreferences::MaxRightMarginColumn);
  EXPECT_FALSE(p.WordWrap);
  EXPECT_EQ(p.CompletionDelayMs, TorlEditorPreferences::MinCompletionDelayMs);
}
