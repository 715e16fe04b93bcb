#include "editing/orlInformationBar.h"

#include <QPixmap>

namespace {
QPixmap &SharedIcon() {
  static QPixmap icon;
  return icon;
}
} // namespace

void SetInformationBarIcon(const QPixmap &picture) { SharedIcon() = picture; }
QPixmap InformationBarIcon() { return SharedIcon(); }

TorlInformationBar::TorlInformationBar(QWidget *parent) : TzphInformationBar(parent) {
  // Without an icon set the bar keeps its plain height instead of shrinking to the margins.
  if (!SharedIcon().isNull())
    SetIcon(SharedIcon());
}
