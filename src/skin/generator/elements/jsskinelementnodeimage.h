#pragma once
// Node images: a rendered preview picture of a tour node; inside templates several may share the pictures of one.

#include "jsskinelementimage.h"

class JsSkinElementNodeImage : public JsSkinElementImage
{
public:
    using JsSkinElementImage::JsSkinElementImage;
    // True when both would render the same node pictures.
    bool hasSameImageSettings(const JsSkinElementNodeImage *other) const;
    // The emitter whose node pictures this one reuses; null when it writes its own.
    JsSkinElementNodeImage *imageSource = nullptr;
};
