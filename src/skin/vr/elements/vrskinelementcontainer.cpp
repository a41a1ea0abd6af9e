/*
 * Writes the base class's creation code, plus fhPermeable=false for an element that is not
 * permeable.
 */
#include "vrskinelementcontainer.h"

QStringList VrSkinElementContainer::creationCode() const
{
    QStringList lines = VrSkinElementResizable::creationCode();
    if (!element->permeable)
        lines << QStringLiteral("el.userData.fhPermeable=false;");
    return lines;
}
