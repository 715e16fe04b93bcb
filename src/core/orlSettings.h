#pragma once
// The program's preferences: text values addressed by section and key. Callers go through the
// abstract store so the file format stays an implementation detail.

#include <QString>

class TorlSettings {
public:
  virtual ~TorlSettings();

  virtual void Load() = 0;
  virtual void Save() = 0;
  virtual QString ReadString(const QString &section, const QString &key, const QString &def) const = 0;
  virtual void WriteString(const QString &section, const QString &key, const QString &value) = 0;

  // Booleans are stored as "True"/"False" and read leniently (see StrToBoolDef).
  bool ReadBool(const QString &section, const QString &key, bool def) const;
  void WriteBool(const QString &section, const QString &key, bool value);
  // Integers are stored in decimal; anything else reads as the default.
  int ReadInteger(const QString &section, const QString &key, int def) const;
  void WriteInteger(const QString &section, const QString &key, int value);
};

// "True"/"False" in any case, or a number (zero is false, any other number true); else def.
bool StrToBoolDef(const QString &text, bool def);
// A decimal integer, surrounding blanks allowed; else def.
int StrToIntDef(const QString &text, int def);
