/*
 * Returns captions unchanged, or looks texts up in one shared translation context.
 */
#include "ui/zphTranslate.h"

#include <QCoreApplication>

QString TranslateText(const QString &text) {
  return text;
}

QString TranslateString(const char *text) {
  return QCoreApplication::translate("zphTranslate", text);
}
