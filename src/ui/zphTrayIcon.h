#pragma once
// The notification-area icon of minimise-to-tray. Showing it takes the main window off the screen;
// hiding it brings the window back. Where the desktop has no tray, showing it does nothing, so
// minimising stays the ordinary kind and the window cannot be lost.

#include <QIcon>
#include <functional>
#include <memory>

class QSystemTrayIcon;

class TzphTrayIcon {
public:
  TzphTrayIcon();
  ~TzphTrayIcon();
  void SetIcon(const QIcon &icon);
  bool Visible() const;
  void SetVisible(bool value);
  void SetOnDblClick(std::function<void()> handler);
  QSystemTrayIcon *Icon() const { return FIcon.get(); }

private:
  std::unique_ptr<QSystemTrayIcon> FIcon;
  std::function<void()> FOnDblClick;
};
