/*
 * Emits the JavaScript constructor that is run for a point hotspot drawn with a VR template. The
 * scene graph and the variable code are built first, then classBody() is wrapped between a fixed
 * prologue and the lines that publish the template's object as me.__obj. Without a skin model or a
 * root element nothing is emitted.
 */
#include "vrskinhotspot.h"

#include "fhtext.h"
#include "jscodesections.h"
#include "jsformat.h"
#include "skin.h"
#include "skinelementhotspot.h"

QStringList VrSkinHotspot::scopeCode()
{
    if (!skinModel() || !rootElement)
        return {};
    const QString code = rootElement->codeName;
    scopeKind = 1;
    assembleSceneGraph(rootElement, rootElement, 1, false);
    variablesCode();

    QStringList lines;
    // A node link such as {node5} yields the id node5 with its braces cut off; a URL that does not
    // start with a brace yields an empty id.
    lines << QStringLiteral("function SkinHotspotClass_") + code + QStringLiteral("(parentScope,hotspot) {")
          << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar flag=false;") << QStringLiteral("\tvar hs='';")
          << QStringLiteral("\tme.parentScope=parentScope;") << QStringLiteral("\tme.hotspot=hotspot;")
          << QStringLiteral("\tvar nodeId=String(hotspot.url);")
          << QStringLiteral("\tnodeId=(nodeId.charAt(0)=='{')?nodeId.substr(1, nodeId.length - 2):''; // }")
          << QStringLiteral("\tme.fhUserdata=skin.player.getNodeUserdata(nodeId);") << QStringLiteral("\tme.fhUserdata.nodeId=nodeId;")
          << QStringLiteral("\tme.elementMouseDown={};") << QStringLiteral("\tme.elementMouseOver={};")
          << QStringLiteral("\tme.findElements=function(id,regex) {") << QStringLiteral("\t\treturn skin.findElements(id,regex);")
          << QStringLiteral("\t}");
    lines << indentLines(classBody(), 1);
    lines << QStringLiteral("\t\tme.__obj = me._") + code + QStringLiteral(";");
    // The distance is written only together with the 3D flag, and only when a template element is
    // set.
    if (templateElement && templateElement->distort) {
        lines << QStringLiteral("me.__obj.userData.fhUse3d=true;")
              << QStringLiteral("me.__obj.userData.fh3dDistance=%1;").arg(jsNumber(templateElement->distortDistance));
    }
    lines << QStringLiteral("\t\tme.__obj.userData.hotspot = hotspot;") << QStringLiteral("\t\tme.__obj.userData.fromSkin = true;")
          << QStringLiteral("};");
    return lines;
}
