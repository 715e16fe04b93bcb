/*
 * Paints a ruler widget: VisibleTicks works out where ticks go and which value each carries, and
 * paintEvent draws them. Ticks come either from the exact positions given to SetTickPositions or
 * from a regular step derived from Units, Scale and the screen's logical DPI. paintEvent turns the
 * painter so that every direction is drawn with the same code as a top ruler. It then fills the
 * scale band and draws ticks, halfway dots, numbers and the flat edge in that order.
 */
#include "editing/orlRsRuler.h"

#include <QPainter>
#include <QPalette>
#include <cmath>

TorlRsRuler::TorlRsRuler(QWidget *parent) : QWidget(parent) {
  const QPalette pal = palette();
  Color = pal.color(QPalette::Base);
  ScaleColor = pal.color(QPalette::Base);
  TickColor = pal.color(QPalette::Text);
  FontColor = pal.color(QPalette::Text);
  setAutoFillBackground(false);
  QFont f = font();
  // A smaller font for the numbers, never under 6 points: 10 points gives 8, and 7 points gives 6
  // rather than 5.6.
  f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.8));
  setFont(f);
}

void TorlRsRuler::SetTickPositions(std::vector<double> positions) {
  FTickPositions = std::move(positions);
  update();
}

QSize TorlRsRuler::sizeHint() const {
  const bool horizontal = Direction == TDirection::Top || Direction == TDirection::Bottom;
  return horizontal ? QSize(200, 21) : QSize(21, 200);
}

std::vector<TorlRsRuler::TTick> TorlRsRuler::VisibleTicks() const {
  const bool horizontal = Direction == TDirection::Top || Direction == TDirection::Bottom;
  const double extent = horizontal ? width() : height();
  // The value of tick i is floor(Offset) + i. An Offset of 2.7 numbers the ticks 2, 3, 4 and so
  // on.
  const int first = static_cast<int>(std::floor(Offset));
  std::vector<TTick> ticks;
  auto add = [&ticks, first](double position, int index) {
    const int value = first + index;
    // Every fifth value is long. In C++ -5 % 5 is 0 while -3 % 5 is -3, so negative values follow
    // the same rule.
    const bool longTick = value % 5 == 0;
    // No number at the origin itself.
    ticks.push_back({position, value, longTick, longTick && index > 0 && value != 0});
  };
  if (!FTickPositions.empty()) {
    // Exact positions stop at the first one past the widget's length, so they are expected to
    // ascend.
    for (std::size_t i = 0; i < FTickPositions.size() && FTickPositions[i] <= extent; ++i)
      add(FTickPositions[i], static_cast<int>(i));
    return ticks;
  }
  double unitPixels = 1.0;
  switch (Units) {
  case TUnits::Pixels:
    unitPixels = 1.0;
    break;
  case TUnits::Millimeters:
    unitPixels = logicalDpiX() / 25.4;
    break;
  case TUnits::Centimeters:
    unitPixels = logicalDpiX() / 2.54;
    break;
  case TUnits::Inches:
    unitPixels = logicalDpiX();
    break;
  }
  // Pixels between ticks. Scale 800 in Pixels gives 8 px; in Millimeters at 96 DPI it gives 96 /
  // 25.4 × 8 ≈ 30.2 px. A step under one pixel yields no ticks, and a zero step would otherwise
  // never leave the loop below.
  const double step = unitPixels * Scale / 100.0;
  if (step < 1.0) return ticks;
  for (int i = 0;; ++i) {
    const double distance = i * step;
    // Reverse measures from the far end of the widget back toward the start.
    const double position =
        ScaleDirection == TScaleDirection::Normal ? LeftIndent + distance : extent - LeftIndent - distance;
    if (position > extent || position < 0) break;
    add(position, i);
  }
  return ticks;
}

void TorlRsRuler::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const bool horizontal = Direction == TDirection::Top || Direction == TDirection::Bottom;
  // Draw as a top ruler in a rotated frame: u along the scale, v from the content side outwards.
  const int along = horizontal ? width() : height();
  const int across = horizontal ? height() : width();
  p.fillRect(rect(), Color);
  switch (Direction) {
  // Each case moves and turns the painter so that the code below can draw as for a top ruler,
  // using along and across.
  case TDirection::Top:
    break;
  case TDirection::Bottom:
    p.translate(0, height());
    p.scale(1, -1);
    break;
  case TDirection::Left:
    p.translate(width(), 0);
    p.rotate(90);
    break;
  case TDirection::Right:
    p.rotate(90);
    p.scale(1, -1);
    break;
  }
  // Two rows are kept back for the edge lines drawn at the end.
  const int base = across - (Flat && ShowEdge ? 2 : 0); // the ticks rise from here
  // The band starts at the origin; the part before LeftIndent keeps Color.
  if (LeftIndent < along) p.fillRect(QRect(LeftIndent, 0, along - LeftIndent, base), ScaleColor);

  const std::vector<TTick> ticks = VisibleTicks();
  p.setPen(TickColor);
  const QFontMetrics fm(font());
  const TTick *previousLong = nullptr;
  for (const TTick &tick : ticks) {
    const int x = static_cast<int>(std::lround(tick.Position));
    const int length = tick.Long ? 6 : 3;
    p.drawLine(x, base - 1, x, base - length);
    if (tick.Long) {
      // A short mark halfway between two numbered columns.
      if (previousLong) {
        // A dot midway between two long ticks: long ticks at 0 and 40 px put a dot at 20, 8 px
        // above the base.
        const int mid = static_cast<int>(std::lround((previousLong->Position + tick.Position) / 2));
        p.drawPoint(mid, base - 8);
      }
      // The pointer is into ticks, which is not changed inside the loop, so it stays valid.
      previousLong = &tick;
    }
    if (tick.Labelled) {
      const QString text = QString::number(tick.Value);
      const int w = fm.horizontalAdvance(text);
      p.setPen(FontColor);
      p.save();
      if (Direction == TDirection::Bottom) {
        // Keep the numbers upright on a flipped ruler.
        p.scale(1, -1);
        // After scale(1, -1), the y coordinate -(base - 8) lands on the same row as base - 8 in
        // the unflipped frame, and the text is upright.
        p.drawText(x - w / 2, -(base - 8), text);
      } else {
        p.drawText(x - w / 2, base - 8, text);
      }
      // restore undoes the text flip, and the pen goes back to the tick colour for the next tick.
      p.restore();
      p.setPen(TickColor);
    }
  }
  if (Flat && ShowEdge) {
    // Flat sunken edge along the side that faces the content.
    const QPalette pal = palette();
    p.setPen(pal.color(QPalette::Mid));
    // A Mid line over a Light line on the last two rows, which base left free.
    p.drawLine(0, across - 2, along, across - 2);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, across - 1, along, across - 1);
  }
}
