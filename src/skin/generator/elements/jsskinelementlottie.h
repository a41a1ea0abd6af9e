#pragma once
// Lottie animations: the element's page node is the container of a
// lottie-web player that loads the animation's JSON, stored beside the skin
// script, and plays it by the element's autoplay, loop, speed, direction,
// scaling and hover settings.

#include "jsskinelementresizable.h"

class SkinElementLottie;

class JsSkinElementLottie : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    // Also hands the animation file to the generator.
    QStringList creationCode() const override;
    JsCssMap positionCss() const override;
    QStringList lateInitCode() const override;

    // The animation's file name relative to the skin script.
    QString animationFileName() const;
    // The renderer's preserveAspectRatio for the scaling and alignment.
    static QString aspectRatio(int scaling, int alignment);

private:
    const SkinElementLottie *lottie() const;
};
