/*
 * Wraps Fusion in a proxy style that first lets Fusion draw each element and then strokes a thin
 * rounded outline over line-edit frames, check and radio indicators, and framed combo and spin
 * boxes. The outline colour comes from the current skin's Panel.Border entry, so when that colour
 * is invalid no outline is drawn and Fusion's own look stays unchanged.
 */
#include "ui/zphSkinStyle.h"

#include "ui/zphSkins.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

TzphSkinStyle::TzphSkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  setObjectName(QStringLiteral("zphSkinStyle"));
}

void TzphSkinStyle::DrawOutline(const QStyleOption *option, QPainter *painter, const QRectF &rect,
                                qreal radius) const {
  QColor color = SkinColor(QStringLiteral("Panel.Border"));
  if (!color.isValid()) return;
  // A focused enabled control takes the highlight colour; a disabled one takes the border colour
  // at half opacity.
  const bool enabled = option->state & State_Enabled;
  if (enabled && (option->state & State_HasFocus))
    color = option->palette.color(QPalette::Highlight);
  else if (!enabled)
    color.setAlphaF(0.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(color, 1));
  // Insetting by half a pixel puts the 1-pixel pen on pixel centres, so the antialiased line stays
  // sharp and inside rect.
  painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter->restore();
}

void TzphSkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const {
  QProxyStyle::drawPrimitive(element, option, painter, widget);
  switch (element) {
  case PE_FrameLineEdit:
    DrawOutline(option, painter, option->rect, 2);
    break;
  case PE_IndicatorCheckBox:
  case PE_IndicatorItemViewItemCheck:
    DrawOutline(option, painter, option->rect, 1.5);
    break;
  case PE_IndicatorRadioButton: {
    // Half the shorter side as the radius turns the outline into a circle; a 13x13 indicator gets
    // a radius of 6.5.
    const qreal r = qMin(option->rect.width(), option->rect.height()) / 2.0;
    DrawOutline(option, painter, option->rect, r);
    break;
  }
  default:
    break;
  }
}

void TzphSkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                       QPainter *painter, const QWidget *widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (control != CC_ComboBox && control != CC_SpinBox) return;
  // An editable combo box and a spin box have a frame; a plain drop-down list looks like a button.
  if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option); combo && !combo->frame)
    return;
  // Frameless spin boxes are skipped the same way, so only framed controls get the outline.
  if (const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option); spin && !spin->frame) return;
  DrawOutline(option, painter, option->rect, 2);
}
