#pragma once
// Vector images: up to three stacked img nodes (normal, mouse-over,
// pressed), whose visibility the mouse handlers switch. A small graphic is
// written into the script as a data URL, a larger one stored beside the
// script as an SVG file (or only as its PNG rendering when the output asks
// for PNG).

#include "jsskinelementresizable.h"

#include <QByteArray>

class SkinElementSvg;

class JsSkinElementSvg : public JsSkinElementResizable
{
public:
    using JsSkinElementResizable::JsSkinElementResizable;
    QStringList creationCode() const override;
    void eventHandlerCode() override;

    // Appends the code that sets the src of the variant's node (variant 0
    // for the normal graphic, 'o' mouse-over, 'a' pressed); may register files.
    void svgSourceCode(QStringList &lines, const QByteArray &data, char variant) const;

    const SkinElementSvg *svgElement() const;

    // What a click on the element switches: the script expression that is true while it
    // is on and the attribute that tells assistive technology; empty for no switch.
    struct Switch
    {
        QString state, attribute;
    };
    Switch switchState() const;
};
