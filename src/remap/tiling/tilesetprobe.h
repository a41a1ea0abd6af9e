#pragma once
// TileSetProbe: judges a tile set on disk by probing a few of its files
// against a reference time and the plan, without reading its record: the
// full-size and the smallest level's first and last tile of every fifth
// face, and the preview strip. Reads files, writes none.

#include "tileplan.h"
#include "tilesetlayout.h"
#include "tilesetnames.h"

#include <QDateTime>

class TileSetProbe
{
public:
    TileSetProbe(const TilePlan &plan, const TileSetLayout &layout, const TileSetNames &names);

    // True when the probed tiles and the preview strip are not older than
    // the reference time and fit the plan (sizes, quality, preview flags); a
    // quick probe reads only the smallest level and the last face.
    bool isCurrent(const QDateTime &referenceTime, bool quick) const;

private:
    bool isLevelCurrent(int levelIndex, int face, const QDateTime &referenceTime) const;
    bool isPreviewStripCurrent(const QDateTime &referenceTime, bool quick) const;

    TilePlan m_plan;
    TileSetNames m_names;
    int m_previewFaceSize = 0;
};
