#include "editing/orlInformationBar.h"

#include "ui/zphIcons.h"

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

TorlInformationBar::TorlInformationBar(QWidget *parent) : TzphInformationBar(parent) {
  // The owner's picture when it set one, else the program's own padlock in the skin's colours.
  if (!SharedIcon().isNull())
    SetIcon(QPixmap::fromImage(SharedIcon()));
  else
    SetIcon(zphIcon(QStringLiteral("read-only")));
}
