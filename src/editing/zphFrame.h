#pragma once
// The base of every page the UI library hosts: a frame whose client panel carries the skin's
// background and holds the page's content.

#include <QFrame>

class QVBoxLayout;

class TzphFrame : public QFrame {
  Q_OBJECT
public:
  explicit TzphFrame(QWidget *parent = nullptr);

  // Fills the whole frame; content goes into its layout, top to bottom.
  QWidget *ClientPanel = nullptr;
  QVBoxLayout *ClientLayout() const { return FClientLayout; }

private:
  QVBoxLayout *FClientLayout = nullptr;
};
