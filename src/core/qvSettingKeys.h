#pragma once
// Every setting the program keeps in its settings file, each declared once: section, key, and what
// it reads as when missing. The editor's preferences are declared with them (orlEditorPreferences).

#include "core/orlSettings.h"

namespace QvSetting {
// The compiler the program runs; empty until found or chosen.
inline constexpr TorlTextSetting CompilerPath{"Compiler", "Path", ""};
inline constexpr TorlTextSetting SearchPath{"IDE", "SearchPath", ""};
inline constexpr TorlTextSetting DefaultProjectLocation{"Options", "DefaultProjectLocation", ""};
inline constexpr TorlTextSetting UpdateFeedUrl{"Update", "FeedUrl", ""};

// The window.
inline constexpr TorlTextSetting Skin{"IDE", "Skin", "Office 2007 Blue"};
inline constexpr TorlBoolSetting MinimizeToTray{"IDE", "MinimizeToTray", false};
inline constexpr TorlBoolSetting MessagesPanelVisible{"IDE", "CompilerMessagesPanelVisibility", false};
inline constexpr TorlIntSetting MessagesPanelHeight{"IDE", "CompilerMessagesPanelHeight", 150};
inline constexpr TorlBoolSetting SideBarVisible{"IDE", "SideBarVisibility", true};
inline constexpr TorlBoolSetting SideBarOnRight{"IDE", "SideBarOnRight", false};
inline constexpr TorlBoolSetting Maximized{"IDE", "Maximized", false};
// The window's bounds; missing at the first start (the window then takes its own size).
inline constexpr TorlIntSetting WindowLeft{"IDE", "WindowLeft", 0};
inline constexpr TorlIntSetting WindowTop{"IDE", "WindowTop", 0};
inline constexpr TorlIntSetting WindowWidth{"IDE", "WindowWidth", 0};
inline constexpr TorlIntSetting WindowHeight{"IDE", "WindowHeight", 0};

// Navigation: the outline beside the editors, the references in the bottom dock.
inline constexpr TorlBoolSetting OutlinePanelVisible{"IDE", "OutlinePanelVisibility", false};
inline constexpr TorlIntSetting OutlinePanelWidth{"IDE", "OutlinePanelWidth", 220};
inline constexpr TorlBoolSetting ReferencesPanelVisible{"IDE", "ReferencesPanelVisibility", false};
// Find in Files: the options last used, where it searched and the file masks; the results panel.
inline constexpr TorlBoolSetting FindInFilesMatchCase{"FindInFiles", "MatchCase", false};
inline constexpr TorlBoolSetting FindInFilesWholeWords{"FindInFiles", "WholeWords", false};
inline constexpr TorlBoolSetting FindInFilesRegularExpressions{"FindInFiles", "RegularExpressions", false};
inline constexpr TorlIntSetting FindInFilesScope{"FindInFiles", "Scope", 0};
inline constexpr TorlTextSetting FindInFilesMasks{"FindInFiles", "Masks",
                                                  "*.pas;*.pp;*.inc;*.lpr;*.dpr;*.qpr"};
inline constexpr TorlBoolSetting FindResultsPanelVisible{"FindInFiles", "ResultsPanelVisible", false};

// Sessions: the project open when the program ended comes back at the next start.
inline constexpr TorlBoolSetting ReopenLastProject{"IDE", "ReopenLastProject", true};
inline constexpr TorlTextSetting LastProject{"IDE", "LastProject", ""};

// The code editors.
inline constexpr TorlTextSetting EditorFontName{"Editor", "FontName", "Courier New"};
inline constexpr TorlIntSetting EditorFontSize{"Editor", "FontSize", 10};
inline constexpr TorlTextSetting CodeEditorStyle{"Editor", "CodeEditorStyle", "Classic"};
// The shipped styles already written into the styles folder, comma-separated.
inline constexpr TorlTextSetting InstalledStyles{"Editor", "InstalledStyles", ""};
} // namespace QvSetting
