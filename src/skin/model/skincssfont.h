#pragma once
// SkinCssFont: what a text of the skin takes of CSS for its font. The page
// applies, each over the one before, the skin's ".fhskin" rule, the text
// element's font setting, the element's own style and its inner style; the
// generator copies the element's own font declarations onto the inner text
// node (where the ".fhskin" rule would otherwise beat them), and the canvas
// resolves the same declarations in the same order into the font it draws.

#include <QFont>
#include <QList>
#include <QString>

class SkinElementText;

namespace SkinCssFont {

struct Declaration
{
    QString property; // lower case
    QString value;    // as written, "!important" kept
    bool operator==(const Declaration &) const = default;
};

// The font declarations ("font", "font-family", "font-size", "font-style",
// "font-weight", "line-height") of a style text, in their order.
QList<Declaration> fontDeclarations(const QString &style);

// The declarations as style text: "property: value;" each.
QString styleText(const QList<Declaration> &declarations);

// The declarations of every rule of `sheet` whose selector list names
// `selector` alone (".fhskin", not ".fhskin p"), in order.
QString ruleStyle(const QString &sheet, const QString &selector);

// The weight of a font-weight keyword or number; -1 for "inherit" and
// what is no weight.
int weight(const QString &value);

// `font` with the declarations applied as a page applies them to a text
// measured in pixels.
void apply(QFont &font, const QList<Declaration> &declarations);

// The font the text element shows in the tour.
QFont textFont(const SkinElementText &text);

} // namespace SkinCssFont
