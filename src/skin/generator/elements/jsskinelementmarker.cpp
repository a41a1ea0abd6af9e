/*
 * Emits the JavaScript that builds a marker, hangs up to two clones inside it and opens its node
 * on a click. The creation code puts the node id and an empty instance list on the element, and
 * the late-init code fills that list and moves the clones ahead of the marker's other children.
 * Building the clone lines also writes into the marker's event sections, so the returned lines are
 * only part of the result.
 */
#include "jsskinelementmarker.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "skinelement.h"
#include "skinelementmarker.h"

// The cast is unchecked: this emitter must be created for a SkinElementMarker only.
static const SkinElementMarker *markerOf(const JsSkinElement *emitter)
{
    return static_cast<const SkinElementMarker *>(emitter->element.data());
}

QStringList JsSkinElementMarker::creationCode() const
{
    QStringList lines = JsSkinElement::creationCode();
    // The node id is skin text inside a script string.
    lines << QStringLiteral("el.fhMarkerNodeId='%1';").arg(escapeJavaScript(markerOf(this)->nodeId))
          << QStringLiteral("el.fhMarkerInstances = [];") << QStringLiteral("nodeMarker.push(el);");
    return lines;
}

static QStringList putFirst(const QString &marker, const QString &child)
{
    return {
        QStringLiteral("if (me._%1.firstChild) {").arg(marker),
        QStringLiteral("\tme._%1.insertBefore(me._%2,me._%1.firstChild);").arg(marker, child),
        QStringLiteral("} else {"),
        QStringLiteral("\tme._%1.appendChild(me._%2);").arg(marker, child),
        QStringLiteral("}"),
    };
}

// An empty reference gives null without a lookup, and cloneCode turns null into placeholder
// entries.
SkinElementSPtr JsSkinElementMarker::resolveClone(const QString &reference) const
{
    return reference.isEmpty() ? SkinElementSPtr() : element->resolveTargets(reference, false);
}

QStringList JsSkinElementMarker::cloneCode(const SkinElementSPtr &clone, const QString &which, bool visible) const
{
    const QString id = elementId();
    const QString suffix = which.toLower();
    QStringList lines;
    // A missing clone still pushes a null, so the normal clone keeps index 0 of fhMarkerInstances
    // and the active one index 1.
    if (!clone) {
        lines << QStringLiteral("me._%1.fhMarker%2=null;").arg(id, which) << QStringLiteral("me._%1.fhMarkerInstances.push(null);").arg(id);
        return lines;
    }
    const QString instance = QStringLiteral("cloned%1Element").arg(which);
    // With id "m1" and which "Active", me._m1__active holds the clone's node and
    // me._m1__activeInst its instance. lateInitCode spells the same "__active" and "__normal"
    // suffixes itself, so both places must change together.
    const QString node = QStringLiteral("me._%1__%2").arg(id, suffix);
    // A clone whose horizontal position is -16 gets left 16px, and the vertical position is
    // negated the same way.
    lines << QStringLiteral("var %1 = new SkinElement_%2_Class(this,me._%3);").arg(instance, clone->codeName, id)
          << node + QStringLiteral(" = %1._%2;").arg(instance, clone->codeName)
          << node + QStringLiteral("Inst = %1;").arg(instance)
          << node + QStringLiteral(".style.visibility='%1';").arg(visible ? QStringLiteral("inherit") : QStringLiteral("hidden"))
          // The clone's anchor point falls on the marker's origin.
          << node + QStringLiteral(".style.left='%1px';").arg(-clone->horizontalPosition())
          << node + QStringLiteral(".style.top='%1px';").arg(-clone->verticalPosition())
          << QStringLiteral("me._%1.fhMarker%2=").arg(id, which) + node + QLatin1Char(';')
          << QStringLiteral("me._%1.fhMarkerInstances.push(%2);").arg(id, instance);

    // The marker's scope dispatches the events; the clone's code runs with them.
    JavaScriptSkinBase *cloneScope = scope && scope->owner ? scope->owner->scopeForElement(clone) : nullptr;
    if (cloneScope) {
        // The generator asks for late-init code through a const operation,
        // yet the forwarding lines belong in the marker's own sections,
        // which it reads afterwards.
        auto &own = const_cast<JsCodeSections &>(sections);
        // Every run appends again, so generating the late-init code twice for one emitter would
        // forward each event twice.
        for (const QString &event : cloneScope->handlerSectionNames())
            own[event] << QStringLiteral("me._") + id + QStringLiteral("__") + suffix + QStringLiteral("Inst.fhEvent_") + event + QStringLiteral("();");
    }
    return lines;
}

QStringList JsSkinElementMarker::lateInitCode() const
{
    const SkinElementMarker *m = markerOf(this);
    const QString id = elementId();
    const SkinElementSPtr normal = resolveClone(m->normalCloneId);
    const SkinElementSPtr active = resolveClone(m->activeCloneId);
    QStringList lines = cloneCode(normal, QStringLiteral("Normal"), true);
    lines << cloneCode(active, QStringLiteral("Active"), false);
    // Children end up as normal clone, active clone, the marker's own.
    if (active)
        lines << putFirst(id, id + QStringLiteral("__active"));
    // This has to follow the active clone's insertion, because whatever is inserted last ends up
    // in front.
    if (normal)
        lines << putFirst(id, id + QStringLiteral("__normal"));
    // The child nodes follow the two clone entries. The clones are already inserted by now, so
    // with both present and one child of the marker's own the list holds two instances and then
    // three nodes.
    lines << QStringLiteral("for (var i = 0; i < me._%1.childNodes.length; i++) {").arg(id)
          << QStringLiteral("\tme._%1.fhMarkerInstances.push(me._%1.childNodes[i]);").arg(id) << QStringLiteral("}");
    return lines;
}

// Until something sets fhIsMarkerActive the comparison with true fails, so a new marker counts as
// inactive.
QStringList JsSkinElementMarker::isActiveCode() const
{
    return {QStringLiteral("me._%1.fhIsActive=function() {").arg(elementId()), QStringLiteral("\treturn this.fhIsMarkerActive==true;"),
            QStringLiteral("}")};
}

// A stored id '{node3}' yields 'node3'; a value without the leading brace, such as a tag, yields
// an empty string.
QStringList JsSkinElementMarker::elementNodeIdCode() const
{
    return {
        QStringLiteral("el.fhElementNodeId=function() {"),
        QStringLiteral("\tvar hs=String(this.fhMarkerNodeId);"),
        QStringLiteral("\tif (hs.charAt(0)=='{') { // }"),
        QStringLiteral("\t\treturn hs.substr(1, hs.length - 2);"),
        QStringLiteral("\t}"),
        QStringLiteral("\treturn '';"),
        QStringLiteral("}"),
    };
}

// The id goes to openNext with its braces, unlike the value fhElementNodeId returns. A marker
// without an id gets no default click code.
void JsSkinElementMarker::eventHandlerCode()
{
    const QString nodeId = markerOf(this)->nodeId;
    // An action on click replaces the default navigation.
    if (nodeId.isEmpty() || hasActionOn(SourceClick))
        return;
    addClickCode({QStringLiteral("player.openNext('%1');").arg(escapeJavaScript(nodeId))});
}

void JsSkinElementMarker::activeChangeCode()
{
}
