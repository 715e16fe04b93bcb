#pragma once
// The results of Find References: grouped by file, each hit with its line number and the text of
// its line; a double click (or Return) on a hit reports its place.

#include "navigation/orlLspNavigation.h"

#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

struct TorlReference {
  TorlLspLocation Location;
  QString LineText; // the hit's line without its line end; empty when the file could not be read
};

class TorlReferencesPanel : public QWidget {
  Q_OBJECT
public:
  explicit TorlReferencesPanel(QWidget *parent = nullptr);

  // The hits of name; files in the order their first hit comes, hits by position within a file.
  void SetReferences(const QString &name, const QList<TorlReference> &references);
  // A note instead of results ("Searching ...", "no references").
  void SetNote(const QString &note);
  QTreeWidget *Tree() const { return FTree; }
  QLabel *Title() const { return FTitle; }
  int ReferenceCount() const { return FCount; }

Q_SIGNALS:
  void ReferenceActivated(const QString &file, int line, int character);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Activate(QTreeWidgetItem *item);

  QLabel *FTitle;
  QTreeWidget *FTree;
  int FCount = 0;
};
