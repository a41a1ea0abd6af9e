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
    // The corner radius of an inner picture node as a style line; none
    // when no corner is rounded.
    QStringList imageBorderRadiusCode() const;
protected:
    const SkinElementResizable *resizable() const;
};
