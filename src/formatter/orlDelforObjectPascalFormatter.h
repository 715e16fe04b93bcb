#pragma once
// The source formatter the editor's Format Source Code command uses: the house style over our own
// Object Pascal engine. Format answers the formatted text, or an empty text when the engine refuses.

#include "formatter/orlPascalFormatLexer.h"

#include <QString>

class TorlDelforObjectPascalFormatter {
public:
  TorlDelforObjectPascalFormatter() = default;

  // The mode the text is read in until a {$mode} in it says otherwise (fpc when not set).
  void SetDefaultMode(TorlPascalMode mode) { FDefaultMode = mode; }
  TorlPascalMode DefaultMode() const { return FDefaultMode; }

  // The formatted text, always ending with a line break; empty when the text cannot be formatted
  // safely (unterminated comment or string, or a result whose tokens would differ).
  QString Format(const QString &text);
  // Why the last Format answered an empty text (empty after a success).
  QString LastError() const { return FLastError; }

private:
  TorlPascalMode FDefaultMode = TorlPascalMode::Fpc;
  QString FLastError;
};
