/*
 * Looks up a map's provider keyword in a fixed table and returns the number beside it.
 */
#include "fhmapprovider.h"

#include "hlvconfigpanoramafloorplans.h"

#include <QByteArray>

int mapProviderOf(const HlvConfigPanoramaFloorplanItem &map)
{
    // The default applies to a missing key only. The comparison is exact, so "MapBox" matches no
    // entry and ends at 0.
    const QByteArray text = map.getString(QByteArrayLiteral("mapprovider"), QStringLiteral("googlemap")).toLatin1();
    static const struct {
        const char *keyword;
        int code;
    } codes[] = {{"default", 0}, {"googlemap", 1}, {"openstreetmap", 2}, {"mapquest", 3},
                 {"arcgis", 4},  {"mapbox", 5},    {"googlecustomstyle", 6}, {"custom", 99}};
    for (const auto &entry : codes) {
        if (text == entry.keyword)
            return entry.code;
    }
    return 0;
}
