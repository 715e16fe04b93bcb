#pragma once
// INI files with the semantics of the operating system's profile functions: every call reads the
// file, a write rewrites it at once. Section and key names match without case; keys are updated in
// place; every line the caller does not touch (comments, blank lines, unknown sections) is kept.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class TorlIniFile {
public:
  using TValues = QList<std::pair<QString, QString>>; // key, value in order

  explicit TorlIniFile(const QString &fileName);
  QString FileName() const { return FFileName; }

  QString ReadString(const QString &section, const QString &key, const QString &def) const;
  // Creates the file on the first write; throws EIniFileException "Unable to write to <file>".
  void WriteString(const QString &section, const QString &key, const QString &value);
  QStringList ReadSection(const QString &section) const; // key names in file order
  QStringList ReadSections() const;
  bool SectionExists(const QString &section) const;
  bool ValueExists(const QString &section, const QString &key) const;
  void EraseSection(const QString &section);
  void DeleteKey(const QString &section, const QString &key);

  // Batch forms that rewrite the file once: set several keys of a section, or replace a section's
  // keys wholesale (the section keeps its place in the file, or is appended when new; no values
  // erase it).
  void WriteValues(const QString &section, const TValues &values);
  void ReplaceSection(const QString &section, const TValues &values);

  // For formats that read their keys their own way: a section's lines as they stand (without its
  // header, comments and blank lines), and replacing them with lines written as they are (none
  // erases the section).
  QStringList ReadSectionLines(const QString &section) const;
  void ReplaceSectionLines(const QString &section, const QStringList &lines);
  // How a line is read: a section header "[name]" (nothing but blanks or a comment after "]") or
  // a comment (";" first).
  static bool IsSectionHeader(const QString &line);
  static bool IsComment(const QString &line);

private:
  struct TContent {
    QStringList Lines;
    QString LineBreak;
    bool Unreadable = false; // the file is there but could not be read
  };
  TContent Read() const;
  void Write(const TContent &content) const;

  QString FFileName;
};

// 8-bit text as the program's configuration files hold it: UTF-8 when the bytes are valid UTF-8
// (a leading byte-order mark is dropped), otherwise Windows-1252.
QString DecodeEightBitText(const QByteArray &bytes);
QString DecodeWindows1252(const QByteArray &bytes);
