/*
 * Checks the image filters and the histogram on small pictures whose results can be computed by
 * hand. Most tests build a source, run one filter into a destination prefilled with a telling
 * colour, and read pixels back; the box blur works in place instead. Impulses show how far a
 * kernel reaches, rows of values show its window, and a cancelled sink shows how much is still
 * written. One larger picture is run through the filters twice, in flat and in tiled storage,
 * which uses the swap file opened in initTestCase.
 */
#include "filterfixtures.h"
#include "fhimage.h"
#include "fhimagefilters.h"
#include "fhtilecache.h"

#include <QtTest>
#include <cmath>

using namespace FilterFixtures;

namespace {
// The sink is cancelled before the filter starts, so the filter meets the request at its first
// check and the amount of work still done is predictable.
FhProgressSPtr cancelledSink()
{
    FhProgressSPtr sink(new FhProgress);
    sink->setCanceled(true);
    return sink;
}

// Lays the values along one row or one column, so a single table of expectations can serve both
// passes. Alpha is 0.3 so that a filter which makes its result opaque can be told from one that
// keeps alpha.
FhImageSPtr greyRow(const QList<float> &values, bool vertical)
{
    const int n = int(values.size());
    return makeImage(vertical ? 1 : n, vertical ? n : 1, 4, [&](int x, int y) {
        const float v = values[vertical ? y : x];
        return FhColorF(v, v, v, 0.3f);
    });
}

// Both ends are included, and the divisor is the number of values in the range: first 3 and last 5
// divide by 3.
float mean(const QList<float> &values, int first, int last)
{
    float sum = 0;
    for (int i = first; i <= last; ++i)
        sum += values[i];
    return sum / float(last - first + 1);
}

// A float image of size x size: background, one centre pixel brighter.
FhImageSPtr impulse(int size, float background, float peak)
{
    // Integer division puts the peak in the true centre for odd sizes: 5 of 11, or 4 of 9.
    return makeImage(size, size, 4, [=](int x, int y) {
        const float v = (x == size / 2 && y == size / 2) ? peak : background;
        return FhColorF(v, v, v, 1.0f);
    });
}

// The five taps are exp(-1.125 x^2) for x = -2 .. 2, a gaussian with sigma 2/3. After division by
// their sum 1.6715 the centre weighs 0.5983 and the outermost tap 0.0066.
std::vector<float> unsharpWeightsRadius1()
{
    std::vector<float> w = {float(std::exp(-4.5)), float(std::exp(-1.125)), 1.0f, float(std::exp(-1.125)),
                            float(std::exp(-4.5))};
    float sum = 0;
    for (float v : w)
        sum += v;
    // Without this step a uniform area would change its brightness in the expected values.
    for (float &v : w)
        v /= sum;
    return w;
}
} // namespace

class tst_FhImageFilters : public QObject
{
    Q_OBJECT
private:
    // Must outlive the tests that use tiled images, since the swap file is placed in it.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Sends standard paths to Qt's test locations, away from the user's own settings and
        // caches.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    // ---- box blur ---------------------------------------------------------
    void boxBlurWindow_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QList<int>>("firstInWindow");
        QTest::addColumn<QList<int>>("lastInWindow");
        // Pixel x averages x - h .. x + h - 1 inside the line.
        QTest::newRow("size-4-width-6-window-of-four")
            << 4 << false << QList<int>{0, 0, 0, 1, 2, 3} << QList<int>{1, 2, 3, 4, 5, 5};
        QTest::newRow("size-4-height-6-same-along-columns")
            << 4 << true << QList<int>{0, 0, 0, 1, 2, 3} << QList<int>{1, 2, 3, 4, 5, 5};
        // Half of 10 would be 5, but h is limited to half the line length, 3. Pixel 0 then
        // averages 0 .. 2 and pixel 5 averages 2 .. 5.
        QTest::newRow("size-10-on-6-pixels-uses-h-3")
            << 10 << false << QList<int>{0, 0, 0, 0, 1, 2} << QList<int>{2, 3, 4, 5, 5, 5};
    }
    void boxBlurWindow()
    {
        QFETCH(int, size);
        QFETCH(bool, vertical);
        QFETCH(QList<int>, firstInWindow);
        QFETCH(QList<int>, lastInWindow);
        const QList<float> values = {0.1f, 0.7f, 0.2f, 0.9f, 0.4f, 0.05f};
        FhImageSPtr image = greyRow(values, vertical);
        // The picture is one pixel wide along the other axis, where the second pass must leave the
        // values as they are.
        FhImageFilters::gaussianBlurBox(*image, size, FhProgressSPtr());
        for (int i = 0; i < 6; ++i) {
            const FhColorF c = vertical ? image->pixelF(0, i) : image->pixelF(i, 0);
            // Parts of the window outside the line are left out of the divisor too. For size 4,
            // pixel 5 covers 3 .. 6 and is the mean of the three values 3, 4 and 5.
            const float expected = mean(values, firstInWindow[i], lastInWindow[i]);
            QVERIFY2(std::fabs(c.r - expected) < 1e-6f, qPrintable(QString("pixel %1: %2, expected %3")
                                                                         .arg(i).arg(c.r).arg(expected)));
            QCOMPARE(c.a, 1.0f);
        }
    }

    void boxBlurIsOpaqueAndTwoDimensional()
    {
        // A transparent 8-bit image with one white pixel: both passes spread
        // it over a 4 x 4 box and every pixel comes out opaque.
        FhImageSPtr image = makeImage(8, 8, 1, [](int x, int y) {
            // The white pixel has alpha 0 but its colour must still spread, so the blur may not
            // weigh colour by alpha.
            return (x == 4 && y == 4) ? FhColorF(1, 1, 1, 0) : FhColorF(0, 0, 0, 0);
        });
        FhImageFilters::gaussianBlurBox(*image, 4, FhProgressSPtr());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                QCOMPARE(image->pixelArgb(x, y) >> 24, 255u);
                // With h = 2 a pixel averages x - 2 .. x + 1, which contains 4 for x = 3 .. 6.
                // Each pixel of the box gets 1/16 of white, about 16 of 255, so it does not round
                // to zero.
                const bool inBox = x >= 3 && x <= 6 && y >= 3 && y <= 6;
                QCOMPARE((image->pixelArgb(x, y) & 0xff) > 0, inBox);
            }
    }

    void boxBlurCancelStopsAfterTheFirstLine()
    {
        FhImageSPtr image = makeImage(6, 3, 4, [](int x, int) { return FhColorF(x * 0.1f, 0, 0, 0.5f); });
        FhImageFilters::gaussianBlurBox(*image, 4, cancelledSink());
        QCOMPARE(image->pixelF(0, 0).a, 1.0f); // the line in progress is finished
        // An alpha of still 0.5 shows that neither the rest of the row pass nor the column pass
        // touched this line.
        QCOMPARE(image->pixelF(0, 1), FhColorF(0, 0, 0, 0.5f));
        QCOMPARE(image->pixelF(5, 2), FhColorF(0.5f, 0, 0, 0.5f));
    }

    // ---- gaussian blur ----------------------------------------------------
    void gaussianBlurReach_data()
    {
        QTest::addColumn<float>("radius");
        QTest::addColumn<int>("reach");
        QTest::newRow("radius-1-three-taps") << 1.0f << 1;
        // An even number of taps would have no centre, so the kernel grows to five.
        QTest::newRow("radius-1.2-made-odd-five-taps") << 1.2f << 2;
        QTest::newRow("radius-2-five-taps") << 2.0f << 2;
    }
    void gaussianBlurReach()
    {
        QFETCH(float, radius);
        QFETCH(int, reach);
        FhImageSPtr source = impulse(11, 0.0f, 1.0f);
        // The value 9 cannot come out of the blur, so any pixel that was not written fails the
        // checks below.
        FhImageSPtr destination = makeFlat(11, 11, 4, FhColorF(9, 9, 9, 9));
        FhImageFilters::gaussianBlur(*source, destination, radius, FhProgressSPtr());
        double total = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                const FhColorF c = destination->pixelF(x, y);
                const int distance = std::max(std::abs(x - 5), std::abs(y - 5));
                // The exact test against zero gives the kernel size: the blur must reach every
                // pixel of the square and none beyond it.
                QCOMPARE(c.r > 0.0f, distance <= reach);
                QCOMPARE(c.a, 1.0f);
                total += c.r;
            }
        // The peak is five pixels from the border and the reach at most two, so no part of the
        // kernel is cut off and the sum must stay 1.
        QVERIFY(std::fabs(total - 1.0) < 1e-5); // normalised kernel
        // sigma = radius / 2: the neighbour weighs exp(-0.5 (1 / sigma)^2) of the centre.
        const double sigma = radius / 2.0;
        // The normalising factor cancels out in the ratio. For radius 1, sigma is 0.5 and the
        // ratio exp(-2) = 0.135; for radius 2 it is exp(-0.5) = 0.607.
        const double ratio = destination->pixelF(6, 5).r / destination->pixelF(5, 5).r;
        QVERIFY(std::fabs(ratio - std::exp(-0.5 / (sigma * sigma))) < 1e-5);
    }

    void gaussianBlurCancelKeepsLaterRows()
    {
        FhImageSPtr source = makeFlat(5, 4, 4, FhColorF(0.5f, 0.5f, 0.5f, 1));
        FhImageSPtr destination = makeFlat(5, 4, 4, FhColorF(0.9f, 0, 0, 1));
        FhImageFilters::gaussianBlur(*source, destination, 1.0f, cancelledSink());
        // The source is uniform, so the finished row 0 has exactly the source colour, while row 1
        // keeps the prefilled red.
        QCOMPARE(destination->pixelF(2, 0), FhColorF(0.5f, 0.5f, 0.5f, 1));
        QCOMPARE(destination->pixelF(2, 1), FhColorF(0.9f, 0, 0, 1));
    }

    // ---- sharpen and unsharp masks -----------------------------------------
    void sharpenZeroCopiesThroughLinearLight()
    {
        FhImageSPtr source = makeImage(7, 5, 1, noisePixel);
        FhImageSPtr destination = makeFlat(7, 5, 1, FhColorF());
        FhImageFilters::sharpen(*source, destination, 0.0f);
        // The trip to linear values and back must end on the same 8-bit step for every pixel, so
        // no tolerance is given.
        QCOMPARE(maxDifference(source.data(), destination.data()), 0.0);
    }

    void sharpenRaisesAnEdge()
    {
        FhImageSPtr source = makeImage(6, 3, 4, [](int x, int) {
            const float v = x < 3 ? 0.2f : 0.8f;
            return FhColorF(v, v, v, 1);
        });
        FhImageSPtr destination = makeFlat(6, 3, 4, FhColorF());
        FhImageFilters::sharpen(*source, destination, 1.0f);
        // Sharpening overshoots on both sides of the edge between columns 2 and 3: the dark side
        // gets darker and the bright side brighter. Float depth keeps small changes that 8 bits
        // could round away.
        QVERIFY(destination->pixelF(2, 1).r < 0.2f);
        QVERIFY(destination->pixelF(3, 1).r > 0.8f);
        QVERIFY(std::fabs(destination->pixelF(0, 1).r - 0.2f) < 1e-6f); // flat areas stay
    }

    void unsharpMask_data()
    {
        QTest::addColumn<bool>("separable");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<int>("reach");
        // radius 1: five separable taps (reach 2), a 3 x 3 gaussian in 2-D.
        QTest::newRow("separable-threshold-0-sharpens-every-difference") << true << 0.0f << 2;
        QTest::newRow("2d-threshold-0-sharpens-every-difference") << false << 0.0f << 1;
        // A reach of -1 means that no pixel may change, as a distance is at least 0. The impulse
        // differs from its blur by less than 0.5, so a threshold of 1 blocks everything.
        QTest::newRow("separable-high-threshold-changes-nothing") << true << 1.0f << -1;
        QTest::newRow("2d-high-threshold-changes-nothing") << false << 1.0f << -1;
    }
    void unsharpMask()
    {
        QFETCH(bool, separable);
        QFETCH(float, threshold);
        QFETCH(int, reach);
        const float amount = 0.5f;
        FhImageSPtr source = impulse(9, 0.5f, 1.0f);
        FhImageSPtr destination = makeFlat(9, 9, 4, FhColorF());
        if (separable)
            FhImageFilters::unsharpMask(*source, destination, amount, 1.0f, threshold);
        else
            FhImageFilters::unsharpMask2D(*source, destination, amount, 1.0f, threshold);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const int distance = std::max(std::abs(x - 4), std::abs(y - 4));
                const float original = source->pixelF(x, y).r;
                // Compared exactly on purpose. Even the corner (6, 6) of the separable kernel
                // moves by 0.5 x 0.0066^2 x 0.5, about 1e-5, which a float near 0.5 can still
                // show.
                QCOMPARE(destination->pixelF(x, y).r != original, distance <= reach);
                QCOMPARE(destination->pixelF(x, y).a, 1.0f);
            }
        if (separable && reach >= 0) {
            // o + (o - b) amount with b the separable blur of the impulse.
            const std::vector<float> w = unsharpWeightsRadius1();
            // The separable weight of the centre is w[2] squared, 0.358, so the blur is 0.679 and
            // the sharpened peak 1 + 0.321 x 0.5 = 1.161. Float images must keep this value above
            // 1.
            const float centreBlur = 0.5f + 0.5f * w[2] * w[2];
            QVERIFY(std::fabs(destination->pixelF(4, 4).r - (1.0f + (1.0f - centreBlur) * amount)) < 1e-5f);
            // Two columns aside the weight is w[2] w[0] = 0.004. The blur is a little brighter
            // than the background, so the result falls slightly below 0.5.
            const float sideBlur = 0.5f + 0.5f * w[2] * w[0];
            QVERIFY(std::fabs(destination->pixelF(6, 4).r - (0.5f + (0.5f - sideBlur) * amount)) < 1e-6f);
        }
    }

    void unsharpMaskLeavesAUniformImage()
    {
        FhImageSPtr source = makeFlat(40, 30, 1, FhColorF(0.3f, 0.6f, 0.2f, 1));
        FhImageSPtr destination = makeFlat(40, 30, 1, FhColorF());
        // With threshold 0 even a tiny difference is sharpened, and the amount of 2 doubles it, so
        // weights that do not add up to 1 would show here.
        FhImageFilters::unsharpMask(*source, destination, 2.0f, 3.0f, 0.0f);
        QCOMPARE(maxDifference(source.data(), destination.data()), 0.0);
    }

    // Filters walk tiled images with tile locks; across tile edges the result
    // must be that of the same picture in memory.
    void tiledMatchesFlat_data()
    {
        // The name selects the branch in the test below. Its last branch takes every name not
        // listed before it, so a new row needs its own branch or it will run levels.
        QTest::addColumn<QString>("operation");
        QTest::newRow("gaussian-blur") << "gaussian";
        QTest::newRow("box-blur") << "box";
        QTest::newRow("sharpen") << "sharpen";
        QTest::newRow("unsharp-mask-threaded") << "unsharp";
        QTest::newRow("unsharp-mask-2d") << "unsharp2d";
        QTest::newRow("levels") << "levels";
    }
    void tiledMatchesFlat()
    {
        QFETCH(QString, operation);
        const int w = 530, h = 520;
        FhImageSPtr flat = makeImage(w, h, 1, noisePixel);
        // Both pictures are filled from the same position hash, so their pixels correspond without
        // copying.
        FhImageSPtr tiled = makeImage(w, h, 1, noisePixel, true);
        FhImageSPtr flatOut = makeFlat(w, h, 1, FhColorF());
        FhImageSPtr tiledOut(new FhTiledImage);
        tiledOut->create(w, h, 1, FhColorF());
        const float balance[3] = {1, 1, 1};
        // Pass 0 runs the filter on the flat pair and pass 1 the same filter with the same
        // arguments on the tiled pair.
        for (int pass = 0; pass < 2; ++pass) {
            FhImageSPtr in = pass == 0 ? flat : tiled;
            FhImageSPtr out = pass == 0 ? flatOut : tiledOut;
            if (operation == "gaussian")
                FhImageFilters::gaussianBlur(*in, out, 2.0f, FhProgressSPtr());
            else if (operation == "box")
                FhImageFilters::gaussianBlurBox(*in, 9, FhProgressSPtr());
            else if (operation == "sharpen")
                FhImageFilters::sharpen(*in, out, 0.7f);
            else if (operation == "unsharp")
                FhImageFilters::unsharpMask(*in, out, 0.8f, 2.0f, 0.0f);
            else if (operation == "unsharp2d")
                FhImageFilters::unsharpMask2D(*in, out, 0.8f, 2.0f, 0.0f);
            else
                FhImageFilters::levels(*in, out, 20, 1.3f, 240, balance);
        }
        // The box blur has no destination, so its results are in the inputs; the two outputs are
        // still black and would compare as equal.
        if (operation == "box") {
            flatOut = flat;
            tiledOut = tiled;
        }
        // The tiled store rounds with its own gamma constant: at most one step apart.
        QVERIFY(maxDifference(flatOut.data(), tiledOut.data()) <= 1.0);
        // Guards against a filter that writes nothing: two black results would agree perfectly, so
        // the output must also differ from black by more than ten steps.
        QVERIFY(maxDifference(flatOut.data(), makeFlat(w, h, 1, FhColorF()).data()) > 10.0);
    }

    // ---- levels -------------------------------------------------------------
    void levels_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("black");
        QTest::addColumn<float>("gamma");
        QTest::addColumn<QList<float>>("balance");
        QTest::addColumn<QList<int>>("in");  // red values, 8-bit scale
        // The marker -1 stands for the prefilled destination colour, not for the source value.
        QTest::addColumn<QList<int>>("out"); // expected red, or -1 for "unchanged"
        QTest::addColumn<int>("greenOut");   // green of in[0] = 200
        QTest::newRow("identity-8-bit") << 1 << 0 << 1.0f << QList<float>{1, 1, 1} << QList<int>{0, 1, 128, 255}
                                        << QList<int>{0, 1, 128, 255} << 200;
        QTest::newRow("identity-16-bit") << 2 << 0 << 1.0f << QList<float>{1, 1, 1}
                                         << QList<int>{0, 1, 128, 255} << QList<int>{0, 1, 128, 255} << 200;
        // Red has a balance of 1 and still drops from 64 to 43, so the factor of one channel
        // influences the others.
        QTest::newRow("zero-balance-turns-channel-black")
            << 1 << 0 << 1.0f << QList<float>{1, 0, 1} << QList<int>{64} << QList<int>{43} << 0;
        // The curve is the power 1 / gamma: the square root of 64 / 256 is 0.5, or 128, and that
        // of 200 / 256 is 0.884, or 226.
        QTest::newRow("gamma-2-lifts-the-quarter") << 1 << 0 << 2.0f << QList<float>{1, 1, 1} << QList<int>{64}
                                                  << QList<int>{128} << 226;
        // Black 64 stretches 64 .. 256 over the whole range.
        QTest::newRow("black-point-stretches") << 1 << 64 << 1.0f << QList<float>{1, 1, 1}
                                               << QList<int>{32, 64, 160, 255} << QList<int>{0, 0, 128, 255} << 181;
        QTest::newRow("float-unchanged") << 4 << 0 << 1.0f << QList<float>{1, 1, 1} << QList<int>{64}
                                         << QList<int>{-1} << -1;
    }
    void levels()
    {
        QFETCH(int, depth);
        QFETCH(int, black);
        QFETCH(float, gamma);
        QFETCH(QList<float>, balance);
        QFETCH(QList<int>, in);
        QFETCH(QList<int>, out);
        QFETCH(int, greenOut);
        const int n = int(in.size());
        FhImageSPtr source = makeImage(n, 1, depth, [&](int x, int) {
            // Table values are divided by 256, the scale that the results are multiplied by again
            // below. Alpha 77 is unlike any other channel, so a mix-up would be noticed.
            return FhColorF(in[x] / 256.0f, 200 / 256.0f, 0, 77 / 256.0f);
        });
        const FhColorF marker(0.25f, 0.5f, 0.75f, 1);
        FhImageSPtr destination = makeFlat(n, 1, depth, marker);
        const float b[3] = {balance[0], balance[1], balance[2]};
        // White is 256 and not 255, so black 0 with gamma 1 is an exact identity.
        FhImageFilters::levels(*source, destination, black, gamma, 256, b);
        const double scale = depth == 2 ? 65536.0 : 256.0;
        for (int x = 0; x < n; ++x) {
            const FhColorF c = destination->pixelF(x, 0);
            if (out[x] < 0) {
                // Float images are left alone by levels: the destination keeps the marker and does
                // not receive a copy of the source.
                QCOMPARE(c, marker);
                continue;
            }
            // With black 64, red 160 becomes (160 - 64) / (256 - 64) = 0.5, or 128, green 200
            // becomes 181, and 32 lies below black and gives 0.
            QCOMPARE(int(std::lround(c.r * 256.0)), out[x]);
            QCOMPARE(c.a, source->pixelF(x, 0).a); // alpha is kept
            if (x == 0)
                QCOMPARE(int(std::lround(c.g * 256.0)), greenOut);
            // Rounding to 8-bit steps would hide a loss of the low byte, so 16-bit results must
            // also be within one 16-bit step: 128 has to come out as 32768.
            if (depth == 2 && out[x] > 0)
                QVERIFY(std::fabs(c.r * scale - out[x] * 256.0) < 1.0);
        }
    }

    // ---- histogram ------------------------------------------------------------
    void histogram_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<float>>("pixel");
        QTest::addColumn<QList<int>>("bins");
        // The bin is the upper byte of the stored value: 0x1234 counts in bin 0x12.
        QTest::newRow("16-bit-high-byte")
            << 2 << QList<float>{0x1234 / 65536.0f, 0, 0xFFFF / 65536.0f, 0xFFFF / 65536.0f}
            << QList<int>{0x12, 0, 255, 255};
        QTest::newRow("8-bit-values") << 1 << QList<float>{10 / 256.0f, 0, 1, 128 / 256.0f}
                                      << QList<int>{10, 0, 255, 128};
        // Linear 0.5 lands in bin 186, as 0.5 to the power 1 / 2.2 is about 0.73. Values outside 0
        // .. 1 count in the first or last bin and must not index outside their channel's part of
        // the array.
        QTest::newRow("float-gamma-encoded-and-limited") << 4 << QList<float>{0.5f, -0.2f, 2.0f, 0.0f}
                                                         << QList<int>{186, 0, 255, 0};
    }
    void histogram()
    {
        QFETCH(int, depth);
        QFETCH(QList<float>, pixel);
        QFETCH(QList<int>, bins);
        // All six pixels are equal, so each channel must put its whole count into a single bin.
        FhImage image(3, 2, depth, FhColorF());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                float *p = nullptr;
                if (depth == 4) {
                    p = reinterpret_cast<float *>(image.pixelPointer(x, y, true));
                    for (int c = 0; c < 4; ++c)
                        p[c] = pixel[c]; // raw, so negatives reach the histogram
                } else {
                    image.setPixelF(x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
                }
            }
        // Four channels of 256 bins, one after the other. The array is not cleared here, so
        // histogram has to set every bin itself before it counts.
        int counts[1024];
        image.histogram(counts);
        for (int c = 0; c < 4; ++c) {
            int total = 0;
            for (int v = 0; v < 256; ++v)
                total += counts[c * 256 + v];
            // The total over all bins shows that no pixel was lost or counted twice; the next
            // check then fixes the bin.
            QCOMPARE(total, 6);
            QCOMPARE(counts[c * 256 + bins[c]], 6);
        }
    }
};

QTEST_GUILESS_MAIN(tst_FhImageFilters)
#include "tst_fhimagefilters.moc"
