#pragma once
// Pictures of one size for the buttons of a bar; an action picks one by its image index.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>

class QAction;

class TzphImageList : public QObject {
  Q_OBJECT
public:
  TzphImageList(int width, int height, QObject *parent = nullptr);
  int Width() const { return FSize.width(); }
  int Height() const { return FSize.height(); }
  QSize Size() const { return FSize; }
  int Add(const QIcon &icon);
  int Count() const { return int(FIcons.size()); }
  // The picture at index; a null icon outside the list.
  QIcon Icon(int index) const { return FIcons.value(index); }

private:
  QSize FSize;
  QList<QIcon> FIcons;
};

// An action's index into the image list of the bar or menu that shows it; -1 without one.
void SetActionImageIndex(QAction *action, int index);
int ActionImageIndex(const QAction *action);
