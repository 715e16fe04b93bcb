#pragma once
// Answers the next modal window from inside its event loop.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

inline void WhenModal(std::function<void(QDialog *)> act) {
  QTimer::singleShot(10, qApp, [act]() {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) {
      WhenModal(act);
      return;
    }
    act(dialog);
  });
}
