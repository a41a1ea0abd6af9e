// The level writer: the tile grid and sizes, the overlap rims of flat and
// wrapping images and of cube faces, face placeholders, writer options,
// the tile settings of an HTML5 output, conversion of profiled tiles to sRGB
// (identical whichever worker converts), failed saves and cancellation.

#include "fhenumtables.h"
#include "fhtext.h"
#include "hlvconfigpanoramaoutputplayer.h"
#include "iccprofiles.h"
#include "imagetiling.h"
#include "tst_tilerfixtures.h"

#include <QDomDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <lcms2.h>

using namespace TilerFixtures;

namespace {

// The tile of a flat level as the rules build it: the level's pixels, rims
// outside the level from the level's own edge (or the opposite edge when it
// wraps), top and bottom rims copied from the next row.
QImage expectedFlatTile(const QImage &level, int T, int o, int x, int y, bool wrap)
{
    // Each side gets its share of the level plus a rim on both edges. With a level 1000 pixels
    // wide, T 510 and o 1, column 0 is min(510, 1000) + 2 = 512 wide and column 1 is min(510, 490)
    // + 2 = 492.
    const int W = level.width(), H = level.height();
    const int tw = std::min(T, W - T * x) + 2 * o;
    const int th = std::min(T, H - T * y) + 2 * o;
    QImage tile(tw, th, QImage::Format_ARGB32);
    // Opaque red marks what the steps below leave unwritten. The rim steps write a single row or
    // column, so the function describes overlaps of 0 and 1; a wider rim outside the level would
    // stay partly red.
    tile.fill(qRgba(255, 0, 0, 255));
    for (int j = 0; j < th; ++j)
        for (int i = 0; i < tw; ++i) {
            // Tile pixel (i, j) in level coordinates. For x = 1, T = 510 and o = 1, i = 0 is level
            // column 509, the last column of the tile to the left, so neighbouring tiles share
            // pixels.
            const int lx = T * x - o + i, ly = T * y - o + j;
            if (lx >= 0 && lx < W && ly >= 0 && ly < H)
                tile.setPixel(i, j, level.pixel(lx, ly));
        }
    // The span of rows that exist in the level: sy is the first level row, dy the tile row it
    // lands on, ch the row count. At y = 0 with o = 1, H = 500 and th = 502 this gives sy = 0, dy
    // = 1 and ch = min(501, 500) = 500.
    const int sy = std::max(0, T * y - o);
    const int dy = sy - (T * y - o);
    const int ch = std::min(th - dy, H - sy);
    // The tile reaches past the left edge in column 0 with an overlap. A wrapping level supplies
    // its last column there, a flat one repeats its first.
    if (T * x - o < 0)
        for (int k = 0; k < ch; ++k)
            tile.setPixel(0, dy + k, level.pixel(wrap ? W - 1 : 0, sy + k));
    if (T * x - o + tw > W)
        for (int k = 0; k < ch; ++k)
            tile.setPixel(tw - 1, dy + k, level.pixel(wrap ? 0 : W - 1, sy + k));
    // The top rim has to follow the side rims: it copies the whole of row 1, side columns
    // included, so each corner takes the value of the side rim next to it.
    if (T * y - o < 0)
        for (int i = 0; i < tw; ++i)
            tile.setPixel(i, 0, tile.pixel(i, 1));
    // The same for the bottom rim, copied from the last row but one once the side columns are
    // filled.
    if (T * y - o + th > H)
        for (int i = 0; i < tw; ++i)
            tile.setPixel(i, th - 1, tile.pixel(i, th - 2));
    return tile;
}

QString tileName(const QString &pattern, int x, int y)
{
    // Expands the pattern in a copy, since expandFilePattern changes the string it is given. Only
    // x and y are supplied, which is enough for the patterns used with this helper here.
    TilePlaceholders values;
    values.insert(QLatin1Char('x'), x);
    values.insert(QLatin1Char('y'), y);
    QString name = pattern;
    expandFilePattern(values, name);
    return name;
}

// Compares red, green and blue separately and ignores alpha. The cube rim checks use it with a
// tolerance of one step per channel, while pixels inside a face are compared exactly.
bool near(QRgb a, QRgb b, int tolerance = 1)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// Qt Test runs the private slots as test functions, initTestCase once before the others. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestTiler : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void grid_data();
    void grid();
    void facePlaceholders_data();
    void facePlaceholders();
    void outputSettings_data();
    void outputSettings();
    void levelSizes_data();
    void levelSizes();
    void plan_data();
    void plan();
    void writerOptions();
    void cubeBorders();
    void colourConversion_data();
    void colourConversion();
    void failedSaveIsReported();
    void cancelledLevelWritesNothing();
    void cancelDuringALevel();
};

void TestTiler::initTestCase()
{
    // Both lines set up state outside this class, so they run before the first case: the enum
    // tables, and default-constructed tile settings as the current ones.
    initEnumTables();
    TileSettings::setCurrent(TileSettings());
}

void TestTiler::grid_data()
{
    QTest::addColumn<QSize>("level");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<int>("displayType");
    // The length of this list is also the number of files the run must leave, and the position in
    // it gives the tile's column and row.
    QTest::addColumn<QList<QSize>>("tiles"); // in row order
    // 1000 = 510 + 490, so the widths with rims are 512 and 492. The 500 rows fit into one tile,
    // 502 high with its rims.
    QTest::newRow("1000x500-tile-510-overlap-1-gives-2-columns-1-row")
        << QSize(1000, 500) << 510 << 1 << int(ImageTiling::DisplayFlat)
        << QList<QSize>{QSize(512, 502), QSize(492, 502)};
    // An exact multiple: (1020 + 509) / 510 is 2 in integer division, so no empty third column or
    // row may appear.
    QTest::newRow("1020x1020-overlap-0-gives-four-510-tiles-without-rims")
        << QSize(1020, 1020) << 510 << 0 << int(ImageTiling::DisplayFlat)
        << QList<QSize>{QSize(510, 510), QSize(510, 510), QSize(510, 510), QSize(510, 510)};
    QTest::newRow("level-smaller-than-a-tile-gives-one-tile-plus-rims")
        << QSize(300, 200) << 510 << 1 << int(ImageTiling::DisplayFlat) << QList<QSize>{QSize(302, 202)};
    // 100 = 64 + 36, giving widths of 66 and 38. The left rim of the first tile must hold level
    // column 99 and the right rim of the second column 0.
    QTest::newRow("full-cylinder-wraps-its-side-rims")
        << QSize(100, 40) << 64 << 1 << int(ImageTiling::DisplayCylinder)
        << QList<QSize>{QSize(66, 42), QSize(38, 42)};
    // Two columns of 50 and rows of 50 and 20 pixels, so the lower tiles are 22 high. Only the
    // sides wrap; top and bottom rims still repeat the row beside them.
    QTest::newRow("map-tiles-wrap-their-side-rims")
        << QSize(100, 70) << 50 << 1 << int(ImageTiling::DisplayMap)
        << QList<QSize>{QSize(52, 52), QSize(52, 52), QSize(52, 22), QSize(52, 22)};
}

void TestTiler::grid()
{
    QFETCH(QSize, level);
    QFETCH(int, tileSize);
    QFETCH(int, overlap);
    QFETCH(int, displayType);
    QFETCH(QList<QSize>, tiles);
    QTemporaryDir dir;
    const QImage image = texturedImage(level.width(), level.height());
    TilePlan plan = planOf(displayType);
    plan.overlap = overlap;
    CutTiling tiler(plan, cut(tileSize));
    HlvPanoramaSPtr panorama;
    // The cylinder row comes with a panorama covering the full 360 degrees and expects wrapped
    // sides. The other rows pass a null panorama, so for them the display type in the plan has to
    // be enough.
    if (displayType == ImageTiling::DisplayCylinder) {
        panorama = HlvPanoramaSPtr(new HlvPanorama());
        panorama->cylinderHfov = 360.0;
    }
    const QString pattern = dir.filePath("t/%y/%x.png");
    FhProgressSPtr progress(new FhProgress());
    QVERIFY(tiler.writeLevelTiles(tiledImage(image), pattern, 90, TilePlaceholders(), progress, 0, nullptr, 0, 0,
                                  0, panorama.data()));
    // One file per tile, and progress counted in tiles: its maximum and its final value both equal
    // the number of files. It must also have been stopped when the call returns.
    QCOMPARE(filesBelow(dir.path()).size(), tiles.size());
    QCOMPARE(progress->maximum(), tiles.size());
    QCOMPARE(progress->value(), tiles.size());
    QCOMPARE(progress->label(), QStringLiteral("Saving Level 0"));
    QVERIFY(!progress->isRunning());

    // Division rounded up, so that a partly filled last column counts: (1000 + 509) / 510 = 2.
    // With the column count, the running index k splits into column k % columns and row k /
    // columns.
    const int columns = (level.width() + tileSize - 1) / tileSize;
    const bool wrap = displayType != ImageTiling::DisplayFlat;
    for (int k = 0; k < tiles.size(); ++k) {
        const int x = k % columns, y = k / columns;
        const QImage tile = readImage(tileName(pattern, x, y));
        // The size is checked first for a readable failure, then every pixel. Exact equality is
        // possible because the pattern ends in .png, a lossless format.
        QCOMPARE(tile.size(), tiles[k]);
        QCOMPARE(tile, expectedFlatTile(image, tileSize, overlap, x, y, wrap));
    }
}

void TestTiler::facePlaceholders_data()
{
    // Faces 0 to 5 belong to the first eye and 6 to 11 to the second. For the second eye both
    // values are those of the face six lower with an "l" added: face 11 gives "5l" and "dl", as 5
    // gives "5" and "d".
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("s");
    QTest::newRow("front") << 0 << "0" << "f";
    QTest::newRow("down") << 5 << "5" << "d";
    QTest::newRow("second-eye-front") << 6 << "0l" << "fl";
    QTest::newRow("face-7-of-a-stereo-cube-is-1l-and-rl") << 7 << "1l" << "rl";
    QTest::newRow("second-eye-down") << 11 << "5l" << "dl";
}

void TestTiler::facePlaceholders()
{
    QFETCH(int, face);
    QFETCH(QString, c);
    QFETCH(QString, s);
    TilePlaceholders values;
    ImageTiling::setFacePlaceholders(values, face);
    QCOMPARE(values.value(QLatin1Char('c')).toString(), c);
    QCOMPARE(values.value(QLatin1Char('s')).toString(), s);
    // Checks the values once more through the expansion itself, because they are text and not
    // numbers here: face 7 has to end up as "cf_1l/rl".
    QString name = QStringLiteral("cf_%c/%s");
    expandFilePattern(values, name);
    QCOMPARE(name, QStringLiteral("cf_%1/%2").arg(c, s));
}

void TestTiler::outputSettings_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<int>("previewType");
    QTest::addColumn<QList<int>>("counts"); // embedded, preloaded, predecoded
    QTest::addColumn<QList<int>>("qualities"); // quality, preview quality, preview resolution
    // An output element without any key, so this row pins the defaults that the tile-size rows
    // below repeat.
    QTest::newRow("defaults") << "" << 510 << 1 << int(ImageTiling::PreviewColor) << QList<int>{0, 1, 1}
                              << QList<int>{90, 25, 4};
    // 29 and 30 stand on either side of the limit: the smaller one is replaced by 512, the other
    // is used as it is. Neither row has a preview key, so the 2 is the default preview type of the
    // first row.
    QTest::newRow("tile-size-below-30-becomes-512")
        << "<leveltilesize>29</leveltilesize>" << 512 << 1 << 2 << QList<int>{0, 1, 1} << QList<int>{90, 25, 4};
    QTest::newRow("tile-size-30-stays") << "<leveltilesize>30</leveltilesize>" << 30 << 1 << 2
                                        << QList<int>{0, 1, 1} << QList<int>{90, 25, 4};
    // Every value differs from its default, so a key that is skipped or stored in the wrong field
    // shows up as a mismatch.
    QTest::newRow("every-key-read")
        << "<leveltilesize>256</leveltilesize><leveltileoverlap>0</leveltileoverlap><preview>sepia</preview>"
           "<levelnumembeded>1</levelnumembeded><levelnumloaded>2</levelnumloaded>"
           "<levelnumdecoded>3</levelnumdecoded><quality>70</quality><previewquality>40</previewquality>"
           "<previewresolution>8</previewresolution>"
        << 256 << 0 << int(ImageTiling::PreviewSepia) << QList<int>{1, 2, 3} << QList<int>{70, 40, 8};
}

void TestTiler::outputSettings()
{
    QFETCH(QString, xml);
    QFETCH(int, tileSize);
    QFETCH(int, overlap);
    QFETCH(int, previewType);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, qualities);
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<output>%1</output>").arg(xml)));
    HlvConfigPanoramaOutputPlayer output(document.documentElement());
    // The tile size is compared through layout(), where the replacement of sizes below 30 has
    // taken place; the other values are compared in the plan taken from the output.
    ImageTiling tiler(TilePlan::ofOutput(output));
    const TilePlan &taken = tiler.plan();
    QCOMPARE(tiler.layout().tileSize, tileSize);
    QCOMPARE(taken.overlap, overlap);
    QCOMPARE(taken.previewType, previewType);
    QCOMPARE(QList<int>({taken.embeddedLevelCount, taken.preloadedLevelCount, taken.predecodedLevelCount}), counts);
    QCOMPARE(QList<int>({taken.quality, taken.previewQuality, taken.previewResolution}), qualities);
}

void TestTiler::levelSizes_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<QSize>>("levels");
    // Halving ends at the first level that fits a 510-pixel tile: 1000 is still too wide, 500
    // fits.
    QTest::newRow("4000-faces-halve-to-500")
        << QSize(4000, 4000) << QList<int>()
        << QList<QSize>{QSize(4000, 4000), QSize(2000, 2000), QSize(1000, 1000), QSize(500, 500)};
    // 512 is two pixels more than the tile, so one further level of 256 follows.
    QTest::newRow("4096-faces-halve-to-256-since-512-does-not-fit-510")
        << QSize(4096, 4096) << QList<int>()
        << QList<QSize>{QSize(4096, 4096), QSize(2048, 2048), QSize(1024, 1024), QSize(512, 512), QSize(256, 256)};
    // Heights follow from the proportion of the full size: 1200 * 1000 / 3000 = 400 and 600 * 1000
    // / 3000 = 200.
    QTest::newRow("explicit-widths-keep-the-proportion")
        << QSize(3000, 1000) << QList<int>{3000, 1200, 600}
        << QList<QSize>{QSize(3000, 1000), QSize(1200, 400), QSize(600, 200)};
    // Both sides count: 750x250 fits in height but not in width, so it is halved again to 375x125.
    QTest::newRow("flat-halves-until-both-sides-fit")
        << QSize(3000, 1000) << QList<int>()
        << QList<QSize>{QSize(3000, 1000), QSize(1500, 500), QSize(750, 250), QSize(375, 125)};
    QTest::newRow("fits-one-tile-is-one-level") << QSize(400, 300) << QList<int>() << QList<QSize>{QSize(400, 300)};
    QTest::newRow("thin-picture-stops-at-one-pixel")
        << QSize(4, 2000) << QList<int>()
        << QList<QSize>{QSize(4, 2000), QSize(2, 1000), QSize(1, 500)};
    // The order given does not matter; levels come out from the widest to the narrowest, which is
    // the order the other level lists here use.
    QTest::newRow("explicit-widths-widest-first")
        << QSize(3000, 1000) << QList<int>{600, 3000, 1200}
        << QList<QSize>{QSize(3000, 1000), QSize(1200, 400), QSize(600, 200)};
    // A default QSize is -1 x -1 and has no proportion to apply. The widths are kept and the
    // heights are 0 until the picture's size is known.
    QTest::newRow("explicit-widths-before-the-picture-is-read-have-no-height")
        << QSize() << QList<int>{2000, 1000} << QList<QSize>{QSize(2000, 0), QSize(1000, 0)};
    // Without widths there is nothing to halve either, and the result is a single entry holding
    // the same invalid size, not an empty list.
    QTest::newRow("picture-not-read-is-one-level-of-its-size") << QSize() << QList<int>() << QList<QSize>{QSize()};
}

void TestTiler::levelSizes()
{
    QFETCH(QSize, full);
    QFETCH(QList<int>, widths);
    QFETCH(QList<QSize>, levels);
    QCOMPARE(TileSettings::levelSizes(full, 510, widths), levels);
}

void TestTiler::plan_data()
{
    QTest::addColumn<int>("displayType");
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("storedTileSize");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<QList<QSize>>("levels");
    // One flag per level in the order of the levels, largest first, so the smallest level is the
    // last entry.
    QTest::addColumn<QList<bool>>("preloaded"); // one level loaded (the smallest), none embedded
    QTest::newRow("cube-face-halves-to-one-tile")
        << int(ImageTiling::DisplayCube) << QSize(2000, 2000) << QList<int>() << 510 << 510
        << QList<QSize>{QSize(2000, 2000), QSize(1000, 1000), QSize(500, 500)} << QList<bool>{false, false, true};
    // With 1024-pixel tiles the halving ends at 750x250; the 510-pixel tiles of the other tests
    // would need a level of 375x125 as well.
    QTest::newRow("flat-picture") << int(ImageTiling::DisplayFlat) << QSize(3000, 1000) << QList<int>() << 1024 << 1024
                                  << QList<QSize>{QSize(3000, 1000), QSize(1500, 500), QSize(750, 250)}
                                  << QList<bool>{false, false, true};
    // Widths given by hand are taken as the complete list: the 1000-pixel level is the last one
    // although it does not fit a 510-pixel tile.
    QTest::newRow("explicit-widths") << int(ImageTiling::DisplayCube) << QSize(3000, 3000) << QList<int>{1000, 3000} << 510
                                     << 510 << QList<QSize>{QSize(3000, 3000), QSize(1000, 1000)} << QList<bool>{false, true};
    // The replaced size must also be the one that decides the levels. 512 fits a tile of 512, so
    // there are two levels; measured against 510 there would be a third.
    QTest::newRow("stored-size-below-30-cuts-512")
        << int(ImageTiling::DisplayCube) << QSize(1024, 1024) << QList<int>() << 29 << 512
        << QList<QSize>{QSize(1024, 1024), QSize(512, 512)} << QList<bool>{false, true};
}

void TestTiler::plan()
{
    QFETCH(int, displayType);
    QFETCH(QSize, full);
    QFETCH(QList<int>, widths);
    QFETCH(int, storedTileSize);
    QFETCH(int, tileSize);
    QFETCH(QList<QSize>, levels);
    QFETCH(QList<bool>, preloaded);
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<output/>")));
    HlvConfigPanoramaOutputPlayer output(document.documentElement());
    // The size goes through the output and not straight into the plan, so the path from stored
    // value to layout is covered, including the replacement of 29 by 512.
    output.setLevelTileSize(storedTileSize);
    TilePlan plan = TilePlan::ofOutput(output);
    // Set after ofOutput, which creates the whole plan. The quality of 77 differs from the default
    // of 90, so its survival in tiler.plan() shows that the tiler keeps the plan it was given.
    plan.displayType = displayType;
    plan.fullSize = full;
    plan.levelWidths = widths;
    plan.quality = 77;
    ImageTiling tiler(plan);
    const TileSetLayout layout = tiler.layout();
    // What it returns is what it will write, and what a check before tiling sees.
    QCOMPARE(layout.tileSize, tileSize);
    QCOMPARE(layout.levels, levels);
    QCOMPARE(layout.preloaded, preloaded);
    // The flags agree because the default counts for preloaded and predecoded levels are both 1.
    QCOMPARE(layout.predecoded, preloaded);
    QCOMPARE(tiler.layout().tileSize, tileSize);
    QCOMPARE(tiler.layout().levels, levels);
    QCOMPARE(tiler.plan().displayType, displayType);
    QCOMPARE(tiler.plan().quality, 77);
    // layoutOf answers from the plan alone, with no tiler, and has to give the same tile size and
    // levels as the tiler.
    const TileSetLayout checked = ImageTiling::layoutOf(plan);
    QCOMPARE(checked.tileSize, tileSize);
    QCOMPARE(checked.levels, levels);
}

void TestTiler::writerOptions()
{
    // Tiles carry their quality in the text "q" and no EXIF or XMP block,
    // however much metadata the level image has.
    QTemporaryDir dir;
    FhImageSPtr level = plainImage(texturedImage(64, 64));
    // Title and author give the writer something to put into a metadata block; with empty fields
    // the absence of one would prove little.
    level->metadata()->title = QStringLiteral("Great hall");
    level->metadata()->author = QStringLiteral("Someone");
    // A 64-pixel image cut into 64-pixel tiles gives one tile, so the single file for x = 0 stands
    // for the level.
    CutTiling tiler(planOf(ImageTiling::DisplayFlat), cut(64));
    const QString pattern = dir.filePath("%x.jpg");
    QVERIFY(tiler.writeLevelTiles(level, pattern, 77, TilePlaceholders(), FhProgressSPtr(), 0, nullptr, 0, 0, 0));
    QFile file(tileName(pattern, 0, 0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The raw bytes are searched, because a reader could drop a block without a word. Both strings
    // are the identifiers that open the EXIF and the XMP segment of a JPEG.
    QVERIFY(!bytes.contains("Exif"));
    QVERIFY(!bytes.contains("http://ns.adobe.com/xap/"));
    FhImage tile;
    QVERIFY(tile.load(file.fileName()));
    QCOMPARE(tile.textEntries().value(QStringLiteral("q")), QStringLiteral("77"));
    QVERIFY(tile.metadata()->title.isEmpty());
}

void TestTiler::cubeBorders()
{
    // Face f between l (left), r (right), u (top) and d (bottom). The
    // corners take the top or bottom rim's value.
    const QList<QRgb> colours = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200),
                                 qRgb(200, 200, 30), qRgb(30, 200, 200), qRgb(200, 30, 200)};
    // The list index is the face number: 0 is the face being cut, 1 lies to its right, 3 to its
    // left, 4 above and 5 below. Face 2 does not touch it, so its colour is expected nowhere.
    HlvPanoramaSPtr cube = solidCube(16, colours);
    CubeLevelImages faces;
    for (int i = 0; i < 6; ++i)
        faces[size_t(i)] = cube->faces[size_t(i)];
    QTemporaryDir dir;
    // 16-pixel faces in 8-pixel tiles make 2 x 2 tiles of 10 x 10 with the default rim of one
    // pixel. Rims are therefore at index 0 of the first tile and index 9 of the last.
    CutTiling tiler(TilePlan(), cut(8));
    const QString pattern = dir.filePath("%x_%y.png");
    FhProgressSPtr progress(new FhProgress());
    // Passing the six faces lets the rims come from the neighbours. It also gives the label a
    // second number: "Saving Level 2, 0" here, against "Saving Level 0" in the grid test.
    QVERIFY(tiler.writeLevelTiles(faces[0], pattern, 90, TilePlaceholders(), progress, 2, &faces, 0, 0, 0, cube.data()));
    QCOMPARE(progress->label(), QStringLiteral("Saving Level 2, 0"));
    const QImage topLeft = readImage(tileName(pattern, 0, 0));
    QCOMPARE(topLeft.size(), QSize(10, 10));
    QVERIFY2(near(topLeft.pixel(0, 0), colours[4]), "the corner comes from the top face, not the left one");
    QVERIFY(near(topLeft.pixel(0, 5), colours[3]));
    QVERIFY(near(topLeft.pixel(5, 0), colours[4]));
    QCOMPARE(topLeft.pixel(5, 5), colours[0]);
    const QImage bottomRight = readImage(tileName(pattern, 1, 1));
    QVERIFY(near(bottomRight.pixel(9, 5), colours[1]));
    QVERIFY(near(bottomRight.pixel(5, 9), colours[5]));
    QVERIFY2(near(bottomRight.pixel(9, 9), colours[5]), "the corner comes from the bottom face");
}

void TestTiler::colourConversion_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("convertToSrgb");
    QTest::addColumn<bool>("converted");
    const QByteArray wide = IccProfiles::wideGamut();
    QTest::newRow("no-profile-is-never-converted") << QByteArray() << true << false;
    // The description decides, not the profile's content: this row and the next start from the
    // same lcms2 profile, and only the one whose text begins with "sRGB" in this spelling is left
    // alone.
    QTest::newRow("srgb-description-is-not-converted")
        << IccProfiles::saved(cmsCreate_sRGBProfile(), "sRGB IEC61966-2.1") << true << false;
    QTest::newRow("lower-case-srgb-description-is-converted")
        << IccProfiles::saved(cmsCreate_sRGBProfile(), "srgb (lower case)") << true << true;
    QTest::newRow("wide-gamut-profile-is-converted") << wide << true << true;
    // With the setting off the pixels stay as they are, and the tile has to carry the original
    // profile so that its colours can still be interpreted.
    QTest::newRow("wide-gamut-profile-kept-when-the-setting-is-off") << wide << false << false;
}

void TestTiler::colourConversion()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, convertToSrgb);
    QFETCH(bool, converted);
    // Many small tiles, so that every pool thread converts some of them.
    const QImage image = texturedImage(640, 600);
    FhImageSPtr level = plainImage(image);
    level->setIccProfile(profile);
    // The reference converts the whole image in one call. Tiles are converted piece by piece on
    // several threads, and each must equal its cut-out of this reference exactly.
    FhImageSPtr expected = plainImage(image);
    expected->setIccProfile(profile);
    if (converted)
        QVERIFY(expected->colorTransform(QByteArray()));
    const QImage expectedImage = expected->toQImage().convertToFormat(QImage::Format_ARGB32);

    QTemporaryDir dir;
    TilePlan plan = planOf(ImageTiling::DisplayFlat);
    // Without rims a tile is a plain 40 x 40 cut-out, which can be compared with a copy of the
    // reference.
    plan.overlap = 0;
    TileSettings settings;
    settings.convertToSrgb = convertToSrgb;
    CutTiling tiler(plan, cut(40), settings);
    const QString pattern = dir.filePath("%y_%x.png");
    QVERIFY(tiler.writeLevelTiles(level, pattern, 90, TilePlaceholders(), FhProgressSPtr(), 0, nullptr, 0, 0, 0));
    QVERIFY(converted == tiler.hasColorTransform());
    // 600 / 40 = 15 rows and 640 / 40 = 16 columns, 240 tiles in all.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            FhImage tile;
            QVERIFY(tile.load(tileName(pattern, x, y)));
            const QImage pixels = tile.toQImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(pixels, expectedImage.copy(x * 40, y * 40, 40, 40));
            // PNG keeps an sRGB profile as its sRGB chunk, read back as no profile.
            if (converted)
                QVERIFY(tile.iccProfile().isEmpty()
                        || tile.iccProfileDescription().startsWith(QLatin1String("sRGB")));
            else if (!profile.isEmpty() && !convertToSrgb)
                QCOMPARE(tile.iccProfile(), profile);
        }
    if (converted) {
        FhImage output;
        output.setIccProfile(tiler.outputProfileData());
        QVERIFY(output.iccProfileDescription().startsWith(QLatin1String("sRGB")));
    }
}

void TestTiler::failedSaveIsReported()
{
    // A regular file where the tile folder should be: no tile can be written
    // (also as root, who may write into any folder).
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();

    CutTiling tiler(planOf(ImageTiling::DisplayFlat), cut(32));
    const QString pattern = dir.filePath("blocker/tiles/%x_%y.jpg");
    FhProgressSPtr progress(new FhProgress());
    // Qt Test fails a test function in which a message announced this way does not arrive, so this
    // line also checks that the warning is issued.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write the tile file"));
    const TileRunResult level = tiler.writeLevelTiles(plainImage(texturedImage(64, 40)), pattern, 90,
                                                      TilePlaceholders(), progress, 0, nullptr, 0, 0, 0);
    QVERIFY(!level);
    // 64 x 40 pixels in 32-pixel tiles are 2 x 2 tiles, and each one is listed by its full name.
    // The progress value reaches 4 as well: failed tiles count as dealt with.
    QCOMPARE(level.failedFiles.size(), 4);
    QVERIFY(level.failedFiles.contains(tileName(pattern, 1, 1)));
    QVERIFY(progress->error().startsWith(QStringLiteral("Could not write the tile file")));
    QCOMPARE(progress->value(), 4);

    // The cube run passes the failure on as well.
    CutTiling cubeTiler(planOf(ImageTiling::DisplayCube, dir.filePath("blocker/cube/%c_%x_%y.jpg")),
                          cut(32, {QSize(32, 32)}));
    FhProgressSPtr cubeProgress(new FhProgress());
    // One announced warning for each of the six faces. A 32-pixel face is a single tile here,
    // which also makes six failed files.
    for (int i = 0; i < 6; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write the tile file"));
    const TileRunResult cube = cubeTiler.tileCube(*texturedCube(32), cubeProgress, FhProgressSPtr());
    QVERIFY(!cube);
    QCOMPARE(cube.failedFiles.size(), 6);
    QVERIFY(cubeProgress->error().startsWith(QStringLiteral("Could not write the tile file")));
}

void TestTiler::cancelledLevelWritesNothing()
{
    QTemporaryDir dir;
    CutTiling tiler(planOf(ImageTiling::DisplayFlat), cut(16));
    FhProgressSPtr progress(new FhProgress());
    // Cancelled before the call, so the state is already set when the first tile would be written.
    progress->setCanceled(true);
    // Cancellation is not a failure: the result is true although no file exists, and the progress
    // still runs to its end, 4 x 4 = 16 tiles.
    QVERIFY(tiler.writeLevelTiles(plainImage(texturedImage(64, 64)), dir.filePath("%x_%y.png"), 90,
                                  TilePlaceholders(), progress, 0, nullptr, 0, 0, 0));
    QVERIFY(filesBelow(dir.path()).isEmpty());
    QCOMPARE(progress->value(), 16);
    QVERIFY(!progress->isRunning());
}

namespace {

// A sink the user cancels once the first tiles are reported done.
class CancelAfter : public FhProgress
{
public:
    explicit CancelAfter(int tiles) : m_tiles(tiles) {}
    void setValue(int value) override
    {
        // The base class takes the value before the cancellation, so the value that triggers it is
        // recorded. The comparison is >=, which also works if the value jumps past the limit.
        FhProgress::setValue(value);
        if (value >= m_tiles)
            setCanceled(true);
    }

private:
    int m_tiles;
};

} // namespace

void TestTiler::cancelDuringALevel()
{
    // Tiles already running are finished, later ones write nothing, and the
    // writer returns only when every job has returned.
    QTemporaryDir dir;
    // 1024 / 8 = 128 tiles a side, 16384 files if nothing stopped the run.
    CutTiling tiler(planOf(ImageTiling::DisplayFlat), cut(8));
    // The smart pointer in the next line takes ownership, so the sink must not be deleted here.
    auto *sink = new CancelAfter(5);
    FhProgressSPtr progress(sink);
    // Enough tiles that a busy machine cannot write them all before the
    // cancellation is passed on.
    QVERIFY(tiler.writeLevelTiles(plainImage(texturedImage(1024, 1024)), dir.filePath("%y/%x.png"), 90,
                                  TilePlaceholders(), progress, 0, nullptr, 0, 0, 0));
    const int written = int(filesBelow(dir.path()).size());
    // At least the 5 tiles reported before the cancellation must exist, and fewer than half of
    // all, 8192, which shows that the later jobs really skipped their work.
    QVERIFY2(written >= 5 && written < 16384 / 2, qPrintable(QString::number(written)));
    QCOMPARE(progress->value(), 16384);
    QVERIFY(!progress->isRunning());
    // Once the pool is idle the count is taken again. A higher number would mean that a job was
    // still writing after the writer had returned.
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(int(filesBelow(dir.path()).size()), written);
}

// Supplies a main with a QCoreApplication, so no display is needed. The moc output is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTiler)
#include "tst_tiler.moc"
