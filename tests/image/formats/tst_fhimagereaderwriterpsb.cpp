/*
 * Builds small PSD and PSB documents byte by byte, runs them through FhImageReaderWriterPsb, and
 * compares pixels, error texts and file offsets with values worked out by hand. A Psd record is
 * filled with plain planes or packed rows, and TiffTestFiles::psd turns it into a file. Some tests
 * then cut the file short or patch it at fixed offsets. The bytes go in through readPsd, a codec
 * object or FhImage::load, while the writing tests inspect the bytes that writePsd returns. Each
 * test makes its own images and progress objects, so none depends on another having run.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagereaderwriterpsb.h"
#include "fhresourcestack.h"
#include "fhtiledimage.h"
#include "tifftestfiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using TiffTestFiles::Psd;
using TiffTestFiles::be16;
using TiffTestFiles::be32;

using CodecTestSupport::CancelAt;
using CodecTestSupport::pixelOf;

// Reads a document from memory into the image.
bool readPsd(FhImage *image, const QByteArray &bytes, FhProgressSPtr progress = FhProgressSPtr(), int version = 1)
{
    return CodecTestSupport::readWith<FhImageReaderWriterPsb>(image, bytes, progress, version);
}

// Returns the file's bytes and reports success through ok. Callers preset ok to the opposite of
// what they expect, so a writer that never touched it would fail the test.
QByteArray writePsd(FhImage *image, int version, bool *ok, FhProgressSPtr progress = FhProgressSPtr())
{
    return CodecTestSupport::writeWith<FhImageReaderWriterPsb>(image, ok, progress, version);
}

// Takes ints so that values above 127, such as 0xFE, can be listed without a narrowing error;
// char(v) then keeps the low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

QByteArray floatPlane(std::initializer_list<float> values)
{
    QByteArray out;
    for (float f : values) {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        out += be32(bits);
    }
    return out;
}

// A plane of one channel, width x height bytes with value base + x + y.
QByteArray rampPlane(int width, int height, int base)
{
    QByteArray out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out += char((base + x + y) & 0xFF);
    return out;
}
} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and its partner then runs once for each row, taking the values with QFETCH by column name.
class TestPsbCodec : public QObject
{
    Q_OBJECT

private slots:
    void readsComposite_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<double>>("first");
        QTest::addColumn<QList<double>>("second");

        // Samples are stored channel by channel, so pixel 0 takes the first byte of each plane
        // (10, 30, 50) and pixel 1 the second (20, 40, 60). With no fourth plane, both must come
        // out opaque.
        Psd rgb;
        rgb.planes = {bytes({10, 20}), bytes({30, 40}), bytes({50, 60})};
        QTest::newRow("rgb-8bit-gets-full-alpha") << TiffTestFiles::psd(rgb) << 1 << QList<double>{10, 30, 50, 255}
                                                  << QList<double>{20, 40, 60, 255};

        Psd matte = rgb;
        // A colour blended over white is stored as c * a + 255 * (1 - a). With alpha 128, a stored
        // 127 is exactly the white share, 255 - 128, so it must come back as 0, while 255 stays
        // 255. Alpha 0 would mean dividing by zero, so the second pixel keeps 9, 8, 7 as stored.
        matte.planes = {bytes({255, 9}), bytes({127, 8}), bytes({127, 7}), bytes({128, 0})};
        QTest::newRow("white-matte-removed-alpha-zero-keeps-colours")
            << TiffTestFiles::psd(matte) << 1 << QList<double>{255, 0, 0, 128} << QList<double>{9, 8, 7, 0};

        Psd wide = rgb;
        wide.bits = 16;
        // The two bytes of 0x0102 differ, so a swapped read would give 0x0201 and fail. The
        // missing alpha must be filled with 65535 here, the full value at this depth, not 255.
        wide.planes = {be16(0x0102) + be16(0xFFFF), be16(0x0304) + be16(0), be16(0x0506) + be16(1)};
        QTest::newRow("16-bit-samples-high-byte-first")
            << TiffTestFiles::psd(wide) << 2 << QList<double>{0x0102, 0x0304, 0x0506, 65535}
            << QList<double>{65535, 0, 1, 65535};

        Psd floats = rgb;
        floats.bits = 32;
        // The 4.0 lies above the usual range of 0 to 1 and must come through unclamped. Both
        // alphas are 1, so removing the matte changes nothing.
        floats.planes = {floatPlane({0.5f, 4.0f}), floatPlane({0.25f, 0}), floatPlane({0, 1}), floatPlane({1, 1})};
        QTest::newRow("float-big-endian") << TiffTestFiles::psd(floats) << 4 << QList<double>{0.5, 0.25, 0, 1}
                                          << QList<double>{4, 0, 1, 1};

        // 0xFE repeats the next byte three times; the final 0x80 is skipped.
        Psd rle = rgb;
        rle.compression = 1;
        rle.width = 4;
        // A length byte n above 128 repeats the next byte 257 - n times, so 0xFD gives four 3s;
        // one below 128 copies n + 1 bytes, so 0x03 copies four. The rows unpack to 1 2 2 2, 3 3 3
        // 3 and 4 5 6 7, which makes the first pixel 1, 3, 4.
        rle.packedRows = {bytes({0x00, 1, 0xFE, 2}), bytes({0xFD, 3, 0x80}), bytes({0x03, 4, 5, 6, 7})};
        QTest::newRow("psd-rle-2-byte-counts") << TiffTestFiles::psd(rle) << 1 << QList<double>{1, 3, 4, 255}
                                               << QList<double>{2, 3, 5, 255};
        Psd large = rle;
        // Only the version differs from the case before, so the same pixels must come out although
        // the row counts and the layer length field are wider.
        large.version = 2;
        QTest::newRow("psb-rle-4-byte-counts-8-byte-layer-length")
            << TiffTestFiles::psd(large) << 1 << QList<double>{1, 3, 4, 255} << QList<double>{2, 3, 5, 255};
    }
    void readsComposite()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, depth);
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, second);
        FhImage image;
        FhProgressSPtr progress(new FhProgress);
        QVERIFY2(readPsd(&image, file, progress), qPrintable(progress->error()));
        QCOMPARE(image.bytesPerChannel(), depth);
        QCOMPARE(pixelOf(&image, 0, 0), first);
        QCOMPARE(pixelOf(&image, 1, 0), second);
    }

    // A header that claims a column or a row more or fewer than the
    // composite holds is refused with why, raw or run-length packed, into
    // memory, tiles or tiles handed on band by band: never read shifted,
    // with channels run into each other or a row dropped. Data to spare (the
    // composite goes on once the frame is full, or a row unpacks longer than
    // the frame's) says the frame does not fit; data that falls short keeps
    // the refusal of a file cut off.
    void frameItsDataDoesNotFillIsRefused_data()
    {
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("moreColumns");
        QTest::addColumn<int>("moreRows");
        // Two compressions, two depths and five frames make 20 rows. The as-written rows prove
        // that the file itself loads, so a refusal in the others comes from the changed header
        // alone.
        for (const int compression : {0, 1})
            for (const int bits : {8, 16}) {
                const QByteArray k = QByteArray(compression ? "rle-" : "raw-") + QByteArray::number(bits) + "-bit";
                QTest::newRow(k + "-one-column-more") << compression << bits << 1 << 0;
                QTest::newRow(k + "-one-column-fewer") << compression << bits << -1 << 0;
                QTest::newRow(k + "-one-row-more") << compression << bits << 0 << 1;
                QTest::newRow(k + "-one-row-fewer") << compression << bits << 0 << -1;
                QTest::newRow(k + "-as-written") << compression << bits << 0 << 0;
            }
    }
    void frameItsDataDoesNotFillIsRefused()
    {
        QFETCH(int, compression);
        QFETCH(int, bits);
        QFETCH(int, moreColumns);
        QFETCH(int, moreRows);
        // At 8 bits the three raw planes hold 37 * 21 * 3 = 2331 bytes. A frame one column wider
        // needs 2394 and one row taller 2442, so data runs out; one column narrower needs 2268 and
        // one row shorter 2220, so data is left over.
        const int width = 37, height = 21, bytes = bits / 8;
        Psd d;
        d.width = width;
        d.height = height;
        d.bits = bits;
        d.compression = compression;
        QList<QByteArray> rows; // channel-major
        for (int c = 0; c < 3; ++c) {
            QByteArray plane;
            for (int y = 0; y < height; ++y) {
                QByteArray row;
                // x counts bytes, not pixels. At 16 bits pixel x therefore has its high byte at 2
                // * x and its low byte at 2 * x + 1, which the expected value further down relies
                // on.
                for (int x = 0; x < width * bytes; ++x)
                    row += char((x * 7 + y * 13 + c * 61) & 0xff);
                plane += row;
                rows << TiffTestFiles::packLiteral(row);
            }
            d.planes << plane;
        }
        if (compression == 1) {
            d.packedRows = rows;
            // Rows of a column more than the frame, packed in two runs
            // that end at the frame's width: every row has data to spare.
            if (moreColumns < 0) {
                d.packedRows.clear();
                for (const QByteArray &row : std::as_const(rows)) {
                    // Drops the single length byte in front of the literal run. One is enough
                    // because a row has at most 74 bytes and a literal run can hold 128.
                    const QByteArray plain = row.mid(1);
                    // At 8 bits the runs are 36 bytes and 1 byte. The first exactly fills a row of
                    // the claimed 36 columns and the second is left over. A single run of 37 would
                    // cross the row's end in mid-run, which counts as damaged data rather than as
                    // a misfit.
                    const int head = (width - 1) * bytes;
                    d.packedRows << TiffTestFiles::packLiteral(plain.left(head))
                                        + TiffTestFiles::packLiteral(plain.mid(head));
                }
            }
        }
        // Written whole, then the header's frame changed.
        QByteArray file = TiffTestFiles::psd(d);
        const int claimedWidth = width + moreColumns;
        const int claimedHeight = height + moreRows;
        // The header starts with a 4-byte signature, 2-byte version, 6 reserved bytes and 2-byte
        // channel count, so height sits at 14 and width follows at 18. Replacing four bytes with
        // four keeps every later offset in place.
        file.replace(14, 4, be32(claimedHeight));
        file.replace(18, 4, be32(claimedWidth));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lie.psd"));
        CodecTestSupport::writeFile(path, file);
        // A new image is made for each road, so nothing from one load reaches the next. The
        // observer for the bands does nothing; having one installed is what sets that road apart
        // from plain tiles.
        for (const QString road : {"plain", "tiled", "bands"}) {
            QScopedPointer<FhImage> image(road == QLatin1String("plain") ? new FhImage : new FhTiledImage);
            if (road == QLatin1String("bands"))
                static_cast<FhTiledImage *>(image.data())->setBandObserver([](int) {});
            FhProgressSPtr progress(new FhProgress);
            const bool loaded = image->load(path, progress);
            const QByteArray where = road.toLatin1() + ": " + progress->error().toUtf8();
            if (moreColumns == 0 && moreRows == 0) {
                QVERIFY2(loaded, where);
                QCOMPARE(image->width(), width);
                // Looks at green, channel 1, of the very last pixel, where any shift in the data
                // would show. At 8 bits that is 36 * 7 + 20 * 13 + 61 = 573, or 61 after the mask.
                // At 16 bits the bytes are 57 and 64, giving 57 * 256 + 64 = 14656.
                QCOMPARE(pixelOf(image.data(), width - 1, height - 1).at(1),
                         double(bits == 8 ? ((width - 1) * 7 + (height - 1) * 13 + 61) & 0xff
                                          : ((((width - 1) * 2 * 7 + (height - 1) * 13 + 61) & 0xff) << 8)
                                                | (((width - 1) * 2 + 1) * 7 + (height - 1) * 13 + 61) & 0xff));
                continue;
            }
            QVERIFY2(!loaded, where);
            // A frame larger than the data is held only to giving some reason; the exact text is
            // checked below for the smaller frames, where data is left over.
            QVERIFY2(!progress->error().isEmpty(), where);
            // (A packed row that falls short of the frame's, or breaks off
            // inside a run, is damaged data.)
            if (moreRows < 0 || moreColumns < 0)
                QCOMPARE(progress->error(), FhImageReaderWriter::frameMisfitText(claimedWidth, claimedHeight));
        }
    }

    void versionFromTheFile()
    {
        Psd large;
        large.version = 2;
        large.planes = {bytes({1, 2}), bytes({3, 4}), bytes({5, 6})};
        QByteArray file = TiffTestFiles::psd(large);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        FhImage image;
        // The codec is built for version 1 while the file says 2, so the 2 checked below can only
        // have come from the header.
        FhImageReaderWriterPsb codec(&image, 1);
        QVERIFY(codec.readHeader(&buffer, FhProgressSPtr(), false));
        QCOMPARE(codec.version(), 2);
        QVERIFY(codec.keepsSourceOpen());
    }

    // A 100-row image: chunks at rows 0 and 64, one band counting 2.
    void chunksOfSixtyFourRows()
    {
        // 1100 rows need 18 chunks: 17 full ones cover 1088 rows and the last has 12. A band takes
        // up to eight chunks, or 512 rows, which gives 8, 8 and 2.
        QCOMPARE(FhImageReaderWriterPsb::chunkStarts(100), (QList<int>{0, 64}));
        QCOMPARE(FhImageReaderWriterPsb::bandChunkCounts(100), (QList<int>{2}));
        QCOMPARE(FhImageReaderWriterPsb::bandChunkCounts(1100), (QList<int>{8, 8, 2}));

        Psd tall;
        tall.width = 3;
        tall.height = 100;
        tall.planes = {rampPlane(3, 100, 0), rampPlane(3, 100, 50), rampPlane(3, 100, 100)};
        FhImage image;
        QVERIFY(readPsd(&image, TiffTestFiles::psd(tall)));
        // Rows 63 and 64 lie on either side of the chunk border, and 0 and 99 are the ends. Each
        // plane has its own base, so row 64 at x = 2 must read 66, 116, 166. The largest value
        // compared is 201, so the ramp's wrap at 256 plays no part.
        for (int y : {0, 63, 64, 99})
            QCOMPARE(pixelOf(&image, 2, y), (QList<double>{double(2 + y), double(52 + y), double(102 + y), 255}));
    }

    void unpacksBits_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<int>("room");
        QTest::addColumn<qint64>("written");
        QTest::addColumn<QByteArray>("unpacked");
        // 0x02 copies three bytes, 0xFE repeats x three times and 0x80 produces nothing, so six
        // bytes come out and exactly fill the room.
        QTest::newRow("literal-run-and-skip") << bytes({0x02, 'a', 'b', 'c', 0xFE, 'x', 0x80}) << 6 << qint64(6)
                                              << QByteArray("abcxxx");
        // Packed bytes left over once the target is full are not an error for unpackBits itself:
        // it returns 1 and leaves the second run alone.
        QTest::newRow("stops-when-the-target-is-full") << bytes({0x00, 'a', 0x00, 'b'}) << 1 << qint64(1)
                                                       << QByteArray("a");
        // 0x81 asks for 257 - 129 = 128 copies, far more than the 16 bytes of room. The answer
        // must be -1, not a count cut down to fit.
        QTest::newRow("repeat-past-the-target-is-refused") << bytes({0x81, 'x'}) << 16 << qint64(-1) << QByteArray();
        QTest::newRow("literal-past-the-target-is-refused") << bytes({0x05, 1, 2, 3, 4, 5, 6}) << 3 << qint64(-1)
                                                            << QByteArray();
        // 0x05 promises six literal bytes and only two follow. The target has room for all six, so
        // it is the check on the source that must catch this.
        QTest::newRow("literal-past-the-source-is-refused") << bytes({0x05, 1, 2}) << 16 << qint64(-1)
                                                            << QByteArray();
        QTest::newRow("repeat-without-its-byte-is-refused") << bytes({0xFE}) << 16 << qint64(-1) << QByteArray();
    }
    void unpacksBits()
    {
        QFETCH(QByteArray, packed);
        QFETCH(int, room);
        QFETCH(qint64, written);
        QFETCH(QByteArray, unpacked);
        // A guard byte after the room shows any write past it.
        QByteArray target(room + 1, '\x5a');
        // Passes room rather than the target's real size, so the guard byte is out of bounds for
        // unpackBits. It is checked after refused input too.
        const qint64 n = unpackBits(reinterpret_cast<const uchar *>(packed.constData()), packed.size(),
                                    reinterpret_cast<uchar *>(target.data()), room);
        QCOMPARE(n, written);
        QCOMPARE(target.at(room), '\x5a');
        // After a refusal only the result and the guard byte count; what the target holds by then
        // is left open.
        if (n >= 0)
            QCOMPARE(target.left(n), unpacked);
    }

    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        Psd base;
        base.planes = {bytes({1, 2}), bytes({3, 4}), bytes({5, 6})};

        Psd noComposite = base;
        noComposite.dropImageData = true;
        QTest::newRow("no-composite") << TiffTestFiles::psd(noComposite) << FhImageReaderWriterPsb::noCompositeText();

        Psd overflow = base;
        overflow.compression = 1;
        // Rows are two bytes long. The first run asks for 128 copies, while 0xFF repeats its byte
        // twice and so fills the other two rows correctly, leaving just one row damaged.
        overflow.packedRows = {bytes({0x81, 1}), bytes({0xFF, 3}), bytes({0xFF, 5})};
        QTest::newRow("packbits-run-past-the-row") << TiffTestFiles::psd(overflow)
                                                   << FhImageReaderWriterPsb::damagedDataText();

        Psd shortRow = overflow;
        // 0x00 copies a single byte, so the first row ends with its second pixel missing.
        shortRow.packedRows = {bytes({0x00, 1}), bytes({0xFF, 3}), bytes({0xFF, 5})};
        QTest::newRow("packbits-row-too-short") << TiffTestFiles::psd(shortRow)
                                                << FhImageReaderWriterPsb::damagedDataText();

        // The file ends with six raw samples, so chopping two bytes removes the whole blue plane.
        QTest::newRow("raw-planes-cut-short") << TiffTestFiles::psd(base).chopped(2)
                                              << FhImageReaderWriterPsb::damagedDataText();

        // The file ends with three packed rows of two bytes, and before them stand three row
        // counts of two bytes each. Stepping back 6 + 6 bytes therefore lands on the first count,
        // which is set to 32767.
        QByteArray counts = TiffTestFiles::psd(overflow);
        // The first row count claims far more bytes than the file has.
        const qsizetype table = counts.size() - 6 - 6;
        counts.replace(table, 2, be16(0x7FFF));
        QTest::newRow("row-counts-past-the-end") << counts << FhImageReaderWriterPsb::damagedDataText();

        Psd cmyk = base;
        cmyk.mode = 4;
        // Adds the fourth plane that this mode needs, so the colour mode, not a lack of channels,
        // is the ground for refusal.
        cmyk.planes.append(bytes({0, 0}));
        QTest::newRow("cmyk-is-refused") << TiffTestFiles::psd(cmyk) << FhImageReaderWriterPsb::unsupportedText();
        Psd zip = base;
        zip.compression = 2;
        QTest::newRow("zip-compression-is-refused") << TiffTestFiles::psd(zip)
                                                    << FhImageReaderWriterPsb::unsupportedText();
    }
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        FhImage image;
        FhProgressSPtr progress(new FhProgress);
        QVERIFY(!readPsd(&image, file, progress));
        QCOMPARE(progress->error(), error);
    }

    // A header whose composite needs more bytes than the file has, even
    // deflated at the best ratio, is refused unsized.
    void claimTheBytesCannotHold()
    {
        // These two lambdas hide the helpers of the same name for the rest of this test, which
        // writes its header field by field instead of using Psd.
        auto be16 = [](quint16 v) { return QByteArray(1, char(v >> 8)) + char(v & 0xff); };
        auto be32 = [&](quint32 v) { return be16(quint16(v >> 16)) + be16(quint16(v & 0xffff)); };
        // 1000 x 1000, 56 channels of 32 bits: 224 MB of rows in 100 bytes.
        const QByteArray psd = QByteArray("8BPS") + be16(1) + QByteArray(6, '\0') + be16(56) + be32(1000)
            + be32(1000) + be16(32) + be16(3) + be32(0) + be32(0) + be32(0) + be16(2) + QByteArray(64, '\0');
        FhImage image;
        QBuffer buffer;
        buffer.setData(psd);
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterPsb codec(&image);
        QVERIFY(!codec.read(&buffer, FhProgressSPtr()));
        // The width must still be 0, which shows that the refusal came before the image was given
        // its size. Deflate shrinks data by at most about 1032 to 1, so the 64 bytes of data could
        // hold some 66 KB, nowhere near 224 MB.
        QCOMPARE(image.width(), 0);
        QVERIFY2(codec.sizeError().contains(QStringLiteral("1000 x 1000 in its header needs at least")),
                 qPrintable(codec.sizeError()));
    }

    void cancelledReadFails()
    {
        Psd tall;
        tall.width = 8;
        tall.height = 2048;
        tall.planes = {rampPlane(8, 2048, 0), rampPlane(8, 2048, 1), rampPlane(8, 2048, 2)};
        FhImage image;
        FhProgressSPtr progress(new FhProgress);
        // Cancelled before the read begins. The document itself is sound and 32 chunks tall, so
        // the only thing that can make the read fail is the progress object, and the image must be
        // left invalid.
        progress->setCanceled(true);
        QVERIFY(!readPsd(&image, TiffTestFiles::psd(tall), progress));
        QCOMPARE(progress->error(), FhCodecTexts::readCancelled());
        QVERIFY(!image.isValid());
    }

    void cancelledWriteFails()
    {
        FhImage image(4, 1024, 1, FhColorF(1, 0, 0, 1));
        FhProgressSPtr progress(new CancelAt(600));
        bool ok = true;
        writePsd(&image, 1, &ok, progress);
        QVERIFY(!ok);
        QCOMPARE(progress->error(), FhCodecTexts::writeCancelled());
    }

    // Writing has no alpha plane: a transparent pixel becomes black.
    void writesThreePlanesOverBlack()
    {
        FhImage image(2, 1, 1, FhColorF(0, 0, 0, 0));
        uchar *p = image.pixelPointer(0, 0, true);
        // Two pixels in R, G, B, A order: an opaque orange and one that has colours but zero
        // alpha. Over black the second loses its 90, 80, 70, so the planes end as 255 0, 128 0 and
        // 0 0.
        const uchar pixels[8] = {255, 128, 0, 255, 90, 80, 70, 0};
        std::memcpy(p, pixels, 8);
        bool ok = false;
        const QByteArray file = writePsd(&image, 1, &ok);
        QVERIFY(ok);
        QCOMPARE(file.left(4), QByteArray("8BPS"));
        // Offset 12 holds the channel count, here three because alpha is dropped, and offset 24
        // holds the colour mode, where 3 means RGB.
        QCOMPARE(qFromBigEndian<quint16>(file.constData() + 12), quint16(3));
        QCOMPARE(qFromBigEndian<quint16>(file.constData() + 24), quint16(3));
        // Planes R, G, B of two pixels close the file.
        QCOMPARE(file.right(6), bytes({255, 0, 128, 0, 0, 0}));
    }

    void writesVersionLayout_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("layerLengthBytes");
        QTest::newRow("psd") << 1 << 4;
        QTest::newRow("psb") << 2 << 8;
    }
    void writesVersionLayout()
    {
        QFETCH(int, version);
        QFETCH(int, layerLengthBytes);
        FhImage image(3, 2, 2, FhColorF(0.25f, 0.5f, 0.75f, 1));
        bool ok = false;
        const QByteArray file = writePsd(&image, version, &ok);
        QVERIFY(ok);
        QCOMPARE(qFromBigEndian<quint16>(file.constData() + 4), quint16(version));
        QCOMPARE(qFromBigEndian<quint16>(file.constData() + 22), quint16(16));
        // The header takes 26 bytes and an empty colour mode section 4 more, so the length of the
        // resources stands at 30 and their data begins at 34. After them come the layer length, 4
        // or 8 bytes wide, and the 2-byte compression code.
        const quint32 resources = qFromBigEndian<quint32>(file.constData() + 30);
        const qsizetype dataStart = 34 + resources + layerLengthBytes + 2;
        // The samples are raw: 3 planes of 3 x 2 pixels at 2 bytes make 36. The exact size also
        // shows that the layer section is empty and that nothing follows the planes.
        QCOMPARE(file.size(), dataStart + 3 * 3 * 2 * 2);
        // The first red sample, high byte first.
        QCOMPARE(double(qFromBigEndian<quint16>(file.constData() + dataStart)), pixelOf(&image, 0, 0).at(0));
        // Reads back with the default version 1 even for a PSB file, so the header has to correct
        // it. The source is opaque, so the alpha the reader fills in matches the one that was not
        // written.
        FhImage back;
        QVERIFY(readPsd(&back, file));
        QCOMPARE(pixelOf(&back, 2, 1), pixelOf(&image, 2, 1));
    }
};

// Supplies main() with an application object that needs no display. The .moc file is included
// below because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// unit.
QTEST_GUILESS_MAIN(TestPsbCodec)
#include "tst_fhimagereaderwriterpsb.moc"
