#include "skinelementabstractrectangle.h"

#include "fhasker.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinfunctions.h"
#include "skingeometryhelpers.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <cmath>

using namespace SkinGeometry;
using namespace SkinXmlIo;

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

int SkinElementAbstractRectangle::borderWidthAll() const
{
    return borderWidth;
}

int SkinElementAbstractRectangle::borderLeft() const
{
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
    if (!splitBorderColor)
        return borderColor.alphaF() < 1;
    for (const QColor &c : borderColorSplitValues) {
        if (c.alphaF() < 1)
            return true;
    }
    return false;
}

QRect SkinElementAbstractRectangle::selectionRect(bool) const
{
    return QRect(toInt(pixelX() - 2), toInt(pixelY() - 2), toInt(pixelWidth() + borderLeftRight() + 2),
                 toInt(pixelHeight() + borderTopBottom() + 2));
}

SkinElementAbstractRectangle::SkinElementAbstractRectangle(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

SkinElementAbstractRectangle::~SkinElementAbstractRectangle() = default;

int SkinElementAbstractRectangle::kind() const
{
    return SkinKind::Rectangle;
}

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementAbstractRectangle::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Rectangle);
    node->setBorderColor(borderColor);
    node->setSplitBorderColor(splitBorderColor);
    writeFourColors(node, "bordercolorsplitvalues", borderColorSplitValues);
    node->setBackgroundColor(backgroundColor);
    node->setBorderWidth(borderWidthAll());
    node->setSplitBorderWidth(splitBorderWidth);
    writeFour(node, "borderwidthsplitvalues", borderWidthSplitValues);
    node->setBackgroundEnabled(backgroundEnabled);
}

void SkinElementAbstractRectangle::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    borderColor = node->borderColor();
    splitBorderColor = node->splitBorderColor();
    readFourColors(node, "bordercolorsplitvalues", borderColorSplitValues);
    backgroundColor = node->backgroundColor();
    borderWidth = node->borderWidth();
    splitBorderWidth = node->splitBorderWidth();
    readFour(node, "borderwidthsplitvalues", borderWidthSplitValues);
    backgroundEnabled = node->backgroundEnabled();
}
