#pragma once
// The settings store kept as one small XML file: a root element, one element per section and one
// attribute per key. The whole document lives in memory; the file is read by Load and written by Save.
// Several running copies may share the file: Save writes, under a lock file, only the keys this copy
// changed over what the file holds at that moment, so no copy undoes another's changes.

#include "core/orlSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QLockFile;

class TorlJclXmlSettings : public TorlSettings {
public:
  using TAttribute = std::pair<QString, QString>; // name, value
  struct TSection {
    QString Name;
    QList<TAttribute> Keys;
    bool operator==(const TSection &) const = default;
  };
  TorlJclXmlSettings(const QString &fileName, const QString &rootName);

  QString FileName() const { return FFileName; }
  QString RootName() const { return FRootName; }

  void Load() override;
  void Save() override;
  QString ReadString(const QString &section, const QString &key, const QString &def) const override;
  void WriteString(const QString &section, const QString &key, const QString &value) override;

  // Reads a document from bytes as Load reads the file (raises EXmlError when it is malformed).
  void LoadFromBytes(const QByteArray &bytes);
  // The document as it would be written to disk by Save (without touching the file).
  QByteArray SaveToBytes();
  // The names that the last SaveToBytes had to leave out, because the file's declared encoding
  // cannot hold them or they are not XML names: "Section" or "Section/key"; a root name left out is
  // replaced by the name given to the constructor.
  QStringList LeftOut() const { return FLeftOut; }

  // The document's sections in file order, duplicates included.
  const QList<TSection> &Sections() const { return FSections; }

  // Called after a WriteString that changed a value, so the owner can save soon.
  std::function<void()> OnChanged;
  // Called when Save has to wait for another program's lock, with a text that says so, and with an
  // empty text once the wait is over; a stale lock (its program gone, or naming none) is removed at
  // once without a wait.
  std::function<void(const QString &)> OnWait;
  // Keys written with a new value since the last Load or Save.
  bool HasChanges() const { return !FChanges.isEmpty(); }

  // The lock file that serialises saves of copies sharing the file.
  static QString LockFileName(const QString &fileName) { return fileName + QStringLiteral(".lock"); }
  // Moves a damaged settings file aside as "<name>.damaged-<yyyy-MM-dd>" (with "-2", "-3"... when that
  // name is taken) and answers the new name; raises EFileError naming the file when it cannot.
  static QString MoveDamagedFileAside(const QString &fileName);
  static QString DamagedFileName(const QString &fileName);

private:
  enum class TTextEncoding { EightBit, Utf8, Utf16LE, Utf16BE };

  const TSection *FindSection(const QString &name) const;
  void TakeSaveLock(QLockFile &lock) const;
  void ParseDocument(const QString &text);
  void ParseDeclaration(const QString &text);

  QString FFileName;
  QString FRootName;
  QString FNewRootName; // the root name of a new document
  void SetValue(const QString &section, const QString &key, const QString &value);

  QList<TSection> FSections;
  // This copy's changes in the order they were made: section, key, value.
  struct TChange {
    QString Section, Key, Value;
  };
  QList<TChange> FChanges;
  bool FFromFile = false; // read by Load, or written by Save

  QStringList FLeftOut;
  // Declaration attributes in file order; empty until a declaration was read or written.
  QList<TAttribute> FDeclaration;
  TTextEncoding FReadEncoding = TTextEncoding::EightBit;
  qsizetype FDeclarationLength = 0; // characters of the declaration in the text being parsed
};
