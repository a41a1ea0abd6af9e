/*
 * Checks how pixel values change on their way between FhImage or FhTiledImage and QImage, and what
 * ICC profiles do to them. Helpers build profile bytes with Little CMS and one-pixel float images;
 * the data-driven slots then pin gamma encoding, linear alpha, clamping, rounding, and palette and
 * premultiplied input. In colorTransform an empty profile on one side stands for the built-in
 * sRGB, while a garbage one must leave the image as it was.
 */
#include "fhimage.h"
#include "fhtiledimage.h"

#include <QtTest>
#include <lcms2.h>

namespace {

// Takes over the handle and closes it, so a caller must not use p afterwards. The first save, with
// a null buffer, only reports the size needed; the second fills the array allocated from it.
QByteArray saveProfile(cmsHPROFILE p)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

QByteArray srgbProfile()
{
    return saveProfile(cmsCreate_sRGBProfile());
}

// A wide-gamut profile with linear tone curves, so conversions visibly move values.
QByteArray linearWideProfile()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1152, 0.8264, 1.0}, {0.1566, 0.0177, 1.0}};
    // One curve serves all three channels, so it is freed once, and only after the profile has
    // been created from it.
    cmsToneCurve *linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve *curves[3] = {linear, linear, linear};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(linear);
    return saveProfile(p);
}

// A depth of 4 bytes per channel stores floats, which can hold the values outside 0 to 1 that the
// clamping row needs.
FhImageSPtr floatPixel(bool tiled, const FhColorF &c)
{
    FhImageSPtr image = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
    image->create(1, 1, 4, FhColorF());
    image->setPixelF(0, 0, c.r, c.g, c.b, c.a);
    return image;
}

} // namespace

class tst_FhImageColor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Colour channels are gamma-encoded; alpha is linear (0.5 gives 128, not 186).
    void toQImageFloat_data()
    {
        QTest::addColumn<FhColorF>("pixel");
        QTest::addColumn<uint>("argb");
        // Colour follows a plain 2.2 power: 255 * 0.5^(1/2.2) is about 186, where the sRGB curve
        // would give 188. Alpha is 0.5 * 255 = 127.5, rounded to 128.
        QTest::newRow("half-grey-half-alpha-alpha-is-linear") << FhColorF(0.5f, 0.5f, 0.5f, 0.5f) << qRgba(186, 186, 186, 128);
        QTest::newRow("clamped-above-and-below") << FhColorF(1.0f, 2.0f, -1.0f, 1.0f) << qRgba(255, 255, 0, 255);
        QTest::newRow("transparent") << FhColorF(0.0f, 0.0f, 0.0f, 0.0f) << qRgba(0, 0, 0, 0);
    }
    void toQImageFloat()
    {
        QFETCH(FhColorF, pixel);
        QFETCH(uint, argb);
        FhImageSPtr image = floatPixel(false, pixel);
        QCOMPARE(image->toQImage().pixel(0, 0), argb);
        // With a profile the alpha follows the same linear rule.
        image->setIccProfile(srgbProfile());
        // Only alpha is compared, since the colours now pass through the profile instead of the
        // plain gamma step.
        QCOMPARE(qAlpha(image->toQImageWithProfile(QByteArray()).pixel(0, 0)), qAlpha(argb));
    }

    void toQImageIntegers_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<uint>("argb");
        QTest::newRow("8-bit-copied") << 1 << qRgba(128, 64, 255, 128);
        // 0.5 is stored as 32768 (0x8000) and 0.25 as 16384 (0x4000), so the high bytes are 128
        // and 64. Truncating instead of rounding on storing would give 127 and 63.
        QTest::newRow("16-bit-high-byte") << 2 << qRgba(128, 64, 255, 128);
    }
    void toQImageIntegers()
    {
        QFETCH(int, depth);
        QFETCH(uint, argb);
        FhImage image(3, 2, depth, FhColorF());
        // The last pixel of a 3 x 2 image, so a wrong row stride or swapped coordinates would miss
        // it.
        image.setPixelF(2, 1, 0.5f, 0.25f, 1.0f, 0.5f);
        const QImage q = image.toQImage();
        QCOMPARE(q.format(), QImage::Format_ARGB32);
        QCOMPARE(q.pixel(2, 1), argb);
        // Without a profile the display copy is the plain one, whatever the target.
        QCOMPARE(image.toQImageWithProfile(linearWideProfile()), q);
    }

    void fromQImage_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("depth");
        QTest::addColumn<double>("stored");
        // 128 moves to the high byte: 128 * 256 = 32768, not 128 * 257 = 32896. Going back by the
        // high byte gives 128 again.
        QTest::newRow("16-bit-128-gives-32768") << false << 2 << 32768.0;
        QTest::newRow("8-bit-as-is") << false << 1 << 128.0;
        // Divided as float and then widened, because the double quotient differs by more than
        // QCOMPARE tolerates.
        QTest::newRow("float-divides-by-255") << false << 4 << double(128.0f / 255.0f);
        QTest::newRow("tiled-16-bit") << true << 2 << 32768.0;
    }
    void fromQImage()
    {
        QFETCH(bool, tiled);
        QFETCH(int, depth);
        QFETCH(double, stored);
        QImage indexed(2, 2, QImage::Format_Indexed8);
        // Red, green and blue differ in entry 0, so reading 128 from the first channel also proves
        // the channel order. Entry 1 is fully transparent and must keep alpha 0.
        indexed.setColorTable({qRgba(128, 0, 255, 255), qRgba(0, 0, 0, 0)});
        indexed.fill(0);
        indexed.setPixel(1, 1, 1);
        FhImageSPtr image = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
        image->fromQImage(indexed, depth);
        QCOMPARE(image->width(), 2);
        QCOMPARE(image->bytesPerChannel(), depth);
        // The raw pointer is used only while the tile is locked; r holds a copy by the time the
        // lock is released.
        image->lockTile(0, 0);
        const uchar *p = image->pixelPointer(0, 0);
        const double r = depth == 1 ? p[0] : depth == 2 ? reinterpret_cast<const quint16 *>(p)[0]
                                                        : reinterpret_cast<const float *>(p)[0];
        image->releaseTile(0, 0);
        QCOMPARE(r, stored);
        QCOMPARE(image->pixelF(1, 1).a, 0.0f);
    }

    void fromPremultipliedQImage()
    {
        QImage pre(1, 1, QImage::Format_ARGB32_Premultiplied);
        pre.setPixel(0, 0, qRgba(64, 64, 64, 128)); // premultiplied: straight value 127
        FhImage image;
        image.fromQImage(pre, 1);
        // 64 * 255 / 128 is 127.5, so either neighbouring integer is accepted.
        QVERIFY(std::abs(int(image.pixelPointer(0, 0)[0]) - 127) <= 1);
        QCOMPARE(int(image.pixelPointer(0, 0)[3]), 128);
    }

    void colorTransform_data()
    {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("changesPixels");
        QTest::newRow("both-empty-does-nothing") << QByteArray() << QByteArray() << false << false;
        QTest::newRow("no-profile-from-builtin-srgb-to-target") << QByteArray() << linearWideProfile() << true << true;
        QTest::newRow("profile-to-empty-target-gives-builtin-srgb") << linearWideProfile() << QByteArray() << true << true;
        QTest::newRow("garbage-profile-fails-unchanged") << QByteArray("garbage") << QByteArray() << false << false;
        QTest::newRow("garbage-target-fails-unchanged") << QByteArray() << QByteArray("garbage") << false << false;
    }
    void colorTransform()
    {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, target);
        QFETCH(bool, result);
        QFETCH(bool, changesPixels);
        for (bool tiled : {false, true}) {
            FhImageSPtr image = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
            // At 600 pixels wide the tiled image needs a second 512-pixel tile, and the pixel
            // checked at x = 599 lies in it. A transform that handled only the first tile would
            // fail.
            image->create(600, 2, 2, FhColorF(0.5f, 0.25f, 0.75f, 0.5f));
            image->setIccProfile(own);
            const quint32 before = image->pixelArgb(599, 1);
            QCOMPARE(image->colorTransform(target), result);
            const quint32 after = image->pixelArgb(599, 1);
            QCOMPARE(after != before, changesPixels);
            // Alpha must stay the same whether the transform succeeds or fails.
            QCOMPARE(qAlpha(after), qAlpha(before));
            if (result && target.isEmpty())
                QVERIFY(image->iccProfileDescription().contains(QLatin1String("sRGB")));
            // After a failure the image still carries its own profile bytes, even when those are
            // the garbage that caused it.
            if (!result)
                QCOMPARE(image->iccProfile(), own);
        }
    }

    void profileDescription_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("described");
        QTest::newRow("empty-profile") << QByteArray() << false;
        QTest::newRow("garbage-bytes") << QByteArray("not a profile at all") << false;
        QTest::newRow("srgb") << srgbProfile() << true;
    }
    void profileDescription()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, described);
        FhImage image;
        image.setIccProfile(profile);
        QCOMPARE(!image.iccProfileDescription().isEmpty(), described);
        // Holds for the empty description too; a described profile must come without surrounding
        // white space.
        QCOMPARE(image.iccProfileDescription(), image.iccProfileDescription().trimmed());
    }

    void displayCopyThroughProfile()
    {
        FhImage image(2, 1, 1, FhColorF(0.5f, 0.5f, 0.5f, 1.0f));
        image.setIccProfile(srgbProfile());
        // sRGB to sRGB keeps the values; into a linear profile they darken.
        QVERIFY(std::abs(qRed(image.toQImageWithProfile(srgbProfile()).pixel(1, 0)) - 128) <= 1);
        // 128 in sRGB is about 0.216 in linear light, so roughly 55 is expected, well under the
        // limit of 100.
        QVERIFY(qRed(image.toQImageWithProfile(linearWideProfile()).pixel(1, 0)) < 100);
        // An unreadable profile must not lose the picture: the display copy falls back to the
        // plain one.
        image.setIccProfile("garbage");
        QCOMPARE(image.toQImageWithProfile(QByteArray()), image.toQImage());
    }
};

QTEST_GUILESS_MAIN(tst_FhImageColor)
#include "tst_fhimagecolor.moc"
