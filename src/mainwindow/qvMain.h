#pragma once
// The program's main window.

#include <QMainWindow>

class TqvMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TqvMainForm(QWidget *parent = nullptr);
  ~TqvMainForm() override;

  // Opens the project named by fileName without showing output, builds it and returns when the
  // build has ended; true when it succeeded.
  bool BuildProject(const QString &fileName);
};
