#include "fhbandpyramidlevel.h"
#include "fhtiledimage.h"

#include <QtTest>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

namespace {

// Noise with a slope, so every floor average and every padded edge shows.
QImage noisy(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(quint32(width * 7919 + height));
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(int(random() % 256), (x + y) & 255, int(random() % 64) + (y * 191 / height), 255);
    }
    return image;
}

} // namespace

class TestFhBandPyramidLevel : public QObject
{
    Q_OBJECT
private slots:
    void levelAsPyramid_data();
    void levelAsPyramid();
    void unusable();
};

void TestFhBandPyramidLevel::levelAsPyramid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("depth"); // bytes a channel
    QTest::addRow("one-tile") << 300 << 200 << 1;
    QTest::addRow("whole-tiles") << 2048 << 1024 << 1;
    // Partial last tiles across and down.
    QTest::addRow("partial-tiles") << 1200 << 600 << 1;
    // Odd tile counts on several levels: missing children right and below.
    QTest::addRow("odd-tile-counts") << 2600 << 1100 << 1;
    QTest::addRow("three-by-three") << 1536 << 1536 << 1;
    QTest::addRow("one-pixel-past-tiles") << 4097 << 1025 << 1;
    QTest::addRow("narrow-and-tall") << 513 << 2600 << 1;
    // 16 bits a channel: the same averages of 16-bit samples.
    QTest::addRow("16-bit-partial-tiles") << 1200 << 600 << 2;
    QTest::addRow("16-bit-odd-tile-counts") << 2600 << 1100 << 2;
    QTest::addRow("16-bit-one-pixel-past-tiles") << 4097 << 1025 << 2;
    // Float channels: the same averages of floats, in the same order.
    QTest::addRow("float-partial-tiles") << 1200 << 600 << 4;
    QTest::addRow("float-odd-tile-counts") << 2600 << 1100 << 4;
    QTest::addRow("float-one-pixel-past-tiles") << 4097 << 1025 << 4;
}

// Every level of the image, its bands added out of order, is the level the
// pyramid build gives, pixel for pixel.
void TestFhBandPyramidLevel::levelAsPyramid()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, depth);
    FhTiledImage image;
    image.fromQImage(noisy(width, height), 1);
    if (depth > 1) {
        // Samples whose low bytes differ from their high ones, so that an
        // average taken of bytes instead of 16-bit samples shows; floats
        // with fractions no byte holds, above 1 too.
        FhTiledImage eight;
        eight.fromQImage(noisy(width, height), 1);
        QVERIFY(image.create(width, height, depth, FhColorF(0, 0, 0, 1)));
        for (int y = 0; y < height; ++y) {
            if ((y & FhImage::TileMask) == 0) {
                image.lockRowTiles(y);
                eight.lockRowTiles(y);
            }
            for (int x = 0; x < width; ++x) {
                const uchar *from = eight.pixelPointer(x, y, false);
                const int fine = (x * 31 + y * 17) & 255;
                if (depth == 4) {
                    auto *to = reinterpret_cast<float *>(image.pixelPointer(x, y, true));
                    for (int c = 0; c < 4; ++c)
                        to[c] = float(from[c]) / 97.0f + float(fine + c) / 7919.0f;
                    continue;
                }
                auto *to = reinterpret_cast<quint16 *>(image.pixelPointer(x, y, true));
                for (int c = 0; c < 4; ++c)
                    to[c] = quint16(from[c] * 257 + ((fine + c) & 255));
            }
            if ((y & FhImage::TileMask) == FhImage::TileMask || y == height - 1) {
                image.releaseRowTiles(y);
                eight.releaseRowTiles(y);
            }
        }
    }
    QCOMPARE(image.width(), width);
    QCOMPARE(image.bytesPerChannel(), depth);
    std::vector<FhBandPyramidLevel> levels;
    for (int level = 0; level < image.levelCount(); ++level) {
        levels.emplace_back(image, level);
        QVERIFY(levels.back().isUsable());
    }
    // Two levels of one pass: each with the coarsest, and the coarsest with
    // the finest, so a kept level lies above, below and at the top.
    const int top = image.levelCount() - 1;
    std::vector<FhBandPyramidLevel> pairs;
    for (int level = 0; level < image.levelCount(); ++level) {
        pairs.emplace_back(image, level, level == top ? 0 : top);
        QVERIFY(pairs.back().isUsable());
    }
    std::vector<int> bands(size_t(image.tilesDown()));
    std::iota(bands.begin(), bands.end(), 0);
    std::shuffle(bands.begin(), bands.end(), std::mt19937(quint32(height)));
    for (int band : bands) {
        for (FhBandPyramidLevel &level : levels)
            level.addBand(image, band);
        for (FhBandPyramidLevel &pair : pairs)
            pair.addBand(image, band);
    }

    QVERIFY(image.buildPyramid());
    for (int level = 0; level < image.levelCount(); ++level) {
        const QImage expected = image.levelToQImage(level);
        const QImage mine = levels[size_t(level)].toQImage();
        QCOMPARE(mine.size(), expected.size());
        QCOMPARE(levels[size_t(level)].size(), expected.size());
        QCOMPARE(pairs[size_t(level)].toQImage(), mine);
        QCOMPARE(pairs[size_t(level)].toQImage(level == top ? 0 : top),
                 image.levelToQImage(level == top ? 0 : top));
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (mine.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("level %1 pixel %2,%3: %4 instead of %5")
                                         .arg(level)
                                         .arg(x)
                                         .arg(y)
                                         .arg(mine.pixel(x, y), 8, 16)
                                         .arg(expected.pixel(x, y), 8, 16)));
        // Sample for sample at the image's depth.
        const FhTiledImageSPtr tiled = levels[size_t(level)].toTiledImage(level);
        QVERIFY(tiled);
        QCOMPARE(tiled->bytesPerChannel(), depth);
        const int pixel = 4 * depth;
        for (int y = 0; y < expected.height(); ++y) {
            if ((y & FhImage::TileMask) == 0) {
                image.lockLevelRowTiles(level, y);
                tiled->lockRowTiles(y);
            }
            for (int x = 0; x < expected.width(); ++x)
                if (std::memcmp(tiled->pixelPointer(x, y, false), image.levelPixelPointer(x, y, level, false), size_t(pixel))
                    != 0)
                    QFAIL(qPrintable(QStringLiteral("level %1 samples of %2,%3 differ").arg(level).arg(x).arg(y)));
            if ((y & FhImage::TileMask) == FhImage::TileMask || y == expected.height() - 1) {
                image.releaseLevelRowTiles(level, y);
                tiled->releaseRowTiles(y);
            }
        }
    }
}

// Images the band reduction cannot serve say so and give nothing.
void TestFhBandPyramidLevel::unusable()
{
    FhTiledImage image;
    QVERIFY(image.create(600, 300, 1, FhColorF(0, 0, 0, 1)));
    QVERIFY(!FhBandPyramidLevel(image, image.levelCount()).isUsable());
    QVERIFY(!FhBandPyramidLevel(image, -1).isUsable());
    // A second level it cannot make spoils both; one it does not keep is null.
    QVERIFY(!FhBandPyramidLevel(image, 0, image.levelCount()).isUsable());
    QVERIFY(FhBandPyramidLevel(image, 1).toQImage(0).isNull());
}

QTEST_GUILESS_MAIN(TestFhBandPyramidLevel)
#include "tst_fhbandpyramidlevel.moc"
