#pragma once
// A painted ruler: ticks and numbers along one edge, with a flat sunken edge toward the content.
// The scale is pixels per unit × 100; positions can also be given exactly (SetTickPositions), which
// the editor ruler uses so that ticks meet the character columns for any character width.

#include <QColor>
#include <QWidget>
#include <vector>

class TorlRsRuler : public QWidget {
  Q_OBJECT
public:
  enum class TDirection { Top, Left, Right, Bottom };
  enum class TUnits { Pixels, Millimeters, Centimeters, Inches };
  enum class TScaleDirection { Normal, Reverse };

  explicit TorlRsRuler(QWidget *parent = nullptr);

  TDirection Direction = TDirection::Top;
  TUnits Units = TUnits::Pixels;
  TScaleDirection ScaleDirection = TScaleDirection::Normal;
  int Scale = 800;    // pixels per unit × 100
  double Offset = 0;  // the value at the origin
  int LeftIndent = 0; // pixel position of the origin
  bool HairLine = false;
  bool Flat = true;
  bool ShowEdge = true;
  QColor Color;      // the control's own colour
  QColor ScaleColor; // the band behind the scale
  QColor TickColor;
  QColor FontColor;

  // Exact pixel positions of the ticks from the origin on: position i is the tick of value
  // Offset + i. Empty means ticks every Scale / 100 pixels.
  void SetTickPositions(std::vector<double> positions);
  const std::vector<double> &TickPositions() const { return FTickPositions; }

  // The ticks as painted: pixel position and value, for the visible length; Labelled when the value
  // gets a number above it.
  struct TTick {
    double Position;
    int Value;
    bool Long;
    bool Labelled;
  };
  std::vector<TTick> VisibleTicks() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  std::vector<double> FTickPositions;
};
