// The tile download and its disk cache, against a stand-in tile server on
// 127.0.0.1: keys, cache paths and URLs per provider, the User-Agent, files
// landing in the cache tree and read back with the server gone, and the
// server faults (missing tile, unavailable, server error, refused, error
// page, slow answer). The cache folder's safety: owner-only, a linked or
// foreign folder refused, planted links neither followed nor swept through,
// and a tile written whole or not at all.

#include "filesizelimit.h"
#include "fhnetworktimeout.h"
#include "mapsfixture.h"
#include "tilecachefolder.h"
#include "tiledownloader.h"
#include "tilesmanager.h"

#include <QSignalSpy>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace MapsFixture;

namespace {
// In the tests that download, this text serves as the last part of the tile's key. The requests
// themselves go to the configured server, under /osm/.
const QString osmTemplate = QStringLiteral("https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png");

// The default tile shows up in three orders: its key starts with x|y|zoom (3|5|4), its file is
// zoom_x_y (4_3_5.png) and its URL path is zoom/x/y (4/3/5).
MapTile osmTile(int x = 3, int y = 5, int zoom = 4)
{
    return MapTile(x, y, zoom, MapProviderOpenStreetMap, QString(), MapStyleStreets, osmTemplate);
}

// A missing file and an empty one both give an empty array, so callers compare against bytes that
// are not empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders as well and replaces an existing file. A failed open marks the test
// as failed but returns from this helper only, so the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// Tests that touch the disk create a PrivateTemp first, then the server and its configuration,
// then a downloader or manager, and compare the files below temp.cachePath(). Some use
// TileDownloader directly, others go through TilesManager, which adds the images in memory and the
// signals for the view. Downloads finish in the event loop, so their results are awaited with the
// QTRY macros or a timed wait.
class tst_TileDownloader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The version becomes part of the User-Agent expected for built-in maps further down.
        QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
        initEnumTables();
    }
    // The source is set through a static call and would outlast its test, leaving the next one
    // with a server that has already gone.
    void cleanup() { MapTileConfig::setSource({}); }

    void builtInConfigurationNamesMapsAndServers()
    {
        // No application object answers here: the built-in document is read.
        MapTileConfig::setSource({});
        QStringList ids;
        for (const DefaultMapEntry &entry : MapTileConfig::defaultMaps())
            ids << entry.id;
        // The comparison covers the order of the maps too, not just their presence.
        QCOMPARE(ids, (QStringList{"default/roadmap", "default/topo"}));
        for (const char *name : {"openstreetmap", "opentopomap", "mapbox"})
            QVERIFY2(MapTileConfig::server(name).startsWith("https://"), name);
    }

    void keysAndCachePaths_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("styleUrl");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        // The key is x|y|zoom|provider|map id|style|source. An unused map id leaves two bars side
        // by side, and reading the key back has to keep that empty part.
        QTest::newRow("openstreetmap-streets") << 2 << QString() << 0 << osmTemplate << QString()
                                               << "3|5|4|2||0|" + osmTemplate << "openstreetmap/streets/4_3_5.png";
        // The map id contains a slash and so yields two folders, followed by the style folder,
        // where other providers have a single folder.
        QTest::newRow("built-in-map-adds-two-folders")
            << 0 << "default/roadmap" << 0 << "-" << QString() << "3|5|4|0|default/roadmap|0|-"
            << "default/roadmap/streets/4_3_5.png";
        // Here the folder comes from the last piece of the style URL, abc, rather than from the
        // style number 0, which would give "streets".
        QTest::newRow("mapbox-style-folder-from-style-url")
            << 5 << QString() << 0 << "mapbox://styles/user1/abc" << "mapbox://styles/user1/abc"
            << "3|5|4|5||0|mapbox://styles/user1/abc" << "mapbox/abc/4_3_5.png";
        QTest::newRow("custom-outdoors") << 99 << QString() << 1 << "http://h/{z}" << QString()
                                         << "3|5|4|99||1|http://h/{z}" << "custom/outdoors/4_3_5.png";
        // An empty source leaves a bar at the end of the key, which must still be readable.
        QTest::newRow("hybrid-style-folder") << 2 << QString() << 3 << QString() << QString() << "3|5|4|2||3|"
                                             << "openstreetmap/hybrid/4_3_5.png";
    }
    void keysAndCachePaths()
    {
        QFETCH(int, provider);
        QFETCH(QString, mapId);
        QFETCH(int, style);
        QFETCH(QString, source);
        QFETCH(QString, styleUrl);
        QFETCH(QString, key);
        QFETCH(QString, path);
        PrivateTemp temp;
        TileDownloader downloader;
        downloader.styleUrl = styleUrl;
        const MapTile tile(3, 5, 4, provider, mapId, style, source);
        QCOMPARE(tile.key(), key);
        QCOMPARE(downloader.cachePathParts(tile).join('/'), path);
        MapTile back;
        // The file name is not stored in the key, so fromKey has to rebuild it from zoom, x and y.
        QVERIFY(MapTile::fromKey(key, &back));
        QCOMPARE(back.key(), key);
        QCOMPARE(back.fileName, QStringLiteral("4_3_5.png"));
    }

    void tileUrls_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("styleUrl");
        QTest::addColumn<QString>("urlTemplate");
        QTest::addColumn<bool>("hiDpi");
        QTest::addColumn<QString>("url"); // "~" stands for the server base
        // {s} becomes the subdomain a, and {h} vanishes at normal density. The next row uses the
        // ${...} spelling and gets @2x for {h}.
        QTest::newRow("custom-template-placeholders")
            << 99 << QString() << 0 << QString() << "http://{s}.t/{z}/{x}/{y}{h}.png" << false << "http://a.t/4/3/5.png";
        QTest::newRow("custom-template-high-density")
            << 99 << QString() << 0 << QString() << "http://${s}.t/${z}/${x}/${y}${h}.png" << true
            << "http://a.t/4/3/5@2x.png";
        // A template that names a local file gives an empty URL, so a tile source cannot make the
        // program read from disk; the next row does the same for built-in resources.
        QTest::newRow("local-file-template-not-fetched")
            << 99 << QString() << 0 << QString() << "file:///etc/{z}/{x}/{y}.png" << false << "";
        QTest::newRow("resource-template-not-fetched") << 99 << QString() << 0 << QString() << "qrc:/images/{z}.png" << false << "";
        QTest::newRow("openstreetmap-streets") << 2 << QString() << 0 << QString() << QString() << false << "~/osm/4/3/5.png";
        QTest::newRow("opentopomap-outdoors") << 2 << QString() << 1 << QString() << QString() << false << "~/topo/4/3/5.png";
        // This provider has no satellite map, which is expressed by an empty URL.
        QTest::newRow("openstreetmap-satellite-none") << 2 << QString() << 2 << QString() << QString() << false << "";
        // The style URL takes precedence over the style number: user1/abc appears where the later
        // row without one has mapbox/streets-v11.
        QTest::newRow("mapbox-style-url")
            << 5 << QString() << 0 << "mapbox://styles/user1/abc" << QString() << false
            << "~/mapbox/styles/v1/user1/abc/tiles/256/4/3/5?access_token=tok";
        QTest::newRow("mapbox-satellite-style")
            << 5 << QString() << 2 << QString() << QString() << true << "~/mapbox/v4/mapbox.satellite/4/3/5@2x.png?access_token=tok";
        QTest::newRow("mapbox-streets-style")
            << 5 << QString() << 0 << QString() << QString() << false
            << "~/mapbox/styles/v1/mapbox/streets-v11/tiles/256/4/3/5?access_token=tok";
        QTest::newRow("built-in-map") << 0 << "default/roadmap" << 0 << QString() << QString() << false
                                      << "~/world/4/3/5.png";
        QTest::newRow("built-in-map-high-density") << 0 << "default/roadmap" << 0 << QString() << QString() << true
                                                   << "~/world2x/4/3/5.png";
        // This map has no high-density address in the test configuration, so the plain one is used
        // even though hiDpi is set.
        QTest::newRow("built-in-map-without-high-density") << 0 << "default/topo" << 0 << QString() << QString() << true
                                                           << "~/topo/4/3/5.png";
        QTest::newRow("unknown-built-in-map") << 0 << "default/none" << 0 << QString() << QString() << false << "";
    }
    void tileUrls()
    {
        QFETCH(int, provider);
        QFETCH(QString, mapId);
        QFETCH(int, style);
        QFETCH(QString, styleUrl);
        QFETCH(QString, urlTemplate);
        QFETCH(bool, hiDpi);
        QFETCH(QString, url);
        PrivateTemp temp;
        // The test only compares the addresses built, so nothing has to answer under this name.
        pointTileConfigAt(QStringLiteral("http://tiles.test"));
        TileDownloader downloader;
        downloader.mapKey = QStringLiteral("tok");
        downloader.styleUrl = styleUrl;
        downloader.urlTemplate = urlTemplate;
        downloader.hiDpi = hiDpi;
        // A style URL, if present, is the tile's source, otherwise the template is, even when that
        // is empty.
        const MapTile tile(3, 5, 4, provider, mapId, style, styleUrl.isEmpty() ? urlTemplate : styleUrl);
        QCOMPARE(downloader.tileUrl(tile), QString(url).replace('~', QStringLiteral("http://tiles.test")));
    }

    void downloadLandsInCacheAndIsReadBackOffline_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<QString>("cacheFile");
        // The User-Agent depends on the provider: a built-in map sends the program's name and
        // version, OpenStreetMap gets a browser's name.
        QTest::newRow("built-in-map-names-the-program") << 0 << "default/roadmap" << "/world/4/3/5.png"
                                                        << QByteArray("Halvora 7.0.7") << "default/roadmap/streets/4_3_5.png";
        QTest::newRow("openstreetmap-as-a-browser") << 2 << QString() << "/osm/4/3/5.png" << QByteArray("Mozilla Firefox")
                                                    << "openstreetmap/streets/4_3_5.png";
    }
    void downloadLandsInCacheAndIsReadBackOffline()
    {
        QFETCH(int, provider);
        QFETCH(QString, mapId);
        QFETCH(QString, path);
        QFETCH(QByteArray, agent);
        QFETCH(QString, cacheFile);
        PrivateTemp temp;
        const QByteArray red = pngBytes(solidTile(Qt::red));
        {
            // The server lives in this inner block so that it is gone before the offline part
            // begins.
            TileServer server;
            server.answer(path, {200, red});
            pointTileConfigAt(server.base());
            TileDownloader downloader;
            QSignalSpy arrived(&downloader, &TileDownloader::tileDownloaded);
            const MapTile tile(3, 5, 4, provider, mapId, 0, provider == 0 ? QStringLiteral("-") : osmTemplate);
            // Nothing is cached yet, so the call returns empty at once and the bytes follow
            // through the signal, as its second argument.
            QVERIFY(downloader.tileData(tile, true).isEmpty());
            QVERIFY(downloader.tileData(tile, true).isEmpty()); // pending: no second request
            QTRY_COMPARE(arrived.count(), 1);
            // Comparing the whole list of paths shows that there was exactly one request and that
            // it had the right address.
            QCOMPARE(server.paths, QStringList{path});
            QCOMPARE(server.userAgents.value(0), agent);
            QCOMPARE(arrived.at(0).at(1).toByteArray(), red);
            QCOMPARE(readFile(temp.cachePath() + '/' + cacheFile), red);
            // The mask picks out the permissions that group and others must not have; none of them
            // may be set.
            QCOMPARE(QFileInfo(temp.cachePath()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
                     QFile::Permissions());
        }
        // A second run with the server gone paints from disk.
        pointTileConfigAt(QStringLiteral("http://127.0.0.1:%1").arg(refusedPort()));
        // A new downloader has nothing in memory from the first one, so the bytes must come from
        // the file. No pending request shows that the network was not needed.
        TileDownloader offline;
        const MapTile tile(3, 5, 4, provider, mapId, 0, provider == 0 ? QStringLiteral("-") : osmTemplate);
        QCOMPARE(offline.tileData(tile, false), red);
        QCOMPARE(offline.pendingCount(), 0);
    }

    void serverFaults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("requestsAfterRepaint"); // two more lookups before a reset
        QTest::addColumn<int>("unavailableZoom");      // -1: not reported
        QTest::addColumn<int>("networkError");         // -1: not reported
        QTest::addColumn<bool>("cached");
        QTest::newRow("missing-tile-asked-once-and-reported")
            << 404 << QByteArray("<html>not found</html>") << false << 1 << 4 << -1 << false;
        // 503 is taken as passing: the first lookup and the two repaints each send a request,
        // hence 3, and nothing is reported to the user.
        QTest::newRow("unavailable-server-asked-again-silently")
            << 503 << QByteArray("busy") << false << 3 << -1 << -1 << false;
        QTest::newRow("server-error-reported-not-asked-again")
            << 500 << QByteArray("oops") << false << 1 << -1 << int(QNetworkReply::InternalServerError) << false;
        // The status says success but the body is no image. It is neither stored nor reported, and
        // the tile is not requested again.
        QTest::newRow("error-page-with-200-not-cached-not-asked-again")
            << 200 << QByteArray("<html><body>Quota exceeded</body></html>") << false << 1 << -1 << -1 << false;
        // The count is taken at the test server, which this row does not address, so it stays at
        // 0.
        QTest::newRow("refused-connection-reported") << 0 << QByteArray() << true << 0 << -1
                                                     << int(QNetworkReply::ConnectionRefusedError) << false;
        // The body is a real PNG although the server labels every answer in this table text/html.
        // That it is cached shows the bytes decide, not the declared type.
        QTest::newRow("good-tile-cached") << 200 << pngBytes(solidTile(Qt::green)) << false << 1 << -1 << -1 << true;
    }
    void serverFaults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        QFETCH(int, requestsAfterRepaint);
        QFETCH(int, unavailableZoom);
        QFETCH(int, networkError);
        QFETCH(bool, cached);
        PrivateTemp temp;
        TileServer server;
        server.answer(QStringLiteral("/osm/4/3/5.png"), {status, body, "text/html"});
        pointTileConfigAt(refused ? QStringLiteral("http://127.0.0.1:%1").arg(refusedPort()) : server.base());
        TilesManager manager;
        TileDownloader &downloader = manager.downloader();
        QSignalSpy unavailable(&manager, &TilesManager::zoomLevelUnavailable);
        QSignalSpy errors(&manager, &TilesManager::networkError);
        QSignalSpy tiles(&manager, &TilesManager::newTilesAvailable);
        // The first lookup goes straight to the downloader, the later ones through the manager as
        // a repaint would.
        const MapTile tile = osmTile();
        downloader.tileData(tile, true);
        QTRY_COMPARE(downloader.pendingCount(), 0);
        // Two more repaints ask for the same tile.
        for (int i = 0; i < 2; ++i) {
            manager.tileImage(tile);
            // Each request has to finish before the next lookup. Otherwise the lookup would join
            // the pending one, and the 503 row would count fewer than 3.
            QTRY_COMPARE(downloader.pendingCount(), 0);
        }
        QCOMPARE(server.count(QStringLiteral("/osm/4/3/5.png")), requestsAfterRepaint);
        QCOMPARE(unavailable.count(), unavailableZoom < 0 ? 0 : 1);
        if (unavailableZoom >= 0) {
            QCOMPARE(unavailable.at(0).at(0).toInt(), unavailableZoom);
            QCOMPARE(manager.unavailableZoom(), unavailableZoom);
        }
        // First whether an error was reported at all, then that three lookups produced just one,
        // which holds for the refused connection too.
        QCOMPARE(errors.count() > 0, networkError >= 0);
        if (networkError >= 0) {
            QCOMPARE(errors.count(), 1);
            QCOMPARE(int(errors.at(0).at(0).value<QNetworkReply::NetworkError>()), networkError);
        }
        QCOMPARE(QFileInfo::exists(temp.cachePath() + "/openstreetmap/streets/4_3_5.png"), cached);
        if (cached)
            QVERIFY(tiles.count() > 0);
        // Selects the rows where the failure was remembered: 404, 500 and the error page. The
        // reset must forget it, so the next lookup raises the total from 1 to 2, and the
        // unavailable zoom is cleared as well.
        if (!cached && !refused && requestsAfterRepaint == 1) {
            // A new provider (reset) asks again, once.
            manager.reset();
            QCOMPARE(manager.unavailableZoom(), int(TilesManager::noUnavailableZoom));
            manager.tileImage(tile);
            QTRY_COMPARE(downloader.pendingCount(), 0);
            QCOMPARE(server.count(QStringLiteral("/osm/4/3/5.png")), 2);
        }
    }

    void slowAnswerIsAskedForOnce()
    {
        PrivateTemp temp;
        TileServer server;
        // The last value delays the answer by 400 ms. The five lookups below wait about 20 ms
        // each, roughly 100 ms together, so they all fall within the pending request.
        server.answer(QStringLiteral("/osm/4/3/5.png"), {200, pngBytes(solidTile(Qt::blue)), "image/png", 400});
        pointTileConfigAt(server.base());
        TilesManager manager;
        QSignalSpy tiles(&manager, &TilesManager::newTilesAvailable);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(manager.tileImage(osmTile()).isNull());
            QTest::qWait(20);
        }
        QTRY_COMPARE(tiles.count(), 1);
        QCOMPARE(server.count(QStringLiteral("/osm/4/3/5.png")), 1);
        // By now the image is held in memory and is returned directly; the pixel shows that it is
        // the tile that was sent.
        QCOMPARE(manager.tileImage(osmTile()).pixel(10, 10), QColor(Qt::blue).rgb());
    }

    // A tile server that takes the request and never answers gives it up
    // after the transfer time-out instead of holding the tile for good.
    void silentServerIsGivenUp()
    {
        PrivateTemp temp;
        TileServer server;
        // The answer would take two minutes, far beyond the 700 ms time-out set below, so only the
        // time-out can end the request in time.
        server.answer(QStringLiteral("/osm/4/3/5.png"), {200, pngBytes(solidTile(Qt::blue)), "image/png", 120000});
        pointTileConfigAt(server.base());
        // The time-out is a process-wide setting and is changed before the request starts.
        FhNetworkTimeout::setTransferTimeoutMs(700);
        TilesManager manager;
        TileDownloader &downloader = manager.downloader();
        QElapsedTimer clock;
        clock.start();
        downloader.tileData(osmTile(), true);
        // Without a pending request at the start, the wait below would succeed at once and prove
        // nothing.
        QCOMPARE(downloader.pendingCount(), 1);
        const bool given = QTest::qWaitFor([&] { return downloader.pendingCount() == 0; }, 20000);
        // Restored before the checks: a failing QVERIFY leaves the function, and later tests would
        // otherwise run with 700 ms.
        FhNetworkTimeout::setTransferTimeoutMs(FhNetworkTimeout::defaultMs);
        QVERIFY(given);
        QVERIFY(clock.elapsed() < 15000);
        QCOMPARE(server.count(QStringLiteral("/osm/4/3/5.png")), 1);
    }

    void storeKeepsThirtyOne()
    {
        PrivateTemp temp;
        TilesManager manager;
        for (int i = 0; i < 31; ++i)
            manager.storeMapTile(QString::number(i), solidTile(Qt::red, 4));
        QCOMPARE(manager.storedKeys().size(), 31);
        QVERIFY(manager.hasStoredTile("0"));
        manager.storeMapTile("5", solidTile(Qt::blue, 4)); // already held: nothing happens
        QCOMPARE(manager.storedKeys().size(), 31);
        // The 32nd key pushes out the one stored first. That "0" goes although it was just looked
        // up shows that hasStoredTile does not count as a use.
        manager.storeMapTile("31", solidTile(Qt::red, 4));
        QCOMPARE(manager.storedKeys().size(), 31);
        QVERIFY(!manager.hasStoredTile("0"));
        QVERIFY(manager.hasStoredTile("1"));
        QVERIFY(manager.hasStoredTile("31"));
    }

    void linkedOrForeignCacheFolderIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link-to-a-user-folder") << "link";
        QTest::newRow("folder-of-another-user") << "foreign";
        QTest::newRow("plain-file-in-the-way") << "file";
    }
    void linkedOrForeignCacheFolderIsRefused()
    {
        QFETCH(QString, kind);
        PrivateTemp temp;
        QTemporaryDir userFolder;
        if (kind == "link") {
            // The link has to be in place before the manager is created, since that is when the
            // downloader meets the folder.
            QVERIFY(QFile::link(userFolder.path(), temp.cachePath()));
        } else if (kind == "foreign") {
            // Only root can give files away, so this row is skipped for ordinary users. As root
            // any other user id will do for the owner.
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            QVERIFY(QDir().mkdir(temp.cachePath()));
            QVERIFY(::chown(QFile::encodeName(temp.cachePath()).constData(), 65534, 65534) == 0);
        } else {
            writeFile(temp.cachePath(), "x");
        }
        TileServer server;
        pointTileConfigAt(server.base());
        TilesManager manager;
        // All three kinds must be refused before any tile is requested, or the download below
        // could already write through the link.
        QVERIFY(!manager.downloader().cacheFolder().isUsable());
        QSignalSpy tiles(&manager, &TilesManager::newTilesAvailable);
        manager.tileImage(osmTile());
        QTRY_COMPARE(tiles.count(), 1);
        // The tile is shown from memory, nothing lands on disk.
        QVERIFY(!manager.tileImage(osmTile()).isNull());
        // For the link row this proves that nothing was written to its target; in the other rows
        // the folder is unused and empty anyway.
        QCOMPARE(QDir(userFolder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        if (kind == "foreign")
            QCOMPARE(QDir(temp.cachePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void sweepAndWritesFollowNoLinks()
    {
        PrivateTemp temp;
        QTemporaryDir userFolder;
        // A genuine PNG, so that a read through a planted link would return an acceptable tile. An
        // empty answer further down then means that the link was not followed, not that the
        // contents were rejected.
        const QByteArray precious = pngBytes(solidTile(Qt::white, 8));
        writeFile(userFolder.filePath("photo.png"), precious);
        writeFile(userFolder.filePath("pics/holiday.png"), precious);
        {
            // Goes first so that the cache folder is created and accepted by the class itself.
            // Otherwise writeFile's mkpath would create it with ordinary permissions.
            TileCacheFolder cache(temp.cachePath());
            QVERIFY(cache.isUsable());
        }
        const QString cache = temp.cachePath();
        writeFile(cache + "/openstreetmap/streets/9_1_1.png", precious); // an old tile of our own
        // Planted: a style folder that is a link, a tile file that is a link,
        // and a provider folder that is a link.
        QVERIFY(QFile::link(userFolder.filePath("pics"), cache + "/openstreetmap/outdoors"));
        QVERIFY(QFile::link(userFolder.filePath("photo.png"), cache + "/openstreetmap/streets/4_3_5.png"));
        // Through this link the user's own photo.png and pics folder would look like parts of the
        // cache, exposed to the sweep.
        QVERIFY(QFile::link(userFolder.path(), cache + "/mapbox"));

        TileCacheFolder folder(cache);
        QVERIFY(folder.isUsable());
        // The second argument serves as the present time. Set 40 days ahead, it makes the files
        // just written older than the 30-day limit. The return value counts the deleted files: the
        // one real tile, and none behind the links.
        const int removed = folder.sweep(30, QDateTime::currentDateTime().addDays(40));
        QCOMPARE(removed, 1);
        QVERIFY(!QFileInfo::exists(cache + "/openstreetmap/streets/9_1_1.png"));
        QCOMPARE(readFile(userFolder.filePath("photo.png")), precious);
        QCOMPARE(readFile(userFolder.filePath("pics/holiday.png")), precious);
        // The link itself has to survive the sweep, because the read and download below need it.
        // isSymLink looks at the link and not at its target.
        QVERIFY(QFileInfo(cache + "/openstreetmap/streets/4_3_5.png").isSymLink());
        QCOMPARE(folder.sweep(30, QDateTime::currentDateTime()), 0); // young files stay

        // Neither a read nor a download goes through the planted link.
        TileServer server;
        server.answerTile(QStringLiteral("/osm/4/3/5.png"), solidTile(Qt::red));
        server.answerTile(QStringLiteral("/topo/4/3/5.png"), solidTile(Qt::red));
        pointTileConfigAt(server.base());
        TileDownloader downloader;
        QSignalSpy arrived(&downloader, &TileDownloader::tileDownloaded);
        QVERIFY(downloader.tileData(osmTile(), true).isEmpty());
        // The same tile in another style leads to the linked outdoors folder, so a followed link
        // would create pics/4_3_5.png. The first tile tests a linked file instead, which would
        // overwrite photo.png.
        MapTile outdoors = osmTile();
        outdoors.style = MapStyleOutdoors;
        QVERIFY(downloader.tileData(outdoors, true).isEmpty());
        // Both tiles must still be delivered. Waiting for them also ensures that any attempt to
        // write has been made before the user's files are checked.
        QTRY_COMPARE(arrived.count(), 2);
        QCOMPARE(readFile(userFolder.filePath("photo.png")), precious);
        QVERIFY(!QFileInfo::exists(userFolder.filePath("pics/4_3_5.png")));

        // A custom map's reset removes the link, not what it points at.
        QVERIFY(QFile::link(userFolder.path(), cache + "/custom"));
        // Gives the downloader a custom template, so that its reset clears the folder named
        // custom.
        downloader.urlTemplate = QStringLiteral("http://x/{z}/{x}/{y}.png");
        downloader.reset();
        // Tested with isSymLink because exists() follows a link and so speaks about the target.
        QVERIFY(!QFileInfo(cache + "/custom").isSymLink());
        QCOMPARE(readFile(userFolder.filePath("photo.png")), precious);
    }

    // A write the disk takes only in part (a file-size limit stands in for a
    // full disk) leaves the old tile as it was, or no tile, and no stray file.
    void cutWriteLeavesOldTileOrNone_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("written");
        const QByteArray old = pngBytes(solidTile(Qt::white, 8));
        // A limit of 100 bytes cuts the 4096-byte tile short; 0 in the last two rows means that no
        // limit applies.
        QTest::newRow("new-tile-cut") << QByteArray() << 100 << false;
        QTest::newRow("old-tile-kept-whole") << old << 100 << false;
        QTest::newRow("new-tile-within-the-limit") << QByteArray() << 0 << true;
        QTest::newRow("old-tile-replaced-within-the-limit") << old << 0 << true;
    }
    void cutWriteLeavesOldTileOrNone()
    {
        QFETCH(QByteArray, old);
        QFETCH(int, limit);
        QFETCH(bool, written);
        PrivateTemp temp;
        TileCacheFolder cache(temp.cachePath());
        QVERIFY(cache.isUsable());
        const QStringList parts{QStringLiteral("openstreetmap"), QStringLiteral("streets"), QStringLiteral("4_3_5.png")};
        const QString folder = temp.cachePath() + "/openstreetmap/streets";
        // The old tile is written through the cache itself and before the limit is set, so it is
        // complete and has the cache's own permissions.
        if (!old.isEmpty())
            QVERIFY(cache.write(parts, old));
        QByteArray tile(4096, '\0');
        // i * 7 alone would repeat every 256 bytes. Adding i / 256 shifts each block by one (byte
        // 0 is 0, byte 256 is 1), so a lost, zeroed or swapped block shows up in the comparison.
        for (int i = 0; i < tile.size(); ++i)
            tile[i] = char(i * 7 + i / 256);
        bool ok = false;
        {
            // The limit is confined to this block, so it covers the write alone and is lifted
            // before the results are read.
            const FhTest::FileSizeLimit cut{rlim_t(limit)};
            ok = cache.write(parts, tile);
        }
        QCOMPARE(ok, written);
        // Hidden and system entries are listed too, so a temporary file left behind under a dotted
        // name would be noticed.
        const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        if (written) {
            QCOMPARE(cache.read(parts), tile);
            QCOMPARE(left, QStringList{"4_3_5.png"});
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(folder + "/4_3_5.png").constData(), &st), 0);
            // Readable and writable by the owner alone. The mask drops the file type bits that
            // st_mode also carries.
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
        } else if (old.isEmpty()) {
            // A cut first write leaves nothing at all, neither part of a tile nor a temporary
            // file.
            QCOMPARE(left, QStringList());
        } else {
            QCOMPARE(readFile(folder + "/4_3_5.png"), old);
            QCOMPARE(left, QStringList{"4_3_5.png"});
        }
    }

    void styleNamesCannotLeaveTheCache()
    {
        PrivateTemp temp;
        TileServer server;
        pointTileConfigAt(server.base());
        TileDownloader downloader;
        downloader.mapKey = QStringLiteral("tok");
        // The last piece of the style URL normally names the style folder, so ".." would lead one
        // level up, out of the provider's folder.
        downloader.styleUrl = QStringLiteral("mapbox://styles/user1/..");
        QSignalSpy arrived(&downloader, &TileDownloader::tileDownloaded);
        const MapTile tile(3, 5, 4, MapProviderMapbox, QString(), 0, downloader.styleUrl);
        downloader.tileData(tile, true);
        // The checks below look for absent files and would pass at once if they ran before the
        // tile had arrived.
        QTRY_COMPARE(arrived.count(), 1);
        // Delivered, but not written as <cache>/mapbox/../4_3_5.png.
        QVERIFY(!QFileInfo::exists(temp.cachePath() + "/4_3_5.png"));
        // The tile must not land in the provider's folder either, as it would if the unusable
        // style name were simply dropped.
        QVERIFY(!QFileInfo::exists(temp.cachePath() + "/mapbox/4_3_5.png"));
    }
};

// Creates an ordinary application object without getJsonConfig, which the test of the built-in
// configuration relies on.
QTEST_MAIN(tst_TileDownloader)
#include "tst_tiledownloader.moc"
