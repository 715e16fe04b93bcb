#pragma once
// Code editor styles: a named set of colours for the editor, its gutter, the selection and the eleven
// kinds of Pascal tokens, kept in ".ces" INI files. Colours are stored as 0x00BBGGRR integers (red in
// the lowest byte); clNone means no colour and negative values name system colours.

#include "editing/orlPascalTokenizer.h"

#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

using TColor = std::int32_t;
constexpr TColor clNone = 536870911; // 0x1FFFFFFF

struct TCodeEditorStyleAttribute {
  TColor Foreground = 0;
  TColor Background = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TCodeEditorStyleAttribute &) const = default;
};

struct TCodeEditorStyleGutter {
  TColor TextColor = 0;
  std::uint8_t BorderStyle = 0; // 0 none, 1 in the middle, 2 at the right edge
  TColor BorderColor = 0;
  TColor GradientStartColor = 0;
  TColor GradientEndColor = 0;
  bool operator==(const TCodeEditorStyleGutter &) const = default;
};

class TorlIniFile;

// The part of a style every editor has. A fresh object has every field 0.
class TCodeEditorStyle {
public:
  virtual ~TCodeEditorStyle() = default;

  int ExtraLineSpacing = 0;
  TColor Background = 0;
  TColor ActiveLineBackground = 0;
  TCodeEditorStyleAttribute Selection;
  TCodeEditorStyleGutter Gutter;

  // Reads the file into the object; keys that are missing or not numbers leave the current value.
  // Answers true; a file that cannot be read raises EFileError.
  bool LoadFromFile(const QString &fileName);
  // Writes every key, updating an existing file in place (other lines are kept); answers true.
  // Raises EIniFileException when the file cannot be written.
  bool SaveToFile(const QString &fileName);

protected:
  virtual void ReadAttributes(const TorlIniFile &iniFile) = 0;
  virtual void WriteAttributes(TorlIniFile &iniFile) = 0;

  // Reads one attribute section by the rule above (helper for the derived styles).
  static void ReadAttribute(const TorlIniFile &iniFile, const QString &section,
                            TCodeEditorStyleAttribute &attr);
  static void WriteAttribute(TorlIniFile &iniFile, const QString &section,
                             const TCodeEditorStyleAttribute &attr);
};

class TPascalCodeEditorStyle : public TCodeEditorStyle {
public:
  // The attribute of a token kind and its section name ("IdentifierAttributes", ...). Space is not
  // part of a style (it takes the editor's colours): its attribute is never read or written.
  TCodeEditorStyleAttribute &Attribute(TorlPascalTokenKind kind) { return FAttributes[std::size_t(kind)]; }
  const TCodeEditorStyleAttribute &Attribute(TorlPascalTokenKind kind) const {
    return FAttributes[std::size_t(kind)];
  }
  static QString SectionName(TorlPascalTokenKind kind);

protected:
  void ReadAttributes(const TorlIniFile &iniFile) override;
  void WriteAttributes(TorlIniFile &iniFile) override;

private:
  std::array<TCodeEditorStyleAttribute, orlPascalTokenKindCount> FAttributes{};
};

// Colour names of the built-in style.
constexpr TColor clNavy = 8388608;
constexpr TColor clSilver = 12632256;
constexpr TColor clYellow = 65535;
constexpr TColor clLime = 65280;
constexpr TColor clMoneyGreen = 12639424;
constexpr TColor clWhite = 16777215;
constexpr TColor clGray = 8421504;

// The name of the built-in style; compared with case.
inline constexpr const char *ClassicStyleName = "Classic";
// A new style holding the built-in "Classic" values (light text on navy).
TPascalCodeEditorStyle CreateClassicStyle();
// The styles that come with the program besides "Classic", by name: "Daylight" (dark text on white,
// for the light skins) and "Graphite" (light text on the dark skin's grey). Each gives strings and
// identifiers colours of their own.
std::vector<std::pair<QString, TPascalCodeEditorStyle>> ShippedStyles();
// Parses an integer as style files hold it: decimal, or hexadecimal after "$" or "0x"; ok is false for
// anything else.
std::int64_t ParseStyleInteger(const QString &text, bool *ok);
