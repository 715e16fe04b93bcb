/*
 * Declares the Evaluate/Modify dialog. It holds its controller through a QPointer, so Evaluate and
 * Modify do nothing once the controller is destroyed, and it exposes its three editors to callers.
 */
#pragma once
// Evaluate/Modify: an expression evaluated in the selected frame, and a new value assigned to it.

#include "debugger/orlDebugController.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TorlEvaluateDialog : public QDialog {
  Q_OBJECT
public:
  TorlEvaluateDialog(TorlDebugController *controller, QWidget *parent = nullptr);
  void SetExpression(const QString &expression);
  QLineEdit *ExpressionEdit() const { return FExpression; }
  QPlainTextEdit *ResultView() const { return FResult; }
  QLineEdit *NewValueEdit() const { return FNewValue; }

  void Evaluate();
  void Modify();

private:
  void Show(bool ok, const TorlDebugValue &value);
  QPointer<TorlDebugController> FController;
  QLineEdit *FExpression;
  QPlainTextEdit *FResult;
  QLineEdit *FNewValue;
  QPushButton *FEvaluate;
  QPushButton *FModify;
};
