/*
 * Implements the typed reads and writes of the settings store on top of its abstract methods.
 * Every value travels as text through ReadString and WriteString, so a subclass supplies only
 * storage, Load and Save. The overloads for declared settings pass a TorlSetting's Section and Key
 * as Latin-1, and pass either its Default or the caller's fallback on. Parsing is left to
 * StrToBoolDef and StrToIntDef, which answer the caller's default instead of failing.
 */
#include "core/orlSettings.h"

#include <QtNumeric>

TorlSettings::~TorlSettings() = default;

bool TorlSettings::ReadBool(const QString &section, const QString &key, bool def) const {
  // An empty default is passed so that a missing key reaches StrToBoolDef as empty text and yields
  // def.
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

QString TorlSettings::Read(const TorlTextSetting &setting) const {
  // The text default is taken as UTF-8, while Read below takes section and key as Latin-1.
  return Read(setting, QString::fromUtf8(setting.Default));
}

QString TorlSettings::Read(const TorlTextSetting &setting, const QString &fallback) const {
  return ReadString(QLatin1String(setting.Section), QLatin1String(setting.Key), fallback);
}

bool TorlSettings::Read(const TorlBoolSetting &setting) const {
  return ReadBool(QLatin1String(setting.Section), QLatin1String(setting.Key), setting.Default);
}

int TorlSettings::Read(const TorlIntSetting &setting) const {
  return Read(setting, setting.Default);
}

int TorlSettings::Read(const TorlIntSetting &setting, int fallback) const {
  return ReadInteger(QLatin1String(setting.Section), QLatin1String(setting.Key), fallback);
}

void TorlSettings::Write(const TorlTextSetting &setting, const QString &value) {
  WriteString(QLatin1String(setting.Section), QLatin1String(setting.Key), value);
}

void TorlSettings::Write(const TorlBoolSetting &setting, bool value) {
  WriteBool(QLatin1String(setting.Section), QLatin1String(setting.Key), value);
}

void TorlSettings::Write(const TorlIntSetting &setting, int value) {
  WriteInteger(QLatin1String(setting.Section), QLatin1String(setting.Key), value);
}

bool StrToBoolDef(const QString &text, bool def) {
  const QString t = text.trimmed();
  // For example, " TRUE " reads as true, "0" as false, "2.5" as true, and "yes" as def.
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
  // Base 10 only: "0x10" and "1e3" read as def, and so does a value outside int range, because
  // toInt fails on it.
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : def;
}
