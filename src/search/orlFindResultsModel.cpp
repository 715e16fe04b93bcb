/*
 * Keeps each file's hits in FFiles and a flat index, FRows, of (file, line) pairs, where a line of
 * -1 marks the file's heading row. Every row lookup goes through FRows into FFiles. Append adds
 * one heading row and one row per hit line for each file. Clear empties both lists inside a model
 * reset. RowText builds the text shown on a row, and PrefixLength tells the painter how many of
 * its leading characters come before the line's own text.
 */
#include "search/orlFindResultsModel.h"

#include <QDir>
#include <QVariant>

int TorlFindResultsModel::rowCount(const QModelIndex &parent) const {
  // Only the invisible root has children, which keeps the model a flat list.
  return parent.isValid() ? 0 : int(FRows.size());
}

const TorlLineHit *TorlFindResultsModel::LineAt(int row) const {
  const TRow &r = FRows[std::size_t(row)];
  return r.Line < 0 ? nullptr : &FFiles[r.File].Lines[r.Line];
}

namespace {
QString GaveUpNote() {
  return TorlFindResultsModel::tr("[the expression took too long here] ");
}
} // namespace

qsizetype TorlFindResultsModel::PrefixLength(int row) const {
  const TorlLineHit *line = LineAt(row);
  if (!line) return 0;
  return QString::number(line->Line).size() + 6 + (line->GaveUp ? GaveUpNote().size() : 0);
}

QString TorlFindResultsModel::RowText(int row) const {
  const TorlFileHits &file = FileAt(row);
  const TorlLineHit *line = LineAt(row);
  if (!line) {
    QString name = QDir::toNativeSeparators(file.FileName);
    if (!FBaseFolder.isEmpty()) {
      const QString relative = QDir(FBaseFolder).relativeFilePath(file.FileName);
      // A file outside the base folder yields a relative path that starts with "..", so it keeps
      // its full path.
      if (!relative.startsWith(QLatin1String(".."))) name = QDir::toNativeSeparators(relative);
    }
    // A file that could not be read shows only its error on its heading row, in place of its name
    // and match count.
    if (!file.Error.isEmpty()) return file.Error;
    const qsizetype hits = file.HitCount();
    QString heading = hits == 1 ? tr("%1 (1 match)").arg(name) : tr("%1 (%2 matches)").arg(name).arg(hits);
    if (const int gaveUp = file.GaveUpCount())
      heading += u' ' + (gaveUp == 1 ? tr("(1 line not searched to its end)")
                                     : tr("(%1 lines not searched to their end)").arg(gaveUp));
    return heading;
  }
  // Tabs shown as one blank each keep the columns of the hits where they are.
  QString text = line->Text;
  text.replace(u'\t', u' ');
  return QStringLiteral("    %1: ").arg(line->Line) + (line->GaveUp ? GaveUpNote() : QString()) + text;
}

QVariant TorlFindResultsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= int(FRows.size())) return {};
  const int row = index.row();
  switch (role) {
  case Qt::DisplayRole:
    return RowText(row);
  case Qt::ToolTipRole:
    return QDir::toNativeSeparators(FileAt(row).FileName);
  case LineRole:
    return LineAt(row) ? LineAt(row)->Line : 0;
  case IsFileRole:
    return LineAt(row) == nullptr;
  default:
    return {};
  }
}

void TorlFindResultsModel::Clear() {
  beginResetModel();
  FFiles.clear();
  FRows.clear();
  endResetModel();
}

void TorlFindResultsModel::Append(const QList<TorlFileHits> &files) {
  // An empty list returns early, since it would give beginInsertRows a last row before its first.
  if (files.isEmpty()) return;
  std::size_t added = 0;
  for (const TorlFileHits &f : files)
    added += 1 + std::size_t(f.Lines.size());
  const int first = int(FRows.size());
  beginInsertRows(QModelIndex(), first, first + int(added) - 1);
  FRows.reserve(FRows.size() + added);
  for (const TorlFileHits &f : files) {
    const int file = int(FFiles.size());
    // Rows refer to files by their index in FFiles, so FFiles only grows until Clear.
    FFiles.append(f);
    FRows.push_back({file, -1});
    for (int i = 0; i < f.Lines.size(); ++i)
      FRows.push_back({file, i});
  }
  endInsertRows();
}
