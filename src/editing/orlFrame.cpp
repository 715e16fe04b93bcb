/*
 * Lets a frame read and change its own tab's caption, hint and icon by asking its tab widget for
 * its index on each call. Every call does nothing, or returns empty, while the frame has no tab.
 */
#include "editing/orlFrame.h"

#include <QTabWidget>
#include <QVariant>

TorlFrame::TorlFrame(QWidget *parent) : TzphFrame(parent) {}

int TorlFrame::TabIndex() const {
  // FTabs is a QPointer, so a destroyed tab widget also gives -1.
  return FTabs ? FTabs->indexOf(const_cast<TorlFrame *>(this)) : -1;
}

void TorlFrame::ClickTab() {
  if (const int i = TabIndex(); i >= 0) FTabs->setCurrentIndex(i);
}

void TorlFrame::SetTabCaption(const QString &caption) {
  if (const int i = TabIndex(); i >= 0) FTabs->setTabText(i, caption);
}

QString TorlFrame::TabCaption() const {
  const int i = TabIndex();
  return i >= 0 ? FTabs->tabText(i) : QString();
}

void TorlFrame::SetTabHint(const QString &hint) {
  if (const int i = TabIndex(); i >= 0) FTabs->setTabToolTip(i, hint);
}

QString TorlFrame::TabHint() const {
  const int i = TabIndex();
  return i >= 0 ? FTabs->tabToolTip(i) : QString();
}

void TorlFrame::SetTabImage(int index) {
  // Kept even without a tab, so the container can apply it once the frame is added.
  FTabImage = index;
  const int i = TabIndex();
  if (i < 0) return;
  // The container keeps its image list as a property so that frames need not know its class.
  const QList<QIcon> images = FTabs->property("TabImages").value<QList<QIcon>>();
  FTabs->setTabIcon(i, index >= 0 && index < images.size() ? images.at(index) : QIcon());
}
