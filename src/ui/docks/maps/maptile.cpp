#include "maptile.h"

#include <QStringList>

MapTile::MapTile(int x_, int y_, int zoom_, int provider_, const QString &mapId_, int style_, const QString &source_)
    : x(x_)
    , y(y_)
    , zoom(zoom_)
    , provider(provider_)
    , mapId(mapId_)
    , style(style_)
    , source(source_)
    , fileName(QStringLiteral("%1_%2_%3.png").arg(zoom_).arg(x_).arg(y_))
{
}

QString MapTile::key() const
{
    // Joined, not filled with arg(): a source text holding "%1" must stay as it is.
    return QStringList{QString::number(x), QString::number(y), QString::number(zoom), QString::number(provider),
                       mapId, QString::number(style), source}
        .join(QLatin1Char('|'));
}

bool MapTile::fromKey(const QString &key, MapTile *tile)
{
    const QStringList parts = key.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (parts.size() < 7)
        return false;
    // A URL template may itself hold "|": everything after the sixth separator is the source.
    const QString source = parts.mid(6).join(QLatin1Char('|'));
    *tile = MapTile(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4],
                    parts[5].toInt(), source);
    return true;
}

bool MapTile::sameTileAs(const MapTile &other) const
{
    return x == other.x && y == other.y && zoom == other.zoom && provider == other.provider
        && style == other.style && mapId == other.mapId;
}
