#pragma once
// Answers the next modal window from inside its event loop.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace ModalHelperState {
// Answers wait while their generation is current; ForgetPendingModals starts a new one.
inline int Generation = 0;
inline int Pending = 0;
} // namespace ModalHelperState

inline void WhenModal(std::function<void(QDialog *)> act, int generation = -1, bool counted = false) {
  if (generation < 0) generation = ModalHelperState::Generation;
  if (!counted) ++ModalHelperState::Pending;
  QTimer::singleShot(10, qApp, [act, generation]() {
    if (generation != ModalHelperState::Generation) return; // forgotten: its test is over
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) {
      WhenModal(act, generation, true);
      return;
    }
    --ModalHelperState::Pending;
    act(dialog);
  });
}

// Drops the answers still waiting for a box, so that none of them answers a later test's box;
// answers how many there were.
inline int ForgetPendingModals() {
  const int pending = ModalHelperState::Pending;
  ModalHelperState::Pending = 0;
  ++ModalHelperState::Generation;
  return pending;
}
