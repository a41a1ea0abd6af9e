/*
 * Checks the circular cover and the circle mask of an image against numbers worked out by hand.
 * buildCoverRings samples the rim of a patch into rings of falling length, and circularCover fills
 * every pixel inside the ellipse with a weighted sum over part of one ring. The first tests pin
 * the rings, later ones use them as input to predict cover pixels, so a ring failure should be
 * looked at first. The swap file is set up once, before the tests that create tiled images.
 */
#include "coverring.h"
#include "filterfixtures.h"
#include "fhimage.h"
#include "fhtilecache.h"

#include <QtTest>
#include <cmath>

using namespace FilterFixtures;

namespace {
// Left half red, right half blue, opaque.
FhImageSPtr halves(int width, int height, int depth = 4)
{
    // The split uses integer division: with width 128, columns 0 to 63 are red and 64 to 127 blue.
    return makeImage(width, height, depth, [=](int x, int) {
        return x < width / 2 ? FhColorF(1, 0, 0, 1) : FhColorF(0, 0, 1, 1);
    });
}
} // namespace

class tst_FhImageCircularCover : public QObject
{
    Q_OBJECT
private:
    // Holds the tile swap file. The directory is removed when the test object is destroyed, so it
    // has to be a member and not a local of initTestCase.
    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this once before the first test; if a check fails here, the tests are not run.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    void ringCounts_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("counts");
        // The first count is pi times (width + height), rounded down: 3.14159 x 1024 = 3216.99
        // gives 3216. Each further ring has half the samples, rounded up (201 gives 101), and the
        // first count below 20 is the last.
        QTest::newRow("512-square-halves-down-to-13")
            << QSize(512, 512) << QList<int>{3216, 1608, 804, 402, 201, 101, 51, 26, 13};
        QTest::newRow("small-patch-stops-below-20") << QSize(4, 3) << QList<int>{21, 11};
        // pi x 5 = 15.7 gives 15, which is already below 20, so nothing is halved.
        QTest::newRow("tiny-patch-single-ring") << QSize(3, 2) << QList<int>{15};
    }
    void ringCounts()
    {
        QFETCH(QSize, size);
        QFETCH(QList<int>, counts);
        FhImageSPtr image = makeFlat(size.width(), size.height(), 1, FhColorF(0.5f, 0.5f, 0.5f, 1));
        const std::vector<CoverRing> rings = buildCoverRings(image.data());
        QList<int> seen;
        for (const CoverRing &r : rings) {
            seen << r.count;
            // Users of a ring wrap their index with count, so it must equal the number of stored
            // samples.
            QCOMPARE(int(r.samples.size()), r.count);
        }
        QCOMPARE(seen, counts);
    }

    void ringSamplesStartAtTheTopAndPairByAlpha()
    {
        // Top rim opaque green, the rest of the rim transparent white.
        FhImageSPtr image = makeImage(40, 40, 4, [](int, int y) {
            return y == 0 ? FhColorF(0, 1, 0, 1) : FhColorF(1, 1, 1, 0);
        });
        const std::vector<CoverRing> rings = buildCoverRings(image.data());
        // pi x 80 = 251.3. The odd count is needed for the last check of this test, where a sample
        // is left without a partner.
        QCOMPARE(rings[0].count, 251);
        QCOMPARE(rings[0].samples[0], FhColorF(0, 1, 0, 1));
        // Transparent samples keep their colour in ring 0 but weigh nothing
        // when rings are halved: coarse samples made only of them are black.
        const FhColorF bottom = rings[0].samples[125];
        // Sample 125 of 251 lies half way round from the top, at the bottom of the rim.
        QCOMPARE(bottom, FhColorF(1, 1, 1, 0));
        // Sample k of a halved ring is made of samples 2k and 2k + 1 of the ring before, here 124
        // and 125, both transparent.
        const FhColorF coarse = rings[1].samples[62];
        QCOMPARE(coarse, FhColorF(0, 0, 0, 0));
        // The two top samples are both opaque green: their pair is green.
        QCOMPARE(rings[1].samples[0], FhColorF(0, 1, 0, 1));
        // The odd ring 0 repeats its last sample, which then pairs with itself.
        QCOMPARE(rings[1].count, 126);
        // Sample 250 is the neighbour of sample 0 and still lies in the green top row. With an
        // opaque sample the pair equals its single source; a transparent one would turn black.
        QCOMPARE(rings[1].samples[125], rings[0].samples[250]);
    }

    void coverOfAUniformPatch()
    {
        FhImageSPtr source = makeFlat(64, 64, 4, FhColorF(0.3f, 0.5f, 0.7f, 1));
        // The destination starts empty, so the size and depth checked below must come from
        // circularCover itself.
        FhImageSPtr destination(new FhImage);
        FhProgressSPtr sink(new FhProgress);
        source->circularCover(destination, sink);
        QCOMPARE(destination->width(), 64);
        QCOMPARE(destination->bytesPerChannel(), 4);
        // Progress is counted in rows, and the value has to arrive at the maximum when the work is
        // done.
        QCOMPARE(sink->maximum(), 64);
        QCOMPARE(sink->value(), 64);
        // Inside the fade ring: the rim colour, opaque.
        for (const QPoint p : {QPoint(32, 32), QPoint(10, 30), QPoint(40, 50)}) {
            const FhColorF c = destination->pixelF(p.x(), p.y());
            QVERIFY2(std::fabs(c.r - 0.3f) < 1e-5f && std::fabs(c.b - 0.7f) < 1e-5f, qPrintable(QString::number(c.r)));
            QCOMPARE(c.a, 1.0f);
        }
        // Outside the ellipse: transparent black.
        QCOMPARE(destination->pixelF(0, 0), FhColorF());
        QCOMPARE(destination->pixelF(63, 63), FhColorF());
        // Near the rim the alpha fades out.
        const float rim = destination->pixelF(63, 32).a;
        QVERIFY(rim > 0.0f && rim < 1.0f);
    }

    void coverFollowsTheRimDirection()
    {
        FhImageSPtr source = halves(128, 128);
        FhImageSPtr destination(new FhImage);
        source->circularCover(destination, FhProgressSPtr());
        // Close to the rim a pixel takes the few rim samples in its direction.
        const FhColorF left = destination->pixelF(5, 64);
        const FhColorF right = destination->pixelF(122, 64);
        QVERIFY(left.r > 0.99f && left.b < 0.01f);
        QVERIFY(right.b > 0.99f && right.r < 0.01f);
        // The centre is the mean of the whole rim: as much red as blue.
        const FhColorF centre = destination->pixelF(64, 64);
        QVERIFY(std::fabs(centre.r - centre.b) < 0.02f);
        QVERIFY(centre.r > 0.4f && centre.r < 0.6f);
    }

    void centreOf512PatchIsTheMeanOfTheRim()
    {
        FhImageSPtr source = makeImage(512, 512, 4, [](int x, int y) {
            return FhColorF(noise(x, y, 0), noise(x, y, 1), noise(x, y, 2), 1);
        });
        FhImageSPtr destination(new FhImage);
        source->circularCover(destination, FhProgressSPtr());
        const std::vector<CoverRing> rings = buildCoverRings(source.data());
        // At the centre the window covers a whole ring, and rings are skipped while it has more
        // than 200 taps. The ring of 201 is still too long, so ring 5 with 101 samples is used.
        QCOMPARE(rings[5].count, 101);
        double r = 0, g = 0;
        for (const FhColorF &c : rings[5].samples)
            r += c.r, g += c.g;
        // At distance 0 the tent is flat and all taps weigh the same, so a plain mean is the
        // expected value.
        const FhColorF centre = destination->pixelF(256, 256);
        QVERIFY(std::fabs(centre.r - r / 101) < 1e-4);
        QVERIFY(std::fabs(centre.g - g / 101) < 1e-4);
    }

    // Each pixel against the tap sum written out: ring choice, window start
    // and tent weights.
    void coverMatchesTheTapSum_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("square-patch") << QSize(300, 300);
        // Unequal sides make cx and cy differ, which shows whether each axis is normalised by its
        // own half size.
        QTest::newRow("wide-patch") << QSize(260, 140);
        QTest::newRow("tiny-patch-single-short-ring") << QSize(9, 7);
    }
    void coverMatchesTheTapSum()
    {
        QFETCH(QSize, size);
        const int w = size.width(), h = size.height();
        FhImageSPtr source = makeImage(w, h, 4, [](int x, int y) {
            // Alpha varies between 0.5 and 1, so the halved rings hold alpha-weighted colours.
            return FhColorF(noise(x, y, 0), noise(x, y, 1), noise(x, y, 2), 0.5f + 0.5f * noise(x, y, 3));
        });
        FhImageSPtr destination(new FhImage);
        source->circularCover(destination, FhProgressSPtr());
        // The expected sum reads the same rings as the filter, so this test covers the choice and
        // weighting of taps, not the sampling of the rim.
        const std::vector<CoverRing> rings = buildCoverRings(source.data());
        const int cx = w / 2, cy = h / 2;
        int checked = 0;
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 5) {
                const double nx = double(x - cx) / cx, ny = double(y - cy) / cy;
                const double r = std::sqrt(nx * nx + ny * ny);
                if (r >= 1.0)
                    continue;
                const double d = std::pow(1.0 - r, 4.0);
                size_t ring = 0;
                int count = rings[0].count;
                // The tap count is a multiple of three and grows towards the centre. For pixel (5,
                // 3) of the 9 x 7 patch, r = 0.25, d = 0.316 and count = 50, so n = 3 x
                // floor(16.8) = 48.
                int n = int(3 * std::floor(count * d + 1));
                while (n > 200 && ring + 1 < rings.size()) {
                    count = rings[++ring].count;
                    // The limit to one full turn applies from ring 1 on. In ring 0 a short ring
                    // may be passed more than once, which the wrapped index below allows.
                    n = std::min(int(3 * std::floor(count * d + 1)), count);
                }
                const double pos = std::atan2(ny, nx) / (2 * M_PI) * count;
                const double q = std::floor(pos), f = pos - q;
                n = std::max(n, 2);
                // Angle 0 points right but sample 0 is at the top, hence the quarter turn count /
                // 4. Adding count and taking the remainder again keeps s in 0 .. count - 1 even if
                // the first remainder is negative. With count 50, n 48 and q 0, s is 40.
                const int s = (((count - n / 2 + int(count / 4 + 1 + q) + 1) % count) + count) % count;
                double sum = 0, weights = 0;
                for (int k = 0; k < n; ++k) {
                    // The fraction f moves the tent smoothly between samples. The subtracted part
                    // is at most 2/3, so each weight stays above 0.43 and the division by weights
                    // is defined.
                    const double wk = 1.1 - std::fabs((k + 1 - f - n / 2.0) * (2.0 / 3.0) * std::pow(r, 0.25) / (n / 2.0));
                    sum += wk * rings[ring].samples[size_t((s + k) % count)].g;
                    weights += wk;
                }
                const float got = destination->pixelF(x, y).g;
                if (std::fabs(got - sum / weights) > 1e-5)
                    QFAIL(qPrintable(QString("pixel %1,%2: %3 vs %4").arg(x).arg(y).arg(got).arg(sum / weights)));
                ++checked;
            }
        }
        // Fails if the coarse grid misses the ellipse. In the 9 x 7 patch the steps of 5 and 3
        // reach just one inner pixel, (5, 3).
        QVERIFY(checked > 0);
    }

    void coverCancelKeepsLaterRows()
    {
        FhImageSPtr source = makeFlat(32, 32, 1, FhColorF(1, 1, 1, 1));
        // Size and depth already match the source, so rows that are not reached can keep their
        // green.
        FhImageSPtr destination = makeFlat(32, 32, 1, FhColorF(0, 1, 0, 1));
        FhProgressSPtr sink(new FhProgress);
        sink->setCanceled(true);
        source->circularCover(destination, sink);
        // The cancel flag is set before the start, yet one row is completed. Its corner lies
        // outside the ellipse and turns from green to transparent black.
        QCOMPARE(destination->pixelArgb(0, 0), 0u); // row 0 was written
        QCOMPARE(destination->pixelArgb(16, 16), 0xff00ff00u);
    }

    void tiledCoverMatchesFlat()
    {
        FhImageSPtr flat = halves(600, 560, 1);
        FhImageSPtr tiled(new FhTiledImage);
        tiled->create(600, 560, 1, FhColorF());
        for (int y = 0; y < 560; ++y)
            for (int x = 0; x < 600; ++x) {
                // Copied from the flat image and not computed again, so both covers start from the
                // same stored values.
                const FhColorF c = flat->pixelF(x, y);
                tiled->setPixelF(x, y, c.r, c.g, c.b, c.a);
            }
        FhImageSPtr flatOut(new FhImage);
        FhImageSPtr tiledOut(new FhTiledImage);
        tiledOut->create(600, 560, 1, FhColorF());
        flat->circularCover(flatOut, FhProgressSPtr());
        tiled->circularCover(tiledOut, FhProgressSPtr());
        // maxDifference counts in 8-bit steps here, so one step of rounding is allowed.
        QVERIFY(maxDifference(flatOut.data(), tiledOut.data()) <= 1.0);
    }

    // ---- circle mask ------------------------------------------------------------
    void maskCircle_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<float>("alpha");
        QTest::addColumn<bool>("colourKept");
        // 200 x 100, edge 10: cx 100, cy 50, fade from o = 0.8515.
        const float o = std::sqrt((0.8f * 0.8f + 0.9f * 0.9f) / 2.0f);
        QTest::newRow("corner-transparent-black") << QPoint(0, 0) << 0.0f << false;
        QTest::newRow("centre-unchanged") << QPoint(100, 50) << 0.6f << true;
        // The fade starts at o, the root mean square of the two inner half axes 40 / 50 and 90 /
        // 100. This pixel is at 80 / 100 = 0.8, below 0.8515.
        QTest::newRow("inside-fade-start-unchanged") << QPoint(100 + 80, 50) << 0.6f << true;
        const float r = 0.95f; // pixel (195, 50)
        // The expected alpha is 1 - 0.0985 / 0.1485 = 0.337. Scaling the old alpha of 0.6 would
        // give 0.202, so the row tells replacing from multiplying.
        QTest::newRow("in-the-fade-alpha-replaced") << QPoint(195, 50) << 1.0f - (r - o) / (1.0f - o) << true;
        // The distance is exactly 1, which already counts as outside: the colour is cleared as
        // well.
        QTest::newRow("on-the-rim-transparent") << QPoint(100, 0) << 0.0f << false;
    }
    void maskCircle()
    {
        QFETCH(QPoint, pixel);
        QFETCH(float, alpha);
        QFETCH(bool, colourKept);
        for (bool tiled : {false, true}) {
            // maskCircle works in place, so each round needs a fresh image.
            FhImageSPtr image = makeImage(
                200, 100, 4, [](int, int) { return FhColorF(0.2f, 0.4f, 0.8f, 0.6f); }, tiled);
            image->maskCircle(10.0f);
            const FhColorF c = image->pixelF(pixel.x(), pixel.y());
            QVERIFY2(std::fabs(c.a - alpha) < 1e-5f, qPrintable(QString("%1 vs %2").arg(c.a).arg(alpha)));
            QCOMPARE(c.r, colourKept ? 0.2f : 0.0f);
            QCOMPARE(c.b, colourKept ? 0.8f : 0.0f);
        }
    }
};

QTEST_GUILESS_MAIN(tst_FhImageCircularCover)
#include "tst_fhimagecircularcover.moc"
