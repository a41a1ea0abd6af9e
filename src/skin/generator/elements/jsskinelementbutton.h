#pragma once
// Buttons: an image that swaps to its mouse-over picture while hovered and
// to its pressed picture while held down.

#include "jsskinelementimage.h"

class JsSkinElementButton : public JsSkinElementImage
{
public:
    using JsSkinElementImage::JsSkinElementImage;
    QStringList creationCode() const override;
    void eventHandlerCode() override;

private:
    bool hasPicture(int index) const;
};
