#pragma once
// A folder path display that turns into a line edit for typing. A click (or reaching it with Tab)
// starts typing; Enter or leaving the edit takes the text, Escape drops it. The owner hears of
// entering and leaving the typing mode, so Enter there can stay away from the dialog's default button.

#include <QColor>
#include <QWidget>

class QLineEdit;

class TzphSmartPath : public QWidget {
  Q_OBJECT
public:
  explicit TzphSmartPath(QWidget *parent = nullptr);
  QString Path() const { return FPath; }
  void SetPath(const QString &path);
  bool AllowEdit = true;
  bool Editing() const;
  void SetBorderColor(const QColor &color);
  QLineEdit *Editor() const { return FEdit; }
  void EnterEditMode();
  // Leaves the typing mode, taking the typed text when accept is set.
  void LeaveEditMode(bool accept);

Q_SIGNALS:
  void EditModeEntered();
  void EditModeLeft();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QRect TextArea() const;
  void UpdateToolTip();

  QString FPath;
  QColor FBorderColor;
  QLineEdit *FEdit;
  bool FLeaving = false;
  bool FLeftBackwards = false;
};
