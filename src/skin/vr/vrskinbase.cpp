#include "vrskinbase.h"

#include "elements/jsskinelement.h"
#include "fhtext.h"
#include "javascriptskin.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "skin.h"
#include "skinelementresizable.h"
#include "vrskin.h"
#include "vrskinelement.h"

QString vrQuoted(const QString &text)
{
    return escapeJavaScript(text);
}

VrSkinBase::VrSkinBase(VrSkin *owner)
    : JavaScriptSkinBase(owner), vrOwner(owner)
{
    isVr = true;
    transitionPropertyNames = {{0, QStringLiteral("posx")},      {1, QStringLiteral("posy")},
                               {2, QStringLiteral("angle")},     {3, QStringLiteral("alpha")},
                               {4, QStringLiteral("scale")},     {5, QStringLiteral("backgroundcolor")},
                               {6, QStringLiteral("bordercolor")}, {7, QStringLiteral("textcolor")}};
}

QStringList VrSkinBase::opacityCode(const SkinElementSPtr &element, double alpha, const QString &reference)
{
    QString target = reference;
    if (target.isEmpty() && element)
        target = QStringLiteral("%1._%2").arg(scopeKind == 2 ? QStringLiteral("skin") : QStringLiteral("me"), element->codeName);
    QStringList lines{QStringLiteral("%1.userData.setOpacity(%2);").arg(target, jsNumber(alpha))};
    if (alpha > 0)
        lines << QStringLiteral("%1.visible=%1.userData.visible?true:false;").arg(target);
    else
        lines << QStringLiteral("%1.visible=false;").arg(target);
    return lines;
}

QStringList VrSkinBase::visibilityCode(const QString &object, bool visible) const
{
    QStringList lines;
    if (visible)
        lines << QStringLiteral("%1.visible=((%1.material && Number(%1.material.opacity)>0) || (!%1.material && Number(%1.userData.opacity)>0))?true:false;")
                     .arg(object);
    else
        lines << QStringLiteral("%1.visible=false;").arg(object);
    lines << QStringLiteral("%1.userData.visible=%2;").arg(object, visible ? QStringLiteral("true") : QStringLiteral("false"));
    return lines;
}

QStringList VrSkinBase::updateTextCode(const QString &elementRef, const JsPlaceholderExpression &expression)
{
    QStringList lines;
    lines << elementRef + QStringLiteral(".userData.fhUpdateText=function(force) {") << QStringLiteral("\tvar params = [];");
    for (const QString &p : expression.parameters)
        lines << QStringLiteral("\tparams.push(player._(String(") + p + QStringLiteral(")));");
    lines << QStringLiteral("\tvar hs = player._(") + expression.translationFormat + QStringLiteral(", params);")
          << QStringLiteral("\tif (hs!=this.fhText || force) {")
          << QStringLiteral("\t\tthis.fhText=") + elementRef + QStringLiteral(".userData.fhStripTags(hs);")
          << QStringLiteral("\t\tthis.fhRenderText();") << QStringLiteral("\t}") << QStringLiteral("}");
    return lines;
}

void VrSkinBase::appendChildCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot, bool skipOwnCode)
{
    assembleSceneGraph(element, scopeRoot, 1, skipOwnCode);
}

void VrSkinBase::assembleSceneGraph(const SkinElementSPtr &element, const SkinElementSPtr &top, int layer, bool skipOwnBlock)
{
    if (!element)
        return;
    if (!skipOwnBlock) {
        elementBlockCode(element);
        mouseHandlerCode(element, top);
        modifierCode(element);
    }
    // A cloner's children are built by its own instance class only.
    if (dynamic_cast<const SkinElementCloner *>(element.data()) && (scopeKind != 2 || element != top))
        return;
    for (const SkinElementSPtr &child : std::as_const(element->children)) {
        if (vrOwner) {
            vrOwner->currentTranslateZ = float(layer * 0.01);
            vrOwner->currentRenderOrder = layer;
        }
        if (child->isNotInHtml5() || child->isCloneTemplate || dynamic_cast<const SkinElementHotspot *>(child.data()))
            continue;
        // A kind without a VR object (a seek bar) leaves out its subtree:
        // no line may address an object that is never made.
        const auto *emitter = dynamic_cast<const VrSkinElement *>(owner ? owner->emitters.value(child, nullptr) : nullptr);
        if (emitter && !emitter->hasObject())
            continue;
        ++layer;
        assembleSceneGraph(child, top, layer, false);
        QString line;
        if (element == top && scopeKind == 0)
            line = QStringLiteral("me.skinGroup.add(me._%1);").arg(child->codeName);
        else if (element == top && scopeKind == 2)
            line = QStringLiteral("me.__obj.add(me._%1);").arg(child->codeName);
        else
            line = QStringLiteral("me._%1.add(me._%2);").arg(element->codeName, child->codeName);
        addInitCode({line});
    }
}

QStringList VrSkinBase::scopeCode()
{
    const SkinSPtr skin = skinModel();
    if (!skin || !skin->root)
        return {};
    scopeKind = 0;
    assembleSceneGraph(skin->root, skin->root, 1, true);
    variablesCode();
    QStringList lines = indentLines(sections.value(JsSection::Init), 1);
    lines << indentLines(sections.value(JsSection::LateInit), 1);
    for (const QString &name : handlerSectionNames()) {
        lines << QStringLiteral("\tplayer.addListener('") + jsLiteralText(name) + QStringLiteral("', function() {");
        lines << indentLines(sections.value(name), 2);
        lines << QStringLiteral("\t});");
    }
    return lines;
}

QStringList VrSkinBase::classBody() const
{
    QStringList lines = indentLines(sections.value(JsSection::Init), 1);
    lines << indentLines(sections.value(JsSection::LateInit), 1);
    for (const QString &name : handlerSectionNames()) {
        lines << QStringLiteral("\tme.fhEvent_") + name + QStringLiteral("=function() {");
        lines << indentLines(sections.value(name), 2);
        lines << QStringLiteral("\t};");
    }
    return lines;
}
