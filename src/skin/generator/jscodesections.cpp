/*
 * Gives each section name a constant whose text is taken from playerEventNames() by position, so
 * names are spelled in one place and the keys of JsCodeSections match the event names. The
 * positions run from 0 to 46 without a gap, and the list must have at least 47 entries in this
 * order. The constants are filled during static initialization, so an initializer in another
 * source file must not rely on them being ready.
 */
#include "jscodesections.h"

#include "fhplayerevents.h"

namespace JsSection {
// An entry inserted into or removed from the list shifts every later constant to a neighbouring
// event without a compile error; change the list and these indexes together.
const QString Activate = playerEventNames().at(0);
const QString AutorotateChanged = playerEventNames().at(1);
const QString BeforeChangeNode = playerEventNames().at(2);
const QString ChangeNode = playerEventNames().at(3);
const QString Click = playerEventNames().at(4);
const QString ClonerChanged = playerEventNames().at(5);
const QString CChangeNode = playerEventNames().at(6);
const QString CSizeChanged = playerEventNames().at(7);
const QString CTimer = playerEventNames().at(8);
const QString Deactivate = playerEventNames().at(9);
const QString DblClick = playerEventNames().at(10);
const QString FullscreenEnter = playerEventNames().at(11);
const QString FullscreenExit = playerEventNames().at(12);
const QString GyroAvailable = playerEventNames().at(13);
const QString GyroChanged = playerEventNames().at(14);
const QString HasTouch = playerEventNames().at(15);
const QString HsProxyClick = playerEventNames().at(16);
const QString HsProxyDblClick = playerEventNames().at(17);
const QString HsProxyOut = playerEventNames().at(18);
const QString HsProxyOver = playerEventNames().at(19);
const QString ImagesReady = playerEventNames().at(20);
const QString Init = playerEventNames().at(21);
const QString LateInit = playerEventNames().at(22);
const QString ConfigLoaded = playerEventNames().at(23);
const QString TilesReady = playerEventNames().at(24);
const QString MediaEnded = playerEventNames().at(25);
const QString MouseDown = playerEventNames().at(26);
const QString MouseMove = playerEventNames().at(27);
const QString MouseOut = playerEventNames().at(28);
const QString MouseOver = playerEventNames().at(29);
const QString MouseUp = playerEventNames().at(30);
const QString PlayerStateChanged = playerEventNames().at(31);
const QString PolyModeChanged = playerEventNames().at(32);
const QString PositionChanged = playerEventNames().at(33);
const QString Pressed = playerEventNames().at(34);
const QString ProjectionChanged = playerEventNames().at(35);
const QString TilesRequested = playerEventNames().at(36);
// A second position for a name already held at 24, kept so that the numbering follows the list.
const QString TilesReady2 = playerEventNames().at(37);
const QString TilesRequested2 = playerEventNames().at(38);
const QString Timer = playerEventNames().at(39);
const QString TouchEnd = playerEventNames().at(40);
const QString SizeChanged = playerEventNames().at(41);
const QString VarChanged = playerEventNames().at(42);
const QString ViewModeChanged = playerEventNames().at(43);
const QString ViewerInit = playerEventNames().at(44);
const QString ChangeVisitedNodes = playerEventNames().at(45);
const QString VrChanged = playerEventNames().at(46);

bool isInternal(const QString &name)
{
    // Only the first character counts, so "_init" is internal while "varchanged_" plus a variable
    // name is not.
    return name.startsWith(QLatin1Char('_'));
}
} // namespace JsSection
