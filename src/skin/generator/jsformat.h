#pragma once
// Small text helpers of the generated script: numbers as the script writes
// them and colours as CSS.

#include <QColor>
#include <QString>

// General notation with six significant digits and a point ("1", "0.5",
// "-2.5", "1.5e+06"), as printf's %g.
QString jsNumber(double value);
// "rgba(r,g,b,a)" with the alpha as jsNumber of its fraction.
QString cssRgba(const QColor &color);
