#pragma once
// External images: a picture not stored in the skin, named by an address
// (a web address or a path, possibly built from placeholders at run time)
// or the custom image of the hotspot a template is drawn for. The picture
// sits in an inner img node that the element's position update fits and
// aligns by the element's scaling and alignment.

#include "jsskinelementrectangle.h"

class SkinElementExternal;

class JsSkinElementExternal : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
    QStringList lateInitCode() const override;
    void eventHandlerCode() override;

    const SkinElementExternal *externalElement() const;
};
