/*
 * Writes the script class for an element that lives inside a parent object tied to a node, and
 * takes its node id from that parent. The subtree fills the sections before classBody turns them
 * into members.
 */
#include "vrskincloneparent.h"

#include "fhtext.h"
#include "skin.h"

QStringList VrSkinCloneParent::scopeCode()
{
    if (!skinModel() || !rootElement)
        return {};
    const QString code = rootElement->codeName;
    scopeKind = 3;
    // Unlike in the cloner's scope, the root's own block is kept, as no object is built for it by
    // hand here.
    assembleSceneGraph(rootElement, rootElement, 1, false);

    QStringList lines;
    // The constructor calls fhElementNodeId on fhParent at once, so the parent's userData must
    // already have that function; the cloner's group gets it in its own constructor.
    lines << QStringLiteral("function SkinElement_") + code + QStringLiteral("_Class(parentScope,fhParent) {")
          << QStringLiteral("\tvar me=this;") << QStringLiteral("\tvar flag=false;") << QStringLiteral("\tme.parentScope=parentScope;")
          << QStringLiteral("\tme.fhParent=fhParent;") << QStringLiteral("\tvar nodeId=fhParent.userData.fhElementNodeId();")
          << QStringLiteral("\tme.fhNodeId=nodeId;") << QStringLiteral("\tme.fhUserdata=skin.player.getNodeUserdata(nodeId);")
          << QStringLiteral("\tme.fhUserdata.nodeId=nodeId;") << QStringLiteral("\tme.elementMouseDown={};")
          << QStringLiteral("\tme.elementMouseOver={};")
          << QString() << QStringLiteral("\tme.findElements=function(id,regex) {") << QStringLiteral("\t\treturn skin.findElements(id,regex);")
          << QStringLiteral("\t}") << QString();
    lines << classBody() << QStringLiteral("};");
    return lines;
}
