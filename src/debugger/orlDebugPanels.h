#pragma once
// The debugger's panels for the editors area's bottom dock: Call Stack, Locals, Watches and
// Breakpoints. They show what the session and the breakpoint list hold and report what the user
// picks; none of them talks to gdb.

#include "debugger/orlDebugController.h"

#include <QDockWidget>
#include <QStringList>

class QLineEdit;
class QTableView;
class QTreeWidget;
class TorlBreakpointList;
class TorlVariablesTree;

class TorlCallStackPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TorlCallStackPanel(QWidget *parent = nullptr);
  void SetFrames(const QList<TorlStackFrame> &frames, int selected);
  QTreeWidget *List() const { return FList; }
Q_SIGNALS:
  // A frame was clicked: show its line and its variables.
  void FrameActivated(int level);

private:
  QTreeWidget *FList;
};

class TorlLocalsPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TorlLocalsPanel(QWidget *parent = nullptr);
  TorlVariablesTree *Tree() const { return FTree; }

private:
  TorlVariablesTree *FTree;
};

class TorlWatchesPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TorlWatchesPanel(QWidget *parent = nullptr);
  TorlVariablesTree *Tree() const { return FTree; }
  const QStringList &Expressions() const { return FExpressions; }
  void SetExpressions(const QStringList &expressions);
  void AddExpression(const QString &expression);
  void RemoveExpression(int row);
  // Shows a value for the row's expression (or the text as it is, e.g. while no program runs).
  void ShowValue(int row, const TorlDebugValue &value);

Q_SIGNALS:
  void ExpressionsChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ShowUnevaluated();
  TorlVariablesTree *FTree;
  QLineEdit *FEntry;
  QStringList FExpressions;
};

class TorlBreakpointsPanel : public QDockWidget {
  Q_OBJECT
public:
  TorlBreakpointsPanel(TorlBreakpointList *breakpoints, QWidget *parent = nullptr);
  QTableView *Table() const { return FTable; }
Q_SIGNALS:
  void BreakpointActivated(const QString &file, int line);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TorlBreakpointList *FBreakpoints;
  QTableView *FTable;
};
