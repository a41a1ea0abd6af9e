/*
 * Saves small test pictures through the image writers and checks the result from outside and from
 * inside: raw tags and the first scanline through libtiff, the listing of the tiffinfo program,
 * and pixels compared after loading the file again. The helpers at the top build a repeatable
 * picture, copy single pixels out under a tile lock and collect the tags of a file. Most tests are
 * table driven: Qt Test runs the function ending in _data first, then calls the test once per row.
 * Files go to one temporary directory, with the row's tag in the name wherever a test has several
 * rows.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagereaderwriterpsb.h"
#include "fhimagereaderwritertiff.h"
#include "fhtiledimage.h"
#include "tifftestfiles.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace {

using CodecTestSupport::CancelAt;

// A readable device that refuses every write after the first limit bytes,
// like a full disk.
class FullDevice : public QBuffer
{
public:
    // The limit is a byte offset in the device, not a count of bytes written so far, so going back
    // to overwrite earlier bytes still works once the device is full.
    explicit FullDevice(qint64 limit) : m_limit(limit) {}

protected:
    // QIODevice passes its writes through here. A write that would cross the limit is refused
    // whole, never shortened: with a limit of 20000 and the position at 19000, 1000 bytes still
    // fit, while 2000 bytes give -1 and store nothing.
    qint64 writeData(const char *data, qint64 length) override
    {
        if (pos() + length > m_limit)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 m_limit;
};

// Channel value c of a test picture at (x, y), on the scale of the depth.
double testValue(int x, int y, int c, int depth)
{
    // The factors make neighbouring pixels and channels differ, so swapped channels or shifted
    // rows show up in a comparison. For example (1, 0) in channel 0 gives 31 + 5 = 36, and channel
    // 1 there gives 125.
    const int v = (x * 31 + y * 17 + c * 89 + (x ^ y) * 5) % 256;
    if (depth == 1)
        return v;
    // The factor 257 repeats the byte in both halves, and x % 7 then makes the halves differ, so a
    // loss of the low byte is noticed: 36 at x = 1 becomes 36 * 257 + 1 = 9253, or 0x2425.
    if (depth == 2)
        return v * 257 + (x % 7);
    // Float values run up to 1.25, so a writer or reader that clamps to 1.0 would fail the exact
    // comparison.
    return v / 255.0 * 1.25;
}

// Writes through raw pointers, so the channel type has to follow the depth: uchar, quint16 or
// float. With opaque set, alpha is full scale for the depth, which lets formats with premultiplied
// colour return the same bytes.
void fillTestPicture(FhImage *image, bool opaque)
{
    const int depth = image->bytesPerChannel();
    for (int y = 0; y < image->height(); ++y) {
        // Tiles are held one row of tiles at a time, 512 pixel rows each. A height of 530 locks at
        // y = 0 and 512.
        if ((y & 511) == 0)
            image->lockRowTiles(y);
        for (int x = 0; x < image->width(); ++x) {
            uchar *p = image->pixelPointer(x, y, true);
            for (int c = 0; c < 4; ++c) {
                const double v = c == 3 && opaque ? (depth == 1 ? 255 : (depth == 2 ? 65535 : 1.0))
                                                  : testValue(x, y, c, depth);
                if (depth == 1)
                    p[c] = uchar(v);
                else if (depth == 2)
                    reinterpret_cast<quint16 *>(p)[c] = quint16(v);
                else
                    reinterpret_cast<float *>(p)[c] = float(v);
            }
        }
        // The second condition releases a last tile row that is not full: with a height of 530 the
        // releases come at y = 511 and y = 529, one for each lock.
        if ((y & 511) == 511 || y == image->height() - 1)
            image->releaseRowTiles(y);
    }
}

// Returns a copy of one pixel's bytes. The copy must be made before releaseTile, because the
// pointer is only used while the tile is locked.
QByteArray pixelBytes(FhImage *image, int x, int y)
{
    image->lockTile(x, y);
    const QByteArray bytes(reinterpret_cast<const char *>(image->pixelPointer(x, y, false)), image->bytesPerPixel());
    image->releaseTile(x, y);
    return bytes;
}

// Gives standard output followed by standard error as one text. The result is empty when the
// program cannot be started or has not ended within 30 seconds.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromLatin1(process.readAllStandardOutput() + process.readAllStandardError());
}

// Plain copies of what a test needs from a file, so nothing here points into libtiff's memory. A
// file that cannot be opened leaves the initial values, which then fail the comparisons.
struct TiffFacts
{
    int samples = 0;
    int bits = 0;
    int format = 0;
    int compression = 0;
    int extraCount = 0;
    // Type of the first extra sample. -1 stands for none, since 0 is itself a valid value of the
    // tag.
    int extra = -1;
    int directories = 0;
    QByteArray firstScanline;
};

TiffFacts factsOf(const QString &file)
{
    TiffFacts f;
    TIFF *tif = TIFFOpen(file.toLocal8Bit().constData(), "r");
    if (!tif)
        return f;
    // The tags read into v are 16 bits wide and libtiff takes the pointer as a variable argument,
    // so the type must match exactly; the int fields of the struct cannot be passed directly.
    uint16_t v = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &v);
    f.samples = v;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &v);
    f.bits = v;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &v);
    f.format = v;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &v);
    f.compression = v;
    uint16_t count = 0;
    // libtiff owns this array, so the value is copied out before TIFFClose.
    uint16_t *extra = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &extra)) {
        f.extraCount = count;
        f.extra = count ? extra[0] : -1;
    }
    // Scanline reading works on strips only; for a tiled file firstScanline stays empty. The bytes
    // are the decompressed ones, still premultiplied as stored.
    if (!TIFFIsTiled(tif)) {
        f.firstScanline.resize(qsizetype(TIFFScanlineSize64(tif)));
        TIFFReadScanline(tif, f.firstScanline.data(), 0, 0);
    }
    f.directories = TIFFNumberOfDirectories(tif);
    TIFFClose(tif);
    return f;
}

} // namespace

// The slots share nothing but the temporary directory, which is removed with its files when the
// object is destroyed.
class TestTiffWrite : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Qt Test calls this once before the other slots, and a failure here keeps them from running.
    void initTestCase()
    {
        CodecTestSupport::useTestSettings(QStringLiteral("tst_tiffwrite"));
        QVERIFY(m_dir.isValid());
    }

    // Pixel data above about 2 GB as RGBA goes out as BigTIFF, whatever the
    // compression.
    void choosesBigTiff_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("big");
        // 30000 * 18000 * 4 is 2,160,000,000 bytes, above the threshold of 2,113,929,216 and also
        // above the largest 32-bit int. 20000 * 20000 * 4 is 1,600,000,000 and stays classic.
        QTest::newRow("8bit-30000x18000-is-bigtiff") << 30000 << 18000 << 1 << true;
        QTest::newRow("8bit-20000x20000-is-classic") << 20000 << 20000 << 1 << false;
        QTest::newRow("16bit-16384x16384-is-bigtiff") << 16384 << 16384 << 2 << true;
        // The width comes to 516096, and 516096 * 1024 * 4 is exactly the threshold, so this row
        // pins that equality still means classic TIFF.
        QTest::newRow("at-the-threshold-is-classic") << 2113929216 / 4 / 1024 << 1024 << 1 << false;
    }

    void choosesBigTiff()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, depth);
        QFETCH(bool, big);
        QCOMPARE(FhImageReaderWriterTiff::needsBigTiff(width, height, depth), big);
    }

    // A tiled image goes out as 512 x 512 tiles with its whole pyramid, the
    // reduced levels marked; the on-demand reader takes that pyramid back.
    void writesTiledPyramid_data()
    {
        QTest::addColumn<QString>("compress");
        QTest::addColumn<int>("depth");
        QTest::newRow("deflate-8bit") << "deflate" << 1;
        QTest::newRow("uncompressed-16bit") << "none" << 2;
        QTest::newRow("lzw-8bit") << "lzw" << 1;
    }

    void writesTiledPyramid()
    {
        QFETCH(QString, compress);
        QFETCH(int, depth);
        FhTiledImage image;
        QVERIFY(image.create(3000, 1500, depth, FhColorF(0, 0, 0, 1)));
        // An opaque picture, because the file holds colours multiplied by alpha and the comparison
        // below is byte for byte.
        fillTestPicture(&image, true);
        QVERIFY(image.buildPyramid());
        image.writerOptions()["compress"] = compress;
        const QString file = path(QStringLiteral("pyramid-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(image.save(file));

        const QString tiffinfo = QStandardPaths::findExecutable(QStringLiteral("tiffinfo"));
        if (tiffinfo.isEmpty())
            QSKIP("tiffinfo is not installed");
        const QString info = runTool(tiffinfo, {file});
        // Halving with rounding up gives 3000 x 1500, 1500 x 750, 750 x 375 and 375 x 188. That is
        // four directories, of which the three smaller ones are marked as reduced.
        QCOMPARE(info.count(QStringLiteral("TIFF Directory at offset")), 4);
        QCOMPARE(info.count(QStringLiteral("Tile Width: 512 Tile Length: 512")), 4);
        QCOMPARE(info.count(QStringLiteral("Subfile Type: reduced-resolution image")), 3);
        for (const char *size : {"Image Width: 3000 Image Length: 1500", "Image Width: 1500 Image Length: 750",
                                 "Image Width: 750 Image Length: 375", "Image Width: 375 Image Length: 188"})
            QVERIFY2(info.contains(QLatin1String(size)), size);
        QVERIFY(info.contains(QStringLiteral("Extra Samples: 1<assoc-alpha>")));

        FhTiledImage back;
        // Must be set before load, as it selects the on-demand reader whose codec is fetched from
        // tileLoader below.
        back.writerOptions()["lazyload"] = true;
        QVERIFY(back.load(file));
        auto *codec = dynamic_cast<FhImageReaderWriterTiff *>(back.tileLoader().data());
        QVERIFY(codec);
        QVERIFY(codec->pyramidInFile());
        QVERIFY(back.hasPyramid());
        for (int level = 0; level < back.levelCount(); ++level) {
            FhTiledLevelImage original(&image, level);
            FhTiledLevelImage reread(&back, level);
            // Row 187 is the last one of the smallest level and so exists in each level. Columns
            // 511 and 512 lie on both sides of a tile border; the level 375 wide skips them.
            for (int y : {0, 187, original.height() - 1})
                for (int x : {0, 511, 512, original.width() - 1}) {
                    if (x >= original.width())
                        continue;
                    QVERIFY2(pixelBytes(&reread, x, y) == pixelBytes(&original, x, y),
                             qPrintable(QStringLiteral("level %1 at %2, %3").arg(level).arg(x).arg(y)));
                }
        }
    }

    // Without alpha the colours are composed over black: a half-transparent
    // red is written as (128, 0, 0) in three samples.
    void writesWithoutAlpha()
    {
        FhImage image(1, 1, 1, FhColorF(0, 0, 0, 0));
        uchar *p = image.pixelPointer(0, 0, true);
        p[0] = 255;
        p[1] = 0;
        p[2] = 0;
        p[3] = 128;
        image.writerOptions()["noalpha"] = true;
        const QString file = path(QStringLiteral("noalpha.tif"));
        QVERIFY(image.save(file));
        const TiffFacts facts = factsOf(file);
        QCOMPARE(facts.samples, 3);
        QCOMPARE(facts.extraCount, 0);
        // The length is given because the literal contains zero bytes and would otherwise end
        // after the first. Red is 255 * 128 / 255 = 128, or 0x80.
        QCOMPARE(facts.firstScanline, QByteArray("\x80\x00\x00", 3));
    }

    // Strips with associated alpha: premultiplied in the file, the same
    // colours back where alpha is full; float images get SampleFormat 3.
    void writesStripsWithAlpha_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("format");
        QTest::newRow("16bit") << 2 << 16 << SAMPLEFORMAT_UINT;
        QTest::newRow("float") << 4 << 32 << SAMPLEFORMAT_IEEEFP;
    }

    void writesStripsWithAlpha()
    {
        QFETCH(int, depth);
        QFETCH(int, bits);
        QFETCH(int, format);
        FhImage image(2, 1, depth, FhColorF(0, 0, 0, 0));
        // Opaque (0.5, 0.25, 1) and the same colour at half alpha.
        for (int x = 0; x < 2; ++x)
            image.setPixelF(x, 0, FhColorF(0.5f, 0.25f, 1.0f, x == 0 ? 1.0f : 0.5f));
        // Only the opaque pixel is compared after reading back; at half alpha, premultiplying and
        // dividing again may round.
        const QByteArray opaque = pixelBytes(&image, 0, 0);
        const QString file = path(QStringLiteral("alpha-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(image.save(file));
        const TiffFacts facts = factsOf(file);
        QCOMPARE(facts.samples, 4);
        QCOMPARE(facts.bits, bits);
        QCOMPARE(facts.format, format);
        QCOMPARE(facts.extraCount, 1);
        QCOMPARE(facts.extra, int(EXTRASAMPLE_ASSOCALPHA));
        // The second pixel's red is stored premultiplied: about a quarter.
        const int pixel = 4 * depth;
        double red = 0;
        if (depth == 2)
            red = qFromUnaligned<quint16>(facts.firstScanline.constData() + pixel) / 65535.0;
        else
            red = qFromUnaligned<float>(facts.firstScanline.constData() + pixel);
        // Red 0.5 at alpha 0.5 is stored as 0.25, about 16384 of 65535. Unmultiplied red would
        // read 0.5 and miss the tolerance clearly.
        QVERIFY2(qAbs(red - 0.25) < 0.01, qPrintable(QString::number(red)));

        FhImage back;
        QVERIFY(back.load(file));
        QCOMPARE(pixelBytes(&back, 0, 0), opaque);
    }

    // The compression name is read in any case; unknown names mean none.
    void choosesCompression_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("LZW-in-capitals") << "LZW" << COMPRESSION_LZW;
        QTest::newRow("deflate") << "Deflate" << COMPRESSION_ADOBE_DEFLATE;
        QTest::newRow("packbits") << "packbits" << COMPRESSION_PACKBITS;
        QTest::newRow("unknown-name-is-uncompressed") << "zip" << COMPRESSION_NONE;
    }

    void choosesCompression()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        FhImage image(40, 30, 1, FhColorF(0.2f, 0.4f, 0.6f, 1));
        image.writerOptions()["compress"] = name;
        const QString file = path(QStringLiteral("compression-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(image.save(file));
        QCOMPARE(factsOf(file).compression, code);
        FhImage back;
        QVERIFY(back.load(file));
        QCOMPARE(pixelBytes(&back, 39, 29), pixelBytes(&image, 39, 29));
    }

    // A failed write is a failure with the library's error in the sink.
    void failedWritesFail_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<QString>("compress");
        QTest::newRow("strips") << false << "none";
        QTest::newRow("tiles") << true << "none";
        QTest::newRow("parallel-deflate-tiles") << true << "deflate";
    }

    void failedWritesFail()
    {
        QFETCH(bool, tiled);
        QFETCH(QString, compress);
        QScopedPointer<FhImage> image(tiled ? new FhTiledImage : new FhImage);
        QVERIFY(image->create(600, 600, 1, FhColorF(0.1f, 0.2f, 0.3f, 1)));
        // The varied picture matters for the deflate row: a flat 600 x 600 image would compress to
        // far less than the 20000 bytes the device takes, and the write would succeed.
        fillTestPicture(image.data(), false);
        image->writerOptions()["compress"] = compress;
        FullDevice device(20000);
        QVERIFY(device.open(QIODevice::ReadWrite));
        // The codec is called directly, not through save, so that it writes to the limited device.
        FhImageReaderWriterTiff codec(image.data());
        FhProgressSPtr progress(new FhProgress);
        QVERIFY(!codec.write(&device, progress));
        QVERIFY(!progress->error().isEmpty());
        // The sink has to carry the codec's own message, not just some text.
        QCOMPARE(progress->error(), codec.errorText());
    }

    // A cancelled save fails and leaves the file that was there.
    void cancelledSaveKeepsOldFile_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::newRow("strips") << false;
        QTest::newRow("tiles") << true;
    }

    void cancelledSaveKeepsOldFile()
    {
        QFETCH(bool, tiled);
        const QString file = path(QStringLiteral("keep-%1.tif").arg(QTest::currentDataTag()));
        {
            // The inner scope closes the file, and so flushes it, before save works on the same
            // path.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QScopedPointer<FhImage> image(tiled ? new FhTiledImage : new FhImage);
        QVERIFY(image->create(1100, 1100, 1, FhColorF(0.1f, 0.2f, 0.3f, 1)));
        auto progress = FhProgressSPtr(new CancelAt(1));
        QVERIFY(!image->save(file, progress));
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        // Also checks that no hidden temporary file with .keep- in its name stays behind.
        // QDir::Hidden is needed to list dot files, and the target itself, keep-strips.tif for
        // example, does not match the filter.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".keep-")).size(), 0);
    }

    // "crop" writes the content rectangle and records where it was.
    void writesCroppedRectangle()
    {
        FhTiledImage image;
        QVERIFY(image.create(2048, 1024, 1, FhColorF(0, 0, 0, 0)));
        image.lockTile(1024, 512);
        // Fills one whole tile in a single call, relying on its 512 rows lying one after another
        // in memory. Alpha becomes 200 there and stays 0 elsewhere, so the content rectangle is
        // exactly this tile.
        std::memset(image.pixelPointer(1024, 512, true), 200, 512 * 512 * 4);
        image.releaseTile(1024, 512);
        image.writerOptions()["crop"] = true;
        const QString file = path(QStringLiteral("crop.tif"));
        QVERIFY(image.save(file));
        TIFF *tif = TIFFOpen(file.toLocal8Bit().constData(), "r");
        QVERIFY(tif);
        // The types have to be those libtiff stores for each tag, 32-bit integers for the sizes
        // and float for the positions, since it writes through untyped pointers.
        uint32_t width = 0, height = 0, fullWidth = 0;
        float x = 0, y = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tif, TIFFTAG_XPOSITION, &x);
        TIFFGetField(tif, TIFFTAG_YPOSITION, &y);
        TIFFGetField(tif, TIFFTAG_PIXAR_IMAGEFULLWIDTH, &fullWidth);
        TIFFClose(tif);
        QCOMPARE(width, 512u);
        QCOMPARE(height, 512u);
        // TIFF positions count in resolution units, not pixels, hence the division: 1024 / 150 is
        // about 6.83 and 512 / 150 about 3.41. The full width tag keeps the uncropped 2048.
        QCOMPARE(x, float(1024 / 150.0));
        QCOMPARE(y, float(512 / 150.0));
        QCOMPARE(fullWidth, 2048u);
    }

    // Every writer keeps 8-bit, 16-bit and float pixels exactly.
    void roundTrips_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<QString>("compress");
        QTest::addColumn<int>("depth");
        // Six rows for each depth, 18 in all. An empty compress text leaves the writer option
        // unset.
        for (int depth : {1, 2, 4}) {
            const QByteArray d = depth == 1 ? "8bit" : (depth == 2 ? "16bit" : "float");
            QTest::newRow("tiff-strips-" + d) << "tif" << false << "none" << depth;
            QTest::newRow("tiff-lzw-strips-" + d) << "tiff" << false << "lzw" << depth;
            QTest::newRow("tiff-deflate-tiles-" + d) << "tif" << true << "deflate" << depth;
            QTest::newRow("tiff-packbits-tiles-" + d) << "btf" << true << "packbits" << depth;
            QTest::newRow("psd-" + d) << "psd" << false << "" << depth;
            QTest::newRow("psb-tiled-" + d) << "psb" << true << "" << depth;
        }
    }

    void roundTrips()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, tiled);
        QFETCH(QString, compress);
        QFETCH(int, depth);
        QScopedPointer<FhImage> image(tiled ? new FhTiledImage : new FhImage);
        // Neither side is a multiple of 512, so the tiled rows also cover partly filled tiles at
        // the right and bottom edges.
        QVERIFY(image->create(700, 530, depth, FhColorF(0, 0, 0, 1)));
        fillTestPicture(image.data(), true);
        if (!compress.isEmpty())
            image->writerOptions()["compress"] = compress;
        const QString file = path(QStringLiteral("round-%1.%2").arg(QTest::currentDataTag(), suffix));
        QVERIFY(image->save(file));
        // The picture is read back into the same kind of image it was written from, so tiled rows
        // exercise the tiled loading too.
        QScopedPointer<FhImage> back(tiled ? new FhTiledImage : new FhImage);
        QVERIFY(back->load(file));
        QCOMPARE(back->width(), 700);
        QCOMPARE(back->height(), 530);
        QCOMPARE(back->bytesPerChannel(), depth);
        for (int y = 0; y < 530; y += 37)
            for (int x = 0; x < 700; x += 23)
                QCOMPARE(pixelBytes(back.data(), x, y), pixelBytes(image.data(), x, y));
        // The steps above end at x = 690 and y = 518, so the last pixel of the picture is checked
        // on its own.
        QCOMPARE(pixelBytes(back.data(), 699, 529), pixelBytes(image.data(), 699, 529));
    }
};

// Supplies main with a QCoreApplication, so the test needs no display. The moc file is included
// after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestTiffWrite)
#include "tst_tiffwrite.moc"
