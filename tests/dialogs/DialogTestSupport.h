#pragma once
// Answering the input and message boxes the dialogs open, from inside their event loops.

#include "ui/ModalHelper.h"
#include "ui/zphControls.h"
#include "ui/zphHeadless.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Boxes are shown (not answered on standard error) while a test of this fixture runs.
class ShownBoxesTest : public ::testing::Test {
protected:
  void SetUp() override { SetHeadless(false); }
  void TearDown() override { SetHeadless(true); }
};

inline TSpTBXButton *ButtonCaptioned(QWidget *window, const QString &caption) {
  for (TSpTBXButton *b : window->findChildren<TSpTBXButton *>())
    if (b->text() == caption && b->isVisible()) return b;
  return nullptr;
}

// The next input box gets text and OK; with cancel it is cancelled. The box's caption and prompt
// are recorded when asked for.
inline void AnswerInputBox(const QString &text, bool cancel = false, QString *caption = nullptr,
                           QString *initial = nullptr) {
  WhenModal([=](QDialog *box) {
    auto *edit = box->findChild<QLineEdit *>(QStringLiteral("InputEdit"));
    if (caption) *caption = box->windowTitle();
    if (initial && edit) *initial = edit->text();
    if (edit) edit->setText(text);
    if (TSpTBXButton *b = ButtonCaptioned(box, cancel ? QStringLiteral("Cancel") : QStringLiteral("OK")))
      b->click();
    else
      box->reject();
  });
}

// The next Yes/No box gets Yes or No; its text is recorded when asked for.
inline void AnswerConfirm(bool yes, QString *text = nullptr) {
  WhenModal([=](QDialog *box) {
    if (text)
      for (QLabel *label : box->findChildren<QLabel *>())
        if (!label->text().isEmpty()) *text += label->text();
    if (TSpTBXButton *b = ButtonCaptioned(box, yes ? QStringLiteral("&Yes") : QStringLiteral("&No")))
      b->click();
    else
      box->reject();
  });
}
