/*
 * Turns SVG files in the resource icon folder into icons whose line colour follows the application
 * palette. zphIcon hands a file's bytes to a TzphSkinIconEngine. Every paint or pixmap request
 * ends in scaledPixmap, which writes the palette colour for the mode into the SVG, renders it in
 * device pixels and caches it under size, mode and colour, so a palette change misses the cache.
 */
#include "ui/zphIcons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace {

const QString KIconFolder = QStringLiteral(":/icons/");

// Paints one SVG with "currentColor" replaced by the colour the mode calls for in the application's
// palette at the time of painting.
class TzphSkinIconEngine : public QIconEngine {
public:
  TzphSkinIconEngine(QString name, QByteArray svg) : FName(std::move(name)), FSvg(std::move(svg)) {}

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
    // Renders at the device's pixel ratio so the picture stays sharp on dense screens, and
    // drawPixmap fits it back into rect.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
  }

  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override {
    const QColor ink = Ink(mode);
    // For example, 16 by 16 at ratio 1.5 gives 24 by 24 pixels and a key of "24x24/0/" followed by
    // the colour in eight hex digits.
    const QSize pixels = size * scale;
    if (pixels.isEmpty()) return {};
    const QString key = QStringLiteral("%1x%2/%3/%4")
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(int(mode))
                            .arg(ink.rgba(), 8, 16);
    if (const auto it = FCache.constFind(key); it != FCache.cend()) return *it;
    QByteArray svg = FSvg;
    svg.replace("currentColor", ink.name(QColor::HexRgb).toLatin1());
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    {
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      // A disabled picture gets the disabled text colour and is also drawn at 45% opacity.
      if (mode == QIcon::Disabled) painter.setOpacity(0.45);
      renderer.render(&painter);
    }
    // Tagging the ratio makes painters treat the pixmap as size in logical pixels.
    pixmap.setDevicePixelRatio(scale);
    // A skin switch brings new colours: drop what no longer matches rather than growing forever.
    if (FCache.size() > 64) FCache.clear();
    FCache.insert(key, pixmap);
    return pixmap;
  }

  QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
  // The copy starts with an empty cache.
  QIconEngine *clone() const override { return new TzphSkinIconEngine(FName, FSvg); }
  QString key() const override { return QStringLiteral("zphSkinIcon"); }
  QString iconName() override { return FName; }

private:
  static QColor Ink(QIcon::Mode mode) {
    const QPalette palette = QApplication::palette();
    switch (mode) {
    case QIcon::Disabled:
      return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected:
      return palette.color(QPalette::Active, QPalette::HighlightedText);
    default:
      return palette.color(QPalette::Active, QPalette::WindowText);
    }
  }

  QString FName;
  QByteArray FSvg;
  QHash<QString, QPixmap> FCache;
};

} // namespace

QIcon zphIcon(const QString &name) {
  // A name with a slash is refused, so no name reaches outside the icon folder.
  if (name.isEmpty() || name.contains(u'/')) return {};
  QFile file(KIconFolder + name + QStringLiteral(".svg"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QIcon(new TzphSkinIconEngine(name, file.readAll()));
}

QStringList zphIconNames() {
  QStringList names;
  const QStringList files = QDir(KIconFolder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
  for (const QString &file : files)
    names.append(file.chopped(4));
  return names;
}
