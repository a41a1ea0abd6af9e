// Modifiers: an element's transform rebuilt on every tick of the skin timer
// from its own parameters and the live player values its modifiers follow.

#include "jsmodifiercode.h"

#include "javascriptskinbase.h"

#include "jsformat.h"
#include "skinelementmodifier.h"

namespace {

// Source templates by id: %1 the factor, %2 the offset.
QString sourceTemplate(int source)
{
    switch (source) {
    case 1: return QStringLiteral("%1 * player.getPanN() + %2");
    case 2: return QStringLiteral("%1 * player.getPanNorth() + %2");
    case 3: return QStringLiteral("Math.cos(%1*player.getPan()*Math.PI/180.0 + %2)");
    case 4: return QStringLiteral("%1 * player.getTilt() + %2");
    case 5: return QStringLiteral("Math.cos(%1*player.getTilt()*Math.PI/180.0 + %2)");
    case 6: return QStringLiteral("%1 * player.getFov() + %2");
    case 7: return QStringLiteral("Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2");
    case 8: return QStringLiteral("1.0/Math.tan(player.getFov()/2.0*Math.PI/180.0)*%1 + %2");
    case 9: return QStringLiteral("%1 * player.mouse.x + %2");
    case 10: return QStringLiteral("%1 * player.mouse.y + %2");
    case 11: return QStringLiteral("%1 * player.getPercentLoaded() + %2");
    default: return QString();
    }
}

// Target templates by id: %1 the source value in parentheses.
QString targetTemplate(int target)
{
    switch (target) {
    case 1: return QStringLiteral("rotate(' + (-1.0*%1) + 'deg)");
    case 2: return QStringLiteral("scale(' + %1 + ')");
    case 3: return QStringLiteral("scale(' + %1 + ',1.0)");
    case 4: return QStringLiteral("scale(1.0,' + %1 + ')");
    case 5: return QStringLiteral("translate(' + %1 + 'px,0px)");
    case 6: return QStringLiteral("translate(0px,' + %1 + 'px)");
    default: return QString();
    }
}

} // namespace

void JsModifierCode::modifierCode(const SkinElementSPtr &element)
{
    if (!element)
        return;
    QStringList modifierLines;
    for (const SkinElementModifierSPtr &modifier : std::as_const(element->modifiers)) {
        const QString source = modifier ? sourceTemplate(modifier->modifierSource) : QString();
        const QString target = modifier ? targetTemplate(modifier->modifierType) : QString();
        if (source.isEmpty() || target.isEmpty())
            continue;
        const QString value = QLatin1Char('(') + source.arg(jsNumber(double(modifier->factor)), jsNumber(double(modifier->offset))) + QLatin1Char(')');
        modifierLines << QStringLiteral("hs+='") + target.arg(value) + QStringLiteral(" ';");
    }
    if (modifierLines.isEmpty())
        return;
    const QString name = element->codeName;
    QStringList lines{QStringLiteral("var hs='';"), QStringLiteral("if (me._%1.fhParameter) {").arg(name),
                      QStringLiteral("\ths+=parameterToTransform(me._%1.fhParameter) + ' ';").arg(name), QStringLiteral("}")};
    lines << modifierLines << QStringLiteral("me._%1.style.transform=hs;").arg(name);
    m_scope.addTimerCode(lines);
}
