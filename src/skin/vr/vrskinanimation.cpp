// Script animations of VR objects: three.js objects have no CSS, so an
// animated change runs as a 20 ms interval that eases one property from
// where it stands to the destination its value holder keeps. Also the
// scale-offset lines that keep a scaled object anchored at its centre
// setting, and the modifiers that follow the view on every timer tick.

#include "vrskinbase.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skinrecords.h"
#include "skinvocabulary.h"
#include "vrskinelement.h"

namespace {

// The eased progress `tfval` from `percentDone` for a timing function; an
// unknown one runs linearly.
QString timingExpression(int timing)
{
    // percentDone arrives clamped to 0..1, and the smooth curves run from 0 to 1 over that range.
    // Case 4, for example, gives 0.0625 at 0.25 and 0.9375 at 0.75.
    switch (timing) {
    case 0: return QStringLiteral("-(Math.cos(Math.PI * percentDone) - 1) / 2");
    case 2: return QStringLiteral("1 - Math.cos((percentDone * Math.PI) / 2)");
    case 3: return QStringLiteral("Math.sin((percentDone * Math.PI) / 2)");
    case 4: return QStringLiteral("percentDone < 0.5 ? 4 * percentDone * percentDone * percentDone : 1 - Math.pow(-2 * percentDone + 2, 3) / 2");
    // Jumps at the very end. The exact comparison with 1.0 works because Math.min in the interval
    // yields precisely 1.0 once the time is up.
    case 5: return QStringLiteral("percentDone == 1.0 ? 1.0 : 0.0");
    default: return QStringLiteral("percentDone");
    }
}

bool isText(const SkinElementSPtr &element)
{
    return element && element->kind() == SkinKind::Text;
}

} // namespace

// Declares scaleOffX and scaleOffY, the shift in scene units that holds the anchor still when the
// object is scaled about its middle. `center` is read as a 3 by 3 grid counted row by row: the
// remainder is the column, the quotient the row. Without an element both stay 0, so lines that use
// them still run.
QStringList VrSkinBase::scaleOffsetCode(const SkinElementSPtr &element, const QString &expression) const
{
    QStringList lines{QStringLiteral("var scaleOffX = 0;"), QStringLiteral("var scaleOffY = 0;")};
    if (!element)
        return lines;
    const QString &e = expression;
    // Dividing by 200 halves the growth and turns pixels into units of 100. Width 200 at scale 1.5
    // with the left column gives -(200 - 300) / 200 = 0.5: the left edge would move out by 0.5,
    // and the shift brings it back. The right column mirrors this, and the middle one needs no
    // shift.
    switch (element->center % 3) {
    case 0:
        lines << QStringLiteral("scaleOffX = -(%1.userData.width - %1.userData.width * %1.scale.x) / 200.0;").arg(e);
        break;
    case 2:
        lines << QStringLiteral("scaleOffX = (%1.userData.width - %1.userData.width * %1.scale.x) / 200.0;").arg(e);
        break;
    default:
        break;
    }
    // The signs are opposite to those of x because scene y points up. In the top row, height 100
    // at scale 2 gives -0.5, which lowers the object until its top edge is back in place.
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

// Swaps the old offset for the new one, so repeated calls do not add up: position 1.5 with an old
// offset of 0.5 and a new one of 0.2 becomes 1.2. The position has to be changed before
// curScaleOffX and curScaleOffY are overwritten, as it still needs the old values.
QStringList VrSkinBase::applyScaleOffsetCode(const SkinElementSPtr &element, const QString &expression) const
{
    const QString &e = expression;
    return scaleOffsetCode(element, e)
        + QStringList{QStringLiteral("%1.position.x = (%1.position.x - %1.userData.curScaleOffX) + scaleOffX;").arg(e),
                      QStringLiteral("%1.userData.curScaleOffX = scaleOffX;").arg(e),
                      QStringLiteral("%1.position.y = (%1.position.y - %1.userData.curScaleOffY) + scaleOffY;").arg(e),
                      QStringLiteral("%1.userData.curScaleOffY = scaleOffY;").arg(e)};
}

// Builds the script block that animates one property of `expression`. `holder` is the element
// whose userData keeps the destination, `animated` the one that moves; they may differ. Duration
// and delay are in milliseconds. A missing holder or an unknown property gives no lines, so the
// destination set by the caller then has no effect.
QStringList VrSkinBase::transitionCode(const SkinElementSPtr &holder, int property, int timing, int duration, int delay,
                                       const SkinElementSPtr &animated, const QString &expression) const
{
    if (!holder || !transitionPropertyNames.contains(property))
        return {};
    const QString n = transitionPropertyNames.value(property);
    const QString &el = expression;
    const QString t = QStringLiteral("transition_") + n;
    // The interval reads this expression afresh on every tick. The caller must therefore set it
    // before the first one, and a value changed midway redirects the animation that is running.
    const QString v = QStringLiteral("me._%1.userData.transitionValue_%2").arg(holder->codeName, n);
    const bool text = isText(animated);

    // Its own braces keep the record variable local, so two blocks of one
    // property in one handler do not clash.
    QStringList lines{QStringLiteral("{")};
    QStringList body;
    // Ends a transition of the same property that is still running. Otherwise two intervals would
    // write the property in turn. Since a new record is added only after this search, one match is
    // enough and the loop can stop.
    body << QStringLiteral("for (var i = 0; i < %1.userData.transitions.length; i++) {").arg(el)
         << QStringLiteral("\tif (%1.userData.transitions[i].property == '%2') {").arg(el, n)
         << QStringLiteral("\t\tclearInterval(%1.userData.transitions[i].interval);").arg(el)
         << QStringLiteral("\t\t%1.userData.transitions.splice(i, 1);").arg(el) << QStringLiteral("\t\tbreak;")
         << QStringLiteral("\t}") << QStringLiteral("}");
    body << QStringLiteral("let %1 = {};").arg(t) << QStringLiteral("%1.property = '%2';").arg(t, n)
         << QStringLiteral("%1.startTime = Date.now();").arg(t);
    QStringList step;
    // Blends red, green, blue and alpha separately from the recorded start to the destination. The
    // start alpha must be recorded under the start name plus "Alpha", as the three colour cases
    // do. The destination must offer a color and an alpha member.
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
    switch (property) {
    // For x and y the destination is a distance in pixels added to the start, unlike the other
    // properties, whose destination is the end value itself. From startX 1.2 with a destination of
    // 30, half progress gives 1.35.
    case 0:
        body << QStringLiteral("%1.startX = %2.position.x;").arg(t, el);
        step << QStringLiteral("%1.position.x = %2.startX + (%3 / 100.0) * tfval;").arg(el, t, v);
        break;
    case 1:
        body << QStringLiteral("%1.startY = %2.position.y;").arg(t, el);
        step << QStringLiteral("%1.position.y = %2.startY + (%3 / 100.0) * tfval;").arg(el, t, v);
        break;
    // The destination is in degrees clockwise, so it is negated before blending, as in action type
    // 22.
    case 2:
        body << QStringLiteral("%1.startAngle = %2.rotation.z;").arg(t, el);
        step << QStringLiteral("%1.rotation.z = %2.startAngle + (-THREE.Math.degToRad(%3) - %2.startAngle) * tfval;").arg(el, t, v);
        break;
    // An object without a material keeps its opacity in userData, so the start is taken from
    // there.
    case 3:
        body << QStringLiteral("%1.startAlpha = %2.material ? %2.material.opacity : %2.userData.opacity;").arg(t, el);
        step << QStringLiteral("%1.userData.setOpacity(%2.startAlpha + (%3 - %2.startAlpha) * tfval);").arg(el, t, v);
        break;
    // The start scale is cloned because scale.set changes the live vector in place; a plain
    // reference would move along with the animation. The offset is applied again on each tick, so
    // the anchor stays put during the whole change and not just at its end.
    case 4:
        body << QStringLiteral("%1.startScale = %2.scale.clone();").arg(t, el);
        step << QStringLiteral("%1.scale.set(%2.startScale.x + (%3.x - %2.startScale.x) * tfval, %2.startScale.y + (%3.y - %2.startScale.y) * tfval, 1.0);")
                    .arg(el, t, v)
             << applyScaleOffsetCode(animated, el);
        break;
    // Text keeps its background colour in userData, other objects in their material. For text, the
    // step ends with fhUpdateText(true), after both colour setters, so that it picks up the new
    // values.
    case 5:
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
    // Taking the delay off the clock makes progress negative while waiting, and the clamp holds it
    // at 0. With a delay of 200 and a duration of 1000, 100 ms after the start gives -0.1, thus 0,
    // and 700 ms gives 0.5. The start value is recorded when the block runs, not when the delay
    // ends.
    QStringList inner{QStringLiteral("let currentTime = Date.now() - %1;").arg(delay),
                      QStringLiteral("let percentDone = 1.0 * (currentTime - %1.startTime) / %2;").arg(t).arg(duration),
                      QStringLiteral("percentDone = Math.max(percentDone, 0.0);"), QStringLiteral("percentDone = Math.min(percentDone, 1.0);"),
                      QStringLiteral("let tfval = %1;").arg(timingExpression(timing))};
    // The check comes after the step, so the last tick still writes the final value at progress 1.
    // Then the interval stops and its record leaves the list.
    inner << step << QStringLiteral("if (percentDone >= 1.0) {") << QStringLiteral("\tclearInterval(%1.interval);").arg(t)
          << QStringLiteral("\t%1.userData.transitions.splice(%1.userData.transitions.indexOf(%2), 1);").arg(el, t) << QStringLiteral("}");
    // The record can be added after setInterval, since the callback cannot run before the current
    // script has finished.
    body << indentLines(inner, 1) << QStringLiteral("}, 20);") << QStringLiteral("%1.userData.transitions.push(%2);").arg(el, t);
    lines << indentLines(body, 1) << QStringLiteral("}");
    return lines;
}

// Turns the element's modifiers into assignments that run on the timer and recompute the property
// from the current view. Elements without a VR object are left out, as there would be nothing for
// me._name to address.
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
        // %1 is the factor and %2 the offset. With source 4, factor 2 and offset 10, a tilt of 15
        // gives 40. In the cosine forms the offset is added after the conversion from degrees, so
        // it counts in radians. Sources 7 and 8 follow the tangent of half the field of view and
        // its reciprocal: at 90 degrees both give factor plus offset.
        switch (m->modifierSource) {
        case 1: value = QStringLiteral("(%1 * player.getPanN() + %2)"); break;
        case 2: value = QStringLiteral("(%1 * player.getPanNorth() + %2)"); break;
        case 3: value = QStringLiteral("(Math.cos(%1*player.getPan()*Math.PI/180.0 + %2))"); break;
        case 4: value = QStringLiteral("(%1 * player.getTilt() + %2)"); break;
        case 5: value = QStringLiteral("(Math.cos(%1*player.getTilt()*Math.PI/180.0 + %2))"); break;
        case 6: value = QStringLiteral("(%1 * player.getFov() + %2)"); break;
        case 7: value = QStringLiteral("(Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2)"); break;
        case 8: value = QStringLiteral("(1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2)"); break;
        case 11: value = QStringLiteral("(%1 * player.getPercentLoaded() + %2)"); break;
        default: continue; // none, and the mouse, which a VR pointer does not give
        }
        value = value.arg(f, o);
        const QString me = QStringLiteral("me._") + n;
        // The assignments start from fixed values or the home position, not from the last result,
        // so repeating them does not build up. Types 2 to 4 set the whole scale; if an element has
        // several of them, the last in its list decides. Position values are pixels: 40 moves x by
        // 0.4.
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
    // An element whose modifiers gave no lines adds nothing to the timer.
    if (!lines.isEmpty())
        addTimerCode(lines);
}

// False as well when the element has no emitter or one that is not a VrSkinElement, since the cast
// then yields null.
bool VrSkinBase::hasVrObject(const SkinElementSPtr &element) const
{
    const auto *emitter = dynamic_cast<const VrSkinElement *>(elementEmitter(element));
    return emitter && emitter->hasObject();
}
