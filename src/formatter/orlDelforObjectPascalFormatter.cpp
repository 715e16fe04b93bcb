#include "formatter/orlDelforObjectPascalFormatter.h"

#include "formatter/orlPascalFormatter.h"

// The old error is cleared first, so LastError is empty after a success. A refusal answers an
// empty string.
QString TorlDelforObjectPascalFormatter::Format(const QString &text) {
  FLastError.clear();
  QString result;
  if (!TorlPascalFormatter::Format(text, FDefaultMode, result, &FLastError)) return QString();
  return result;
}
