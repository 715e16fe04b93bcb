#pragma once
// Go to Symbol in Project: a filter box over the project's symbols. The list comes from the owner
// (the language server's answer to the typed text, which arrives later); meanwhile the list already
// shown is narrowed at once. Return (or a double click) chooses.

#include "navigation/orlLspNavigation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

class TorlGoToSymbolDialog : public QDialog {
  Q_OBJECT
public:
  explicit TorlGoToSymbolDialog(QWidget *parent = nullptr);

  // The symbols found for query; an answer to a query other than the text now typed is dropped.
  void SetSymbols(const QString &query, const QList<TorlWorkspaceSymbol> &symbols);
  // The typed text, trimmed.
  QString Query() const;
  // The chosen symbol once the dialog was accepted.
  const TorlWorkspaceSymbol &Chosen() const { return FChosen; }

  QLineEdit *FilterBox() const { return FFilter; }
  QListWidget *List() const { return FList; }

  // Shown at most: a list longer than this helps nobody and costs time to fill.
  static constexpr int MaximumShown = 500;

Q_SIGNALS:
  // The typed text settled (a short pause after the last key): ask for its symbols. The dialog
  // shows that it is searching until SetSymbols brings the answer.
  void QueryChanged(const QString &query);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Narrow();
  void Choose();

  QLineEdit *FFilter;
  QListWidget *FList;
  QLabel *FNote;
  QTimer *FQueryTimer;
  QList<TorlWorkspaceSymbol> FSymbols;
  TorlWorkspaceSymbol FChosen;
};
