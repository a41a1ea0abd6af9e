// QuickTime VR panorama movies made with the movie writer read into a node:
// cube tiles with and without face entries, cylinders of turned and plain
// strips, user data, the start view, results of movies without what a
// panorama needs, and sizes from the movie that cannot be assembled.

#include "fhenumtables.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "qtatomqtcontainer.h"
#include "qttestmovies.h"
#include "quicktimevrpanoramafile.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace QtTestMovies;

namespace {

// Each channel steps by an odd factor modulo 256, so indices 0 to 255 give distinct colours: 0 is
// (0, 40, 90) and 1 is (37, 131, 143). None of them is black, the value pixelOf() returns for a
// missing image, so a missing face cannot pass for a sample.
QRgb sampleColour(int i)
{
    return qRgb((i * 37) % 256, (i * 91 + 40) % 256, (i * 53 + 90) % 256);
}

// Tile i is a PNG filled with sampleColour(i), so one pixel read back from an assembled image
// tells which sample was drawn there.
QList<QByteArray> solidTiles(int count, int w, int h)
{
    QList<QByteArray> tiles;
    for (int i = 0; i < count; ++i)
        tiles << png(solid(w, h, sampleColour(i)));
    return tiles;
}

// The pixel (x, y) of a face or the main image.
QRgb pixelOf(const FhTiledImageSPtr &image, int x, int y)
{
    // Alpha is masked off, and a null image yields 0, so a missing face shows up as a failed
    // colour check and not as a crash.
    return image ? image->toQImage().pixel(x, y) & 0xffffff : 0;
}

bool sameColour(QRgb a, QRgb b)
{
    // qRgb() sets alpha to 255 while pixelOf() clears it; without the masks the two would never
    // compare equal.
    return (a & 0xffffff) == (b & 0xffffff);
}

// Supplies the two config objects that readMetadata(), readStartView() and readNode() fill, each
// built on its own element of a small XML document.
struct Views
{
    // Declared first so that the document is constructed before the objects built on its elements
    // and destroyed after them.
    QDomDocument doc;
    std::unique_ptr<HlvConfigPanoramaUserdata> userdata;
    std::unique_ptr<HlvConfigPanoramaViewingparameter> viewing;

    Views()
    {
        // The content must be set before the config objects are made: firstChildElement() on a
        // document without these tags would give null elements.
        doc.setContent(QStringLiteral("<panorama><userdata/><viewingparameter/></panorama>"));
        userdata = std::make_unique<HlvConfigPanoramaUserdata>(doc.documentElement().firstChildElement("userdata"));
        viewing = std::make_unique<HlvConfigPanoramaViewingparameter>(
            doc.documentElement().firstChildElement("viewingparameter"));
    }
};

} // namespace

// Each test describes a movie in a VrSpec, turns it into bytes or a file with the helpers of
// QtTestMovies, and reads it back. Opening comes first; the panorama, the user data and the start
// view are then read by separate calls, each with its own result code.
class TestQuickTimeVr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt Test runs this slot once before the others, so the enum tables are in place for every
        // test.
        initEnumTables();
        QVERIFY(m_dir.isValid());
    }
    void cubeOneTilePerFace();
    void cubeTileGrid();
    void cubeByFaceEntries();
    void faceEntriesThatDoNotFit();
    void faceOrientations();
    void faceSizeFallbacks_data();
    void faceSizeFallbacks();
    void cylinder_data();
    void cylinder();
    void results_data();
    void results();
    void userData();
    void startView();
    void unusableSizes_data();
    void unusableSizes();
    void craftedSample();
    void nodeRoad();

private:
    // Holds the files of nodeRoad() and removes them when the test object is destroyed; the other
    // tests work on bytes in memory.
    QTemporaryDir m_dir;
};

// The simplest layout: six samples, six faces, sample f on face f.
void TestQuickTimeVr::cubeOneTilePerFace()
{
    VrSpec spec;
    spec.tiles = solidTiles(6, 16, 16);
    spec.description = QSize(16, 16);
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    // The movie builder numbers the VR track 1 and the panorama track 2; the tests that use an
    // image reference name track 3. craftedSample() relies on the 2 to find the panorama sample.
    QCOMPARE(reader.vrTrackId(), 1u);
    QCOMPARE(reader.panoTrackId(), 2u);
    QVERIFY(reader.vrWorld() && reader.vrWorld()->find(fourCC("vrsc"), true));
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), 0);
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeCubeFaces));
    QCOMPARE(panorama->stereoFormat(), 20);
    for (int f = 0; f < 6; ++f) {
        QVERIFY(panorama->faces[f]);
        QCOMPARE(panorama->faces[f]->width(), 16);
        QCOMPARE(panorama->faces[f]->height(), 16);
        QVERIFY(sameColour(pixelOf(panorama->faces[f], 8, 8), sampleColour(f)));
        // A face made of a single tile keeps that tile's encoded bytes unchanged, so the PNG
        // written into the movie must come back byte for byte. cubeTileGrid() checks the opposite
        // case.
        QCOMPARE(panorama->faceData[f], spec.tiles.at(f));
    }
}

void TestQuickTimeVr::cubeTileGrid()
{
    // Two by two tiles per face; neighbours share a row or column.
    VrSpec spec;
    // The columns are shared by four faces: 8 / 4 = 2 tiles across and 2 down, thus 4 per face and
    // 24 samples for six faces.
    spec.framesX = 8;
    spec.framesY = 2;
    spec.tiles = solidTiles(24, 64, 64);
    spec.description = QSize(64, 64);
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), 0);
    const FhTiledImageSPtr face0 = panorama->faces[0];
    // Two tiles of 64 that share one column cover 64 + 64 - 1 = 127 pixels, and likewise in
    // height.
    QCOMPARE(face0->width(), 127);
    QCOMPARE(face0->height(), 127);
    // Column 62 is the last that belongs to tile 0 alone. In the shared column 63 the later tile
    // wins.
    QVERIFY(sameColour(pixelOf(face0, 62, 0), sampleColour(0)));
    QVERIFY(sameColour(pixelOf(face0, 63, 0), sampleColour(1))); // tile (1, 0) starts at 63
    // Samples run row by row within a face, so sample 2 starts the second row. Face 5 starts at
    // sample 5 * 4 = 20, and its bottom-right tile is 20 + 3 = 23.
    QVERIFY(sameColour(pixelOf(face0, 0, 126), sampleColour(2)));
    QVERIFY(sameColour(pixelOf(panorama->faces[5], 126, 126), sampleColour(23)));
    // No single encoded sample represents a face put together from four, so no original bytes are
    // kept.
    QVERIFY(panorama->faceData[0].isEmpty());
}

void TestQuickTimeVr::cubeByFaceEntries()
{
    // 24 entries with frames 4 by 1: two by two tiles per face. The entries
    // name the faces in reverse order and the tiles of a face backwards.
    VrSpec spec;
    spec.tiles = solidTiles(24, 16, 16);
    spec.description = QSize(16, 16);
    QList<CufaEntry> entries;
    // The signs give the tile's place on the face: x = 1 is right and y = 1 is top. Entry 0 at (1,
    // -1) is thus bottom right and entry 3 at (-1, 1) top left.
    const float xs[4] = {1, -1, 1, -1};
    const float ys[4] = {-1, -1, 1, 1};
    // Four entries in a row share a face: p = 0 to 3 name face 5, p = 20 to 23 name face 0. Every
    // sample thereby lands somewhere other than in the default order, so ignored entries would be
    // noticed.
    for (int p = 0; p < 24; ++p)
        entries << faceEntry(5 - p / 4, xs[p % 4], ys[p % 4]);
    spec.cufaAtom = cufa(entries);
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), 0);
    // 16 + 16 - 1 = 31, with the same one-pixel overlap as without entries. The pixels checked
    // below are corners, well away from the shared row and column 15.
    QCOMPARE(panorama->faces[0]->width(), 31);
    // Face 5 holds samples 0..3: sample 3 top left, sample 0 bottom right.
    QVERIFY(sameColour(pixelOf(panorama->faces[5], 0, 0), sampleColour(3)));
    // Sample 2 has x = 1 and y = 1, the top right.
    QVERIFY(sameColour(pixelOf(panorama->faces[5], 30, 0), sampleColour(2)));
    QVERIFY(sameColour(pixelOf(panorama->faces[5], 30, 30), sampleColour(0)));
    // Face 0 is named by the last four entries, and the last of these, 23, is its top-left tile.
    QVERIFY(sameColour(pixelOf(panorama->faces[0], 0, 0), sampleColour(23)));
}

void TestQuickTimeVr::faceEntriesThatDoNotFit()
{
    // 12 entries are no square grid: one tile per face, entries unused.
    VrSpec spec;
    // Six faces would get 12 / 6 = 2 entries each, and 2 is not a square number.
    spec.tiles = solidTiles(6, 16, 16);
    spec.description = QSize(16, 16);
    QList<CufaEntry> entries;
    // All entries name face 5, so using any of them would disturb the order that the loop at the
    // end expects, sample f on face f.
    for (int p = 0; p < 12; ++p)
        entries << faceEntry(5);
    spec.cufaAtom = cufa(entries);
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), 0);
    for (int f = 0; f < 6; ++f)
        QVERIFY(sameColour(pixelOf(panorama->faces[f], 4, 4), sampleColour(f)));
}

void TestQuickTimeVr::faceOrientations()
{
    // Entry 0 names face 3; entry 3 is off by the last bit and names none,
    // so face 3 shows sample 0 and face 0 keeps sample 0 of the default order.
    VrSpec spec;
    spec.tiles = solidTiles(6, 8, 8);
    spec.description = QSize(8, 8);
    // The float nearest to the square root of one half, as it stands in the entry for a quarter
    // turn.
    const float h = 0.70710677f;
    // nextafter() gives the adjacent float towards zero, the smallest possible deviation. The test
    // therefore holds the reader to an exact comparison of orientations, without a tolerance.
    const float offByOne = std::nextafter(-h, 0.0f);
    spec.cufaAtom = cufa({{h, 0, h, 0, 0, 0}, faceEntry(1), faceEntry(2), {h, 0, offByOne, 0, 0, 0}, faceEntry(4),
                          faceEntry(5)});
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), 0);
    QVERIFY(sameColour(pixelOf(panorama->faces[3], 4, 4), sampleColour(0)));
    QVERIFY(sameColour(pixelOf(panorama->faces[0], 4, 4), sampleColour(0)));
    // Entry 1 names face 1 as usual, and the near miss in entry 3 has not replaced it.
    QVERIFY(sameColour(pixelOf(panorama->faces[1], 4, 4), sampleColour(1)));
}

// The rows walk down the order of sources for the face size. The description wins even when the
// track header differs; without it the track size is used, rounded up (19.5 to 20, 20.25 to 21);
// without both, the panorama size is divided by the frames.
void TestQuickTimeVr::faceSizeFallbacks_data()
{
    QTest::addColumn<QSize>("description");
    QTest::addColumn<QSizeF>("trackSize");
    QTest::addColumn<QSize>("face");
    QTest::newRow("description") << QSize(16, 16) << QSizeF(40, 40) << QSize(16, 16);
    QTest::newRow("track-header-ceiling") << QSize() << QSizeF(19.5, 20.25) << QSize(20, 21);
    QTest::newRow("panorama-size") << QSize() << QSizeF(0, 0) << QSize(24, 18);
}

void TestQuickTimeVr::faceSizeFallbacks()
{
    QFETCH(QSize, description);
    QFETCH(QSizeF, trackSize);
    QFETCH(QSize, face);
    VrSpec spec;
    spec.tiles = solidTiles(6, 16, 16);
    spec.description = description;
    spec.trackSize = trackSize;
    // Only the last row depends on these: 96 / 4 columns per cube = 24 wide, and 18 / 1 row = 18
    // high.
    spec.sizeX = 96;
    spec.sizeY = 18;
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), 0);
    QCOMPARE(panorama->faces[2]->width(), face.width());
    QCOMPARE(panorama->faces[2]->height(), face.height());
    // A tile larger than the face is clipped, a smaller one leaves the rest.
    QVERIFY(sameColour(pixelOf(panorama->faces[2], 0, 0), sampleColour(2)));
}

// A turned strip is stored lying down, 768 by 104, and stands upright after a quarter turn; a
// plain one is stored upright. An empty type has to behave like vcyl.
void TestQuickTimeVr::cylinder_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("framesX");
    QTest::addColumn<int>("framesY");
    QTest::addColumn<QSize>("strip");
    QTest::newRow("vcyl-turned") << QByteArray("vcyl") << 1 << 24 << QSize(768, 104);
    QTest::newRow("type-0-turned") << QByteArray() << 1 << 24 << QSize(768, 104);
    QTest::newRow("hcyl-plain") << QByteArray("hcyl") << 24 << 1 << QSize(104, 768);
}

void TestQuickTimeVr::cylinder()
{
    QFETCH(QByteArray, type);
    QFETCH(int, framesX);
    QFETCH(int, framesY);
    QFETCH(QSize, strip);
    VrSpec spec;
    spec.panoType = type;
    spec.framesX = quint16(framesX);
    spec.framesY = quint16(framesY);
    spec.description = strip;
    for (int i = 0; i < 24; ++i) {
        QImage image = solid(strip.width(), strip.height(), sampleColour(i));
        // A solid strip looks the same whichever way it is turned. The white pixel tells a
        // clockwise turn from a counter-clockwise one, which would bring it to the bottom left.
        image.setPixel(0, 0, qRgb(255, 255, 255)); // marks the top-left corner
        spec.tiles << png(image);
    }
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), 0);
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeCylindrical));
    QCOMPARE(panorama->stereoFormat(), 20);
    const QImage image = panorama->primaryImage()->toQImage();
    // 24 strips of 104 pixels make 2496, so cylinder strips abut without the shared column of cube
    // tiles.
    QCOMPARE(image.size(), QSize(2496, 768));
    const bool turned = type != "hcyl";
    for (int i : {0, 5, 23}) {
        // Turned strips run from right to left: strip 0 starts at 104 * 23 = 2392 and strip 23 at
        // 0. Plain strips run from left to right.
        const int x = turned ? 104 * (23 - i) : 104 * i;
        QVERIFY(sameColour(image.pixel(x + 50, 400), sampleColour(i)));
        // Turned clockwise, a strip's top-left corner is its top right.
        const int corner = turned ? x + 103 : x;
        QVERIFY(sameColour(image.pixel(corner, 0), qRgb(255, 255, 255)));
    }
}

// Each row lacks one thing a panorama needs. Opening still returns 0; the lack shows only in the
// result of readPanorama(), with a separate negative code for the track, the image reference and
// the type.
void TestQuickTimeVr::results_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("vrTrack");
    QTest::addColumn<quint32>("reference");
    QTest::addColumn<int>("openResult");
    QTest::addColumn<int>("readResult");
    QTest::newRow("no-vr-track") << QByteArray("cube") << false << 3u << 0 << -1;
    // Reference 0 means no reference, 3 is the image track of the built movie, and 9 is a track it
    // does not have.
    QTest::newRow("no-image-reference") << QByteArray("cube") << true << 0u << 0 << -2;
    QTest::newRow("reference-to-a-missing-track") << QByteArray("cube") << true << 9u << 0 << -2;
    QTest::newRow("unknown-type") << QByteArray("sphr") << true << 3u << 0 << -3;
}

void TestQuickTimeVr::results()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, vrTrack);
    QFETCH(quint32, reference);
    QFETCH(int, openResult);
    QFETCH(int, readResult);
    VrSpec spec;
    spec.panoType = type;
    spec.vrTrack = vrTrack;
    spec.imageReference = reference;
    spec.tiles = solidTiles(6, 8, 8);
    spec.description = QSize(8, 8);
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), openResult);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    // Taken before the read, so that the comparison at the end proves a failed read left the face
    // as it was.
    const FhTiledImageSPtr face = panorama->faces[0];
    QCOMPARE(reader.readPanorama(panorama, false), readResult);
    QCOMPARE(panorama->panoramaType(), 0);
    QCOMPARE(panorama->faces[0], face);
}

void TestQuickTimeVr::userData()
{
    QuickTimeFile movie;
    VrSpec spec;
    spec.tiles = solidTiles(6, 8, 8);
    buildVrMovie(movie, spec);
    // User data has to be added between building and saving to be part of the bytes that are read.
    addUserData(movie, "nam", "Harbour at dawn");
    movie.save(QString());
    Views views;
    // Old values that the movie has no entry for. Reading must clear them, so that nothing of an
    // earlier node stays behind.
    views.userdata->setAuthor(QStringLiteral("someone"));
    views.userdata->setComment(QStringLiteral("old"));
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(movie.bytes()), 0);
    QCOMPARE(reader.readMetadata(views.userdata.get()), 0);
    QCOMPARE(views.userdata->title(), QString("Harbour at dawn"));
    QVERIFY(views.userdata->author().isEmpty());
    QVERIFY(views.userdata->comment().isEmpty());

    QuickTimeFile more;
    buildVrMovie(more, spec);
    addUserData(more, "aut", "A. Author");
    addUserData(more, "cpy", "first");
    // The length is given because the text holds a NUL: six letters, the NUL and the x make 8
    // bytes. Of two entries with the same key the last one counts, and it is kept past the NUL.
    addUserData(more, "cpy", QByteArray("second\0x", 8));
    addUserData(more, "xyz", "ignored");
    more.save(QString());
    QuickTimeVrPanoramaFile second;
    QCOMPARE(second.openVrBytes(more.bytes()), 0);
    QCOMPARE(second.readMetadata(views.userdata.get()), 0);
    QCOMPARE(views.userdata->author(), QString("A. Author"));
    QCOMPARE(views.userdata->copyright(), QString::fromUtf8("second\0x", 8));
    // The title came from the first movie; the second has none, so the same object must lose it.
    QVERIFY(views.userdata->title().isEmpty());
}

void TestQuickTimeVr::startView()
{
    VrSpec spec;
    spec.tiles = solidTiles(6, 8, 8);
    Views views;
    // A movie without view settings must leave this value alone and still return 0, unlike user
    // data, where missing entries are cleared.
    views.viewing->pan()->setStart(12.0);
    {
        QuickTimeVrPanoramaFile reader;
        QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
        QCOMPARE(reader.readStartView(views.viewing.get()), 0);
        QCOMPARE(views.viewing->pan()->start(), 12.0);
    }
    // The arguments are the pan, tilt and field-of-view limits, each as minimum and maximum,
    // followed by the start values in the same order. All nine differ in a way that exposes a
    // swap.
    spec.cuvwAtom = cuvw(-170, 170, -80, 60, 10, 100, 45, -5, 65);
    QuickTimeVrPanoramaFile reader;
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    QCOMPARE(reader.readStartView(views.viewing.get()), 0);
    QCOMPARE(views.viewing->pan()->start(), 45.0);
    QCOMPARE(views.viewing->pan()->minimum(), -170.0);
    QCOMPARE(views.viewing->pan()->maximum(), 170.0);
    QCOMPARE(views.viewing->tilt()->start(), -5.0);
    QCOMPARE(views.viewing->tilt()->minimum(), -80.0);
    QCOMPARE(views.viewing->tilt()->maximum(), 60.0);
    QCOMPARE(views.viewing->fov()->start(), 65.0);
    QCOMPARE(views.viewing->fov()->minimum(), 10.0);
    QCOMPARE(views.viewing->fov()->maximum(), 100.0);
}

// The sizes are ints here and cast to the movie's unsigned types in the test: 65535 is the largest
// quint16, and 2000000000 still fits an int.
void TestQuickTimeVr::unusableSizes_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("framesX");
    QTest::addColumn<int>("framesY");
    QTest::addColumn<int>("sizeX");
    QTest::addColumn<int>("sizeY");
    // 3 / 4 leaves no whole tile column for a face.
    QTest::newRow("cube-no-frames") << QByteArray("cube") << 3 << 1 << 64 << 16;
    QTest::newRow("cube-grid-too-large") << QByteArray("cube") << 65535 << 65535 << 64 << 16;
    QTest::newRow("cube-face-too-large") << QByteArray("cube") << 4 << 1 << 2000000000 << 2000000000;
    // The face is 4 / 4 = 1 by 1 pixel, but the grid asks for 40 / 4 = 10 by 10 tiles.
    QTest::newRow("cube-face-smaller-than-grid") << QByteArray("cube") << 40 << 10 << 4 << 1;
    QTest::newRow("cylinder-too-large") << QByteArray("hcyl") << 1 << 1 << 1000000 << 1000000;
    QTest::newRow("cylinder-empty") << QByteArray("hcyl") << 1 << 1 << 0 << 0;
    QTest::newRow("cylinder-strips-too-many") << QByteArray("vcyl") << 65535 << 65535 << 64 << 64;
    // Within QImage's limits, but far more pixels than a movie of a few
    // hundred bytes can hold.
    QTest::newRow("cylinder-more-than-the-movie-holds") << QByteArray("hcyl") << 1 << 1 << 8000 << 8000;
    // Few pixels, but thin: each image spans a column of whole tiles, whose
    // memory and pyramid a movie of a few hundred bytes cannot back.
    QTest::newRow("cube-thin-faces-span-more-tiles-than-the-movie-holds")
        << QByteArray("cube") << 4 << 1 << 16 << 26060;
    QTest::newRow("cylinder-thin-spans-more-tiles-than-the-movie-holds")
        << QByteArray("hcyl") << 1 << 1 << 4 << 32767;
}

void TestQuickTimeVr::unusableSizes()
{
    QFETCH(QByteArray, type);
    QFETCH(int, framesX);
    QFETCH(int, framesY);
    QFETCH(int, sizeX);
    QFETCH(int, sizeY);
    VrSpec spec;
    spec.panoType = type;
    spec.framesX = quint16(framesX);
    spec.framesY = quint16(framesY);
    spec.sizeX = quint32(sizeX);
    spec.sizeY = quint32(sizeY);
    // One small tile keeps the movie down to a few hundred bytes, which the limits relative to its
    // size depend on.
    spec.tiles = solidTiles(1, 8, 8);
    QuickTimeVrPanoramaFile reader;
    // The sizes are not judged on opening; readPanorama() has to refuse them, with an error text
    // and without having set a panorama type.
    QCOMPARE(reader.openVrBytes(vrMovieBytes(spec)), 0);
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(reader.readPanorama(panorama, false), int(QuickTimeFile::Malformed));
    QVERIFY(!reader.errorString().isEmpty());
    QCOMPARE(panorama->panoramaType(), 0);
}

void TestQuickTimeVr::craftedSample()
{
    // A panorama sample whose atom container announces more children than
    // it holds.
    QuickTimeFile movie;
    VrSpec spec;
    buildVrMovie(movie, spec);
    QByteArray sample = sampleContainer(qtContainer("sean", {pdat("cube", 4, 1)}));
    // After the container's 12 byte header, the child count stands 14 bytes into the sean atom, so
    // at offset 26. It now says 9 while only the pdat child follows.
    put16(sample, 12 + 14, 9);
    // The sample is replaced in the movie's records before saving, so the file structure around it
    // remains well formed.
    for (QTSampleRecord *record : movie.mediaData()->records()) {
        if (record->trackId == 2)
            record->data = sample;
    }
    movie.save(QString());
    QuickTimeVrPanoramaFile reader;
    // Unlike the sizes in unusableSizes(), a broken atom tree is already found on opening, and the
    // message names the atom.
    QCOMPARE(reader.openVrBytes(movie.bytes()), int(QuickTimeFile::Malformed));
    QVERIFY(reader.errorString().contains("sean"));

    QuickTimeFile plain;
    plain.createMovie();
    plain.save(QString());
    QuickTimeVrPanoramaFile none;
    // A movie without any track is refused on opening, whereas one that merely lacks the VR track
    // opens and fails later, as in results().
    QCOMPARE(none.openVrBytes(plain.bytes()), -55);
}

// Runs the static readNode(), which does opening and reading in one call on a file and reduces the
// outcome to one of its Node results.
void TestQuickTimeVr::nodeRoad()
{
    QuickTimeFile movie;
    VrSpec spec;
    spec.tiles = solidTiles(6, 8, 8);
    spec.description = QSize(8, 8);
    spec.cuvwAtom = cuvw(-180, 180, -90, 90, 5, 120, 30, 0, 90);
    buildVrMovie(movie, spec);
    addUserData(movie, "nam", "Node title");
    const QString name = m_dir.filePath("node.mov");
    QCOMPARE(movie.save(name), 0);

    Views views;
    HlvPanoramaSPtr panorama(new HlvPanorama);
    QCOMPARE(QuickTimeVrPanoramaFile::readNode(name, panorama, true, views.userdata.get(), views.viewing.get()),
             int(QuickTimeVrPanoramaFile::NodeRead));
    QCOMPARE(panorama->panoramaType(), int(HlvPanorama::TypeCubeFaces));
    QCOMPARE(views.userdata->title(), QString("Node title"));
    QCOMPARE(views.viewing->pan()->start(), 30.0);

    // The third argument decides whether user data is taken over: with false the same file leaves
    // the title empty.
    Views untouched;
    HlvPanoramaSPtr second(new HlvPanorama);
    QCOMPARE(QuickTimeVrPanoramaFile::readNode(name, second, false, untouched.userdata.get(), untouched.viewing.get()),
             int(QuickTimeVrPanoramaFile::NodeRead));
    QVERIFY(untouched.userdata->title().isEmpty());

    QFile junk(m_dir.filePath("junk.mov"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(64, '\x7f'));
    // Closed before reading, so that the bytes have left the buffer and are in the file.
    junk.close();
    QString detail;
    QCOMPARE(QuickTimeVrPanoramaFile::readNode(junk.fileName(), second, true, nullptr, nullptr, &detail),
             int(QuickTimeVrPanoramaFile::NodeCannotOpen));
    // An unknown type opens but cannot be read, the -3 case of results(), and comes back as
    // NodeCannotDecode. Null config objects are accepted here.
    spec.panoType = "sphr";
    QVERIFY(QuickTimeFile().open(name, -1) == 0);
    QuickTimeFile other;
    buildVrMovie(other, spec);
    // Replaces the good movie under the same name, so every check that needs the good one has to
    // come earlier.
    QCOMPARE(other.save(name), 0);
    QCOMPARE(QuickTimeVrPanoramaFile::readNode(name, second, true, nullptr, nullptr),
             int(QuickTimeVrPanoramaFile::NodeCannotDecode));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestQuickTimeVr)
#include "tst_quicktimevr.moc"
