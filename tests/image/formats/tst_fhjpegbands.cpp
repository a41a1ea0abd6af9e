/*
 * Checks that a JPEG decoded in separate bands gives the same bytes as one decode by libjpeg. The
 * helpers make a repeatable noisy picture, encode it with chosen sampling, tables and coding, and
 * decode it whole as the reference. FhJpegBands must first accept the file in index(); after that
 * decodeRows() can be called for bands in any order, and dropBefore() gives up the rows above a
 * point. Files that cannot be split must be refused by index(), and damaged ones either refused or
 * decoded alike. The last test takes the same path through FhTiledImage::load() and also watches
 * the memory reserved in the tile cache.
 */
#include "codectestsupport.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhjpegbands.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "jpegtestfiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <jpeglib.h>

namespace {

struct Encoding
{
    int components = 3; // 1 grey, 3 colour, 4 CMYK
    int h = 1;          // sampling of the first component
    int v = 1;
    int quality = 90;
    bool optimize = false;
    int restartRows = 0;
    bool progressive = false;
    bool arithmetic = false;
};

// Noise over gradients and hard edges, so every kind of code turns up.
QByteArray pattern(int width, int height, int components, quint32 seed)
{
    // The fixed seed makes the picture the same on every run, so a failure can be repeated.
    // Samples are interleaved, with all components of a pixel side by side.
    QRandomGenerator random(seed);
    QByteArray pixels(width * height * components, Qt::Uninitialized);
    auto *p = reinterpret_cast<uchar *>(pixels.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                // The level flips every 37 columns and every 23 rows, sizes that do not line up
                // with 8x8 blocks, so hard edges fall inside blocks. With the ramp (0 to 63) and
                // the noise (-24 to 23) a sample lies between 16 and 246.
                const int edge = ((x / 37 + y / 23 + c) & 1) ? 160 : 40;
                const int ramp = (x * (c + 1) + y * 2) & 63;
                *p++ = uchar(std::clamp(edge + ramp + int(random.bounded(48)) - 24, 0, 255));
            }
    return pixels;
}

QByteArray encode(int width, int height, const Encoding &e, const QByteArray &pixels)
{
    return JpegTestFiles::encodeWith(width, height, e.components, pixels, [&e](jpeg_compress_struct &cinfo) {
        jpeg_set_quality(&cinfo, e.quality, TRUE);
        // Only the first component gets the chosen sampling and the others stay at 1x1, so h = v =
        // 2 means 4:2:0 for a colour picture. For grey the loop below has nothing to do.
        cinfo.comp_info[0].h_samp_factor = e.h;
        cinfo.comp_info[0].v_samp_factor = e.v;
        for (int c = 1; c < cinfo.num_components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
        cinfo.optimize_coding = e.optimize ? TRUE : FALSE;
        cinfo.restart_in_rows = e.restartRows;
        cinfo.arith_code = e.arithmetic ? TRUE : FALSE;
        if (e.progressive)
            jpeg_simple_progression(&cinfo);
    });
}

// The whole file decoded by the library in one go, as the reader decodes
// it: RGBA for colour, grey for grey.
QByteArray wholeDecode(const QByteArray &jpeg, int *width, int *height, int *components)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard error manager ends the process on a fatal error and only warns about damaged
    // entropy data. Pass only files whose headers the library can read; the damage test calls this
    // after index() has accepted the file.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(jpeg.constData()), (unsigned long)jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // Must come after jpeg_read_header(), which sets the default output space, and before
    // jpeg_start_decompress(), which fixes the output size. The extended colour space of
    // libjpeg-turbo writes four bytes a pixel with an opaque alpha; grey and CMYK keep their own
    // layout.
    if (cinfo.out_color_space == JCS_RGB)
        cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    *width = int(cinfo.output_width);
    *height = int(cinfo.output_height);
    *components = int(cinfo.output_components);
    const int stride = *width * *components;
    QByteArray pixels(stride * *height, Qt::Uninitialized);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline moves on with each jpeg_read_scanlines() call, so the row pointer has to
        // be worked out again every time.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data()) + size_t(cinfo.output_scanline) * size_t(stride);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// Every band of `bandRows` rows, from the last to the first (any order must
// do), compared with the whole decode; the first row that differs, or -1.
int firstDifferentRow(const FhJpegBands &bands, const QByteArray &whole, int bandRows)
{
    const int stride = bands.width() * bands.components();
    int first = -1;
    // Starts as zeros, so a row that decodeRows() never hands over shows up as a difference in the
    // comparison below.
    QByteArray got(whole.size(), '\0');
    QList<int> starts;
    // Prepending turns the order round: 700 rows in bands of 64 give the starts 640, 576 and so on
    // down to 0, and the band at 640 is cut to 60 rows.
    for (int y = 0; y < bands.height(); y += bandRows)
        starts.prepend(y);
    for (int y0 : std::as_const(starts)) {
        const bool ok = bands.decodeRows(y0, std::min(bands.height(), y0 + bandRows), [&](int y, const uchar *row) {
            std::memcpy(got.data() + qsizetype(y) * stride, row, size_t(stride));
        });
        // A band that fails to decode counts as a difference. The result is then the first row of
        // that band, not a row that was compared.
        if (!ok)
            return y0;
    }
    for (int y = 0; y < bands.height() && first < 0; ++y)
        if (std::memcmp(got.constData() + qsizetype(y) * stride, whole.constData() + qsizetype(y) * stride,
                        size_t(stride))
            != 0)
            first = y;
    return first;
}

} // namespace

class TestFhJpegBands : public QObject
{
    Q_OBJECT

private slots:
    // The bands, each decoded from its own stream with the DC predictors
    // the walk found, give the pixels of the whole decode exactly.
    void bandsMatchTheWholeDecode_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("components");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("quality");
        QTest::addColumn<bool>("optimize");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("bandRows");
        // Every bandRows here is a multiple of the row alignment 8 * v, so each band starts on a
        // whole row of coding units: the 4:2:0 row uses 32 with an alignment of 16. Keep to that
        // when adding rows. Only the last band may end off the alignment, at the image height.
        QTest::newRow("444-many-pieces") << 1200 << 700 << 3 << 1 << 1 << 90 << false << 24 << 64;
        QTest::newRow("420-odd-size-context-rows") << 1001 << 613 << 3 << 2 << 2 << 85 << false << 13 << 32;
        QTest::newRow("422") << 900 << 500 << 3 << 2 << 1 << 75 << false << 9 << 16;
        QTest::newRow("440-vertical-context") << 640 << 481 << 3 << 1 << 2 << 80 << false << 7 << 48;
        QTest::newRow("grey") << 777 << 555 << 1 << 1 << 1 << 90 << false << 11 << 40;
        QTest::newRow("optimized-tables") << 1024 << 512 << 3 << 2 << 2 << 92 << true << 16 << 512;
        QTest::newRow("low-quality-short-codes") << 1300 << 900 << 3 << 2 << 2 << 20 << true << 20 << 64;
        QTest::newRow("high-quality-long-codes") << 800 << 600 << 3 << 1 << 1 << 100 << false << 10 << 24;
        QTest::newRow("one-piece") << 600 << 400 << 3 << 2 << 2 << 90 << false << 1 << 16;
        QTest::newRow("one-band") << 500 << 300 << 3 << 2 << 2 << 90 << false << 6 << 512;
    }

    void bandsMatchTheWholeDecode()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, components);
        QFETCH(int, h);
        QFETCH(int, v);
        QFETCH(int, quality);
        QFETCH(bool, optimize);
        QFETCH(int, pieces);
        QFETCH(int, bandRows);
        Encoding e;
        e.components = components;
        e.h = h;
        e.v = v;
        e.quality = quality;
        e.optimize = optimize;
        const QByteArray jpeg = encode(width, height, e, pattern(width, height, components, quint32(width * height)));
        int w = 0, ht = 0, c = 0;
        const QByteArray whole = wholeDecode(jpeg, &w, &ht, &c);
        FhJpegBands bands;
        QVERIFY(bands.index(reinterpret_cast<const uchar *>(jpeg.constData()), size_t(jpeg.size()), 4, pieces));
        QCOMPARE(bands.width(), width);
        QCOMPARE(bands.height(), height);
        QCOMPARE(bands.components(), components == 1 ? 1 : 4);
        // A coding unit is 8 * v rows high: 8 rows without vertical subsampling, 16 with v = 2.
        QCOMPARE(bands.rowAlign(), 8 * v);
        QCOMPARE(firstDifferentRow(bands, whole, bandRows), -1);
        // Rows no band reads again are let go; the bands below still decode.
        bands.dropBefore(height / 2 / bands.rowAlign() * bands.rowAlign());
        // The drop point is rounded down and this start is rounded up, so the band never begins
        // above what was kept. For 613 rows and an alignment of 16, rows before 304 are dropped
        // and decoding starts at 320; for 512 rows both are 256.
        const int y0 = (height / 2 + bands.rowAlign() - 1) / bands.rowAlign() * bands.rowAlign();
        if (y0 < height) {
            const int stride = width * bands.components();
            bool same = true;
            QVERIFY(bands.decodeRows(y0, height, [&](int y, const uchar *row) {
                // The result is gathered in a flag because QVERIFY returns from the function it
                // stands in, which here would be the callback and not the test.
                same = same && std::memcmp(row, whole.constData() + qsizetype(y) * stride, size_t(stride)) == 0;
            }));
            QVERIFY(same);
        }
    }

    // Pieces far shorter than the walks take to fall into step: the index
    // gives up (and the file is decoded whole) or is right.
    void tinyPiecesAreRightOrRefused()
    {
        Encoding e;
        e.h = e.v = 2;
        const QByteArray jpeg = encode(640, 480, e, pattern(640, 480, 3, 7));
        int w = 0, h = 0, c = 0;
        const QByteArray whole = wholeDecode(jpeg, &w, &h, &c);
        FhJpegBands bands;
        // A refusal passes as well. What must not happen is that index() accepts the file and the
        // pixels then differ.
        if (bands.index(reinterpret_cast<const uchar *>(jpeg.constData()), size_t(jpeg.size()), 4, 400))
            QCOMPARE(firstDifferentRow(bands, whole, 32), -1);
    }

    void filesThatDoNotSplit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("progressive") << 0;
        QTest::newRow("restart-markers") << 1;
        QTest::newRow("arithmetic-coding") << 2;
        QTest::newRow("cmyk") << 3;
        QTest::newRow("truncated") << 4;
        QTest::newRow("not-a-jpeg") << 5;
    }

    void filesThatDoNotSplit()
    {
        QFETCH(int, kind);
        Encoding e;
        // Each kind changes one thing in an otherwise plain 4:4:4 file, so a refusal points to
        // that feature. Kinds 4 and 5 encode normally and spoil the bytes afterwards.
        e.progressive = kind == 0;
        e.restartRows = kind == 1 ? 2 : 0;
        e.arithmetic = kind == 2;
        e.components = kind == 3 ? 4 : 3;
        QByteArray jpeg = encode(400, 300, e, pattern(400, 300, e.components, 3));
        // The headers stay whole and the entropy data stops early, so the refusal has to come from
        // the data and not from the header.
        if (kind == 4)
            jpeg.truncate(jpeg.size() * 2 / 3);
        if (kind == 5)
            jpeg = QByteArray(5000, 'x');
        FhJpegBands bands;
        QVERIFY(!bands.index(reinterpret_cast<const uchar *>(jpeg.constData()), size_t(jpeg.size()), 4, 8));
    }

    // Damaged entropy data never crashes the walk; what it indexes decodes
    // as the library decodes the whole file.
    void damagedDataIsRefusedOrDecodedAlike_data()
    {
        QTest::addColumn<int>("at");
        QTest::newRow("early") << 10;
        QTest::newRow("middle") << 50;
        QTest::newRow("late") << 90;
    }

    void damagedDataIsRefusedOrDecodedAlike()
    {
        QFETCH(int, at);
        Encoding e;
        e.h = e.v = 2;
        QByteArray jpeg = encode(512, 384, e, pattern(512, 384, 3, 11));
        const qsizetype p = jpeg.size() * at / 100;
        // Six bytes are inverted with the top bit cleared, so 0xA5 becomes 0x5A. An 0xFF becomes
        // 0x12, because inverting it would give a zero. The results stay at or below 0x7F, so no
        // new 0xFF, the first byte of a marker, is written.
        for (qsizetype i = p; i < p + 6; ++i)
            jpeg[i] = char(uchar(jpeg[i]) == 0xFF ? 0x12 : ~uchar(jpeg[i]) & 0x7F);
        FhJpegBands bands;
        // Returning here is a pass: the caller can still decode the file whole.
        if (!bands.index(reinterpret_cast<const uchar *>(jpeg.constData()), size_t(jpeg.size()), 4, 8))
            return;
        int w = 0, h = 0, c = 0;
        const QByteArray whole = wholeDecode(jpeg, &w, &h, &c);
        QCOMPARE(firstDifferentRow(bands, whole, 32), -1);
    }

    // A large file loads into a tiled image band by band on several cores:
    // the same pixels, segments and pyramid as the one-core decode.
    void tiledLoadOfALargeFile()
    {
        const int width = 2600, height = 1700;
        Encoding e;
        e.quality = 97;
        const QByteArray plain = encode(width, height, e, pattern(width, height, 3, 5));
        // Guards the test itself: a smaller file might load without bands, and the checks on the
        // reservation would then mean nothing.
        QVERIFY2(plain.size() > (4 << 20), "large enough to be decoded in bands");
        // A text segment as the writer writes it, which the load must take.
        const QByteArray text = QByteArray("FHImage") + '\0' + "caption=bands";
        QByteArray segment;
        segment.append(char(0xFF)).append(char(0xEA));
        // The length is big-endian and counts its own two bytes but not the marker: 21 bytes of
        // text give 23, stored as 0x00 0x17.
        segment.append(char((text.size() + 2) >> 8)).append(char((text.size() + 2) & 0xFF)).append(text);
        // The segment goes in right after the two-byte start marker, which must stay first in the
        // file.
        const QByteArray jpeg = plain.left(2) + segment + plain.mid(2);
        QTemporaryDir dir;
        const QString path = dir.filePath("large.jpg");
        CodecTestSupport::writeFile(path, jpeg);
        int w = 0, h = 0, c = 0;
        const QByteArray whole = wholeDecode(jpeg, &w, &h, &c);

        FhTiledImage tiled;
        // The file's bytes are taken from the tile budget while its bands
        // decode, and given back once they are done.
        FhTileCache &cache = FhTileCache::instance();
        // The cache is shared by the whole process, so the test measures growth from this value
        // instead of expecting zero.
        const int reservedBefore = cache.reservedMemory();
        int reservedWhileDecoding = 0;
        // The observer holds references to local variables, so it is taken off again as soon as
        // the load is over. The maximum is kept because the reservation has to be seen during
        // decoding; afterwards it is gone.
        tiled.setBandObserver([&](int) {
            reservedWhileDecoding = std::max(reservedWhileDecoding, cache.reservedMemory() - reservedBefore);
        });
        QVERIFY(tiled.load(path));
        tiled.setBandObserver(nullptr);
        // The reservation is in whole MiB, rounded up: a file of 4 MiB and one byte would take 5.
        QCOMPARE(reservedWhileDecoding, int((jpeg.size() + (1 << 20) - 1) >> 20));
        QCOMPARE(cache.reservedMemory(), reservedBefore);
        QCOMPARE(tiled.width(), width);
        QCOMPARE(tiled.height(), height);
        QVERIFY(tiled.hasPyramid());
        QCOMPARE(tiled.textEntries().value("caption"), QString("bands"));
        // Both steps are odd, so the samples fall on changing places within the 8x8 blocks. The
        // grid ends at column 2581 and row 1649, which is why the bottom right corner is checked
        // separately below.
        for (int y = 0; y < height; y += 97)
            for (int x = 0; x < width; x += 89) {
                const uchar *p = reinterpret_cast<const uchar *>(whole.constData()) + (qsizetype(y) * width + x) * 4;
                QCOMPARE(tiled.pixelArgb(x, y), qRgba(p[0], p[1], p[2], 255));
            }
        const QPoint corner(width - 1, height - 1);
        const uchar *p = reinterpret_cast<const uchar *>(whole.constData()) + (qsizetype(corner.y()) * width + corner.x()) * 4;
        QCOMPARE(tiled.pixelArgb(corner.x(), corner.y()), qRgba(p[0], p[1], p[2], 255));

        // A truncated copy fails as the one-core decode fails, not with grey rows.
        const QString cut = dir.filePath("cut.jpg");
        CodecTestSupport::writeFile(cut, jpeg.left(jpeg.size() - 100000));
        FhTiledImage truncated;
        QVERIFY(!truncated.load(cut));
        // The reservation must be given back on the failing path too, or each bad file would
        // shrink the tile budget for good.
        QCOMPARE(cache.reservedMemory(), reservedBefore);
    }
};

QTEST_GUILESS_MAIN(TestFhJpegBands)
#include "tst_fhjpegbands.moc"
