// Cube layouts and stereo pairs: cutting one image into the face slots of a
// panorama (which face comes from which cell, how the strips decide between
// mono and stereo), drawing the faces back into a layout, and splitting and
// stacking stereo equirectangular images.

#include "fhenumtables.h"
#include "fhtiledimage.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"

#include <QtTest>

namespace {

using Cells = QList<QPoint>; // cell positions of the slots 0, 1, 2, ... in cell units

// A different, asymmetric texture in every pixel, so that any flip, mirror
// or swap of cells shows.
QRgb texture(int x, int y)
{
    // Each modulus is below 256, so the channels fit into a byte without being cut off. Pixel (3,
    // 4) becomes (33, 23, 29), while (4, 3) becomes (37, 19, 29): blue is the same when x and y
    // are swapped, so red and green are what expose a transposed cell.
    return qRgba((x * 7 + y * 3) % 251, (y * 5 + x) % 241, (x * y + 17) % 239, 255);
}

// Paints only the listed cells; the others keep the background, which assembleCubeLayout has to
// reproduce in roundTrip. The texture is computed from whole-image coordinates, not from
// coordinates within the cell, so two cells of one image have different contents and a swap is
// noticed.
QImage layoutImage(int width, int height, int cell, const QList<QPoint> &faceCells, QRgb background)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(background);
    for (const QPoint &c : faceCells)
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                image.setPixel(c.x() * cell + x, c.y() * cell + y, texture(c.x() * cell + x, c.y() * cell + y));
    return image;
}

FhImageSPtr fhImage(const QImage &image)
{
    FhImageSPtr result(new FhImage());
    result->fromQImage(image, 1);
    return result;
}

// Slots 0 to 5 hold the primary set and 6 to 11 the second eye. The coordinates are those of the
// stored face, after any turning or mirroring done on import.
QRgb facePixel(const HlvPanorama &p, int slot, int x, int y)
{
    return p.faces[size_t(slot)]->pixelArgb(x, y);
}

// An input whose cell k is filled with one solid colour of index k.
FhImageSPtr solidCells(int columns, int rows, int cell)
{
    // Cells are numbered row by row, k = r * columns + c, and red stores 10 k + 5. With twelve
    // cells the largest value is 115, far from the byte limit.
    QImage image(columns * cell, rows * cell, QImage::Format_ARGB32);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    image.setPixel(c * cell + x, r * cell + y, qRgba(10 * (r * columns + c) + 5, 100, 200, 255));
    return fhImage(image);
}

// Reverses the colour code of solidCells: red 75 gives (75 - 5) / 10 = 7. The division truncates,
// so 74 would already read as cell 6; the colour must come through the import without losing a
// level.
int cellIndexOf(QRgb pixel)
{
    return (qRed(pixel) - 5) / 10;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and pairs each test with the _data
// slot of the same name, once per row. Every test builds its own HlvPanorama, so no image state
// passes from one to the next.
class TestCubeLayouts : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test; the tests themselves rely on this call and don't repeat it.
    void initTestCase() { initEnumTables(); }
    void strips_data();
    void strips();
    void roundTrip_data();
    void roundTrip();
    void verticalCrossBackFaceIsTurned();
    void gappedGridCellSize();
    void unsupportedKind();
    void profileAndMetadataGoToEveryFace();
    void paddedGridWidth();
    void stereoEquirectangular_data();
    void stereoEquirectangular();
};

// No row passes the layout to setInputImage: only the kind and the image size are given, so the
// grid must be worked out from those. stereoBefore presets the flag, which separates kinds that
// write it from kinds that leave it alone.
void TestCubeLayouts::strips_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("stereoBefore");
    QTest::addColumn<bool>("primaryFirst");
    QTest::addColumn<bool>("stereoAfter");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<QList<int>>("cellOfSlot"); // which input cell ends in slots 0..11 (-1: untouched)

    // A mono strip fills the primary set in order and must leave the second set empty.
    const QList<int> mono = {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1};
    QTest::newRow("6144x1024-horizontal-strip-is-mono-and-clears-stereo")
        << int(ThumbnailHorizontalStrip) << 6 << 1 << 1024 << true << true << false << 1024 << mono;
    // Same kind as the row above, but 12288 / 1024 = 12 square cells instead of 6, so the aspect
    // ratio alone turns the strip into a stereo pair.
    QTest::newRow("12288x1024-horizontal-strip-is-stereo-with-twelve-faces")
        << int(ThumbnailHorizontalStrip) << 12 << 1 << 1024 << false << true << true << 1024
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // With primaryFirst clear the halves trade places: cells 0 to 5 land in slots 6 to 11, and
    // slots 0 to 5 take cells 6 to 11.
    QTest::newRow("12x1-strip-first-half-is-second-set-when-primary-first-is-clear")
        << int(ThumbnailStereoHorizontalStrip) << 12 << 1 << 64 << false << false << true << 64
        << QList<int>{6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5};
    // 3072 x 1024: two rows of six 512-pixel faces.
    QTest::newRow("3072x1024-horizontal-strip-is-stereo-6x2-with-512-faces")
        << int(ThumbnailHorizontalStrip) << 6 << 2 << 512 << false << true << true << 512
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Unlike the horizontal strip, a 1 x 6 strip does not touch the stereo flag. This row and the
    // next are needed together: code that always set the flag would pass here, and code that
    // always cleared it would pass there.
    QTest::newRow("vertical-mono-strip-keeps-stereo-set")
        << int(ThumbnailVerticalStrip) << 1 << 6 << 32 << true << true << true << 32 << mono;
    QTest::newRow("vertical-mono-strip-keeps-stereo-clear")
        << int(ThumbnailVerticalStrip) << 1 << 6 << 32 << false << true << false << 32 << mono;
    QTest::newRow("vertical-1x12-strip-is-stereo")
        << int(ThumbnailStereoVerticalStrip) << 1 << 12 << 32 << false << true << true << 32
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // 2 x 6: face k of each eye in row k, the left column holds the primary set.
    QTest::newRow("vertical-2x6-strip-left-column-is-primary")
        << int(ThumbnailVerticalStrip) << 2 << 6 << 32 << false << true << true << 32
        << QList<int>{0, 2, 4, 6, 8, 10, 1, 3, 5, 7, 9, 11};
    // In a two-column grid, row r holds cells 2 r and 2 r + 1, so the right column is the odd
    // cells. These now feed the primary slots.
    QTest::newRow("vertical-2x6-strip-right-column-is-primary-when-primary-first-is-clear")
        << int(ThumbnailVerticalStrip) << 2 << 6 << 32 << false << false << true << 32
        << QList<int>{1, 3, 5, 7, 9, 11, 0, 2, 4, 6, 8, 10};
    // Strip (VR): right, left, top, bottom, back, front from left to right.
    QTest::newRow("vr-strip-mono-clears-stereo")
        << int(ThumbnailHorizontalStripVr) << 6 << 1 << 32 << true << true << false << 32
        << QList<int>{5, 0, 4, 1, 2, 3, -1, -1, -1, -1, -1, -1};
    // The same face order as the mono row above, shifted by six cells for the primary set: slot 0
    // reads cell 5 + 6 = 11, slot 1 reads cell 0 + 6 = 6. The second set uses the unshifted
    // numbers.
    QTest::newRow("vr-strip-stereo-primary-starts-at-cell-6-when-primary-first-is-clear")
        << int(ThumbnailStereoStripVr) << 12 << 1 << 32 << false << false << true << 32
        << QList<int>{11, 6, 10, 7, 8, 9, 5, 0, 4, 1, 2, 3};
}

void TestCubeLayouts::strips()
{
    QFETCH(int, kind);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, cell);
    QFETCH(bool, stereoBefore);
    QFETCH(bool, primaryFirst);
    QFETCH(bool, stereoAfter);
    QFETCH(int, faceSize);
    QFETCH(QList<int>, cellOfSlot);

    HlvPanorama p;
    p.setPanoramaType(HlvPanorama::TypeCubeFaces);
    p.stereo = stereoBefore;
    p.primaryFirst = primaryFirst;
    // Both flags must be in place before this call, because it reads primaryFirst to order the
    // sets and may overwrite stereo.
    HlvCubeLayouts::setInputImage(p, kind, solidCells(columns, rows, cell));
    QCOMPARE(p.stereo, stereoAfter);
    for (int slot = 0; slot < 12; ++slot) {
        const FhTiledImageSPtr face = p.faces[size_t(slot)];
        if (cellOfSlot[slot] < 0) {
            QVERIFY2(face->isEmpty(), qPrintable(QString("slot %1").arg(slot)));
            continue;
        }
        QCOMPARE(face->width(), faceSize);
        QCOMPARE(face->height(), faceSize);
        QCOMPARE(face->loadState(), int(FhImage::LoadComplete));
        // One sample from the middle is enough to identify a solid cell, but it can't show whether
        // the face was turned or mirrored. roundTrip and verticalCrossBackFaceIsTurned cover
        // orientation.
        QCOMPARE(cellIndexOf(facePixel(p, slot, faceSize / 2, faceSize / 2)), cellOfSlot[slot]);
    }
}

// The cell lists run in reading order, not in slot order. That is enough here, since layoutImage
// only needs to know which cells are painted. Crosses and tees leave six of their twelve cells to
// the background; the strips and the 3 x 2 grid have no empty cells.
void TestCubeLayouts::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<Cells>("faceCells");
    QTest::addColumn<bool>("stereo");
    QTest::addColumn<bool>("primaryFirst");

    const Cells all6x1 = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    Cells all12x1 = all6x1;
    for (int i = 6; i < 12; ++i)
        all12x1 << QPoint(i, 0);
    Cells all2x6;
    for (int r = 0; r < 6; ++r)
        all2x6 << QPoint(0, r) << QPoint(1, r);
    QTest::newRow("horizontal-cross") << int(ThumbnailHorizontalCross) << 4 << 3
                                      << Cells{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}} << false << true;
    QTest::newRow("vertical-cross") << int(ThumbnailVerticalCross) << 3 << 4
                                    << Cells{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {1, 3}} << false << true;
    QTest::newRow("horizontal-tee") << int(ThumbnailHorizontalTee) << 4 << 3
                                    << Cells{{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}} << false << true;
    QTest::newRow("vertical-tee") << int(ThumbnailVerticalTee) << 3 << 4
                                  << Cells{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {1, 3}} << false << true;
    QTest::newRow("3x2-grid") << int(Thumbnail3x2NoOverlap) << 3 << 2
                              << Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}} << false << true;
    QTest::newRow("horizontal-strip") << int(ThumbnailHorizontalStrip) << 6 << 1 << all6x1 << false << true;
    QTest::newRow("vertical-strip") << int(ThumbnailVerticalStrip) << 1 << 6
                                    << Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}} << false << true;
    // Any mirroring done on import has to be undone when the layout is drawn, or the textures
    // won't match.
    QTest::newRow("vr-strip-with-mirrored-and-flipped-faces")
        << int(ThumbnailHorizontalStripVr) << 6 << 1 << all6x1 << false << true;
    // With primaryFirst clear, cutting and drawing must apply the same exchange of halves; if only
    // one did, the two sets would come out swapped.
    QTest::newRow("stereo-12x1-strip-second-set-first")
        << int(ThumbnailStereoHorizontalStrip) << 12 << 1 << all12x1 << true << false;
    QTest::newRow("stereo-2x6-vertical-strip") << int(ThumbnailVerticalStrip) << 2 << 6 << all2x6 << true << true;
    QTest::newRow("stereo-vr-strip-second-set-first")
        << int(ThumbnailStereoStripVr) << 12 << 1 << all12x1 << true << false;
}

void TestCubeLayouts::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(Cells, faceCells);
    QFETCH(bool, stereo);
    QFETCH(bool, primaryFirst);

    const int cell = 24;
    const QRgb background = qRgba(10, 20, 30, 255);
    const QImage input = layoutImage(columns * cell, rows * cell, cell, faceCells, background);
    HlvPanorama p;
    p.setPanoramaType(HlvPanorama::TypeCubeFaces);
    p.primaryFirst = primaryFirst;
    HlvCubeLayouts::setInputImage(p, kind, fhImage(input));
    QCOMPARE(p.stereo, stereo);

    FhImageSPtr target(new FhImage());
    // Tenths of this kind over 256 are exact in a float. They have to come back as the bytes 10,
    // 20 and 30, because the empty cells are compared as well.
    HlvCubeLayouts::assembleCubeLayout(p, target, kind, FhColorF(10 / 256.0f, 20 / 256.0f, 30 / 256.0f, 1));
    QCOMPARE(target->width(), input.width());
    QCOMPARE(target->height(), input.height());
    // QImage equality also compares the pixel format, hence the conversion to the format of the
    // input. The comparison is exact, so neither step may resample or round a pixel.
    QCOMPARE(target->toQImage().convertToFormat(QImage::Format_ARGB32), input);
}

// A round trip would still succeed if import and assembly both skipped the turn, so this test pins
// the stored orientation itself.
void TestCubeLayouts::verticalCrossBackFaceIsTurned()
{
    const int c = 16;
    const Cells cells = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {1, 3}};
    const QImage input = layoutImage(3 * c, 4 * c, c, cells, qRgba(0, 0, 0, 255));
    HlvPanorama p;
    HlvCubeLayouts::setInputImage(p, ThumbnailVerticalCross, fhImage(input));
    // The back face's top-left pixel is the cell's bottom-right one.
    QCOMPARE(facePixel(p, 2, 0, 0), input.pixel(c + c - 1, 3 * c + c - 1));
    // Together with the corner above this fixes a half turn: face pixel (x, y) comes from (31 - x,
    // 63 - y), so (15, 0) reads (16, 63). A reflection across the diagonal could match the first
    // corner but not this one.
    QCOMPARE(facePixel(p, 2, c - 1, 0), input.pixel(c, 3 * c + c - 1));
    // Other faces are copied as they are.
    QCOMPARE(facePixel(p, 4, 3, 5), input.pixel(c + 3, 5));
}

void TestCubeLayouts::gappedGridCellSize()
{
    // (3092 - 20) / 3 = 1024, the gaps of 10 pixels are skipped.
    QImage input(3092, 2058, QImage::Format_ARGB32);
    input.fill(qRgba(0, 0, 0, 0));
    // Marks only the top-left pixel of each cell, at a stride of 1024 + 10 = 1034. Everything else
    // has red 0, so a cell origin that is off by a single pixel fails the check for slot + 1.
    for (int i = 0; i < 3; ++i) {
        input.setPixel(i * 1034, 0, qRgba(i + 1, 0, 0, 255));
        input.setPixel(i * 1034, 1034, qRgba(i + 4, 0, 0, 255));
    }
    HlvPanorama p;
    HlvCubeLayouts::setInputImage(p, ThumbnailCubeFaces, fhImage(input));
    for (int slot = 0; slot < 6; ++slot) {
        QCOMPARE(p.faces[size_t(slot)]->width(), 1024);
        QCOMPARE(qRed(facePixel(p, slot, 0, 0)), slot + 1);
    }
    FhImageSPtr target(new FhImage());
    // Opaque white is passed so that a gap filled with the background would stand out. The first
    // gap covers columns 1024 to 1033, and the sample at 1028 lies inside it.
    HlvCubeLayouts::assembleCubeLayout(p, target, ThumbnailCubeFaces, FhColorF(1, 1, 1, 1));
    QCOMPARE(target->width(), 3092);
    QCOMPARE(target->height(), 2058);
    // The gaps are transparent whatever the background says.
    QCOMPARE(target->pixelArgb(1028, 5), qRgba(0, 0, 0, 0));
}

void TestCubeLayouts::unsupportedKind()
{
    HlvPanorama p;
    // Has to be registered before the call that logs. It also makes the test fail if the message
    // never appears.
    QTest::ignoreMessage(QtCriticalMsg, "Unsupported cube face type");
    HlvCubeLayouts::setInputImage(p, ThumbnailEquirectangular, solidCells(2, 1, 16));
    for (const auto &face : p.faces)
        QVERIFY(face->isEmpty());
}

void TestCubeLayouts::profileAndMetadataGoToEveryFace()
{
    FhImageSPtr input = solidCells(6, 1, 8);
    input->setIccProfile(QByteArray("profile bytes"));
    const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 9));
    input->setFileTime(time);
    input->metadata()->title = QStringLiteral("Hall");
    HlvPanorama p;
    HlvCubeLayouts::setInputImage(p, ThumbnailHorizontalStrip, input);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(p.faces[size_t(i)]->iccProfile(), QByteArray("profile bytes"));
        QCOMPARE(p.faces[size_t(i)]->fileTime(), time);
        QCOMPARE(p.faces[size_t(i)]->metadata()->title, QStringLiteral("Hall"));
    }
    // A mono strip fills slots 0 to 5 only, so the first slot of the second eye must not receive
    // the profile.
    QVERIFY(p.faces[6]->iccProfile().isEmpty());
}

void TestCubeLayouts::paddedGridWidth()
{
    // Faces padded by 4 pixels on each side: 3 (c + 8) wide.
    HlvPanorama p;
    // The faces are created directly at 48 pixels, padding included, without going through
    // setInputImage. The layout is then 144 x 96: the padding is kept and no gaps are added,
    // unlike ThumbnailCubeFaces.
    for (int i = 0; i < 6; ++i)
        p.faces[size_t(i)]->create(40 + 8, 40 + 8, 1, FhColorF(0, 0, 0, 1));
    FhImageSPtr target(new FhImage());
    HlvCubeLayouts::assembleCubeLayout(p, target, ThumbnailVideo3x2, FhColorF());
    QCOMPARE(target->width(), 3 * (40 + 8));
    QCOMPARE(target->height(), 2 * (40 + 8));
}

void TestCubeLayouts::stereoEquirectangular_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("primaryFirst");
    QTest::newRow("over-under-top-eye-is-primary") << 64 << 64 << true;
    QTest::newRow("over-under-top-eye-is-secondary") << 64 << 64 << false;
    QTest::newRow("side-by-side-left-eye-is-primary") << 128 << 32 << true;
    QTest::newRow("side-by-side-left-eye-is-secondary") << 128 << 32 << false;
}

void TestCubeLayouts::stereoEquirectangular()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, primaryFirst);
    // The rows use two shapes, both holding eyes of 64 x 32: a square 64 x 64 image has them
    // stacked, a 128 x 32 image has them next to each other.
    const bool overUnder = width == height;
    QImage input(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            input.setPixel(x, y, texture(x, y));
    FhImageSPtr source = fhImage(input);
    source->setIccProfile(QByteArray("icc"));
    source->setLoadState(FhImage::LoadComplete);

    HlvPanorama p;
    p.setPanoramaType(HlvPanorama::TypeEquirectangular);
    p.primaryFirst = primaryFirst;
    HlvCubeLayouts::splitStereoEquirectangular(p, source);
    // Named by position in the input: first is the top or left half, whichever eye it belongs to.
    // The pixel checks below therefore serve both values of primaryFirst.
    const FhTiledImageSPtr first = primaryFirst ? p.primaryImage() : p.secondaryImage;
    const FhTiledImageSPtr second = primaryFirst ? p.secondaryImage : p.primaryImage();
    // Height of one eye: 64 / 2 = 32 when stacked, 128 / 4 = 32 side by side. An equirectangular
    // image is twice as wide as high, hence 2 e by e.
    const int e = overUnder ? width / 2 : width / 4;
    for (const FhTiledImageSPtr &eye : {first, second}) {
        QCOMPARE(eye->width(), 2 * e);
        QCOMPARE(eye->height(), e);
        QCOMPARE(eye->iccProfile(), QByteArray("icc"));
        QCOMPARE(eye->loadState(), int(FhImage::LoadComplete));
        QVERIFY(eye->hasPyramid());
    }
    QCOMPARE(first->pixelArgb(3, 4), input.pixel(3, 4));
    // The same eye pixel (3, 4) lies at (3, 36) in the stacked input and at (67, 4) in the
    // side-by-side one.
    if (overUnder)
        QCOMPARE(second->pixelArgb(3, 4), input.pixel(3, e + 4));
    else
        QCOMPARE(second->pixelArgb(3, 4), input.pixel(2 * e + 3, 4));

    // Stacking produces the over-under arrangement, so only that input can be compared with the
    // result. It runs for both values of primaryFirst, so the secondary eye must go back on top
    // when the flag is clear.
    if (overUnder) {
        FhImageSPtr stacked(new FhTiledImage());
        HlvCubeLayouts::stackStereoEquirectangular(p, stacked);
        QCOMPARE(stacked->toQImage().convertToFormat(QImage::Format_ARGB32), input);
    }
}

// Generates a main with a QCoreApplication, which is enough because QImage needs no GUI
// application. The moc output is included below since the Q_OBJECT class is defined in this source
// file rather than in a header.
QTEST_GUILESS_MAIN(TestCubeLayouts)
#include "tst_cubelayouts.moc"
