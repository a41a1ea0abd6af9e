#pragma once
// A file floor plan's size, as the player is told it and the simple map's
// levels are cut from: read from its picture's header and kept on the item,
// so a plan replaced on disk since a window showed it gets its new size. The
// size kept before stays where the picture cannot be read, and the size
// returned is then empty.

#include <QSize>

class FhProject;
class HlvConfigPanoramaFloorplanItem;

namespace FhFloorplanSize {
QSize measure(FhProject &project, HlvConfigPanoramaFloorplanItem &item);
}
