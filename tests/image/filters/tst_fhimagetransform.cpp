/*
 * Checks three FhImage operations: transform() through a matrix, combineImages() in linear light,
 * and copy() of a region. Sources come from the shared fixtures as flat or tiled images of a
 * chosen channel depth, and results are compared with values worked out by hand, with the source
 * pixels, or with the same operation on the other storage kind. Sizes just above 512 are chosen so
 * that the work crosses tile edges. The tile cache is shared by all tests, so initTestCase() gives
 * it a swap file in a temporary directory first.
 */
#include "filterfixtures.h"
#include "fhimage.h"
#include "fhmatrix3.h"
#include "fhtilecache.h"
#include "resamplingfilter.h"

#include <QtTest>
#include <cmath>

using namespace FilterFixtures;

namespace {
// The matrix leads from destination to source positions, so a scale of 2 halves the picture and
// 0.5 doubles it. A shift of -1 makes destination pixel 0 look one pixel to the left of the
// source.
FhMatrix3 scaleAndShift(float scale, float shiftX)
{
    FhMatrix3 m;
    m.m11 = scale;
    m.m22 = scale;
    m.m31 = shiftX;
    return m;
}

// A float image of background 0.5 with one bright column.
FhImageSPtr stripe(int width, int height, int column)
{
    // With weights that add up to one, the flat 0.5 background comes out as 0.5, and only pixels
    // whose filter reaches the bright column differ from it.
    return makeImage(width, height, 4, [=](int x, int) {
        const float v = x == column ? 1.0f : 0.5f;
        return FhColorF(v, v, v, 1);
    });
}
} // namespace

class tst_FhImageTransform : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    // ---- transform --------------------------------------------------------
    void identityNearestCopiesThroughFloats_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("8-bit") << 1;
        QTest::newRow("16-bit") << 2;
        QTest::newRow("float") << 4;
    }
    void identityNearestCopiesThroughFloats()
    {
        QFETCH(int, depth);
        FhImageSPtr source = makeImage(13, 7, depth, noisePixel);
        // Set on the source only, so finding it on the destination proves that transform() carried
        // it over.
        source->setIccProfile("profile bytes");
        FhImageSPtr destination = makeFlat(13, 7, depth, FhColorF());
        const FhMatrix3 identity;
        QVERIFY(destination->transform(source, &identity, FhProgressSPtr(), false));
        // The difference must be exactly zero: the way through floats may not change a stored
        // value at any of the three depths.
        QCOMPARE(maxDifference(source.data(), destination.data()), 0.0);
        QCOMPARE(destination->iccProfile(), QByteArray("profile bytes"));
    }

    void identityFilteredCentresBetweenNeighbours()
    {
        ResamplingKernel kernel = nullptr;
        float support = 0;
        // The expected value is computed from the same kernel that the transform is asked to use,
        // so the test checks the position and normalisation of the taps and not the shape of the
        // filter.
        resamplingFilter(12, &kernel, &support);
        FhImageSPtr source = makeImage(10, 6, 4, [](int x, int) {
            return x == 4 ? FhColorF(1, 1, 1, 1) : FhColorF(0, 0, 0, 1);
        });
        FhImageSPtr destination = makeFlat(10, 6, 4, FhColorF());
        const FhMatrix3 identity;
        QVERIFY(destination->transform(source, &identity, FhProgressSPtr(), true));
        // Pixel x is centred at x + 0.5: the stripe lies at -0.5 and +0.5
        // from pixels 4 and 3, which therefore get the same value.
        const float sum = kernel(-1.5f, support) + kernel(-0.5f, support) + kernel(0.5f, support)
                          + kernel(1.5f, support);
        // All other columns are black, so only the tap at distance 0.5 contributes. Dividing by
        // the sum of the four weights makes them total one.
        const float expected = kernel(0.5f, support) / sum;
        QVERIFY(std::fabs(destination->pixelF(3, 3).r - expected) < 1e-5f);
        QVERIFY(std::fabs(destination->pixelF(4, 3).r - expected) < 1e-5f);
        // Alpha is 1 in the whole source, so the normalised weights must give 1 again.
        QCOMPARE(destination->pixelF(3, 3).a, 1.0f);
    }

    void footprint_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("destinationWidth");
        QTest::addColumn<QList<int>>("touched");
        // Halving widens the taps to floor(2 x support): column 3 is reached
        // only through the widened window (source distance 4).
        QTest::newRow("halving-widens-the-filter") << 2.0f << 16 << QList<int>{3, 4, 5, 6};
        // Seven destination pixels at half a source pixel each span 3.5 source pixels, so the
        // filter has not been narrowed along with the scale.
        QTest::newRow("enlarging-keeps-the-support") << 0.5f << 32 << QList<int>{16, 17, 18, 19, 20, 21, 22};
    }
    void footprint()
    {
        QFETCH(float, scale);
        QFETCH(int, destinationWidth);
        QFETCH(QList<int>, touched);
        FhImageSPtr source = stripe(32, 8, 10);
        FhImageSPtr destination = makeFlat(destinationWidth, 3, 4, FhColorF());
        const FhMatrix3 m = scaleAndShift(scale, 0);
        QVERIFY(destination->transform(source, &m, FhProgressSPtr(), true));
        QList<int> seen;
        // The column is 0.5 above the background, so a tap of weight w moves the result by 0.5 w.
        // The limit of 1e-4 thus ignores weights up to 0.0002 as rounding noise, and fabs also
        // catches negative weights.
        for (int x = 0; x < destinationWidth; ++x)
            if (std::fabs(destination->pixelF(x, 1).r - 0.5f) > 1e-4f)
                seen << x;
        QCOMPARE(seen, touched);
    }

    void outsideTheSource_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<float>("shift");
        QTest::addColumn<QList<float>>("expected"); // red and alpha of pixel 0
        QTest::newRow("nearest-outside-is-transparent") << false << -1.0f << QList<float>{0, 0};
        // Some taps still fall on the source here. Dividing by the weights of those alone keeps
        // the grey at 0.5 and alpha at 1, with no fading towards the edge.
        QTest::newRow("filtered-edge-renormalises") << true << -1.0f << QList<float>{0.5f, 1};
        QTest::newRow("filtered-far-outside-is-transparent") << true << 100.0f << QList<float>{0, 0};
        QTest::newRow("nearest-far-outside-is-transparent") << false << 100.0f << QList<float>{0, 0};
    }
    void outsideTheSource()
    {
        QFETCH(bool, filtered);
        QFETCH(float, shift);
        QFETCH(QList<float>, expected);
        FhImageSPtr source = makeFlat(8, 4, 4, FhColorF(0.5f, 0.5f, 0.5f, 1));
        // The destination starts at 0.9 and opaque, so the zeros expected outside must have been
        // written by transform() and cannot be left over.
        FhImageSPtr destination = makeFlat(8, 4, 4, FhColorF(0.9f, 0.9f, 0.9f, 1));
        const FhMatrix3 m = scaleAndShift(1.0f, shift);
        QVERIFY(destination->transform(source, &m, FhProgressSPtr(), filtered));
        QVERIFY(std::fabs(destination->pixelF(0, 2).r - expected[0]) < 1e-6f);
        QVERIFY(std::fabs(destination->pixelF(0, 2).a - expected[1]) < 1e-6f);
    }

    void tiledMatchesFlat_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::newRow("filtered") << true;
        QTest::newRow("nearest") << false;
    }
    void tiledMatchesFlat()
    {
        QFETCH(bool, filtered);
        // QTransform applies the last call first: scale, rotate, then translate. Destination (0,
        // 0) therefore reads source (300, -100), above the picture, so transparent areas are
        // compared along with the rotated ones.
        const QTransform rotation = QTransform().translate(300, -100).rotate(25).scale(1.3, 1.3);
        const FhMatrix3 m = FhMatrix3::fromTransform(rotation);
        FhImageSPtr flat = makeImage(700, 600, 1, noisePixel);
        FhImageSPtr tiled = makeImage(700, 600, 1, noisePixel, true);
        FhImageSPtr flatOut = makeFlat(600, 540, 1, FhColorF());
        FhImageSPtr tiledOut(new FhTiledImage);
        // A tiled destination needs its size and tiles before transform() can write to it. At 600
        // x 540 it has partly filled tiles at the right and the bottom.
        tiledOut->create(600, 540, 1, FhColorF());
        QVERIFY(flatOut->transform(flat, &m, FhProgressSPtr(new FhProgress), filtered));
        QVERIFY(tiledOut->transform(tiled, &m, FhProgressSPtr(new FhProgress), filtered));
        QVERIFY(maxDifference(flatOut.data(), tiledOut.data()) <= 1.0);
    }

    void transformCancelReportsFailure()
    {
        FhImageSPtr source = makeFlat(64, 64, 1, FhColorF(1, 1, 1, 1));
        FhImageSPtr destination = makeFlat(64, 64, 1, FhColorF());
        FhProgressSPtr sink(new FhProgress);
        sink->setCanceled(true);
        const FhMatrix3 identity;
        QVERIFY(!destination->transform(source, &identity, sink, true));
        // The same images succeed without a progress object, so the refusal above came from the
        // cancel flag alone. A null progress is accepted.
        QVERIFY(destination->transform(source, &identity, FhProgressSPtr(), true));
    }

    // ---- combining ------------------------------------------------------------
    void combine_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<float>>("values"); // one grey per source
        QTest::addColumn<float>("expected");      // stored grey of the result
        // Grey 100 is decoded to linear light and encoded again, and must return to the same byte.
        QTest::newRow("one-source-copies-through-linear-light") << 1 << QList<float>{100 / 256.0f}
                                                                << 100 / 256.0f;
        // Float values are averaged as they are: (0.2 + 0.6 + 0.4) / 3 = 0.4, with no gamma
        // involved.
        QTest::newRow("float-average") << 4 << QList<float>{0.2f, 0.6f, 0.4f} << 0.4f;
        // Black and white average to linear 0.5, encoded as 186.
        QTest::newRow("8-bit-average-in-linear-light") << 1 << QList<float>{0.0f, 1.0f} << 186 / 256.0f;
    }
    void combine()
    {
        QFETCH(int, depth);
        QFETCH(QList<float>, values);
        QFETCH(float, expected);
        QList<FhImageSPtr> sources;
        for (float v : values)
            sources << makeFlat(530, 3, depth, FhColorF(v, v, v, 1));
        // Starts without a size and takes the one of the sources.
        FhImageSPtr result(new FhImage);
        FhProgressSPtr sink(new FhProgress);
        QVERIFY(result->combineImages(sources, sink));
        QCOMPARE(result->width(), 530);
        // A width of 530 needs two tiles and a height of 3 needs one, so there are two steps of
        // progress.
        QCOMPARE(sink->maximum(), 2); // tiles of 512 pixels
        // Column 529 lies in the second tile and (0, 0) in the first, so both steps are checked.
        QVERIFY(std::fabs(result->pixelF(529, 2).r - expected) < 1e-6f);
        QVERIFY(std::fabs(result->pixelF(0, 0).g - expected) < 1e-6f);
    }

    void combineRefusals_data()
    {
        QTest::addColumn<QList<QSize>>("sources");
        QTest::addColumn<QSize>("output");
        QTest::newRow("no-sources") << QList<QSize>{} << QSize(4, 4);
        // The output is empty here, so only the mismatch between the sources can cause the
        // refusal.
        QTest::newRow("source-sizes-differ") << QList<QSize>{{4, 4}, {4, 5}} << QSize(0, 0);
        QTest::newRow("output-size-differs") << QList<QSize>{{4, 4}, {4, 4}} << QSize(5, 4);
    }
    void combineRefusals()
    {
        QFETCH(QList<QSize>, sources);
        QFETCH(QSize, output);
        QList<FhImageSPtr> images;
        for (const QSize &s : sources)
            images << makeFlat(s.width(), s.height(), 1, FhColorF(1, 1, 1, 1));
        FhImageSPtr result = makeFlat(output.width(), output.height(), 1, FhColorF(0.5f, 0, 0, 0.5f));
        QVERIFY(!result->combineImages(images, FhProgressSPtr()));
        // A refused call must leave the output as it was, in size and in content.
        QCOMPARE(result->width(), output.width());
        // The 0 x 0 output has no pixel to read.
        if (!output.isEmpty())
            QCOMPARE(result->pixelF(0, 0), FhColorF(0.5f, 0, 0, 0.5f));
    }

    void combineTiledSources()
    {
        FhImageSPtr a = makeImage(600, 520, 1, noisePixel, true);
        // Swapping x and y gives a second noise picture, so mixing up the two sources or using one
        // twice would show in the result.
        FhImageSPtr b = makeImage(600, 520, 1, [](int x, int y) { return noisePixel(y, x); }, true);
        FhImageSPtr flatA = makeImage(600, 520, 1, noisePixel);
        FhImageSPtr flatB = makeImage(600, 520, 1, [](int x, int y) { return noisePixel(y, x); });
        FhImageSPtr tiledResult(new FhTiledImage);
        tiledResult->create(600, 520, 1, FhColorF());
        FhImageSPtr flatResult(new FhImage);
        QVERIFY(tiledResult->combineImages({a, b}));
        QVERIFY(flatResult->combineImages({flatA, flatB}));
        QVERIFY(maxDifference(tiledResult.data(), flatResult.data()) <= 1.0);
    }

    // ---- region copy ------------------------------------------------------------
    void copy_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<QSize>("sourceSize");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("overhanging-top-left-keeps-fill") << false << QSize(5, 5) << QRect(-10, -10, 20, 20);
        QTest::newRow("inside") << false << QSize(5, 5) << QRect(1, 2, 3, 2);
        QTest::newRow("entirely-outside-is-all-fill") << false << QSize(5, 5) << QRect(7, 0, 3, 3);
        // The region crosses source tile edges at column 1024 and row 512, while the result has
        // its own edge at column 512, which is source column 1032. Source and result tiles thus do
        // not line up. It also overhangs the source by 60 columns on the right and 25 rows at the
        // bottom.
        QTest::newRow("tiled-across-tile-edges") << true << QSize(1100, 600) << QRect(520, 505, 640, 120);
        QTest::newRow("tiled-overhanging-left") << true << QSize(700, 530) << QRect(-30, 500, 600, 40);
    }
    void copy()
    {
        QFETCH(bool, tiled);
        QFETCH(QSize, sourceSize);
        QFETCH(QRect, rect);
        FhImageSPtr source = makeImage(sourceSize.width(), sourceSize.height(), 1, noisePixel, tiled);
        source->setIccProfile("icc");
        const FhColorF red(1, 0, 0, 1);
        FhImageSPtr result = source->copy(rect.x(), rect.y(), rect.width(), rect.height(), &red);
        QCOMPARE(result->isTiled(), tiled);
        QCOMPARE(result->width(), rect.width());
        QCOMPARE(result->height(), rect.height());
        QCOMPARE(result->bytesPerChannel(), 1);
        QCOMPARE(result->iccProfile(), QByteArray("icc"));
        // When the region misses the source, the intersection is empty and contains no point, so
        // every pixel is expected to be fill.
        const QRect inside = rect.intersected(QRect(QPoint(0, 0), sourceSize));
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x) {
                const QPoint s(rect.x() + x, rect.y() + y);
                // The constant is the opaque red fill in ARGB order.
                const quint32 expected = inside.contains(s) ? source->pixelArgb(s.x(), s.y()) : 0xffff0000u;
                if (result->pixelArgb(x, y) != expected)
                    QFAIL(qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
    }

    void copyOfARectIsTransparentOutside()
    {
        FhImageSPtr source = makeFlat(4, 4, 2, FhColorF(1, 1, 1, 1));
        // This overload takes no fill colour. Result (0, 0) is source (2, 2), inside the picture,
        // while (3, 3) is source (5, 5), outside it.
        FhImageSPtr result = source->copy(QRect(2, 2, 4, 4));
        QCOMPARE(result->bytesPerChannel(), 2);
        QCOMPARE(result->pixelF(3, 3), FhColorF());
        QCOMPARE(result->pixelArgb(0, 0), 0xffffffffu);
    }
};

// The tests compute on pixels and need no window system, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(tst_FhImageTransform)
#include "tst_fhimagetransform.moc"
