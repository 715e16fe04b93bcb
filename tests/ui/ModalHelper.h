#pragma once
// Answers the next modal window from inside its event loop.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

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

// Answers the next box: notes its title and texts in seen ("Title: text text"), then clicks its
// button captioned caption (without "&"); a box without one is a failure and is rejected.
inline void AnswerBox(const QString &caption, QStringList *seen) {
  WhenModal([caption, seen](QDialog *box) {
    QStringList texts;
    for (QLabel *label : box->findChildren<QLabel *>())
      texts << label->text();
    *seen << box->windowTitle() + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
    for (QPushButton *button : box->findChildren<QPushButton *>())
      if (button->text().remove(QLatin1Char('&')).compare(caption, Qt::CaseInsensitive) == 0) {
        button->click();
        return;
      }
    ADD_FAILURE() << "no button " << caption.toStdString() << " in " << box->windowTitle().toStdString();
    box->reject();
  });
}
