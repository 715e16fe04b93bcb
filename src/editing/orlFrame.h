#pragma once
// A page of the editors container. The container is a tab widget whose tab pages are the frames
// themselves, so the frame's tab is found by asking the tab widget for the frame's index.

#include "editing/zphFrame.h"

#include <QPointer>

#include <QTabWidget>

class TorlFrame : public TzphFrame {
  Q_OBJECT
public:
  explicit TorlFrame(QWidget *parent = nullptr);

  // The tab widget that shows this frame as one of its tabs; set by the container.
  void SetTabWidget(QTabWidget *tabs) { FTabs = tabs; }
  QTabWidget *TabWidget() const { return FTabs; }
  // -1 while the frame is not in a container.
  int TabIndex() const;
  // Makes the frame's tab the active one.
  void ClickTab();
  void SetTabCaption(const QString &caption);
  QString TabCaption() const;
  void SetTabHint(const QString &hint);
  QString TabHint() const;
  // The image of the tab, as an index into the container's image list (-1: none).
  void SetTabImage(int index);
  int TabImage() const { return FTabImage; }

private:
  QPointer<QTabWidget> FTabs;
  int FTabImage = -1;
};
