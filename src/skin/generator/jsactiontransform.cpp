// Actions that move, turn or scale an element through its transform
// parameters (translation rx/ry, angle a, scale sx/sy), then rebuild its CSS
// transform. Each family has a set form, a change form with a transition and
// a toggle form that returns to the element's own value.

#include "jsactiontransform.h"

#include "javascriptskinbase.h"

#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "jsformat.h"
#include "skinelementaction.h"
#include "skinelementrectangle.h"
#include "skinelementscrollarea.h"

namespace {

QString noneLine(const QString &r)
{
    return QStringLiteral("%1.style.transition='none';").arg(r);
}

QString transformLine(const QString &r)
{
    return QStringLiteral("%1.style.transform=parameterToTransform(%1.fhParameter);").arg(r);
}

QString translationLine(const QString &r, const QString &x, const QString &y, const QString &op = QStringLiteral("="))
{
    return QStringLiteral("%1.fhParameter.rx%2%3;%1.fhParameter.ry%2%4;").arg(r, op, x, y);
}

QString scaleLine(const QString &r, double sx, double sy)
{
    return QStringLiteral("%1.fhParameter.sx=%2;%1.fhParameter.sy=%3;").arg(r, jsNumber(sx), jsNumber(sy));
}

// A limit part of a relative move: a quoted integer loses its quotes, any
// other expression is used as it is.
QString limitOf(const QString &part)
{
    if (part.size() >= 2) {
        bool ok = false;
        part.mid(1, part.size() - 2).toInt(&ok, 10);
        if (ok)
            return part.mid(1, part.size() - 2);
    }
    return part;
}

// A move in the positive direction stops at the limit from above, any other from below.
void limitLines(QStringList &body, const QString &r, const QString &axis, const QString &move, const QString &limit)
{
    if (limit.isEmpty())
        return;
    body << QStringLiteral("if (%1>0) {").arg(move)
         << QStringLiteral("\tif (%1.fhParameter.%2>%3) %1.fhParameter.%2=%3;").arg(r, axis, limit) << QStringLiteral("} else {")
         << QStringLiteral("\tif (%1.fhParameter.%2<%3) %1.fhParameter.%2=%3;").arg(r, axis, limit) << QStringLiteral("}");
}

} // namespace

void JsActionTransform::transformActionCode(const JsActionContext &c, QStringList &prefix, QStringList &body)
{
    const SkinElementAction &action = *c.action;
    const QString &r = c.targetReference;
    const int type = action.actionType;
    const QStringList transition = actionTransitionCode(action, r);
    const bool scrollArea = dynamic_cast<const SkinElementScrollarea *>(c.target.data()) != nullptr;
    // Scale changes lay the skin out again once the transition is over; the
    // stored time is passed, unset (-1) included.
    const auto delayedScaleUpdates = [&] {
        const double time = action.actionTransitionTime;
        if (scrollArea)
            body << m_scope.delayedUpdatePositionCode(r, time);
        body << m_scope.delayedUpdateSizeCode(r, action.actionTransitionDelay + time);
    };
    const auto relativeLines = [&] {
        body << translationLine(r, c.x, c.y, QStringLiteral("+="));
        if (c.parts.size() > 3) {
            limitLines(body, r, QStringLiteral("rx"), c.x, limitOf(c.parts.at(2)));
            limitLines(body, r, QStringLiteral("ry"), c.y, limitOf(c.parts.at(3)));
        }
        body << transformLine(r);
    };

    switch (type) {
    case 16: // setposition
        body << noneLine(r) << translationLine(r, c.x, c.y) << transformLine(r);
        break;
    case 17: // changeposition
        body << transition << translationLine(r, c.x, c.y) << transformLine(r);
        break;
    case 18: // toggleposition
        prefix << QStringLiteral("var flag=%1.fhPositonActive;").arg(r);
        body << transition << QStringLiteral("if (flag) {") << QLatin1Char('\t') + translationLine(r, QStringLiteral("0"), QStringLiteral("0"))
             << QStringLiteral("} else {") << QLatin1Char('\t') + translationLine(r, c.x, c.y) << QStringLiteral("}")
             << QLatin1Char('\t') + transformLine(r) << QStringLiteral("%1.fhPositonActive=!flag;").arg(r);
        break;
    case 19: // setrelativeposition
        body << noneLine(r);
        relativeLines();
        break;
    case 20: // changerelativeposition
        body << transition;
        relativeLines();
        break;
    case 22: // setrotation
        body << noneLine(r) << QStringLiteral("%1.fhParameter.a=%2;").arg(r, c.valueExpression) << transformLine(r);
        break;
    case 23: // changerotation
        body << transition << QStringLiteral("%1.fhParameter.a=%2;").arg(r, c.valueExpression) << transformLine(r);
        break;
    case 24: // togglerotation
        prefix << QStringLiteral("var flag=%1.fhAngleActive;").arg(r);
        body << transition << QStringLiteral("if (flag) {") << QStringLiteral("\t%1.fhParameter.a=%2;").arg(r, jsNumber(c.target->angle))
             << QStringLiteral("} else {") << QStringLiteral("\t%1.fhParameter.a=%2;").arg(r, c.valueExpression) << QStringLiteral("}")
             << QLatin1Char('\t') + transformLine(r) << QStringLiteral("%1.fhAngleActive=!flag;").arg(r);
        break;
    case 28: // setscale
        body << noneLine(r) << scaleLine(r, c.scaleX, c.scaleY) << transformLine(r);
        if (scrollArea)
            body << QStringLiteral("if (%1.fhUpdatePosition) %1.fhUpdatePosition();").arg(r);
        body << QStringLiteral("skin.updateSize(%1);").arg(r);
        break;
    case 29: // changescale
        body << transition << scaleLine(r, c.scaleX, c.scaleY) << transformLine(r);
        delayedScaleUpdates();
        break;
    case 30: // togglescale
        prefix << QStringLiteral("var flag=%1.fhScaleActive;").arg(r);
        body << transition << QStringLiteral("if (flag) {") << QLatin1Char('\t') + scaleLine(r, c.target->scaleX, c.target->scaleY)
             << QStringLiteral("} else {") << QLatin1Char('\t') + scaleLine(r, c.scaleX, c.scaleY) << QStringLiteral("}")
             << QStringLiteral("%1.fhScaleActive=!flag;").arg(r) << QLatin1Char('\t') + transformLine(r);
        delayedScaleUpdates();
        break;
    default:
        break;
    }
}
