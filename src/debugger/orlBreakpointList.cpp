/*
 * Keeps the breakpoints in a QList in insertion order, which also serves as the table model's
 * rows, and finds each one by a linear scan over ids. Every change goes through Add, Remove or a
 * setter that compares first and does nothing when the value is unchanged. Changed then refreshes
 * the whole row and, for user settings only, emits BreakpointChanged. File names are cleaned to an
 * absolute form on entry, so FindAt compares them as plain strings and the list holds at most one
 * breakpoint per file and line. ToJson and FromJson keep the settings only, never Hits or Problem.
 */
#include "debugger/orlBreakpointList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace {

// Uses the "orlBreakpointList" translation context for the panel's texts.
QString Tr(const char *text) {
  return QCoreApplication::translate("orlBreakpointList", text);
}

} // namespace

TorlBreakpointList::TorlBreakpointList(QObject *parent) : QAbstractTableModel(parent) {}

// QFileInfo makes a relative name absolute against the current folder, and cleanPath removes "."
// and ".." parts, so "src/../a.pas" and "./a.pas" give the same key.
QString TorlBreakpointList::CleanFile(const QString &file) {
  return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

int TorlBreakpointList::RowOf(int id) const {
  for (int row = 0; row < FItems.size(); ++row)
    if (FItems[row].Id == id) return row;
  return -1;
}

const TorlBreakpoint *TorlBreakpointList::Find(int id) const {
  const int row = RowOf(id);
  return row < 0 ? nullptr : &FItems[row];
}

const TorlBreakpoint *TorlBreakpointList::FindAt(const QString &file, int line) const {
  const QString clean = CleanFile(file);
  // Stored names are already clean, so only the argument needs cleaning before the plain string
  // compare.
  for (const TorlBreakpoint &item : FItems)
    if (item.Line == line && item.File == clean) return &item;
  return nullptr;
}

QList<TorlBreakpoint> TorlBreakpointList::InFile(const QString &file) const {
  const QString clean = CleanFile(file);
  QList<TorlBreakpoint> result;
  for (const TorlBreakpoint &item : FItems)
    if (item.File == clean) result.append(item);
  return result;
}

int TorlBreakpointList::Toggle(const QString &file, int line) {
  if (const TorlBreakpoint *existing = FindAt(file, line)) {
    Remove(existing->Id);
    return 0;
  }
  // Add cleans the name and assigns the id; it answers 0 for a line below 1 or an empty file, and
  // Toggle passes that on.
  TorlBreakpoint breakpoint;
  breakpoint.File = file;
  breakpoint.Line = line;
  return Add(breakpoint);
}

int TorlBreakpointList::Add(TorlBreakpoint breakpoint) {
  // Rejected input answers 0, which is never a valid id because FNextId starts at 1.
  if (breakpoint.Line < 1 || breakpoint.File.isEmpty()) return 0;
  breakpoint.File = CleanFile(breakpoint.File);
  if (FindAt(breakpoint.File, breakpoint.Line)) return 0;
  // The caller's Id, Hits and Problem are overwritten, so Toggle and FromJson can pass a fresh
  // struct.
  breakpoint.Id = FNextId++;
  breakpoint.Hits = 0;
  breakpoint.Problem.clear();
  // beginInsertRows must come before the append so that attached views see the new last row
  // appear.
  beginInsertRows(QModelIndex(), int(FItems.size()), int(FItems.size()));
  FItems.append(breakpoint);
  endInsertRows();
  Q_EMIT BreakpointAdded(breakpoint);
  return breakpoint.Id;
}

void TorlBreakpointList::Remove(int id) {
  const int row = RowOf(id);
  if (row < 0) return;
  beginRemoveRows(QModelIndex(), row, row);
  // The taken copy outlives the row, so the signal can still describe the breakpoint that was
  // removed.
  const TorlBreakpoint removed = FItems.takeAt(row);
  endRemoveRows();
  Q_EMIT BreakpointRemoved(removed);
}

void TorlBreakpointList::Clear() {
  // Removing from the end never shifts the earlier rows, and each removal still emits
  // BreakpointRemoved.
  while (!FItems.isEmpty())
    Remove(FItems.last().Id);
}

void TorlBreakpointList::Changed(int row, bool settings) {
  // The span covers every column from ColumnEnabled through ColumnState.
  Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
  if (settings) Q_EMIT BreakpointChanged(FItems[row]);
}

void TorlBreakpointList::SetEnabled(int id, bool enabled) {
  const int row = RowOf(id);
  if (row < 0 || FItems[row].Enabled == enabled) return;
  FItems[row].Enabled = enabled;
  Changed(row, true);
}

void TorlBreakpointList::SetCondition(int id, const QString &condition) {
  const int row = RowOf(id);
  // The condition is compared and stored trimmed, so replacing "x > 1" with " x > 1 " changes
  // nothing.
  if (row < 0 || FItems[row].Condition == condition.trimmed()) return;
  FItems[row].Condition = condition.trimmed();
  Changed(row, true);
}

void TorlBreakpointList::SetHitCount(int id, int count) {
  const int row = RowOf(id);
  // Negative counts clamp to 0, before the comparison, so -5 over a stored 0 changes nothing.
  count = qMax(0, count);
  if (row < 0 || FItems[row].HitCount == count) return;
  FItems[row].HitCount = count;
  Changed(row, true);
}

void TorlBreakpointList::SetHits(int id, int hits) {
  const int row = RowOf(id);
  if (row < 0 || FItems[row].Hits == hits) return;
  FItems[row].Hits = hits;
  // Hits are session state, so views refresh but BreakpointChanged is not sent.
  Changed(row, false);
}

void TorlBreakpointList::ResetHits() {
  for (int row = 0; row < FItems.size(); ++row)
    if (FItems[row].Hits != 0) {
      FItems[row].Hits = 0;
      Changed(row, false);
    }
}

void TorlBreakpointList::SetProblem(int id, const QString &problem) {
  const int row = RowOf(id);
  if (row < 0 || FItems[row].Problem == problem) return;
  FItems[row].Problem = problem;
  Changed(row, false);
  // Sent after the row refresh, with the stored value already updated.
  Q_EMIT ProblemChanged(FItems[row]);
}

void TorlBreakpointList::ResetSessionState() {
  ResetHits();
  // Iterates a copy, since SetProblem writes into FItems while the loop runs.
  for (const TorlBreakpoint &item : QList<TorlBreakpoint>(FItems))
    SetProblem(item.Id, QString());
}

void TorlBreakpointList::SetLine(int id, int line) {
  const int row = RowOf(id);
  if (row < 0 || line < 1 || FItems[row].Line == line) return;
  // On a collision the moving breakpoint is the one dropped, so listeners receive
  // BreakpointRemoved for it rather than BreakpointChanged.
  if (const TorlBreakpoint *there = FindAt(FItems[row].File, line); there && there->Id != id) {
    Remove(id);
    return;
  }
  FItems[row].Line = line;
  // The session places it again on its new line.
  FItems[row].Problem.clear();
  Changed(row, true);
}

QJsonArray TorlBreakpointList::ToJson(const QString &baseFolder) const {
  const QDir base(baseFolder);
  QJsonArray array;
  for (const TorlBreakpoint &item : FItems) {
    QString file = item.File;
    if (!baseFolder.isEmpty()) {
      // A file inside the base folder is kept relative; one that needs "../" or stays absolute
      // keeps its full path. For example, base "/p" turns "/p/src/a.pas" into "src/a.pas", while
      // "/q/b.pas" stays as it is.
      const QString relative = base.relativeFilePath(item.File);
      if (!relative.startsWith(QLatin1String("../")) && !QDir::isAbsolutePath(relative)) file = relative;
    }
    QJsonObject object{{QStringLiteral("file"), file}, {QStringLiteral("line"), item.Line}};
    // Only values that differ from the defaults are written; FromJson reads the omitted enabled,
    // condition and hitCount back as true, empty and 0.
    if (!item.Enabled) object.insert(QStringLiteral("enabled"), false);
    if (!item.Condition.isEmpty()) object.insert(QStringLiteral("condition"), item.Condition);
    if (item.HitCount > 1) object.insert(QStringLiteral("hitCount"), item.HitCount);
    array.append(object);
  }
  return array;
}

void TorlBreakpointList::FromJson(const QJsonArray &array, const QString &baseFolder) {
  // Clearing first emits BreakpointRemoved for each old entry before the loaded ones are added.
  Clear();
  const QDir base(baseFolder);
  for (const QJsonValue &value : array) {
    const QJsonObject object = value.toObject();
    const QString file = object.value(QStringLiteral("file")).toString();
    const int line = object.value(QStringLiteral("line")).toInt();
    if (file.isEmpty() || line < 1) continue; // a damaged entry is dropped, the rest kept
    TorlBreakpoint breakpoint;
    // Relative names resolve against the base folder; with no base folder, they reach Add as they
    // are, and CleanFile makes them absolute against the current folder.
    breakpoint.File = QDir::isAbsolutePath(file) || baseFolder.isEmpty() ? file : base.absoluteFilePath(file);
    breakpoint.Line = line;
    breakpoint.Enabled = object.value(QStringLiteral("enabled")).toBool(true);
    breakpoint.Condition = object.value(QStringLiteral("condition")).toString();
    // A missing hitCount reads as 0, which means stop every time.
    breakpoint.HitCount = qMax(0, object.value(QStringLiteral("hitCount")).toInt());
    // Add drops an entry on the same file and line as an earlier one, so the first of the
    // duplicates wins.
    Add(breakpoint);
  }
}

int TorlBreakpointList::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(FItems.size());
}

int TorlBreakpointList::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

int TorlBreakpointList::IdAt(int row) const {
  // Answers 0 for a row out of range, which setData treats as nothing to change.
  return row >= 0 && row < FItems.size() ? FItems[row].Id : 0;
}

QVariant TorlBreakpointList::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= FItems.size()) return {};
  const TorlBreakpoint &item = FItems[index.row()];
  // The checkbox appears only in the Enabled column, whatever the display text.
  if (role == Qt::CheckStateRole && index.column() == ColumnEnabled)
    return item.Enabled ? Qt::Checked : Qt::Unchecked;
  if (role == Qt::ToolTipRole && index.column() == ColumnFile) return QDir::toNativeSeparators(item.File);
  // Other columns show the placement problem as their tooltip when there is one.
  if (role == Qt::ToolTipRole && !item.Problem.isEmpty()) return Tr("Not placed: %1").arg(item.Problem);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
  case ColumnFile:
    return QFileInfo(item.File).fileName();
  case ColumnLine:
    return item.Line;
  case ColumnCondition:
    return item.Condition;
  case ColumnHitCount:
    // Display hides counts of 0 and 1, which both mean every time, while the editor gets the raw
    // number.
    return role == Qt::EditRole ? QVariant(item.HitCount)
                                : QVariant(item.HitCount > 1 ? QString::number(item.HitCount) : QString());
  case ColumnHits:
    return item.Hits;
  case ColumnState:
    return item.Problem.isEmpty() ? QString() : Tr("Not placed: %1").arg(item.Problem);
  default:
    return {};
  }
}

QVariant TorlBreakpointList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
  case ColumnEnabled:
    return Tr("Enabled");
  case ColumnFile:
    return Tr("File");
  case ColumnLine:
    return Tr("Line");
  case ColumnCondition:
    return Tr("Condition");
  case ColumnHitCount:
    return Tr("Hit Count");
  case ColumnHits:
    return Tr("Hits");
  case ColumnState:
    return Tr("State");
  default:
    return {};
  }
}

Qt::ItemFlags TorlBreakpointList::flags(const QModelIndex &index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  if (index.column() == ColumnEnabled) result |= Qt::ItemIsUserCheckable;
  // Only the condition and the hit count can be edited in place; the enabled state changes through
  // its checkbox.
  if (index.column() == ColumnCondition || index.column() == ColumnHitCount) result |= Qt::ItemIsEditable;
  return result;
}

bool TorlBreakpointList::setData(const QModelIndex &index, const QVariant &value, int role) {
  const int id = IdAt(index.row());
  if (id == 0) return false;
  // A checkbox toggle answers true even when the state was already set, since SetEnabled then does
  // nothing.
  if (index.column() == ColumnEnabled && role == Qt::CheckStateRole) {
    SetEnabled(id, value.toInt() == Qt::Checked);
    return true;
  }
  if (role != Qt::EditRole) return false;
  if (index.column() == ColumnCondition) {
    SetCondition(id, value.toString());
    return true;
  }
  if (index.column() == ColumnHitCount) {
    bool ok = false;
    // Blank text means 0; any other text must parse as an integer or the edit is refused. For
    // example, "3" sets 3, "" sets 0, and "abc" answers false and keeps the count.
    const int count = value.toString().trimmed().isEmpty() ? 0 : value.toInt(&ok);
    if (!ok && !value.toString().trimmed().isEmpty()) return false;
    SetHitCount(id, count);
    return true;
  }
  return false;
}
