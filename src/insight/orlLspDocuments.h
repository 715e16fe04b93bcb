#pragma once
// The documents a client has open: their text as the client sees it, kept up to date by
// incremental changes in LSP positions (0-based lines, UTF-16 columns), and the file:// URIs
// that name them.

#include <QHash>
#include <QJsonArray>
#include <QString>

#include <optional>

class TorlLspDocuments {
public:
  struct TDocument {
    QString Text;
    int Version = 0;
  };

  void Open(const QString &uri, const QString &text, int version);
  // Applies contentChanges in order (a change without a range replaces the whole text). False with
  // the reason when the document is not open or a change is malformed; the text is then left as it
  // was before this call.
  bool Change(const QString &uri, int version, const QJsonArray &changes, QString &error);
  void Close(const QString &uri);
  const TDocument *Find(const QString &uri) const;

  // The offset in text of an LSP position; a column past the line's end means its end, a line past
  // the last means the end of the text (as the protocol says).
  static qsizetype Offset(const QString &text, int line, int character);

  // The absolute path of a file: URI (percent-decoded), or empty for another scheme or a bad URI.
  static QString PathFromUri(const QString &uri);
  static QString UriFromPath(const QString &path);

private:
  QHash<QString, TDocument> FDocuments;
};
