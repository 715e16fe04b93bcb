#pragma once
// The breakpoints of a project: a source line each, enabled or not, with an optional condition
// and hit count (stop at the n-th time the line is reached, and every time after). A table model
// for the Breakpoints panel; the editor moves them with their lines through SetLine, and a debug
// session follows the changes through the signals.

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QList>
#include <QString>

struct TorlBreakpoint {
  int Id = 0;   // unique in the list, never reused while the list lives
  QString File; // absolute, clean
  int Line = 0; // 1-based
  bool Enabled = true;
  QString Condition;
  int HitCount = 0; // 0 or 1: stop every time
  int Hits = 0;     // how often the debug session reached it; not kept
  // Why the debug session could not place it ("no code on this line"); empty when it was placed
  // or no session has tried. Not kept.
  QString Problem;

  bool SameSettings(const TorlBreakpoint &other) const {
    return File == other.File && Line == other.Line && Enabled == other.Enabled &&
           Condition == other.Condition && HitCount == other.HitCount;
  }
};

class TorlBreakpointList : public QAbstractTableModel {
  Q_OBJECT
public:
  enum TColumn {
    ColumnEnabled,
    ColumnFile,
    ColumnLine,
    ColumnCondition,
    ColumnHitCount,
    ColumnHits,
    ColumnState,
    ColumnCount
  };

  explicit TorlBreakpointList(QObject *parent = nullptr);

  const QList<TorlBreakpoint> &Items() const { return FItems; }
  const TorlBreakpoint *Find(int id) const;
  const TorlBreakpoint *FindAt(const QString &file, int line) const;
  QList<TorlBreakpoint> InFile(const QString &file) const;

  // Adds a breakpoint on the line, or removes the one there; the id of the one added, else 0.
  int Toggle(const QString &file, int line);
  int Add(TorlBreakpoint breakpoint);
  void Remove(int id);
  void Clear();
  void SetEnabled(int id, bool enabled);
  void SetCondition(int id, const QString &condition);
  void SetHitCount(int id, int count);
  void SetHits(int id, int hits);
  void ResetHits();
  void SetProblem(int id, const QString &problem);
  // A new session places every breakpoint afresh: hits and problems are cleared.
  void ResetSessionState();
  // The editor moved the breakpoint's line with an edit. Two breakpoints that end on one line
  // become one (the one that was there stays).
  void SetLine(int id, int line);

  // Kept per project: file names relative to the base folder when they are inside it.
  QJsonArray ToJson(const QString &baseFolder) const;
  void FromJson(const QJsonArray &array, const QString &baseFolder);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;

  // The breakpoint a row shows; 0 for a row that does not exist.
  int IdAt(int row) const;

Q_SIGNALS:
  void BreakpointAdded(const TorlBreakpoint &breakpoint);
  void BreakpointRemoved(const TorlBreakpoint &breakpoint);
  // Any setting changed (line, enabled, condition, hit count); not sent for Hits.
  void BreakpointChanged(const TorlBreakpoint &breakpoint);
  // Whether the session placed it changed (Problem).
  void ProblemChanged(const TorlBreakpoint &breakpoint);

private:
  int RowOf(int id) const;
  void Changed(int row, bool settings);
  static QString CleanFile(const QString &file);

  QList<TorlBreakpoint> FItems;
  int FNextId = 1;
};
