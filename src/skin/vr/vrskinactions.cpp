// Element, media and value actions of VR elements. The target is found and
// addressed as the skin script does it (actionContext); the statements work
// on three.js objects: positions in scene units, angles as rotations about
// z, and animated changes through the script transitions, whose destination
// the action's own element holds.

#include "vrskinbase.h"

#include "fhtext.h"
#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "jsformat.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinrecords.h"

namespace {

// A null element gives false, because a dynamic_cast of a null pointer yields null.
bool isVideo(const SkinElementSPtr &element)
{
    return dynamic_cast<const SkinElementVideo *>(element.data()) != nullptr;
}

// True for a video whose unloadOnHide is set, so it implies isVideo. Hiding (34) and toggling (43)
// then also emit fhInitMedia('').
bool unloadsOnHide(const SkinElementSPtr &element)
{
    const auto *video = dynamic_cast<const SkinElementVideo *>(element.data());
    return video && video->unloadOnHide;
}

// Tells vrSetValueCode whether the value may be passed on as it stands. An absolute URL, or an
// expression that calls getBasePath() itself, would be broken by another base path in front.
bool isUrlUnchanged(const QString &expression)
{
    return isAbsoluteUrlExpression(expression) || expression.contains(QLatin1String("getBasePath()"));
}

} // namespace

// Splits the work in two: vrActionTypeCode writes the statements for one object, and this method
// places them. `pre` holds what runs once beforehand, such as reading a toggle's flag; `lines`
// holds what runs for each object. A single target gets both in a row, `pre` first, because the
// lines read the flag it declares.
QStringList VrSkinBase::actionCode(const SkinElementActionSPtr &action, const SkinElementSPtr &element, const SkinElementSPtr &scopeRoot)
{
    if (!action || !element)
        return {};
    const JsActionContext c = actionContext(action, element, scopeRoot);
    const int type = action->actionType;
    const bool media = isMediaActionType(type);
    QStringList pre;
    QStringList lines;
    // Media actions address their medium by an expression and not by an object, so they get code
    // even when no target was found. The other actions need both a target element, whose class and
    // design values shape the code, and a script reference to it.
    if ((!c.targetReference.isEmpty() && c.target) || media)
        vrActionTypeCode(c, pre, lines);

    const QString &raw = action->actionTarget;
    if (c.pattern && !media) {
        // A pattern that matches no element gives no code. One that does takes its statements from
        // c.target, whose class then stands for the whole list the script finds.
        if (!c.target)
            return {};
        // The pattern's first character is dropped and selects the second argument of
        // findElements: a leading % passes false, another character passes true. So "%abc" becomes
        // me.findElements("abc",false).
        QStringList result{QStringLiteral("var list=me.findElements(\"%1\",%2);")
                               .arg(escapeJavaScript(raw.mid(1)),
                                    raw.startsWith(QLatin1Char('%')) ? QStringLiteral("false") : QStringLiteral("true"))};
        // A toggle reads its flag from the first match; every match follows it.
        if (!pre.isEmpty())
            result << QStringLiteral("if (list.length>0) {") << QStringLiteral("\tvar e=list[0];") << indentLines(pre, 1) << QStringLiteral("}");
        // The flag is declared with var inside the if block above, which makes it visible to the
        // whole function; with let, this loop could not read it. Both blocks call their object e,
        // the name the generated lines must use for a pattern target.
        result << QStringLiteral("while(list.length>0) {") << QStringLiteral("\tvar e=list.pop();") << indentLines(lines, 1)
               << QStringLiteral("}");
        return result;
    }
    return pre + lines;
}

// Writes the statements for one action type into `pre` and `lines`. Immediate types set the
// object's property directly. Animated types first store the destination on the owner's object and
// then start a transition that reads it there. Toggles keep a flag on the target and choose
// between the design value and the action's value.
void VrSkinBase::vrActionTypeCode(const JsActionContext &c, QStringList &pre, QStringList &lines)
{
    const SkinElementActionSPtr &a = c.action;
    const int type = a->actionType;
    const QString &e = c.targetReference;
    const QString h = c.owner->codeName;
    const SkinElementSPtr &target = c.target;
    // A transition time of -1 stands for the default of 1000 ms. Type 52 bypasses this and hands
    // the player the raw value, -1 included.
    const int duration = a->actionTransitionTime == -1 ? 1000 : a->actionTransitionTime;
    const auto transition = [&](int property) {
        return transitionCode(c.owner, property, a->actionTransitionTimingFunction, duration, a->actionTransitionDelay, target, e);
    };
    // Stores the end value in the owner's userData. The name must equal the one transitionCode
    // takes from transitionPropertyNames for the same property, because the running interval reads
    // the value back under that name.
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
    // The stored position destination is a distance in pixels from where the object stands now,
    // not a place. With home x 1.0, no scale offset, dx 50 and position.x 1.2, it is ((1.0 + 0.5)
    // - 1.2) * 100 = 30. dy brings its own sign as text, since y grows upwards in the scene while
    // the action's y grows downwards.
    const auto changePosition = [&](const QString &dx, const QString &dy) {
        QStringList l;
        l << destination(QStringLiteral("posx"), QStringLiteral("((%1.userData.x + %1.userData.curScaleOffX + (%2 / 100.0)) - %1.position.x) * 100.0").arg(e, dx))
          << transition(0)
          << destination(QStringLiteral("posy"), QStringLiteral("((%1.userData.y + %1.userData.curScaleOffY %2) - %1.position.y) * 100.0").arg(e, dy))
          << transition(1);
        return l;
    };
    // Declares deltaX and deltaY, the new offsets from the home position in pixels, for types 19
    // and 20. With an unscaled object at home x 1.0, now at 1.2, and a step of 30, deltaX is 120 +
    // 30 - 100 = 50; a limit of 40 cuts it to 40.
    const auto relativeLines = [&]() {
        QStringList l{QStringLiteral("var deltaX = (%1.position.x * 100.0) + %2 - (%1.userData.x * 100.0);").arg(e, s),
                      QStringLiteral("var deltaY = (%1.position.y * 100.0) - %2 - (%1.userData.y * 100.0);").arg(e, r)};
        if (c.parts.size() >= 4) {
            // Takes one wrapping character off both ends when an integer is inside: "(40)" gives
            // 40. Other items, such as an expression, stay whole. It expects wrapped items, since
            // a bare 1234 would come out as 23.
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
            // The y comparisons are mirrored because a positive step moves the object down, to a
            // smaller scene y. A step of 30 from home gives deltaY -30, and a limit of 20 stops it
            // at -20.
            const QString ly = limit(c.parts.at(3));
            if (!ly.isEmpty())
                l << QStringLiteral("if (%1 > 0) {").arg(r) << QStringLiteral("\tif (deltaY < -%1) deltaY = -%1;").arg(ly) << QStringLiteral("} else {")
                  << QStringLiteral("\tif (deltaY > -%1) deltaY = -%1;").arg(ly) << QStringLiteral("}");
        }
        return l;
    };
    double sx = c.scaleX;
    double sy = c.scaleY;
    // An action without a value means the natural size, so the parsed scale is replaced by 1 on
    // both axes.
    if (a->actionValue.isEmpty())
        sx = sy = 1;
    const QString scaleValue = QStringLiteral("{x: %1, y: %2, z: 1.0}");
    const QString u = c.targetExpression;
    const QString v = c.valueExpression;

    switch (type) {
    case 16:
        lines << QStringLiteral("%1.position.x = %1.userData.x + %1.userData.curScaleOffX + (%2 / 100.0);").arg(e, s)
              << QStringLiteral("%1.position.y = %1.userData.y + %1.userData.curScaleOffY - (%2 / 100.0);").arg(e, r);
        break;
    case 17:
        lines << changePosition(s, QStringLiteral("- (%1 / 100.0)").arg(r));
        break;
    // The flag tells whether the object is moved out. If so it goes back to its home position,
    // otherwise to the action's offset, and the flag is flipped last. Under a pattern, each match
    // stores the opposite of the one shared flag, which brings them into step.
    case 18:
        pre << QStringLiteral("var flag=%1.userData.fhPositonActive;").arg(e);
        lines << QStringLiteral("if (flag) {")
              << destination(QStringLiteral("posx"), QStringLiteral("((%1.userData.x + %1.userData.curScaleOffX) - %1.position.x) * 100.0").arg(e))
              << transition(0)
              << destination(QStringLiteral("posy"), QStringLiteral("((%1.userData.y + %1.userData.curScaleOffY) - %1.position.y) * 100.0").arg(e))
              << transition(1) << QStringLiteral("} else {") << changePosition(s, QStringLiteral("- (%1 / 100.0)").arg(r)) << QStringLiteral("}")
              << QStringLiteral("%1.userData.fhPositonActive=!flag;").arg(e);
        break;
    case 19:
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
    // rotateZ turns by an amount and does not set an angle, so the present rotation is subtracted
    // to land on the wanted one. Angles count clockwise in degrees, hence the minus: 90 becomes
    // -pi/2.
    case 22:
        lines << QStringLiteral("%1.rotateZ(-THREE.Math.degToRad(%2) - %1.rotation.z);").arg(e, v) << QStringLiteral("%1.userData.angle = %2;").arg(e, v);
        break;
    case 23:
        lines << destination(QStringLiteral("angle"), v) << transition(2);
        break;
    case 24:
        pre << QStringLiteral("var flag=%1.fhAngleActive;").arg(e);
        lines << QStringLiteral("if (flag) {") << destination(QStringLiteral("angle"), jsNumber(target->angle)) << transition(2)
              << QStringLiteral("} else {") << destination(QStringLiteral("angle"), v) << transition(2) << QStringLiteral("}")
              << QStringLiteral("%1.fhAngleActive=!flag;").arg(e);
        break;
    // The offset lines must follow scale.set, because they work out the shift from the new scale.
    // The animated types 29 and 30 need no such call, as transition 4 does it on each tick.
    case 28:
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
        if (unloadsOnHide(target))
            lines << QStringLiteral("%1.userData.fhInitMedia('');").arg(e);
        lines << visibilityCode(e, false);
        break;
    case 35:
        if (isVideo(target))
            lines << QStringLiteral("if (%1.userData.fhVideoNotLoaded) {").arg(e)
                  << QStringLiteral("\t%1.userData.fhInitMedia(%1.userData.fhVideoSource);").arg(e) << QStringLiteral("}");
        lines << visibilityCode(e, true);
        break;
    // Here the flag is the new state, read after the flip, while the other toggles read the old
    // one.
    case 43:
        pre << QStringLiteral("%1.userData.visible = !%1.userData.visible;").arg(e) << QStringLiteral("var flag=%1.userData.visible;").arg(e);
        // A video that is not loaded gets its source back first. The else that unloads it belongs
        // to the if emitted just before, so nothing may be inserted between the two.
        if (isVideo(target)) {
            lines << QStringLiteral("if (%1.userData.fhVideoNotLoaded) {").arg(e)
                  << QStringLiteral("\t%1.userData.fhInitMedia(%1.userData.fhVideoSource);").arg(e) << QStringLiteral("}");
            if (unloadsOnHide(target))
                lines << QStringLiteral("else {") << QStringLiteral("\t%1.userData.fhInitMedia('');").arg(e) << QStringLiteral("}");
        }
        // Showing also needs an opacity above 0. It is read from the material, or from userData
        // for an object that has none.
        lines << QStringLiteral("%1.visible=(flag && ((%1.material && Number(%1.material.opacity)>0) || (!%1.material && Number(%1.userData.opacity)>0)))?true:false;")
                     .arg(e);
        break;
    case 44:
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
    // The sign becomes the operator and the number is written without it: 5 gives "+ 5", -5 gives
    // "- 5".
    case 51:
        lines << QStringLiteral("player.soundSetTime(%1, player.soundGetTime(%1) %2 %3);")
                     .arg(u, c.valueNumber > 0 ? QStringLiteral("+") : QStringLiteral("-"), jsNumber(std::abs(c.valueNumber)));
        break;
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

// The target's class decides what a value means: a URL, a list of items, a number of seconds, a
// media source or, for the remaining kinds, a text.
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
        // An empty text needs its own branch, because ''.split(',') yields a list with one empty
        // string and not an empty list. A literal "" is settled during generation; other
        // expressions are tested in the script. 'a,b' arrives as two items.
        lines << QStringLiteral("%1.fhText=%2;").arg(e, v);
        if (v == QLatin1String("\"\""))
            lines << QStringLiteral("%1.userData.fhUpdate([]);").arg(e);
        else
            lines << QStringLiteral("if (%1.fhText=='') {").arg(e) << QStringLiteral("\t%1.userData.fhUpdate([]);").arg(e) << QStringLiteral("} else {")
                  << QStringLiteral("\t%1.userData.fhUpdate(%1.fhText.split(','));").arg(e) << QStringLiteral("}");
    } else if (dynamic_cast<const SkinElementTimer *>(t)) {
        // The value is in seconds and the timeout in milliseconds, so 2.5 becomes 2500. Setting
        // the timestamp to the current time makes the new timeout count from now.
        lines << QStringLiteral("%1.userData.fhTimeout=Number(%2) * 1000.0;").arg(e, v)
              << QStringLiteral("%1.userData.fhTimestamp=skin.fhCurrentTime;").arg(e);
    } else if (dynamic_cast<const SkinElementVideo *>(t)) {
        lines << QStringLiteral("%1.userData.fhInitMedia(%2);").arg(e, v);
    } else {
        lines << indentLines(updateTextCode(e, c.valueRecord), 1) << QStringLiteral("%1.userData.fhUpdateText();").arg(e);
    }
}
