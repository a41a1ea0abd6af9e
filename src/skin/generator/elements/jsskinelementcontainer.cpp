#include "jsskinelementcontainer.h"

QStringList JsSkinElementContainer::creationCode() const
{
    QStringList lines = JsSkinElementResizable::creationCode();
    // The player passes events on containers through to the panorama
    // unless the node says otherwise.
    if (!element->permeable)
        lines << QStringLiteral("el.fhPermeable=false;");
    return lines;
}

JsCssMap JsSkinElementContainer::positionCss() const
{
    return JsSkinElementResizable::positionCss();
}
