/*
 * Checks the scalers against hand-worked pixels and against each other. FhImageScaler::scaled
 * samples pixel by pixel, scaleImage and scaledSingleThread work in two passes, and fastScaled
 * picks nearest pixels. Small float rows give results that can be traced by hand, while pattern
 * fills larger images on which the pooled, single-threaded, flat and tiled paths must agree
 * exactly. The current filter and the settings are shared by the whole process, so init clears the
 * settings before each test, and a test that needs a certain filter sets it itself.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagescaler.h"
#include "resamplingfilter.h"
#include "fhtiledimage.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

namespace {
using CodecTestSupport::CancelAt;

// A float image of one row with the given grey values, opaque.
FhImageSPtr floatRow(const QList<float> &values)
{
    FhImageSPtr image(new FhImage(int(values.size()), 1, 4, FhColorF(0, 0, 0, 1)));
    // The cast holds because the image is made with 4 bytes per channel. Each pixel is then four
    // floats, so pixel i starts at p[i * 4].
    auto *p = reinterpret_cast<float *>(image->scanLine(0));
    for (int i = 0; i < values.size(); ++i) {
        p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = values[i];
        p[i * 4 + 3] = 1;
    }
    return image;
}

// Returns the first channel of row 0 and reads it as floats, so it suits only images of 4 bytes
// per channel. For the rows made by floatRow one channel is enough, as all three colours are
// equal.
QList<float> greys(FhImage *image)
{
    QList<float> out;
    for (int x = 0; x < image->width(); ++x)
        out << reinterpret_cast<const float *>(image->pixelPointer(x, 0))[0];
    return out;
}

// Fills the image in place and returns the same pointer, so a call can wrap the construction. Red
// depends on x, green on y and blue on both, so swapped axes or shifted rows change the result.
// Each row's tiles are locked while its pixels are set and released afterwards, which keeps the
// loop fit for tiled images too.
FhImageSPtr pattern(FhImageSPtr image, float alpha = 1.0f)
{
    for (int y = 0; y < image->height(); ++y) {
        image->lockRowTiles(y);
        for (int x = 0; x < image->width(); ++x)
            image->setPixelF(x, y, float((x * 7) % 256) / 256.0f, float((y * 3) % 256) / 256.0f,
                             float(((x ^ y) * 5) % 256) / 256.0f, alpha);
        image->releaseRowTiles(y);
    }
    return image;
}

void setFilter(int id)
{
    setCurrentResamplingFilter(id);
}

// The tolerance is absolute and far below one 8-bit step, which is about 0.0039.
bool near(float a, float b)
{
    return std::fabs(a - b) < 1e-5f;
}
} // namespace

class TestFhImageScaler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // QSettings() finds its store by these two names, so they must be set before init clears
        // it for the first time. Names of the test's own keep that clearing away from other
        // programs' settings.
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_imagescaler"));
    }
    // QtTest calls this before every test and again before every data row, so nothing stored by
    // one row is left for the next.
    void init() { QSettings().clear(); }

    void reductionFactor_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("factor");
        // The factor is the whole part of source / destination, but at least 1: 3000 / 2000 = 1.5
        // gives 1, 5999 / 2000 = 2.9995 still gives 2, and 100 / 400 = 0.25 is raised to 1.
        QTest::newRow("3000-to-2000-uses-1") << 3000 << 2000 << 1;
        QTest::newRow("6000-to-2000-uses-3") << 6000 << 2000 << 3;
        QTest::newRow("5999-to-2000-uses-2") << 5999 << 2000 << 2;
        QTest::newRow("enlarging-uses-1") << 100 << 400 << 1;
    }

    void reductionFactor()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(int, factor);
        QCOMPARE(FhImageScaler::reductionFactor(source, destination), factor);
        // The taps widen with the factor and their weights sum to one.
        ResamplingKernel kernel = nullptr;
        float support = 0;
        resamplingFilter(12, &kernel, &support);
        // The kernel's reach grows with the factor, so at factor 3 it spans three times as many
        // source rows. Without that, a strong reduction would skip rows.
        const int radius = int(std::floor(support * factor));
        const FhImageScaler::Taps taps =
            FhImageScaler::verticalTaps(destination / 2, source, destination, radius, factor, kernel, support);
        // A window reaching radius to both sides of a centre between rows needs no more than 2 *
        // radius + 2 taps. The lower bound below asks for at least 6 at factor 3.
        QVERIFY(int(taps.weights.size()) <= 2 * radius + 2);
        QVERIFY(int(taps.weights.size()) >= 2 * factor);
        float sum = 0;
        for (float w : taps.weights)
            sum += w;
        QVERIFY(near(sum, 1.0f));
        // Weights of zero at the ends must be trimmed, since they would cost the reading of a
        // source row that adds nothing.
        QVERIFY(taps.weights.front() != 0.0f && taps.weights.back() != 0.0f);
    }

    void fastScaledTakesNearestPixels()
    {
        FhImageSPtr source(new FhImage(4, 4, 1, FhColorF(0, 0, 0, 1)));
        // The value tells the position: column 2 of row 2 holds 220. Halving takes every second
        // column and row, which gives 0, 20, 200 and 220. Row 3 passes 255 and wraps, but none of
        // its pixels is picked.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                source->pixelPointer(x, y)[0] = uchar(x * 10 + y * 100);
        FhImage destination;
        QVERIFY(FhImageScaler::fastScaled(&destination, source, FhProgressSPtr(), 2, 2));
        QCOMPARE(int(destination.pixelPointer(0, 0)[0]), 0);
        QCOMPARE(int(destination.pixelPointer(1, 0)[0]), 20);
        QCOMPARE(int(destination.pixelPointer(0, 1)[0]), 200);
        QCOMPARE(int(destination.pixelPointer(1, 1)[0]), 220);
    }

    void destinationSize_data()
    {
        QTest::addColumn<QSize>("existing");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QSize>("result");
        // A width of 0 means keeping the destination's own size, so the 99 is ignored and the
        // result stays 3 x 2.
        QTest::newRow("width-0-keeps-the-size") << QSize(3, 2) << QSize(0, 99) << true << QSize(3, 2);
        QTest::newRow("width-0-needs-a-size") << QSize() << QSize(0, 5) << false << QSize(0, 0);
        // The call fails, yet the destination already reports a width of 5, so a caller cannot
        // count on its old size after this failure.
        QTest::newRow("zero-height-result-fails") << QSize() << QSize(5, 0) << false << QSize(5, 0);
        QTest::newRow("new-size") << QSize(3, 2) << QSize(6, 4) << true << QSize(6, 4);
    }

    void destinationSize()
    {
        QFETCH(QSize, existing);
        QFETCH(QSize, requested);
        QFETCH(bool, ok);
        QFETCH(QSize, result);
        FhImageSPtr source = floatRow({0.2f, 0.4f, 0.6f, 0.8f});
        FhImage destination;
        // A default QSize is -1 x -1 and so not valid. Those rows leave the destination without
        // any size, which is the state they test.
        if (existing.isValid())
            destination.create(existing.width(), existing.height(), 4, FhColorF(0, 0, 0, 0));
        QCOMPARE(FhImageScaler::scaled(&destination, source, FhProgressSPtr(), unsigned(requested.width()),
                                       unsigned(requested.height())),
                 ok);
        QCOMPARE(QSize(destination.width(), destination.height()), result);
    }

    // The per-pixel sampler maps destination columns without a half-pixel
    // offset, the two-pass scalers map pixel centres.
    void pixelMapping_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QList<float>>("source");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<float>>("perPixel");
        QTest::addColumn<QList<float>>("twoPass");
        // With the box filter each result is the mean of two source pixels: (0 + 1) / 2 = 0.5 and
        // (0 + 0) / 2 = 0. Both ways of mapping agree in this case.
        QTest::newRow("halving-centres-on-the-middle-of-two-pixels")
            << 1 << QList<float>{0, 1, 0, 0} << 2 << QList<float>{0.5f, 0} << QList<float>{0.5f, 0};
        // The box at equal sizes used to leave the two-pass result black.
        QTest::newRow("box-filter-at-equal-sizes-keeps-the-picture")
            << 1 << QList<float>{0.25f, 1, 0} << 3 << QList<float>{0.25f, 1, 0} << QList<float>{0.25f, 1, 0};
        // Per pixel, column x falls between x and x + 1, giving (0 + 1) / 2, (1 + 0) / 2 and, with
        // the last pixel repeated at the edge, 0. The two-pass scalers hit each pixel's centre, so
        // the row comes back unchanged.
        QTest::newRow("equal-sizes-blend-x-and-x+1-per-pixel-only")
            << 2 << QList<float>{0, 1, 0} << 3 << QList<float>{0.5f, 0.5f, 0} << QList<float>{0, 1, 0};
    }

    void pixelMapping()
    {
        QFETCH(int, filter);
        QFETCH(QList<float>, source);
        QFETCH(int, width);
        QFETCH(QList<float>, perPixel);
        QFETCH(QList<float>, twoPass);
        setFilter(filter);
        FhImageSPtr src = floatRow(source);
        FhImage a;
        // The destination starts empty and greys reads floats from it, so this also relies on
        // scaled giving it the source's depth.
        QVERIFY(FhImageScaler::scaled(&a, src, FhProgressSPtr(), unsigned(width), 1));
        // Unlike the one above, this destination is created first, because scaleImage writes in
        // the depth it finds there. The 1 x 1 size is only a placeholder and is replaced.
        FhImage b(1, 1, 4, FhColorF(0, 0, 0, 0));
        QVERIFY(FhImageScaler::scaleImage(&b, src, FhProgressSPtr(), unsigned(width), 1));
        FhImage c(1, 1, 4, FhColorF(0, 0, 0, 0));
        QVERIFY(FhImageScaler::scaledSingleThread(&c, src, FhProgressSPtr(), unsigned(width), 1));
        for (int i = 0; i < width; ++i) {
            QVERIFY2(near(greys(&a).at(i), perPixel.at(i)), qPrintable(QString::number(greys(&a).at(i))));
            QVERIFY2(near(greys(&b).at(i), twoPass.at(i)), qPrintable(QString::number(greys(&b).at(i))));
            QVERIFY(near(greys(&c).at(i), twoPass.at(i)));
        }
    }

    void linearLightReachesTheDestination_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<double>("stored");
        QTest::newRow("float-destination-gets-linear-values") << 4 << 0.5;
        // 0.5 raised to 1 / 2.2 is 0.7297, and times 255 that is 186.08, stored as 186. The sRGB
        // curve would give about 187.5 instead, so the two cannot be confused.
        QTest::newRow("8-bit-destination-gets-gamma-encoded-values") << 1 << 186.0;
    }

    void linearLightReachesTheDestination()
    {
        QFETCH(int, depth);
        QFETCH(double, stored);
        // All source pixels are equal, so any filter whose weights sum to one leaves 0.5. Only the
        // conversion on storing can then change the value.
        FhImageSPtr source = floatRow({0.5f, 0.5f, 0.5f, 0.5f});
        FhImage destination(1, 1, depth, FhColorF(0, 0, 0, 0));
        QVERIFY(FhImageScaler::scaleImage(&destination, source, FhProgressSPtr(), 2, 1));
        const uchar *p = destination.pixelPointer(1, 0);
        const double value = depth == 4 ? reinterpret_cast<const float *>(p)[0] : p[0];
        QVERIFY2(std::fabs(value - stored) < 1e-5, qPrintable(QString::number(value)));
    }

    void threadedAndSingleThreadAgree()
    {
        FhImageSPtr source = pattern(FhImageSPtr(new FhImage(300, 200, 1, FhColorF(0, 0, 0, 1))));
        // Any bytes will do as a profile here, since the test only asks that scaleImage carries
        // them over to the destination.
        source->setIccProfile(QByteArray("profile"));
        FhImage threaded(1, 1, 1, FhColorF(0, 0, 0, 0));
        FhImage single(1, 1, 1, FhColorF(0, 0, 0, 0));
        QVERIFY(FhImageScaler::scaleImage(&threaded, source, FhProgressSPtr(new FhProgress), 123, 77));
        QVERIFY(FhImageScaler::scaledSingleThread(&single, source, FhProgressSPtr(), 123, 77));
        QCOMPARE(threaded.iccProfile(), QByteArray("profile"));
        for (int y = 0; y < 77; ++y)
            for (int x = 0; x < 123; ++x)
                QCOMPARE(threaded.pixelArgb(x, y), single.pixelArgb(x, y));
    }

    // The per-pixel scaler on the calling thread alone gives the pool's pixels,
    // whichever job takes which rows; halving also shares the windows' weights.
    void scaledOnThisThreadAgrees_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("alpha");
        // 1030 / 700 and 600 / 333 are not whole, so the sampling position within a source pixel
        // shifts from one destination pixel to the next. The other rows divide by exactly 2 both
        // ways, so the position repeats and the weights can be shared.
        QTest::newRow("by-a-fraction") << QSize(700, 333) << 1.0f;
        QTest::newRow("halved") << QSize(515, 300) << 1.0f;
        QTest::newRow("halved-translucent") << QSize(515, 300) << 0.5f;
    }
    void scaledOnThisThreadAgrees()
    {
        QFETCH(QSize, size);
        QFETCH(float, alpha);
        FhImageSPtr source(new FhTiledImage);
        source->create(1030, 600, 1, FhColorF(0, 0, 0, alpha));
        pattern(source, alpha);
        FhTiledImage pooled;
        FhTiledImage here;
        QVERIFY(FhImageScaler::scaled(&pooled, source, FhProgressSPtr(), unsigned(size.width()),
                                      unsigned(size.height())));
        QVERIFY(here.scaledOnThisThread(source, unsigned(size.width()), unsigned(size.height())));
        QCOMPARE(here.width(), size.width());
        QCOMPARE(here.height(), size.height());
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(here.pixelArgb(x, y), pooled.pixelArgb(x, y));
    }

    // Rows of the source kept while one image is scaled are not taken for the
    // next scaling on the same thread, of the same image changed meanwhile: a
    // source of few rows, all of them kept by the first scaling.
    void aChangedSourceIsReadAgain()
    {
        FhImageSPtr source(new FhTiledImage);
        source->create(1030, 12, 1, FhColorF(0, 0, 0, 1));
        pattern(source);
        FhTiledImage first;
        QVERIFY(first.scaledOnThisThread(source, 515, 6));
        for (int y = 0; y < source->height(); ++y) {
            source->lockRowTiles(y);
            // Writes new colours into the same image object, so its address and size stay as they
            // were and cannot reveal that kept rows are out of date.
            for (int x = 0; x < source->width(); ++x)
                source->setPixelF(x, y, float((x * 3 + y) % 256) / 256.0f, 0.5f, 0.25f, 1.0f);
            source->releaseRowTiles(y);
        }
        FhTiledImage again;
        FhTiledImage pooled;
        QVERIFY(again.scaledOnThisThread(source, 515, 6));
        QVERIFY(FhImageScaler::scaled(&pooled, source, FhProgressSPtr(), 515, 6));
        // Makes sure the change is visible in the scaled picture. Around source row 6 green goes
        // from about 0.07 to 0.5, so an equal pixel here would mean that old rows were used again.
        QVERIFY(again.pixelArgb(100, 3) != first.pixelArgb(100, 3));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 515; ++x)
                QCOMPARE(again.pixelArgb(x, y), pooled.pixelArgb(x, y));
    }

    void tiledImagesScaleLikeFlatOnes()
    {
        FhImageSPtr flatSource = pattern(FhImageSPtr(new FhImage(1030, 600, 1, FhColorF(0, 0, 0, 1))));
        FhImageSPtr tiledSource(new FhTiledImage);
        tiledSource->create(1030, 600, 1, FhColorF(0, 0, 0, 1));
        pattern(tiledSource);
        // Both destinations are created with 1 byte per channel, so the two results are stored
        // alike and can be compared exactly.
        FhImage flat(1, 1, 1, FhColorF(0, 0, 0, 0));
        FhTiledImage tiled;
        tiled.create(1, 1, 1, FhColorF(0, 0, 0, 0));
        QVERIFY(FhImageScaler::scaleImage(&flat, flatSource, FhProgressSPtr(), 515, 300));
        QVERIFY(FhImageScaler::scaleImage(&tiled, tiledSource, FhProgressSPtr(), 515, 300));
        FhImage perPixelFlat;
        FhTiledImage perPixelTiled;
        QVERIFY(FhImageScaler::scaled(&perPixelFlat, flatSource, FhProgressSPtr(), 700, 333));
        QVERIFY(FhImageScaler::scaled(&perPixelTiled, tiledSource, FhProgressSPtr(), 700, 333));
        // The points cover the first and the last pixel and both sides of column 256; the list
        // after it does the same for column 512 in the per-pixel results.
        for (const QPoint &pt : {QPoint(0, 0), QPoint(255, 255), QPoint(256, 10), QPoint(514, 299)})
            QCOMPARE(tiled.pixelArgb(pt.x(), pt.y()), flat.pixelArgb(pt.x(), pt.y()));
        for (const QPoint &pt : {QPoint(0, 0), QPoint(511, 200), QPoint(512, 332), QPoint(699, 1)})
            QCOMPARE(perPixelTiled.pixelArgb(pt.x(), pt.y()), perPixelFlat.pixelArgb(pt.x(), pt.y()));
    }

    void cancelledSingleThreadLeavesTheDestination()
    {
        FhImageSPtr source = pattern(FhImageSPtr(new FhImage(64, 64, 1, FhColorF(0, 0, 0, 1))));
        FhImage destination(1, 1, 1, FhColorF(0, 0, 0, 0));
        QVERIFY(!FhImageScaler::scaledSingleThread(&destination, source, FhProgressSPtr(new CancelAt(1)), 32, 32));
        // 0 is transparent black, the colour the destination was created with. The source is
        // opaque, so any scaled pixel that got through would have full alpha and show up here.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(destination.pixelArgb(x, y), 0u);
    }

    void cancelledOperationsFail_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("scaled") << 0;
        QTest::newRow("scaleImage") << 1;
        QTest::newRow("fastScaled") << 2;
    }

    void cancelledOperationsFail()
    {
        QFETCH(int, operation);
        FhImageSPtr source = pattern(FhImageSPtr(new FhImage(64, 64, 1, FhColorF(0, 0, 0, 1))));
        FhImage destination(1, 1, 1, FhColorF(0, 0, 0, 0));
        FhProgressSPtr progress(new FhProgress);
        // Cancelled before the call, so each operation must notice it even on an image this small.
        // ok starts as true and has to be turned to false by the result.
        progress->setCanceled(true);
        bool ok = true;
        if (operation == 0)
            ok = FhImageScaler::scaled(&destination, source, progress, 32, 32);
        else if (operation == 1)
            ok = FhImageScaler::scaleImage(&destination, source, progress, 32, 32);
        else
            ok = FhImageScaler::fastScaled(&destination, source, progress, 32, 32);
        QVERIFY(!ok);
        // The same destination is used again without a cancelled progress, to show that a
        // broken-off run leaves it fit for another scaling.
        QVERIFY(FhImageScaler::scaled(&destination, source, FhProgressSPtr(), 16, 16));
    }
};

QTEST_GUILESS_MAIN(TestFhImageScaler)
#include "tst_fhimagescaler.moc"
