#pragma once
// The colour source kinds of the skin colour model: which element class
// carries a kind, which property or logic property it reads, and the
// property id that writes it. One table shared by collecting, applying and
// exposing.

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QDomDocument>
#include <QList>

class SkinElementSvg;

namespace FhSkinColorKinds {

enum class ElementClass { None, PlainRectangle, Text, Scrollarea, External, Map, Seekbar, Svg };

struct KindInfo {
    int kind;
    ElementClass cls;
    int code;          // property id the colour is written under; -1 for logic and SVG kinds
    int logicProperty; // logic property read; -1 for the others
};

// The class of an element as the colour model sees it. A plain rectangle is
// a rectangle element of none of the derived kinds (text, external, map,
// seek bar, PDF).
ElementClass classOf(const SkinElement *element);
// Null for kinds outside 1 to 34.
const KindInfo *kindInfo(int kind);
// The property kinds of a class, in the order they are collected.
const QList<int> &propertyKinds(ElementClass cls);
// The kind of a class's logic blocks of a logic property; 0 for none.
int logicKind(ElementClass cls, int logicProperty);
// The colour member a property kind names on the element; null when the
// element does not carry it.
QColor *colorField(SkinElement &element, int kind);
const QColor *colorField(const SkinElement &element, int kind);

// The SVG document of a state (0 normal, 1 over, 2 active).
const QByteArray &svgData(const SkinElementSvg &element, int state);
QByteArray &svgData(SkinElementSvg &element, int state);
// Parses SVG bytes without namespace processing, along the program's one
// road for outside XML; false when they do not parse.
bool parseSvg(QDomDocument &document, const QByteArray &data);

// The colour with 8 bits per channel in the RGB spec, so that colours from
// the skin, from SVG text and from exposed-colour records compare equal
// whenever they name the same value. An invalid colour reads as opaque black,
// which is how the player shows an unset colour.
QColor normalized(const QColor &color);

} // namespace FhSkinColorKinds
