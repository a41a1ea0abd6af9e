/*
 * Writes the script of a node marker in stages: creationCode makes an empty group and enters it in
 * nodeMarker, and lateInitCode creates the two clones and hangs them on that group. The stages
 * meet in the object's userData, which holds the node id, the clones and the instance list. The
 * list receives the normal entry first and the active one second, with null for a clone that does
 * not exist, so a position keeps its meaning.
 */
#include "vrskinelementmarker.h"

#include "javascriptskin.h"
#include "jsformat.h"
#include "skinelementmarker.h"
#include "skinelementresizable.h"
#include "vrskinbase.h"

// The cast is unchecked. It holds because the factory picks this class only for elements that
// passed the cast to SkinElementMarker.
SkinElementMarker *VrSkinElementMarker::marker() const
{
    return static_cast<SkinElementMarker *>(element.data());
}

QStringList VrSkinElementMarker::creationCode() const
{
    const VrSceneRect r = sceneRect();
    QStringList lines = groupCreationCode() + baseCreationCode();
    // The node id is user text inside a single-quoted string: escaped.
    lines << QStringLiteral("el.position.x = ") + jsNumber(r.x) + QStringLiteral(";")
          << QStringLiteral("el.position.y = ") + jsNumber(r.y) + QStringLiteral(";")
          << QStringLiteral("el.userData.fhMarkerNodeId='") + vrQuoted(marker()->nodeId) + QStringLiteral("';")
          << QStringLiteral("el.userData.fhMarkerInstances = [];") << QStringLiteral("nodeMarker.push(el);");
    return lines;
}

void VrSkinElementMarker::eventHandlerCode()
{
    VrSkinElement::eventHandlerCode();
    const QString node = marker()->nodeId;
    // Opening the node is only the default: a marker with a click action of its own keeps just
    // that action.
    if (!node.isEmpty() && !hasActionOn(SourceClick))
        addClickCode({QStringLiteral("player.openNext('") + vrQuoted(node) + QStringLiteral("');")});
}

QStringList VrSkinElementMarker::isActiveCode() const
{
    // Comparing with true makes a flag that was never set count as false.
    const QString s = QStringLiteral("me._") + elementId();
    // The node-change listener keeps the flag in userData, beside the
    // marker's activation handlers.
    return {s + QStringLiteral(".userData.fhIsActive=function() {"), QStringLiteral("\treturn %1.userData.fhIsMarkerActive == true;").arg(s),
            QStringLiteral("}")};
}

QStringList VrSkinElementMarker::elementNodeIdCode() const
{
    // An id of '{node3}' gives 'node3'; one without a leading brace, or an empty one, gives the
    // empty string.
    const QString s = QStringLiteral("me._") + elementId();
    return {s + QStringLiteral(".userData.fhElementNodeId=function() {"), QStringLiteral("\tvar hs=String(%1.userData.fhMarkerNodeId);").arg(s),
            QStringLiteral("\tif (hs.charAt(0)=='{') { // }"), QStringLiteral("\t\treturn hs.substr(1, hs.length - 2);"), QStringLiteral("\t}"),
            QStringLiteral("\treturn '';"), QStringLiteral("}")};
}

QStringList VrSkinElementMarker::cloneCode(const SkinElementSPtr &clone, bool active) const
{
    const QString s = QStringLiteral("me._") + elementId();
    const QString which = active ? QStringLiteral("active") : QStringLiteral("normal");
    const QString field = active ? QStringLiteral("fhMarkerActive") : QStringLiteral("fhMarkerNormal");
    // A missing clone still writes its field and pushes null, which keeps the active entry at the
    // second place of the list.
    if (!clone)
        return {QStringLiteral("%1.userData.%2=null;").arg(s, field), QStringLiteral("%1.userData.fhMarkerInstances.push(null);").arg(s)};
    const QString n = clone->codeName;
    const QString variable = active ? QStringLiteral("clonedActiveElement") : QStringLiteral("clonedNormalElement");
    // For an element 'm' the names are me._m__normal and me._m__active for the objects, and the
    // same with Inst at the end for the class instances. lateInitCode and the event calls below
    // rely on this pattern.
    const QString object = s + QStringLiteral("__") + which;
    QStringList lines;
    lines << (active ? QStringLiteral("var clonedActiveElement = new SkinElement_%2_Class(this,%1);").arg(s, n)
                     : QStringLiteral("var clonedNormalElement = new SkinElement_%2_Class(this, %1);").arg(s, n))
          << QStringLiteral("%1 = %2._%3;").arg(object, variable, n) << QStringLiteral("%1Inst = %2;").arg(object, variable);
    if (vrScope)
        lines << vrScope->visibilityCode(object, true);
    // Converts pixels to scene units, 100 to one, and cancels the clone's own place in the skin. A
    // clone 200 wide with 20 of borders at horizontal position 50 gets x = (220 * 0.5 - 50) / 100
    // = 0.6. For y the signs are swapped because y points up in the scene: height 100 without
    // borders at vertical position 30 gives -0.2.
    const double x = (double(clone->pixelWidth() + float(clone->borderLeftRight())) * 0.5 - clone->horizontalPosition()) / 100;
    const double y = (clone->verticalPosition() - double(clone->pixelHeight() + float(clone->borderTopBottom())) * 0.5) / 100;
    lines << QStringLiteral("%1.position.x = %2;").arg(object, jsNumber(x)) << QStringLiteral("%1.position.y = %2;").arg(object, jsNumber(y));
    // Both flags are needed: the opacity code of a rectangle recomputes visible from
    // userData.visible, so with only the first one set the clone could reappear at the next
    // opacity change.
    if (active)
        lines << object + QStringLiteral(".visible = false;") << object + QStringLiteral(".userData.visible = false;");
    // The field holds the scene object, while the list holds the instance of the clone's class.
    lines << QStringLiteral("%1.userData.%2=%3;").arg(s, field, object) << QStringLiteral("%1.userData.fhMarkerInstances.push(%2);").arg(s, variable);
    // The clone's class handles its events when the marker hands them on.
    JavaScriptSkinBase *cloneScope = scope && scope->owner ? scope->owner->scopeForElement(clone) : nullptr;
    if (cloneScope) {
        // Asked through a const operation; the lines belong in the marker's
        // own sections, which the scope reads afterwards.
        auto &own = const_cast<JsCodeSections &>(sections);
        // These calls are appended, so running this method twice for the same marker would make
        // its handlers call the clone twice.
        for (const QString &event : cloneScope->handlerSectionNames())
            own[event] << object + QStringLiteral("Inst.fhEvent_") + event + QStringLiteral("();");
    }
    if (active)
        lines << QStringLiteral("%1.add(%2);").arg(s, object);
    return lines;
}

QStringList VrSkinElementMarker::lateInitCode() const
{
    // Clones are looked up by id in the skin model, so without one there is nothing to write.
    if (!scope || !scope->skinModel())
        return {};
    const SkinElementMarker *m = marker();
    // An empty id means no clone. The null result is still passed on to cloneCode, which then
    // writes the null entries.
    const auto resolve = [&](const QString &id) { return id.isEmpty() ? SkinElementSPtr() : element->resolveTargets(id, false); };
    const SkinElementSPtr normal = resolve(m->normalCloneId);
    const SkinElementSPtr active = resolve(m->activeCloneId);
    QStringList lines = cloneCode(normal, false);
    lines << cloneCode(active, true);
    // The normal clone joins the group only here, after cloneCode has added the active one, so the
    // active clone comes first among the children.
    if (normal)
        lines << QStringLiteral("me._%1.add(me._%1__normal);").arg(elementId());
    return lines;
}
