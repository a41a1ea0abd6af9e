#pragma once
// Where the map tile download takes its configuration: the application
// configuration document's "default-maps" (the built-in background maps)
// and "map-tile-servers" (the servers of the OpenStreetMap, OpenTopoMap and
// Mapbox providers), as the application object's getJsonConfig answers
// them (the built-in document or its downloaded copy); without that object
// (console mode) the built-in document is read. Tests may set a source of
// their own.

#include "fhjsonconfigprovider.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>

struct DefaultMapEntry
{
    QString url;
    QString urlHiDpi;
    QString title;
    QString id;
};

namespace MapTileConfig {

using Source = std::function<QJsonValue(const QString &setting)>;
// An empty source goes back to the built-in document.
void setSource(Source source);
QJsonValue value(const QString &setting);

// "default-maps" read as entries; anything other than an array gives none.
QList<DefaultMapEntry> defaultMaps();
// The server of "openstreetmap", "opentopomap" or "mapbox" without a
// trailing "/"; empty when the configuration names none.
QString server(const QString &name);

} // namespace MapTileConfig
