#pragma once
// Cloners: repeat their template once per item; the clones' code lives in the cloner's own scope.

#include "jsskinelementcontainer.h"

class JsSkinElementCloner : public JsSkinElementContainer
{
public:
    using JsSkinElementContainer::JsSkinElementContainer;
    JsCssMap positionCss() const override;
};
