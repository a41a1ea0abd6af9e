#pragma once
// Rectangles with a border radius; the base of texts, external content, seek bars, PDFs and maps.

#include "jsskinelementabstractrectangle.h"

class JsSkinElementRectangle : public JsSkinElementAbstractRectangle
{
public:
    using JsSkinElementAbstractRectangle::JsSkinElementAbstractRectangle;
    // Adds the corner radius and the plain cursor to the box's properties.
    JsCssMap rectangleCss() const override;
    // The box's properties as lines that add to the style text `hs`.
    QStringList rectangleStyleLines() const;
};
