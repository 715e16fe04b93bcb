#pragma once
// The hits of a search as one flat list: a heading row per file followed by a row per line with hits.
// Flat rather than a tree so that a hundred thousand rows insert and scroll as cheaply as a list.

#include "search/orlFileSearcher.h"

#include <QAbstractListModel>
#include <vector>

class TorlFindResultsModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum TRole { LineRole = Qt::UserRole + 1, SpansRole, IsFileRole };
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;

  void Clear();
  // Folder file names are shown relative to (when they lie inside it).
  void SetBaseFolder(const QString &folder) { FBaseFolder = folder; }
  void Append(const QList<TorlFileHits> &files);

  const QList<TorlFileHits> &Files() const { return FFiles; }
  // The file and line of a row; line is null for a file's heading.
  const TorlFileHits &FileAt(int row) const { return FFiles[FRows[std::size_t(row)].File]; }
  const TorlLineHit *LineAt(int row) const;
  // The text a row shows: "path (n)" for a heading, "line: text" for a hit (its text after the
  // prefix of PrefixLength(row) characters).
  QString RowText(int row) const;
  qsizetype PrefixLength(int row) const;

private:
  struct TRow {
    int File = 0;
    int Line = -1; // -1: the file's heading
  };
  QList<TorlFileHits> FFiles;
  std::vector<TRow> FRows;
  QString FBaseFolder;
};
