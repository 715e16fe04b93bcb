#pragma once
// The UI library's colours by kind (0 to 9); only the seven low bits of kind count. Kinds without a
// colour answer an invalid QColor.

#include <QColor>

QColor UIColor(int kind);
