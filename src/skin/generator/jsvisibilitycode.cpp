// The code that actions and logic blocks share when an element fades, shows
// or hides, or is laid out again after a transition: delayed updates, the
// opacity with its visibility, and loading or unloading an element's content.

#include "jsvisibilitycode.h"

#include "javascriptskinbase.h"

#include "fhtext.h"
#include "jsformat.h"
#include "skinelementexternal.h"
#include "skinelementmap.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"

namespace {

// The extra 50 ms let the browser finish the transition before the update.
QString afterTransition(double delay)
{
    return jsNumber(delay + 50);
}

// Whether the element drops its content while hidden, for the kinds that load any.
bool unloadsOnHide(const SkinElement *e)
{
    // The four classes each have their own unloadOnHide member, hence one cast per class. An
    // element of any other kind ends at false.
    if (auto *external = dynamic_cast<const SkinElementExternal *>(e))
        return external->unloadOnHide;
    if (auto *video = dynamic_cast<const SkinElementVideo *>(e))
        return video->unloadOnHide;
    if (auto *map = dynamic_cast<const SkinElementMap *>(e))
        return map->unloadOnHide;
    if (auto *pdf = dynamic_cast<const SkinElementPdf *>(e))
        return pdf->unloadOnHide;
    return false;
}

} // namespace

QStringList JsVisibilityCode::delayedUpdatePositionCode(const QString &element, double delay)
{
    // The timer callback runs after the current code has finished, when `me` may refer to another
    // object, so the generated code saves it in `that` and puts it back first. A delay of 500
    // gives a timeout of 550.
    return {
        QStringLiteral("var that = me;"),
        QStringLiteral("var el = %1;").arg(element),
        QStringLiteral("setTimeout(function() {me = that; el.fhUpdatePosition();}, %1);").arg(afterTransition(delay)),
    };
}

QStringList JsVisibilityCode::delayedUpdateSizeCode(const QString &element, double delay)
{
    // The element expression sits inside the callback, so it is evaluated when the timer fires and
    // must still be valid then.
    return {QStringLiteral("setTimeout(function() {skin.updateSize(%1);}, %2);").arg(element, afterTransition(delay))};
}

// In scope kind 1 only elements inside a hotspot are reached through `me`; elements outside it,
// and a null element, go through `skin`. Kind 2 always uses `skin`, the remaining kinds `me`.
QString JsVisibilityCode::scopeObjectName(const SkinElementSPtr &element) const
{
    switch (m_scope.scopeKind) {
    case 2:
        return QStringLiteral("skin");
    case 1:
        return element && element->isInHotspot() ? QStringLiteral("me") : QStringLiteral("skin");
    default:
        return QStringLiteral("me");
    }
}

QStringList JsVisibilityCode::opacityCode(const SkinElementSPtr &element, double alpha, const QString &reference)
{
    if (!element)
        return {};
    // The reference is settled once and passed on to visibilityMediaCode(), so that the style
    // lines and the media lines address the same node.
    const QString ref = reference.isEmpty() ? scopeObjectName(element) + QStringLiteral("._") + element->codeName : reference;
    QStringList lines{QStringLiteral("%1.style.opacity='%2';").arg(ref, jsNumber(alpha))};
    // Above zero the visibility follows fhVisible, so fading in does not reveal an element that is
    // switched off. At zero the element is hidden outright, because a browser still delivers
    // clicks to one that is merely transparent.
    if (alpha > 0) {
        lines << QStringLiteral("%1.style.visibility=%1.fhVisible?'inherit':'hidden';").arg(ref);
        lines << m_scope.visibilityMediaCode(element, true, false, ref);
    } else {
        lines << QStringLiteral("%1.style.visibility='hidden';").arg(ref);
        lines << m_scope.visibilityMediaCode(element, false, false, ref);
    }
    return lines;
}

// Collects the load lines and the drop lines for the element's kind, then returns one of the two
// lists, or both inside a run-time test of fhVisible. Elements of other kinds, and null, give no
// lines.
QStringList JsVisibilityCode::visibilityMediaCode(const SkinElementSPtr &element, bool visible, bool branchOnVisibility,
                                                  const QString &reference)
{
    if (!element)
        return {};
    const SkinElement *e = element.data();
    const bool external = dynamic_cast<const SkinElementExternal *>(e) != nullptr;
    const bool video = dynamic_cast<const SkinElementVideo *>(e) != nullptr;
    const bool map = dynamic_cast<const SkinElementMap *>(e) != nullptr;
    const bool pdf = dynamic_cast<const SkinElementPdf *>(e) != nullptr;
    if (!external && !video && !map && !pdf)
        return {};
    const QString ref = reference.isEmpty() ? scopeObjectName(element) + QStringLiteral("._") + element->codeName : reference;
    const bool unload = unloadsOnHide(e);

    QStringList load;
    QStringList drop;
    if (external) {
        // An external element that never unloads keeps its source while hidden, so there is
        // nothing to restore when it shows.
        if (unload)
            load << QStringLiteral("%1.fhSubElement.src=%1.fhText;").arg(ref);
        drop << QStringLiteral("%1.fhSubElement.src=%2;").arg(ref, blankPictureLiteral());
    } else if (video) {
        // The "not loaded" flag is tested in the page, so showing an element whose content is
        // already there does not start it again. Maps and PDFs follow the same pattern.
        load << QStringLiteral("if (%1.fhVideoNotLoaded) {").arg(ref) << QStringLiteral("\t%1.fhInitMedia(%1.fhVideoSource);").arg(ref)
             << QStringLiteral("}");
        drop << QStringLiteral("%1.fhInitMedia('');").arg(ref);
    } else if (map) {
        // The markers come after fhInitMap because they need the map to be placed on.
        load << QStringLiteral("if (%1.fhMapNotLoaded && %1.fhInitMap) {").arg(ref) << QStringLiteral("\t%1.fhInitMap(false);").arg(ref)
             << QStringLiteral("\t%1.fhInitMapMarkers(true);").arg(ref) << QStringLiteral("}");
        drop << QStringLiteral("if (%1.fhClearMap) %1.fhClearMap();").arg(ref);
    } else {
        load << QStringLiteral("if (%1.fhPdfNotLoaded) {").arg(ref) << QStringLiteral("\t%1.fhInitPdf(%1.fhPdfSource);").arg(ref)
             << QStringLiteral("}");
        drop << QStringLiteral("if (%1.fhInitPdf) %1.fhInitPdf();").arg(ref);
    }
    // Without unloading, the drop list must be empty in both return paths; the branching form then
    // has an empty else part.
    if (!unload)
        drop.clear();

    if (!branchOnVisibility)
        return visible ? load : drop;
    QStringList lines{QStringLiteral("if (%1.fhVisible) {").arg(ref)};
    lines << indentLines(load, 1) << QStringLiteral("} else {") << indentLines(drop, 1) << QStringLiteral("}");
    return lines;
}
