#pragma once
// The output lines of a compile, each parsed once as it arrives: what the messages panel shows and
// what the counts, the message navigation and the jump to a message's source read.

#include "compilation/orlCompilerMessageParser.h"

#include <QAbstractListModel>
#include <QStringList>
#include <deque>
#include <vector>

class QTimer;

// One output line and what it says.
struct TorlCompilerMessageRow {
  // The line as shown: trailing blanks and control characters removed.
  QString Line;
  // Kind, position and text. A line without a kind may still name a file and line the lenient way
  // ("file(12) anything"), for the jump to its source; its Column is then 0.
  TorlCompilerMessage Message;
};

class TorlCompilerMessageModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum Roles {
    KindRole = Qt::UserRole + 1, // TorlCompilerMessageKind as int
    FileRole,
    LineRole,
    ColumnRole,
    TextRole, // the message after "Kind: "
  };

  explicit TorlCompilerMessageModel(QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The row of one output line, trimmed at its end.
  static TorlCompilerMessageRow ParseLine(const QString &line);

  // Appends rows (AppendLine: an empty line adds nothing; one of blanks adds an empty row). The view
  // learns of them in blocks (after 50 ms, a long list after up to a second, or at Flush): a verbose
  // compile of a hundred thousand lines then costs a few dozen insertions, not one each. Append moves
  // the rows out and leaves the vector empty with its room, for the caller to fill again.
  void Append(std::vector<TorlCompilerMessageRow> &rows);
  void AppendLine(const QString &line);
  // Inserts every appended row that the view has not seen yet.
  void Flush();
  void Clear();

  // Every row, including those not yet shown.
  qsizetype Count() const { return qsizetype(FRows.size()); }
  const TorlCompilerMessageRow &Row(qsizetype row) const { return FRows[size_t(row)]; }
  QStringList Lines() const;

private:
  // A deque grows without moving what it holds: a long compile never copies its rows to a new block.
  std::deque<TorlCompilerMessageRow> FRows;
  // Rows the view knows about; the others wait for the next block.
  int FShown = 0;
  QTimer *FFlushTimer;
};
