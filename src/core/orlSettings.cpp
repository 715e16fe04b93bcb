#include "core/orlSettings.h"

#include <QtNumeric>

TorlSettings::~TorlSettings() = default;

bool TorlSettings::ReadBool(const QString &section, const QString &key, bool def) const {
  return StrToBoolDef(ReadString(section, key, QString()), def);
}

void TorlSettings::WriteBool(const QString &section, const QString &key, bool value) {
  WriteString(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

int TorlSettings::ReadInteger(const QString &section, const QString &key, int def) const {
  return StrToIntDef(ReadString(section, key, QString()), def);
}

void TorlSettings::WriteInteger(const QString &section, const QString &key, int value) {
  WriteString(section, key, QString::number(value));
}

bool StrToBoolDef(const QString &text, bool def) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const qlonglong whole = t.toLongLong(&ok);
  if (ok) return whole != 0;
  const double number = t.toDouble(&ok);
  return ok && qIsFinite(number) ? number != 0.0 : def;
}

int StrToIntDef(const QString &text, int def) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : def;
}
