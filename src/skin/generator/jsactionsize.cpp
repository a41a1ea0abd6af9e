// "setsize" and "changesize": a new CSS width and height, re-centred when
// the anchor centres the element, then the element and the skin laid out
// again at once or after the transition.

#include "jsactionsize.h"

#include "javascriptskinbase.h"

#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "jsformat.h"
#include "skinelementaction.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"

namespace {

// A number goes into the CSS text as it is; an expression is concatenated
// into the quoted text at run time.
QString sizeText(const QString &value, int unit)
{
    const QString suffix = unit == 0 ? QStringLiteral("px") : QStringLiteral("%");
    bool number = false;
    value.toDouble(&number);
    return number ? value + suffix : QStringLiteral("' + %1 + '%2").arg(value, suffix);
}

QString offsetText(double value, int unit)
{
    return jsNumber(value) + (unit != 0 ? QStringLiteral("%") : QStringLiteral("px"));
}

} // namespace

void JsActionSize::sizeActionCode(const JsActionContext &c, QStringList &body)
{
    // Elements without a size of their own (plain elements, hotspots,
    // markers) have nothing to resize.
    const auto *target = dynamic_cast<const SkinElementResizable *>(c.target.data());
    if (!target)
        return;
    const SkinElementAction &action = *c.action;
    const QString &r = c.targetReference;
    const auto *text = dynamic_cast<const SkinElementText *>(target);
    const bool autoSizedText = text && text->autoSize;

    if (action.actionType == 81) {
        body << QStringLiteral("%1.style.transition='none';").arg(r);
    } else {
        // A text sized in pixels animates its inner text node.
        const bool inner = text && target->widthUnit == 0 && target->heightUnit == 0;
        body << actionTransitionCode(action, inner ? r + QStringLiteral("__text") : r);
    }
    const QString sized = autoSizedText ? r + QStringLiteral("__text") : r;

    const QString width = sizeText(c.x, target->widthUnit);
    body << QStringLiteral("%1.style.width = '%2';").arg(sized, width);
    if (target->anchor % 3 == 1)
        centerCalcCode(body, 0, true, r, width, target->borderLeftRight(), offsetText(target->x, target->xUnit()));
    const QString height = sizeText(c.y, target->heightUnit);
    body << QStringLiteral("%1.style.height = '%2';").arg(sized, height);
    if (target->anchor / 3 == 1)
        centerCalcCode(body, 0, false, r, height, target->borderTopBottom(), offsetText(target->y, target->yUnit()));

    const int time = action.actionTransitionTime;
    if (time < 1) {
        body << QStringLiteral("%1.fhUpdatePosition();").arg(r) << QStringLiteral("skin.updateSize(%1);").arg(r);
    } else {
        body << m_scope.delayedUpdatePositionCode(r, time);
        body << m_scope.delayedUpdateSizeCode(r, action.actionTransitionDelay + double(time));
    }
}
