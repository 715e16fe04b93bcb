#include "editing/orlInformationBar.h"

#include <QImage>
#include <QPixmap>

namespace {
// Kept as an image: a pixmap must not outlive the application object, a static does.
QImage &SharedIcon() {
  static QImage icon;
  return icon;
}
} // namespace

void SetInformationBarIcon(const QPixmap &picture) {
  SharedIcon() = picture.toImage();
}
QPixmap InformationBarIcon() {
  return QPixmap::fromImage(SharedIcon());
}

TorlInformationBar::TorlInformationBar(QWidget *parent) : TzphInformationBar(parent) {
  // Without an icon set the bar keeps its plain height instead of shrinking to the margins.
  if (!SharedIcon().isNull()) SetIcon(QPixmap::fromImage(SharedIcon()));
}
