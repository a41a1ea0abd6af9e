// Reuse of earlier tiles: which tiles and faces the probe reads and why it
// refuses (missing, too old, other quality, other size, preview strip),
// the registered tile names against the files a run writes, and the map
// tiles of floor plans, kept untouched on a second run.

#include "fhenumtables.h"
#include "fhfileregistry.h"
#include "fhtext.h"
#include "fhwritejournal.h"
#include "hlvconfigpanoramafloorplans.h"
#include "imagetiling.h"
#include "floorplantiling.h"
#include "tst_tilerfixtures.h"

#include <QDomDocument>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <QTemporaryDir>
#include <QtTest>

using namespace TilerFixtures;

namespace {

// Six (or twelve) faces of 64 pixels: with 10-pixel tiles four levels of
// 7 x 7, 4 x 4, 2 x 2 and 1 tile; with 32-pixel tiles 2 x 2 and 1.
struct CubeSetUp
{
    // The tiler does not take the panorama with its plan; it is passed to the calls that cut,
    // probe or record. It is kept here so that it lives as long as the plan and layout made for
    // it.
    HlvPanoramaSPtr panorama;
    TilePlan plan;
    TileSetLayout layout;
};

CubeSetUp cubeSetUp(const QString &folder, bool stereo, int previewType = 0, int tileSize = 10)
{
    CubeSetUp cube;
    cube.panorama = texturedCube(64, stereo);
    // The same tile size goes into both arguments, so levels and grid agree. Size 10 gives 64, 32,
    // 16 and 8 (8 is the first to fit), size 32 gives 64 and 32.
    cube.layout = cut(tileSize, TileSettings::levelSizes(QSize(64, 64), tileSize, {}));
    cube.plan.quality = 80;
    cube.plan.previewType = previewType;
    // Face, level, row and column all occur in the name, so no two tiles of a set share a file.
    // The folder is also the root that the tests list afterwards.
    cube.plan.fileNamePattern = folder + QStringLiteral("/%s/%l/%y_%x.jpg");
    return cube;
}

void setAllFileTimes(const QString &folder, const QDateTime &time)
{
    // The file has to be open for setFileTime to work. A failing QVERIFY leaves only this helper:
    // the test function goes on, although it is marked as failed.
    for (const QString &name : filesBelow(folder)) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
}

QMap<QString, QDateTime> fileTimes(const QString &folder)
{
    // QMap sorts by name, so two snapshots can be compared as a whole or key by key, whatever
    // order the files were listed in.
    QMap<QString, QDateTime> times;
    for (const QString &name : filesBelow(folder))
        times.insert(name, QFileInfo(name).lastModified());
    return times;
}

struct FloorplanFixture
{
    // Declared before the item that is built from its element: members are destroyed in reverse
    // order, so the document outlives the item.
    QDomDocument document;
    QScopedPointer<HlvConfigPanoramaFloorplanItem> item;

    // Format 0 stands for JPEG tiles and 1 for PNG in the tests below. Quality 85 and the
    // background #3366cc are fixed here and looked for again in the tiler's plan and in the edge
    // tile.
    explicit FloorplanFixture(int format, bool crisp = false)
    {
        document.setContent(QStringLiteral("<floorplan><id>fp1</id><floorplanoutputquality>85</floorplanoutputquality>"
                                           "<floorplanoutputformat>%1</floorplanoutputformat>"
                                           "<floorplanoutputcrispedges>%2</floorplanoutputcrispedges>"
                                           "<floorplanoutputbackgroundcolor>#3366cc</floorplanoutputbackgroundcolor>"
                                           "</floorplan>")
                                .arg(format)
                                .arg(crisp ? 1 : 0));
        item.reset(new HlvConfigPanoramaFloorplanItem(document.documentElement()));
    }
};

} // namespace

class TestTileReuse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void probedTiles_data();
    void probedTiles();
    void refusals_data();
    void refusals();
    void registeredNamesAreTheWrittenFiles_data();
    void registeredNamesAreTheWrittenFiles();
    void floorplanLevels_data();
    void floorplanLevels();
    void floorplanEdgeTile();
    void floorplanReusedOnSecondRun();
    void floorplanHalvingFilter_data();
    void floorplanHalvingFilter();
    void unreadableFloorplanIsLeftAlone();
    void unfinishedRunIsNotReused_data();
    void unfinishedRunIsNotReused();
    void recordSaysWhatMadeTheTiles_data();
    void recordSaysWhatMadeTheTiles();
    void nodeRecordCoversEveryLayout_data();
    void nodeRecordCoversEveryLayout();
    void tilesOfAnEarlierLayoutAreRemoved_data();
    void tilesOfAnEarlierLayoutAreRemoved();
    void nodesSharingAFolderKeepTheirOwnRecords();

private:
    // Tile sets written once for the probe cases: mono and stereo.
    QTemporaryDir m_tileSets[2];
    // Stands in for the time the node was last changed. It lies a minute before the tiles are
    // written, so that they count as newer and a refusal has to have another cause.
    QDateTime m_written;
};

void TestTileReuse::initTestCase()
{
    initEnumTables();
    // Taken before the sets are written, and moved back a minute so that coarse file times cannot
    // make a fresh tile look older than the node.
    m_written = QDateTime::currentDateTime().addSecs(-60);
    for (int stereo = 0; stereo < 2; ++stereo) {
        // The loop value serves both as index and as the stereo flag: set 0 is mono with six
        // faces, set 1 is stereo with twelve. The probe cases share these sets, so each must leave
        // them complete.
        const CubeSetUp cube = cubeSetUp(m_tileSets[stereo].path(), stereo);
        CutTiling tiler(cube.plan, cube.layout);
        QCOMPARE(tiler.layout().levels.size(), 4);
        QVERIFY(tiler.tileCube(*cube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    }
}

void TestTileReuse::probedTiles_data()
{
    // A removed tile shows whether the probe looks at it: the levels are
    // 64, 32, 16 and 8 wide (7 x 7, 4 x 4, 2 x 2 and 1 tile).
    QTest::addColumn<bool>("stereo");
    // A quick probe looks at less than a full one; the rows below show the difference by the tiles
    // each of them misses.
    QTest::addColumn<bool>("quick");
    QTest::addColumn<QList<int>>("removed"); // face, level index, x, y
    QTest::addColumn<bool>("valid");
    // Level 0 has 7 x 7 tiles, so (0, 0) and (6, 6) are its first and last. The full probe notices
    // when either is gone but not the loss of (3, 3) in the middle.
    QTest::newRow("full-probe-reads-first-tile-of-level-0") << false << false << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("full-probe-reads-last-tile-of-level-0") << false << false << QList<int>{0, 0, 6, 6} << false;
    QTest::newRow("full-probe-skips-inner-tiles") << false << false << QList<int>{0, 0, 3, 3} << true;
    // Of the six mono faces the full probe notices a loss on 0 and 5 but not on 1.
    QTest::newRow("full-probe-reads-face-5") << false << false << QList<int>{5, 0, 6, 6} << false;
    QTest::newRow("full-probe-skips-face-1") << false << false << QList<int>{1, 0, 0, 0} << true;
    // The full probe covers the largest and the smallest level. A gap in level index 1 goes
    // unnoticed, here the last of its 4 x 4 tiles.
    QTest::newRow("full-probe-skips-middle-levels") << false << false << QList<int>{0, 1, 3, 3} << true;
    QTest::newRow("full-probe-reads-the-smallest-level") << false << false << QList<int>{0, 3, 0, 0} << false;
    // The quick probe looks at the smallest level of the last face. The same tile of face 0 may be
    // missing, and so may the first tile of level 0 on face 5.
    QTest::newRow("quick-probe-reads-face-5-smallest") << false << true << QList<int>{5, 3, 0, 0} << false;
    QTest::newRow("quick-probe-skips-face-0") << false << true << QList<int>{0, 3, 0, 0} << true;
    QTest::newRow("quick-probe-skips-level-0") << false << true << QList<int>{5, 0, 0, 0} << true;
    // With twelve faces the full probe reads face 10 and passes over 11, whereas the quick one
    // goes to the last face, 11. The two do not agree on a face for stereo sets.
    QTest::newRow("stereo-full-probe-reads-face-10") << true << false << QList<int>{10, 0, 0, 0} << false;
    QTest::newRow("stereo-full-probe-skips-face-11") << true << false << QList<int>{11, 0, 0, 0} << true;
    QTest::newRow("stereo-quick-probe-reads-face-11") << true << true << QList<int>{11, 3, 0, 0} << false;
}

void TestTileReuse::probedTiles()
{
    QFETCH(bool, stereo);
    QFETCH(bool, quick);
    QFETCH(QList<int>, removed);
    QFETCH(bool, valid);
    const CubeSetUp cube = cubeSetUp(m_tileSets[stereo ? 1 : 0].path(), stereo);
    CutTiling tiler(cube.plan, cube.layout);
    // The untouched set has to pass first. Otherwise a refusal further down could have a cause
    // other than the missing tile.
    QVERIFY(tiler.isPreviewCacheValid(cube.panorama.data(), m_written, quick));

    // The tile is moved aside for the check and put back for the next case.
    const QString name = fileFor(tiler.plan().fileNamePattern, removed[0], removed[1], 4, removed[2], removed[3]);
    const QString aside = name + QStringLiteral(".aside");
    QVERIFY2(QFile::rename(name, aside), qPrintable(name));
    // Both outcomes are stored and compared only after the file is back in place. A check failing
    // in between would leave the function at once and hand the next rows an incomplete set.
    bool result = false;
    bool missing = false;
    {
        // The log covers this block alone, so "Tile missing: " can only come from the second probe
        // and not from the one on the complete set.
        MessageLog log;
        result = tiler.isPreviewCacheValid(cube.panorama.data(), m_written, quick);
        missing = log.contains(QStringLiteral("Tile missing: "));
    }
    QVERIFY(QFile::rename(aside, name));
    QCOMPARE(result, valid);
    // The message has to appear exactly when the probe refuses: a refusal for another reason fails
    // the row, and so does a message beside a successful probe.
    QCOMPARE(missing, !valid);
}

void TestTileReuse::refusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("quick");
    // An empty message means that the set must be accepted; otherwise the text has to turn up in
    // the log, so the reason is checked along with the refusal.
    QTest::addColumn<QString>("message"); // empty: reused
    QTest::newRow("unchanged-is-reused") << "" << false << "";
    QTest::newRow("node-changed-after-the-tiles") << "newer-node" << true << "Tiles too old";
    // The same change gives different answers: the full probe reads the quality of 80 stored in
    // the tile and refuses 90, the quick one does not look.
    QTest::newRow("quality-80-probed-at-90") << "quality" << false << "Quality changed";
    QTest::newRow("quick-probe-does-not-read-the-quality") << "quality" << true << "";
    // With a single level the smallest level is also the largest, and here even the quick probe
    // compares the quality.
    QTest::newRow("single-level-reads-the-quality-also-when-quick") << "quality-single-level" << true
                                                                     << "Quality changed";
    // The tiles are written without rims, 32 pixels wide, while the probe with overlap 1 expects
    // 34.
    QTest::newRow("overlap-0-probed-with-overlap-1") << "overlap" << false << "Size doesn't match ";
    QTest::newRow("preview-missing") << "no-preview" << true << "Preview file missing: ";
    QTest::newRow("preview-older-than-the-node") << "old-preview" << true << "Preview too old";
    QTest::newRow("preview-resolution-changed") << "preview-size" << false << "Preview size wrong";
    // Preview settings are compared by the full probe. The last row makes the same change with a
    // quick probe, which accepts the set since it does not open the preview.
    QTest::newRow("preview-quality-changed") << "preview-quality" << false << "Preview quality wrong";
    QTest::newRow("preview-type-changed") << "preview-type" << false << "Preview flag missing";
    QTest::newRow("quick-probe-reads-no-preview-header") << "preview-quality" << true << "";
}

void TestTileReuse::refusals()
{
    QFETCH(QString, change);
    QFETCH(bool, quick);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // 32-pixel tiles keep the set small: two levels per face and the preview strip, which the
    // preview cases need.
    CubeSetUp cube = cubeSetUp(dir.path(), false, ImageTiling::PreviewColor, 32);
    QCOMPARE(cube.layout.levels.size(), 2);
    // These two changes come before the run because they shape the files on disk. The later block
    // changes what the probe expects, or touches single files.
    if (change == QLatin1String("quality-single-level"))
        cube.layout.levels = {QSize(64, 64)};
    if (change == QLatin1String("overlap"))
        cube.plan.overlap = 0;
    // A minute in the past, so that everything written now is newer than the node. Only the
    // "newer-node" case turns this round.
    QDateTime reference = QDateTime::currentDateTime().addSecs(-60);
    {
        CutTiling run(cube.plan, cube.layout);
        QVERIFY(run.tileCube(*cube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    }

    const QString preview = previewFor(cube.plan.fileNamePattern, int(cube.layout.levels.size()));
    QVERIFY(QFile::exists(preview));
    // The probe with the settings of the next run.
    if (change.startsWith(QLatin1String("quality")))
        cube.plan.quality = 90;
    else if (change == QLatin1String("overlap"))
        cube.plan.overlap = 1;
    else if (change == QLatin1String("newer-node"))
        reference = QDateTime::currentDateTime().addSecs(60);
    else if (change == QLatin1String("no-preview"))
        QVERIFY(QFile::remove(preview));
    else if (change == QLatin1String("old-preview")) {
        // Two minutes ago in all, one minute before the node's time, while the tiles keep their
        // fresh times. The refusal must therefore come from the preview alone.
        QFile file(preview);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(reference.addSecs(-60), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("preview-size")) {
        // Saved over the strip after the run, so the file is present and newer than the node.
        // Nothing but its dimensions of 16 x 80 may lead to the refusal that is expected.
        QImage wrong(16, 80, QImage::Format_RGB32);
        wrong.fill(Qt::gray);
        QVERIFY(wrong.save(preview));
    } else if (change == QLatin1String("preview-quality"))
        cube.plan.previewQuality = 50;
    else if (change == QLatin1String("preview-type"))
        cube.plan.previewType = ImageTiling::PreviewSepia;

    // A new tiler is made after the changes, because it is the settings of the next run that the
    // probe has to hold against the files.
    CutTiling tiler(cube.plan, cube.layout);
    MessageLog log;
    const bool valid = tiler.isPreviewCacheValid(cube.panorama.data(), reference, quick);
    // The collected messages are printed on a mismatch, so that a wrong answer can be traced to
    // the check that gave it.
    QVERIFY2(valid == message.isEmpty(), qPrintable(log.messages().join('\n')));
    if (!message.isEmpty())
        QVERIFY2(log.contains(message), qPrintable(log.messages().join('\n')));
    else
        QVERIFY(log.contains(QStringLiteral("Probing images: ")));
}

void TestTileReuse::registeredNamesAreTheWrittenFiles_data()
{
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<int>("previewType");
    QTest::newRow("mono-cube-with-preview") << false << int(ImageTiling::PreviewColor);
    QTest::newRow("stereo-cube-without-preview") << true << int(ImageTiling::PreviewNone);
}

void TestTileReuse::registeredNamesAreTheWrittenFiles()
{
    QFETCH(bool, stereo);
    QFETCH(int, previewType);
    QTemporaryDir dir;
    const CubeSetUp cube = cubeSetUp(dir.path(), stereo, previewType);
    CutTiling tiler(cube.plan, cube.layout);
    FhFileRegistry registry;
    // Registered before the first tile exists: the names have to follow from plan, layout and
    // panorama alone. The next check makes sure that registering creates no files.
    QVERIFY(tiler.registerTileFiles(registry, QStringLiteral("tiles_node1"), cube.panorama.data()));
    QVERIFY(filesBelow(dir.path()).isEmpty());
    QVERIFY(tiler.tileCube(*cube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    QStringList registered = registry.files(QStringLiteral("tiles_node1"));
    registered.sort();
    // Equality in both directions: a file without a registered name fails the test as much as a
    // name without a file.
    QCOMPARE(registered, filesBelow(dir.path()));
    // A face has 49 + 16 + 4 + 1 = 70 tiles. Six faces and the preview strip make 421 files,
    // twelve faces without a strip 840.
    QCOMPARE(registered.size(), (stereo ? 12 : 6) * (49 + 16 + 4 + 1) + (previewType ? 1 : 0));
}

void TestTileReuse::floorplanLevels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QSize>>("levels");
    QTest::addColumn<QStringList>("someNames");
    QTest::addColumn<int>("registered");
    // 4 x 3 tiles of 256, then 2 x 2, then 1 make 17. The level number is 6 plus the levels from
    // this one down to the smallest, and coordinates start at 2 to the power of level - 1: 256 at
    // level 9, so the last tile is 259_258.
    QTest::newRow("1000x600-gives-levels-9-8-7")
        << QSize(1000, 600) << QList<QSize>{QSize(1000, 600), QSize(500, 300), QSize(250, 150)}
        << QStringList{"9/256_256.png", "9/259_258.png", "8/128_128.png", "8/129_129.png", "7/64_64.png"} << 17;
    // Already smaller than a tile, so there is one level. As the smallest it has the number 7, and
    // its coordinates start at 1 << 6 = 64.
    QTest::newRow("200x100-is-one-tile-at-64-64")
        << QSize(200, 100) << QList<QSize>{QSize(200, 100)} << QStringList{"7/64_64.png"} << 1;
    // Halving stops before a side would be empty, as the player's level
    // count (the configuration's "zoomlevels") does.
    QTest::newRow("600x2-ends-at-a-one-pixel-side")
        << QSize(600, 2) << QList<QSize>{QSize(600, 2), QSize(300, 1)}
        << QStringList{"8/128_128.png", "8/130_128.png", "7/64_64.png", "7/65_64.png"} << 5;
}

void TestTileReuse::floorplanLevels()
{
    QFETCH(QSize, size);
    QFETCH(QList<QSize>, levels);
    QFETCH(QStringList, someNames);
    QFETCH(int, registered);
    QTemporaryDir dir;
    const QString source = dir.filePath("plan.png");
    QVERIFY(texturedImage(size.width(), size.height()).save(source));
    FloorplanFixture plan(1);
    const QString tiles = dir.filePath("out/maptiles/fp1");
    // Values that no row uses as a picture size, so that a tiler writing to the item would be
    // noticed below.
    plan.item->setImageSize(12, 34);
    FloorplanTiling tiler(tiles + QStringLiteral("/%l/%x_%y.png"), source, *plan.item);
    FhFileRegistry registry;
    FhProgressSPtr progress(new FhProgress());
    QVERIFY(tiler.write(progress));
    QCOMPARE(tiler.layout().levels, levels);
    // The picture's size is the tiler's to tell, the exporter's to store:
    // the tiler leaves the floor plan as it was.
    QCOMPARE(tiler.imageSize(), size);
    QCOMPARE(plan.item->imageWidth(), 12);
    QCOMPARE(plan.item->imageHeight(), 34);
    QCOMPARE(progress->label(), QStringLiteral("Tile Maps"));
    // Progress counts levels here, unlike the level writer, which counts tiles.
    QCOMPARE(progress->maximum(), int(levels.size()));
    QCOMPARE(tiler.layout().tileSize, 256);
    // Map tiles are cut without rims; tile size and overlap are the tiler's own, while the quality
    // of 85 comes from the floor plan item.
    QCOMPARE(tiler.plan().overlap, 0);
    QCOMPARE(tiler.plan().quality, 85);

    // No panorama is involved, hence the null pointer. The names are asked for after write(),
    // which is what reads the picture and so provides the levels they depend on.
    QVERIFY(tiler.registerTileFiles(registry, QStringLiteral("tiles_map_fp1"), nullptr));
    QStringList names = registry.files(QStringLiteral("tiles_map_fp1"));
    QCOMPARE(names.size(), registered);
    names.sort();
    QCOMPARE(filesBelow(tiles), names);
    for (const QString &name : someNames) {
        QVERIFY2(names.contains(tiles + '/' + name), qPrintable(name));
        // Full size also for tiles at the edge of the picture: 600 rows leave only 88 for the
        // third row of level 9, and the rest is filled up.
        QCOMPARE(readImage(tiles + '/' + name).size(), QSize(256, 256));
    }
}

void TestTileReuse::floorplanEdgeTile()
{
    // 700 pixels in 256 tiles: the third column holds 188 pixels of the
    // image and 68 of the background colour. JPEG keeps the configured
    // background; PNG plans get a transparent one.
    QTemporaryDir dir;
    const QImage image = texturedImage(700, 200);
    const QString source = dir.filePath("plan.png");
    QVERIFY(image.save(source));
    // Both formats run over the same picture, as the filling beyond its edge is the part that
    // differs.
    for (int format : {0, 1}) {
        FloorplanFixture plan(format);
        const QString tiles = dir.filePath(QStringLiteral("format%1").arg(format));
        FloorplanTiling tiler(tiles + (format ? QStringLiteral("/%l/%x_%y.png") : QStringLiteral("/%l/%x_%y.jpg")), source,
                              *plan.item);
        QVERIFY(tiler.write(FhProgressSPtr()));
        QCOMPARE(tiler.layout().levels.first(), QSize(700, 200));
        // 700, 350 and 175 pixels make three levels, so the largest is number 3 + 6 = 9 and its
        // coordinates start at 1 << 8 = 256. The third column of the first row is 258_256.
        const int l = int(tiler.layout().levels.size()) + 6;
        const int o = 1 << (l - 1);
        const QImage edge = readImage(tiles + QStringLiteral("/%1/%2_%3.%4").arg(l).arg(o + 2).arg(o).arg(format ? "png" : "jpg"));
        QCOMPARE(edge.size(), QSize(256, 256));
        if (format) {
            // The third column begins at 2 * 256 = 512, so tile column 100 is picture column 612
            // and 187 is the last one, 699. Column 188 and row 200 are the first outside the
            // picture.
            QCOMPARE(edge.pixel(100, 100), image.pixel(612, 100));
            QCOMPARE(edge.pixel(187, 199), image.pixel(699, 199));
            QCOMPARE(qAlpha(edge.pixel(188, 100)), 0);
            QCOMPARE(qAlpha(edge.pixel(100, 200)), 0);
        } else {
            // Position (230, 230) lies beyond both the right and the lower edge of the picture.
            // JPEG does not keep colours exactly, hence a margin of up to 5 steps around #3366cc.
            const QRgb background = edge.pixel(230, 230);
            QVERIFY(std::abs(qRed(background) - 0x33) < 6 && std::abs(qGreen(background) - 0x66) < 6
                    && std::abs(qBlue(background) - 0xcc) < 6);
        }
    }
}

void TestTileReuse::floorplanReusedOnSecondRun()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("plan.png");
    QVERIFY(texturedImage(600, 300).save(source));
    FloorplanFixture plan(0);
    const QString tiles = dir.filePath("maptiles/fp1");
    // A new tiler for each call, as in separate runs of the program: what the second run knows
    // about the first can only come from the files.
    auto run = [&] {
        FloorplanTiling tiler(tiles + QStringLiteral("/%l/%x_%y.jpg"), source, *plan.item);
        return tiler.write(FhProgressSPtr()).written;
    };
    // Plan and tiles as of a while ago, the tiles newer than the plan (the
    // plan's time is in the record: it is the plan's before the first run).
    const QDateTime now = QDateTime::currentDateTime();
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Done before the first run, since the record made there contains the plan's time.
        // Changing it later would look like an edited plan and prevent the reuse.
        QVERIFY(file.setFileTime(now.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QVERIFY(run());
    const QStringList first = filesBelow(tiles);
    // 600 x 300 takes 3 x 2 tiles, 300 x 150 takes 2 x 1 and 150 x 75 one: 9 files.
    QCOMPARE(first.size(), 3 * 2 + 2 * 1 + 1);
    // Ten minutes old but newer than the plan. A tile written again would get the present time, so
    // even a rewrite with the same content shows in the comparison.
    setAllFileTimes(tiles, now.addSecs(-600));
    const QMap<QString, QDateTime> before = fileTimes(tiles);
    // The run reports success for tiles that it kept as well; that they were kept is proved by the
    // file times.
    QVERIFY(run());
    QCOMPARE(fileTimes(tiles), before);

    // A floor plan edited after the tiles were made has them written again.
    plan.item->setLastModified(now.addSecs(-60));
    // The item's time of a minute ago is later than the tiles' ten minutes. The picture itself is
    // unchanged, so the edit of the floor plan alone has to cause the rewrite.
    QVERIFY(run());
    const QMap<QString, QDateTime> after = fileTimes(tiles);
    // The same names as before, every one with a newer time: all nine are rewritten and not just
    // some of them.
    QCOMPARE(after.keys(), before.keys());
    for (const QString &name : after.keys())
        QVERIFY2(after.value(name) > before.value(name), qPrintable(name));
}

void TestTileReuse::floorplanHalvingFilter_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("crisp");
    QTest::addColumn<bool>("fast");
    // Crisp edges matter for PNG only. The three rows set each condition apart: both fulfilled,
    // the setting missing, the format wrong.
    QTest::newRow("png-with-crisp-edges-uses-the-box-scaler") << 1 << true << true;
    QTest::newRow("png-without-crisp-edges-uses-the-regular-scaler") << 1 << false << false;
    QTest::newRow("jpeg-ignores-crisp-edges") << 0 << true << false;
}

void TestTileReuse::floorplanHalvingFilter()
{
    QFETCH(int, format);
    QFETCH(bool, crisp);
    QFETCH(bool, fast);
    // Hard-edged stripes of three pixels: the two scalers disagree along every edge.
    QImage plan(400, 300, QImage::Format_ARGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            plan.setPixel(x, y, (x / 3 + y / 5) % 2 ? qRgb(250, 250, 250) : qRgb(10, 10, 10));
    QTemporaryDir dir;
    const QString source = dir.filePath("plan.png");
    QVERIFY(plan.save(source));
    FloorplanFixture fixture(format, crisp);
    const QString extension = format ? QStringLiteral("png") : QStringLiteral("jpg");
    FloorplanTiling tiler(dir.filePath(QStringLiteral("%l/%x_%y.") + extension), source, *fixture.item);
    QVERIFY(tiler.write(FhProgressSPtr()));
    // Exactly one halving, from 400 x 300 to 200 x 150. The smaller level is number 7 with the
    // single tile 64_64, which the comparison below reads.
    QCOMPARE(tiler.layout().levels, (QList<QSize>{QSize(400, 300), QSize(200, 150)}));

    FhImageSPtr full = plainImage(plan);
    FhImageSPtr boxed(new FhImage());
    // Both candidates are made from the full picture with the library's own scalers, so the tile
    // can be assigned to whichever is closer.
    QVERIFY(boxed->fastScaled(full, FhProgressSPtr(), 200, 150));
    FhImageSPtr filtered(new FhImage());
    QVERIFY(filtered->scaled(full, FhProgressSPtr(), 200, 150));
    // The tile is 256 x 256 with background around the picture; only the 200 x 150 pixels of the
    // level itself are compared.
    const QImage tile = readImage(dir.filePath(QStringLiteral("7/64_64.") + extension)).copy(0, 0, 200, 150);
    // Mean absolute difference per pixel. The stripes are grey, with equal channels, so green can
    // stand for all three.
    auto distance = [&](FhImageSPtr image) {
        const QImage expected = image->toQImage().convertToFormat(QImage::Format_ARGB32);
        double sum = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                sum += std::abs(qGreen(tile.pixel(x, y)) - qGreen(expected.pixel(x, y)));
        return sum / (200 * 150);
    };
    const double toBoxed = distance(boxed);
    const double toFiltered = distance(filtered);
    // If both scalers gave nearly the same picture, the closer one would be a matter of chance. A
    // gap of more than one step is required before the result is used.
    QVERIFY2(std::abs(toBoxed - toFiltered) > 1.0, "the scalers must differ for this check to mean anything");
    // Comparing distances instead of pixels lets the JPEG row use the same check, although its
    // tile matches neither candidate exactly.
    QVERIFY2((toBoxed < toFiltered) == fast, qPrintable(QStringLiteral("%1 %2").arg(toBoxed).arg(toFiltered)));
}

void TestTileReuse::unreadableFloorplanIsLeftAlone()
{
    QTemporaryDir dir;
    FloorplanFixture plan(0);
    // As in the level test, a size that must still be there afterwards, this time after a failed
    // run.
    plan.item->setImageSize(12, 34);
    FloorplanTiling tiler(dir.filePath("%l/%x_%y.jpg"), dir.filePath("missing.png"), *plan.item);
    QVERIFY(!tiler.write(FhProgressSPtr()));
    // No level of a picture that was never read, so no tile name either.
    QVERIFY(tiler.imageSize().isEmpty());
    // An empty list, not one entry with an invalid size. With no level there is nothing to cut or
    // to name, and the folder stays empty.
    QCOMPARE(tiler.layout().levels, QList<QSize>());
    QCOMPARE(plan.item->imageWidth(), 12);
    QCOMPARE(plan.item->imageHeight(), 34);
    QVERIFY(filesBelow(dir.path()).isEmpty());
}


// A run that fails for a full disk (a file-size limit here) or stops half way
// leaves nothing the next run takes for a finished tile set: no truncated
// tile, and the probe refuses the set until a run completes.
void TestTileReuse::unfinishedRunIsNotReused_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("every-write-fails") << QStringLiteral("tiny-limit");
    // The median size lets the smaller tiles through and stops the larger ones, so the set ends up
    // partly written, which is harder to recognise than an empty folder.
    QTest::newRow("larger-tiles-fail") << QStringLiteral("median-limit");
    QTest::newRow("stopped-after-a-complete-run") << QStringLiteral("canceled");
}

void TestTileReuse::unfinishedRunIsNotReused()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    // A complete set is written first for two reasons: the cancelled case starts from it, and the
    // limit cases take their file sizes from it.
    const CubeSetUp completeCube = cubeSetUp(dir.path(), false);
    CutTiling complete(completeCube.plan, completeCube.layout);
    QVERIFY(complete.tileCube(*completeCube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    const QStringList all = filesBelow(dir.path());
    QCOMPARE(all.size(), 6 * (49 + 16 + 4 + 1));
    QVERIFY(complete.isPreviewCacheValid(completeCube.panorama.data(), m_written, false));

    QTemporaryDir target;
    // The cancelled run goes over the finished set, where whole tiles from before are lying about.
    // The limit cases begin in an empty folder of their own.
    const QString folder = how == QLatin1String("canceled") ? dir.path() : target.path();
    const CubeSetUp cube = cubeSetUp(folder, false);
    CutTiling tiler(cube.plan, cube.layout);
    if (how == QLatin1String("canceled")) {
        FhProgressSPtr stop(new FhProgress);
        // Cancelled from the start, so the tiles on disk remain those of the complete run. The set
        // must be refused all the same, as the marker is what counts.
        stop->setCanceled(true);
        tiler.tileCube(*cube.panorama, stop, FhProgressSPtr());
    } else {
        QList<qint64> sizes;
        for (const QString &name : all)
            sizes << QFileInfo(name).size();
        // Sorted so that the middle entry is the median: of 420 sizes the one at index 210.
        std::sort(sizes.begin(), sizes.end());
        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        // By default SIGXFSZ ends the process that exceeds the limit. Ignored, the write returns
        // an error instead, as it would on a full disk, and the writer can deal with it.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // A copy with only the soft limit lowered. The hard limit stays as it was, so the process
        // may raise the soft one again afterwards.
        rlimit small = old;
        // 64 bytes are too few for any tile of this set; the other case takes the median from the
        // complete run.
        small.rlim_cur = rlim_t(how == QLatin1String("tiny-limit") ? 64 : sizes.at(sizes.size() / 2));
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const TileRunResult written = tiler.tileCube(*cube.panorama, FhProgressSPtr(), FhProgressSPtr());
        // Limit and signal handling are restored before any check. A failing QVERIFY leaves the
        // function, and the limit would otherwise stay in force for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QVERIFY(!written);
        QVERIFY(!written.failedFiles.isEmpty());
        for (const QString &name : filesBelow(folder)) {
            // The marker shares the folder with the tiles but is not an image, so reading it as
            // one would fail.
            if (name.endsWith(QLatin1String(".incomplete")))
                continue;
            QVERIFY2(!readImage(name).isNull(), qPrintable(name)); // never a truncated tile
        }
    }
    QVERIFY(QFileInfo::exists(tiler.incompleteMarkerName()));
    // Both probes have to refuse. The quick one reads few tiles, and in the cancelled case all of
    // them are present and new enough.
    QVERIFY(!tiler.isPreviewCacheValid(cube.panorama.data(), m_written, false));
    QVERIFY(!tiler.isPreviewCacheValid(cube.panorama.data(), m_written, true));

    // The next run writes everything again and the set is whole.
    const CubeSetUp againCube = cubeSetUp(folder, false);
    CutTiling again(againCube.plan, againCube.layout);
    QVERIFY(again.tileCube(*againCube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    // A completed run takes the marker away again. The file count then equals that of the first
    // set, so nothing else is left behind either.
    QVERIFY(!QFileInfo::exists(again.incompleteMarkerName()));
    QCOMPARE(filesBelow(folder).size(), all.size());
    QVERIFY(again.isPreviewCacheValid(againCube.panorama.data(), m_written, false));
}

// The record beside the tiles: the same sources and settings reuse them;
// another photo under the same name, one swapped for a photo of the same
// size and an older time, a changed setting or a set written without a
// record (by an older version) rebuild them.
void TestTileReuse::recordSaysWhatMadeTheTiles_data()
{
    // The change made between writing the record and asking about it. Except for the first row,
    // each one must make the record out of date.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("current");
    QTest::newRow("same-photo-and-settings") << "" << true;
    QTest::newRow("other-photo-same-size-older-time") << "swap-older" << false;
    QTest::newRow("same-photo-another-time") << "touch" << false;
    QTest::newRow("other-photo-file") << "other-file" << false;
    QTest::newRow("quality-changed") << "quality" << false;
    QTest::newRow("overlap-changed") << "overlap" << false;
    QTest::newRow("preview-changed") << "preview" << false;
    QTest::newRow("caller-line-changed") << "caller" << false;
    QTest::newRow("set-without-record") << "no-record" << false;
}

void TestTileReuse::recordSaysWhatMadeTheTiles()
{
    QFETCH(QString, change);
    QFETCH(bool, current);
    QTemporaryDir dir;
    // Uncompressed BMP files of the same dimensions have the same length whatever they show, which
    // is what the swap for a photo of equal size relies on.
    const QString photo = dir.filePath(QStringLiteral("room.bmp"));
    const QString other = dir.filePath(QStringLiteral("hall.bmp"));
    QVERIFY(texturedImage(64, 32, 1).save(photo));
    QVERIFY(texturedImage(64, 32, 2).save(other));
    CubeSetUp cube = cubeSetUp(dir.filePath(QStringLiteral("tiles")), false, ImageTiling::PreviewColor, 32);
    // The cube does not come from the photo; the file is only named as a source when the record is
    // made. That is enough, since the test is about the record and not about pixels.
    CutTiling tiler(cube.plan, cube.layout);
    QVERIFY(tiler.tileCube(*cube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    // Lines from the caller go into the record as well, so that the tiles depend on settings which
    // are not part of the tile plan.
    const QStringList caller{QStringLiteral("cube face 64")};
    // tileRecord only builds the record and writeTileRecord stores it. That way a later run can
    // build its own and compare it with the stored one.
    const QByteArray written = tiler.tileRecord(cube.panorama.data(), {photo}, caller);
    QVERIFY(tiler.writeTileRecord(written));
    // Hidden beside the first tile, so that no listing of the tour shows it.
    QVERIFY(QFileInfo(tiler.tileRecordName()).fileName().startsWith(QLatin1Char('.')));
    QVERIFY(QFileInfo(tiler.tileRecordName()).isFile());
    // The folder of the sources must not appear in the record, neither as a path to the photo nor
    // as one to the tiles.
    QVERIFY(!written.contains(dir.path().toUtf8()));

    QStringList sources{photo};
    QStringList lines = caller;
    // Read before the photo is overwritten, as the new times below are set relative to it.
    const QDateTime photoTime = QFileInfo(photo).lastModified();
    if (change == QLatin1String("swap-older")) {
        const qint64 size = QFileInfo(photo).size();
        QVERIFY(texturedImage(64, 32, 3).save(photo));
        // Confirms that the swap cannot be noticed by the size. The time, an hour earlier, also
        // defeats a check that looks only for sources newer than the tiles.
        QCOMPARE(QFileInfo(photo).size(), size);
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(photoTime.addSecs(-3600), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("touch")) {
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The content is unchanged and only the time differs by 5 seconds. That already counts as
        // another source.
        QVERIFY(file.setFileTime(photoTime.addSecs(5), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("other-file")) {
        sources = {other};
    } else if (change == QLatin1String("quality")) {
        cube.plan.quality = 70;
    } else if (change == QLatin1String("overlap")) {
        cube.plan.overlap = 0;
    } else if (change == QLatin1String("preview")) {
        cube.plan.previewResolution = 8;
    } else if (change == QLatin1String("caller")) {
        lines = {QStringLiteral("cube face 128")};
    } else if (change == QLatin1String("no-record")) {
        QVERIFY(QFile::remove(tiler.tileRecordName()));
    }
    // The next run's tiler, with the settings it is given.
    CutTiling next(cube.plan, cube.layout);
    MessageLog log;
    QCOMPARE(next.isTileRecordCurrent(next.tileRecord(cube.panorama.data(), sources, lines)), current);
    // Either message will do: a removed record is reported as missing, all other changes as tiles
    // made from something else.
    if (!current)
        QVERIFY2(log.contains(QStringLiteral("Tile record missing: "))
                     || log.contains(QStringLiteral("Tiles made from other sources or settings: ")),
                 qPrintable(log.messages().join('\n')));
}

// One record per node, in one place whatever the layout: a change of the
// level count or of the layout in between, a swapped photo or another
// patch rebuild the tiles; the preview strip and the tiles are each kept
// on the settings that shape them alone.
void TestTileReuse::nodeRecordCoversEveryLayout_data()
{
    QTest::addColumn<QString>("change");
    // Two separate answers, because the preview strip and the tiles can be reused independently of
    // each other.
    QTest::addColumn<bool>("tilesCurrent");
    QTest::addColumn<bool>("previewCurrent");
    QTest::newRow("unchanged") << "" << true << true;
    // This row and the next mirror each other: a preview setting invalidates the strip alone, the
    // tile quality the tiles alone.
    QTest::newRow("preview-quality-alone-keeps-the-tiles") << "preview-quality" << true << false;
    QTest::newRow("tile-quality-alone-keeps-the-preview") << "tile-quality" << false << true;
    // The strip's faces are as large in both layouts: it is kept.
    QTest::newRow("other-tile-size-and-levels") << "tile-size" << false << true;
    QTest::newRow("back-to-a-layout-after-another") << "layout-between" << false << true;
    // Sources and caller lines shape both outputs, so here neither the tiles nor the strip may be
    // kept.
    QTest::newRow("photo-swapped-for-an-older-copy") << "swap-older" << false << false;
    QTest::newRow("patch-moved") << "patch" << false << false;
    // The record still matches in this row and the next. The tiles are refused because of what is
    // on disk, a missing file or the marker of an unfinished run, while the strip remains valid.
    QTest::newRow("tile-deleted") << "tile-deleted" << false << true;
    QTest::newRow("unfinished-run") << "marker" << false << true;
}

void TestTileReuse::nodeRecordCoversEveryLayout()
{
    QFETCH(QString, change);
    QFETCH(bool, tilesCurrent);
    QFETCH(bool, previewCurrent);
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("room.bmp"));
    QVERIFY(texturedImage(64, 32, 1).save(photo));
    const QString tiles = dir.filePath(QStringLiteral("tiles"));
    QStringList lines{QStringLiteral("patch 0 0 -90 0 30")};
    // The lambda holds the caller lines by reference, so it records whatever they contain at the
    // time of the call. A failing QVERIFY inside it returns from the lambda only.
    const auto tileAndRecord = [&](int tileSize) {
        const CubeSetUp cube = cubeSetUp(tiles, false, ImageTiling::PreviewColor, tileSize);
        CutTiling tiler(cube.plan, cube.layout);
        // Dropped before the first tile is overwritten. If the run stopped half way, a record left
        // in place would go on describing tiles that are partly gone.
        tiler.dropTileRecord();
        QVERIFY(tiler.tileCube(*cube.panorama, FhProgressSPtr(), FhProgressSPtr()));
        QVERIFY(tiler.writeTileRecord(tiler.tileRecord(cube.panorama.data(), {photo}, lines)));
    };
    tileAndRecord(32);
    const CubeSetUp firstCube = cubeSetUp(tiles, false, ImageTiling::PreviewColor, 32);
    CutTiling first(firstCube.plan, firstCube.layout);
    // The same hidden file for every layout of the node.
    const CubeSetUp otherCube = cubeSetUp(tiles, false, ImageTiling::PreviewColor, 10);
    CutTiling other(otherCube.plan, otherCube.layout);
    // If the name depended on tile size or level count, each layout would find its own old record
    // and take tiles for current that another layout has since overwritten.
    QCOMPARE(other.tileRecordName(), first.tileRecordName());
    QVERIFY(QFileInfo(first.tileRecordName()).fileName().startsWith(QLatin1Char('.')));

    CubeSetUp cube = cubeSetUp(tiles, false, ImageTiling::PreviewColor, 32);
    if (change == QLatin1String("preview-quality"))
        cube.plan.previewQuality = 60;
    else if (change == QLatin1String("tile-quality"))
        cube.plan.quality = 60;
    else if (change == QLatin1String("tile-size"))
        cube = cubeSetUp(tiles, false, ImageTiling::PreviewColor, 10);
    CutTiling tiler(cube.plan, cube.layout);
    if (change == QLatin1String("layout-between")) {
        // 10-pixel tiles (four levels) written and recorded, then the
        // 32-pixel layout (two levels) asked for again: the first layout's
        // files are there but were overwritten by the second.
        tileAndRecord(10);
    } else if (change == QLatin1String("swap-older")) {
        const QDateTime time = QFileInfo(photo).lastModified();
        QVERIFY(texturedImage(64, 32, 2).save(photo));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time.addSecs(-3600), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("patch")) {
        lines = {QStringLiteral("patch 0 0 -80 0 30")};
    } else if (change == QLatin1String("tile-deleted")) {
        // Removes the last name in the list, so noticing it takes a look at the files and not just
        // a comparison of the two records.
        QVERIFY(QFile::remove(tiler.writtenTileFiles(cube.panorama.data()).constLast()));
    } else if (change == QLatin1String("marker")) {
        tiler.markIncomplete();
    }
    // The record of the run about to start, built from the changed settings. The kept one is read
    // from disk and describes the last run that stored it, which after "layout-between" is the
    // 10-pixel one.
    const QByteArray record = tiler.tileRecord(cube.panorama.data(), {photo}, lines);
    const QByteArray kept = tiler.keptTileRecord();
    QVERIFY(!kept.isEmpty());
    // The question about the tiles also needs the panorama, as files are looked for too; the one
    // about the strip is answered here from the two records.
    QCOMPARE(tiler.areTilesCurrent(cube.panorama.data(), kept, record), tilesCurrent);
    QCOMPARE(tiler.isPreviewCurrent(kept, record), previewCurrent);
}

// A run removes, through the write journal, the tiles of its node that its
// layout no longer has, and nothing else in the folder.
void TestTileReuse::tilesOfAnEarlierLayoutAreRemoved_data()
{
    QTest::addColumn<int>("firstTileSize");
    QTest::addColumn<int>("secondTileSize");
    QTest::addColumn<int>("previewType");
    // The number of files the second run must delete, not the number that it overwrites under the
    // same name.
    QTest::addColumn<int>("removed");
    // Every name of two levels of 32-pixel tiles is one of four levels of 10.
    QTest::newRow("more-levels") << 32 << 10 << int(ImageTiling::PreviewColor) << 0;
    // Six faces of 7 x 7 and 4 x 4 tiles the second layout does not have.
    QTest::newRow("fewer-levels") << 10 << 32 << int(ImageTiling::PreviewColor) << 6 * (49 + 16);
    // The layout stays the same and all tile names recur. What remains of the first run is the
    // strip, a single file.
    QTest::newRow("preview-strip-turned-off") << 32 << 32 << int(ImageTiling::PreviewNone) << 1;
}

void TestTileReuse::tilesOfAnEarlierLayoutAreRemoved()
{
    QFETCH(int, firstTileSize);
    QFETCH(int, secondTileSize);
    QFETCH(int, previewType);
    QFETCH(int, removed);
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("room.bmp"));
    QVERIFY(texturedImage(64, 32, 1).save(photo));
    const QString tiles = dir.filePath(QStringLiteral("tiles"));
    // The folder is needed ahead of the first run because the foreign file is placed in it before
    // any tile.
    QVERIFY(QDir().mkpath(tiles));
    const QString notes = tiles + QStringLiteral("/notes.txt");
    {
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the photographer's own file");
    }
    const CubeSetUp firstCube = cubeSetUp(tiles, false, ImageTiling::PreviewColor, firstTileSize);
    CutTiling first(firstCube.plan, firstCube.layout);
    QVERIFY(first.tileCube(*firstCube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    QVERIFY(first.writeTileRecord(first.tileRecord(firstCube.panorama.data(), {photo})));

    // The journal exists and knows the folder before the second run changes anything; rolling back
    // later has to restore the first set, including files that were overwritten.
    FhWriteJournal journal;
    journal.addFolder(dir.path());
    const CubeSetUp secondCube = cubeSetUp(tiles, false, previewType, secondTileSize);
    CutTiling second(secondCube.plan, secondCube.layout);
    // The stored record has to be read before dropTileRecord removes it. It is how the second run
    // learns which files the first one made.
    const QByteArray kept = second.keptTileRecord();
    const QByteArray record = second.tileRecord(secondCube.panorama.data(), {photo});
    second.dropTileRecord();
    QVERIFY(second.tileCube(*secondCube.panorama, FhProgressSPtr(), FhProgressSPtr()));
    QVERIFY(second.writeTileRecord(record));
    // Comes last, with the new tiles and their record in place. Going by the two records instead
    // of listing the folder is what leaves other files alone.
    QCOMPARE(second.removeStaleFiles(kept, record), removed);

    FhFileRegistry registry;
    // The registry supplies the names of the second layout; together with the foreign text file
    // they must be all that is found in the folder.
    second.registerTileFiles(registry, QString(), secondCube.panorama.data());
    QStringList expected = registry.allFiles();
    expected.append(notes);
    // Both lists are brought to absolute paths and sorted, so that a different spelling or order
    // of the same names does not count as a difference.
    for (QString &name : expected)
        name = QFileInfo(name).absoluteFilePath();
    expected.sort();
    QStringList found = filesBelow(tiles);
    for (QString &name : found)
        name = QFileInfo(name).absoluteFilePath();
    found.sort();
    QCOMPARE(found, expected);
    // Removed through the journal: a run that does not count puts them back.
    QVERIFY(journal.rollBack());
    QVERIFY(QFileInfo::exists(first.writtenTileFiles(firstCube.panorama.data()).constLast()));
    // After the rollback the first layout is whole again: overwritten tiles, deleted ones and the
    // stored record all have to be back for this to hold.
    QVERIFY(first.areTilesCurrent(firstCube.panorama.data(), first.keptTileRecord(),
                                  first.tileRecord(firstCube.panorama.data(), {photo})));
}

// Two nodes whose tiles lie in one folder, their names apart by the node's
// name: each has its own record, and a new layout of one removes none of
// the other's tiles.
void TestTileReuse::nodesSharingAFolderKeepTheirOwnRecords()
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("room.bmp"));
    QVERIFY(texturedImage(64, 32, 1).save(photo));
    const auto setUp = [&](const QString &node, int tileSize) {
        CubeSetUp cube = cubeSetUp(dir.filePath(QStringLiteral("tiles")), false, ImageTiling::PreviewColor, tileSize);
        // The node's name replaces the folder as the part that keeps the sets apart. Both nodes
        // use the same folder, and without the name each tile of one would overwrite that of the
        // other.
        cube.plan.fileNamePattern = dir.filePath(QStringLiteral("tiles/%s_") + node + QStringLiteral("_%l_%x_%y.jpg"));
        return cube;
    };
    const CubeSetUp hall = setUp(QStringLiteral("hall"), 10);
    CutTiling a(hall.plan, hall.layout);
    const CubeSetUp room = setUp(QStringLiteral("room"), 10);
    CutTiling b(room.plan, room.layout);
    // The record's name has to reflect the pattern and not just the folder; with a shared name the
    // second node would replace the record of the first.
    QVERIFY(a.tileRecordName() != b.tileRecordName());
    for (ImageTiling *tiler : {&a, &b}) {
        // Each tiler needs the panorama of its own set-up, chosen by comparing the pointer, as the
        // tiler does not hold one.
        const HlvPanorama &input = tiler == &a ? *hall.panorama : *room.panorama;
        QVERIFY(tiler->tileCube(input, FhProgressSPtr(), FhProgressSPtr()));
        QVERIFY(tiler->writeTileRecord(tiler->tileRecord(&input, {photo})));
    }
    const CubeSetUp roomAgain = setUp(QStringLiteral("room"), 32);
    CutTiling again(roomAgain.plan, roomAgain.layout);
    // The same order as in a real rebuild: read the old record, build the new one, drop the old,
    // cut, store, then clean up with both records in hand.
    const QByteArray kept = again.keptTileRecord();
    const QByteArray record = again.tileRecord(roomAgain.panorama.data(), {photo});
    again.dropTileRecord();
    QVERIFY(again.tileCube(*roomAgain.panorama, FhProgressSPtr(), FhProgressSPtr()));
    QVERIFY(again.writeTileRecord(record));
    // 6 * 65 = 390, the two larger levels of one node. The hall has tiles of the same levels in
    // this folder, so removal by level alone would count twice as many.
    QCOMPARE(again.removeStaleFiles(kept, record), 6 * (49 + 16));
    // The hall's tiles and record must have survived the room's cleaning up. The last check shows
    // that the room's new layout is complete as well.
    QVERIFY(a.areTilesCurrent(hall.panorama.data(), a.keptTileRecord(), a.tileRecord(hall.panorama.data(), {photo})));
    QVERIFY(again.areTilesCurrent(roomAgain.panorama.data(), again.keptTileRecord(), record));
}

// As in the other test, a main without a GUI application; images are read, scaled and saved
// without a display.
QTEST_GUILESS_MAIN(TestTileReuse)

#include "tst_tilereuse.moc"
