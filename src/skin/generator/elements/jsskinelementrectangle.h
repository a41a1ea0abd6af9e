#pragma once
// Rectangles with a border radius; the base of texts, external content, seek bars, PDFs and maps.

#include "jsskinelementabstractrectangle.h"

class JsSkinElementRectangle : public JsSkinElementAbstractRectangle
{
public:
    using JsSkinElementAbstractRectangle::JsSkinElementAbstractRectangle;
};
