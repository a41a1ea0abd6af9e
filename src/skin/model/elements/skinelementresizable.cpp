/*
 * Keeps an element's width and height as numbers in their own units and turns them into pixels or
 * percentages on request. The pixel methods take the number as it is only for the unit pixels; any
 * other unit makes it a percentage of the parent's size at the time of the call, so the result
 * follows the parent with no stored update. Derived kinds such as Lottie run this layer's save,
 * load and copy before handling their own fields.
 */
#include "skinelementresizable.h"

#include "fhasker.h"
#include "fhskinimage.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinelementunknown.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinfunctions.h"
#include "skingeometryhelpers.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <cmath>

using namespace SkinXmlIo;
using namespace SkinGeometry;

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

void SkinElementResizable::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElement::save(node, archive, counter);
    // Derived kinds such as Lottie write their own kind after this call.
    writeElementKind(node, SkinKind::Resizeable);
    node->setWidth(width);
    node->setHeight(height);
    node->setWidthCSS(widthCSS);
    node->setHeightCSS(heightCSS);
    node->setUseWidthCSS(useWidthCSS);
    node->setUseHeightCSS(useHeightCSS);
    writeKeyword(node, "wunit", SkinEnum::Unit, widthUnit);
    writeKeyword(node, "hunit", SkinEnum::Unit, heightUnit);
    node->setMask(mask);
    node->setImageBorderRadius(imageBorderRadius);
    node->setSplitImageBorderRadius(splitImageBorderRadius);
    writeFour(node, "imageborderradiussplitvalues", imageBorderRadiusSplitValues);
}

void SkinElementResizable::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElement::load(node, archive);
    // Assigned directly rather than through setWidth, so a stored size of 5 or less is kept.
    width = node->width();
    height = node->height();
    widthCSS = node->widthCSS();
    heightCSS = node->heightCSS();
    useWidthCSS = node->useWidthCSS();
    useHeightCSS = node->useHeightCSS();
    widthUnit = readKeyword(node, "wunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    heightUnit = readKeyword(node, "hunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    mask = node->mask();
    imageBorderRadius = node->imageBorderRadius();
    splitImageBorderRadius = node->splitImageBorderRadius();
    readFour(node, "imageborderradiussplitvalues", imageBorderRadiusSplitValues);
}

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

float SkinElementResizable::pixelWidth() const
{
    if (!skinPointer())
        return 0;
    // A width of 50 in percent inside a parent 400 pixels wide gives 400 * 50 / 100 = 200.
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
    // Starting from the pixel size makes this work for both units: 100 pixels in a parent of 400
    // gives 25.
    return pixelWidth() / parentPixelWidth() * 100;
}

float SkinElementResizable::percentHeight() const
{
    if (!parentElement())
        return 0;
    return pixelHeight() / parentPixelHeight() * 100;
}

// The limit is compared in the element's unit, so an unforced 4 percent is dropped even where it
// would mean 40 pixels of a 1000-pixel parent.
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
    // The inverse of pixelWidth: 100 pixels in a 400-pixel parent are stored as 25 percent. The
    // limit in setWidth does not apply here.
    width = widthUnit == SkinUnit::Pixels ? float(pixels) : float(pixels / double(parentPixelWidth()) * 100);
}

void SkinElementResizable::setHeightPixels(int pixels)
{
    if (!skinPointer())
        return;
    height = heightUnit == SkinUnit::Pixels ? float(pixels) : float(pixels / double(parentPixelHeight()) * 100);
}

// Sets the size first, then shifts from the position the rectangle came with, so it ends up
// centred only if it enters at the top-left corner of the bounding rectangle. When ratio matches
// the element's own, the size passed in is kept.
void SkinElementResizable::fitToAspectRatio(QRect &rectangle, double ratio) const
{
    const float w = pixelWidth();
    const float h = pixelHeight();
    const float box = w / h;
    if (!qFuzzyCompare(ratio, double(box))) {
        // A drawing narrower than the box is limited by height: ratio 1.5 in a 200 by 100 box
        // gives 150 by 100. Otherwise width is the limit, and ratio 4 gives 200 by 50. Fractions
        // are cut off.
        if (ratio < box) {
            rectangle.setHeight(int(h));
            rectangle.setWidth(int(h * ratio));
        } else {
            rectangle.setWidth(int(w));
            rectangle.setHeight(int(w / ratio));
        }
    }
    const QRect bounds = boundingRect();
    // Half the spare width goes to the left, so 150 in 200 moves right by 25; a rectangle wider
    // than the bounds moves left instead.
    if (rectangle.width() != bounds.width())
        rectangle.moveLeft(rectangle.x() + (bounds.width() - rectangle.width()) / 2);
    if (rectangle.height() != bounds.height())
        rectangle.moveTop(rectangle.y() + (bounds.height() - rectangle.height()) / 2);
}

SkinElementResizable::SkinElementResizable(SkinSPtr skin)
    : SkinElement(skin)
{
}

SkinElementResizable::SkinElementResizable(const SkinElementResizable &other)
    : SkinElement(other)
    , width(other.width)
    , widthCSS(other.widthCSS)
    , widthUnit(other.widthUnit)
    , useWidthCSS(other.useWidthCSS)
    , height(other.height)
    , heightCSS(other.heightCSS)
    , heightUnit(other.heightUnit)
    , useHeightCSS(other.useHeightCSS)
    , imageBorderRadius(other.imageBorderRadius)
    , splitImageBorderRadius(other.splitImageBorderRadius)
    , imageBorderRadiusSplitValues(other.imageBorderRadiusSplitValues)
    , mask(other.mask)
{
}

SkinElementResizable::~SkinElementResizable() = default;

int SkinElementResizable::kind() const
{
    return SkinKind::Resizeable;
}
