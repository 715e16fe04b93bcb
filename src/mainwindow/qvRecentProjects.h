#pragma once
// How the recent-projects list is shown: the Reopen menu's nine slots, newest first, and the folder
// line of the welcome page.

#include <QString>
#include <QStringList>
#include <vector>

struct TqvReopenSlot {
  QString Caption; // the entry; empty for an unused slot
  bool Visible = false;
};

// The Reopen menu holds this many slots, the most the recent list keeps.
constexpr int ReopenSlotCount = 9;

// Slot i shows the entry at index (ReopenSlotCount - 1 - i) of list (oldest first), so the newest
// entry comes first; slots past the list's end are invisible.
std::vector<TqvReopenSlot> ReopenSlots(const QStringList &list);

// The path up to and including its last separator; empty when it has none.
QString FolderLine(const QString &path);
// The path after its last separator.
QString NameLine(const QString &path);
