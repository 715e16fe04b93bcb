#pragma once
// Panels that turn actions into buttons placed one after the other: a horizontal bar of push buttons
// (the editors' information bar) and a vertical bar of picture buttons (the side bar).

#include "ui/zphControls.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

class QAction;

class TzphImageList;

// A picture button with a frame colour and an optional drop-down menu opened by its arrow.
class TzphGlassButton : public QToolButton {
  Q_OBJECT
public:
  enum class TDropDownAlignment { Left, Centre, Right };
  explicit TzphGlassButton(QWidget *parent = nullptr);
  void SetFrameColor(const QColor &color);
  QColor FrameColor() const { return FFrameColor; }
  void SetDropDown(QMenu *menu, TDropDownAlignment alignment);
  QMenu *DropDownMenu() const { return FDropDownMenu; }
  TDropDownAlignment DropDownAlignment() const { return FDropDownAlignment; }
  // Where the drop-down menu of size menuSize opens, in global coordinates.
  QPoint DropDownPosition(const QSize &menuSize) const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  QRect ArrowRect() const;
  QColor FFrameColor;
  QPointer<QMenu> FDropDownMenu;
  TDropDownAlignment FDropDownAlignment = TDropDownAlignment::Centre;
};

class TzphBar : public TSpTBXPanel {
  Q_OBJECT
public:
  explicit TzphBar(QWidget *parent = nullptr);
  TzphImageList *Images = nullptr;
  int NextPosition = 0;
  // Shows or hides the bar's buttons; other children stay as they are.
  virtual void SetButtonsVisible(bool visible) = 0;
};

class TzphHorizontalBar : public TzphBar {
  Q_OBJECT
public:
  using TzphBar::TzphBar;
  // A push button for action (none: an empty 40-pixel button) after the last one.
  TSpTBXButton *AddButton(QAction *action);
  void SetButtonsVisible(bool visible) override;

private:
  QPointer<TSpTBXButton> FLastButton;
};

class TzphVerticalBar : public TzphBar {
  Q_OBJECT
public:
  using TzphBar::TzphBar;
  // A picture button for action; buttons stack down, or up on a bottom-aligned bar.
  TzphGlassButton *AddButton(QAction *action);
  TzphGlassButton *AddDropDownButton(QAction *action, QMenu *popupMenu);
  void SetButtonsVisible(bool visible) override;
};

// Links a button to an action: caption, hint, enabled, checked and visible follow it, a click
// triggers it.
void LinkButtonToAction(QAbstractButton *button, QAction *action, bool withCaption);
