#pragma once
// The widget style of the skins: Fusion, with the frames of fields, check boxes, radio buttons, combo
// and spin boxes drawn in the skin's border colour. Fusion darkens the window colour for them, which
// vanishes on a dark skin; the skin's border colour is chosen to show on its own ground.

#include <QProxyStyle>

class TzphSkinStyle : public QProxyStyle {
  Q_OBJECT
public:
  TzphSkinStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                          const QWidget *widget = nullptr) const override;

private:
  // The outline over what Fusion drew: the highlight colour while the control has the focus.
  void DrawOutline(const QStyleOption *option, QPainter *painter, const QRectF &rect, qreal radius) const;
};
