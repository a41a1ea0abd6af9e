#pragma once
// MapTile: one 256-pixel web map tile (column, row, zoom) of one map source,
// passed by value. Its key names it in the tile store, in the pending
// requests and in the reply bookkeeping; fromKey() reads a key back.

#include <QMetaType>
#include <QString>

struct MapTile
{
    MapTile() = default;
    MapTile(int x, int y, int zoom, int provider, const QString &mapId, int style, const QString &source);

    int x = 0;
    int y = 0;
    int zoom = 0;
    int provider = 0;   // project vocabulary: 0 built-in map, 2 OpenStreetMap, 5 Mapbox, 99 custom ...
    QString mapId;      // built-in map id ("default/roadmap"); empty for a map of the project
    int style = 0;      // 0 streets, 1 outdoors, 2 satellite, 3 hybrid
    QString source;     // URL template, or the Mapbox style URL; "-" for a built-in map
    QString fileName;   // "zoom_x_y.png"

    // "x|y|zoom|provider|mapId|style|source".
    QString key() const;
    // The tile of a key; the source keeps any "|" it contains. False for fewer than seven parts.
    static bool fromKey(const QString &key, MapTile *tile);
    // Same tile and map, whatever the source text.
    bool sameTileAs(const MapTile &other) const;
};

Q_DECLARE_METATYPE(MapTile)
