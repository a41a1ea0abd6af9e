/*
 * Writes the JavaScript that shows and drives skin elements as three.js objects: the scene tree,
 * actions, script animations, view modifiers and logic blocks. assembleSceneGraph walks the
 * element tree and fills named code sections, which scopeCode and classBody then print as indented
 * script, so the sections must be filled before they are read. Most other methods return script
 * lines that a caller splices into a handler. Animated changes share one protocol: the destination
 * goes into transitionValue_<name> on a holder element, and the interval emitted by transitionCode
 * reads it from there. Skin pixels become scene units through a division by 100, and downward skin
 * offsets are subtracted because y points up in the scene.
 */
#include "vrskinbase.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "jsformat.h"
#include "jsplaceholderexpression.h"
#include "jsskinelement.h"
#include "skin.h"
#include "skinelementabstractrectangle.h"
#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementexternal.h"
#include "skinelementhotspot.h"
#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"
#include "skinelementmodifier.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"
#include "vrskin.h"
#include "vrskinelement.h"

#include <algorithm>

// Gives the escaped text without quotes around it. The caller has to supply them, as the
// findElements line in actionCode does for the same kind of text.
QString vrQuoted(const QString &text)
{
    return escapeJavaScript(text);
}

VrSkinBase::VrSkinBase(VrSkin *owner)
    : JavaScriptSkinBase(owner), vrOwner(owner)
{
    isVr = true;
    // The numbers are the property ids handed to transitionCode and have to match the cases of its
    // switch. The names serve twice in the script: as the property mark of a running transition
    // and as the ending of transitionValue_<name>. An id that is not in this map makes
    // transitionCode return no lines.
    transitionPropertyNames = {{0, QStringLiteral("posx")},      {1, QStringLiteral("posy")},
                               {2, QStringLiteral("angle")},     {3, QStringLiteral("alpha")},
                               {4, QStringLiteral("scale")},     {5, QStringLiteral("backgroundcolor")},
                               {6, QStringLiteral("bordercolor")}, {7, QStringLiteral("textcolor")}};
}

// Sets the opacity and then brings the object's visible flag in line with it. Without a reference
// the target is built from the element's code name, under "skin" in scope kind 2 and under "me"
// otherwise, so a null element needs a reference.
QStringList VrSkinBase::opacityCode(const SkinElementSPtr &element, double alpha, const QString &reference)
{
    QString target = reference;
    if (target.isEmpty() && element)
        target = QStringLiteral("%1._%2").arg(scopeKind == 2 ? QStringLiteral("skin") : QStringLiteral("me"), element->codeName);
    QStringList lines{QStringLiteral("%1.userData.setOpacity(%2);").arg(target, jsNumber(alpha))};
    // userData.visible is the visibility the skin asks for, while visible is what three.js draws.
    // An alpha of 0 hides the object but leaves the request alone, so a later alpha of 0.5 shows
    // it again if it was meant to be seen, and keeps it hidden if it was not.
    if (alpha > 0)
        lines << QStringLiteral("%1.visible=%1.userData.visible?true:false;").arg(target);
    else
        lines << QStringLiteral("%1.visible=false;").arg(target);
    return lines;
}

// The counterpart of opacityCode: records the request in userData.visible and draws the object if
// its opacity is above 0. The opacity comes from the material, or from userData for an object
// without one. Showing an object at opacity 0 thus leaves visible false and userData.visible true,
// which is what opacityCode later looks at when the alpha rises.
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

// Emits the definition of the object's fhUpdateText function, not a call to it; callers add the
// call themselves. Each parameter is translated on its own before the translated format takes them
// in. The body works on "this", so it has to be called as a method of userData.
QStringList VrSkinBase::updateTextCode(const QString &elementRef, const JsPlaceholderExpression &expression)
{
    QStringList lines;
    lines << elementRef + QStringLiteral(".userData.fhUpdateText=function(force) {") << QStringLiteral("\tvar params = [];");
    for (const QString &p : expression.parameters)
        lines << QStringLiteral("\tparams.push(player._(String(") + p + QStringLiteral(")));");
    // An unchanged text is not rendered again unless force is set. The colour changes in
    // transitionCode and logicValueBranch pass true for this reason: the string stays the same
    // there while its look has changed.
    lines << QStringLiteral("\tvar hs = player._(") + expression.translationFormat + QStringLiteral(", params);")
          << QStringLiteral("\tif (hs!=this.fhText || force) {")
          << QStringLiteral("\t\tthis.fhText=") + elementRef + QStringLiteral(".userData.fhStripTags(hs);")
          << QStringLiteral("\t\tthis.fhRenderText();") << QStringLiteral("\t}") << QStringLiteral("}");
    return lines;
}

// Enters the walk at layer 1, the same start that scopeCode uses, so depth values in a separately
// built subtree count up from the same base.
void VrSkinBase::appendChildCode(const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot, bool skipOwnCode)
{
    assembleSceneGraph(element, scopeRoot, 1, skipOwnCode);
}

// Walks the tree depth first. An element's own block comes first, then its mouse handlers and
// modifiers, then its children. With skipOwnBlock only the children are built, as scopeCode asks
// for the root. A null element ends the walk at once.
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
        // The depth and order values are set before the recursion, so they stand while the child
        // writes its own block, and deeper calls overwrite them afterwards. With layer 1 the first
        // child gets 0.01 and order 1. Its own first child and its next sibling both get 0.02 and
        // order 2, because layer is passed by value.
        if (vrOwner) {
            vrOwner->currentTranslateZ = float(layer * 0.01);
            vrOwner->currentRenderOrder = layer;
        }
        // These children are skipped before the layer is raised, so they use up no depth step and
        // their whole subtree stays out of the script.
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
        // Direct children of the top hang on the scope's own holder: skinGroup in scope kind 0 and
        // __obj in kind 2. In other cases the parent's object me._<name> takes the child.
        if (element == top && scopeKind == 0)
            line = QStringLiteral("me.skinGroup.add(me._%1);").arg(child->codeName);
        else if (element == top && scopeKind == 2)
            line = QStringLiteral("me.__obj.add(me._%1);").arg(child->codeName);
        else
            line = QStringLiteral("me._%1.add(me._%2);").arg(element->codeName, child->codeName);
        // Comes after the recursion, so the add line follows what the child's subtree has put into
        // the init section. Placed earlier, it could name an object that the script has not made
        // yet.
        addInitCode({line});
    }
}

// Builds the script of the whole skin: runs the walk from the root, then prints the init code, the
// late init code and one player listener for each handler section. Without a skin or a root
// element the result is empty.
QStringList VrSkinBase::scopeCode()
{
    const SkinSPtr skin = skinModel();
    if (!skin || !skin->root)
        return {};
    // Has to be set before the walk, since assembleSceneGraph and opacityCode choose their script
    // names by it.
    scopeKind = 0;
    assembleSceneGraph(skin->root, skin->root, 1, true);
    variablesCode();
    QStringList lines = indentLines(sections.value(JsSection::Init), 1);
    lines << indentLines(sections.value(JsSection::LateInit), 1);
    for (const QString &name : handlerSectionNames()) {
        // The event name stands between single quotes in the script and is therefore escaped as
        // literal text. In classBody the same name becomes part of an identifier instead.
        lines << QStringLiteral("\tplayer.addListener('") + jsLiteralText(name) + QStringLiteral("', function() {");
        lines << indentLines(sections.value(name), 2);
        lines << QStringLiteral("\t});");
    }
    return lines;
}

// Prints the same sections as scopeCode, but turns the handler sections into methods named
// me.fhEvent_<name> instead of registering listeners. It does not run the walk, so the caller must
// have filled the sections before.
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

// Element, media and value actions of VR elements. The target is found and
// addressed as the skin script does it (actionContext); the statements work
// on three.js objects: positions in scene units, angles as rotations about
// z, and animated changes through the script transitions, whose destination
// the action's own element holds.

namespace {

bool isVideo(const SkinElementSPtr &element)
{
    return dynamic_cast<const SkinElementVideo *>(element.data()) != nullptr;
}

// False for elements that are not videos and for a null element, so callers need no kind check of
// their own.
bool unloadsOnHide(const SkinElementSPtr &element)
{
    const auto *video = dynamic_cast<const SkinElementVideo *>(element.data());
    return video && video->unloadOnHide;
}

// Tests a script expression, not a bare URL. An expression that already calls getBasePath() must
// not get basePath in front, or the path would be there twice.
bool isUrlUnchanged(const QString &expression)
{
    return isAbsoluteUrlExpression(expression) || expression.contains(QLatin1String("getBasePath()"));
}

} // namespace

// Puts together the script of one action. vrActionTypeCode splits it in two: pre runs once and
// reads or flips a toggle's state, lines does the work on a target. For a single target they are
// simply joined; for a pattern the work is wrapped in a loop over the matches.
QStringList VrSkinBase::actionCode(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot)
{
    if (!action || !element)
        return {};
    const JsActionContext c = actionContext(action, element, scopeRoot);
    const int type = action->actionType;
    const bool media = isMediaActionType(type);
    QStringList pre;
    QStringList lines;
    // Media actions address the player by an expression and go ahead without a target element.
    // Other actions need both a script reference and an element.
    if ((!c.targetReference.isEmpty() && c.target) || media)
        vrActionTypeCode(c, pre, lines);

    const QString &raw = action->actionTarget;
    if (c.pattern && !media) {
        // Even for a pattern one element is needed, since the kind checks and the designed values
        // in vrActionTypeCode are taken from c.target and then hold for all matches. Without one,
        // no code comes out.
        if (!c.target)
            return {};
        // The first character of the target only marks the kind of pattern and is cut off. It
        // decides the second argument: false for a percent sign, true for other marks.
        QStringList result{QStringLiteral("var list=me.findElements(\"%1\",%2);")
                               .arg(escapeJavaScript(raw.mid(1)),
                                    raw.startsWith(QLatin1Char('%')) ? QStringLiteral("false") : QStringLiteral("true"))};
        // A toggle reads its flag from the first match; every match follows it.
        if (!pre.isEmpty())
            result << QStringLiteral("if (list.length>0) {") << QStringLiteral("\tvar e=list[0];") << indentLines(pre, 1) << QStringLiteral("}");
        // pop() takes the matches from the end, so list[0], which supplied the flag, is handled
        // last. The loop variable is called e, the name by which the spliced statements have to
        // reach the match.
        result << QStringLiteral("while(list.length>0) {") << QStringLiteral("\tvar e=list.pop();") << indentLines(lines, 1)
               << QStringLiteral("}");
        return result;
    }
    return pre + lines;
}

// Turns one action into script lines, chosen by the action type. The toggles put the reading of
// their state into pre, so that several matches act on one common flag; the rest goes to lines. A
// type without a case adds nothing.
void VrSkinBase::vrActionTypeCode(const JsActionContext &c, QStringList &pre, QStringList &lines)
{
    const SkinElementActionSPtr &a = c.action;
    const int type = a->actionType;
    const QString &e = c.targetReference;
    const QString h = c.owner->codeName;
    const SkinElementSPtr &target = c.target;
    // A time of -1 means that none was set and gives the default of 1000 ms. A time of 0 is kept
    // as it is.
    const int duration = a->actionTransitionTime == -1 ? 1000 : a->actionTransitionTime;
    const auto transition = [&](int property) {
        return transitionCode(c.owner, property, a->actionTransitionTimingFunction, duration, a->actionTransitionDelay, target, e);
    };
    // The destination is stored on the action's owner, while the interval runs on the target. The
    // transition lambda passes the same owner as holder, so both sides arrive at the same
    // transitionValue_ name.
    const auto destination = [&](const QString &name, const QString &value) {
        return QStringLiteral("me._%1.userData.transitionValue_%2 = %3;").arg(h, name, value);
    };
    const QString &s = c.x;
    const QString &r = c.y;
    const bool hasPosition = !s.isEmpty() && !r.isEmpty();
    // Without a place (a one-item value naming no element) there is no
    // statement that could be completed.
    if (type >= 16 && type <= 20 && !hasPosition)
        return;
    // Emits an animated move to an offset from the designed place. The stored value is the
    // distance still to go in pixels, not the place, because transitionCode adds it to the start
    // position. Example: designed x 1, no scale offset, dx 50 and a current x of 1.2 give (1 + 0.5
    // - 1.2) * 100 = 30, which ends at 1.5. dy brings its own sign.
    const auto changePosition = [&](const QString &dx, const QString &dy) {
        QStringList l;
        l << destination(QStringLiteral("posx"), QStringLiteral("((%1.userData.x + %1.userData.curScaleOffX + (%2 / 100.0)) - %1.position.x) * 100.0").arg(e, dx))
          << transition(0)
          << destination(QStringLiteral("posy"), QStringLiteral("((%1.userData.y + %1.userData.curScaleOffY %2) - %1.position.y) * 100.0").arg(e, dy))
          << transition(1);
        return l;
    };
    // Works out the new offset from the designed place in pixels: the offset the object has now
    // plus the step. With designed x 1, a current x of 1.2 and a step of 30, deltaX is 120 + 30 -
    // 100 = 50. The y step is subtracted since the scene's y axis points up.
    const auto relativeLines = [&]() {
        QStringList l{QStringLiteral("var deltaX = (%1.position.x * 100.0) + %2 - (%1.userData.x * 100.0);").arg(e, s),
                      QStringLiteral("var deltaY = (%1.position.y * 100.0) - %2 - (%1.userData.y * 100.0);").arg(e, r)};
        if (c.parts.size() >= 4) {
            // Takes off the first and last character when a whole number lies between them, so a
            // wrapped 120 goes into the comparison as plain 120. Other expressions stay as they
            // are, as does an item of one character. The items have to arrive wrapped: a bare 1234
            // would shrink to 23.
            const auto limit = [](const QString &item) {
                const QString inner = item.size() >= 2 ? item.mid(1, item.size() - 2) : QString();
                bool ok = false;
                inner.toInt(&ok);
                return ok ? inner : item;
            };
            const QString lx = limit(c.parts.at(2));
            if (!lx.isEmpty())
                l << QStringLiteral("if (%1 > 0) {").arg(s) << QStringLiteral("\tif (deltaX > %1) deltaX = %1;").arg(lx) << QStringLiteral("} else {")
                  << QStringLiteral("\tif (deltaX < %1) deltaX = %1;").arg(lx) << QStringLiteral("}");
            const QString ly = limit(c.parts.at(3));
            if (!ly.isEmpty())
                l << QStringLiteral("if (%1 > 0) {").arg(r) << QStringLiteral("\tif (deltaY < -%1) deltaY = -%1;").arg(ly) << QStringLiteral("} else {")
                  << QStringLiteral("\tif (deltaY > -%1) deltaY = -%1;").arg(ly) << QStringLiteral("}");
        }
        return l;
    };
    double sx = c.scaleX;
    double sy = c.scaleY;
    // An action without a value scales back to 1 in both directions, whatever the context holds.
    if (a->actionValue.isEmpty())
        sx = sy = 1;
    const QString scaleValue = QStringLiteral("{x: %1, y: %2, z: 1.0}");
    const QString u = c.targetExpression;
    const QString v = c.valueExpression;

    switch (type) {
    case 16:
        // Computed from the designed place in userData and not from the current position, so
        // running the action again changes nothing. curScaleOffX is added back because the shift
        // made by applyScaleOffsetCode would otherwise be lost.
        lines << QStringLiteral("%1.position.x = %1.userData.x + %1.userData.curScaleOffX + (%2 / 100.0);").arg(e, s)
              << QStringLiteral("%1.position.y = %1.userData.y + %1.userData.curScaleOffY - (%2 / 100.0);").arg(e, r);
        break;
    case 17:
        lines << changePosition(s, QStringLiteral("- (%1 / 100.0)").arg(r));
        break;
    case 18:
        // On the first run the property is undefined, which counts as false, so the toggle starts
        // with the move away from the designed place. Each match stores !flag at the end instead
        // of flipping its own state, so all matches of a pattern end up in the same state.
        pre << QStringLiteral("var flag=%1.userData.fhPositonActive;").arg(e);
        lines << QStringLiteral("if (flag) {")
              << destination(QStringLiteral("posx"), QStringLiteral("((%1.userData.x + %1.userData.curScaleOffX) - %1.position.x) * 100.0").arg(e))
              << transition(0)
              << destination(QStringLiteral("posy"), QStringLiteral("((%1.userData.y + %1.userData.curScaleOffY) - %1.position.y) * 100.0").arg(e))
              << transition(1) << QStringLiteral("} else {") << changePosition(s, QStringLiteral("- (%1 / 100.0)").arg(r)) << QStringLiteral("}")
              << QStringLiteral("%1.userData.fhPositonActive=!flag;").arg(e);
        break;
    case 19:
        // Like the absolute move, this starts from the designed place, because deltaX and deltaY
        // already contain the offset the object had.
        lines << relativeLines() << QStringLiteral("%1.position.x = %1.userData.x + %1.userData.curScaleOffX + (deltaX / 100.0);").arg(e)
              << QStringLiteral("%1.position.y = %1.userData.y + %1.userData.curScaleOffY + (deltaY / 100.0);").arg(e);
        break;
    case 20:
        lines << relativeLines()
              << destination(QStringLiteral("posx"), QStringLiteral("((%1.userData.x + %1.userData.curScaleOffX + (deltaX / 100.0)) - %1.position.x) * 100.0").arg(e))
              << transition(0)
              << destination(QStringLiteral("posy"), QStringLiteral("((%1.userData.y + %1.userData.curScaleOffY + (deltaY / 100.0)) - %1.position.y) * 100.0").arg(e))
              << transition(1);
        break;
    case 22:
        // rotateZ turns by an amount and does not set an angle, so the current rotation is taken
        // off. At -30 degrees with a value of 90 it turns by -90 + 30 = -60 and ends at -90. The
        // minus sign makes positive skin angles run clockwise.
        lines << QStringLiteral("%1.rotateZ(-THREE.Math.degToRad(%2) - %1.rotation.z);").arg(e, v) << QStringLiteral("%1.userData.angle = %2;").arg(e, v);
        break;
    case 23:
        // The destination stays in the skin's degrees; transitionCode turns it into negative
        // radians at each step.
        lines << destination(QStringLiteral("angle"), v) << transition(2);
        break;
    case 24:
        // With the flag set the element goes back to its designed angle, otherwise to the action's
        // value. The scale and opacity toggles below follow the same scheme with flags of their
        // own.
        pre << QStringLiteral("var flag=%1.fhAngleActive;").arg(e);
        lines << QStringLiteral("if (flag) {") << destination(QStringLiteral("angle"), jsNumber(target->angle)) << transition(2)
              << QStringLiteral("} else {") << destination(QStringLiteral("angle"), v) << transition(2) << QStringLiteral("}")
              << QStringLiteral("%1.fhAngleActive=!flag;").arg(e);
        break;
    case 28:
        // The offset lines read the object's scale, so they have to come after scale.set. In the
        // other order they would compute the shift from the old scale.
        lines << QStringLiteral("%1.scale.set(%2, %3, 1.0);").arg(e, jsNumber(sx), jsNumber(sy)) << applyScaleOffsetCode(target, e);
        break;
    case 29:
        lines << destination(QStringLiteral("scale"), scaleValue.arg(jsNumber(sx), jsNumber(sy))) << transition(4);
        break;
    case 30:
        pre << QStringLiteral("var flag=%1.fhScaleActive;").arg(e);
        lines << QStringLiteral("if (flag) {") << destination(QStringLiteral("scale"), scaleValue.arg(jsNumber(target->scaleX), jsNumber(target->scaleY)))
              << transition(4) << QStringLiteral("} else {") << destination(QStringLiteral("scale"), scaleValue.arg(jsNumber(sx), jsNumber(sy)))
              << transition(4) << QStringLiteral("}") << QStringLiteral("%1.fhScaleActive=!flag;").arg(e);
        break;
    case 31:
        // The target as this scope reaches it: inside a clone instance the
        // scope's own default ("skin._") would miss an element of the clone.
        lines << opacityCode(target, c.alpha, e);
        break;
    case 32:
        lines << destination(QStringLiteral("alpha"), jsNumber(c.alpha)) << transition(3);
        break;
    case 33:
        pre << QStringLiteral("var flag=%1.fhOpacitiyActive;").arg(e);
        lines << QStringLiteral("if (flag) {") << destination(QStringLiteral("alpha"), jsNumber(target->alpha)) << transition(3)
              << QStringLiteral("} else {") << destination(QStringLiteral("alpha"), jsNumber(c.alpha)) << transition(3) << QStringLiteral("}")
              << QStringLiteral("%1.fhOpacitiyActive=!flag;").arg(e);
        break;
    case 34:
        // For a video that unloads on hiding, the media call comes ahead of the lines that hide
        // the object. Other elements are just hidden.
        if (unloadsOnHide(target))
            lines << QStringLiteral("%1.userData.fhInitMedia('');").arg(e);
        lines << visibilityCode(e, false);
        break;
    case 35:
        // A video whose source has not been loaded yet gets it here, before the object is shown.
        if (isVideo(target))
            lines << QStringLiteral("if (%1.userData.fhVideoNotLoaded) {").arg(e)
                  << QStringLiteral("\t%1.userData.fhInitMedia(%1.userData.fhVideoSource);").arg(e) << QStringLiteral("}");
        lines << visibilityCode(e, true);
        break;
    case 43:
        // Here the state is flipped first and the flag read afterwards, so flag is the new state.
        // In the other toggles it is the old one.
        pre << QStringLiteral("%1.userData.visible = !%1.userData.visible;").arg(e) << QStringLiteral("var flag=%1.userData.visible;").arg(e);
        if (isVideo(target)) {
            lines << QStringLiteral("if (%1.userData.fhVideoNotLoaded) {").arg(e)
                  << QStringLiteral("\t%1.userData.fhInitMedia(%1.userData.fhVideoSource);").arg(e) << QStringLiteral("}");
            if (unloadsOnHide(target))
                lines << QStringLiteral("else {") << QStringLiteral("\t%1.userData.fhInitMedia('');").arg(e) << QStringLiteral("}");
        }
        lines << QStringLiteral("%1.visible=(flag && ((%1.material && Number(%1.material.opacity)>0) || (!%1.material && Number(%1.userData.opacity)>0)))?true:false;")
                     .arg(e);
        break;
    case 44:
        // call() makes the object "this" in its handler. An element without a click handler is
        // passed over.
        lines << QStringLiteral("if (%1.userData.onclick) %1.userData.onclick.call(%1);").arg(e);
        break;
    case 45:
        vrSetValueCode(c, lines);
        break;
    case 46: lines << QStringLiteral("player.playSound(%1,%2);").arg(u, v); break;
    case 47: lines << QStringLiteral("player.stopSound(%1);").arg(u); break;
    case 48: lines << QStringLiteral("player.pauseSound(%1);").arg(u); break;
    case 49: lines << QStringLiteral("player.playPauseSound(%1,%2);").arg(u, v); break;
    case 63: lines << QStringLiteral("player.playStopSound(%1,%2);").arg(u, v); break;
    case 50: lines << QStringLiteral("player.activateSound(%1,%2);").arg(u, v); break;
    case 51:
        // The sign is written as an operator and the number as its absolute value: -5 becomes "-
        // 5". A value of 0 gives "- 0" and leaves the time where it is.
        lines << QStringLiteral("player.soundSetTime(%1, player.soundGetTime(%1) %2 %3);")
                     .arg(u, c.valueNumber > 0 ? QStringLiteral("+") : QStringLiteral("-"), jsNumber(std::abs(c.valueNumber)));
        break;
    // Passes the raw transition time on, so a -1 reaches the player as it is; the 1000 ms default
    // from above does not apply here.
    case 52: lines << QStringLiteral("player.setMediaVisibility(%1,%2,%3);").arg(u, v).arg(a->actionTransitionTime); break;
    case 53: lines << QStringLiteral("player.soundSetPlaybackRate(%1, %2);").arg(u, jsNumber(c.valueNumber)); break;
    case 90: lines << QStringLiteral("player.startAutoplayMedia();"); break;
    case 75:
        // In VR a cloner of one row or column pages instead: forwards or back by the sign of the offset.
        if (dynamic_cast<const SkinElementCloner *>(target.data()) && hasPosition)
            lines << QStringLiteral("if (%1.userData.fhGoUp) {").arg(e) << QStringLiteral("\tvar step = (%1) + (%2);").arg(s, r)
                  << QStringLiteral("\tif (step > 0) %1.userData.fhGoUp();").arg(e)
                  << QStringLiteral("\telse if (step < 0) %1.userData.fhGoDown();").arg(e) << QStringLiteral("}");
        break;
    default:
        break; // no meaning in VR: scrolling (but for paging a cloner), sizes, stacking, maps, adding and removing elements
    }
}

// What setting a value means depends on the kind of the target: a URL, a list of cloner items, a
// timer's time-out or a video source. A target that matches none of these is treated as a text.
void VrSkinBase::vrSetValueCode(const JsActionContext &c, QStringList &lines)
{
    const QString &e = c.targetReference;
    const QString &v = c.valueExpression;
    const SkinElement *t = c.target.data();
    if (dynamic_cast<const SkinElementExternal *>(t)) {
        if (isUrlUnchanged(v))
            lines << QStringLiteral("%1.userData.fhSetUrl(%2);").arg(e, v);
        else
            lines << QStringLiteral("%1.userData.fhSetUrl(basePath + %2);").arg(e, v);
    } else if (dynamic_cast<const SkinElementCloner *>(t)) {
        lines << QStringLiteral("%1.fhText=%2;").arg(e, v);
        // Empty gets a branch of its own because split(',') on an empty text gives a list with one
        // blank item, not an empty list. A literal empty value is settled here; for other
        // expressions the script tests at run time.
        if (v == QLatin1String("\"\""))
            lines << QStringLiteral("%1.userData.fhUpdate([]);").arg(e);
        else
            lines << QStringLiteral("if (%1.fhText=='') {").arg(e) << QStringLiteral("\t%1.userData.fhUpdate([]);").arg(e) << QStringLiteral("} else {")
                  << QStringLiteral("\t%1.userData.fhUpdate(%1.fhText.split(','));").arg(e) << QStringLiteral("}");
    } else if (dynamic_cast<const SkinElementTimer *>(t)) {
        // The value is in seconds and the script keeps milliseconds, so 2.5 becomes 2500. Setting
        // the timestamp to the current time makes the new time-out count from now.
        lines << QStringLiteral("%1.userData.fhTimeout=Number(%2) * 1000.0;").arg(e, v)
              << QStringLiteral("%1.userData.fhTimestamp=skin.fhCurrentTime;").arg(e);
    } else if (dynamic_cast<const SkinElementVideo *>(t)) {
        lines << QStringLiteral("%1.userData.fhInitMedia(%2);").arg(e, v);
    } else {
        // Setting a text replaces the object's fhUpdateText function with one built from the new
        // expression and then calls it. As force is not passed, a text that comes out the same is
        // not rendered again.
        lines << indentLines(updateTextCode(e, c.valueRecord), 1) << QStringLiteral("%1.userData.fhUpdateText();").arg(e);
    }
}

// Script animations of VR objects: three.js objects have no CSS, so an
// animated change runs as a 20 ms interval that eases one property from
// where it stands to the destination its value holder keeps. Also the
// scale-offset lines that keep a scaled object anchored at its centre
// setting, and the modifiers that follow the view on every timer tick.

namespace {

// The eased progress `tfval` from `percentDone` for a timing function; an
// unknown one runs linearly.
QString timingExpression(int timing)
{
    switch (timing) {
    case 0: return QStringLiteral("-(Math.cos(Math.PI * percentDone) - 1) / 2");
    case 2: return QStringLiteral("1 - Math.cos((percentDone * Math.PI) / 2)");
    case 3: return QStringLiteral("Math.sin((percentDone * Math.PI) / 2)");
    case 4: return QStringLiteral("percentDone < 0.5 ? 4 * percentDone * percentDone * percentDone : 1 - Math.pow(-2 * percentDone + 2, 3) / 2");
    // Stays at the start for the whole time and jumps at the end. The exact comparison with 1.0
    // works because transitionCode limits percentDone to 1.0 with Math.min.
    case 5: return QStringLiteral("percentDone == 1.0 ? 1.0 : 0.0");
    default: return QStringLiteral("percentDone");
    }
}

bool isText(const SkinElementSPtr &element)
{
    return element && element->kind() == SkinKind::Text;
}

} // namespace

// Computes how far an object must shift so that its anchor stays in place when it is scaled, as
// three.js scales about the object's origin. center counts through a 3 by 3 grid: the remainder of
// 3 is the column, the quotient the row. For a null element, and for the middle column or row, the
// offset stays 0.
QStringList VrSkinBase::scaleOffsetCode(const SkinElementSPtr &element, const QString &expression) const
{
    QStringList lines{QStringLiteral("var scaleOffX = 0;"), QStringLiteral("var scaleOffY = 0;")};
    if (!element)
        return lines;
    const QString &e = expression;
    switch (element->center % 3) {
    case 0:
        // Dividing by 200 takes half the lost width and turns pixels into scene units. With width
        // 200 and scale 0.5 this gives -(200 - 100) / 200 = -0.5. The half width shrinks from 1 to
        // 0.5, so the left edge stays at -1.
        lines << QStringLiteral("scaleOffX = -(%1.userData.width - %1.userData.width * %1.scale.x) / 200.0;").arg(e);
        break;
    case 2:
        lines << QStringLiteral("scaleOffX = (%1.userData.width - %1.userData.width * %1.scale.x) / 200.0;").arg(e);
        break;
    default:
        break;
    }
    // The signs are the reverse of the columns': the top row shifts a smaller object up, which is
    // positive in the scene, and the bottom row shifts it down.
    switch (element->center / 3) {
    case 0:
        lines << QStringLiteral("scaleOffY = (%1.userData.height - %1.userData.height * %1.scale.y) / 200.0;").arg(e);
        break;
    case 2:
        lines << QStringLiteral("scaleOffY = -(%1.userData.height - %1.userData.height * %1.scale.y) / 200.0;").arg(e);
        break;
    default:
        break;
    }
    return lines;
}

// Takes the old offset out of the position before adding the new one, so repeated calls do not add
// up. With x at 1.2, an old offset of 0.2 and a new one of 0.5, x goes to 1.0 and then 1.5. The
// new offset is remembered for the next call and for the position code of the actions. The
// object's scale must be set before these lines run.
QStringList VrSkinBase::applyScaleOffsetCode(const SkinElementSPtr &element, const QString &expression) const
{
    const QString &e = expression;
    return scaleOffsetCode(element, e)
        + QStringList{QStringLiteral("%1.position.x = (%1.position.x - %1.userData.curScaleOffX) + scaleOffX;").arg(e),
                      QStringLiteral("%1.userData.curScaleOffX = scaleOffX;").arg(e),
                      QStringLiteral("%1.position.y = (%1.position.y - %1.userData.curScaleOffY) + scaleOffY;").arg(e),
                      QStringLiteral("%1.userData.curScaleOffY = scaleOffY;").arg(e)};
}

// Emits one eased change of one property. The block ends a running transition of that property,
// records the start value, and starts an interval that removes itself when done. holder keeps the
// destination, expression names the object that moves, and animated supplies its kind and anchor.
// A null holder or unknown property gives no lines.
QStringList VrSkinBase::transitionCode(const SkinElementSPtr &holder, int property, int timing, int duration, int delay,
                                       const SkinElementSPtr &animated, const QString &expression) const
{
    if (!holder || !transitionPropertyNames.contains(property))
        return {};
    const QString n = transitionPropertyNames.value(property);
    const QString &el = expression;
    const QString t = QStringLiteral("transition_") + n;
    const QString v = QStringLiteral("me._%1.userData.transitionValue_%2").arg(holder->codeName, n);
    const bool text = isText(animated);

    // Its own braces keep the record variable local, so two blocks of one
    // property in one handler do not clash.
    QStringList lines{QStringLiteral("{")};
    QStringList body;
    // Two intervals on one property would write against each other, so the older one is stopped
    // first. The loop can leave after one hit, since each start clears its predecessor and so at
    // most one is listed for a property. The new change sets out from wherever the old one had got
    // to.
    body << QStringLiteral("for (var i = 0; i < %1.userData.transitions.length; i++) {").arg(el)
         << QStringLiteral("\tif (%1.userData.transitions[i].property == '%2') {").arg(el, n)
         << QStringLiteral("\t\tclearInterval(%1.userData.transitions[i].interval);").arg(el)
         << QStringLiteral("\t\t%1.userData.transitions.splice(i, 1);").arg(el) << QStringLiteral("\t\tbreak;")
         << QStringLiteral("\t}") << QStringLiteral("}");
    body << QStringLiteral("let %1 = {};").arg(t) << QStringLiteral("%1.property = '%2';").arg(t, n)
         << QStringLiteral("%1.startTime = Date.now();").arg(t);
    QStringList step;
    // Adds the steps that blend a colour channel by channel and its alpha separately. The start
    // record must have two fields, named by start and by start with "Alpha" appended, which the
    // colour cases below write into body. The destination must be an object with color and alpha.
    const auto colourStep = [&](const QString &start, const QString &setColor, const QString &setAlpha) {
        step << QStringLiteral("let deltaRed = %1.color.r - %2.%3.r;").arg(v, t, start)
             << QStringLiteral("let newRed = %1.%2.r + deltaRed * tfval;").arg(t, start)
             << QStringLiteral("let deltaGreen = %1.color.g - %2.%3.g;").arg(v, t, start)
             << QStringLiteral("let newGreen = %1.%2.g + deltaGreen * tfval;").arg(t, start)
             << QStringLiteral("let deltaBlue = %1.color.b - %2.%3.b;").arg(v, t, start)
             << QStringLiteral("let newBlue = %1.%2.b + deltaBlue * tfval;").arg(t, start)
             << QStringLiteral("%1.userData.%2(new THREE.Color(newRed, newGreen, newBlue));").arg(el, setColor)
             << QStringLiteral("let deltaAlpha = %1.alpha - %2.%3Alpha;").arg(v, t, start)
             << QStringLiteral("%1.userData.%2(%3.%4Alpha + deltaAlpha * tfval);").arg(el, setAlpha, t, start);
    };
    // Each case puts the reading of the start value into body, which runs once, and the eased
    // assignment into step, which runs at each tick. For the two positions the destination is a
    // distance in pixels: 30 at half progress adds 0.15. For the other properties it is the final
    // value.
    switch (property) {
    case 0:
        body << QStringLiteral("%1.startX = %2.position.x;").arg(t, el);
        step << QStringLiteral("%1.position.x = %2.startX + (%3 / 100.0) * tfval;").arg(el, t, v);
        break;
    case 1:
        body << QStringLiteral("%1.startY = %2.position.y;").arg(t, el);
        step << QStringLiteral("%1.position.y = %2.startY + (%3 / 100.0) * tfval;").arg(el, t, v);
        break;
    case 2:
        body << QStringLiteral("%1.startAngle = %2.rotation.z;").arg(t, el);
        // The stored degrees are turned into negative radians here. From a start of 0 towards 90,
        // half progress gives about -0.785, which is 45 degrees clockwise.
        step << QStringLiteral("%1.rotation.z = %2.startAngle + (-THREE.Math.degToRad(%3) - %2.startAngle) * tfval;").arg(el, t, v);
        break;
    case 3:
        // An object without a material keeps its opacity in userData, so the start value is read
        // from whichever of the two exists.
        body << QStringLiteral("%1.startAlpha = %2.material ? %2.material.opacity : %2.userData.opacity;").arg(t, el);
        step << QStringLiteral("%1.userData.setOpacity(%2.startAlpha + (%3 - %2.startAlpha) * tfval);").arg(el, t, v);
        break;
    case 4:
        // clone() is needed because scale.set below changes the very same vector. Without a copy
        // the start value would move along with the animation and the easing would go wrong.
        body << QStringLiteral("%1.startScale = %2.scale.clone();").arg(t, el);
        step << QStringLiteral("%1.scale.set(%2.startScale.x + (%3.x - %2.startScale.x) * tfval, %2.startScale.y + (%3.y - %2.startScale.y) * tfval, 1.0);")
                    .arg(el, t, v)
             << applyScaleOffsetCode(animated, el);
        break;
    case 5:
        // A text keeps its background colour in userData, while other objects carry it in their
        // material.
        body << QStringLiteral("%1.startBackgroundColor = %2;").arg(t, text ? el + QStringLiteral(".userData.backgroundColor") : el + QStringLiteral(".material.color"))
             << QStringLiteral("%1.startBackgroundColorAlpha = %2.userData.backgroundColorAlpha;").arg(t, el);
        colourStep(QStringLiteral("startBackgroundColor"), QStringLiteral("setBackgroundColor"), QStringLiteral("setBackgroundColorAlpha"));
        if (text)
            step << QStringLiteral("%1.userData.fhUpdateText(true);").arg(el);
        break;
    case 6:
        body << QStringLiteral("%1.startBorderColor = %2.userData.border.material.color;").arg(t, el)
             << QStringLiteral("%1.startBorderColorAlpha = %2.userData.borderColorAlpha;").arg(t, el);
        colourStep(QStringLiteral("startBorderColor"), QStringLiteral("setBorderColor"), QStringLiteral("setBorderColorAlpha"));
        break;
    case 7:
        body << QStringLiteral("%1.startTextColor = %2.userData.textColor;").arg(t, el)
             << QStringLiteral("%1.startTextColorAlpha = %2.userData.textColorAlpha;").arg(t, el);
        colourStep(QStringLiteral("startTextColor"), QStringLiteral("setTextColor"), QStringLiteral("setTextColorAlpha"));
        step << QStringLiteral("%1.userData.fhUpdateText(true);").arg(el);
        break;
    default:
        return {};
    }
    body << QStringLiteral("%1.interval = setInterval(() => {").arg(t);
    // The delay is taken off the clock, so progress is negative until it has passed and is held at
    // 0. With a delay of 500 and a duration of 1000 ms, 750 ms after the start gives 0.25. The
    // upper limit keeps a late tick from running past the destination.
    QStringList inner{QStringLiteral("let currentTime = Date.now() - %1;").arg(delay),
                      QStringLiteral("let percentDone = 1.0 * (currentTime - %1.startTime) / %2;").arg(t).arg(duration),
                      QStringLiteral("percentDone = Math.max(percentDone, 0.0);"), QStringLiteral("percentDone = Math.min(percentDone, 1.0);"),
                      QStringLiteral("let tfval = %1;").arg(timingExpression(timing))};
    // The step runs before the end is tested, so the last tick still writes the value for a
    // progress of 1.0. Only then does the interval stop and its record leave the list.
    inner << step << QStringLiteral("if (percentDone >= 1.0) {") << QStringLiteral("\tclearInterval(%1.interval);").arg(t)
          << QStringLiteral("\t%1.userData.transitions.splice(%1.userData.transitions.indexOf(%2), 1);").arg(el, t) << QStringLiteral("}");
    // The record joins the list after the interval is set up. A timer callback cannot run before
    // the current script has finished, so it finds the record there when it looks for its index.
    body << indentLines(inner, 1) << QStringLiteral("}, 20);") << QStringLiteral("%1.userData.transitions.push(%2);").arg(el, t);
    lines << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

// Ties the element's properties to the view: each modifier builds an expression from its source
// and writes it into the object on every timer tick. The values are computed afresh each time and
// do not add up. Elements without a VR object are left out, as there would be nothing to address.
void VrSkinBase::modifierCode(const SkinElementSPtr &element)
{
    if (!element || !hasVrObject(element))
        return;
    const QString n = element->codeName;
    QStringList lines;
    for (const SkinElementModifierSPtr &m : std::as_const(element->modifiers)) {
        if (!m)
            continue;
        const QString f = jsNumber(double(m->factor));
        const QString o = jsNumber(double(m->offset));
        QString value;
        switch (m->modifierSource) {
        // The placeholders are the factor and the offset. With factor 2, offset 10 and a pan of 30
        // the value is 70.
        case 1: value = QStringLiteral("(%1 * player.getPanN() + %2)"); break;
        case 2: value = QStringLiteral("(%1 * player.getPanNorth() + %2)"); break;
        // In the cosine sources the offset stands inside the cosine, so it shifts the phase in
        // radians. In the linear ones it is added to the result.
        case 3: value = QStringLiteral("(Math.cos(%1*player.getPan()*Math.PI/180.0 + %2))"); break;
        case 4: value = QStringLiteral("(%1 * player.getTilt() + %2)"); break;
        case 5: value = QStringLiteral("(Math.cos(%1*player.getTilt()*Math.PI/180.0 + %2))"); break;
        case 6: value = QStringLiteral("(%1 * player.getFov() + %2)"); break;
        // At a field of view of 90 degrees the tangent of the half angle is 1, so this source and
        // its reciprocal below both give factor plus offset.
        case 7: value = QStringLiteral("(Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2)"); break;
        case 8: value = QStringLiteral("(1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2)"); break;
        case 11: value = QStringLiteral("(%1 * player.getPercentLoaded() + %2)"); break;
        default: continue; // none, and the mouse, which a VR pointer does not give
        }
        // The factor and offset are filled in first; the finished expression then goes as a whole
        // into the assignment templates below.
        value = value.arg(f, o);
        const QString me = QStringLiteral("me._") + n;
        switch (m->modifierType) {
        case 1:
            lines << QStringLiteral("%1.rotation.z = THREE.Math.degToRad(%2);").arg(me, value);
            break;
        case 2:
            lines << QStringLiteral("%1.scale.set(%2, %2, 1.0);").arg(me, value) << applyScaleOffsetCode(element, me);
            break;
        case 3:
            lines << QStringLiteral("%1.scale.set(%2, 1.0, 1.0);").arg(me, value) << applyScaleOffsetCode(element, me);
            break;
        case 4:
            lines << QStringLiteral("%1.scale.set(1.0, %2, 1.0);").arg(me, value) << applyScaleOffsetCode(element, me);
            break;
        case 5:
            lines << QStringLiteral("%1.position.x = %1.userData.x + %1.userData.curScaleOffX + (%2 / 100.0)").arg(me, value);
            break;
        case 6:
            lines << QStringLiteral("%1.position.y = %1.userData.y + %1.userData.curScaleOffY + (%2 / 100.0)").arg(me, value);
            break;
        default:
            break;
        }
    }
    // An element without a usable modifier adds no timer code.
    if (!lines.isEmpty())
        addTimerCode(lines);
}

// True if the element has a VR emitter that makes an object. Modifiers and logic blocks ask this
// first, so that no script line names a me._<name> that does not exist. A missing emitter counts
// as no object.
bool VrSkinBase::hasVrObject(const SkinElementSPtr &element) const
{
    const auto *emitter = dynamic_cast<const VrSkinElement *>(elementEmitter(element));
    return emitter && emitter->hasObject();
}

// Logic blocks of VR elements: each block becomes the element's function
// logicBlock_<keyword>, which picks the first expression whose conditions
// hold and, when the choice changed, writes its value into the three.js
// object at once or through a script transition. No CSS and no additive
// mode; properties without a VR meaning keep only their state.

namespace {

// Pairs a property id with the ending of its script names newLogicState<name> and
// fhCurrentLogicState<name>. A name must be usable in an identifier and be unique, or two blocks
// of one element would share their state.
struct VrLogicProperty {
    int id;
    const char *name;
};

// In the order the blocks are emitted.
constexpr VrLogicProperty vrLogicProperties[] = {
    {SkinLogicProperty::Position, "Position"},   {SkinLogicProperty::Size, "Size"},
    {SkinLogicProperty::Scaling, "Scaling"},     {SkinLogicProperty::Angle, "Angle"},
    {SkinLogicProperty::Visible, "Visible"},     {SkinLogicProperty::Alpha, "Alpha"},
    {SkinLogicProperty::BackgroundColor, "BackgroundColor"}, {SkinLogicProperty::BorderColor, "BorderColor"},
    {SkinLogicProperty::Text, "Text"},           {SkinLogicProperty::TextColor, "TextColor"},
    {SkinLogicProperty::ClonerRepeat, "ClonerRepeat"}, {SkinLogicProperty::ExternalUrl, "ExternalUrl"},
    {SkinLogicProperty::PdfFile, "PdfFile"},
};

// Whether the element's kind has what the property's branches call: the
// colour setters of rectangles, the text of texts, the URL of externals.
bool fitsKind(int property, const SkinElementSPtr &element)
{
    // logicValueBranch relies on this check: its static casts to the text, rectangle and external
    // types hold because logicPropertyTransition turns away elements of other kinds here.
    const SkinElement *e = element.data();
    switch (property) {
    case SkinLogicProperty::BackgroundColor:
    case SkinLogicProperty::BorderColor:
        return dynamic_cast<const SkinElementAbstractRectangle *>(e) != nullptr;
    case SkinLogicProperty::Text:
    case SkinLogicProperty::TextColor:
        return dynamic_cast<const SkinElementText *>(e) != nullptr;
    case SkinLogicProperty::ExternalUrl:
        return dynamic_cast<const SkinElementExternal *>(e) != nullptr;
    default:
        return true;
    }
}

QStringList tabbed(const QStringList &lines, int n)
{
    return indentLines(lines, n);
}

// Text that is not a whole number gives 0, and that includes "12.5", as toInt takes no fraction.
int wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Reads a dot as the decimal sign whatever the locale, so "0,5" gives 0. alphaText replaces the
// comma beforehand for this reason.
double realNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// An alpha destination as the author wrote it when that is a number;
// anything else would not be a script value, so it is read as one.
QString alphaText(const QString &text)
{
    // " 0.50 " comes out as "0.50", unchanged but for the blanks; "0,5" is read as 0.5; a word
    // gives 0.
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok ? text.trimmed() : jsNumber(realNumber(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))));
}

} // namespace

// Goes through the property table and writes a function for each logic block the element has. A
// property outside the table gets none.
void VrSkinBase::elementLogicCode(const SkinElementSPtr &element)
{
    if (!element || !hasVrObject(element))
        return;
    for (const VrLogicProperty &p : vrLogicProperties) {
        if (const SkinElementLogicBlockSPtr block = element->logicBlock(p.id))
            logicPropertyTransition(element, p.id, block, QLatin1StringView(p.name));
    }
}

// Leaves the function itself to the base class and then adds a call to it at the end of a touch,
// if the block's triggers include 18 or 19.
void VrSkinBase::logicBlockFunctionCode(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block, const QStringList &body)
{
    if (!element || !block || !hasVrObject(element))
        return;
    JavaScriptSkinBase::logicBlockFunctionCode(element, block, body);
    // A VR pointer may end with a touch: the own mouse triggers follow it too.
    JsSkinElement *emitter = elementEmitter(element);
    if (!emitter)
        return;
    const QString call = QStringLiteral("me._%1.logicBlock_%2();")
                             .arg(element->codeName, SkinVocabulary::keyword(SkinEnum::LogicProperty, block->logicProperty));
    const QSet<int> triggerSet = block->triggers(owner ? &owner->variableTriggers : nullptr);
    QList<int> events(triggerSet.constBegin(), triggerSet.constEnd());
    // The order in which a QSet hands out its items is not fixed. Sorting keeps the order of the
    // triggers the same from run to run.
    std::sort(events.begin(), events.end());
    for (int id : std::as_const(events)) {
        if (id == 18 || id == 19)
            emitter->addTouchEndCode({call});
    }
}

// Returns the statements that write one choice of a logic block into the object: the expression's
// value, or the designed one if isDefault is set. The element is both holder and target of its
// transitions. A position or scaling without two parts gives no lines, so that branch changes
// nothing but the stored state.
QStringList VrSkinBase::logicValueBranch(const SkinElementSPtr &element, int property, const SkinElementLogicBlock &block,
                                         const QString &value, bool isDefault)
{
    const QString n = element->codeName;
    const QString t = QStringLiteral("me._") + n;
    // A transition time of 0 counts as not animated and takes the direct assignment.
    const bool animates = block.transitionEnabled && block.transitionTime > 0;
    const auto transition = [&](int id) {
        return tabbed(transitionCode(element, id, block.transitionTimingFunction, block.transitionTime, block.transitionDelay, element, t), 2);
    };
    const auto destination = [&](const char *name, const QString &v) {
        return QStringLiteral("\t\tme._%1.userData.transitionValue_%2 = %3;").arg(n, QLatin1StringView(name), v);
    };
    QStringList l;
    switch (property) {
    case SkinLogicProperty::Position: {
        QString x;
        QString y;
        const char *var = isDefault ? "elPos" : "newPos";
        if (isDefault) {
            x = jsNumber(element->xPixels());
            y = jsNumber(element->yPixels());
        } else {
            const QStringList parts = value.split(QLatin1Char('/'));
            if (parts.size() < 2)
                return {};
            const SkinElementSPtr parent = element->parentElement();
            // An element right below the root, or without a parent, measures its percentages
            // against the VR canvas. Deeper elements use the pixel size of their parent.
            const bool onCanvas = !parent || !parent->parentElement();
            const double pw = onCanvas ? VrSkin::canvasWidth : double(parent->pixelWidth());
            const double ph = onCanvas ? VrSkin::canvasHeight : double(parent->pixelHeight());
            // Reads one half of the "x/y" value. A dash keeps the designed pixels, a unit other
            // than pixels counts as a percentage, and pixels are read as a whole number. A 25 in
            // percent within a parent 400 wide gives 100.
            const auto part = [&](const QString &text, double own, int unit, double parentSize) {
                if (text == QLatin1String("-"))
                    return jsNumber(own);
                if (unit != SkinUnit::Pixels)
                    return jsNumber(realNumber(text) * parentSize / 100);
                return QString::number(wholeNumber(text));
            };
            x = part(parts.at(0), element->xPixels(), element->xUnit(), pw);
            y = part(parts.at(1), element->yPixels(), element->yUnit(), ph);
        }
        l << QStringLiteral("\t\tvar %1 = skin.getElementVrPosition(%2, %3, %4);").arg(QLatin1StringView(var), t, x, y);
        if (animates) {
            // The distance is multiplied by 100 because the position steps of transitionCode
            // expect pixels and divide by 100 again.
            l << QStringLiteral("\t\tvar deltaX = (%1.x - %2.position.x) * 100.0;").arg(QLatin1StringView(var), t)
              << destination("posx", QStringLiteral("deltaX")) << transition(0)
              << QStringLiteral("\t\tvar deltaY = (%1.y - %2.position.y) * 100.0;").arg(QLatin1StringView(var), t)
              << destination("posy", QStringLiteral("deltaY")) << transition(1);
        } else {
            l << QStringLiteral("\t\t%1.position.x = %2.x;").arg(t, QLatin1StringView(var))
              << QStringLiteral("\t\t%1.position.y = %2.y;").arg(t, QLatin1StringView(var));
        }
        return l;
    }
    case SkinLogicProperty::Scaling: {
        double sx = element->scaleX;
        double sy = element->scaleY;
        // The value has the form "x/y", and a dash keeps the designed scale in that direction:
        // "-/2" changes the height alone.
        if (!isDefault) {
            const QStringList parts = value.split(QLatin1Char('/'));
            if (parts.size() < 2)
                return {};
            if (parts.at(0) != QLatin1String("-"))
                sx = realNumber(parts.at(0));
            if (parts.at(1) != QLatin1String("-"))
                sy = realNumber(parts.at(1));
        }
        if (animates)
            return l << destination("scale", QStringLiteral("{x: %1, y: %2, z: 1.0}").arg(jsNumber(sx), jsNumber(sy))) << transition(4);
        l << QStringLiteral("\t\t%1.scale.set(%2, %3, 1.0);").arg(t, jsNumber(sx), jsNumber(sy)) << tabbed(applyScaleOffsetCode(element, t), 2);
        return l;
    }
    case SkinLogicProperty::Angle: {
        const QString degrees = isDefault ? jsNumber(element->angle) : QString::number(wholeNumber(value));
        if (animates)
            return l << destination("angle", degrees) << transition(2);
        return l << QStringLiteral("\t\t%1.rotation.z = -THREE.Math.degToRad(%2);").arg(t, degrees);
    }
    case SkinLogicProperty::Visible: {
        // Any text other than exactly "true" hides the element.
        const bool visible = isDefault ? element->visible : value == QLatin1String("true");
        l << visibilityCode(t, visible);
        if (isVideo(element)) {
            if (visible)
                l << QStringLiteral("if (%1.userData.fhVideoNotLoaded) {").arg(t)
                  << QStringLiteral("\t%1.userData.fhInitMedia(%1.userData.fhVideoSource);").arg(t) << QStringLiteral("}");
            else if (static_cast<const SkinElementVideo *>(element.data())->unloadOnHide)
                l << QStringLiteral("%1.userData.fhInitMedia('');").arg(t);
        }
        return l;
    }
    case SkinLogicProperty::Alpha:
        if (animates)
            return l << destination("alpha", isDefault ? jsNumber(element->alpha) : alphaText(value)) << transition(3);
        return opacityCode(element, isDefault ? element->alpha : realNumber(value), t);
    case SkinLogicProperty::BackgroundColor:
    case SkinLogicProperty::BorderColor:
    case SkinLogicProperty::TextColor: {
        QColor colour;
        if (isDefault) {
            if (property == SkinLogicProperty::TextColor)
                colour = static_cast<const SkinElementText *>(element.data())->textColor;
            else if (property == SkinLogicProperty::BackgroundColor)
                colour = static_cast<const SkinElementAbstractRectangle *>(element.data())->backgroundColor;
            else
                colour = static_cast<const SkinElementAbstractRectangle *>(element.data())->borderColor;
        } else {
            colour = checkColorValue(value);
        }
        // A colour that cannot be read becomes opaque black, so the script still gets a valid
        // colour string.
        if (!colour.isValid())
            colour = QColor(0, 0, 0);
        // name() gives #rrggbb without the alpha, which is why the alpha travels as a number of
        // its own: 51 of 255 becomes 0.2.
        const QString name = colour.name();
        const QString alpha = jsNumber(colour.alpha() / 255.0);
        const int id = property == SkinLogicProperty::BackgroundColor ? 5 : (property == SkinLogicProperty::BorderColor ? 6 : 7);
        const QString key = transitionPropertyNames.value(id);
        if (animates) {
            // The empty record has to be there before its two fields are set. They are the color
            // and alpha that the colour steps of transitionCode read.
            l << QStringLiteral("\t\tme._%1.userData.transitionValue_%2 = {};").arg(n, key)
              << QStringLiteral("\t\tme._%1.userData.transitionValue_%2.color = new THREE.Color('%3');").arg(n, key, name)
              << QStringLiteral("\t\tme._%1.userData.transitionValue_%2.alpha = %3;").arg(n, key, alpha) << transition(id);
            return l;
        }
        const char *setter = id == 5 ? "BackgroundColor" : (id == 6 ? "BorderColor" : "TextColor");
        l << QStringLiteral("\t\t%1.userData.set%2(new THREE.Color('%3'));").arg(t, QLatin1StringView(setter), name)
          << QStringLiteral("\t\t%1.userData.set%2Alpha(%3);").arg(t, QLatin1StringView(setter), alpha);
        // A text shows a new text or background colour only after a redraw, forced because its
        // string is the same. A border change needs none here.
        if (id == 7 || (id == 5 && element->kind() == SkinKind::Text))
            l << QStringLiteral("\t\t%1.userData.fhUpdateText(true);").arg(t);
        return l;
    }
    case SkinLogicProperty::Text: {
        JsPlaceholderExpression record(isDefault ? static_cast<const SkinElementText *>(element.data())->text : value);
        textExpressionCode(record, true);
        // The update function is replaced only on an object that already has one, and then called
        // without force, so an equal text is not rendered again.
        l << QStringLiteral("\t\tif (%1.userData.fhUpdateText) {").arg(t) << tabbed(updateTextCode(t, record), 3)
          << QStringLiteral("\t\t\t%1.userData.fhUpdateText();").arg(t) << QStringLiteral("\t\t} else {")
          << QStringLiteral("\t\t\tif (%1.fhUpdatePosition) %1.fhUpdatePosition();").arg(t) << QStringLiteral("\t\t}");
        return l;
    }
    case SkinLogicProperty::ExternalUrl: {
        const QString url = isDefault ? static_cast<const SkinElementExternal *>(element.data())->url : value;
        // URLs with a colon, a leading slash or a leading "./" are taken as they stand. Others,
        // such as "images/a.png", are resolved against basePath in the script.
        const bool unchanged = url.contains(QLatin1Char(':')) || url.startsWith(QLatin1Char('/')) || url.startsWith(QLatin1String("./"))
            || url.contains(QLatin1String("getBasePath()"));
        // The URL is the author's text: escaped, so it cannot end the
        // string; the element loads it as its new picture.
        l << QStringLiteral("\t\t%1.fhText=%2\"%3\";").arg(t, unchanged ? QString() : QStringLiteral("basePath + "), escapeJavaScript(url))
          << QStringLiteral("\t\tif (%1.userData.fhSetUrl) %1.userData.fhSetUrl(%1.fhText);").arg(t);
        return l;
    }
    default:
        return {}; // size, cloner repeat and PDF file change nothing in VR
    }
}

// Builds the body of one logic block in two parts: the first finds the number of the expression
// that holds, the second acts if that number differs from the stored one. Repeated triggers with
// the same outcome therefore neither write the value nor restart a transition.
void VrSkinBase::logicPropertyTransition(const SkinElementSPtr &element, int property, const SkinElementLogicBlockSPtr &block,
                                         const QString &name)
{
    // A block without expressions has nothing to choose: the element keeps
    // its designed value (an "else" with no test would not parse).
    if (!element || !block || block->expressions.isEmpty() || !fitsKind(property, element))
        return;
    const QString n = element->codeName;
    const QList<SkinElementLogicExpressionSPtr> &expressions = block->expressions;
    QStringList body{QStringLiteral("var newLogicState%1;").arg(name)};
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        // The last argument turns each test after the first into an "else if", so the first match
        // wins: if the second and third expressions hold, the state is 1.
        ifElseCode(body, expressions.at(i), element, i > 0);
        body << QStringLiteral("{") << QStringLiteral("\tnewLogicState%1 = %2;").arg(name).arg(i) << QStringLiteral("}");
    }
    body << QStringLiteral("else {") << QStringLiteral("\tnewLogicState%1 = -1;").arg(name) << QStringLiteral("}");
    // As long as no state is stored, the property is undefined and differs from every number, -1
    // included. The first run therefore writes a value even if no expression holds.
    body << QStringLiteral("if (me._%1.fhCurrentLogicState%2 != newLogicState%2) {").arg(n, name)
         << QStringLiteral("\tme._%1.fhCurrentLogicState%2 = newLogicState%2;").arg(n, name);
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        body << QStringLiteral("\t%1 (me._%2.fhCurrentLogicState%3 == %4) {")
                    .arg(i == 0 ? QStringLiteral("if") : QStringLiteral("else if"), n, name)
                    .arg(i);
        const QString value = expressions.at(i) ? expressions.at(i)->newValue : QString();
        body << logicValueBranch(element, property, *block, value, false) << QStringLiteral("\t}");
    }
    // State -1 ends up here and restores the designed value. This undoes an earlier choice once
    // its conditions no longer hold.
    body << QStringLiteral("\telse {") << logicValueBranch(element, property, *block, QString(), true) << QStringLiteral("\t}")
         << QStringLiteral("}");
    logicBlockFunctionCode(element, block, body);
}
