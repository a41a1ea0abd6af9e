#pragma once
// Small text helpers of the generated script: numbers as the script writes
// them and colours as CSS.

#include <QColor>
#include <QString>
#include <QStringList>

#include <initializer_list>

// General notation with six significant digits and a point ("1", "0.5",
// "-2.5", "1.5e+06"), as printf's %g.
QString jsNumber(double value);
// "rgba(r,g,b,a)" with the alpha as jsNumber of its fraction.
QString cssRgba(const QColor &color);
// The colour of a logic value text "r/g/b" or "r/g/b/a" (decimal, alpha
// 255 when missing). Fewer than three parts give a debug message and an
// invalid colour (written as black); `ok` is false then and when a part is
// no integer.
QColor checkColorValue(const QString &text, bool *ok = nullptr);
// A compare or variable value for a bare place in a script: numbers and
// plain script names as written, every other text an escaped string.
QString scriptValue(const QString &text);
// `escapeJavaScript` without the slash escape: safe inside either quote.
QString jsLiteralText(const QString &text);
// The script expression a picture shows while it has nothing to show: a
// transparent pixel written into the page, so that the picture keeps a
// source (which a valid page needs) and asks for nothing.
QString blankPictureLiteral();
// The id of the current hotspot: the template's own, else the player's
// active one, else empty.
QString currentHotspotIdExpression();
// The lines with every "%1" replaced by the element's code name `id`; other
// place holders stay for the caller.
QStringList jsNamedLines(const QString &id, std::initializer_list<const char *> lines);
