/*
 * Supplies the shared pieces of the colour tests: an editable document, elements filled with
 * distinct colours and a printer for SVG. Tests pass one counter through addEveryKind() and
 * next(), so a colour found later points to a single place it came from. Colours are stored as
 * QColor members, as slash-separated texts in logic blocks and as hex texts inside SVG data.
 * printed() brings SVG into one fixed form, so that two results can be compared as strings.
 */
#pragma once
// Skins for the colour model tests: a document with its controller, elements
// of every colour kind with colours that are all different, and a DOM
// printer that lists attributes by name, so SVG results compare as exact
// text whatever order the DOM keeps them in.

#include "../document/skindocumenttestsupport.h"

#include "fhskincontroller.h"
#include "skinelementexternal.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinvocabulary.h"

#include <QDomDocument>
#include <QSharedPointer>
#include <QStringList>

#include <algorithm>

namespace SkinColorTest {

// The document must stay declared before the controller, because members are initialised in that
// order and the controller is built from the document.
struct Editor {
    SkinModel2SPtr document = SkinDocTest::newDocument();
    QSharedPointer<FhSkinController> controller{new FhSkinController(document, nullptr)};
    QUndoStack *stack() const { return controller->undoStack(); }
    SkinElementSPtr root() const { return document->root; }
};

// A logic block of the property with one expression per value.
inline void addLogic(const SkinElementSPtr &e, int property, const QStringList &values)
{
    // The expression gets a plain pointer to its block and is then appended to it. An empty value
    // list still adds a block, one without expressions.
    auto block = SkinElementLogicBlockSPtr::create(e, property);
    for (const QString &v : values) {
        auto expression = SkinElementLogicExpressionSPtr::create(block.data(), property);
        expression->newValue = v;
        block->appendExpression(expression);
    }
    e->logicBlocks.append(block);
}

// Writes the colour as decimal red/green/blue/alpha; the first colour of next() becomes
// 5/41/199/255.
inline QString logicColor(const QColor &c)
{
    return QStringLiteral("%1/%2/%3/%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// A colour no other call gives.
inline QColor next(int &counter)
{
    // Counting from 0, the first colour is (5, 41, 199). Red wraps, 52 * 5 = 260 giving 4, but
    // green grows by one with each call and keeps the colours apart. Blue reaches 0 at 200, so the
    // counter must not go beyond that.
    ++counter;
    return QColor(counter * 5 % 256, 40 + counter, 200 - counter);
}

// One element of every class that carries colours, every colour different.
inline void addEveryKind(const SkinElementSPtr &root, int &counter)
{
    // Starting at 0, the counter ends at 35, one for each colour set. Adding a colour in the
    // middle shifts all the later ones, which matters to tests that expect certain values.
    auto r = SkinDocTest::add<SkinElementRectangle>(root, SkinKind::Rectangle, QStringLiteral("rect"));
    r->backgroundColor = next(counter);
    r->borderColor = next(counter);
    addLogic(r, 6, {logicColor(next(counter))});
    addLogic(r, 7, {logicColor(next(counter))});
    auto t = SkinDocTest::add<SkinElementText>(root, SkinKind::Text, QStringLiteral("text"));
    t->backgroundColor = next(counter);
    t->borderColor = next(counter);
    t->textColor = next(counter);
    addLogic(t, 6, {logicColor(next(counter))});
    addLogic(t, 7, {logicColor(next(counter))});
    addLogic(t, 11, {logicColor(next(counter))});
    auto s = SkinDocTest::add<SkinElementScrollarea>(root, SkinKind::Scrollarea, QStringLiteral("scroll"));
    s->backgroundColor = next(counter);
    s->borderColor = next(counter);
    s->scrollbarBackground = next(counter);
    s->scrollbarForeground = next(counter);
    s->scrollbarsCorner = next(counter);
    addLogic(s, 6, {logicColor(next(counter))});
    addLogic(s, 7, {logicColor(next(counter))});
    auto x = SkinDocTest::add<SkinElementExternal>(root, SkinKind::External, QStringLiteral("external"));
    x->backgroundColor = next(counter);
    x->borderColor = next(counter);
    addLogic(x, 6, {logicColor(next(counter))});
    addLogic(x, 7, {logicColor(next(counter))});
    auto m = SkinDocTest::add<SkinElementMap>(root, SkinKind::Map, QStringLiteral("map"));
    m->borderColor = next(counter);
    m->radarColor = next(counter);
    addLogic(m, 7, {logicColor(next(counter))});
    auto k = SkinDocTest::add<SkinElementSeekbar>(root, SkinKind::Seekbar, QStringLiteral("seekbar"));
    k->backgroundColor = next(counter);
    k->borderColor = next(counter);
    k->playbackProgressColor = next(counter);
    k->downloadProgressColor = next(counter);
    k->playheadColor = next(counter);
    auto v = SkinDocTest::add<SkinElementSvg>(root, SkinKind::Svg, QStringLiteral("svg"));
    // Gives #rrggbb without alpha, the form used in the SVG texts.
    auto hex = [&]() { return next(counter).name(QColor::HexRgb); };
    v->svgNormal = QStringLiteral("<svg><path fill=\"%1\" stroke=\"%2\"/><stop stop-color=\"%3\"/>"
                                  "<feFlood flood-color=\"%4\"/><feDiffuseLighting lighting-color=\"%5\"/></svg>")
                       .arg(hex(), hex(), hex(), hex(), hex())
                       .toUtf8();
    // Here the colour stands in a style attribute, while the normal image has its colours in
    // attributes of their own, so both notations occur.
    v->svgOver = QStringLiteral("<svg><path style=\"fill:%1\"/></svg>").arg(hex()).toUtf8();
}

inline void printNode(const QDomNode &node, QString &out)
{
    // Text is written as it is, without escaping, and CDATA loses its markers, so both print
    // alike.
    if (node.isText() || node.isCDATASection()) {
        out += node.nodeValue();
        return;
    }
    // A document node has no tag of its own, so only its children are printed. Comments and
    // processing instructions have no children and leave nothing behind.
    if (!node.isElement()) {
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
            printNode(c, out);
        return;
    }
    const QDomElement e = node.toElement();
    QStringList names;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.length(); ++i)
        names.append(map.item(i).toAttr().name());
    // The DOM promises no attribute order, so sorting the names is what makes the output
    // repeatable.
    names.sort();
    QStringList attributes;
    for (const QString &n : std::as_const(names))
        attributes.append(QStringLiteral("%1=\"%2\"").arg(n, e.attribute(n)));
    out += QLatin1Char('<') + e.tagName();
    for (const QString &a : std::as_const(attributes))
        out += QLatin1Char(' ') + a;
    // An element without children is closed in its tag, so <a></a> and <a/> give the same text.
    if (!e.hasChildNodes()) {
        out += QStringLiteral("/>");
        return;
    }
    out += QLatin1Char('>');
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
        printNode(c, out);
    out += QStringLiteral("</") + e.tagName() + QLatin1Char('>');
}

// The document with attributes sorted by name and no added white space.
inline QString printed(const QDomNode &node)
{
    QString out;
    printNode(node, out);
    return out;
}

// Parses the bytes first, so differences in quotes or attribute order vanish: <path stroke='red'
// fill='blue'></path> prints as <path fill="blue" stroke="red"/>.
inline QString printed(const QByteArray &svg)
{
    QDomDocument d;
    d.setContent(svg);
    return printed(d);
}

} // namespace SkinColorTest
