#pragma once
// Texts: the element's box and an inner text node that carries font,
// alignment, padding and the (translated, placeholder-expanded) content.
// An automatically sized text takes the size of its content.

#include "jsskinelementrectangle.h"

class JsPlaceholderExpression;

class JsSkinElementText : public JsSkinElementRectangle
{
public:
    using JsSkinElementRectangle::JsSkinElementRectangle;
    QStringList creationCode() const override;
    // A quarter of the largest corner radius, so rounded corners do not cut the text.
    int radiusPadding() const override;
    JsCssMap positionCss() const override;
    QStringList elementProperties() const override;
    QString widthCss() const override;
    QString heightCss() const override;

private:
    QStringList innerStyleCode() const;
    QStringList contentCode() const;
};
