#include "compilation/orlCompilerMessageModel.h"

#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <algorithm>

namespace {
QString WithoutTrailingControls(const QString &line) {
  qsizetype n = line.size();
  while (n > 0 && (line.at(n - 1).unicode() <= u' ' || line.at(n - 1).unicode() == 0x7F))
    --n;
  return n == line.size() ? line : line.left(n);
}
} // namespace

TorlCompilerMessageModel::TorlCompilerMessageModel(QObject *parent)
    : QAbstractListModel(parent), FFlushTimer(new QTimer(this)) {
  FFlushTimer->setSingleShot(true);
  connect(FFlushTimer, &QTimer::timeout, this, &TorlCompilerMessageModel::Flush);
}

int TorlCompilerMessageModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : FShown;
}

QVariant TorlCompilerMessageModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= FShown) return {};
  const TorlCompilerMessageRow &row = FRows[size_t(index.row())];
  switch (role) {
  case Qt::DisplayRole:
  case Qt::ToolTipRole:
    return row.Line;
  case KindRole:
    return int(row.Message.Kind);
  case FileRole:
    return row.Message.FileName;
  case LineRole:
    return row.Message.Line;
  case ColumnRole:
    return row.Message.Column;
  case TextRole:
    return row.Message.Text;
  default:
    return {};
  }
}

QHash<int, QByteArray> TorlCompilerMessageModel::roleNames() const {
  QHash<int, QByteArray> names = QAbstractListModel::roleNames();
  names.insert(KindRole, "kind");
  names.insert(FileRole, "file");
  names.insert(LineRole, "line");
  names.insert(ColumnRole, "column");
  names.insert(TextRole, "text");
  return names;
}

TorlCompilerMessageRow TorlCompilerMessageModel::ParseLine(const QString &line) {
  TorlCompilerMessageRow row;
  row.Line = WithoutTrailingControls(line);
  row.Message = TorlCompilerMessageParser::Parse(row.Line);
  // Only a line that opens a parenthesis can name a position; the lenient reading is kept for it.
  if (row.Message.FileName.isEmpty() && row.Line.contains(u'(')) {
    const TorlMessageTarget target = TorlCompilerMessageParser::Target(row.Line);
    if (target.Found) {
      row.Message.FileName = target.FileName;
      row.Message.Line = target.Line;
    }
  }
  return row;
}

void TorlCompilerMessageModel::Append(std::vector<TorlCompilerMessageRow> &rows) {
  if (rows.empty()) return;
  FRows.insert(FRows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  rows.clear();
  // Every block the view receives repaints the list and its scroll bars; a long list takes its blocks
  // less often (up to one a second), as nobody reads thousands of lines a second as they pass.
  if (!FFlushTimer->isActive()) FFlushTimer->start(std::clamp(FShown / 50, 50, 1000));
}

void TorlCompilerMessageModel::AppendLine(const QString &line) {
  if (line.isEmpty()) return;
  std::vector<TorlCompilerMessageRow> rows;
  rows.push_back(ParseLine(line));
  Append(rows);
}

void TorlCompilerMessageModel::Flush() {
  FFlushTimer->stop();
  const int count = int(FRows.size());
  if (count == FShown) return;
  beginInsertRows(QModelIndex(), FShown, count - 1);
  FShown = count;
  endInsertRows();
}

void TorlCompilerMessageModel::Clear() {
  FFlushTimer->stop();
  auto rows = std::make_shared<std::deque<TorlCompilerMessageRow>>();
  beginResetModel();
  rows->swap(FRows);
  FShown = 0;
  endResetModel();
  // A verbose compile leaves a hundred thousand rows: they are freed beside the window, which meanwhile
  // starts the next compile.
  if (rows->size() > 10000) QThreadPool::globalInstance()->start([rows]() { rows->clear(); });
}

QStringList TorlCompilerMessageModel::Lines() const {
  QStringList lines;
  lines.reserve(qsizetype(FRows.size()));
  for (const TorlCompilerMessageRow &row : FRows)
    lines.append(row.Line);
  return lines;
}
