#pragma once
// Text helpers of the SVG colour scan: colours and opacity numbers at the
// start of style text, and replacing one declaration of a style attribute.

#include <QColor>
#include <QString>

namespace FhSkinColorSvg {

// The colour named by the longest prefix of the trimmed text that QColor
// accepts, trying no prefix shorter than four characters unless the trimmed
// text is shorter. `offset` is where the trimmed text starts, `length` the
// length of the prefix; an invalid colour when nothing was recognised.
QColor parseColorPrefix(const QString &text, int *offset = nullptr, int *length = nullptr);

// The opacity number at the start of the text (blanks before it allowed), as
// a fraction 0 to 1; a number followed by "%" is a percentage. False when
// the text does not start with a number. `offset` and `length` give the
// number's text, the "%" included.
bool parseOpacity(const QString &text, double *value, int *offset = nullptr, int *length = nullptr);

// Replaces the value of the property's declaration in a style attribute, or
// appends "; name:value" when there is none.
void setCssDeclaration(QString &style, const QString &name, const QString &value);

// The position of "name:" in style text (blanks before the ':' allowed) at
// a declaration start, ignoring case as CSS does; -1 when there is none.
// `valueStart` is the position after the ':'.
int findDeclaration(const QString &style, const QString &name, int from, int to, int *valueStart);

// "#rrggbb" and the alpha as a number with at most 6 significant digits.
QString colorText(const QColor &color);
QString opacityText(const QColor &color);

} // namespace FhSkinColorSvg
