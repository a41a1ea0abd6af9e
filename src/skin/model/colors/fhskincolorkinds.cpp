/*
 * Connects numbered colour kinds with the members of skin elements that hold the colours. The
 * `kinds` table gives each kind an element class and either a colour code, a logic property or
 * neither. colorField() finds the row through kindInfo(), compares its class with classOf() and
 * lets field() turn the code into a pointer to the member, while logicKind() searches the same
 * table from class and property back to the kind. SVG kinds have no colour member; for SVG
 * elements svgData() gives the bytes of one state and parseSvg() reads such bytes into a document.
 */
#include "fhskincolorkinds.h"

#include "fhxmlreading.h"
#include "skinelementabstractrectangle.h"
#include "skinelementexternal.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

namespace FhSkinColorKinds {

namespace {

using C = ElementClass;

// Row n must hold kind n + 1 without gaps, because kindInfo() indexes the table directly: kind 9
// reads kinds[8], whose code 54 leads to a text's textColor. A -1 means that the row has no colour
// code or no logic property.
const KindInfo kinds[] = {
    {1, C::PlainRectangle, 43, -1},  {2, C::PlainRectangle, -1, 6}, {3, C::PlainRectangle, 50, -1},
    {4, C::PlainRectangle, -1, 7},   {5, C::Text, 43, -1},          {6, C::Text, -1, 6},
    {7, C::Text, 50, -1},            {8, C::Text, -1, 7},           {9, C::Text, 54, -1},
    {10, C::Text, -1, 11},           {11, C::Scrollarea, 43, -1},   {12, C::Scrollarea, -1, 6},
    {13, C::Scrollarea, 50, -1},     {14, C::Scrollarea, 111, -1},  {15, C::Scrollarea, 110, -1},
    {16, C::Scrollarea, 112, -1},    {17, C::Scrollarea, -1, 7},    {18, C::External, 43, -1},
    {19, C::External, -1, 6},        {20, C::External, 50, -1},     {21, C::External, -1, 7},
    {22, C::Map, 50, -1},            {23, C::Map, -1, 7},           {24, C::Map, 155, -1},
    {25, C::Seekbar, 43, -1},        {26, C::Seekbar, 50, -1},      {27, C::Seekbar, 174, -1},
    {28, C::Seekbar, 173, -1},       {29, C::Seekbar, 176, -1},     {30, C::Svg, -1, -1},
    {31, C::Svg, -1, -1},            {32, C::Svg, -1, -1},          {33, C::Svg, -1, -1},
    {34, C::Svg, -1, -1},
};

QColor *field(SkinElement &e, int code)
{
    // Codes 43 and 50 are shared by several element classes, so they go through the common base
    // class; the other codes need a cast to their own class.
    auto *box = dynamic_cast<SkinElementAbstractRectangle *>(&e);
    switch (code) {
    case 43: return box ? &box->backgroundColor : nullptr;
    case 50: return box ? &box->borderColor : nullptr;
    case 54: {
        auto *t = dynamic_cast<SkinElementText *>(&e);
        return t ? &t->textColor : nullptr;
    }
    case 110:
    case 111:
    case 112: {
        auto *s = dynamic_cast<SkinElementScrollarea *>(&e);
        if (!s)
            return nullptr;
        return code == 110 ? &s->scrollbarForeground : code == 111 ? &s->scrollbarBackground : &s->scrollbarsCorner;
    }
    case 155: {
        auto *m = dynamic_cast<SkinElementMap *>(&e);
        return m ? &m->radarColor : nullptr;
    }
    case 173:
    case 174:
    case 176: {
        auto *s = dynamic_cast<SkinElementSeekbar *>(&e);
        if (!s)
            return nullptr;
        return code == 173 ? &s->downloadProgressColor
                           : code == 174 ? &s->playbackProgressColor : &s->playheadColor;
    }
    default: return nullptr;
    }
}

} // namespace

// The first matching cast wins, and null or an unlisted class gives None. A new class needs an
// entry here before colorField() can reach its colours.
ElementClass classOf(const SkinElement *e)
{
    if (!e)
        return C::None;
    if (dynamic_cast<const SkinElementText *>(e))
        return C::Text;
    if (dynamic_cast<const SkinElementScrollarea *>(e))
        return C::Scrollarea;
    if (dynamic_cast<const SkinElementExternal *>(e))
        return C::External;
    if (dynamic_cast<const SkinElementSeekbar *>(e))
        return C::Seekbar;
    if (dynamic_cast<const SkinElementMap *>(e))
        return C::Map;
    if (dynamic_cast<const SkinElementSvg *>(e))
        return C::Svg;
    // PDF documents derive from the rectangle class here, but are no rectangles.
    if (dynamic_cast<const SkinElementRectangle *>(e) && e->kind() == SkinKind::Rectangle)
        return C::PlainRectangle;
    return C::None;
}

const KindInfo *kindInfo(int kind)
{
    // Kind 0, the group entry, has no row and gives null. The upper bound has to grow together
    // with the table.
    if (kind < 1 || kind > 34)
        return nullptr;
    return &kinds[kind - 1];
}

// Lists the kinds of a class that have a colour code, so each can be passed to colorField(). The
// lists are static, which keeps the returned references valid; SVG and None share the empty one.
const QList<int> &propertyKinds(ElementClass cls)
{
    static const QList<int> none;
    static const QList<int> rect{1, 3};
    static const QList<int> text{5, 7, 9};
    static const QList<int> scroll{11, 13, 14, 15, 16};
    static const QList<int> external{18, 20};
    static const QList<int> map{24, 22};
    static const QList<int> seekbar{25, 26, 27, 28, 29};
    switch (cls) {
    case C::PlainRectangle: return rect;
    case C::Text: return text;
    case C::Scrollarea: return scroll;
    case C::External: return external;
    case C::Map: return map;
    case C::Seekbar: return seekbar;
    default: return none;
    }
}

// For example, Text with property 7 gives kind 8, and 0 means that no row fits. Pass a real
// property number, since -1 would match the first row without one.
int logicKind(ElementClass cls, int logicProperty)
{
    for (const KindInfo &k : kinds) {
        if (k.cls == cls && k.logicProperty == logicProperty)
            return k.kind;
    }
    return 0;
}

QColor *colorField(SkinElement &element, int kind)
{
    const KindInfo *info = kindInfo(kind);
    // Kinds with a logic property and SVG kinds have code -1 and give null. The class must be
    // compared as well: code 43 alone would let kind 1 reach the background of a text element,
    // which belongs to kind 5.
    if (!info || info->code < 0 || info->cls != classOf(&element))
        return nullptr;
    return field(element, info->code);
}

const QColor *colorField(const SkinElement &element, int kind)
{
    // The cast only lets both overloads share one lookup; nothing is written, and the result is
    // const again.
    return colorField(const_cast<SkinElement &>(element), kind);
}

const QByteArray &svgData(const SkinElementSvg &e, int state)
{
    // Any state other than 0 and 1 selects the active picture.
    return state == 0 ? e.svgNormal : state == 1 ? e.svgOver : e.svgActive;
}

QByteArray &svgData(SkinElementSvg &e, int state)
{
    return state == 0 ? e.svgNormal : state == 1 ? e.svgOver : e.svgActive;
}

bool parseSvg(QDomDocument &document, const QByteArray &data)
{
    // Empty data fails before the document is touched.
    if (data.isEmpty())
        return false;
    return FhXmlReading::parse(document, QString::fromUtf8(data));
}

QColor normalized(const QColor &color)
{
    // An invalid colour becomes opaque black. The others are rebuilt from their 8-bit RGBA value,
    // alpha included, so the same red given as HSV or as RGB compares equal and yields the same
    // key.
    if (!color.isValid())
        return QColor(0, 0, 0);
    return QColor::fromRgba(color.rgba());
}

} // namespace FhSkinColorKinds
