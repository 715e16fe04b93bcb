/*
 * Stores icons in order, and Add answers the new icon's index (the first gets 0), which actions
 * keep in their ImageIndex property.
 */
#include "ui/zphImageList.h"

#include <QAction>

TzphImageList::TzphImageList(int width, int height, QObject *parent)
    : QObject(parent), FSize(width, height) {}

int TzphImageList::Add(const QIcon &icon) {
  FIcons.append(icon);
  return int(FIcons.size()) - 1;
}

int ActionImageIndex(const QAction *action) {
  const QVariant v = action ? action->property("ImageIndex") : QVariant();
  return v.isValid() ? v.toInt() : -1;
}
