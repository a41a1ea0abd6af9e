#include "vrskincloneelement.h"

#include "fhtext.h"
#include "jscodesections.h"
#include "skin.h"
#include "skinelementresizable.h"

namespace {
constexpr int TableSource = 1;
}

QStringList VrSkinCloneElement::scopeCode()
{
    if (!skinModel() || !rootElement || !templateElement)
        return {};
    const QString code = rootElement->codeName;
    const bool table = templateElement->clonerSource == TableSource;

    QStringList body;
    body << QStringLiteral("me.__obj = new THREE.Group;")
         << QStringLiteral("me.__obj.name = '") + vrQuoted(rootElement->id) + QStringLiteral("_subElement';")
         << QStringLiteral("me.__obj.position.x = parameter.left;") << QStringLiteral("me.__obj.position.y = parameter.top;")
         << QStringLiteral("me.__obj.userData.fhIsActive = function() {");
    if (table) {
        body << QStringLiteral("\tvar tags = player.userdata.tags;") << QStringLiteral("\tif (tags.indexOf(me.fhTag) == -1) return false;")
             << QStringLiteral("\tvar filter = me.fhParent.userData.fhCurrentFilter || [];")
             << QStringLiteral("\tfor (var i = 0; i < filter.length; i++) {")
             << QStringLiteral("\t\tif (tags.indexOf(filter[i]) == -1) return false;") << QStringLiteral("\t}")
             << QStringLiteral("\treturn true;");
    } else {
        body << QStringLiteral("\treturn player.getCurrentNode() == me.fhNodeId;");
    }
    body << QStringLiteral("}") << QStringLiteral("me.__obj.userData.fhElementNodeId=function() {")
         << QStringLiteral("\treturn me.fhNodeId;") << QStringLiteral("}");

    scopeKind = 2;
    assembleSceneGraph(rootElement, rootElement, 1, true);

    // The parent scope's listeners pass each event on to every instance.
    if (parentScope) {
        for (const QString &name : handlerSectionNames()) {
            parentScope->sections[name] << QStringLiteral("for(var i = 0; i < me._") + code + QStringLiteral(".userData.fhInstances.length; i++) {")
                                        << QStringLiteral("\tme._") + code + QStringLiteral(".userData.fhInstances[i].fhEvent_") + name + QStringLiteral("();")
                                        << QStringLiteral("}");
        }
    }

    QStringList lines;
    lines << QStringLiteral("function SkinCloner_") + code + QStringLiteral("_Class(") + (table ? QStringLiteral("item") : QStringLiteral("nodeId"))
                 + QStringLiteral(", parentScope, fhParent, parameter) {")
          << QStringLiteral("\tvar me=this;") << QStringLiteral("\tme.parentScope=parentScope;") << QStringLiteral("\tme.fhParent=fhParent;")
          << QStringLiteral("\tme.findElements=skin.findElements;") << QStringLiteral("\tme.fhIndex=parameter.index;");
    if (table) {
        lines << QStringLiteral("\tme.fhTag = item['tag'];") << QStringLiteral("\tme.fhTitle = item['title'];")
              << QStringLiteral("\tme.fhDescription = item['description'];") << QStringLiteral("\tme.fhNodeCount = item['nodecount'];")
              << QStringLiteral("\tme.fhNodeId=item['firstnode'];");
    } else {
        lines << QStringLiteral("\tme.fhNodeId=nodeId;") << QStringLiteral("\tme.fhTitle=parameter.title;");
    }
    lines << QStringLiteral("\tme.fhUserdata=skin.player.getNodeUserdata(me.fhNodeId);") << QStringLiteral("\tme.fhUserdata.nodeId=me.fhNodeId;")
          << QStringLiteral("\tme.elementMouseDown={};") << QStringLiteral("\tme.elementMouseOver={};");
    lines << indentLines(body, 1) << classBody() << QStringLiteral("};");
    return lines;
}
