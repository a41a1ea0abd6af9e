#include "jsskinelementhotspot.h"

QStringList JsSkinElementHotspot::elementNodeIdCode() const
{
    // A node link reads "{" + node id + "}"; the comment balances the brace
    // inside the string for editors that count them.
    return {
        QStringLiteral("el.fhElementNodeId=function() {"),
        QStringLiteral("\tif (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }"),
        QStringLiteral("\t\treturn me.hotspot.url.substr(1, me.hotspot.url.length - 2);"),
        QStringLiteral("\t} else {"),
        QStringLiteral("\t\tif ((this.parentNode) && (this.parentNode.fhElementNodeId)) {"),
        QStringLiteral("\t\t\treturn this.parentNode.fhElementNodeId();"),
        QStringLiteral("\t\t} else {"),
        QStringLiteral("\t\t\treturn player.getCurrentNode();"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t}"),
        QStringLiteral("}"),
    };
}
