#include "vrskinelement.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skinelementaction.h"
#include "skinelementhotspot.h"
#include "skinelementmarker.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtimer.h"
#include "vrskin.h"
#include "vrskinbase.h"

#include <cmath>

VrSkinElement::VrSkinElement(VrSkinBase *scope, const SkinElementSPtr &element)
    : JsSkinElement(scope, element), vrScope(scope)
{
}

QStringList VrSkinElement::groupCreationCode()
{
    return {QStringLiteral("el = new THREE.Group();"), QStringLiteral("el.userData.setOpacityInternal = function(v) {};")};
}

QStringList VrSkinElement::objectCode() const
{
    return groupCreationCode();
}

QStringList VrSkinElement::creationCode() const
{
    return objectCode() + baseCreationCode();
}

static QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QStringList VrSkinElement::baseCreationCode() const
{
    const SkinElement *e = element.data();
    const QString n = elementId();
    const QString me = QStringLiteral("me._") + n;
    const VrSceneRect r = sceneRect();
    const VrSkin *owner = vrScope ? vrScope->vrOwner : nullptr;
    const int layer = owner ? owner->currentRenderOrder : 0;
    const float z = float(layer * 0.01);
    QStringList lines;
    // The id is user text: escaped, so the object's runtime name is the id.
    lines << QStringLiteral("el.name = '") + vrQuoted(e->id) + QStringLiteral("';")
          << QStringLiteral("el.userData.x = ") + jsNumber(r.x) + QStringLiteral(";")
          << QStringLiteral("el.userData.y = ") + jsNumber(r.y) + QStringLiteral(";")
          << QStringLiteral("el.userData.hanchor = %1;").arg(e->anchor % 3)
          << QStringLiteral("el.userData.vanchor = %1;").arg(e->anchor / 3)
          << QStringLiteral("el.translateZ(") + fixed(z, 3) + QStringLiteral(");")
          << QStringLiteral("el.renderOrder = %1;").arg(layer)
          << QStringLiteral("el.rotateZ(") + fixed(-e->angle * 3.141592653589793 / 180, 2) + QStringLiteral(");")
          << QStringLiteral("el.userData.angle = ") + fixed(e->angle, 2) + QStringLiteral(";");
    const bool ownOpacity = dynamic_cast<const SkinElementRectangle *>(e) || dynamic_cast<const SkinElementMarker *>(e)
        || dynamic_cast<const SkinElementHotspot *>(e) || dynamic_cast<const SkinElementTimer *>(e);
    if (!ownOpacity) {
        lines << QStringLiteral("el.userData.setOpacityInternal = function(v) {")
              << QStringLiteral("\tif (%1.material) %1.material.opacity = v;").arg(me)
              << QStringLiteral("\t%1.visible = (v>0 && %1.userData.visible);").arg(me) << QStringLiteral("}");
    }
    lines << QStringLiteral("el.userData.isVisible = function() {") << QStringLiteral("\tlet vis = %1.visible").arg(me)
          << QStringLiteral("\tlet parentEl = %1.parent;").arg(me) << QStringLiteral("\twhile (vis && parentEl) {")
          << QStringLiteral("\t\tif (!parentEl.visible) {") << QStringLiteral("\t\t\tvis = false;") << QStringLiteral("\t\t\tbreak;")
          << QStringLiteral("\t\t}") << QStringLiteral("\t\tparentEl = parentEl.parent;") << QStringLiteral("\t}")
          << QStringLiteral("\treturn vis;") << QStringLiteral("}");
    const auto passOn = [&](const QString &head, const QString &store, const QString &combine) {
        lines << head << store << combine << QStringLiteral("\t%1.userData.setOpacityInternal(v);").arg(me)
              << QStringLiteral("\tfor (let i = 0; i < %1.children.length; i++) {").arg(me)
              << QStringLiteral("\t\tlet child = %1.children[i];").arg(me) << QStringLiteral("\t\tif (child.userData.setParentOpacity) {")
              << QStringLiteral("\t\t\tchild.userData.setParentOpacity(v);") << QStringLiteral("\t\t}") << QStringLiteral("\t};")
              << QStringLiteral("}");
    };
    passOn(QStringLiteral("el.userData.setOpacity = function(v) {"), QStringLiteral("\t%1.userData.opacity = v;").arg(me),
           QStringLiteral("\tv = v * %1.userData.parentOpacity;").arg(me));
    passOn(QStringLiteral("el.userData.setParentOpacity = function(v) {"), QStringLiteral("\t%1.userData.parentOpacity = v;").arg(me),
           QStringLiteral("\tv = v * %1.userData.opacity").arg(me));
    const QString v = e->visible ? QStringLiteral("true") : QStringLiteral("false");
    lines << QStringLiteral("el.visible = ") + v + QStringLiteral(";") << QStringLiteral("el.userData.visible = ") + v + QStringLiteral(";")
          << QStringLiteral("el.userData.opacity = ") + fixed(e->alpha, 2) + QStringLiteral(";")
          << QStringLiteral("el.userData.parentOpacity = 1.0;") << QStringLiteral("el.userData.transitions = [];")
          << me + QStringLiteral(" = el;");
    return lines;
}

QStringList VrSkinElement::elementProperties() const
{
    QStringList lines = creationCode();
    lines << QStringLiteral("el.userData.fhId=\"") + escapeJavaScript(element->id) + QStringLiteral("\";");
    if (hasActivationActions()) {
        // Most kinds have no active state of their own: they take that of the
        // nearest ancestor that has one (a clone instance, a marker), else
        // they are inactive. A kind with its own state replaces this later.
        const QString me = QStringLiteral("me._") + elementId();
        lines << QStringLiteral("el.userData.fhIsActive = function() {")
              << QStringLiteral("\tfor (var p = %1.parent; p; p = p.parent) {").arg(me)
              << QStringLiteral("\t\tif (p.userData && p.userData.fhIsActive) return p.userData.fhIsActive();") << QStringLiteral("\t}")
              << QStringLiteral("\treturn false;") << QStringLiteral("}");
    }
    return lines;
}

bool VrSkinElement::hasActivationActions() const
{
    for (const SkinElementActionSPtr &action : std::as_const(element->actions)) {
        if (action->actionSource == SourceActivate || action->actionSource == SourceDeactivate)
            return true;
    }
    return false;
}

void VrSkinElement::eventHandlerCode()
{
    addLateInitCode({QStringLiteral("me._") + elementId() + QStringLiteral(".userData.setOpacity(") + fixed(element->alpha, 2)
                     + QStringLiteral(");")});
}

void VrSkinElement::activeChangeCode()
{
    if (!hasActivationActions())
        return;
    const QString u = QStringLiteral("me._") + elementId() + QStringLiteral(".userData");
    addChangeNodeCode({QStringLiteral("if (%1.fhLastIsActive!=%1.fhIsActive()) {").arg(u),
                       QStringLiteral("\t%1.fhLastIsActive=%1.fhIsActive();").arg(u), QStringLiteral("\tif (%1.fhIsActive()) {").arg(u),
                       QStringLiteral("\t\tif (%1.fhActivate) %1.fhActivate();").arg(u), QStringLiteral("\t} else {"),
                       QStringLiteral("\t\tif (%1.fhDeactivate) %1.fhDeactivate();").arg(u), QStringLiteral("\t}"), QStringLiteral("}")});
}

int VrSkinElement::borderWidth() const
{
    return 0;
}

QRect VrSkinElement::elementRect() const
{
    const SkinElement *e = element.data();
    return QRect(0, 0, int(e->pixelWidth() + float(e->borderLeftRight())), int(e->pixelHeight() + float(e->borderTopBottom())));
}

VrSceneRect VrSkinElement::sceneRect() const
{
    const SkinElement *e = element.data();
    const SkinElementSPtr parent = e->parentElement();
    const float w = e->pixelWidth();
    const float h = e->pixelHeight();
    // Top-level elements lie on the VR canvas.
    const bool onCanvas = !parent || !parent->parentElement();
    const float pw = onCanvas ? float(VrSkin::canvasWidth) : parent->pixelWidth();
    const float ph = onCanvas ? float(VrSkin::canvasHeight) : parent->pixelHeight();
    const double bl = e->borderLeft();
    const double bt = e->borderTop();
    const float outerW = w + float(e->borderLeftRight());
    const float outerH = h + float(e->borderTopBottom());
    const double xp = e->xPixels();
    const double yp = e->yPixels();
    double bx = 0;
    switch (e->anchor % 3) {
    case 0: bx = xp / 100; break;
    case 1: bx = (xp + (double(pw) * 0.5 - double(outerW) * 0.5)) / 100; break;
    default: bx = double(pw - outerW - float(xp)) / 100; break;
    }
    double by = 0;
    switch (e->anchor / 3) {
    case 0: by = yp / -100; break;
    case 1: by = -((yp + (double(ph) * 0.5 - double(outerH) * 0.5)) / 100); break;
    default: by = -(double(ph - outerH - float(yp)) / 100); break;
    }
    VrSceneRect r;
    r.x = bx + ((bl + double(w) * 0.5) - double(pw) * 0.5) / 100;
    r.y = by + ((bt + double(h) * 0.5) - double(ph) * 0.5) / -100;
    const QRect rect = elementRect();
    r.width = rect.width() / 100.0;
    r.height = rect.height() / 100.0;
    return r;
}
