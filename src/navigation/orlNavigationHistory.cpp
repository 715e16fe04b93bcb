/*
 * Keeps the back and forward lists as plain copies of places. Record adds to the back list and
 * empties the forward list. Back and Forward both go through Take, which pops from one list and
 * pushes the current place onto the other. LinesChanged and FileRenamed keep stored places on the
 * same text after edits, and Trim holds each list to the capacity by dropping its oldest places.
 */
#include "navigation/orlNavigationHistory.h"

#include <algorithm>

// A capacity below 1 is raised to 1, so Trim always keeps the newest place.
TorlNavigationHistory::TorlNavigationHistory(int capacity) : FCapacity(std::max(1, capacity)) {}

void TorlNavigationHistory::Record(const TorlNavigationPlace &from) {
  if (!from.IsValid()) return;
  FForward.clear();
  if (!FBack.isEmpty() && FBack.last().File == from.File && FBack.last().Line == from.Line)
    FBack.last() = from;
  else
    FBack.append(from);
  Trim(FBack);
}

TorlNavigationPlace TorlNavigationHistory::Take(QList<TorlNavigationPlace> &from,
                                                QList<TorlNavigationPlace> &to,
                                                const TorlNavigationPlace &current,
                                                const TReachable &reachable) {
  while (!from.isEmpty()) {
    const TorlNavigationPlace place = from.takeLast();
    // Places skipped here are already popped and are not put back, so they leave the history.
    if (reachable && !reachable(place)) continue;
    // Standing on the place already: it is passed over, not walked to.
    if (place.File == current.File && place.Line == current.Line) continue;
    // An invalid current place is not stored; the walk only consumes a place from the list.
    if (current.IsValid()) {
      to.append(current);
      Trim(to);
    }
    return place;
  }
  // The list was empty or every place was skipped: an invalid place, which IsValid reports.
  return {};
}

TorlNavigationPlace TorlNavigationHistory::Back(const TorlNavigationPlace &current,
                                                const TReachable &reachable) {
  return Take(FBack, FForward, current, reachable);
}

TorlNavigationPlace TorlNavigationHistory::Forward(const TorlNavigationPlace &current,
                                                   const TReachable &reachable) {
  return Take(FForward, FBack, current, reachable);
}

void TorlNavigationHistory::Shift(QList<TorlNavigationPlace> &places, const QString &file, int line,
                                  int count) {
  for (TorlNavigationPlace &place : places) {
    if (place.File != file || place.Line < line) continue;
    if (count >= 0) {
      // Lines put in above the place push it down; its own line keeps it.
      if (place.Line > line) place.Line += count;
    } else if (place.Line >= line - count) {
      place.Line += count;
    } else if (place.Line > line) {
      place.Line = line;
      place.Column = 0;
    }
  }
}

void TorlNavigationHistory::LinesChanged(const QString &file, int line, int count) {
  if (count == 0 || file.isEmpty()) return;
  Shift(FBack, file, line, count);
  Shift(FForward, file, line, count);
}

void TorlNavigationHistory::FileRenamed(const QString &oldName, const QString &newName) {
  for (QList<TorlNavigationPlace> *places : {&FBack, &FForward})
    for (TorlNavigationPlace &place : *places)
      if (place.File == oldName) place.File = newName;
}

void TorlNavigationHistory::Clear() {
  FBack.clear();
  FForward.clear();
}

void TorlNavigationHistory::Trim(QList<TorlNavigationPlace> &places) const {
  // Removes from the front, where the oldest places are: 53 places with capacity 50 lose the first
  // 3.
  if (places.size() > FCapacity) places.remove(0, places.size() - FCapacity);
}

TorlNavigationPlace ClampPlace(const TorlNavigationPlace &place, int lineCount,
                               const std::function<int(int)> &lineLength) {
  TorlNavigationPlace clamped = place;
  clamped.Line = std::clamp(place.Line, 0, std::max(0, lineCount - 1));
  clamped.Column = std::clamp(place.Column, 0, std::max(0, lineLength ? lineLength(clamped.Line) : 0));
  return clamped;
}
