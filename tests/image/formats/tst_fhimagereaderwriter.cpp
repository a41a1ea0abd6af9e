/*
 * Checks how images find their codec and what loading and saving promise around it. A codec is
 * chosen by lower-case suffix for files and by leading bytes for data in memory, with Qt's own
 * image classes as the fallback for formats such as BMP and GIF. Further tests cover failed or
 * cancelled loads and saves, the rules for allocating a read's target image, and the suffix,
 * format and library texts. A JPEG made here with a text entry serves as the probe that tells the
 * program's codec from the fallback.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimagereaderwriter.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhtiledimage.h"
#include "jpegtestfiles.h"
#include "pngtestfiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using CodecTestSupport::CancelAt;
using CodecTestSupport::fileBytes;
using CodecTestSupport::writeFile;

// A JPEG carrying a text entry, which only the program's own codec reads.
QByteArray jpegWithText()
{
    FhImage image(20, 10, 1, FhColorF(0.1f, 0.7f, 0.3f, 1));
    image.textEntries().insert(QStringLiteral("q"), QStringLiteral("7"));
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the finished JPEG once write()
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FhImageReaderWriterJpeg codec(&image);
    codec.write(&buffer, FhProgressSPtr());
    return bytes;
}
} // namespace

class TestFhImageReaderWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        CodecTestSupport::useTestSettings(QStringLiteral("tst_imagereaderwriter"));
    }

    // The plain list, the patterns and both dialog filters must name the same suffixes in the same
    // order; SVG is added at the end of one filter only. A new format therefore changes each of
    // the four expectations.
    void suffixLists()
    {
        QCOMPARE(supportedImageSuffixes(),
                 (QStringList{"btf", "exr", "jpeg", "jpg", "kro", "png", "psb", "psd", "tif", "tiff"}));
        QCOMPARE(imageSuffixPatterns(),
                 QStringLiteral("*.btf *.exr *.jpeg *.jpg *.kro *.png *.psb *.psd *.tif *.tiff"));
        QCOMPARE(imageFileDialogFilter(),
                 QStringLiteral("Images (*.btf *.exr *.jpeg *.jpg *.kro *.png *.psb *.psd *.tif *.tiff)"));
        QCOMPARE(imageFileDialogFilterWithSvg(),
                 QStringLiteral("Images (*.btf *.exr *.jpeg *.jpg *.kro *.png *.psb *.psd *.tif *.tiff *.svg)"));
        QVERIFY(!supportedImageSuffixes().contains(QStringLiteral("bin")));
        // The generated test format has a codec that loads it by path, yet it must stay out of the
        // lists offered to users.
        QVERIFY(!supportedImageSuffixes().contains(QStringLiteral("fakeimg")));
    }

    void factory_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("format");
        QTest::newRow("jpg") << "jpg" << "JPEG";
        QTest::newRow("jpeg") << "jpeg" << "JPEG";
        QTest::newRow("png") << "png" << "PNG";
        QTest::newRow("upper-case-JPG-is-not-found") << "JPG" << QString();
        QTest::newRow("bmp-has-no-codec") << "bmp" << QString();
        QTest::newRow("empty-suffix") << "" << QString();
    }

    // The lookup is case-sensitive and returns null for a suffix without a codec, so callers
    // lower-case the suffix first. The caller owns the result, and the image is declared before
    // the codec so that it outlives it.
    void factory()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, format);
        FhImage image;
        QScopedPointer<FhImageReaderWriter> codec(createImageReaderWriter(&image, suffix));
        // A null codec is mapped to an empty name, so found and missing suffixes share one
        // comparison.
        QCOMPARE(codec ? codec->formatName() : QString(), format);
        if (codec)
            QCOMPARE(codec->image(), &image);
    }

    void jpegCodecDefaults()
    {
        FhImage image;
        QScopedPointer<FhImageReaderWriter> codec(createImageReaderWriter(&image, QStringLiteral("jpg")));
        auto *jpeg = dynamic_cast<FhImageReaderWriterJpeg *>(codec.data());
        // QVERIFY returns from the test on failure, which keeps the lines below from using a null
        // pointer.
        QVERIFY(jpeg);
        QCOMPARE(jpeg->quality(), 90);
        QVERIFY(jpeg->subsampling());
    }

    // The factory doesn't know "JPG", so without lower-casing the file would go to the fallback
    // reader and the entry "q" would be lost. Finding "7" under it shows that the program's codec
    // did the work.
    void loadLowerCasesTheSuffix()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.JPG"));
        writeFile(path, jpegWithText());
        FhImage image;
        QVERIFY(image.load(path));
        QCOMPARE(image.formatSuffix(), QStringLiteral("jpg"));
        QCOMPARE(image.textEntries().value(QStringLiteral("q")), QStringLiteral("7"));
        QCOMPARE(image.loadState(), int(FhImage::LoadComplete));
        QCOMPARE(image.sourcePath(), QFileInfo(path).absoluteFilePath());
        QVERIFY(image.linearTable());

        // Reading metadata alone gives the size but no pixels, and the state stops at LoadHeader.
        FhImageMeta meta;
        QVERIFY(meta.loadMetadata(path));
        QCOMPARE(meta.width(), 20);
        QCOMPARE(meta.height(), 10);
        QVERIFY(!meta.pixelPointer(0, 0));
        QCOMPARE(meta.loadState(), int(FhImage::LoadHeader));
    }

    // The same codec must also fill a tiled target, and the load must leave a preview behind, even
    // for a picture as small as 20 x 10.
    void loadIntoTiledImage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pano.jpg"));
        writeFile(path, jpegWithText());
        FhTiledImage image;
        QVERIFY(image.load(path));
        QCOMPARE(image.width(), 20);
        QCOMPARE(image.loadState(), int(FhImage::LoadComplete));
        QVERIFY(!image.previewImage().isNull());
    }

    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("missing-file") << QByteArray() << "missing.jpg" << false;
        // The length of 11 is 4 marker bytes plus the 7 letters. The last escape ends at e0
        // because "g" is not a hex digit.
        QTest::newRow("corrupt-jpeg") << QByteArray("\xff\xd8\xff\xe0garbage", 11) << "bad.jpg" << false;
        QTest::newRow("cancelled-load") << jpegWithText() << "ok.jpg" << true;
        QTest::newRow("unreadable-fallback-format") << QByteArray("not an image") << "bad.bmp" << false;
    }

    void loadFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Empty content means that no file is written, which is how the missing-file row gets its
        // missing file.
        if (!content.isEmpty())
            writeFile(path, content);
        FhProgressSPtr progress;
        if (cancel) {
            progress.reset(new FhProgress);
            // Set before the load starts, so this row covers a load that is already cancelled on
            // entry.
            progress->setCanceled(true);
        }
        FhImage image;
        QVERIFY(!image.load(path, progress));
        // Relies on the load states being ordered, with every unfinished one below LoadComplete.
        QVERIFY(image.loadState() < int(FhImage::LoadComplete));
    }

    // The GIF's length, 43, is passed because its bytes include zeros, where a plain C string
    // would end. Its literal is split before "D" because that is a hex digit and would be read as
    // part of the \x02 escape.
    void loadFromDataBySignature_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("ownCodec");

        PngTestFiles::Spec png16;
        png16.width = 1;
        png16.height = 1;
        png16.bitDepth = 16;
        // One pixel of three 16-bit samples takes 6 bytes.
        png16.rows = QByteArray(6, '\x7f');
        // A 1 x 1 GIF: no codec of ours reads it.
        const QByteArray gifBytes("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00"
                                  "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;",
                                  43);
        QTest::newRow("ff-d8-uses-the-jpeg-codec") << jpegWithText() << 1 << true;
        QTest::newRow("png-signature-uses-the-png-codec") << PngTestFiles::write(png16) << 2 << false;
        QTest::newRow("gif-goes-through-qimage-as-8-bit") << gifBytes << 1 << false;
    }

    // There is no file name here, so the leading bytes alone decide the reader. ownCodec says
    // whether the entry "q" is expected, not whether a codec of the program was used: it is false
    // for the PNG too, whose depth of 2 is what shows that 16 bits survived.
    void loadFromDataBySignature()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, depth);
        QFETCH(bool, ownCodec);
        FhImage image;
        QVERIFY(image.loadFromData(bytes));
        QCOMPARE(image.bytesPerChannel(), depth);
        QCOMPARE(image.textEntries().contains(QStringLiteral("q")), ownCodec);
        QVERIFY(image.width() > 0);
    }

    // The signature column proves which format was really written. The last row names folders that
    // don't exist in the fresh temporary folder, so save() has to create them.
    void saveRoads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QByteArray>("signature");
        QTest::newRow("png-uses-the-codec-with-16-bits") << "a.png" << 2 << QByteArray("\x89PNG", 4);
        QTest::newRow("bmp-goes-through-qimagewriter") << "a.bmp" << 1 << QByteArray("BM");
        QTest::newRow("jpg-into-missing-folders") << "deep/er/a.jpg" << 1 << QByteArray("\xff\xd8", 2);
    }

    void saveRoads()
    {
        QFETCH(QString, name);
        QFETCH(int, depth);
        QFETCH(QByteArray, signature);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        FhImage image(12, 6, depth, FhColorF(0.25f, 0.5f, 0.75f, 1));
        QVERIFY(image.save(path));
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.startsWith(signature));
        // The depth follows the 8-byte signature, the chunk's length and type at 4 bytes each, and
        // width and height at 4 bytes each: 8 + 8 + 8 = 24.
        if (name.endsWith(QLatin1String(".png")))
            QCOMPARE(int(bytes.at(24)), 16); // bit depth in IHDR
        FhImage back;
        QVERIFY(back.load(path));
        QCOMPARE(back.width(), 12);
        QCOMPARE(back.height(), 6);
    }

    // Saving used to remove the old file before writing, so a failed write
    // lost it.
    void failedSaveKeepsTheOriginal_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("emptyImage");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled-jpeg-save") << "keep.jpg" << false << true;
        QTest::newRow("failed-jpeg-write") << "keep.jpg" << true << false;
        QTest::newRow("cancelled-png-save") << "keep.png" << false << true;
        QTest::newRow("failed-png-write") << "keep.png" << true << false;
        QTest::newRow("failed-fallback-write") << "keep.bmp" << true << false;
    }

    // The image is either left empty, so that there is nothing to write, or is valid and cancelled
    // through its progress object. The old content is plain text, so any rewriting of the file
    // would show.
    void failedSaveKeepsTheOriginal()
    {
        QFETCH(QString, name);
        QFETCH(bool, emptyImage);
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray original("the original file");
        writeFile(path, original);
        FhImage image;
        if (!emptyImage)
            QVERIFY(image.create(40, 600, 1, FhColorF(1, 0, 0, 1)));
        FhProgressSPtr progress;
        if (cancel)
            progress.reset(new CancelAt(100));
        QVERIFY(!image.save(path, progress));
        QCOMPARE(fileBytes(path), original);
        // The folder must hold the old file and nothing else, so a failed save also has to clear
        // away whatever it wrote beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }

    void successfulSaveReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("replace.jpg"));
        writeFile(path, QByteArray("old"));
        FhImage image(8, 8, 1, FhColorF(0, 0, 1, 1));
        QVERIFY(image.save(path));
        QVERIFY(fileBytes(path).startsWith("\xff\xd8"));
    }

    // An image that already has a size is never reshaped: a request for another depth fails and
    // leaves it as it was. A non-positive size on an empty image counts as success, although no
    // pixels are created.
    void allocateImage_data()
    {
        QTest::addColumn<QSize>("existing");
        QTest::addColumn<int>("existingDepth");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QSize>("after");
        QTest::newRow("other-depth-on-sized-image-is-refused")
            << QSize(100, 50) << 1 << QSize(100, 50) << 2 << false << QSize(100, 50);
        QTest::newRow("same-size-and-depth-is-kept") << QSize(100, 50) << 1 << QSize(100, 50) << 1 << true
                                                     << QSize(100, 50);
        QTest::newRow("empty-image-and-non-positive-size") << QSize() << 1 << QSize(0, 5) << 1 << true << QSize(0, 0);
        QTest::newRow("empty-image-is-created") << QSize() << 1 << QSize(7, 3) << 2 << true << QSize(7, 3);
    }

    void allocateImage()
    {
        QFETCH(QSize, existing);
        QFETCH(int, existingDepth);
        QFETCH(QSize, requested);
        QFETCH(int, depth);
        QFETCH(bool, result);
        QFETCH(QSize, after);
        FhImage image;
        // A default QSize is -1 x -1 and thus invalid, which leaves the image empty for those
        // rows.
        if (existing.isValid())
            image.create(existing.width(), existing.height(), existingDepth, FhColorF(0, 0, 0, 1));
        FhImageReaderWriter codec(&image);
        QCOMPARE(codec.allocateImage(requested.width(), requested.height(), depth), result);
        QCOMPARE(QSize(image.width(), image.height()), after);
        // The 0 x 5 request succeeds with a 0 x 0 image, so its depth says nothing and is left
        // out.
        if (result && after.width() > 0)
            QCOMPARE(image.bytesPerChannel(), depth);
    }

    // The plain size rule counts the bytes the pixels take, as 8-bit RGBA
    // ones would: a deeper pixel may be claimed that share fewer times a
    // byte, beside the same slack of pixels any small file may claim.
    void plainRuleChargesThePixelsDepth_data()
    {
        QTest::addColumn<int>("pixelBytes");
        QTest::addColumn<qint64>("pixelsPerByte");
        QTest::newRow("8-bit-rgba") << 4 << FhImageReaderWriter::maxPixelsPerByte;
        QTest::newRow("16-bit-rgba") << 8 << FhImageReaderWriter::maxPixelsPerByte / 2;
        QTest::newRow("float-rgba") << 16 << FhImageReaderWriter::maxPixelsPerByte / 4;
        // A pixel of fewer than 4 bytes earns no larger allowance; it is charged as if it took 4.
        QTest::newRow("grey-counts-as-rgba") << 1 << FhImageReaderWriter::maxPixelsPerByte;
    }
    void plainRuleChargesThePixelsDepth()
    {
        QFETCH(int, pixelBytes);
        QFETCH(qint64, pixelsPerByte);
        // Rows of 1024 pixels: a column more is past the rule.
        const qint64 fileBytes = 10240;
        // The widest image allowed at 1024 rows. The pixel limit is 10240 x pixelsPerByte +
        // pixelSlack; divided by 1024 that is 10 x pixelsPerByte + pixelSlack / 1024. The local
        // fileBytes hides the helper of that name inside this method.
        const qint64 width = fileBytes / 1024 * pixelsPerByte + FhImageReaderWriter::pixelSlack / 1024;
        QVERIFY(FhImageReaderWriter::plausibleImageSize(width, 1024, fileBytes, pixelBytes));
        QVERIFY(!FhImageReaderWriter::plausibleImageSize(width + 1, 1024, fileBytes, pixelBytes));
        // A read's target is charged by the depth it is allocated at.
        FhImage image;
        FhImageReaderWriter codec(&image);
        QBuffer source;
        source.setData(QByteArray(int(fileBytes), '\0'));
        source.open(QIODevice::ReadOnly);
        // Pixel bytes become bytes per channel over four channels: 4, 8 and 16 give 1, 2 and 4.
        // Grey's 1 / 4 would round down to 0, so it is raised to 1. The source is as long as the
        // file size used above, so the same extra column must be refused.
        QVERIFY(!codec.allocateImage(int(width + 1), 1024, std::max(1, pixelBytes / 4), &source));
        // A refused request must leave the target without pixels.
        QCOMPARE(image.width(), 0);
    }

    // Descriptions cover more than the supported suffixes: "cr2" has one although the suffix list
    // lacks it, while "gif" has none. As in the factory, upper case is not recognised.
    void formatDescriptions_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("description");
        QTest::newRow("jpeg") << "jpeg" << "JPEG";
        QTest::newRow("btf") << "btf" << "TIFF";
        QTest::newRow("psb") << "psb" << "Photoshop PSD/PSB";
        QTest::newRow("kro") << "kro" << "Zavoz Raw";
        QTest::newRow("cr2-is-canon-raw") << "cr2" << "Canon RAW";
        QTest::newRow("upper-case-CR2-is-unknown") << "CR2" << QString();
        QTest::newRow("unknown") << "gif" << QString();
    }

    void formatDescriptions()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, description);
        QCOMPARE(imageFormatDescription(suffix), description);
    }

    void libraryVersions()
    {
        const QStringList versions = imageLibraryVersions();
        // Checked first because at() must not be given an index past the end. The order of the
        // entries is fixed, as each one is tested by its position.
        QCOMPARE(versions.size(), 5);
        QVERIFY(versions.at(0).contains(QStringLiteral("libpng")));
        QVERIFY(versions.at(1).startsWith(QStringLiteral("JPEG-Turbo version: ")));
        QVERIFY(versions.at(2).contains(QStringLiteral("LIBTIFF")));
        QVERIFY(versions.at(3).startsWith(QStringLiteral("OpenEXR ")));
        // Compared in full, unlike the entries above, so building against another Little CMS
        // release means changing this text.
        QCOMPARE(versions.at(4), QStringLiteral("Little CMS: 2.14"));
        // Only the ends are trimmed, including the line break; the space between the words stays.
        QCOMPARE(cleanMetadataText(QStringLiteral("  a b \n")), QStringLiteral("a b"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestFhImageReaderWriter)
#include "tst_fhimagereaderwriter.moc"
