// Images encoded into JPEG and PNG bytes in memory by the image core's writers.

#include "fhimage.h"
#include "fhimageencoding.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_ImageEncoding : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void nothingToEncode();
    void pngRoundTrip();
    void jpegQuality();
    void encodedAsSaved_data();
    void encodedAsSaved();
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

// The bytes an image is encoded into in memory are those its save writes
// to a file of the same format, with its writer options; a format that is
// only read gives none.
void tst_ImageEncoding::encodedAsSaved_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("written");
    QTest::newRow("jpeg-with-options") << "jpg" << true;
    QTest::newRow("png") << "png" << true;
    // No writer of the image core's own: Qt's, as a save takes it.
    QTest::newRow("bmp-through-qt") << "bmp" << true;
    QTest::newRow("openexr-is-only-read") << "exr" << false;
}

void tst_ImageEncoding::encodedAsSaved()
{
    QFETCH(QString, suffix);
    QFETCH(bool, written);
    FhImageSPtr image(new FhImage(gradient()));
    image->writerOptions().insert("quality", 70);
    image->writerOptions().insert("subsampling", 0);
    image->writerOptions().insert("nometadata", 1);
    QByteArray bytes("left over");
    QCOMPARE(image->encoded(suffix, &bytes), written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.") + suffix);
    QCOMPARE(image->save(path), written);
    if (!written) {
        QVERIFY(bytes.isEmpty());
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(bytes, file.readAll());
}

QTEST_MAIN(tst_ImageEncoding)
#include "tst_imageencoding.moc"
