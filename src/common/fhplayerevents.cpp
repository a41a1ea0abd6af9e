/*
 * Fixed tables of the player's event names: the full list, the part of it that forms the listener
 * list, and the prefix of the variable-change events. Nothing here depends on state. Each list is
 * built on its first call and handed out by reference from then on, so callers share one copy.
 */
#include "fhplayerevents.h"

const QStringList &playerEventNames()
{
    // A function-local static is initialised once even when several threads call first, and the
    // reference stays good until the process tears down its statics. The order is not sorted and
    // some names stand in it twice, so a position or the list's size says nothing about distinct
    // events.
    static const QStringList names = {
        QStringLiteral("activate"), QStringLiteral("autorotatechanged"), QStringLiteral("beforechangenode"),
        QStringLiteral("changenode"), QStringLiteral("click"), QStringLiteral("clonerchanged"),
        QStringLiteral("c_changenode"), QStringLiteral("c_sizechanged"), QStringLiteral("c_timer"),
        QStringLiteral("deactivate"), QStringLiteral("dblclick"), QStringLiteral("fullscreenenter"),
        QStringLiteral("fullscreenexit"), QStringLiteral("gyroavailable"), QStringLiteral("gyrochanged"),
        QStringLiteral("hastouch"), QStringLiteral("hsproxyclick"), QStringLiteral("hsproxydblclick"),
        QStringLiteral("hsproxyout"), QStringLiteral("hsproxyover"), QStringLiteral("imagesready"),
        QStringLiteral("_init"), QStringLiteral("_lateinit"), QStringLiteral("configloaded"),
        QStringLiteral("tilesready"), QStringLiteral("mediaended"), QStringLiteral("mousedown"),
        QStringLiteral("mousemove"), QStringLiteral("mouseout"), QStringLiteral("mouseover"),
        QStringLiteral("mouseup"), QStringLiteral("playerstatechanged"), QStringLiteral("polymodechanged"),
        QStringLiteral("positionchanged"), QStringLiteral("pressed"), QStringLiteral("projectionchanged"),
        QStringLiteral("tilesrequested"), QStringLiteral("tilesready"), QStringLiteral("tilesrequested"),
        QStringLiteral("_timer"), QStringLiteral("touchend"), QStringLiteral("sizechanged"),
        QStringLiteral("varchanged_"), QStringLiteral("viewmodechanged"), QStringLiteral("viewerinit"),
        QStringLiteral("changevisitednodes"), QStringLiteral("vrchanged"),
    };
    return names;
}

// Every name here is also in playerEventNames(), so a name added to this list belongs in both.
// Mouse, click, touch, hotspot proxy and "c_" names are only in the full list, as are "_init",
// "sizechanged" and "varchanged_".
const QStringList &playerListenerEventNames()
{
    static const QStringList names = {
        QStringLiteral("_lateinit"), QStringLiteral("viewerinit"), QStringLiteral("configloaded"),
        QStringLiteral("beforechangenode"), QStringLiteral("changenode"), QStringLiteral("tilesready"),
        QStringLiteral("tilesrequested"), QStringLiteral("fullscreenenter"), QStringLiteral("fullscreenexit"),
        QStringLiteral("_timer"), QStringLiteral("playerstatechanged"), QStringLiteral("positionchanged"),
        QStringLiteral("imagesready"), QStringLiteral("tilesrequested"), QStringLiteral("tilesready"),
        QStringLiteral("changevisitednodes"), QStringLiteral("viewmodechanged"),
        QStringLiteral("projectionchanged"), QStringLiteral("polymodechanged"),
        QStringLiteral("autorotatechanged"), QStringLiteral("gyroavailable"), QStringLiteral("gyrochanged"),
        QStringLiteral("hastouch"), QStringLiteral("vrchanged"), QStringLiteral("clonerchanged"),
    };
    return names;
}

QString varChangedPrefix()
{
    // The same text is an entry of playerEventNames(), and the two have to change together. A
    // longer name such as "varchanged_x" equals no entry of that list, so an exact lookup misses
    // it and only a comparison with this prefix finds it.
    return QStringLiteral("varchanged_");
}
