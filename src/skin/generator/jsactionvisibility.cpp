// Actions that fade, show or hide an element (with the loading or unloading
// of its content), click it, scroll to it or by it, stack it, or take it in
// and out of the layout.

#include "jsactionvisibility.h"

#include "javascriptskinbase.h"

#include "fhtext.h"
#include "jsactioncontext.h"
#include "jsactionhelpers.h"
#include "skinelementaction.h"
#include "skinelementexternal.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"

namespace {

// The script walks outward from the element and hands the request to the first ancestor that has
// fhScrollIntoView, then stops. An ancestor's own offset is added after it has been tested, so the
// scrolling ancestor receives a position relative to itself: an element at offsetLeft 10 in a
// plain parent at 30 arrives as 40. With no such ancestor the loop runs out of parents and nothing
// scrolls.
QStringList scrollIntoViewLines(const QString &r)
{
    return {
        QStringLiteral("var scrollOffX = %1.offsetLeft;").arg(r),
        QStringLiteral("var scrollOffY = %1.offsetTop;").arg(r),
        QStringLiteral("var domRect = %1.getBoundingClientRect();").arg(r),
        QStringLiteral("var parentEl = %1.parentElement;").arg(r),
        QStringLiteral("while (parentEl) {"),
        QStringLiteral("\tif (parentEl.fhScrollIntoView) {"),
        QStringLiteral("\t\tparentEl.fhScrollIntoView(scrollOffX, scrollOffY, domRect.width, domRect.height);"),
        QStringLiteral("\t\tbreak;"),
        QStringLiteral("\t}"),
        QStringLiteral("\tscrollOffX += parentEl.offsetLeft;"),
        QStringLiteral("\tscrollOffY += parentEl.offsetTop;"),
        QStringLiteral("\tparentEl = parentEl.parentElement;"),
        QStringLiteral("}"),
    };
}

// Every enclosing cloner and scroll area up to the skin's container lays
// itself out again.
QStringList relayoutLines(const QString &r)
{
    const QString cloner = SkinVocabulary::keyword(SkinEnum::ElementKind, SkinKind::Cloner);
    const QString scrollArea = SkinVocabulary::keyword(SkinEnum::ElementKind, SkinKind::Scrollarea);
    // Unlike the scroll loop, this climb does not stop at a match, because a changed size inside
    // one cloner can shift the areas around it as well. The kind names must equal the fhType texts
    // on the nodes, and each layout function is tested for before it is called.
    return {
        QStringLiteral("var p = %1.parentElement;").arg(r),
        QStringLiteral("while (p != null && p!==this.divSkin) {"),
        QStringLiteral("\tif (p.fhType && p.fhType == '%1') {").arg(cloner),
        QStringLiteral("\t\tif (p.fhAutoPosition) {"),
        QStringLiteral("\t\t\tp.fhAutoPosition(false);"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t}"),
        QStringLiteral("\tif (p.fhType && p.fhType == '%1') {").arg(scrollArea),
        QStringLiteral("\t\tif (p.fhUpdatePosition) {"),
        QStringLiteral("\t\t\tp.fhUpdatePosition();"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\t}"),
        QStringLiteral("\tp = p.parentElement;"),
        QStringLiteral("}"),
    };
}

} // namespace

// Appends the lines of one action type, all addressed to the reference worked out in
// actionContext. The two toggles alone write to prefix, since their flag has to be read before the
// lines that use it; an unlisted type adds nothing.
void JsActionVisibility::visibilityActionCode(const JsActionContext &c, QStringList &prefix, QStringList &body)
{
    const SkinElementAction &action = *c.action;
    const QString &r = c.targetReference;
    const SkinElementSPtr &t = c.target;
    // Written ahead of a style change that must take effect at once; a transition left on the
    // element by an earlier action would otherwise animate it.
    const QString none = QStringLiteral("%1.style.transition='none';").arg(r);
    // In a pattern loop the opacity lines address the loop's element; otherwise
    // the opacity code forms the element's own reference.
    const QString opacityRef = r == QLatin1String("e") ? r : QString();

    switch (action.actionType) {
    case 31: // setalpha
        body << none << m_scope.opacityCode(t, c.alpha, opacityRef);
        break;
    case 32: // changealpha
        body << actionTransitionCode(action, r) << m_scope.opacityCode(t, c.alpha, opacityRef);
        break;
    case 33: // togglealpha
        // The flag holds the state before this run, and a node without one counts as not active.
        // With an own alpha of 1 and an action value of 0.3, the first run fades to 0.3 and stores
        // true, the second returns to 1 and stores false.
        prefix << QStringLiteral("var flag=%1.fhOpacitiyActive;").arg(r);
        body << actionTransitionCode(action, r) << QStringLiteral("if (flag) {") << indentLines(m_scope.opacityCode(t, t->alpha, opacityRef), 1)
             << QStringLiteral("} else {") << indentLines(m_scope.opacityCode(t, c.alpha, opacityRef), 1) << QStringLiteral("}")
             << QStringLiteral("%1.fhOpacitiyActive=!flag;").arg(r);
        break;
    case 34: // hide
        body << m_scope.visibilityMediaCode(t, false, false, QString()) << none << QStringLiteral("%1.style.visibility='hidden';").arg(r)
             << QStringLiteral("%1.fhVisible=false;").arg(r);
        break;
    case 35: { // show
        // An element faded to opacity 0 stays hidden even when shown: '0' is a non-empty string,
        // so the second test fails too. An opacity that was never set is empty and counts as
        // visible. The value 'inherit' lets a hidden parent keep its children hidden.
        body << m_scope.visibilityMediaCode(t, true, false, QString()) << none
             << QStringLiteral("%1.style.visibility=(Number(%1.style.opacity)>0||!%1.style.opacity)?'inherit':'hidden';").arg(r)
             << QStringLiteral("%1.fhVisible=true;").arg(r);
        // The cast gives null for other kinds of element, which have no content to load again; for
        // this kind the source is taken back from fhText.
        const auto *external = dynamic_cast<const SkinElementExternal *>(t.data());
        if (external && external->unloadOnHide)
            body << QStringLiteral("%1.fhSubElement.src=%1.fhText;").arg(r);
        break;
    }
    case 43: // togglevisible: the flag flips first, so a hidden element shows
        // Here the flag is the new state, whereas togglealpha reads the old one and stores the
        // inverse at the end.
        prefix << QStringLiteral("%1.fhVisible = !%1.fhVisible;").arg(r) << QStringLiteral("var flag=%1.fhVisible;").arg(r);
        body << m_scope.visibilityMediaCode(t, true, true, QString()) << none
             << QStringLiteral("%1.style.visibility=((flag)&&(Number(%1.style.opacity)>0||!%1.style.opacity))?'inherit':'hidden';").arg(r);
        break;
    case 44: // triggerclick
        body << QStringLiteral("%1.onclick.call(%1);").arg(r);
        break;
    case 85: // setzindex
        body << QStringLiteral("%1.style.zIndex = %2;").arg(r, c.valueExpression);
        break;
    case 75: // scrollby
        // Both axis functions must exist, or neither axis scrolls; x and y come from the position
        // part of actionContext.
        body << QStringLiteral("if (%1.fhScrollByX && %1.fhScrollByY) {").arg(r) << QStringLiteral("\t%1.fhScrollByXSmooth(%2);").arg(r, c.x)
             << QStringLiteral("\t%1.fhScrollByYSmooth(%2);").arg(r, c.y) << QStringLiteral("}");
        break;
    case 21: // scrollintoview
        body << scrollIntoViewLines(r);
        break;
    case 79: // add
        body << QStringLiteral("%1.style['display']='inline';").arg(r) << relayoutLines(r);
        break;
    case 80: // remove
        body << QStringLiteral("%1.style['display']='none';").arg(r) << relayoutLines(r);
        break;
    default:
        break;
    }
}
