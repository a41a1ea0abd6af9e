// Images encoded into JPEG and PNG bytes in memory by the image core's writers.

#include "fhimage.h"
#include "fhimageencoding.h"

#include <QtTest>

class tst_ImageEncoding : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void nothingToEncode();
    void pngRoundTrip();
    void jpegQuality();
};

namespace {
QImage gradient()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 4, y * 5, (x * y) % 256, 255));
    return image;
}
} // namespace

void tst_ImageEncoding::nothingToEncode()
{
    QVERIFY(qimageToJpegData(QImage(), 90).isEmpty());
    QVERIFY(imageToJpegData(FhImageSPtr(), 90).isEmpty());
    QVERIFY(imageToJpegData(FhImageSPtr(new FhImage), 90).isEmpty());
    QVERIFY(imageToPngData(FhImageSPtr()).isEmpty());
    QVERIFY(qimageToPngData(QImage()).isEmpty());
}

void tst_ImageEncoding::pngRoundTrip()
{
    QImage source = gradient();
    source.setPixel(3, 4, qRgba(10, 20, 30, 40));
    const QByteArray bytes = qimageToPngData(source);
    QVERIFY(bytes.startsWith("\x89PNG"));
    const QImage back = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back.size(), source.size());
    QCOMPARE(back.pixel(63, 47), source.pixel(63, 47));
    QCOMPARE(qAlpha(back.pixel(3, 4)), 40);
    // The FhImage form gives the same bytes.
    QCOMPARE(imageToPngData(FhImageSPtr(new FhImage(source))), bytes);
}

void tst_ImageEncoding::jpegQuality()
{
    const QImage source = gradient();
    const QByteArray high = qimageToJpegData(source, 95);
    const QByteArray low = qimageToJpegData(source, 10);
    QVERIFY(high.startsWith("\xFF\xD8"));
    QVERIFY(low.size() < high.size());
    const QImage back = QImage::fromData(high, "JPEG");
    QCOMPARE(back.size(), source.size());
    const QColor expected(source.pixel(32, 24));
    const QColor seen(back.pixel(32, 24));
    QVERIFY2(std::abs(seen.red() - expected.red()) < 12 && std::abs(seen.green() - expected.green()) < 12,
             qPrintable(QStringLiteral("%1 vs %2").arg(seen.name(), expected.name())));
}

QTEST_MAIN(tst_ImageEncoding)
#include "tst_imageencoding.moc"
