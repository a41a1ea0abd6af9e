// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

#include "skin.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinfunctions.h"
#include "skinrecords.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <QQueue>

#include <cmath>

namespace {

// Half away from zero, to whole numbers and to two decimals.
double roundWhole(double v)
{
    // 2.5 gives 3 and -2.5 gives -3. Pixel offsets pass through here and so stay whole numbers.
    return v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

double roundTwo(double v)
{
    return (v >= 0 ? std::trunc(v * 100 + 0.5) : std::trunc(v * 100 - 0.5)) / 100;
}

// Cuts towards zero: 17.9 gives 17 and -2.3 gives -2, not -3.
int toInt(double v)
{
    return int(std::trunc(v));
}

// 0, 1 or 2: left, centre, right (top, middle, bottom for rows).
int column(int anchor)
{
    // Anchors count 0 to 8 row by row: 5 is column 2 and row 1, the middle of the right edge.
    return anchor % 3;
}

int row(int anchor)
{
    return anchor / 3;
}

} // namespace

// ---- sizes ----------------------------------------------------------------

float SkinElement::parentPixelWidth() const
{
    // A parent sized in percent asks its own parent in turn, so this can climb several levels up
    // to the skin's size.
    if (const SkinElementSPtr p = parentElement())
        return p->pixelWidth();
    const SkinSPtr s = skinPointer();
    return s ? float(s->width) : 0.0f;
}

float SkinElement::parentPixelHeight() const
{
    if (const SkinElementSPtr p = parentElement())
        return p->pixelHeight();
    const SkinSPtr s = skinPointer();
    return s ? float(s->height) : 0.0f;
}

float SkinElement::pixelWidth() const
{
    const SkinSPtr s = skinPointer();
    // A parentless element fills the skin. Below it this base version gives 0, so kinds with a
    // size of their own need an override.
    if (!s || parentElement())
        return 0;
    return float(s->width);
}

float SkinElement::pixelHeight() const
{
    const SkinSPtr s = skinPointer();
    if (!s || parentElement())
        return 0;
    return float(s->height);
}

float SkinElementResizable::pixelWidth() const
{
    if (!skinPointer())
        return 0;
    // Units other than pixels count as percent of the parent: 25 in a parent of 400 gives 100.
    // Borders are not included; callers add them.
    return widthUnit == SkinUnit::Pixels ? width : parentPixelWidth() * width / 100;
}

float SkinElementResizable::pixelHeight() const
{
    if (!skinPointer())
        return 0;
    return heightUnit == SkinUnit::Pixels ? height : parentPixelHeight() * height / 100;
}

float SkinElementResizable::percentWidth() const
{
    if (!parentElement())
        return 0;
    // Going through pixelWidth() makes this work for either unit: 100 pixels in a parent of 400
    // give 25.
    return pixelWidth() / parentPixelWidth() * 100;
}

float SkinElementResizable::percentHeight() const
{
    if (!parentElement())
        return 0;
    return pixelHeight() / parentPixelHeight() * 100;
}

// `value` is in the element's current unit. Unforced values of 5 or less are dropped silently and
// the old width stays.
void SkinElementResizable::setWidth(float value, bool force)
{
    if (value > 5 || force)
        width = value;
}

void SkinElementResizable::setHeight(float value, bool force)
{
    if (value > 5 || force)
        height = value;
}

void SkinElementResizable::setWidthPixels(int pixels)
{
    if (!skinPointer())
        return;
    // Stores directly and so bypasses the lower limit of setWidth(). In percent, 100 pixels in a
    // parent of 400 are stored as 25.
    width = widthUnit == SkinUnit::Pixels ? float(pixels) : float(pixels / double(parentPixelWidth()) * 100);
}

void SkinElementResizable::setHeightPixels(int pixels)
{
    if (!skinPointer())
        return;
    height = heightUnit == SkinUnit::Pixels ? float(pixels) : float(pixels / double(parentPixelHeight()) * 100);
}

// `ratio` is width divided by height. `rectangle` comes in with its starting position and leaves
// centred in the element. In a borderless 200 by 100 element, ratio 1 gives 100 by 100, moved
// right by 50.
void SkinElementResizable::fitToAspectRatio(QRect &rectangle, double ratio) const
{
    const float w = pixelWidth();
    const float h = pixelHeight();
    const float box = w / h;
    // When the ratios agree, the rectangle keeps the size the caller gave it and is merely
    // centred.
    if (!qFuzzyCompare(ratio, double(box))) {
        if (ratio < box) {
            rectangle.setHeight(int(h));
            rectangle.setWidth(int(h * ratio));
        } else {
            rectangle.setWidth(int(w));
            rectangle.setHeight(int(w / ratio));
        }
    }
    // The sizes above come from the content, but centring uses the outer box: with borders of 4, a
    // 100 wide rectangle in a 200 wide element moves by (208 - 100) / 2 = 54.
    const QRect bounds = boundingRect();
    if (rectangle.width() != bounds.width())
        rectangle.moveLeft(rectangle.x() + (bounds.width() - rectangle.width()) / 2);
    if (rectangle.height() != bounds.height())
        rectangle.moveTop(rectangle.y() + (bounds.height() - rectangle.height()) / 2);
}

// ---- borders --------------------------------------------------------------

int SkinElementAbstractRectangle::borderWidthAll() const
{
    // Gives the common width even while split widths are on; the four side methods honour the
    // split.
    return borderWidth;
}

int SkinElementAbstractRectangle::borderLeft() const
{
    // Split widths are stored top, right, bottom, left, so index 3 is the left side. value() gives
    // 0 for a missing entry.
    return splitBorderWidth ? borderWidthSplitValues.value(3) : borderWidth;
}

int SkinElementAbstractRectangle::borderRight() const
{
    return splitBorderWidth ? borderWidthSplitValues.value(1) : borderWidth;
}

int SkinElementAbstractRectangle::borderTop() const
{
    return splitBorderWidth ? borderWidthSplitValues.value(0) : borderWidth;
}

int SkinElementAbstractRectangle::borderBottom() const
{
    return splitBorderWidth ? borderWidthSplitValues.value(2) : borderWidth;
}

int SkinElementAbstractRectangle::borderLeftRight() const
{
    return borderLeft() + borderRight();
}

int SkinElementAbstractRectangle::borderTopBottom() const
{
    return borderTop() + borderBottom();
}

bool SkinElementAbstractRectangle::hasTranslucentBorder() const
{
    // Judges colours alone, not widths: one side with alpha below 1 is enough, even if its border
    // is 0 wide.
    if (!splitBorderColor)
        return borderColor.alphaF() < 1;
    for (const QColor &c : borderColorSplitValues) {
        if (c.alphaF() < 1)
            return true;
    }
    return false;
}

// ---- positions ------------------------------------------------------------

float SkinElement::anchorOriginX() const
{
    if (!skinPointer())
        return 0;
    const SkinElementSPtr p = parentElement();
    const float w = p ? p->pixelWidth() : parentPixelWidth();
    // Offsets start inside the parent's left border. A parent at 10 with border 2 and width 100
    // gives the origins 12, 62 and 112 for left, centre and right.
    const float base = p ? p->pixelX() + float(p->borderLeft()) : 0.0f;
    switch (column(anchor)) {
    case 1: return base + w * 0.5f;
    case 2: return base + w;
    default: return base;
    }
}

float SkinElement::anchorOriginY() const
{
    if (!skinPointer())
        return 0;
    const SkinElementSPtr p = parentElement();
    const float h = p ? p->pixelHeight() : parentPixelHeight();
    const float base = p ? p->pixelY() + float(p->borderTop()) : 0.0f;
    switch (row(anchor)) {
    case 1: return base + h * 0.5f;
    case 2: return base + h;
    default: return base;
    }
}

double SkinElement::xPixels() const
{
    // This is just the distance from the anchor origin, not a canvas position.
    return m_xUnit == SkinUnit::Pixels ? x : double(parentPixelWidth()) * x / 100;
}

double SkinElement::yPixels() const
{
    return m_yUnit == SkinUnit::Pixels ? y : double(parentPixelHeight()) * y / 100;
}

// The outer left edge on the canvas. Through anchorOriginX() it builds on the parent's own
// pixelX(), so content follows when its parent moves.
float SkinElement::pixelX() const
{
    const double origin = anchorOriginX();
    const double off = xPixels();
    const double w = pixelWidth();
    switch (column(anchor)) {
    // The centre of the content, borders left out, sits at origin plus offset.
    case 1: return float(origin + off - w * 0.5 - borderLeft());
    // From the right the offset counts inwards: origin 112, offset 10, width 30 and borders of 1 +
    // 1 give 70, which puts the outer right edge at 102.
    case 2: return float(origin - off - w - borderLeftRight());
    default: return float(origin + off);
    }
}

float SkinElement::pixelY() const
{
    const double origin = anchorOriginY();
    const double off = yPixels();
    const double h = pixelHeight();
    switch (row(anchor)) {
    case 1: return float(origin + off - h * 0.5 - borderTop());
    // In the bottom row a growing offset moves the element up.
    case 2: return float(origin - off - h - borderTopBottom());
    default: return float(origin + off);
    }
}

float SkinElement::canvasLeft() const
{
    if (!skinPointer())
        return 0;
    if (m_xUnit != SkinUnit::Percent)
        return pixelX();
    // A canvas position of 50 in a parent 400 wide reads 12.5. setPixelX() takes its value in the
    // same form.
    return float(roundTwo(double(pixelX()) / parentPixelWidth() * 100));
}

float SkinElement::canvasTop() const
{
    if (!skinPointer())
        return 0;
    if (m_yUnit != SkinUnit::Percent)
        return pixelY();
    return float(roundTwo(double(pixelY()) / parentPixelHeight() * 100));
}

// Solves pixelX() for the offset, so the two must change together. With origin 112, width 30 and
// borders of 2 in total, a right-anchored element put at 70 gets the offset 112 - 70 - 30 - 2 =
// 10.
void SkinElement::setCanvasX(float canvasX)
{
    const double origin = anchorOriginX();
    const double w = pixelWidth();
    double b;
    switch (column(anchor)) {
    case 1: b = canvasX - origin + w * 0.5 + borderLeft(); break;
    case 2: b = origin - canvasX - w - borderLeftRight(); break;
    default: b = canvasX - origin; break;
    }
    // Because of this rounding, pixelX() may afterwards differ slightly from `canvasX`.
    x = m_xUnit == SkinUnit::Pixels ? roundWhole(b) : roundTwo(b / parentPixelWidth() * 100);
}

void SkinElement::setCanvasY(float canvasY)
{
    const double origin = anchorOriginY();
    const double h = pixelHeight();
    double b;
    switch (row(anchor)) {
    case 1: b = canvasY - origin + h * 0.5 + borderTop(); break;
    case 2: b = origin - canvasY - h - borderTopBottom(); break;
    default: b = canvasY - origin; break;
    }
    y = m_yUnit == SkinUnit::Pixels ? roundWhole(b) : roundTwo(b / parentPixelHeight() * 100);
}

void SkinElement::setPixelX(float value)
{
    if (!skinPointer())
        return;
    // A percentage is a share of the parent's width, but still measured from the canvas edge.
    if (m_xUnit == SkinUnit::Percent)
        value = parentPixelWidth() * value / 100;
    setCanvasX(value);
}

void SkinElement::setPixelY(float value)
{
    if (!skinPointer())
        return;
    if (m_yUnit == SkinUnit::Percent)
        value = parentPixelHeight() * value / 100;
    setCanvasY(value);
}

// Rescales the offset so that the element stays in place: 50 pixels in a parent of 200 become 25
// percent. Call it for a real change of unit only, since a second call with percent would turn 25
// into 12.5.
void SkinElement::changeXUnit(int unit)
{
    const double v = x;
    m_xUnit = unit;
    const double wp = parentPixelWidth();
    x = unit == SkinUnit::Percent ? v / wp * 100 : v * wp / 100;
}

void SkinElement::changeYUnit(int unit)
{
    const double v = y;
    m_yUnit = unit;
    const double hp = parentPixelHeight();
    y = unit == SkinUnit::Percent ? v / hp * 100 : v * hp / 100;
}

void SkinElement::moveX(float delta)
{
    // Going through the canvas position makes a positive delta move right for every anchor,
    // although a right-anchored offset shrinks. In pixels, a step below one half from a whole
    // offset rounds away.
    setCanvasX(pixelX() + delta);
}

void SkinElement::moveY(float delta)
{
    setCanvasY(pixelY() + delta);
}

void SkinElement::setAnchor(int value)
{
    if (value < 0 || value > 8)
        return;
    // Both positions must be read before `anchor` changes, since they depend on it. Writing them
    // back computes new offsets, and the element stays in place up to rounding.
    const float cx = pixelX();
    const float cy = pixelY();
    anchor = value;
    setCanvasX(cx);
    setCanvasY(cy);
}

// Distance from the outer left edge to the anchored point: a centred element 31 wide with a left
// border of 2 gives 17.5, cut to 17.
int SkinElement::horizontalPosition() const
{
    switch (column(anchor)) {
    case 1: return toInt(pixelWidth() * 0.5 + borderLeft());
    case 2: return toInt(pixelWidth() + borderLeftRight());
    default: return 0;
    }
}

int SkinElement::verticalPosition() const
{
    switch (row(anchor)) {
    case 1: return toInt(pixelHeight() * 0.5 + borderTop());
    case 2: return toInt(pixelHeight() + borderTopBottom());
    default: return 0;
    }
}

// ---- rectangles -----------------------------------------------------------

QRect SkinElement::boundingRect() const
{
    // Position and size are cut separately: left 10.6 and width 20.6 become 10 and 20.
    return QRect(toInt(pixelX()), toInt(pixelY()), toInt(pixelWidth() + borderLeftRight()),
                 toInt(pixelHeight() + borderTopBottom()));
}

QPointF SkinElement::positionPoint() const
{
    return QPointF(pixelX(), pixelY());
}

// hitTest() uses this rectangle too, so changing it also changes the clickable area.
QRect SkinElement::selectionRect(bool) const
{
    return QRect(toInt(pixelX() - 2), toInt(pixelY() - 2), toInt(pixelWidth() + 4), toInt(pixelHeight() + 4));
}

// Adds the borders, so that a point on a border still selects the element.
QRect SkinElementAbstractRectangle::selectionRect(bool) const
{
    return QRect(toInt(pixelX() - 2), toInt(pixelY() - 2), toInt(pixelWidth() + borderLeftRight() + 2),
                 toInt(pixelHeight() + borderTopBottom() + 2));
}

QRect SkinElementHotspot::selectionRect(bool) const
{
    // A fixed square of 20 centred on the position; pixelWidth() and pixelHeight() play no part.
    return QRect(toInt(pixelX() - 10), toInt(pixelY() - 10), 20, 20);
}

QRect SkinElementMarker::selectionRect(bool flag) const
{
    const QRect own(toInt(pixelX() - 5), toInt(pixelY() - 5), 25, 25);
    return own.united(boundingRectWithChildren(flag)).adjusted(-2, -2, 2, 2);
}

// Children may stick out of their parent, so the union covers the whole subtree. `flag` is handed
// down for markers in it.
QRect SkinElement::boundingRectWithChildren(bool flag) const
{
    QRect r = boundingRect();
    for (const SkinElementSPtr &child : children)
        r = r.united(child->boundingRectWithChildren(flag));
    return r;
}

QRect SkinElementMarker::boundingRectWithChildren(bool flag) const
{
    const SkinSPtr s = skinPointer();
    if (!s)
        return QRect();
    const QPoint corner(toInt(pixelX()), toInt(pixelY()));
    // A 0 by 0 rectangle is null in Qt, and united() then returns the other one unchanged.
    QRect r(corner, QSize(0, 0));
    // `flag` leaves the clones out. They are measured below with it set, so a marker inside a
    // clone does not follow its own clones, and markers whose clones contain each other cannot
    // recurse for ever.
    if (flag || !s->root)
        return r;
    for (const QString &cloneId : {normalCloneId, activeCloneId}) {
        if (cloneId.isEmpty())
            continue;
        if (const SkinElementSPtr clone = s->root->findById(cloneId, false)) {
            QRect b = clone->boundingRectWithChildren(true);
            // Only the clone's extent matters: it is laid at the marker's corner, wherever the
            // element itself sits.
            b.moveTopLeft(corner);
            r = r.united(b);
        }
    }
    return r;
}

bool SkinElement::intersects(const QRect &rect) const
{
    return rect.intersects(boundingRect());
}

// ---- hit tests and picking ------------------------------------------------

bool SkinElement::hitTest(int px, int py, bool, SkinElementSPtr scope) const
{
    if (!skinPointer())
        return false;
    const QPoint point(px, py);
    const SkinElementSPtr p = parentElement();
    // Content cut off by a scroll area must not be hit, so the point has to lie in every scroll
    // area above the element. `scope` itself is exempt, and a direct child of `scope` skips the
    // test.
    if (p != scope) {
        for (SkinElementSPtr a = p; a; a = a->parentElement()) {
            if (a != scope && a->kind() == SkinKind::Scrollarea && !a->selectionRect(false).contains(point))
                return false;
        }
    }
    // The lock covers this element alone; elementAt() asks the children separately, and they may
    // still answer.
    return !guiLock && selectionRect(false).contains(point);
}

bool SkinElementImage::hitTest(int px, int py, bool precise, SkinElementSPtr scope) const
{
    if (!SkinElement::hitTest(px, py, precise, scope))
        return false;
    const QImage picture = images.isEmpty() ? QImage() : images.first()->image;
    // Without `precise`, or without a picture, the rectangle test above decides alone.
    if (!precise || picture.isNull())
        return true;
    const double w = pixelWidth();
    const double h = pixelHeight();
    // Scales the point to picture pixels: for a picture 200 wide on an element 100 wide at x 10,
    // px 60 maps to column 100.
    const int ix = toInt((px - double(pixelX())) * (picture.width() / w));
    const int iy = toInt((py - double(pixelY())) * (picture.height() / h));
    // The margin around the picture reads as transparent.
    return picture.valid(ix, iy) && qAlpha(picture.pixel(ix, iy)) > 0;
}

SkinElementSPtr SkinElement::elementAt(int px, int py, bool precise, SkinElementSPtr scope) const
{
    const SkinSPtr s = skinPointer();
    // A hidden element takes its whole subtree out of the search, unlike a locked one.
    if (!s || guiHide)
        return {};
    SkinElementSPtr candidate;
    // Runs from the last child, so the later of two overlapping siblings wins.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        const SkinElementSPtr found = children[i]->elementAt(px, py, precise, scope);
        if (!found)
            continue;
        // A permeable hit is just remembered while the search goes on. A solid sibling found later
        // wins; otherwise the permeable one found last is kept.
        if (precise && found->permeable) {
            candidate = found;
            continue;
        }
        return found;
    }
    // Even a permeable child beats the element itself. findElement() supplies the shared pointer,
    // as `this` is a plain one.
    if (hitTest(px, py, precise, scope))
        return candidate ? candidate : s->findElement(this);
    return candidate;
}

// ---- scroll-area content --------------------------------------------------

namespace {

// The largest right (bottom) edge of the content, relative to the area.
float contentExtent(const SkinElementScrollarea *area, bool horizontal)
{
    // Starting at 0 makes an empty area, or one whose content ends before its own edge, give 0.
    float extent = 0;
    const float start = horizontal ? area->pixelX() : area->pixelY();
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &child : area->children)
        queue.enqueue(child);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        const float edge = horizontal ? e->pixelX() + e->pixelWidth() + float(e->borderLeftRight())
                                      : e->pixelY() + e->pixelHeight() + float(e->borderTopBottom());
        // An area at 100 with a child at 150, 80 wide with borders of 2 in total, gives 232 - 100
        // - 1 = 131.
        extent = qMax(extent, edge - start - 1);
        // A nested scroll area scrolls its own content.
        if (e->kind() == SkinKind::Scrollarea)
            continue;
        for (const SkinElementSPtr &child : e->children)
            queue.enqueue(child);
    }
    return extent;
}

// RawCss ignores `value`; 150 percent of an area 300 wide gives 450; units not listed are read as
// pixels.
float innerSize(const SkinElementScrollarea *area, int unit, float value, bool horizontal)
{
    const float own = horizontal ? area->pixelWidth() : area->pixelHeight();
    switch (unit) {
    case SkinUnit::RawCss: return own;
    case SkinUnit::Percent: return own * value / 100;
    case SkinUnit::Auto: return contentExtent(area, horizontal);
    default: return value;
    }
}

} // namespace

float SkinElementScrollarea::innerWidthPixels() const
{
    return innerSize(this, innerWidthUnit, innerWidth, true);
}

float SkinElementScrollarea::innerHeightPixels() const
{
    return innerSize(this, innerHeightUnit, innerHeight, false);
}

// ---- positions of old documents -------------------------------------------

namespace {

// The stored offset for a position t written under the old convention:
// `own` is the element's size in its unit, `border` its left (top) border,
// `parentSize` and `parentBorder` those of the parent, `place` its column (row).
double legacyOffset(double t, bool percent, double own, double border, double parentSize, double parentBorder,
                    int place)
{
    // Percentages are taken here of the parent's size with its border added back.
    const double f = parentSize + parentBorder;
    double g = border;
    if (percent)
        g = g / f * 100;
    // Half of each border enters the result. In pixels the element's half is cut and the parent's
    // rounded up: borders of 3 and 3 give 1 and 2.
    g *= 0.5;
    double l = parentBorder;
    if (percent)
        l = l / f * 100;
    l *= 0.5;
    if (!percent)
        l = std::ceil(l);
    const double G = percent ? g : std::trunc(g);
    switch (place) {
    case 1:
        // Borders do not matter in the centre: width 40 at -20 gives offset 0.
        return own * 0.5 + t;
    case 2:
        // Turns a position left of the right edge into an inward distance: t = -80, width 50 and
        // halves 1 and 2 give 27.
        return -(t + own + G + l);
    default: {
        double v = t - G - l;
        // Moves the percentage from the base f to the parent's size alone: 47.5 of 200 become 50
        // of 190.
        if (percent)
            v = v * f / parentSize;
        return v;
    }
    }
}

} // namespace

// Overwrites `x`, so it may run just once per element, and before the border is taken off the
// stored size.
void SkinElement::setLegacyX(float value)
{
    const bool percent = m_xUnit == SkinUnit::Percent;
    const SkinElementSPtr p = parentElement();
    const double parentBorder = p ? p->borderLeft() : 0;
    x = legacyOffset(value, percent, percent ? percentWidth() : pixelWidth(), borderLeft(), parentPixelWidth(),
                     parentBorder, column(anchor));
}

void SkinElement::setLegacyY(float value)
{
    const bool percent = m_yUnit == SkinUnit::Percent;
    const SkinElementSPtr p = parentElement();
    const double parentBorder = p ? p->borderTop() : 0;
    y = legacyOffset(value, percent, percent ? percentHeight() : pixelHeight(), borderTop(), parentPixelHeight(),
                     parentBorder, row(anchor));
}

// The order matters: positions are converted with the old size, logic values with the reduced one.
// Run it once per element, since a second run would subtract borders again. Without
// `convertPosition`, sizes and logic values are still converted.
void migrateLegacyGeometry(SkinElementSPtr element, bool convertPosition)
{
    if (!element)
        return;
    SkinElement *e = element.data();
    if (convertPosition) {
        e->setLegacyX(float(e->rawX()));
        e->setLegacyY(float(e->rawY()));
    }
    // Old sizes included the left and top border.
    auto *box = dynamic_cast<SkinElementAbstractRectangle *>(e);
    if (box) {
        // Shrinks the box if more than 5 pixels remain: 100 with a left border of 3 becomes 97,
        // while 7 stays 7. Percent sizes are left alone.
        if (box->widthUnit == SkinUnit::Pixels && box->pixelWidth() - box->borderLeft() > 5)
            box->width = box->pixelWidth() - float(box->borderLeft());
        if (box->heightUnit == SkinUnit::Pixels && box->pixelHeight() - box->borderTop() > 5)
            box->height = box->pixelHeight() - float(box->borderTop());
    }
    const double wp = e->parentPixelWidth();
    const double hp = e->parentPixelHeight();
    const bool xPercent = e->xUnit() == SkinUnit::Percent;
    const bool yPercent = e->yUnit() == SkinUnit::Percent;
    for (const SkinElementLogicBlockSPtr &block : std::as_const(e->logicBlocks)) {
        if (block->logicProperty == SkinLogicProperty::Position) {
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(block->expressions)) {
                const qsizetype slash = expression->newValue.indexOf(QLatin1Char('/'));
                if (slash < 0)
                    continue; // no second part: nothing to convert
                double a = expression->newValue.left(slash).toDouble();
                double b = expression->newValue.mid(slash + 1).toDouble();
                // Origin and size are in pixels, so percentages are turned into pixels here and
                // back after the switches.
                if (xPercent)
                    a *= wp / 100;
                if (yPercent)
                    b *= hp / 100;
                const double ox = e->anchorOriginX();
                const double oy = e->anchorOriginY();
                const double w = e->pixelWidth();
                const double h = e->pixelHeight();
                // Makes a canvas position an offset from the anchor: with width 40, position 200
                // and origin 300 give 60 in the right column, and position 130 and origin 150 give
                // 0 in the centre.
                switch (column(e->anchor)) {
                case 1: a = a - ox + w * 0.5; break;
                case 2: a = ox - a - w; break;
                default: a = a - ox; break;
                }
                switch (row(e->anchor)) {
                case 1: b = b - oy + h * 0.5; break;
                case 2: b = oy - b - h; break;
                default: b = b - oy; break;
                }
                if (xPercent)
                    a = a / wp * 100;
                if (yPercent)
                    b = b / hp * 100;
                expression->newValue = QStringLiteral("%1/%2").arg(SkinXmlIo::shortestNumber(a),
                                                                    SkinXmlIo::shortestNumber(b));
            }
        } else if (block->logicProperty == SkinLogicProperty::Size && box && box->borderWidthAll() >= 1) {
            // With a border of 2, "100/50" becomes "98/48".
            const int border = box->borderWidthAll();
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(block->expressions)) {
                const qsizetype slash = expression->newValue.indexOf(QLatin1Char('/'));
                if (slash < 0)
                    continue;
                const int a = expression->newValue.left(slash).trimmed().toInt();
                const int b = expression->newValue.mid(slash + 1).trimmed().toInt();
                expression->newValue = QStringLiteral("%1/%2").arg(a - border).arg(b - border);
            }
        }
    }
}
