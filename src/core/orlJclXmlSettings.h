#pragma once
// The settings store kept as one small XML file: a root element, one element per section and one
// attribute per key. The whole document lives in memory; the file is read by Load and written by Save.

#include "core/orlSettings.h"

#include <QList>
#include <QString>
#include <utility>

class TorlJclXmlSettings : public TorlSettings {
public:
  TorlJclXmlSettings(const QString &fileName, const QString &rootName);

  QString FileName() const { return FFileName; }
  QString RootName() const { return FRootName; }

  void Load() override;
  void Save() override;
  QString ReadString(const QString &section, const QString &key, const QString &def) const override;
  void WriteString(const QString &section, const QString &key, const QString &value) override;

  // The document as it would be written to disk by Save (without touching the file).
  QByteArray SaveToBytes();

private:
  using TAttribute = std::pair<QString, QString>; // name, value
  struct TSection {
    QString Name;
    QList<TAttribute> Keys;
  };
  enum class TTextEncoding { EightBit, Utf8, Utf16LE, Utf16BE };

  const TSection *FindSection(const QString &name) const;
  void ParseDocument(const QString &text);
  void ParseDeclaration(const QString &text);

  QString FFileName;
  QString FRootName;
  QList<TSection> FSections;
  // Declaration attributes in file order; empty until a declaration was read or written.
  QList<TAttribute> FDeclaration;
  TTextEncoding FReadEncoding = TTextEncoding::EightBit;
  qsizetype FDeclarationLength = 0; // characters of the declaration in the text being parsed
};
