#pragma once
// Elements with a size of their own; the base of every sized kind.

#include "jsskinelement.h"

class SkinElementResizable;

class JsSkinElementResizable : public JsSkinElement
{
public:
    using JsSkinElement::JsSkinElement;
    JsCssMap positionCss() const override;
    QString widthCss() const override;
    QString heightCss() const override;
protected:
    const SkinElementResizable *resizable() const;
};
