// The shared QImage helpers: tones, alpha, padding, quarter turns, copies,
// PNG bytes and the drawn placeholder face and auto-place icons.

#include "fhimagehelpers.h"

#include <QtTest>
#include <cmath>

// Builds small in-memory images, passes them to the image helpers and compares exact pixels, sizes
// and formats with expected values. Qt Test runs the private slots as test functions and calls a
// slot ending in _data first, so its rows reach the matching test through QFETCH. The tests share
// no members, so none depends on the order in which they run. Helpers that edit an image in place
// are checked on the image passed in, the others on the image or bytes they return.
class tst_ImageHelpers : public QObject
{
    Q_OBJECT
private slots:
    void tones_data();
    void tones();
    void scaleAlpha();
    void lighten();
    void padImage_data();
    void padImage();
    void rotate();
    void drawAt();
    void pngBytes();
    void placeholderGrid_data();
    void placeholderGrid();
    void placeholderNames();
    void autoPlace();
};

void tst_ImageHelpers::tones_data()
{
    QTest::addColumn<QRgb>("source");
    QTest::addColumn<bool>("dimmed");
    QTest::addColumn<QRgb>("expected");
    // The expected alpha is 255 in every row, even for sources with alpha 0 or 10.
    QTest::newRow("grey-of-red-is-79") << qRgba(255, 0, 0, 255) << false << qRgba(79, 79, 79, 255);
    QTest::newRow("grey-of-white-is-254") << qRgba(255, 255, 255, 255) << false << qRgba(254, 254, 254, 255);
    QTest::newRow("grey-makes-transparent-opaque") << qRgba(0, 255, 0, 0) << false << qRgba(159, 159, 159, 255);
    // The red value equals the 254 that plain grey gives for white; green and blue are about 70%
    // and 25% of it.
    QTest::newRow("dimmed-white-is-warm") << qRgba(255, 255, 255, 255) << true << qRgba(254, 177, 63, 255);
    QTest::newRow("dimmed-black-stays-black") << qRgba(0, 0, 0, 10) << true << qRgba(0, 0, 0, 255);
}

void tst_ImageHelpers::tones()
{
    QFETCH(QRgb, source);
    QFETCH(bool, dimmed);
    QFETCH(QRgb, expected);
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(source);
    if (dimmed)
        greyscaleImageDimmed(image);
    else
        greyscaleImage(image);
    // The opposite corners of the 3 by 2 image are compared, so a loop that stops short of the
    // last row or column fails.
    QCOMPARE(image.pixel(2, 1), expected);
    QCOMPARE(image.pixel(0, 0), expected);
}

void tst_ImageHelpers::scaleAlpha()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    image.setPixel(1, 1, qRgba(10, 20, 30, 3));
    scaleImageAlpha(image, 0.5f);
    // Scaled alpha is truncated: 255 * 0.5 = 127.5 gives 127, and 3 * 0.5 = 1.5 gives 1. Rounding
    // would give 128 and 2. The colour channels must stay as they were.
    QCOMPARE(image.pixel(0, 0), qRgba(10, 20, 30, 127));
    QCOMPARE(image.pixel(1, 1), qRgba(10, 20, 30, 1));
}

void tst_ImageHelpers::lighten()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(qRgba(100, 50, 0, 200));
    lightenImage(image, 150);
    // The reference goes through fromRgba because the plain QColor(QRgb) constructor drops alpha,
    // and the source's 200 must survive.
    QCOMPARE(image.pixel(0, 0), QColor::fromRgba(qRgba(100, 50, 0, 200)).lighter(150).rgba());
}

void tst_ImageHelpers::padImage_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("size");
    // Padding is added on both sides, so the size is 2 + 2 * 3 = 8.
    QTest::newRow("two-by-two-padded-by-three") << 3 << QSize(8, 8);
    QTest::newRow("zero-is-a-copy") << 0 << QSize(2, 2);
    QTest::newRow("negative-is-a-copy") << -2 << QSize(2, 2);
}

void tst_ImageHelpers::padImage()
{
    QFETCH(int, n);
    QFETCH(QSize, size);
    QImage image(2, 2, QImage::Format_ARGB32);
    const QRgb tl = qRgb(255, 0, 0), tr = qRgb(0, 255, 0), bl = qRgb(0, 0, 255), br = qRgb(9, 9, 9);
    image.setPixel(0, 0, tl);
    image.setPixel(1, 0, tr);
    image.setPixel(0, 1, bl);
    image.setPixel(1, 1, br);
    // The leading :: is needed because the slot of the same name hides the free function here.
    const QImage padded = ::padImage(image, n);
    QCOMPARE(padded.size(), size);
    QCOMPARE(padded.format(), image.format());
    // A negative n counts as no padding. With n = 3, source column 0 lands at x = 3, so x from 0
    // to 3 expects the left colours and 4 to 7 the right ones; rows split the same way.
    const int m = std::max(n, 0);
    // Each quadrant (corner block, edge run and the source pixel) repeats its corner.
    for (int y = 0; y < padded.height(); ++y) {
        for (int x = 0; x < padded.width(); ++x) {
            const bool right = x >= m + 1;
            const bool bottom = y >= m + 1;
            const QRgb expected = bottom ? (right ? br : bl) : (right ? tr : tl);
            QCOMPARE(padded.pixel(x, y), expected);
        }
    }
}

void tst_ImageHelpers::rotate()
{
    // Red encodes the source x and green the source y, so a misplaced pixel shows where it came
    // from. For example, source (2, 1) must arrive at (0, 2), which makes the turn clockwise.
    QImage image(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(x * 50, y * 50, 7, 100));
    const QImage turned = rotateImage90(image);
    QCOMPARE(turned.size(), QSize(2, 3));
    QCOMPARE(turned.format(), QImage::Format_ARGB32);
    // Result (i, x) is source (x, height - 1 - i), made opaque.
    for (int x = 0; x < 3; ++x)
        for (int i = 0; i < 2; ++i)
            QCOMPARE(turned.pixel(i, x), qRgba(x * 50, (1 - i) * 50, 7, 255));
    QCOMPARE(turned.pixel(0, 0), qRgba(0, 50, 7, 255)); // the source's bottom-left
}

void tst_ImageHelpers::drawAt()
{
    QImage target(5, 4, QImage::Format_ARGB32);
    target.fill(qRgba(0, 0, 0, 0));
    QImage source(2, 2, QImage::Format_ARGB32);
    // The source is fully transparent, yet its colour must arrive with alpha 255; ordinary alpha
    // blending would leave the target unchanged.
    source.fill(qRgba(200, 100, 50, 0));
    // At (3, 2) the 2 by 2 source ends exactly on the target's last pixel, (4, 3). The pixels just
    // left of it and above it must stay clear.
    drawImageAt(target, 3, 2, source);
    QCOMPARE(target.pixel(3, 2), qRgba(200, 100, 50, 255));
    QCOMPARE(target.pixel(4, 3), qRgba(200, 100, 50, 255));
    QCOMPARE(target.pixel(2, 2), qRgba(0, 0, 0, 0));
    QCOMPARE(target.pixel(3, 1), qRgba(0, 0, 0, 0));
}

void tst_ImageHelpers::pngBytes()
{
    QVERIFY(qimageToPngDataQt(QImage()).isEmpty());
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 4));
    const QByteArray bytes = qimageToPngDataQt(image);
    QVERIFY(bytes.startsWith("\x89PNG"));
    // The decoder picks its own format, so the result is converted before comparing. Colour 1, 2,
    // 3 at alpha 4 survives only if nothing on the way premultiplies it, which would round these
    // channels to 0.
    const QImage back = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back.size(), QSize(4, 3));
    QCOMPARE(back.pixel(3, 2), qRgba(1, 2, 3, 4));
}

void tst_ImageHelpers::placeholderGrid_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("position");
    QTest::newRow("first-line-at-0") << 0 << 0;
    QTest::newRow("middle-line-at-512") << 9 << 512;
    QTest::newRow("last-line-at-1023") << 18 << 1023;
}

void tst_ImageHelpers::placeholderGrid()
{
    QFETCH(int, i);
    QFETCH(int, position);
    const QImage face = placeholderCubeFace(5);
    QCOMPARE(face.size(), QSize(1024, 1024));
    QVERIFY(!face.hasAlphaChannel());
    const QColor base("#4C4C4C");
    // Even lines are dimmed to 60% of the base lightness. The base is a pure grey of 76, so even
    // lines come out near 46, odd ones at 76 and the background near 23.
    const float lightness = (i % 2) ? base.lightnessF() : base.lightnessF() * 0.6f;
    const QColor line = QColor::fromHslF(base.hslHueF(), base.hslSaturationF(), lightness);
    // Sample the line far from the centred name.
    QCOMPARE(QColor(face.pixel(position, 40)).rgb(), line.rgb());
    // Swapping the coordinates checks the horizontal line as well as the vertical one.
    QCOMPARE(QColor(face.pixel(40, position)).rgb(), line.rgb());
    const QColor background = QColor::fromHslF(base.hslHueF(), base.hslSaturationF() * 0.5f, base.lightnessF() * 0.3f);
    QCOMPARE(QColor(face.pixel(520, 3)).rgb(), background.rgb());
}

void tst_ImageHelpers::placeholderNames()
{
    QCOMPARE(cubeFaceDisplayName(0), QStringLiteral("Front"));
    QCOMPARE(cubeFaceDisplayName(5), QStringLiteral("Down"));
    // Index 6 is past the last face and must give an empty name.
    QVERIFY(cubeFaceDisplayName(6).isEmpty());
    // The name is drawn in (160, 160, 160) at the centre; the plain faces differ in colour.
    const QImage front = placeholderCubeFace(0);
    const QImage right = placeholderCubeFace(1);
    QVERIFY(front.pixel(100, 100) != right.pixel(100, 100));
    int textPixels = 0;
    for (int y = 420; y < 600; ++y)
        for (int x = 300; x < 724; ++x)
            textPixels += QColor(front.pixel(x, y)).red() > 120 ? 1 : 0;
    QVERIFY2(textPixels > 50, "the face name is drawn");
}

void tst_ImageHelpers::autoPlace()
{
    QImage grey, white;
    // Both images start null and are filled through the arguments.
    autoPlaceIcons(grey, white);
    QCOMPARE(grey.size(), QSize(140, 100));
    QCOMPARE(white.format(), QImage::Format_ARGB32);
    QCOMPARE(qAlpha(grey.pixel(0, 0)), 0);
    // The dashed frame runs along x = 5 at mid height on a dash or a gap; look along it.
    bool greyDash = false, whiteDash = false;
    for (int y = 30; y < 70; ++y) {
        // One matching pixel in the scan is enough, since |= keeps an earlier hit when later rows
        // fall on a gap.
        greyDash |= qAlpha(grey.pixel(5, y)) > 200 && qRed(grey.pixel(5, y)) < 200;
        whiteDash |= qAlpha(white.pixel(5, y)) > 200 && qRed(white.pixel(5, y)) == 255;
    }
    QVERIFY(greyDash);
    QVERIFY(whiteDash);
    QImage both, bothWhite;
    autoPlaceBothWaysIcons(both, bothWhite);
    QCOMPARE(both.size(), QSize(140, 100));
    // The sizes are equal, so this inequality has to come from the drawing itself.
    QVERIFY(both != grey);
}

// Drawing text into a QImage needs a GUI application object, which this macro creates in a GUI
// build before running the tests. The moc include below supplies the meta-object code for a
// Q_OBJECT class declared in a .cpp.
QTEST_MAIN(tst_ImageHelpers)
#include "tst_imagehelpers.moc"
