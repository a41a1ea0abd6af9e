// The level runs of the tiler: which levels and faces a cube run writes
// (embedded levels, stereo pairs), where each level image comes from
// (the faces themselves, a pyramid level, or the previous level scaled),
// the preview strip, the preload and predecode answers, the flat run, and
// an end-to-end run from an equirectangular panorama to a full tile set.

#include "fhenumtables.h"
#include "fhtext.h"
#include "hlvcubefaces.h"
#include "imagetiling.h"
#include "tst_tilerfixtures.h"

#include <QColorSpace>
#include <QTemporaryDir>
#include <QtTest>

using namespace TilerFixtures;

namespace {

// Runs a CutTiling over small made-up panoramas and compares the files it leaves in a temporary
// directory, or its answers about sizes and preloading, with values worked out here. A test fills
// a TilePlan, joins it to a list of level sizes through cut(), starts one of the runs, then lists
// the directory and reads pixels back. Level lists go from the largest to the smallest; in file
// names %r counts in that order and %l counts from the smallest, so the last of three levels is %r
// = 2 and %l = 0. Faces are numbered in the order f r b l u d, and a second eye follows at 6 to
// 11.
int columnsOf(int extent, int tileSize)
{
    // Rounds up, so a partly filled last tile counts: 128 pixels in tiles of 30 give 157 / 30 = 5
    // columns, the last one 8 pixels wide.
    return (extent + tileSize - 1) / tileSize;
}

// Each colour channel has to be within the tolerance by itself, the limit included; alpha is not
// looked at.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A smooth equirectangular pattern: colour follows the direction, so that
// neighbouring cube faces agree along their shared edge.
QImage smoothEquirectangular(int width)
{
    const int height = width / 2;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Taken at pixel centres: longitude makes one full turn across the width, latitude
            // runs from 0 at the top to pi at the bottom.
            const double lon = (x + 0.5) / width * 2 * M_PI;
            const double lat = (y + 0.5) / height * M_PI;
            // The channels stay between 27 and 227, so nothing is clipped. At the poles sin(lat)
            // goes to 0 and the colour no longer depends on the longitude, which keeps the up and
            // down faces smooth.
            image.setPixel(x, y,
                           qRgb(int(127.5 + 100 * std::cos(lon) * std::sin(lat)),
                                int(127.5 + 100 * std::sin(lon) * std::sin(lat)), int(127.5 + 100 * std::cos(lat))));
        }
    return image;
}

QImage toImage(FhImageSPtr image)
{
    // QImage's comparison also looks at the format, so both sides of a comparison are brought to
    // the same one.
    return image->toQImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestLevelRuns : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { initEnumTables(); }
    void cubeLevels_data();
    void cubeLevels();
    void levelImageSources();
    void stereoBordersComeFromTheSecondEye();
    void emptyFaceWritesNothing();
    void previewFaceSize_data();
    void previewFaceSize();
    void previewStrip_data();
    void previewStrip();
    void previewAfterCancelIsNotWritten();
    void previewStripTakesTheTilesColours_data();
    void previewStripTakesTheTilesColours();
    void preloadAndPredecode_data();
    void preloadAndPredecode();
    void flatRun_data();
    void flatRun();
    void equirectangularToTileSet();
};

void TestLevelRuns::cubeLevels_data()
{
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<QList<QSize>>("levels");
    QTest::addColumn<int>("embedded");
    QTest::addColumn<int>("previewType");
    // Counted from the largest level: 2 of three levels means that 128 and 64 are tiled and 32 is
    // not.
    QTest::addColumn<int>("tiledLevels");
    const QList<QSize> four = {QSize(128, 128), QSize(64, 64), QSize(32, 32), QSize(16, 16)};
    const QList<QSize> three = {QSize(128, 128), QSize(64, 64), QSize(32, 32)};
    QTest::newRow("four-levels-times-six-faces") << false << four << 0 << 0 << 4;
    QTest::newRow("embedded-level-with-preview-leaves-the-smallest-untiled") << false << three << 1 << 2 << 2;
    QTest::newRow("embedded-level-without-preview-tiles-every-level") << false << three << 1 << 0 << 3;
    QTest::newRow("stereo-writes-twelve-faces-per-level") << true << three << 0 << 2 << 3;
}

void TestLevelRuns::cubeLevels()
{
    QFETCH(bool, stereo);
    QFETCH(QList<QSize>, levels);
    QFETCH(int, embedded);
    QFETCH(int, previewType);
    QFETCH(int, tiledLevels);
    QTemporaryDir dir;
    HlvPanoramaSPtr input = texturedCube(128, stereo);
    TilePlan plan;
    plan.embeddedLevelCount = embedded;
    plan.previewType = previewType;
    plan.fileNamePattern = dir.filePath("%s/%l/%y_%x.png");
    // A tile size of 30 divides none of the level sizes, so every level ends in a narrower tile or
    // consists of a single small one.
    CutTiling tiler(plan, cut(30, levels));
    FhProgressSPtr progress(new FhProgress());
    QVERIFY(tiler.tileCube(*input, progress, FhProgressSPtr()));

    // For the four-level row the loops below give 25 + 9 + 4 + 1 = 39 tiles a face, 234 files in
    // all.
    const int faces = stereo ? 12 : 6;
    const int n = int(levels.size());
    QStringList expected;
    for (int i = 0; i < tiledLevels; ++i)
        for (int f = 0; f < faces; ++f)
            for (int y = 0; y < columnsOf(levels[i].height(), 30); ++y)
                for (int x = 0; x < columnsOf(levels[i].width(), 30); ++x)
                    expected << fileFor(tiler.plan().fileNamePattern, f, i, n, x, y);
    // One strip for the whole run, in stereo too.
    if (previewType != 0)
        expected << previewFor(tiler.plan().fileNamePattern, n);
    // The loops build the names in the order of the run; the comparison needs them in the order of
    // the listing.
    expected.sort();
    QCOMPARE(filesBelow(dir.path()), expected);

    // Every tile has the size of its place in the grid, rims included.
    for (int i = 0; i < tiledLevels; ++i) {
        // The last column is also the last row, as the levels are square. For 128 it is 4, and the
        // tile measures 128 - 120 + 2 = 10 pixels, the 2 being one rim pixel on each side.
        const int cx = columnsOf(levels[i].width(), 30) - 1;
        const QImage last = readImage(fileFor(tiler.plan().fileNamePattern, faces - 1, i, n, cx, cx));
        QCOMPARE(last.size(), QSize(levels[i].width() - 30 * cx + 2, levels[i].height() - 30 * cx + 2));
    }
    // One step per face and level, and one per preview face.
    QCOMPARE(progress->value(), tiledLevels * faces + (previewType != 0 ? 6 : 0));
    QVERIFY(!progress->isRunning());
}

void TestLevelRuns::levelImageSources()
{
    QTemporaryDir dir;
    // Without pyramids: level 0 is the face itself, each further level is
    // the level above it scaled down (not the full face scaled directly).
    {
        HlvPanoramaSPtr cube = texturedCube(96, false, false);
        TilePlan plan;
        // No overlap, and a tile size of 100 above the largest level: each level is then a single
        // tile without rims, which can be compared with the level's image as a whole. PNG keeps
        // the pixels exact.
        plan.overlap = 0;
        plan.fileNamePattern = dir.filePath("scaled/%c_%r.png");
        CutTiling tiler(plan, cut(100, QList<QSize>{QSize(96, 96), QSize(60, 60), QSize(36, 36)}));
        QVERIFY(tiler.tileCube(*cube, FhProgressSPtr(), FhProgressSPtr()));

        FhImageSPtr face = cube->faces[2];
        QCOMPARE(readImage(fileFor(tiler.plan().fileNamePattern, 2, 0, 3, 0, 0)), toImage(face));
        // The expected images are built by the same chain, 96 to 60 to 36, with the same scaling
        // function, so they must match to the pixel.
        FhImageSPtr level1(new FhTiledImage());
        QVERIFY(level1->scaled(face, FhProgressSPtr(), 60, 60));
        FhImageSPtr level2(new FhTiledImage());
        QVERIFY(level2->scaled(level1, FhProgressSPtr(), 36, 36));
        FhImageSPtr direct(new FhTiledImage());
        QVERIFY(direct->scaled(face, FhProgressSPtr(), 36, 36));
        QVERIFY2(toImage(direct) != toImage(level2), "the two roads must differ for this check to mean anything");
        QCOMPARE(readImage(fileFor(tiler.plan().fileNamePattern, 2, 1, 3, 0, 0)), toImage(level1));
        QCOMPARE(readImage(fileFor(tiler.plan().fileNamePattern, 2, 2, 3, 0, 0)), toImage(level2));
    }
    // A pyramid level of exactly the level's size is used as it is.
    {
        // (Pyramids keep levels down to one 512 tile.)
        HlvPanoramaSPtr cube = texturedCube(1024, false, true);
        TilePlan plan;
        plan.overlap = 0;
        plan.fileNamePattern = dir.filePath("pyramid/%c_%r_%x_%y.png");
        CutTiling tiler(plan, cut(512, QList<QSize>{QSize(1024, 1024), QSize(512, 512)}));
        QVERIFY(tiler.tileCube(*cube, FhProgressSPtr(), FhProgressSPtr()));
        // Makes sure that the pyramid holds a level of exactly this size; without one, the
        // comparison below would not be about a pyramid level used as it is.
        QCOMPARE(cube->faces[4]->levelSizes().value(1), QSize(512, 512));
        QCOMPARE(readImage(fileFor(tiler.plan().fileNamePattern, 4, 1, 2, 0, 0)),
                 cube->faces[4]->levelToQImage(1).convertToFormat(QImage::Format_ARGB32));
    }
}

void TestLevelRuns::stereoBordersComeFromTheSecondEye()
{
    QList<QRgb> colours;
    // Red differs by 20 between neighbouring numbers and by 120 between the same face of the two
    // eyes, so a rim taken from the wrong face or the wrong eye is far outside the tolerance of 1.
    for (int i = 0; i < 12; ++i)
        colours << qRgb(20 * i + 10, 240 - 20 * i, (i % 3) * 100);
    QTemporaryDir dir;
    HlvPanoramaSPtr input = solidCube(16, colours);
    QVERIFY(input->stereo);
    // The tile size equals the face size, so each face is one tile of 18 x 18 whose four rims all
    // come from other faces.
    CutTiling tiler(planOf(ImageTiling::DisplayCube, dir.filePath("%c.png")), cut(16, {QSize(16, 16)}));
    QVERIFY(tiler.tileCube(*input, FhProgressSPtr(), FhProgressSPtr()));
    QCOMPARE(filesBelow(dir.path()).size(), 12);
    for (int eye = 0; eye < 2; ++eye) {
        // For the second eye o is 6: the left rim of face 6 has to show colours[9], not
        // colours[3].
        const int o = eye * 6;
        // Front face: left rim from l, right rim from r, top from u, bottom from d.
        const QImage front = readImage(fileFor(tiler.plan().fileNamePattern, o, 0, 1, 0, 0));
        QCOMPARE(front.size(), QSize(18, 18));
        QVERIFY(near(front.pixel(0, 8), colours[o + 3], 1));
        QVERIFY(near(front.pixel(17, 8), colours[o + 1], 1));
        QVERIFY(near(front.pixel(8, 0), colours[o + 4], 1));
        QVERIFY(near(front.pixel(8, 17), colours[o + 5], 1));
        // Seen from behind, the sides change places: the back face has r on its left and l on its
        // right.
        const QImage back = readImage(fileFor(tiler.plan().fileNamePattern, o + 2, 0, 1, 0, 0));
        QVERIFY(near(back.pixel(0, 8), colours[o + 1], 1));
        QVERIFY(near(back.pixel(17, 8), colours[o + 3], 1));
    }
}

void TestLevelRuns::emptyFaceWritesNothing()
{
    QTemporaryDir dir;
    HlvPanoramaSPtr input = texturedCube(32);
    // One face without pixels among six is enough to refuse the whole run. The preview is asked
    // for too, so that the empty directory also shows that no strip was written.
    input->faces[3] = FhTiledImageSPtr(new FhTiledImage());
    TilePlan plan;
    plan.previewType = ImageTiling::PreviewColor;
    plan.fileNamePattern = dir.filePath("%c_%x_%y.png");
    CutTiling tiler(plan, cut(16, QList<QSize>{QSize(32, 32)}));
    // Set up before the run, since the check below is about a message that must not appear during
    // it.
    MessageLog log;
    QVERIFY(!tiler.tileCube(*input, FhProgressSPtr(new FhProgress()), FhProgressSPtr()));
    QVERIFY(filesBelow(dir.path()).isEmpty());
    QVERIFY(!log.contains(QStringLiteral("Tiling cube")));
}

void TestLevelRuns::previewFaceSize_data()
{
    QTest::addColumn<int>("smallest");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("faceSize");
    // 500 / 4 = 125, and the next multiple of 16 is 128.
    QTest::newRow("500-by-4-rounds-125-up-to-128") << 500 << 4 << 128;
    QTest::newRow("resolution-0-counts-as-1") << 512 << 0 << 512;
    QTest::newRow("a-multiple-of-16-stays") << 256 << 2 << 128;
    // 129 is just past 8 * 16, so it goes up to 9 * 16 = 144.
    QTest::newRow("one-above-a-multiple-rounds-up") << 129 << 1 << 144;
}

void TestLevelRuns::previewFaceSize()
{
    QFETCH(int, smallest);
    QFETCH(int, resolution);
    QFETCH(int, faceSize);
    TilePlan plan;
    plan.previewResolution = resolution;
    // The larger level in front shows that the smallest one counts: for 500 and 4, the first level
    // of 2000 would give 2000 / 4 = 500 and so 512 instead of 128.
    CutTiling tiler(plan, cut(HlvLevelTileSize::defaultSize, {QSize(smallest * 4, smallest * 4), QSize(smallest, smallest)}));
    QCOMPARE(tiler.previewFaceSize(), faceSize);
}

void TestLevelRuns::previewStrip_data()
{
    QTest::addColumn<int>("panoramaType");
    QTest::addColumn<int>("previewType");
    QTest::newRow("cube-in-colour") << int(HlvPanorama::TypeCubeFaces) << int(ImageTiling::PreviewColor);
    QTest::newRow("cube-in-grey") << int(HlvPanorama::TypeCubeFaces) << int(ImageTiling::PreviewGrayscale);
    QTest::newRow("cube-in-sepia") << int(HlvPanorama::TypeCubeFaces) << int(ImageTiling::PreviewSepia);
    QTest::newRow("cube-blurred") << int(HlvPanorama::TypeCubeFaces) << int(ImageTiling::PreviewBlur);
    QTest::newRow("equirectangular-rendered-to-faces")
        << int(HlvPanorama::TypeEquirectangular) << int(ImageTiling::PreviewColor);
}

void TestLevelRuns::previewStrip()
{
    QFETCH(int, panoramaType);
    QFETCH(int, previewType);
    // Six clearly different colours, so that a face in the wrong place of the strip misses by much
    // more than the tolerance.
    const QList<QRgb> colours = {qRgb(220, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 220),
                                 qRgb(220, 220, 40), qRgb(40, 200, 200), qRgb(200, 40, 200)};
    HlvPanoramaSPtr panorama;
    if (panoramaType == HlvPanorama::TypeCubeFaces) {
        panorama = solidCube(64, colours);
        for (int i = 0; i < 6; ++i)
            panorama->faces[size_t(i)]->buildPyramid();
    } else {
        // One colour all round: whichever way the faces are rendered, each of the six has to come
        // out in it.
        QImage equirectangular(256, 128, QImage::Format_ARGB32);
        equirectangular.fill(colours[2]);
        panorama = HlvPanoramaSPtr(new HlvPanorama());
        panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
        panorama->setPrimaryImage(tiledImage(equirectangular));
        panorama->primaryImage()->buildPyramid();
    }
    QTemporaryDir dir;
    TilePlan plan;
    plan.previewType = previewType;
    // An unusual number, so that finding it in the strip's text entries proves that it came from
    // this plan.
    plan.previewQuality = 33;
    plan.fileNamePattern = dir.filePath("%s_%c_%r_%l_%x_%y.jpg");
    CutTiling tiler(plan, cut(HlvLevelTileSize::defaultSize, QList<QSize>{QSize(128, 128), QSize(64, 64)}));
    QVERIFY(tiler.writeCubePreview(*panorama, FhProgressSPtr(new FhProgress()), FhProgressSPtr()));
    // With the pattern above, the strip takes p as its letter, 6 as its face number, one past the
    // last face, and the smallest level's numbers: %r = 1 of two levels and %l = 0.
    QCOMPARE(filesBelow(dir.path()), QStringList{dir.filePath("p_6_1_0_0_0.jpg")});

    FhImage strip;
    QVERIFY(strip.load(dir.filePath("p_6_1_0_0_0.jpg")));
    // Six square faces of 16 pixels, one below the other.
    QCOMPARE(QSize(strip.width(), strip.height()), QSize(16, 96));
    QCOMPARE(strip.textEntries().value(QStringLiteral("q")), QStringLiteral("33"));
    QCOMPARE(strip.textEntries().value(QStringLiteral("pt")), QString::number(previewType));
    const QImage pixels = strip.toQImage().convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < 6; ++i) {
        const QRgb source = panoramaType == HlvPanorama::TypeCubeFaces ? colours[i] : colours[2];
        // The middle of each face, for i = 5 at row 88: there the neighbouring faces' colours
        // hardly reach, through blur or through JPEG compression.
        const QRgb p = pixels.pixel(8, 16 * i + 8);
        switch (previewType) {
        case ImageTiling::PreviewGrayscale:
            QVERIFY(std::abs(qRed(p) - qGreen(p)) <= 2 && std::abs(qGreen(p) - qBlue(p)) <= 2);
            break;
        case ImageTiling::PreviewSepia:
            // Red, green and blue have to fall in this order, give or take 2 for the compression.
            // The strict red > blue is what tells sepia from grey, which would pass the first two.
            QVERIFY(qRed(p) + 2 >= qGreen(p) && qGreen(p) + 2 >= qBlue(p) && qRed(p) > qBlue(p));
            break;
        // Blur comes here as well, since blurring a face of one colour leaves its middle as it
        // was.
        default:
            // Faces top to bottom in the order f r b l u d.
            QVERIFY2(near(p, source, 8), qPrintable(QStringLiteral("face %1").arg(i)));
        }
    }
}

// The preview strip is shown first, then the tiles: from a picture in
// another colour space both come out in sRGB, or the tour first shows
// washed-out colours and then jumps.
void TestLevelRuns::previewStripTakesTheTilesColours_data()
{
    QTest::addColumn<int>("panoramaType");
    QTest::newRow("cube-faces") << int(HlvPanorama::TypeCubeFaces);
    QTest::newRow("equirectangular") << int(HlvPanorama::TypeEquirectangular);
}

void TestLevelRuns::previewStripTakesTheTilesColours()
{
    QFETCH(int, panoramaType);
    const QRgb stored = qRgb(40, 180, 60);
    const QByteArray adobe = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    QVERIFY(!adobe.isEmpty());
    // Qt's own conversion serves as the reference for what the tiler writes.
    const QRgb expected =
        QColorSpace(QColorSpace::AdobeRgb).transformationToColorSpace(QColorSpace::SRgb).map(stored);
    // The two colour spaces give this colour other numbers.
    QVERIFY(!near(expected, stored, 10));
    HlvPanoramaSPtr panorama;
    if (panoramaType == HlvPanorama::TypeCubeFaces) {
        panorama = solidCube(64, QList<QRgb>(6, stored));
        for (int i = 0; i < 6; ++i)
            panorama->faces[size_t(i)]->setIccProfile(adobe);
    } else {
        QImage equirectangular(256, 128, QImage::Format_ARGB32);
        equirectangular.fill(stored);
        panorama = HlvPanoramaSPtr(new HlvPanorama());
        panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
        panorama->setPrimaryImage(tiledImage(equirectangular));
        panorama->primaryImage()->setIccProfile(adobe);
        panorama->primaryImage()->buildPyramid();
    }
    QTemporaryDir dir;
    TilePlan plan;
    // High quality for tiles and strip, to keep the compression error within the tolerance of 6.
    plan.quality = 95;
    plan.previewType = ImageTiling::PreviewColor;
    plan.previewResolution = 1;
    plan.previewQuality = 95;
    plan.fileNamePattern = dir.filePath("%s_%c_%r_%l_%x_%y.jpg");
    CutTiling tiler(plan, cut(64, QList<QSize>{QSize(64, 64), QSize(32, 32)}));
    // For cube faces one run writes both, so tile and strip are held against the same expected
    // colour. The equirectangular row writes only the strip, as tileCube() is called here only
    // where the faces are already given.
    if (panoramaType == HlvPanorama::TypeCubeFaces) {
        QVERIFY(tiler.tileCube(*panorama, FhProgressSPtr(), FhProgressSPtr()));
        // The smallest level, 32 pixels and a single tile of 34 with its rims; pixel (16, 16) is
        // near its middle.
        const QImage tile = readImage(dir.filePath("f_0_1_0_0_0.jpg"));
        QVERIFY(!tile.isNull());
        QVERIFY2(near(tile.pixel(16, 16), expected, 6), qPrintable(QColor(tile.pixel(16, 16)).name()));
    } else {
        QVERIFY(tiler.writeCubePreview(*panorama, FhProgressSPtr(new FhProgress()), FhProgressSPtr()));
    }
    const QImage strip = readImage(dir.filePath("p_6_1_0_0_0.jpg"));
    QVERIFY(!strip.isNull());
    for (int i = 0; i < 6; ++i) {
        // The strip is one face wide, so its width is also the height of each face and gives the
        // middle of face i.
        const QRgb p = strip.pixel(strip.width() / 2, strip.width() * i + strip.width() / 2);
        QVERIFY2(near(p, expected, 6), qPrintable(QStringLiteral("face %1: %2 for %3")
                                                      .arg(i)
                                                      .arg(QColor(p).name(), QColor(expected).name())));
    }
}

void TestLevelRuns::previewAfterCancelIsNotWritten()
{
    QTemporaryDir dir;
    HlvPanoramaSPtr input = texturedCube(64);
    TilePlan plan;
    plan.previewType = ImageTiling::PreviewColor;
    plan.fileNamePattern = dir.filePath("%s_%x_%y.png");
    CutTiling tiler(plan, cut(HlvLevelTileSize::defaultSize, QList<QSize>{QSize(64, 64)}));
    FhProgressSPtr progress(new FhProgress());
    // Cancelled before the start, so the run meets the flag at its first check. Its return value
    // is not tested here, only what is left on disk.
    progress->setCanceled(true);
    tiler.tileCube(*input, progress, FhProgressSPtr());
    // Only the marker that keeps the unfinished set from being reused.
    QCOMPARE(filesBelow(dir.path()), QStringList{tiler.incompleteMarkerName()});
}

void TestLevelRuns::preloadAndPredecode_data()
{
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("embedded");
    // One flag per level, the largest first.
    QTest::addColumn<QList<bool>>("perLevel");
    QTest::newRow("one-loaded-is-the-smallest") << 1 << 0 << QList<bool>{false, false, false, false, true};
    // Embedded levels are added to the count: 2 + 1 = 3, and counting starts at the smallest
    // level.
    QTest::newRow("two-loaded-plus-one-embedded") << 2 << 1 << QList<bool>{false, false, true, true, true};
    QTest::newRow("none-loaded") << 0 << 0 << QList<bool>{false, false, false, false, false};
    // A count above the five levels has to stop at the largest one.
    QTest::newRow("more-than-the-levels-makes-all") << 9 << 0 << QList<bool>{true, true, true, true, true};
}

void TestLevelRuns::preloadAndPredecode()
{
    QFETCH(int, loaded);
    QFETCH(int, embedded);
    QFETCH(QList<bool>, perLevel);
    const QList<QSize> levels = {QSize(1600, 800), QSize(800, 400), QSize(400, 200), QSize(200, 100), QSize(100, 50)};
    TilePlan plan;
    plan.embeddedLevelCount = embedded;
    plan.preloadedLevelCount = loaded;
    plan.predecodedLevelCount = 0;
    CutTiling tiler(plan, cut(HlvLevelTileSize::defaultSize, levels));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(tiler.isLevelPreloaded(i), perLevel[i]);
    // The two counts swap places, each tested with the other at 0, so neither answer can come from
    // the wrong count.
    plan.preloadedLevelCount = 0;
    plan.predecodedLevelCount = loaded;
    CutTiling decoding(plan, cut(HlvLevelTileSize::defaultSize, levels));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(decoding.isLevelPredecoded(i), perLevel[i]);
}

void TestLevelRuns::flatRun_data()
{
    QTest::addColumn<bool>("regenerate");
    QTest::addColumn<int>("embedded");
    QTest::addColumn<QList<int>>("writtenLevels");
    // Here the directory is empty before the run, and it has to stay empty: without regenerate,
    // missing tiles alone do not cause any to be written.
    QTest::newRow("no-regenerate-writes-nothing") << false << 0 << QList<int>{};
    QTest::newRow("regenerate-writes-every-level") << true << 0 << QList<int>{0, 1, 2};
    // The embedded level is the smallest, index 2 of three; the two larger ones are left alone.
    QTest::newRow("embedded-levels-are-written-every-run") << false << 1 << QList<int>{2};
}

void TestLevelRuns::flatRun()
{
    QFETCH(bool, regenerate);
    QFETCH(int, embedded);
    QFETCH(QList<int>, writtenLevels);
    const QImage image = texturedImage(200, 100);
    HlvPanoramaSPtr panorama(new HlvPanorama());
    panorama->setPanoramaType(HlvPanorama::TypeFlat);
    panorama->setPrimaryImage(tiledImage(image));
    QTemporaryDir dir;
    TilePlan plan;
    plan.displayType = ImageTiling::DisplayFlat;
    plan.embeddedLevelCount = embedded;
    plan.fileNamePattern = dir.filePath("%c%s/%l/%y_%x.png");
    CutTiling tiler(plan, cut(64, QList<QSize>{QSize(200, 100), QSize(100, 50), QSize(50, 25)}));
    FhProgressSPtr progress(new FhProgress());
    QVERIFY(tiler.tileMultiresLevels(*panorama, progress, FhProgressSPtr(), regenerate));
    // Levels that are passed over take their step too, so the value is 3 in every row, even when
    // no file is written.
    QCOMPARE(progress->value(), 3);

    QStringList expected;
    // For all three levels this makes 4 x 2 + 2 x 1 + 1 = 11 tiles.
    for (int i : writtenLevels)
        for (int y = 0; y < columnsOf(tiler.layout().levels[i].height(), 64); ++y)
            for (int x = 0; x < columnsOf(tiler.layout().levels[i].width(), 64); ++x)
                expected << fileFor(tiler.plan().fileNamePattern, 0, i, 3, x, y);
    expected.sort();
    QCOMPARE(filesBelow(dir.path()), expected);
    if (writtenLevels.contains(0)) {
        // Flat tiles: the image's own pixels, the outer rims from its edge.
        const QImage tile = readImage(fileFor(tiler.plan().fileNamePattern, 0, 0, 3, 1, 0));
        // Tile (1, 0) covers columns 64 to 127 and rows 0 to 63, with a rim pixel on each side.
        // Its pixel (1, 1) is therefore image pixel (64, 0), and the rim above it, having no row
        // to come from, repeats that row.
        QCOMPARE(tile.size(), QSize(66, 66));
        QCOMPARE(tile.pixel(1, 1), image.pixel(64, 0));
        QCOMPARE(tile.pixel(1, 0), image.pixel(64, 0));
    }
}

void TestLevelRuns::equirectangularToTileSet()
{
    // A node's road: equirectangular panorama, its cube faces, every level
    // tiled. Names and sizes follow the patterns and the grid; overlap rims
    // repeat their neighbours' pixels, within a face exactly, across a
    // face edge as the neighbour face's filtered edge.
    HlvPanoramaSPtr panorama(new HlvPanorama());
    panorama->setPanoramaType(HlvPanorama::TypeEquirectangular);
    panorama->setPrimaryImage(tiledImage(smoothEquirectangular(512)));
    panorama->primaryImage()->buildPyramid();
    // 0 means success. The call fills panorama->faces, which tileCube() reads further down, so it
    // has to come first.
    QCOMPARE(HlvCubeFaces::renderCubeFaces(*panorama, FhProgressSPtr(), 160, 0.0f, 0.0f), 0);
    QCOMPARE(panorama->faces[0]->width(), 160);

    QTemporaryDir dir;
    TilePlan plan;
    plan.previewType = ImageTiling::PreviewColor;
    plan.fileNamePattern = dir.filePath("%s/l%l/%y/%x.png");
    // The sizes halve until a level fits into one tile: 160, 80, then 40, which is within 50.
    CutTiling tiler(plan, cut(50, TileSettings::levelSizes(QSize(160, 160), 50, {})));
    QCOMPARE(tiler.layout().levels, (QList<QSize>{QSize(160, 160), QSize(80, 80), QSize(40, 40)}));
    QVERIFY(tiler.tileCube(*panorama, FhProgressSPtr(new FhProgress()), FhProgressSPtr()));

    // 4 x 4 + 2 x 2 + 1 tiles on each of six faces, and the preview strip.
    QStringList files = filesBelow(dir.path());
    QCOMPARE(files.size(), 6 * (16 + 4 + 1) + 1);
    QVERIFY(files.contains(dir.filePath("p/l0/0/0.png")));
    // Tile widths by level and column, rims included: 160 is 50 + 50 + 50 + 10, 80 is 50 + 30, and
    // 40 fits one tile. The same numbers serve as heights, and the zeros fill places that the
    // loops never reach.
    const int sizes[3][4] = {{52, 52, 52, 12}, {52, 32, 0, 0}, {42, 0, 0, 0}};
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 3; ++i) {
            const int count = columnsOf(tiler.layout().levels[i].width(), 50);
            for (int y = 0; y < count; ++y)
                for (int x = 0; x < count; ++x) {
                    // The name carries 2 - i because %l counts from the smallest level: the 160
                    // level, i = 0, is in l2.
                    const QString name = dir.filePath(QStringLiteral("%1/l%2/%3/%4.png")
                                                          .arg(QLatin1Char(ImageTiling::faceLetters[f]))
                                                          .arg(2 - i)
                                                          .arg(y)
                                                          .arg(x));
                    QVERIFY2(files.contains(name), qPrintable(name));
                    QCOMPARE(readImage(name).size(), QSize(sizes[i][x], sizes[i][y]));
                }
        }

    // Inside a face, neighbouring tiles share two columns and two rows.
    for (int f = 0; f < 6; ++f) {
        const QString level = dir.filePath(QStringLiteral("%1/l2/").arg(QLatin1Char(ImageTiling::faceLetters[f])));
        const QImage a = readImage(level + "1/1.png");
        const QImage right = readImage(level + "1/2.png");
        const QImage below = readImage(level + "2/1.png");
        // Tile (1, 1) starts at face column 49, its rim, so its columns 50 and 51 are face columns
        // 99 and 100. The tile to the right starts at 99, which makes these its columns 0 and 1.
        // Rows work the same way, and k covers the full 52 pixels, rims included.
        for (int k = 0; k < 52; ++k) {
            QCOMPARE(a.pixel(51, k), right.pixel(1, k));
            QCOMPARE(a.pixel(50, k), right.pixel(0, k));
            QCOMPARE(a.pixel(k, 51), below.pixel(k, 1));
            QCOMPARE(a.pixel(k, 50), below.pixel(k, 0));
        }
    }
    // Across face edges the rim is the neighbour face's edge row or column.
    const QImage frontRight = readImage(dir.filePath("f/l2/1/3.png"));
    const QImage rightLeft = readImage(dir.filePath("r/l2/1/0.png"));
    const QImage frontTop = readImage(dir.filePath("f/l2/0/1.png"));
    // The last row of tiles, 12 pixels high: row 10 is the up face's bottom edge, which has to
    // match row 0, the rim above the front face.
    const QImage upBottom = readImage(dir.filePath("u/l2/3/1.png"));
    // Starts at 2 and ends at 49, leaving out the rims and the pixels next to them at the ends of
    // the edge.
    for (int k = 2; k < 50; ++k) {
        QVERIFY2(near(frontRight.pixel(11, k), rightLeft.pixel(1, k), 4), qPrintable(QString::number(k)));
        QVERIFY2(near(rightLeft.pixel(0, k), frontRight.pixel(10, k), 4), qPrintable(QString::number(k)));
        QVERIFY2(near(frontTop.pixel(k, 0), upBottom.pixel(k, 10), 4), qPrintable(QString::number(k)));
    }
}

QTEST_GUILESS_MAIN(TestLevelRuns)
#include "tst_levelruns.moc"
