/*
 * Keeps one registered main window and shows, hides or restores it.
 */
#include "ui/zphWindows.h"

#include <QPointer>
#include <QWidget>

namespace {
// A QPointer turns null when its widget is destroyed, so the helpers then do nothing.
QPointer<QWidget> GMainWindow;
}

void SetMainWindow(QWidget *window) {
  GMainWindow = window;
}

QWidget *MainWindow() {
  return GMainWindow.data();
}

void RestoreMainWindow() {
  QWidget *w = GMainWindow.data();
  if (!w) return;
  if (w->windowState() & Qt::WindowMinimized)
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  w->show();
  w->raise();
  w->activateWindow();
}

void HideMainWindow() {
  if (QWidget *w = GMainWindow.data()) w->hide();
}

void HideApplicationWindow() {
  if (QWidget *w = GMainWindow.data(); w && w->isVisible()) w->hide();
}
