#pragma once
// The dockable "Find Results" panel: the hits of the last Find in Files grouped by file, each line
// with its hits highlighted, a Stop button while the search runs and a line that sums it up.
// New hits are shown in batches, so that a search with a hundred thousand hits never holds the window.

#include "search/orlFindInFiles.h"

#include <QDockWidget>

class QLabel;
class QListView;
class QTimer;
class QToolButton;
class TorlFindResultsModel;

class TorlFindResultsPanel : public QDockWidget {
  Q_OBJECT
public:
  explicit TorlFindResultsPanel(QWidget *parent = nullptr);

  // Empties the list for a new search of pattern; names of files inside baseFolder are shown relative.
  void Begin(const QString &pattern, const QString &baseFolder);
  void AddFiles(const QList<TorlFileHits> &files);
  void End(const TorlFindSummary &summary);
  bool IsSearching() const { return FSearching; }
  // A line under the list (after a replace, say).
  void SetStatus(const QString &text);
  QString Status() const;

  // Every file with hits, including those not shown yet.
  QList<TorlFileHits> Files() const;
  TorlFindResultsModel *Model() const { return FModel; }
  QListView *List() const { return FList; }
  // Moves to the next (or previous) hit line and activates it; false when there is none.
  bool GotoHit(bool forward);

Q_SIGNALS:
  void StopClicked();
  // A hit line was activated: the file, its line (from 1) and the first hit's UTF-16 column (from 0)
  // and length in that line.
  void HitActivated(const QString &fileName, int line, qsizetype column, qsizetype length);

private:
  void ShowPending();
  void ActivateRow(int row);

  TorlFindResultsModel *FModel;
  QListView *FList;
  QLabel *FStatus;
  QToolButton *FStopButton;
  QTimer *FShowTimer;
  QList<TorlFileHits> FPending;
  bool FSearching = false;
  QString FPattern;
};
