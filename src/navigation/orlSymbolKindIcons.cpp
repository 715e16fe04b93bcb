#include "navigation/orlSymbolKindIcons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

struct TKindLook {
  QChar Letter;
  QColor Color;
};

TKindLook LookOf(int kind) {
  const QColor routine(128, 64, 160), type(200, 110, 20), variable(40, 110, 190), constant(60, 140, 70),
      unit(110, 110, 120);
  switch (kind) {
  case 2:
  case 3:
  case 4:
    return {u'U', unit}; // module, namespace, package
  case 5:
    return {u'C', type}; // class
  case 6:
  case 9:
    return {u'M', routine}; // method, constructor
  case 7:
    return {u'P', variable}; // property
  case 8:
    return {u'f', variable}; // field
  case 10:
    return {u'E', type}; // enum
  case 11:
    return {u'I', type}; // interface
  case 12:
    return {u'F', routine}; // function
  case 13:
    return {u'V', variable}; // variable
  case 14:
    return {u'K', constant}; // constant
  case 22:
    return {u'e', constant}; // enum member
  case 23:
    return {u'R', type}; // struct: a record
  case 26:
    return {u'T', type}; // type parameter: a plain type
  default:
    return {u'?', unit};
  }
}

QPixmap Draw(const TKindLook &look, int size, qreal ratio) {
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(look.Color);
  painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(size * 3 / 4);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString(look.Letter));
  return pixmap;
}

} // namespace

QIcon SymbolKindIcon(int kind) {
  // Drawn on first use; the cache lives as long as the program and holds a few dozen pictures.
  static QHash<int, QIcon> cache;
  auto found = cache.constFind(kind);
  if (found != cache.constEnd()) return found.value();
  const TKindLook look = LookOf(kind);
  QIcon icon;
  for (const int size : {16, 24, 32})
    for (const qreal ratio : {1.0, 2.0})
      for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected})
        icon.addPixmap(Draw(look, size, ratio), mode); // a selected row keeps the kind's colour
  cache.insert(kind, icon);
  return icon;
}
