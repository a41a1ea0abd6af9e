#pragma once
// Containers: group their children. A container lets pointer input through
// to the panorama unless it is set not to.

#include "jsskinelementresizable.h"

class JsSkinElementContainer : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
};
