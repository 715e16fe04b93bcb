#include "mainwindow/qvRecentProjects.h"

#include <algorithm>

std::vector<TqvReopenSlot> ReopenSlots(const QStringList &all) {
  // A hand-edited list may hold more entries than the menu has slots: the newest ones are shown.
  const QStringList list = all.mid(std::max<qsizetype>(0, all.size() - ReopenSlotCount));
  std::vector<TqvReopenSlot> slots;
  for (int index = ReopenSlotCount - 1; index >= 0; --index) {
    TqvReopenSlot slot;
    if (index < list.size()) {
      slot.Caption = list.at(index);
      slot.Visible = true;
    }
    slots.push_back(slot);
  }
  return slots;
}

namespace {
qsizetype LastSeparator(const QString &path) {
  return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString FolderLine(const QString &path) {
  return path.left(LastSeparator(path) + 1);
}

QString NameLine(const QString &path) {
  return path.mid(LastSeparator(path) + 1);
}
