#pragma once
// Buttons: an image with mouse-over and pressed pictures.

#include "jsskinelementimage.h"

class JsSkinElementButton : public JsSkinElementImage
{
public:
    using JsSkinElementImage::JsSkinElementImage;
};
