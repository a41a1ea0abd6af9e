/*
 * Writes the script class whose instances are the copies a VR cloner makes. The class text has
 * three parts in order: the fields taken from the constructor arguments, the group object built in
 * the constructor, and the members that classBody returns. The subtree is assembled into this
 * scope's sections first, because classBody is built from them. The cloner's source decides the
 * first constructor argument, the fields read from it and the test for being active. The parent
 * scope is changed too, as its handler sections gain loops that call each instance.
 */
#include "vrskincloneelement.h"

#include "fhtext.h"
#include "jscodesections.h"
#include "skin.h"
#include "skinelementcloner.h"
#include "skinelementresizable.h"

namespace {
// Values of clonerSource with a branch of their own; any other value, such as 2, takes the item
// path.
constexpr int NodeSource = 0;
constexpr int TableSource = 1;
constexpr int HotspotSource = 3;
}

QStringList VrSkinCloneElement::scopeCode()
{
    // Returning here leaves the parent scope's sections untouched as well.
    if (!skinModel() || !rootElement || !templateElement)
        return {};
    const QString code = rootElement->codeName;
    const bool table = templateElement->clonerSource == TableSource;
    // As on the page: nodes hand in a node id, hotspots a hotspot id, the
    // other sources (table rows, translations, floor plans) an item.
    const int source = templateElement->clonerSource;

    QStringList body;
    body << QStringLiteral("me.__obj = new THREE.Group;")
         << QStringLiteral("me.__obj.name = '") + vrQuoted(rootElement->id) + QStringLiteral("_subElement';")
         << QStringLiteral("me.__obj.position.x = parameter.left;") << QStringLiteral("me.__obj.position.y = parameter.top;")
         << QStringLiteral("me.__obj.userData.fhIsActive = function() {");
    if (table) {
        // A row is active only if the current tags hold its own tag and every filter tag. With
        // fhTag 'a' and filter ['b'], the tags ['a'] give false and ['a','b'] give true; a missing
        // filter counts as empty, so the own tag alone decides.
        body << QStringLiteral("\tvar tags = player.userdata.tags;") << QStringLiteral("\tif (tags.indexOf(me.fhTag) == -1) return false;")
             << QStringLiteral("\tvar filter = me.fhParent.userData.fhCurrentFilter || [];")
             << QStringLiteral("\tfor (var i = 0; i < filter.length; i++) {")
             << QStringLiteral("\t\tif (tags.indexOf(filter[i]) == -1) return false;") << QStringLiteral("\t}")
             << QStringLiteral("\treturn true;");
    } else if (source == NodeSource) {
        body << QStringLiteral("\treturn player.getCurrentNode() == me.fhNodeId;");
    } else {
        body << QStringLiteral("\treturn true;");
    }
    body << QStringLiteral("}") << QStringLiteral("me.__obj.userData.fhElementNodeId=function() {")
         << QStringLiteral("\treturn me.fhNodeId;") << QStringLiteral("}");

    scopeKind = 2;
    // The last argument skips the root's own block, since the group created in body takes its
    // place as me.__obj.
    assembleSceneGraph(rootElement, rootElement, 1, true);

    // The parent scope's listeners pass each event on to every instance.
    if (parentScope) {
        // These lines are appended, so the parent must write out its sections after this call, and
        // a second call would notify every instance twice.
        for (const QString &name : handlerSectionNames()) {
            parentScope->sections[name] << QStringLiteral("for(var i = 0; i < me._") + code + QStringLiteral(".userData.fhInstances.length; i++) {")
                                        << QStringLiteral("\tme._") + code + QStringLiteral(".userData.fhInstances[i].fhEvent_") + name + QStringLiteral("();")
                                        << QStringLiteral("}");
        }
    }

    QStringList lines;
    // This name must match the one the field lines below read: nodeId, hotspotId or item.
    const QString first = source == NodeSource ? QStringLiteral("nodeId") : source == HotspotSource ? QStringLiteral("hotspotId") : QStringLiteral("item");
    lines << QStringLiteral("function SkinCloner_") + code + QStringLiteral("_Class(") + first
                 + QStringLiteral(", parentScope, fhParent, parameter) {")
          << QStringLiteral("\tvar me=this;") << QStringLiteral("\tme.parentScope=parentScope;") << QStringLiteral("\tme.fhParent=fhParent;")
          << QStringLiteral("\tme.findElements=skin.findElements;") << QStringLiteral("\tme.fhIndex=parameter.index;");
    if (table) {
        // A row stands for several nodes, so its node id, and the user data fetched with it, come
        // from the first one.
        lines << QStringLiteral("\tme.fhTag = item['tag'];") << QStringLiteral("\tme.fhTitle = item['title'];")
              << QStringLiteral("\tme.fhDescription = item['description'];") << QStringLiteral("\tme.fhNodeCount = item['nodecount'];")
              << QStringLiteral("\tme.fhNodeId=item['firstnode'];");
    } else if (source == HotspotSource) {
        lines << QStringLiteral("\tme.hotspot = player.getHotspot(hotspotId);") << QStringLiteral("\tme.fhTag = me.hotspot.id;")
              << QStringLiteral("\tme.fhTitle = me.hotspot.title;") << QStringLiteral("\tme.fhDescription = me.hotspot.description;");
    } else if (source != NodeSource) {
        lines << QStringLiteral("\tme.fhTag = item['tag'];") << QStringLiteral("\tme.fhTitle = item['title'];");
    } else {
        lines << QStringLiteral("\tme.fhNodeId=nodeId;") << QStringLiteral("\tme.fhTitle=parameter.title;");
    }
    lines << QStringLiteral("\tme.fhUserdata=skin.player.getNodeUserdata(me.fhNodeId);") << QStringLiteral("\tme.fhUserdata.nodeId=me.fhNodeId;")
          << QStringLiteral("\tme.elementMouseDown={};") << QStringLiteral("\tme.elementMouseOver={};");
    // body is written without indentation and needs one tab here, while classBody already carries
    // its own.
    lines << indentLines(body, 1) << classBody() << QStringLiteral("};");
    return lines;
}
