#pragma once
// Helpers for the application's main window, used by the tray icon and around bulk changes.

class QWidget;

// The window the helpers act on. A main form registers itself; none means the helpers do nothing.
void SetMainWindow(QWidget *window);
QWidget *MainWindow();

// Brings the main window back: out of the minimised state, visible, raised and activated.
void RestoreMainWindow();
// Hides the main window, if there is one.
void HideMainWindow();
// Hides the application's top-level window. On this platform the main window is that window.
void HideApplicationWindow();
