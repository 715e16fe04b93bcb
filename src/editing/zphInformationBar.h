#pragma once
// A thin bar across the top of its parent: an icon, a text and a row of action buttons, in the
// colours of tooltips so that it stands out from the page below it.

#include "ui/zphBar.h"

#include <QIcon>

class QAction;
class QLabel;
class QPixmap;

class TzphInformationBar : public TzphHorizontalBar {
  Q_OBJECT
public:
  explicit TzphInformationBar(QWidget *parent = nullptr);

  QLabel *Icon = nullptr; // created on the first SetIcon
  TSpTBXLabel *TextLabel = nullptr;
  TzphHorizontalBar *ButtonBar = nullptr;

  void SetIcon(const QPixmap &picture);
  // A 16-pixel picture drawn again in the new colours when the skin changes.
  void SetIcon(const QIcon &icon);
  void SetText(const QString &text);
  // Adds a button for action; without one, a "Hide" button that hides the bar.
  void AddAction(QAction *action);
  // The buttons' actions in order of adding.
  QList<QAction *> Actions() const { return FActions; }

protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void PlaceButtonBar();
  // Tooltip colours of the current palette: the bar stands out from the page in every skin.
  void UpdateColors();

  QList<QAction *> FActions;
  QIcon FIcon;
  bool FUpdatingColors = false;
};
