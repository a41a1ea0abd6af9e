/*
 * Writes the state of a timer as a start time, a period and the last known activity on its node,
 * and the function that derives from the first two and the skin's clock whether it is active.
 * creationCode sets the start values by start mode, and configLoadedCode restarts a timer that
 * waited for the tour.
 */
#include "jsskinelementtimer.h"

#include "skinelementresizable.h"
#include "skinelementtimer.h"

namespace {
enum : int { StartLoaded = 0, StartInit = 1, StartInactivePlayer = 2, StartManual = 3 };
enum : int { RepeatOneShot = 0, RepeatToggle = 1 };
// A "loaded" timer waits with this period until the tour has loaded.
constexpr int LoadedPlaceholderTimeout = 3600000;
} // namespace

static const SkinElementTimer *timerOf(const JsSkinElement *emitter)
{
    return static_cast<const SkinElementTimer *>(emitter->element.data());
}

QStringList JsSkinElementTimer::creationCode() const
{
    const SkinElementTimer *t = timerOf(this);
    QStringList lines = JsSkinElementResizable::creationCode();
    if (!t->permeable)
        lines << QStringLiteral("el.fhPermeable=false;");
    switch (t->timerStart) {
    case StartInit:
        // Starts as active in both the clock and fhLastIsActive, so the start itself is no change
        // of state.
        lines << QStringLiteral("el.fhTimestamp=skin.fhCurrentTime;") << QStringLiteral("el.fhLastIsActive=true;")
              << QStringLiteral("el.fhTimeout=%1;").arg(t->timeout);
        break;
    case StartLoaded:
        lines << QStringLiteral("el.fhTimestamp=skin.fhCurrentTime;") << QStringLiteral("el.fhLastIsActive=false;")
              << QStringLiteral("el.fhTimeout=%1;").arg(LoadedPlaceholderTimeout);
        break;
    default:
        // Inactivity and manual timers rest with the start time 0 until something sets it.
        lines << QStringLiteral("el.fhTimestamp=0;") << QStringLiteral("el.fhLastIsActive=false;")
              << QStringLiteral("el.fhTimeout=%1;").arg(t->timeout);
        break;
    }
    return lines;
}

QStringList JsSkinElementTimer::configLoadedCode() const
{
    const SkinElementTimer *t = timerOf(this);
    if (t->timerStart != StartLoaded)
        return {};
    // Replaces the waiting period and counts afresh from now, so loading time does not shorten the
    // timer.
    return {QStringLiteral("me._%1.fhTimestamp=skin.fhCurrentTime;").arg(elementId()),
            QStringLiteral("me._%1.fhTimeout=%2;").arg(elementId()).arg(t->timeout)};
}

QStringList JsSkinElementTimer::isActiveCode() const
{
    const QString id = elementId();
    QStringList lines;
    lines << QStringLiteral("me._%1.fhIsActive=function() {").arg(id);
    // Started at 1000 with a period of 500, a toggling timer is active at 1200 (quotient 0),
    // inactive at 1600 (1) and active again at 2100 (2). A one-shot one is still active at exactly
    // 1500 and no longer at 1501.
    if (timerOf(this)->timerRepeat == RepeatToggle)
        lines << QStringLiteral("\treturn (me._%1.fhTimestamp==0 ? false : (Math.floor((skin.fhCurrentTime - me._%1.fhTimestamp) / me._%1.fhTimeout) % 2 == 0));").arg(id);
    else
        lines << QStringLiteral("\treturn (me._%1.fhTimestamp + me._%1.fhTimeout) >= skin.fhCurrentTime;").arg(id);
    lines << QStringLiteral("}");
    return lines;
}

void JsSkinElementTimer::activeChangeCode()
{
}
