/*
 * Sends the typed expression to the debug controller for evaluation or assignment and shows the
 * reply. Both requests answer through a callback that may run after the dialog is gone, so each is
 * guarded with a QPointer, and every reply goes through Show, which fills the result box and, for
 * scalars, the new value line.
 */
#include "debugger/orlEvaluateDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TorlEvaluateDialog::TorlEvaluateDialog(TorlDebugController *controller, QWidget *parent)
    : QDialog(parent), FController(controller) {
  setObjectName(QStringLiteral("EvaluateDialog"));
  setWindowTitle(tr("Evaluate/Modify"));
  auto *form = new QFormLayout(this);
  FExpression = new QLineEdit(this);
  FExpression->setObjectName(QStringLiteral("EvaluateExpression"));
  FResult = new QPlainTextEdit(this);
  FResult->setObjectName(QStringLiteral("EvaluateResult"));
  FResult->setReadOnly(true);
  // Reached with Tab, its text is selected and copied with the keyboard too.
  FResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  FResult->setTabChangesFocus(true);
  FNewValue = new QLineEdit(this);
  FNewValue->setObjectName(QStringLiteral("EvaluateNewValue"));
  form->addRow(tr("&Expression:"), FExpression);
  form->addRow(tr("&Result:"), FResult);
  form->addRow(tr("&New value:"), FNewValue);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  FEvaluate = buttons->addButton(tr("&Evaluate"), QDialogButtonBox::ActionRole);
  FModify = buttons->addButton(tr("&Modify"), QDialogButtonBox::ActionRole);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FEvaluate, &QPushButton::clicked, this, &TorlEvaluateDialog::Evaluate);
  connect(FModify, &QPushButton::clicked, this, &TorlEvaluateDialog::Modify);
  connect(FExpression, &QLineEdit::returnPressed, this, &TorlEvaluateDialog::Evaluate);
  connect(FNewValue, &QLineEdit::returnPressed, this, &TorlEvaluateDialog::Modify);
  // Enter evaluates (or, in the new value, modifies); no button takes it, Close least of all.
  for (QAbstractButton *button : buttons->buttons())
    if (auto *push = qobject_cast<QPushButton *>(button)) {
      // Without a default button, Enter in a line edit reaches only its returnPressed handler and
      // never closes the dialog through Close.
      push->setAutoDefault(false);
      push->setDefault(false);
    }
  resize(520, 300);
}

void TorlEvaluateDialog::SetExpression(const QString &expression) {
  FExpression->setText(expression);
  FExpression->selectAll();
  // The expression is selected so typing replaces it; a non-empty one is evaluated right away.
  if (!expression.isEmpty()) Evaluate();
}

void TorlEvaluateDialog::Show(bool ok, const TorlDebugValue &value) {
  QString text = value.Value;
  // The type follows on its own line, e.g. 42 and then : LONGINT.
  if (ok && !value.Type.isEmpty()) text += QStringLiteral("\n: ") + value.Type;
  FResult->setPlainText(text);
  // Only a scalar's value is copied for editing; a structured value clears the line, and a failure
  // leaves it as typed.
  if (ok) FNewValue->setText(value.Children.isEmpty() ? value.Value : QString());
}

void TorlEvaluateDialog::Evaluate() {
  // Nothing is sent once the controller is gone or the expression is blank.
  if (!FController || FExpression->text().trimmed().isEmpty()) return;
  QPointer<TorlEvaluateDialog> self(this);
  FController->Evaluate(FExpression->text().trimmed(), [self](bool ok, const TorlDebugValue &value) {
    if (self) self->Show(ok, value);
  });
}

void TorlEvaluateDialog::Modify() {
  // Both the expression and the new value must be non-blank.
  if (!FController || FExpression->text().trimmed().isEmpty() || FNewValue->text().trimmed().isEmpty())
    return;
  QPointer<TorlEvaluateDialog> self(this);
  FController->Assign(FExpression->text().trimmed(), FNewValue->text().trimmed(),
                      [self](bool ok, const TorlDebugValue &value) {
                        if (self) self->Show(ok, value);
                      });
}
