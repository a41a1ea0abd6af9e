// The tile lookup of the map canvas: a missing tile shows an enlarged piece
// of a lower-zoom tile already on disk, parents are fetched only where the
// requested level cannot be, zoom levels above 19 are never fetched, and a
// Mapbox map without access token shows its placeholder.

#include "mapsfixture.h"
#include "tilecachefolder.h"
#include "tilesmanager.h"

#include <QSignalSpy>
#include <QtTest>

using namespace MapsFixture;

namespace {
MapTile osm(int x, int y, int zoom)
{
    return MapTile(x, y, zoom, MapProviderOpenStreetMap, QString(), MapStyleStreets, QStringLiteral("-"));
}

// Takes zoom, x, y like osmPath, while osm takes x, y, zoom. A failing QVERIFY returns from this
// helper only, so the calling test carries on without the cached tile.
void cacheTile(const QString &cacheRoot, int zoom, int x, int y, const QImage &image)
{
    TileCacheFolder folder(cacheRoot);
    QVERIFY(folder.write({"openstreetmap", "streets", QStringLiteral("%1_%2_%3.png").arg(zoom).arg(x).arg(y)},
                         pngBytes(image)));
}

QString osmPath(int zoom, int x, int y)
{
    return QStringLiteral("/osm/%1/%2/%3.png").arg(zoom).arg(x).arg(y);
}
} // namespace

// Each test declares its temporary folder and server before the manager, so the manager is
// destroyed first and never outlives the server it asks or the folder it reads.
class tst_TilesManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnumTables(); }
    // Runs after every data row too, so that no row inherits the tile source set by the one
    // before.
    void cleanup() { MapTileConfig::setSource({}); }

    void missingTileShowsEnlargedParentPiece_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("levelsUp");
        QTest::addColumn<bool>("hiDpiParent");
        QTest::addColumn<QRgb>("colour");
        // The parent (zoom 4, tile 2, 2) has four coloured quadrants.
        QTest::newRow("quarter-top-left") << 4 << 4 << 1 << false << QColor(Qt::red).rgb();
        // An odd x picks the right half and an even y the top half: tile 5, 4 at zoom 5 halves to
        // parent 2, 2 and lies in its top-right quadrant.
        QTest::newRow("quarter-top-right") << 5 << 4 << 1 << false << QColor(Qt::green).rgb();
        QTest::newRow("quarter-bottom-left") << 4 << 5 << 1 << false << QColor(Qt::blue).rgb();
        QTest::newRow("quarter-bottom-right-high-density") << 5 << 5 << 1 << true << QColor(Qt::yellow).rgb();
        // Two levels up: the sixteenth at (x mod 2)*64 + (x/2 mod 2)*128.
        QTest::newRow("sixteenth-in-top-right-quadrant") << 11 << 8 << 2 << false << QColor(Qt::green).rgb();
        // Tile 8, 10 at zoom 6 has 8 >> 2 = 2 and 10 >> 2 = 2 as parent. Its piece starts at x = 0
        // and y = 0*64 + 1*128 = 128, so it is blue.
        QTest::newRow("sixteenth-in-bottom-left-quadrant") << 8 << 10 << 2 << false << QColor(Qt::blue).rgb();
    }
    void missingTileShowsEnlargedParentPiece()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, levelsUp);
        QFETCH(bool, hiDpiParent);
        QFETCH(QRgb, colour);
        PrivateTemp temp;
        TileServer server;
        server.fallback = {404, "gone"}; // the sharp tile never comes in this test
        pointTileConfigAt(server.base());
        cacheTile(temp.cachePath(), 4, 2, 2, quadrantTile(hiDpiParent ? 512 : 256));
        TilesManager manager;
        const int zoom = 4 + levelsUp;
        bool fromLowerZoom = false;
        const QImage image = manager.tileImage(osm(x, y, zoom), &fromLowerZoom);
        QVERIFY(fromLowerZoom);
        // The piece is scaled up to the full size of its parent: a 256 pixel quarter of a 512
        // pixel tile comes back 512 wide.
        QCOMPARE(image.width(), hiDpiParent ? 512 : 256);
        QCOMPARE(image.pixel(image.width() / 2, image.height() / 2), colour);
        // Centre and corner must agree. The whole parent returned by mistake would be red here in
        // every row.
        QCOMPARE(image.pixel(3, 3), colour);
        QTRY_COMPARE(manager.downloader().pendingCount(), 0);
        // Only the tile itself was asked for; the parents came from disk.
        QCOMPARE(server.paths, QStringList{osmPath(zoom, x, y)});
        // Neither the 404 answer nor the enlarged piece may be stored under the key of the sharp
        // tile.
        QVERIFY(!manager.hasStoredTile(osm(x, y, zoom).key()));
    }

    void sharpTileReplacesTheFallback()
    {
        PrivateTemp temp;
        TileServer server;
        server.answer(osmPath(5, 5, 4), {200, pngBytes(solidTile(Qt::magenta)), "image/png", 200});
        pointTileConfigAt(server.base());
        cacheTile(temp.cachePath(), 4, 2, 2, quadrantTile());
        TilesManager manager;
        // The spy has to exist before the first request, or the signal could be missed.
        QSignalSpy tiles(&manager, &TilesManager::newTilesAvailable);
        bool fromLowerZoom = false;
        QCOMPARE(manager.tileImage(osm(5, 4, 5), &fromLowerZoom).pixel(128, 128), QColor(Qt::green).rgb());
        QVERIFY(fromLowerZoom);
        QTRY_COMPARE(tiles.count(), 1);
        // The first call left this true, so it is cleared to make the check below speak for the
        // second call alone.
        fromLowerZoom = false;
        QCOMPARE(manager.tileImage(osm(5, 4, 5), &fromLowerZoom).pixel(128, 128), QColor(Qt::magenta).rgb());
        QVERIFY(!fromLowerZoom);
    }

    void levelsThatAreFetched_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("unavailableZoom");
        QTest::addColumn<QList<int>>("fetchedLevels");
        // x = y = 2^zoom - 1: every halving keeps the piece in the bottom-right corner.
        QTest::newRow("zoom-20-never-fetched-parents-downloaded") << 20 << 10000 << QList<int>{19, 18, 17, 16, 15, 14};
        // Level 18 is itself above 15 and is not asked for either. The lowest level is six below
        // the requested one, 18 - 6 = 12, as in the row above with 20 - 6 = 14.
        QTest::newRow("unavailable-15-skips-17-and-16-for-zoom-18") << 18 << 15 << QList<int>{15, 14, 13, 12};
        QTest::newRow("zoom-3-has-no-fallback") << 3 << 10000 << QList<int>{3};
        QTest::newRow("zoom-12-asks-itself-parents-from-disk-only") << 12 << 10000 << QList<int>{12};
    }
    void levelsThatAreFetched()
    {
        QFETCH(int, zoom);
        QFETCH(int, unavailableZoom);
        QFETCH(QList<int>, fetchedLevels);
        PrivateTemp temp;
        TileServer server;
        server.fallback = {200, pngBytes(quadrantTile())};
        pointTileConfigAt(server.base());
        TilesManager manager;
        // 10000 marks the rows in which no level is reported unavailable.
        if (unavailableZoom < 10000)
            manager.slotZoomLevelUnavailable(unavailableZoom);
        // At zoom 20 this is 1048575; shifted right by 6 it gives 16383, the last tile of level
        // 14.
        const int last = (1 << zoom) - 1;
        QSignalSpy tiles(&manager, &TilesManager::newTilesAvailable);
        bool fromLowerZoom = false;
        // The cache starts empty, so there is nothing to enlarge yet and the call only starts the
        // downloads.
        QVERIFY(manager.tileImage(osm(last, last, zoom), &fromLowerZoom).isNull());
        QTRY_COMPARE(manager.downloader().pendingCount(), 0);
        QStringList expected;
        for (int level : fetchedLevels)
            expected << osmPath(level, last >> (zoom - level), last >> (zoom - level));
        QStringList asked = server.paths;
        // Requests may arrive in any order, so both lists are sorted; a tile asked for twice would
        // still fail the comparison.
        asked.sort();
        expected.sort();
        QCOMPARE(asked, expected);
        // Where the requested level itself was fetched, no parent is needed and the enlargement
        // check does not apply.
        if (fetchedLevels.first() == zoom)
            return;
        // With the parent on disk, the bottom-right piece of it is enlarged.
        QTRY_COMPARE(tiles.count(), fetchedLevels.size());
        const QImage image = manager.tileImage(osm(last, last, zoom), &fromLowerZoom);
        QVERIFY(fromLowerZoom);
        // The server sends the same quadrant tile for every level. From level 15 to 18 the piece
        // is 256 / 8 = 32 pixels wide and starts at 224, well inside the yellow quadrant.
        QCOMPARE(image.pixel(5, 5), QColor(Qt::yellow).rgb());
        QCOMPARE(image.pixel(250, 250), QColor(Qt::yellow).rgb());
    }

    void mapboxWithoutTokenShowsPlaceholder()
    {
        PrivateTemp temp;
        TileServer server;
        pointTileConfigAt(server.base());
        TilesManager manager;
        const MapTile tile(1, 1, 4, MapProviderMapbox, QString(), 0, QString());
        bool fromLowerZoom = false;
        const QImage image = manager.tileImage(tile, &fromLowerZoom);
        QCOMPARE(image.size(), QSize(256, 256));
        QCOMPARE(image.pixel(5, 5), QColor("#EEEDE9").rgb());
        QVERIFY(!fromLowerZoom);
        bool dark = false;
        // The background has a grey value of about 236, so a pixel below 100 in this band can only
        // come from the lettering.
        for (int x = 10; x < 246 && !dark; ++x)
            for (int y = 128; y < 180 && !dark; ++y)
                dark = qGray(image.pixel(x, y)) < 100;
        QVERIFY2(dark, "the placeholder carries its text");
        // Requests go out through the event loop, so an empty list means something only after it
        // has run for a while.
        QTest::qWait(50);
        QCOMPARE(server.paths, QStringList());
        manager.setMapKey(QStringLiteral("tok"));
        // The same tile is asked for again with only the manager's key changed: the placeholder
        // gives way to a null image while the download runs.
        QVERIFY(manager.tileImage(tile).isNull());
        QTRY_COMPARE(server.paths.size(), 1);
    }
};

QTEST_MAIN(tst_TilesManager)
#include "tst_tilesmanager.moc"
