#pragma once
// What Replace in Files will change, before it does: each file with a check box and under it each of
// its lines as it is and as it will be. Only the checked files are changed.

#include "search/orlFileSearcher.h"
#include "ui/zphDialog.h"

class QTreeWidget;

class TorlReplacePreviewDialog : public TZephrinDialog {
  Q_OBJECT
public:
  TorlReplacePreviewDialog(QWidget *owner, const QList<TorlFileHits> &files, const TorlFileSearcher &searcher,
                           const QString &replacement);

  QTreeWidget *Tree() const { return FTree; }
  // The files left checked, in the order listed.
  QStringList CheckedFiles() const;
  void SetChecked(const QString &fileName, bool checked);

private:
  QTreeWidget *FTree;
};
