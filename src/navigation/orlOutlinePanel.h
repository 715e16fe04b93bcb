#pragma once
// The outline: the tree of the active file's declarations with kind pictures and a filter box.
// It follows the caret (the innermost declaration around it is selected, without jumping) and
// reports a click on a declaration; what the tree shows is handed in by its owner.

#include "navigation/orlLspNavigation.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QModelIndex;

class TorlOutlinePanel : public QWidget {
  Q_OBJECT
public:
  explicit TorlOutlinePanel(QWidget *parent = nullptr);

  // The declarations of file; the filter stays as typed.
  void SetSymbols(const QString &file, std::vector<TorlDocumentSymbol> symbols);
  // Nothing to show; the note (e.g. why) stands in the tree's place.
  void Clear(const QString &note = QString());
  QString File() const { return FFile; }
  const std::vector<TorlDocumentSymbol> &Symbols() const { return FSymbols; }
  // Selects the innermost declaration around the caret (0-based line, UTF-16 column).
  void FollowCaret(int line, int character);

  QLineEdit *FilterBox() const { return FFilter; }
  QTreeView *Tree() const { return FTree; }
  QLabel *Note() const { return FNote; }
  // Rows shown, nested ones included, after the filter.
  int VisibleCount() const;

Q_SIGNALS:
  // A declaration was clicked (or chosen with Return): its name's start in file.
  void SymbolActivated(const QString &file, int line, int character);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void AddItems(QStandardItem *parent, const std::vector<TorlDocumentSymbol> &symbols);
  void Activate(const QModelIndex &index);
  void ApplyFilter(const QString &text);

  QLineEdit *FFilter;
  QTreeView *FTree;
  QLabel *FNote;
  QStandardItemModel *FModel;
  QSortFilterProxyModel *FProxy;
  QString FFile;
  std::vector<TorlDocumentSymbol> FSymbols;
};
