#pragma once
// Video players.

#include "jsskinelementresizable.h"

class JsSkinElementVideo : public JsSkinElementResizable
{
public:
    JsSkinElementVideo(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview);
    JsCssMap positionCss() const override;
    bool isPreview = false;
    QString mediaText; // filled and read by the video code
};
