/*
 * Wraps an owned system tray icon whose visibility is tied to the main window's, and forwards
 * double clicks to a handler that can be set.
 */
#include "ui/zphTrayIcon.h"

#include "ui/zphWindows.h"

#include <QApplication>
#include <QSystemTrayIcon>

TzphTrayIcon::TzphTrayIcon() : FIcon(std::make_unique<QSystemTrayIcon>()) {
  FIcon->setIcon(QApplication::windowIcon());
  FIcon->setToolTip(QApplication::applicationDisplayName());
  // The icon is the connection's context, so the connection ends with the icon; nothing runs while
  // no handler is set.
  QObject::connect(FIcon.get(), &QSystemTrayIcon::activated, FIcon.get(),
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     if (reason == QSystemTrayIcon::DoubleClick && FOnDblClick) FOnDblClick();
                   });
}

TzphTrayIcon::~TzphTrayIcon() = default;

void TzphTrayIcon::SetIcon(const QIcon &icon) {
  FIcon->setIcon(icon);
}

bool TzphTrayIcon::Visible() const {
  return FIcon->isVisible();
}

void TzphTrayIcon::SetVisible(bool value) {
  if (value) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    FIcon->show();
    HideMainWindow();
    HideApplicationWindow();
  } else {
    FIcon->hide();
    // Hiding the icon also restores a main window that the icon did not hide.
    RestoreMainWindow();
  }
}

void TzphTrayIcon::SetOnDblClick(std::function<void()> handler) {
  FOnDblClick = std::move(handler);
}
