/*
 * Emits the script lines for a timer, which has no picture of its own, just a group with a start
 * time and a timeout in its user data. creationCode stores both values, the function from
 * isActiveCode compares them with skin.fhCurrentTime whenever it is called, and configLoadedCode
 * starts the timers that wait for the configuration.
 */
#include "vrskinelementtimer.h"

#include "javascriptskin.h"
#include "jsformat.h"
#include "skinelementresizable.h"
#include "skinelementtimer.h"

SkinElementTimer *VrSkinElementTimer::timer() const
{
    return static_cast<SkinElementTimer *>(element.data());
}

QStringList VrSkinElementTimer::creationCode() const
{
    const SkinElementTimer *t = timer();
    const VrSceneRect r = sceneRect();
    QStringList lines = groupCreationCode() + baseCreationCode();
    lines << QStringLiteral("el.position.x = ") + jsNumber(r.x) + QStringLiteral(";")
          << QStringLiteral("el.position.y = ") + jsNumber(r.y) + QStringLiteral(";");
    if (!t->permeable)
        lines << QStringLiteral("el.userData.fhPermeable=false;");
    // timerStart picks when the time begins to count: 1 from the creation of the skin, 0 from the
    // loaded configuration. Any other value leaves the time stamp at 0, which both forms of the
    // active test read as not running.
    switch (t->timerStart) {
    case 1:
        lines << QStringLiteral("el.userData.fhTimestamp=skin.fhCurrentTime;") << QStringLiteral("el.userData.fhLastIsActive=true;")
              << QStringLiteral("el.userData.fhTimeout=%1;").arg(t->timeout);
        break;
    case 0:
        // Stand-by until the tour's configuration is loaded.
        lines << QStringLiteral("el.userData.fhTimestamp=skin.fhCurrentTime;") << QStringLiteral("el.userData.fhLastIsActive=false;")
              << QStringLiteral("el.userData.fhTimeout=3600000;");
        break;
    default:
        lines << QStringLiteral("el.userData.fhTimestamp=0;") << QStringLiteral("el.userData.fhLastIsActive=false;")
              << QStringLiteral("el.userData.fhTimeout=%1;").arg(t->timeout);
        break;
    }
    return lines;
}

QStringList VrSkinElementTimer::isActiveCode() const
{
    const QString u = QStringLiteral("me._") + elementId() + QStringLiteral(".userData");
    // Without repeat the timer is active until its timeout has passed. With repeat it alternates:
    // at a timeout of 2000 it is active from 0 to 1999 ms, inactive from 2000 to 3999, then active
    // again.
    const QString body = timer()->timerRepeat == 0
        ? QStringLiteral("\treturn (%1.fhTimestamp + %1.fhTimeout) >= skin.fhCurrentTime;").arg(u)
        : QStringLiteral("\treturn (%1.fhTimestamp==0 ? false : (Math.floor((skin.fhCurrentTime - %1.fhTimestamp) / %1.fhTimeout) % 2 == 0));").arg(u);
    return {QStringLiteral("%1.fhIsActive=function() {").arg(u), body, QStringLiteral("}")};
}

QStringList VrSkinElementTimer::configLoadedCode() const
{
    // Just the timers created in stand-by are restarted here, now with their real timeout.
    if (timer()->timerStart != 0)
        return {};
    const QString u = QStringLiteral("me._") + elementId() + QStringLiteral(".userData");
    return {u + QStringLiteral(".fhTimestamp=skin.fhCurrentTime;"), u + QStringLiteral(".fhTimeout=%1;").arg(timer()->timeout)};
}
