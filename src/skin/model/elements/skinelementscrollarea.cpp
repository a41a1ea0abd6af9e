/*
 * Works out the pixel size of a scroll area's content and moves the element's settings to and from
 * skin XML. The two public size getters share one helper, which reads the stored number according
 * to its unit and, for the automatic unit, walks the element tree to measure what the area holds.
 * No result is kept, so a call reflects the tree as it is at that moment. Loading does nothing
 * without a skin, and the version found there decides which keys supply the inner size.
 */
#include "skinelementscrollarea.h"

#include "fhasker.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinfunctions.h"
#include "skingeometryhelpers.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <QQueue>
#include <cmath>

using namespace SkinGeometry;
using namespace SkinXmlIo;

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

namespace {

// The largest right (bottom) edge of the content, relative to the area.
float contentExtent(const SkinElementScrollarea *area, bool horizontal)
{
    // Starting at 0 keeps an empty area, or content lying wholly left of or above it, from giving
    // a negative size.
    float extent = 0;
    const float start = horizontal ? area->pixelX() : area->pixelY();
    QQueue<SkinElementSPtr> queue;
    for (const SkinElementSPtr &child : area->children)
        queue.enqueue(child);
    // Positions are compared as they stand, without adding up parent offsets, so the area and its
    // descendants have to report them in one coordinate system.
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        const float edge = horizontal ? e->pixelX() + e->pixelWidth() + float(e->borderLeftRight())
                                      : e->pixelY() + e->pixelHeight() + float(e->borderTopBottom());
        // With the area at x 100 and a child at x 150, 80 wide with a border total of 4, the edge
        // is 234 and the extent 133.
        extent = qMax(extent, edge - start - 1);
        // A nested scroll area scrolls its own content.
        if (e->kind() == SkinKind::Scrollarea)
            continue;
        // Children can stick out of their parent, so deeper levels are measured too and not just
        // the direct children.
        for (const SkinElementSPtr &child : e->children)
            queue.enqueue(child);
    }
    return extent;
}

// The value counts for percentages and plain numbers; the raw CSS and automatic cases ignore it.
float innerSize(const SkinElementScrollarea *area, int unit, float value, bool horizontal)
{
    const float own = horizontal ? area->pixelWidth() : area->pixelHeight();
    switch (unit) {
    // The CSS text is not evaluated here; the area's own size is used in its place.
    case SkinUnit::RawCss: return own;
    // An area 400 pixels wide with a value of 150 has content 600 pixels wide.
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

SkinElementScrollarea::SkinElementScrollarea(SkinSPtr skin)
    : SkinElementAbstractRectangle(skin)
{
}

SkinElementScrollarea::~SkinElementScrollarea() = default;

int SkinElementScrollarea::kind() const
{
    return SkinKind::Scrollarea;
}

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementScrollarea::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementAbstractRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Scrollarea);
    writeKeyword(node, "innerwidthunit", SkinEnum::Unit, innerWidthUnit);
    writeKeyword(node, "innerheightunit", SkinEnum::Unit, innerHeightUnit);
    node->setInnerWidth(innerWidth);
    node->setInnerHeight(innerHeight);
    node->setInnerWidthCss(innerWidthCss);
    node->setInnerHeightCss(innerHeightCss);
    node->setAlignment(alignment);
    writeKeyword(node, "horscrollbar", SkinEnum::ScrollbarMode, horizontalScrollbar);
    writeKeyword(node, "vertscrollbar", SkinEnum::ScrollbarMode, verticalScrollbar);
    node->setScrollbarForeground(scrollbarForeground);
    node->setScrollbarBackground(scrollbarBackground);
    node->setScrollbarsCorner(scrollbarsCorner);
    node->setScrollbarsWidth(scrollbarsWidth);
}

void SkinElementScrollarea::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // Leaving before the base class loads keeps the whole element at its present values.
    if (!skinPointer())
        return;
    SkinElementAbstractRectangle::load(node, archive);
    innerWidthUnit = readKeyword(node, "innerwidthunit", SkinEnum::Unit, "auto", SkinUnit::Auto);
    innerHeightUnit = readKeyword(node, "innerheightunit", SkinEnum::Unit, "auto", SkinUnit::Pixels);
    innerWidth = node->innerWidth();
    innerHeight = node->innerHeight();
    innerWidthCss = node->innerWidthCss();
    innerHeightCss = node->innerHeightCss();
    // Has to follow the reads above, because it replaces their results. One flag sets both units
    // here: a legacy width of 800 means 800 pixels with the flag off, while with it on the number
    // is kept but innerSize() measures the content instead.
    if (versionOf(this) < 4) {
        innerWidth = float(node->innerWidthLegacy());
        innerHeight = float(node->innerHeightLegacy());
        innerWidthUnit = innerHeightUnit = node->innerSizeAuto() ? SkinUnit::Auto : SkinUnit::Pixels;
    }
    alignment = node->alignment();
    horizontalScrollbar = readKeyword(node, "horscrollbar", SkinEnum::ScrollbarMode, "auto", 0);
    verticalScrollbar = readKeyword(node, "vertscrollbar", SkinEnum::ScrollbarMode, "auto", 0);
    scrollbarForeground = node->scrollbarForeground();
    scrollbarBackground = node->scrollbarBackground();
    scrollbarsCorner = node->scrollbarsCorner();
    scrollbarsWidth = node->scrollbarsWidth();
}
