#pragma once
// The program's preferences: text values addressed by section and key. Callers go through the
// abstract store so the file format stays an implementation detail.

#include <QString>

// A setting declared once, with where it lives and what a missing or unreadable value reads as; its
// type is that of the default (text as const char *, bool, int).
template <typename T> struct TorlSetting {
  const char *Section;
  const char *Key;
  T Default;
};
using TorlTextSetting = TorlSetting<const char *>;
using TorlBoolSetting = TorlSetting<bool>;
using TorlIntSetting = TorlSetting<int>;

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

  // Declared settings; a fallback given here stands for a default only known at run time.
  QString Read(const TorlTextSetting &setting) const;
  QString Read(const TorlTextSetting &setting, const QString &fallback) const;
  bool Read(const TorlBoolSetting &setting) const;
  int Read(const TorlIntSetting &setting) const;
  int Read(const TorlIntSetting &setting, int fallback) const;
  void Write(const TorlTextSetting &setting, const QString &value);
  void Write(const TorlBoolSetting &setting, bool value);
  void Write(const TorlIntSetting &setting, int value);
  // Whether the file holds a value for the setting (an empty one counts as none).
  template <typename T> bool IsSet(const TorlSetting<T> &setting) const {
    return !ReadString(QLatin1String(setting.Section), QLatin1String(setting.Key), QString()).isEmpty();
  }
};

// "True"/"False" in any case, or a number (zero is false, any other number true); else def.
bool StrToBoolDef(const QString &text, bool def);
// A decimal integer, surrounding blanks allowed; else def.
int StrToIntDef(const QString &text, int def);
