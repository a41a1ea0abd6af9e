/*
 * Emits the script of a hotspot's root object, a plain group with the base properties, and the
 * function that tells which node it stands for.
 */
#include "vrskinelementhotspot.h"

QStringList VrSkinElementHotspot::creationCode() const
{
    return groupCreationCode() + baseCreationCode();
}

// A link of '{node5}' gives 'node5'. With another link, or an empty one, the parent is asked, and
// without such a parent the player's current node counts.
QStringList VrSkinElementHotspot::elementNodeIdCode() const
{
    return {QStringLiteral("el.userData.fhElementNodeId=function() {"),
            QStringLiteral("\tif (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }"),
            QStringLiteral("\t\treturn me.hotspot.url.substr(1, me.hotspot.url.length - 2);"),
            QStringLiteral("\t} else {"),
            QStringLiteral("\t\tif ((this.parentNode) && (this.parentNode.userData.fhElementNodeId)) {"),
            QStringLiteral("\t\t\treturn this.parentNode.userData.fhElementNodeId();"),
            QStringLiteral("\t\t} else {"),
            QStringLiteral("\t\t\treturn player.getCurrentNode();"),
            QStringLiteral("\t\t}"),
            QStringLiteral("\t}"),
            QStringLiteral("}")};
}
