/*
 * Writes small TIFF files with known pixels, reads them back through the image classes or the
 * codec itself and compares every sampled pixel with the value the fixture formula gives for its
 * position. The slots cover the layouts and conversions the reader handles, then files it has to
 * refuse, where the error text is compared as well. Damaged files are made by writing a good one,
 * patching its directory or data bytes in memory and storing it again, for which a few helpers
 * find directory entries. Many tests run into both a plain and a tiled image, since the two take
 * pixels in different ways.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimageoptions.h"
#include "fhimagereaderwritertiff.h"
#include "fhsettingkeys.h"
#include "fhtiledimage.h"
#include "tifftestfiles.h"

#include <QBuffer>
#include <cmath>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
using TiffTestFiles::Spec;

using CodecTestSupport::CancelAt;
using CodecTestSupport::fileBytes;
using CodecTestSupport::writeFile;
using CodecTestSupport::pixelOf;

// The RGBA value a contiguous RGB(A) file holds at (x, y), on the file's scale.
QList<double> expectedRgb(const Spec &s, int x, int y)
{
    QList<double> out;
    for (int c = 0; c < 4; ++c) {
        // A file with three samples has no alpha, so the reader must supply an opaque one: the
        // largest value of the depth, 255 or 65535, or 1.0 for floating-point files.
        if (c == 3 && s.samples == 3) {
            out << (s.bits == 8 ? 255.0 : (s.bits == 16 ? 65535.0 : 1.0));
            continue;
        }
        if (s.sampleFormat == SAMPLEFORMAT_IEEEFP)
            out << double(TiffTestFiles::floatValue(x, y, c));
        else
            out << double(TiffTestFiles::sampleValue(x, y, c, s.bits));
    }
    return out;
}

// Offset of the first entry of a classic little-endian TIFF's first directory with the tag.
qint64 entryOffset(const QByteArray &file, quint16 tag)
{
    // Bytes 4 to 7 of the file give the directory's position. There a 16-bit count comes first,
    // then entries of 12 bytes: with the directory at 8, entry 2 starts at 8 + 2 + 24 = 34. The
    // byte order mark is not looked at, so the file must be little-endian. A tag that is absent
    // gives -1.
    const uchar *p = reinterpret_cast<const uchar *>(file.constData());
    const quint32 ifd = qFromLittleEndian<quint32>(p + 4);
    const quint16 count = qFromLittleEndian<quint16>(p + ifd);
    for (int i = 0; i < count; ++i) {
        const qint64 at = ifd + 2 + 12 * i;
        if (qFromLittleEndian<quint16>(p + at) == tag)
            return at;
    }
    return -1;
}

// The value field follows the tag, type and count, 8 bytes into the entry. Where the values do not
// fit into its four bytes, as with many strip offsets, the number returned is the position of
// their array and not a value. An absent tag gives 0, which callers check for before they use the
// result as an offset.
quint32 entryValue(const QByteArray &file, quint16 tag)
{
    const qint64 at = entryOffset(file, tag);
    return at < 0 ? 0 : qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(file.constData()) + at + 8);
}

// Writes all four value bytes and leaves the type alone. That suits a 16-bit entry as well while
// the value stays below 65536: 37 is stored as 25 00 00 00 and the first two bytes still read 37.
// A missing tag fails the test through QVERIFY, which returns from this helper and not from its
// caller.
void setEntryValue(QByteArray *file, quint16 tag, quint32 value)
{
    const qint64 at = entryOffset(*file, tag);
    QVERIFY(at >= 0);
    qToLittleEndian<quint32>(value, file->data() + at + 8);
}

} // namespace

class TestTiffRead : public QObject
{
    Q_OBJECT

private:
    // The test files live here. Names carry the data row's tag where rows differ, so one row does
    // not read what another has written.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        CodecTestSupport::useTestSettings(QStringLiteral("tst_tiffread"));
        QVERIFY(m_dir.isValid());
    }

    // RGB strip files decoded by the codec itself: every compression it
    // decodes, the predictor, both byte orders and the three depths give the
    // pixels the file holds.
    void readsRgbStrips_data()
    {
        // The pixels are the same for all rows of equal depth and sample count, so a mismatch
        // points at the decoding named in the row. Tiled rows give 0 rows per strip, because the
        // tile edge takes over there. The big-endian rows need the samples swapped back before
        // they are compared, and before the predictor is undone where both are used.
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("predictor");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("samples");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("rowsPerStrip");
        QTest::addColumn<bool>("tiled");

        QTest::newRow("uncompressed-8bit") << COMPRESSION_NONE << 1 << 8 << 3 << false << 7 << false;
        QTest::newRow("deflate-predictor-8bit") << COMPRESSION_ADOBE_DEFLATE << 2 << 8 << 3 << false << 7 << false;
        QTest::newRow("deflate-predictor-rgba-8bit") << COMPRESSION_ADOBE_DEFLATE << 2 << 8 << 4 << false << 64 << false;
        QTest::newRow("lzw-predictor-16bit") << COMPRESSION_LZW << 2 << 16 << 3 << false << 5 << false;
        QTest::newRow("lzw-16bit-big-endian") << COMPRESSION_LZW << 1 << 16 << 4 << true << 9 << false;
        QTest::newRow("deflate-predictor-16bit-big-endian")
            << COMPRESSION_ADOBE_DEFLATE << 2 << 16 << 3 << true << 16 << false;
        QTest::newRow("packbits-8bit") << COMPRESSION_PACKBITS << 1 << 8 << 3 << false << 3 << false;
        QTest::newRow("uncompressed-float") << COMPRESSION_NONE << 1 << 32 << 4 << false << 10 << false;
        QTest::newRow("deflate-float-big-endian") << COMPRESSION_ADOBE_DEFLATE << 1 << 32 << 3 << true << 10 << false;
        QTest::newRow("lzma-bands-through-library") << COMPRESSION_LZMA << 1 << 8 << 3 << false << 6 << false;
        QTest::newRow("tiled-tiles-in-parallel") << COMPRESSION_ADOBE_DEFLATE << 2 << 16 << 3 << false << 0 << true;
        QTest::newRow("tiled-big-endian") << COMPRESSION_LZW << 2 << 16 << 4 << true << 0 << true;
    }

    void readsRgbStrips()
    {
        QFETCH(int, compression);
        QFETCH(int, predictor);
        QFETCH(int, bits);
        QFETCH(int, samples);
        QFETCH(bool, bigEndian);
        QFETCH(int, rowsPerStrip);
        QFETCH(bool, tiled);
        // LZMA is optional when libtiff is built, so its absence skips the row and does not fail
        // it.
        if (compression == COMPRESSION_LZMA && !TIFFIsCODECConfigured(COMPRESSION_LZMA))
            QSKIP("libtiff without LZMA");

        Spec s;
        s.width = 700;
        // 530 rows are not a multiple of most strip heights, so the last strip is short: 7 rows a
        // strip give 75 full strips and one of 5 rows. Width and height both pass 512, which
        // spreads a tiled target over 2 x 2 tiles.
        s.height = 530;
        s.samples = samples;
        s.bits = bits;
        s.sampleFormat = bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT;
        s.compression = compression;
        s.predictor = predictor;
        s.rowsPerStrip = rowsPerStrip;
        if (tiled)
            s.tileWidth = s.tileLength = 256;
        // The fourth sample is declared as unassociated alpha, so the colours must come back as
        // stored. Declared as associated they would be divided by it and no longer match the
        // pattern.
        if (samples == 4)
            s.extraSamples = {EXTRASAMPLE_UNASSALPHA};
        s.pixels = TiffTestFiles::pattern(s.width, s.height, samples, bits, bits == 32);
        const QString file = path(QStringLiteral("strips-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s, bigEndian));

        for (bool tiledTarget : {false, true}) {
            QScopedPointer<FhImage> image(tiledTarget ? new FhTiledImage : new FhImage);
            QVERIFY(image->load(file));
            QCOMPARE(image->width(), s.width);
            QCOMPARE(image->bytesPerChannel(), bits / 8);
            // The rows lie on both sides of a border: 6 and 7 for strips of seven rows, 255 and
            // 256 for the file's tiles, 511 and 512 for the image's tiles, with the first and last
            // row added. The columns do the same for the tiles.
            for (int y : {0, 1, 6, 7, 255, 256, 511, 512, 529})
                for (int x : {0, 1, 255, 256, 511, 512, 699})
                    QCOMPARE(pixelOf(image.data(), x, y), expectedRgb(s, x, y));
        }
    }

    // The reading method follows the file's layout.
    void choosesMethod_data()
    {
        QTest::addColumn<int>("photometric");
        QTest::addColumn<int>("planar");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<QString>("method");

        // The method depends on the layout and not on the compression. Contiguous RGB is decoded
        // as strips or tiles, grey and planar data go through single samples, and grey of 4 bits
        // falls to the RGBA conversion.
        QTest::newRow("rgb-strips") << PHOTOMETRIC_RGB << 1 << 3 << 8 << false << "strips";
        QTest::newRow("rgb-tiles") << PHOTOMETRIC_RGB << 1 << 4 << 16 << true << "tiles";
        QTest::newRow("grey-16bit-samples") << PHOTOMETRIC_MINISBLACK << 1 << 1 << 16 << false << "samples";
        QTest::newRow("planar-rgb-samples") << PHOTOMETRIC_RGB << 2 << 3 << 8 << false << "samples";
        QTest::newRow("grey-4bit-rgba") << PHOTOMETRIC_MINISBLACK << 1 << 1 << 4 << false << "rgba";
    }

    void choosesMethod()
    {
        QFETCH(int, photometric);
        QFETCH(int, planar);
        QFETCH(int, samples);
        QFETCH(int, bits);
        QFETCH(bool, tiled);
        QFETCH(QString, method);
        Spec s;
        s.width = 32;
        s.height = 16;
        s.photometric = photometric;
        s.planar = planar;
        s.samples = samples;
        s.bits = bits;
        if (tiled)
            s.tileWidth = s.tileLength = 16;
        // 4 / 8 is 0 in whole numbers, so depths below a byte are counted as one byte a sample
        // here.
        s.pixels = QByteArray(s.width * s.height * samples * qMax(1, bits / 8), '\x10');
        const QString file = path(QStringLiteral("method-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));
        if (bits < 8) {
            // The fixture writer stores no rows below 8 bits; a file that
            // cannot hold its rows is refused, so their bytes are added.
            QFile f(file);
            QVERIFY(f.open(QIODevice::Append));
            // For 4-bit grey this adds 32 x 16 x 4 / 8 = 256 bytes, as many as the rows take when
            // two pixels share a byte.
            f.write(QByteArray(s.width * s.height * samples * bits / 8, '\0'));
        }
        FhImageMeta image;
        FhImageReaderWriterTiff codec(&image);
        QVERIFY(codec.canRead(file));
        // The questions are asked in turn and the first yes names the method; a codec that answers
        // no to all of them gives an empty name, which matches no row.
        const QString found = codec.readsStrips() ? "strips"
                              : codec.readsTiles() ? "tiles"
                              : codec.readsSamples() ? "samples"
                              : codec.readsRgba() ? "rgba" : "";
        QCOMPARE(found, method);
        // The RGBA conversion delivers 8 bits a channel whatever the file has; the other methods
        // keep the file's depth.
        QCOMPARE(image.bytesPerChannel(), method == QLatin1String("rgba") ? 1 : qMax(1, bits / 8));
        QCOMPARE(image.loadState(), int(FhImage::LoadHeader));
    }

    // Files the library converts were prepared with the file's depth but
    // filled with 8-bit RGBA: grey, planar and CMYK files now keep their depth
    // and values.
    void readsAtFileDepth_data()
    {
        // The sample format column uses the TIFF numbers: 1 for unsigned integers and 3 for IEEE
        // floating point. The tiled rows repeat the conversions with tiles of 16 pixels, so a row
        // of the image is put together from many tiles.
        QTest::addColumn<int>("photometric");
        QTest::addColumn<int>("planar");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("sampleFormat");
        QTest::addColumn<int>("compression");
        QTest::addColumn<bool>("tiled");

        QTest::newRow("grey-16bit") << PHOTOMETRIC_MINISBLACK << 1 << 1 << 16 << 1 << COMPRESSION_NONE << false;
        QTest::newRow("grey-alpha-16bit-deflate")
            << PHOTOMETRIC_MINISBLACK << 1 << 2 << 16 << 1 << COMPRESSION_ADOBE_DEFLATE << false;
        QTest::newRow("grey-float") << PHOTOMETRIC_MINISBLACK << 1 << 1 << 32 << 3 << COMPRESSION_NONE << false;
        QTest::newRow("grey-min-is-white-8bit") << PHOTOMETRIC_MINISWHITE << 1 << 1 << 8 << 1 << COMPRESSION_LZW << false;
        QTest::newRow("planar-rgb-16bit") << PHOTOMETRIC_RGB << 2 << 3 << 16 << 1 << COMPRESSION_NONE << false;
        QTest::newRow("planar-rgba-8bit-tiled")
            << PHOTOMETRIC_RGB << 2 << 4 << 8 << 1 << COMPRESSION_ADOBE_DEFLATE << true;
        QTest::newRow("cmyk-8bit") << PHOTOMETRIC_SEPARATED << 1 << 4 << 8 << 1 << COMPRESSION_NONE << false;
        QTest::newRow("cmyk-16bit-tiled") << PHOTOMETRIC_SEPARATED << 1 << 4 << 16 << 1 << COMPRESSION_LZW << true;
        // 64-bit floats are read as the 32-bit floats of the image.
        QTest::newRow("rgb-double") << PHOTOMETRIC_RGB << 1 << 3 << 64 << 3 << COMPRESSION_NONE << false;
        QTest::newRow("rgba-double-deflate-tiled")
            << PHOTOMETRIC_RGB << 1 << 4 << 64 << 3 << COMPRESSION_ADOBE_DEFLATE << true;
        QTest::newRow("grey-double-lzw") << PHOTOMETRIC_MINISBLACK << 1 << 1 << 64 << 3 << COMPRESSION_LZW << false;
        QTest::newRow("planar-rgb-double") << PHOTOMETRIC_RGB << 2 << 3 << 64 << 3 << COMPRESSION_NONE << false;
    }

    // A directory whose rows need more bytes than the file has, at the best
    // ratio of its compression, is refused unsized, with a text that says so.
    void claimTheBytesCannotHold_data()
    {
        QTest::addColumn<int>("compression");
        // A strip of 64 bytes cannot yield a million samples in any of these. Uncompressed data
        // would need all 1000000 bytes. PackBits gives at most 128 bytes for two, so it needs
        // 15625. Deflate reaches roughly 1032 to 1, which still asks for more than 900 bytes.
        QTest::newRow("uncompressed-1000-square-in-200-bytes") << COMPRESSION_NONE;
        QTest::newRow("packbits-1000-square-in-200-bytes") << COMPRESSION_PACKBITS;
        QTest::newRow("deflate-1000-square-in-200-bytes") << COMPRESSION_ADOBE_DEFLATE;
    }
    void claimTheBytesCannotHold()
    {
        QFETCH(int, compression);
        auto le16 = [](quint16 v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); };
        auto le32 = [&](quint32 v) { return le16(quint16(v & 0xffff)) + le16(quint16(v >> 16)); };
        // Builds one directory entry of 12 bytes with a count of 1. A 16-bit value, type 3, fills
        // the first two of the four value bytes and is padded with zeros; a 32-bit value, type 4,
        // fills all four.
        auto entry = [&](quint16 tag, quint16 type, quint32 value) {
            return le16(tag) + le16(type) + le32(1) + (type == 3 ? le16(quint16(value)) + le16(0) : le32(value));
        };
        // Grey, 8 bits, one strip of 64 bytes claimed to hold 1000 x 1000.
        QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(8);
        // The entries stand in ascending tag order, as TIFF requires. The strip offset, tag 273,
        // is counted from the parts before it: 8 bytes of header, 2 of entry count, 8 x 12 of
        // entries and 4 for the next directory, so 110. With the strip the file is 174 bytes long.
        tiff += entry(256, 4, 1000) + entry(257, 4, 1000) + entry(258, 3, 8) + entry(259, 3, quint32(compression))
            + entry(262, 3, 1) + entry(273, 4, 8 + 2 + 8 * 12 + 4) + entry(278, 4, 1000) + entry(279, 4, 64);
        tiff += le32(0) + QByteArray(64, '\x01');
        FhImage image;
        QBuffer buffer;
        buffer.setData(tiff);
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterTiff codec(&image);
        QVERIFY(!codec.read(&buffer, FhProgressSPtr()));
        // A width of 0 shows that the refusal came before the image was given its claimed size, so
        // no memory for a million pixels was taken.
        QCOMPARE(image.width(), 0);
        QVERIFY2(codec.sizeError().contains(QStringLiteral("1000 x 1000 in its header needs at least")),
                 qPrintable(codec.sizeError()));
    }

    void readsAtFileDepth()
    {
        QFETCH(int, photometric);
        QFETCH(int, planar);
        QFETCH(int, samples);
        QFETCH(int, bits);
        QFETCH(int, sampleFormat);
        QFETCH(int, compression);
        QFETCH(bool, tiled);
        Spec s;
        // With 8 rows a strip the 37 rows make five strips, the last of 5 rows. The rows compared
        // later are the first of the file, the first of the second strip and the last of the file.
        s.width = 600;
        s.height = 37;
        s.photometric = photometric;
        s.planar = planar;
        s.samples = samples;
        s.bits = bits;
        s.sampleFormat = sampleFormat;
        s.compression = compression;
        s.rowsPerStrip = 8;
        if (tiled)
            s.tileWidth = s.tileLength = 16;
        // The sample beyond the colours is declared as unassociated alpha, for grey with two
        // samples and RGB with four. The four CMYK samples are all inks and get no such
        // declaration.
        if ((photometric == PHOTOMETRIC_MINISBLACK && samples == 2) || (photometric == PHOTOMETRIC_RGB && samples == 4))
            s.extraSamples = {EXTRASAMPLE_UNASSALPHA};
        const bool floats = sampleFormat == SAMPLEFORMAT_IEEEFP;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, samples, bits, floats);
        const QString file = path(QStringLiteral("depth-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));

        FhImage image;
        QVERIFY(image.load(file));
        // The image has no channel wider than four bytes: 64 / 8 = 8 is brought down to 4, while
        // 8, 16 and 32 bits keep their width.
        QCOMPARE(image.bytesPerChannel(), qMin(bits / 8, 4));
        const double full = bits == 8 ? 255 : (bits == 16 ? 65535 : 1);
        for (int y : {0, 8, 36})
            for (int x : {0, 15, 16, 599}) {
                const auto v = [&](int c) {
                    return floats ? double(TiffTestFiles::floatValue(x, y, c))
                                  : double(TiffTestFiles::sampleValue(x, y, c, bits));
                };
                QList<double> expected;
                if (photometric == PHOTOMETRIC_MINISBLACK) {
                    expected = {v(0), v(0), v(0), samples == 2 ? v(1) : full};
                } else if (photometric == PHOTOMETRIC_MINISWHITE) {
                    // In a min-is-white file 0 stands for white, so the grey shown is the full
                    // value less the stored one: 0 gives 255 and 255 gives 0.
                    expected = {full - v(0), full - v(0), full - v(0), full};
                } else if (photometric == PHOTOMETRIC_RGB) {
                    expected = {v(0), v(1), v(2), samples == 4 ? v(3) : full};
                } else {
                    // A CMYK sample is an amount of ink. What a colour ink leaves is multiplied by
                    // what black leaves and divided by the full value, with the fraction dropped:
                    // cyan 55 and black 105 give 200 x 150 / 255 = 117. At 16 bits the largest
                    // product, 65535 x 65535, still fits into 32 unsigned bits.
                    const auto ink = [&](int c) {
                        return double(quint32((full - v(c)) * (full - v(3))) / quint32(full));
                    };
                    expected = {ink(0), ink(1), ink(2), full};
                }
                QList<double> actual = pixelOf(&image, x, y);
                // Floating-point values may differ in the last digits after the change between 64
                // and 32 bits, so they get a tolerance. Integer samples have to match exactly.
                if (floats) {
                    for (int c = 0; c < 4; ++c)
                        QVERIFY2(qAbs(actual[c] - expected[c]) < 1e-6, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                } else {
                    QCOMPARE(actual, expected);
                }
            }
    }

    // A file stored turned or mirrored is read as its Orientation tag shows
    // it, by every reading method: strips and tiles of RGB (here read
    // whole), grey samples, and the library's RGBA conversion of palette
    // files, whose own flips are undone first. (Palette tiles do not come
    // through libtiff 4.5's RGBA conversion unmapped at all.)
    void appliesOrientationTag_data()
    {
        CodecTestSupport::OrientationGrid::addOrientationRows();
    }

    void appliesOrientationTag()
    {
        QFETCH(int, orientation);
        QFETCH(QString, shown);
        using namespace CodecTestSupport::OrientationGrid;
        // Orientations 5 to 8 turn the picture by a quarter, alone or with a mirroring, so width
        // and height change places. 1 to 4 keep the stored shape.
        const QSize size = orientation >= 5 ? QSize(storedHeight, storedWidth) : QSize(storedWidth, storedHeight);
        // One stored grid is written in five layouts, and each must show the same text for a given
        // orientation. This keeps the reading methods from drifting apart, as each brings its rows
        // in its own way.
        for (const QString kind : {"rgb-strips", "rgb-tiles", "grey", "grey-tiles", "palette"}) {
            Spec s;
            s.width = storedWidth;
            s.height = storedHeight;
            s.orientation = orientation;
            s.rowsPerStrip = 5;
            if (kind.endsWith(QLatin1String("tiles")))
                s.tileWidth = s.tileLength = 16;
            const bool grey = kind.startsWith(QLatin1String("grey"));
            s.pixels = pixels(grey);
            if (grey) {
                s.samples = 1;
                s.photometric = PHOTOMETRIC_MINISBLACK;
            } else if (kind.startsWith(QLatin1String("palette"))) {
                s.samples = 1;
                s.photometric = PHOTOMETRIC_PALETTE;
                // The colour map is 256 reds, then 256 greens, then 256 blues, with 16 bits for
                // each entry; entry i of colour k is at k * 256 + i. Multiplying by 257 stretches
                // 8 bits to 16: 255 becomes 65535.
                s.colourMap = QList<uint16_t>(3 * 256, 0);
                for (int i = 0; i < 6; ++i)
                    for (int k = 0; k < 3; ++k)
                        s.colourMap[k * 256 + i] = uint16_t(colours().at(i).at(k) * 257);
                // A palette file stores the number of the colour and not the colour, so the RGB
                // pixels set above are replaced with one byte per pixel that says which block of
                // the grid it belongs to.
                QByteArray indices;
                for (int y = 0; y < storedHeight; ++y)
                    for (int x = 0; x < storedWidth; ++x)
                        indices.append(char(blockAt(x, y)));
                s.pixels = indices;
            }
            const QString file = path(QStringLiteral("orientation-%1-%2.tif").arg(orientation).arg(kind));
            QVERIFY(TiffTestFiles::write(file, s));
            FhImageMeta meta;
            // The metadata read has to give the turned size already, without any pixels, or the
            // size announced would differ from that of the loaded image.
            QVERIFY(meta.loadMetadata(file));
            QCOMPARE(QSize(meta.width(), meta.height()), size);
            for (bool tiledTarget : {false, true}) {
                QScopedPointer<FhImage> image(tiledTarget ? new FhTiledImage : new FhImage);
                QVERIFY2(image->load(file), qPrintable(kind));
                QCOMPARE(QSize(image->width(), image->height()), size);
                QVERIFY2(shownGrid(image.data(), 0, grey) == shown,
                         qPrintable(kind + QLatin1String(": ") + shownGrid(image.data(), 0, grey)));
            }
        }
    }

    // 8-bit CIELab (L* 0 to 100 over 0 to 255, a* and b* signed) comes out
    // in sRGB as the Lab values say, under the D50 white of TIFF's Lab:
    // neutral stays neutral, strips and tiles alike, alpha kept.
    void convertsCieLabToSrgb_data()
    {
        // Lightness is the stored byte, 128 for L* of about 50.2, while a and b are given as
        // signed numbers. The results are ranges because whole Lab units cannot name an sRGB
        // colour exactly.
        QTest::addColumn<int>("lightness");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QList<int>>("low");  // least R, G, B
        QTest::addColumn<QList<int>>("high"); // most R, G, B
        QTest::addColumn<bool>("neutral");
        QTest::newRow("mid-grey-L50") << 128 << 0 << 0 << QList<int>{117, 117, 117} << QList<int>{122, 122, 122}
                                      << true;
        QTest::newRow("white-L100") << 255 << 0 << 0 << QList<int>{253, 253, 253} << QList<int>{255, 255, 255} << true;
        QTest::newRow("black-L0") << 0 << 0 << 0 << QList<int>{0, 0, 0} << QList<int>{2, 2, 2} << true;
        QTest::newRow("srgb-red") << 138 << 81 << 70 << QList<int>{240, 0, 0} << QList<int>{255, 20, 20} << false;
        // -86 is stored as the byte 0xAA. Read as unsigned it would be +170, far on the red side,
        // so the green asked for here comes out when the sign is kept.
        QTest::newRow("negative-a-is-green") << 224 << -86 << 83 << QList<int>{0, 240, 0} << QList<int>{40, 255, 40}
                                             << false;
    }

    void convertsCieLabToSrgb()
    {
        QFETCH(int, lightness);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QList<int>, low);
        QFETCH(QList<int>, high);
        QFETCH(bool, neutral);
        for (const QString kind : {"strips", "tiles", "with-alpha"}) {
            Spec s;
            s.width = 40;
            s.height = 20;
            s.photometric = PHOTOMETRIC_CIELAB;
            s.rowsPerStrip = 7;
            if (kind == QLatin1String("tiles"))
                s.tileWidth = s.tileLength = 16;
            const bool alpha = kind == QLatin1String("with-alpha");
            s.samples = alpha ? 4 : 3;
            if (alpha)
                s.extraSamples = {EXTRASAMPLE_UNASSALPHA};
            // All pixels have the same colour, and in the file with alpha they alternate between
            // 255 at even and 200 at odd positions. A conversion that handled the fourth sample as
            // colour, or lost step by one sample, would show.
            for (int i = 0; i < s.width * s.height; ++i) {
                s.pixels.append(char(lightness)).append(char(a)).append(char(b));
                if (alpha)
                    s.pixels.append(char(i % 2 ? 200 : 255));
            }
            const QString file = path(QStringLiteral("lab-%1-%2.tif").arg(QTest::currentDataTag(), kind));
            QVERIFY(TiffTestFiles::write(file, s));
            FhImage image;
            QVERIFY2(image.load(file), qPrintable(kind));
            QCOMPARE(image.bytesPerChannel(), 1);
            for (const QPoint at : {QPoint(0, 0), QPoint(17, 9), QPoint(39, 19)}) {
                const QList<double> p = pixelOf(&image, at.x(), at.y());
                const QString where = QStringLiteral("%1 at %2,%3: %4 %5 %6")
                                          .arg(kind)
                                          .arg(at.x())
                                          .arg(at.y())
                                          .arg(p[0])
                                          .arg(p[1])
                                          .arg(p[2]);
                for (int c = 0; c < 3; ++c)
                    QVERIFY2(p[c] >= low[c] && p[c] <= high[c], qPrintable(where));
                // The ranges alone would accept 117, 122, 117, which is a green tint. A neutral
                // Lab colour must also have its channels within one step of each other.
                if (neutral)
                    QVERIFY2(qAbs(p[0] - p[1]) <= 1 && qAbs(p[1] - p[2]) <= 1, qPrintable(where));
                // Works out the position the pixel was written at: (17, 9) is 9 x 40 + 17 = 377,
                // which is odd and so has alpha 200; (0, 0) is even and has 255.
                const int i = at.y() * s.width + at.x();
                QCOMPARE(int(p[3]), alpha && i % 2 ? 200 : 255);
            }
            // The pixels are sRGB now: a profile of the Lab file is not theirs.
            QVERIFY(image.iccProfile().isEmpty());
        }
    }

    // CIELab is relative to the white the file names (WhitePoint, D50
    // without it), and 16-bit Lab is read at 16 bits: sRGB (0, 128, 255)
    // stored as Lab under each white comes back as it was.
    void cieLabUnderItsWhite_data()
    {
        // The whites are given as chromaticity pairs. The rows name D65, name D50 and leave the
        // tag out, so a reader that ignores the tag fails the first kind and one that has another
        // default fails the last.
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<float>>("whitePoint"); // x, y; empty: no tag (D50)
        QTest::addColumn<double>("tolerance");        // in 8-bit steps
        const QList<float> d65{0.3127f, 0.3290f};
        const QList<float> d50{0.3457f, 0.3585f};
        // Whole Lab units move a channel near black by several steps.
        QTest::newRow("8-bit-d65-white") << 8 << d65 << 16.0;
        QTest::newRow("8-bit-d50-white-named") << 8 << d50 << 16.0;
        QTest::newRow("16-bit-d65-white") << 16 << d65 << 1.5;
        QTest::newRow("16-bit-without-white-is-d50") << 16 << QList<float>() << 1.5;
    }

    void cieLabUnderItsWhite()
    {
        QFETCH(int, bits);
        QFETCH(QList<float>, whitePoint);
        QFETCH(double, tolerance);
        // sRGB (0, 128, 255) in XYZ (D65), then under the file's white
        // (Bradford to D50 for a D50 white), then in Lab.
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        // The sRGB curve is taken off first, since the matrix that follows works on linear light:
        // 128/255 becomes about 0.216. Under D65 the colour's Y is then about 0.227 and its L*
        // about 54.7.
        const double r = linear(0.0), g = linear(128.0 / 255.0), b = linear(1.0);
        double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
        double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
        double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
        // An x of 0.3457 is D50 and 0.3127 is D65, so 0.34 tells the two apart. An empty list
        // writes no tag and counts as D50.
        const bool d50 = whitePoint.isEmpty() || whitePoint.first() > 0.34f;
        double xn = 0.95047, zn = 1.08883;
        if (d50) {
            // Moves the colour from a D65 to a D50 white, which has to happen before the division
            // by the D50 white below. The three results are kept apart until all are known,
            // because each of them needs the old x, y and z.
            const double ax = 1.0478112 * x + 0.0228866 * y - 0.0501270 * z;
            const double ay = 0.0295424 * x + 0.9904844 * y - 0.0170491 * z;
            const double az = -0.0092345 * x + 0.0150436 * y + 0.7521316 * z;
            x = ax, y = ay, z = az;
            xn = 0.96422, zn = 0.82521;
        }
        // The Lab curve is a cube root, with a straight line below 216/24389, about 0.0089. Y
        // needs no division by the white, whose Y is 1 in both cases.
        const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
        const double lightness = 116.0 * f(y) - 16.0;
        const double a = 500.0 * (f(x / xn) - f(y));
        const double bb = 200.0 * (f(y) - f(z / zn));
        Spec s;
        s.width = 8;
        s.height = 4;
        s.bits = bits;
        s.photometric = PHOTOMETRIC_CIELAB;
        s.whitePoint = whitePoint;
        for (int i = 0; i < s.width * s.height; ++i) {
            if (bits == 8) {
                // With 8 bits, L* is spread over 0 to 255 while a* and b* are rounded to whole
                // signed units. That rounding is why these rows are allowed 16 steps of error.
                s.pixels.append(char(qRound(lightness * 255.0 / 100.0)))
                    .append(char(qRound(a)))
                    .append(char(qRound(bb)));
            } else {
                // With 16 bits, L* runs over 0 to 65535 and a* and b* have 256 steps to the unit,
                // fine enough for a tolerance of 1.5. The samples are appended in the machine's
                // byte order, two bytes each.
                const quint16 l16 = quint16(qRound(lightness * 65535.0 / 100.0));
                const qint16 a16 = qint16(qRound(a * 256.0));
                const qint16 b16 = qint16(qRound(bb * 256.0));
                s.pixels.append(reinterpret_cast<const char *>(&l16), 2)
                    .append(reinterpret_cast<const char *>(&a16), 2)
                    .append(reinterpret_cast<const char *>(&b16), 2);
            }
        }
        const QString file = path(QStringLiteral("lab-white-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));
        FhImage image;
        QVERIFY(image.load(file));
        QCOMPARE(image.bytesPerChannel(), bits / 8);
        const QList<double> p = pixelOf(&image, 3, 2);
        // 65535 / 257 = 255, so dividing by 257 puts 16-bit results on the 8-bit scale that the
        // expected colour and the tolerance use.
        const double scale = bits == 16 ? 257.0 : 1.0;
        const QList<double> expected{0.0, 128.0, 255.0};
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(p[c] / scale - expected[c]) <= tolerance,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(p[0] / scale).arg(p[1] / scale).arg(p[2] / scale)));
    }

    // Everything else goes through the library's 8-bit RGBA conversion, upright.
    void readsPaletteUpright()
    {
        Spec s;
        s.width = 3;
        s.height = 2;
        s.samples = 1;
        s.bits = 8;
        s.photometric = PHOTOMETRIC_PALETTE;
        // Starts with 256 black entries for each of the three colours, so any index other than the
        // two set below would show as black.
        s.colourMap = QList<uint16_t>(3 * 256, 0);
        s.colourMap[1] = 65535;           // index 1: red
        s.colourMap[2 * 256 + 2] = 65535; // index 2: blue
        // The upper row has index 1 and the lower row index 2. The library's RGBA image starts at
        // the bottom row, so a reader that did not turn it over would show blue at the top.
        s.pixels = QByteArray("\x01\x01\x01\x02\x02\x02", 6);
        const QString file = path(QStringLiteral("palette.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        FhImage image;
        QVERIFY(image.load(file));
        QCOMPARE(image.bytesPerChannel(), 1);
        QCOMPARE(pixelOf(&image, 0, 0), (QList<double>{255, 0, 0, 255}));
        QCOMPARE(pixelOf(&image, 2, 1), (QList<double>{0, 0, 255, 255}));
    }

    // Tiled files that go through the library's RGBA conversion (palettes,
    // samples of fewer than 8 bits, YCbCr) read as the same picture in
    // strips does, from a file and from memory, whatever their tile size.
    void readsTiledRgbaConversion_data()
    {
        // The picture is 56 x 40, which none of the tile edges divides: tiles of 16 need 4 x 3,
        // and with an edge of 48 a single row of 2 covers it. So the last column or row of tiles
        // always holds filler that must not reach the image.
        QTest::addColumn<int>("photometric");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("tileEdge");
        QTest::newRow("palette-8bit-16x16-tiles") << PHOTOMETRIC_PALETTE << 1 << 8 << 16;
        QTest::newRow("palette-8bit-48x48-tiles") << PHOTOMETRIC_PALETTE << 1 << 8 << 48;
        QTest::newRow("palette-4bit-16x16-tiles") << PHOTOMETRIC_PALETTE << 1 << 4 << 16;
        QTest::newRow("grey-4bit-16x16-tiles") << PHOTOMETRIC_MINISBLACK << 1 << 4 << 16;
        QTest::newRow("grey-2bit-32x32-tiles") << PHOTOMETRIC_MINISBLACK << 1 << 2 << 32;
        QTest::newRow("bilevel-1bit-16x16-tiles") << PHOTOMETRIC_MINISWHITE << 1 << 1 << 16;
        QTest::newRow("ycbcr-16x16-tiles") << PHOTOMETRIC_YCBCR << 3 << 8 << 16;
    }

    void readsTiledRgbaConversion()
    {
        QFETCH(int, photometric);
        QFETCH(int, samples);
        QFETCH(int, bits);
        QFETCH(int, tileEdge);
        Spec s;
        s.width = 56;
        s.height = 40;
        s.photometric = photometric;
        s.samples = samples;
        s.bits = bits;
        s.rowsPerStrip = 7;
        // A subsampling of 1 keeps the colour samples of every pixel, so the data are three whole
        // samples a pixel, which is what the pattern supplies.
        if (photometric == PHOTOMETRIC_YCBCR)
            s.ycbcrSubsampling = 1;
        if (photometric == PHOTOMETRIC_PALETTE) {
            // The map has an entry for each value the depth can hold, 16 at 4 bits. The colours
            // run with different steps, so channels cannot be exchanged unseen: index 1 is red 97,
            // green 64 + 40 = 104 and blue 31 + 80 = 111, each times 257.
            const int n = 1 << bits;
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < n; ++i)
                    s.colourMap << uint16_t(((i * (97 - 33 * c) + 40 * c) % 256) * 257);
        }
        if (bits < 8) {
            // Rows of less than 8 bits a sample are packed and rounded up to whole bytes: 56
            // pixels take 7 bytes at 1 bit, 14 at 2 bits and 28 at 4 bits. The bytes are filled
            // directly, so one byte sets several pixels.
            const int rowBytes = (s.width * samples * bits + 7) / 8;
            for (int y = 0; y < s.height; ++y)
                for (int i = 0; i < rowBytes; ++i)
                    s.pixels.append(char(TiffTestFiles::sampleValue(i, y, 0, 8)));
        } else {
            s.pixels = TiffTestFiles::pattern(s.width, s.height, samples, bits);
        }
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString stripFile = path(QStringLiteral("rgba-strips-%1.tif").arg(tag));
        QVERIFY(TiffTestFiles::write(stripFile, s));
        // The description stays the same except for the tile edge, so both files hold one picture.
        // The strip file must be written before this line, as setting the edge turns the output
        // into tiles.
        s.tileWidth = s.tileLength = tileEdge;
        const QString tileFile = path(QStringLiteral("rgba-tiles-%1.tif").arg(tag));
        QVERIFY(TiffTestFiles::write(tileFile, s));

        FhImage strips;
        QVERIFY(strips.load(stripFile));
        // The strip version serves as the reference, row after row, so the pixel (x, y) is found
        // again at y * 56 + x.
        QList<QList<double>> expected;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                expected << pixelOf(&strips, x, y);
        QVERIFY(expected.count(expected.first()) < expected.size()); // a picture, not one colour

        // Reading from memory and from a file reach the library in different ways, and a tiled
        // target takes its pixels differently from a plain one, so all four combinations are run.
        for (const bool fromMemory : {false, true})
            for (const bool tiledTarget : {false, true}) {
                const QString where = QStringLiteral("%1 into %2")
                                          .arg(fromMemory ? "from memory" : "from the file",
                                               tiledTarget ? "a tiled image" : "an image");
                QScopedPointer<FhImage> image(tiledTarget ? new FhTiledImage : new FhImage);
                FhProgressSPtr progress(new FhProgress);
                const bool read = fromMemory ? image->loadFromData(fileBytes(tileFile), progress)
                                             : image->load(tileFile, progress);
                QVERIFY2(read, qPrintable(where + ": " + progress->error()));
                QCOMPARE(image->width(), s.width);
                QCOMPARE(image->height(), s.height);
                for (int y = 0; y < s.height; ++y)
                    for (int x = 0; x < s.width; ++x)
                        QVERIFY2(pixelOf(image.data(), x, y) == expected.at(y * s.width + x),
                                 qPrintable(QStringLiteral("%1 at %2, %3").arg(where).arg(x).arg(y)));
            }
    }

    // A tile of such a file whose bytes run past the end of the file names
    // the file as cut off, as a strip or tile read by the codec itself does.
    void tiledRgbaConversionPastTheEndIsCutOff()
    {
        Spec s;
        s.width = 56;
        s.height = 40;
        s.samples = 1;
        s.photometric = PHOTOMETRIC_MINISBLACK;
        s.bits = 4;
        s.tileWidth = s.tileLength = 16;
        // Two 4-bit pixels share a byte, so a row takes 56 / 2 = 28 bytes and the picture 1120.
        s.pixels = QByteArray(s.width / 2 * s.height, char(0x5A));
        const QString file = path(QStringLiteral("rgba-tiles-past-the-end.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        QByteArray bytes = fileBytes(file);
        // The offset of the last of the 4 x 3 tiles.
        const quint32 offsets = entryValue(bytes, TIFFTAG_TILEOFFSETS);
        // Twelve offsets of four bytes cannot stand in the entry itself, so the value read is the
        // position of their array. All 48 bytes of it must lie in the file before the last one is
        // overwritten.
        QVERIFY(offsets > 0 && offsets + 48 <= quint32(bytes.size()));
        // The last offset is 11 x 4 = 44 bytes into the array. A tile of 16 x 16 pixels at 4 bits
        // takes 128 bytes and now starts 64 before the end, so its second half is not there.
        qToLittleEndian<quint32>(quint32(bytes.size()) - 64, bytes.data() + offsets + 44);
        writeFile(file, bytes);
        FhImage image;
        QVERIFY(!image.load(file));
        // The text depends on the length of the file, so the whole file's size must be what the
        // reader reports, not the size of a tile.
        QCOMPARE(image.readFailure(), FhImageReaderWriter::cutOffText(bytes.size()));
    }

    // Associated alpha is divided out; alpha 0 gives black.
    void unpremultipliesAssociatedAlpha()
    {
        Spec s;
        s.width = 2;
        s.height = 1;
        s.samples = 4;
        s.extraSamples = {EXTRASAMPLE_ASSOCALPHA};
        // The first pixel is 64, 32, 16 under alpha 128. Dividing the alpha out gives 64 x 255 /
        // 128 = 127.5, and likewise 63.75 and 31.875; the fractions are dropped, so 127, 63 and
        // 31. The second has alpha 0, which cannot be divided by and must give black.
        s.pixels = QByteArray("\x40\x20\x10\x80\x30\x30\x30\x00", 8);
        const QString file = path(QStringLiteral("associated.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        FhImage image;
        FhImageReaderWriterTiff codec(&image);
        QVERIFY(codec.load(file, {}));
        QVERIFY(codec.associatedAlpha());
        QCOMPARE(pixelOf(&image, 0, 0), (QList<double>{127, 63, 31, 128}));
        QCOMPARE(pixelOf(&image, 1, 0), (QList<double>{0, 0, 0, 0}));
    }

    // An uncompressed single strip is decoded as 512-row pieces in parallel.
    void plansStripPieces_data()
    {
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("strips");
        QTest::addColumn<int>("rowsPerStrip");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("lastFirst");
        QTest::addColumn<int>("lastRows");

        // 3000 rows are five pieces of 512 and one of 440, which starts at row 2560. This works
        // because the place of a row in uncompressed data can be calculated.
        QTest::newRow("one-uncompressed-strip-of-3000-rows") << COMPRESSION_NONE << 1 << 3000 << 3000 << 6 << 2560 << 440;
        // A Deflate strip has to be unpacked from its start, so it remains one piece however tall
        // it is.
        QTest::newRow("one-deflate-strip-stays-whole") << COMPRESSION_ADOBE_DEFLATE << 1 << 3000 << 3000 << 1 << 0 << 3000;
        // Here the pieces are the strips themselves: 46 of them cover 2944 rows, and the last has
        // 56.
        QTest::newRow("strips-of-64-rows") << COMPRESSION_LZW << 47 << 64 << 3000 << 47 << 2944 << 56;
    }

    void plansStripPieces()
    {
        QFETCH(int, compression);
        QFETCH(int, strips);
        QFETCH(int, rowsPerStrip);
        QFETCH(int, height);
        QFETCH(int, pieces);
        QFETCH(int, lastFirst);
        QFETCH(int, lastRows);
        const auto plan = FhImageReaderWriterTiff::stripPieces(compression, strips, rowsPerStrip, height);
        QCOMPARE(int(plan.size()), pieces);
        QCOMPARE(plan.last().first, lastFirst);
        QCOMPARE(plan.last().second, lastRows);
        // A piece is a pair of first row and row count. With the first piece starting at row 0,
        // the second must start at the first one's count, so no row is left out or read twice.
        if (pieces > 1)
            QCOMPARE(plan.at(1).first, plan.at(0).second);
    }

    void readsOneStripOf3000Rows()
    {
        // The picture is one strip that is read as pieces of 512 rows. The rows compared stand on
        // both sides of the first piece border, 511 and 512, and of the last, 2559 and 2560; the
        // column is the last one, where a wrong row length would show.
        Spec s;
        s.width = 40;
        s.height = 3000;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QString file = path(QStringLiteral("onestrip.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        FhTiledImage image;
        QVERIFY(image.load(file));
        for (int y : {0, 511, 512, 2559, 2560, 2999})
            QCOMPARE(pixelOf(&image, 39, y), expectedRgb(s, 39, y));
    }

    // TIFF LZW: the library's own encoding decodes to the original, and a
    // stream whose code width would pass 12 bits without a Clear code
    // continues with a reset dictionary.
    void decodesLzw_data()
    {
        QTest::addColumn<QByteArray>("data");
        // The pattern has 36000 varied bytes, which brings the code width up and makes the encoder
        // clear its dictionary. The runs in the next row lead to long dictionary entries,
        // including codes that are used at the moment they are defined.
        QTest::newRow("library-encoded-pattern") << TiffTestFiles::pattern(300, 40, 3, 8);
        QTest::newRow("library-encoded-runs") << QByteArray(20000, 'a') + QByteArray(5000, 'b');
    }

    void decodesLzw()
    {
        QFETCH(QByteArray, data);
        Spec s;
        // All data go into a single row of one grey sample each, so the file has one strip and the
        // strip's bytes are the complete LZW stream.
        s.width = int(data.size());
        s.height = 1;
        s.samples = 1;
        s.photometric = PHOTOMETRIC_MINISBLACK;
        s.compression = COMPRESSION_LZW;
        s.pixels = data;
        const QString file = path(QStringLiteral("lzw.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        TIFF *tif = TIFFOpen(file.toLocal8Bit().constData(), "r");
        QVERIFY(tif);
        // The strip is fetched still compressed, so the library does the encoding and the codec's
        // own function the decoding. The file can be closed at once, as the bytes have been
        // copied.
        QByteArray raw(qsizetype(TIFFRawStripSize(tif, 0)), '\0');
        QVERIFY(TIFFReadRawStrip(tif, 0, raw.data(), tmsize_t(raw.size())) > 0);
        TIFFClose(tif);
        QByteArray out(data.size(), '\0');
        // The decoder returns the number of bytes it has written, which must be the original
        // length and not merely a sign of success.
        QCOMPARE(tiffLzwDecode(reinterpret_cast<const uchar *>(raw.constData()), raw.size(),
                               reinterpret_cast<uchar *>(out.data()), out.size()),
                 qint64(data.size()));
        QCOMPARE(out, data);
        // Bounded by the target: a smaller one is filled and never passed.
        QByteArray small(data.size() / 2, '\0');
        const qint64 n = tiffLzwDecode(reinterpret_cast<const uchar *>(raw.constData()), raw.size(),
                                       reinterpret_cast<uchar *>(small.data()), small.size());
        QVERIFY(n == -1 || n == small.size());
    }

    void lzwResetsWithoutClearCode()
    {
        // Codes MSB first with the decoder's widths: Clear, literals until the
        // dictionary is full, then "x", "y" and 258, the first entry after the reset.
        QByteArray stream;
        quint64 bits = 0;
        int count = 0;
        // Appends a code, highest bit first, and moves full bytes to the stream. Clear, 256 in 9
        // bits, puts out 0x80 and keeps one 0 bit for the next code. Bits already moved out stay
        // in the upper part of the variable and are masked away.
        const auto put = [&](int code, int width) {
            bits = (bits << width) | quint64(code);
            count += width;
            while (count >= 8) {
                stream += char((bits >> (count - 8)) & 0xFF);
                count -= 8;
            }
        };
        // These three follow the decoder's own state: the width of the next code, the number of
        // the next free entry and whether a code came before. They have to stay in step with it,
        // since a code written with the wrong width would shift all that follow.
        int width = 9;
        int next = 258;
        bool previous = false;
        QByteArray expected;
        put(256, 9);
        int literals = 0;
        for (;;) {
            // Literals stay below 200 and so can never be mistaken for Clear, 256, for the end
            // code, 257, or for a dictionary entry.
            const int literal = literals % 200;
            put(literal, width);
            expected += char(literal);
            ++literals;
            // A new entry joins the previous string and the first byte of the present one, so the
            // first code after a reset adds none. After n literals the next free entry is 257 + n.
            if (previous)
                ++next;
            previous = true;
            // TIFF changes the width one code early. With 254 literals the next entry is 511, and
            // 511 + 1 reaches 512, so literal 255 is written with 10 bits. At 12 bits the limit is
            // met at entry 4095, after 3838 literals.
            if (next + 1 >= (1 << width)) {
                if (width < 12) {
                    ++width;
                } else {
                    // Here an encoder would normally write Clear. None is written, and the decoder
                    // must go back to 9 bits and entry 258 by itself for the codes that follow to
                    // make sense.
                    width = 9;
                    next = 258;
                    previous = false;
                    break;
                }
            }
        }
        put('x', 9);
        put('y', 9);
        // After the reset "x" adds no entry and "y" adds 258 as "xy", so the three codes give "x",
        // "y" and "xy". A decoder that kept its old dictionary would give other bytes for 258.
        put(258, 9);
        put(257, 9);
        // The end code may stop in the middle of a byte; eight zero bits push the rest of it into
        // the stream.
        put(0, 8);
        expected += "xyxy";
        // The 16 extra bytes make output that is too long show in the count and not be hidden by a
        // full buffer.
        QByteArray out(expected.size() + 16, '\0');
        const qint64 n = tiffLzwDecode(reinterpret_cast<const uchar *>(stream.constData()), stream.size(),
                                       reinterpret_cast<uchar *>(out.data()), out.size());
        QCOMPARE(n, qint64(expected.size()));
        QCOMPARE(out.left(n), expected);
    }

    // Damaged files fail with the error text in the sink instead of being
    // read as success; decoders never write past their buffers. A file
    // stored turned fails the same through its read as stored.
    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("orientation");
        // An orientation of 0 stands for a file that is not turned, while 6 asks for a quarter
        // turn, which takes the road that reads the picture as stored and turns it afterwards.
        QTest::newRow("packbits-run-past-the-strip") << "packbits" << false << 0;
        QTest::newRow("corrupt-deflate-strip") << "deflate" << false << 0;
        QTest::newRow("corrupt-lzw-strip") << "lzw" << false << 0;
        QTest::newRow("short-raw-strip-read") << "short" << false << 0;
        QTest::newRow("corrupt-deflate-tile") << "deflate" << true << 0;
        QTest::newRow("short-raw-tile-read") << "short" << true << 0;
        QTest::newRow("turned-corrupt-deflate-strip") << "deflate" << false << 6;
        QTest::newRow("turned-short-raw-tile-read") << "short" << true << 6;
    }

    void refusesDamagedFiles()
    {
        QFETCH(QString, damage);
        QFETCH(bool, tiled);
        QFETCH(int, orientation);
        Spec s;
        s.width = 64;
        s.height = 64;
        s.orientation = orientation;
        if (tiled)
            s.tileWidth = s.tileLength = 64;
        s.compression = damage == QLatin1String("packbits") ? COMPRESSION_PACKBITS
                        : damage == QLatin1String("deflate") ? COMPRESSION_ADOBE_DEFLATE
                        : damage == QLatin1String("lzw")     ? COMPRESSION_LZW
                                                             : COMPRESSION_NONE;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QString file = path(QStringLiteral("damaged-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));
        QByteArray bytes = fileBytes(file);
        const quint16 offsetTag = tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS;
        const quint16 countTag = tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS;
        // The picture is a single strip or tile, so offset and byte count stand in the entries
        // themselves and can be used without following an array.
        const quint32 offset = entryValue(bytes, offsetTag);
        const quint32 length = entryValue(bytes, countTag);
        QVERIFY(offset > 0 && length > 4);
        // The uncompressed block is 64 x 64 x 3 = 12288 bytes. Its offset is moved to 6144 bytes
        // before the end of the file, so half of it can be read and half is missing.
        if (damage == QLatin1String("short")) {
            // The data would run past the end of the file.
            setEntryValue(&bytes, offsetTag, quint32(bytes.size()) - length / 2);
        } else if (damage == QLatin1String("packbits")) {
            // Each pair asks for 127 copies: a run crosses the end of the strip.
            for (quint32 i = 0; i + 1 < length; i += 2) {
                // The control byte 0x82 is -126 as a signed number, which means 127 copies of the
                // byte after it. 96 such runs give 12192 bytes, and the next one passes the 12288
                // that the strip may hold.
                bytes[offset + i] = char(0x82);
                bytes[offset + i + 1] = 'A';
            }
        } else {
            // The first two bytes are left as they are. For Deflate these are the zlib header, so
            // the stream is accepted at first and fails while it is being unpacked.
            for (quint32 i = 2; i < length; ++i)
                bytes[offset + i] = char(0xFF - (i * 37) % 251);
        }
        writeFile(file, bytes);

        for (bool tiledTarget : {false, true}) {
            QScopedPointer<FhImage> image(tiledTarget ? new FhTiledImage : new FhImage);
            FhProgressSPtr progress(new FhProgress);
            QVERIFY(!image->load(file, progress));
            // The exact text is compared, so a general failure or an empty message is not enough,
            // and both kinds of image must pass the same text on.
            QCOMPARE(progress->error(), FhImageReaderWriterTiff::damagedDataText());
        }
        // The codec itself names the damage too.
        FhImage image;
        // Without a progress object there is nowhere to pass the text to, so the codec must keep
        // it itself.
        FhImageReaderWriterTiff codec(&image);
        QVERIFY(!codec.load(file, {}));
        QCOMPARE(codec.errorText(), FhImageReaderWriterTiff::damagedDataText());
    }

    // A width or length tag one more or fewer than the blocks were written
    // with shifts every row, adds filler rows or drops rows on whichever road
    // reads the pixels: such a file is refused with why, on every road. The
    // tiles of a tiled file carry their own grid: a frame one smaller only
    // leaves a column or row of the last tiles unshown, so it reads, unshifted.
    void frameItsDataDoesNotFillIsRefused_data()
    {
        // The two numbers say how far the header departs from the data: 1 claims a column or row
        // too many, -1 one too few and 0 leaves the size as written. The last kind makes sure that
        // the check does not turn away good files.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("moreColumns"); // claimed by the header beyond the data
        QTest::addColumn<int>("moreRows");
        QTest::addColumn<QString>("damage"); // "" or "cut"
        const struct {
            const char *name;
            const char *layout;
            int compression;
        } kinds[] = {
            // The codec's own strip decoding, on several threads or in bands.
            {"strips-raw", "rgb-strips", COMPRESSION_NONE},
            {"one-strip-raw", "rgb-one-strip", COMPRESSION_NONE},
            {"strips-lzw", "rgb-strips", COMPRESSION_LZW},
            {"strips-deflate", "rgb-strips", COMPRESSION_ADOBE_DEFLATE},
            {"one-strip-deflate", "rgb-one-strip", COMPRESSION_ADOBE_DEFLATE},
            // A strip taller than a band: handing bands on, it is read by the
            // library's scanlines; an uncompressed one is cut up by the library.
            {"tall-strip-raw", "rgb-one-strip-tall", COMPRESSION_NONE},
            {"tall-strip-deflate", "rgb-one-strip-tall", COMPRESSION_ADOBE_DEFLATE},
            {"strips-packbits", "rgb-strips", COMPRESSION_PACKBITS},
            // The library's scanlines (the old Deflate code).
            {"scanlines-deflate", "rgb-strips", COMPRESSION_DEFLATE},
            // The library's samples and its RGBA conversion.
            {"grey-samples-raw", "grey-strips", COMPRESSION_NONE},
            {"grey-samples-lzw", "grey-strips", COMPRESSION_LZW},
            {"planar-samples-raw", "planar-strips", COMPRESSION_NONE},
            {"palette-rgba-raw", "palette-strips", COMPRESSION_NONE},
            {"palette-rgba-packbits", "palette-strips", COMPRESSION_PACKBITS},
            // Stored turned: read as stored first, then turned.
            {"turned-strips-deflate", "rgb-strips-turned", COMPRESSION_ADOBE_DEFLATE},
            // Tiles: read on several threads, or on demand.
            {"tiles-raw", "rgb-tiles", COMPRESSION_NONE},
            {"tiles-deflate", "rgb-tiles", COMPRESSION_ADOBE_DEFLATE},
        };
        for (const auto &k : kinds) {
            const QByteArray name(k.name);
            QTest::newRow(name + "-one-column-more") << k.layout << k.compression << 1 << 0 << "";
            QTest::newRow(name + "-one-column-fewer") << k.layout << k.compression << -1 << 0 << "";
            QTest::newRow(name + "-one-row-more") << k.layout << k.compression << 0 << 1 << "";
            QTest::newRow(name + "-one-row-fewer") << k.layout << k.compression << 0 << -1 << "";
            QTest::newRow(name + "-as-written") << k.layout << k.compression << 0 << 0 << "";
        }
        // A file that ends early keeps its own refusal.
        QTest::newRow("strips-raw-cut-off") << "rgb-strips" << COMPRESSION_NONE << 0 << 0 << "cut";
        QTest::newRow("strips-deflate-cut-off") << "rgb-strips" << COMPRESSION_ADOBE_DEFLATE << 0 << 0 << "cut";
        QTest::newRow("tiles-raw-cut-off") << "rgb-tiles" << COMPRESSION_NONE << 0 << 0 << "cut";
    }

    void frameItsDataDoesNotFillIsRefused()
    {
        QFETCH(QString, layout);
        QFETCH(int, compression);
        QFETCH(int, moreColumns);
        QFETCH(int, moreRows);
        QFETCH(QString, damage);
        const bool tiles = layout.contains(QLatin1String("tiles"));
        Spec s;
        // Tiles: two across and down exactly, so a frame one larger needs
        // tiles the file does not have.
        s.width = tiles ? 32 : 37;
        // 600 rows are more than the 512 of a band, which the tall layouts need; the other strip
        // layouts have 21 rows, so strips of 4 rows end in one of a single row.
        s.height = tiles ? 32 : (layout.endsWith(QLatin1String("tall")) ? 600 : 21);
        s.compression = compression;
        if (tiles)
            s.tileWidth = s.tileLength = 16;
        else if (!layout.contains(QLatin1String("one-strip")))
            s.rowsPerStrip = 4;
        if (layout.startsWith(QLatin1String("grey"))) {
            s.samples = 1;
            s.photometric = PHOTOMETRIC_MINISBLACK;
        } else if (layout.startsWith(QLatin1String("planar"))) {
            s.planar = PLANARCONFIG_SEPARATE;
        } else if (layout.startsWith(QLatin1String("palette"))) {
            s.samples = 1;
            s.photometric = PHOTOMETRIC_PALETTE;
            // The map multiplies the index by 3, 4 and 5 for the three colours and keeps the low 8
            // bits, so the palette's colours differ between neighbouring indexes.
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < 256; ++i)
                    s.colourMap << uint16_t(((i * (c + 3)) & 255) * 257);
        }
        if (layout.endsWith(QLatin1String("turned")))
            s.orientation = 3;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, s.samples, s.bits);
        const QString file = path(QStringLiteral("misfit-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));
        QByteArray bytes = fileBytes(file);
        const int claimedWidth = s.width + moreColumns;
        const int claimedHeight = s.height + moreRows;
        // The size is changed in the finished file. The blocks, their offsets and their byte
        // counts stay as they were written, so the header is all that disagrees.
        setEntryValue(&bytes, TIFFTAG_IMAGEWIDTH, quint32(claimedWidth));
        setEntryValue(&bytes, TIFFTAG_IMAGELENGTH, quint32(claimedHeight));
        if (damage == QLatin1String("cut")) {
            // The last block runs past the end of the file, as in a file cut
            // off whose directory stands before its data.
            const quint16 offsetTag = tiles ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS;
            const quint16 countTag = tiles ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS;
            const qint64 offsets = entryOffset(bytes, offsetTag);
            const qint64 counts = entryOffset(bytes, countTag);
            QVERIFY(offsets > 0 && counts > 0);
            const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
            // In an entry the type is at 2, the count at 4 and the value or array position at 8.
            // The layouts that are cut have 6 strips or 4 tiles, so their arrays do not fit into
            // the entry and the position is followed.
            const quint32 blocks = qFromLittleEndian<quint32>(p + offsets + 4);
            QVERIFY(blocks > 1);
            QCOMPARE(qFromLittleEndian<quint16>(p + offsets + 2), quint16(TIFF_LONG));
            // Byte counts may be stored with 16 or 32 bits, which sets the step through their
            // array: the last of 6 is 10 bytes in for the short type and 20 for the long one.
            const bool shortCounts = qFromLittleEndian<quint16>(p + counts + 2) == TIFF_SHORT;
            const quint32 lastOffsetAt = qFromLittleEndian<quint32>(p + offsets + 8) + 4 * (blocks - 1);
            const uchar *countsAt = p + qFromLittleEndian<quint32>(p + counts + 8);
            const quint32 lastCount = shortCounts ? qFromLittleEndian<quint16>(countsAt + 2 * (blocks - 1))
                                                  : qFromLittleEndian<quint32>(countsAt + 4 * (blocks - 1));
            // The last block now starts half its own length before the end of the file, so its
            // second half is missing while all the other blocks stay readable.
            qToLittleEndian<quint32>(quint32(bytes.size()) - lastCount / 2, bytes.data() + lastOffsetAt);
        }
        writeFile(file, bytes);

        // Strip data must match the frame in both directions. Tiles have fixed edges, so 31 of 32
        // columns still read correctly from the same 2 x 2 tiles, but 33 columns would need a
        // third one across.
        const bool misfit = tiles ? (moreColumns > 0 || moreRows > 0) : (moreColumns != 0 || moreRows != 0);
        // Each road a reader takes: an image in memory, a tiled one, a tiled
        // one handing its bands on as they come, one read on demand.
        for (const QString road : {"plain", "tiled", "bands", "on-demand"}) {
            QScopedPointer<FhImage> image(road == QLatin1String("plain") ? new FhImage : new FhTiledImage);
            if (road == QLatin1String("on-demand"))
                image->writerOptions()["lazyload"] = true;
            // Setting an observer, even one that does nothing, makes the image pass its bands on
            // while it loads. The cast holds because this road always creates a tiled image.
            if (road == QLatin1String("bands"))
                static_cast<FhTiledImage *>(image.data())->setBandObserver([](int) {});
            FhProgressSPtr progress(new FhProgress);
            const bool loaded = image->load(file, progress);
            const QByteArray where = road.toLatin1();
            // A file that ends early must not be described as one whose frame does not fit, even
            // though its last block also yields fewer bytes than the frame asks for.
            if (damage == QLatin1String("cut")) {
                QVERIFY2(!loaded, where);
                QVERIFY2(progress->error() != FhImageReaderWriter::frameMisfitText(claimedWidth, claimedHeight),
                         where);
            } else if (misfit && compression == COMPRESSION_NONE
                       && qint64(claimedWidth) * claimedHeight * s.samples * (s.bits / 8) > bytes.size()) {
                // Uncompressed samples the file cannot hold are refused first, for that.
                QVERIFY2(!loaded, where);
                // An extra row of 37 RGB pixels adds 111 bytes. Whether the claim then exceeds the
                // file depends on how much the directory takes up, so the condition compares it
                // with the real file size and expects this text just when it does.
                QVERIFY2(progress->error().contains(QStringLiteral("the file has %1").arg(bytes.size())), where);
            } else if (misfit) {
                QVERIFY2(!loaded, where);
                QCOMPARE(progress->error(), FhImageReaderWriter::frameMisfitText(claimedWidth, claimedHeight));
            } else {
                QVERIFY2(loaded, qPrintable(road + QLatin1String(": ") + progress->error()));
                QCOMPARE(image->width(), claimedWidth);
                QCOMPARE(image->height(), claimedHeight);
                // Unshifted: the last pixel shown is the one written there
                // (through the palette for a palette file).
                if (!layout.startsWith(QLatin1String("palette")) && !layout.startsWith(QLatin1String("grey"))
                    && !layout.endsWith(QLatin1String("turned"))) {
                    // The corner of the claimed frame is compared with the pattern at the same
                    // position. If rows had been taken with the wrong length, the error would have
                    // grown from row to row and be largest here.
                    const int x = claimedWidth - 1, y = claimedHeight - 1;
                    const QList<double> p = pixelOf(image.data(), x, y);
                    const QList<double> want = expectedRgb(s, x, y);
                    for (int c = 0; c < 3; ++c)
                        QVERIFY2(qAbs(p.at(c) - want.at(c)) < 0.5, where);
                }
            }
        }
    }

    // Doubles in the other byte order, and through the floating-point
    // predictor (which libtiff 4.5 gets wrong for big-endian doubles itself).
    void readsDoubles_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("predictor");
        QTest::newRow("big-endian-deflate") << true << int(PREDICTOR_NONE);
        QTest::newRow("floating-point-predictor") << false << int(PREDICTOR_FLOATINGPOINT);
    }

    void readsDoubles()
    {
        QFETCH(bool, bigEndian);
        QFETCH(int, predictor);
        Spec s;
        s.width = 40;
        s.height = 9;
        s.bits = 64;
        s.sampleFormat = SAMPLEFORMAT_IEEEFP;
        s.compression = COMPRESSION_ADOBE_DEFLATE;
        s.predictor = predictor;
        // Nine rows make strips of 4, 4 and 1, and the rows compared, 0, 4 and 8, are the first of
        // each, so a predictor that ran on from one strip into the next would show.
        s.rowsPerStrip = 4;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 64, true);
        const QString file = path(QStringLiteral("doubles-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s, bigEndian));
        for (bool tiledTarget : {false, true}) {
            QScopedPointer<FhImage> image(tiledTarget ? new FhTiledImage : new FhImage);
            QVERIFY(image->load(file));
            // The doubles arrive as 32-bit floats and are compared exactly, since the expected
            // values are formed as floats too.
            QCOMPARE(image->bytesPerChannel(), 4);
            for (int y : {0, 4, 8})
                for (int x : {0, 1, 39})
                    QCOMPARE(pixelOf(image.data(), x, y), expectedRgb(s, x, y));
        }
    }

    // Floating-point samples no reader takes are refused with their depth
    // named, not as a damaged file.
    void refusesFloatSamplesItCannotRead_data()
    {
        QTest::addColumn<int>("photometric");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bits");
        // Both CMYK rows are refused at depths that RGB and grey files may have, and the last row
        // is RGB with 16-bit floats. So it is the combination of photometric, format and depth
        // that decides.
        QTest::newRow("cmyk-64bit") << PHOTOMETRIC_SEPARATED << 4 << 64;
        QTest::newRow("cmyk-32bit") << PHOTOMETRIC_SEPARATED << 4 << 32;
        QTest::newRow("rgb-16bit") << PHOTOMETRIC_RGB << 3 << 16;
    }

    void refusesFloatSamplesItCannotRead()
    {
        QFETCH(int, photometric);
        QFETCH(int, samples);
        QFETCH(int, bits);
        Spec s;
        s.photometric = photometric;
        s.samples = samples;
        s.bits = bits;
        s.sampleFormat = SAMPLEFORMAT_IEEEFP;
        s.pixels = QByteArray(s.width * s.height * samples * bits / 8, '\0');
        const QString file = path(QStringLiteral("float-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));
        FhImage image;
        FhProgressSPtr progress(new FhProgress);
        QVERIFY(!image.load(file, progress));
        // The text is built from the file's own depth, so the message for a 16-bit file must not
        // name 32 or 64 bits.
        QCOMPARE(progress->error(), FhImageReaderWriterTiff::floatSamplesText(bits));
    }

    // Five samples are more than RGB and alpha can use. The file is refused by the full load and
    // by the metadata read alike, so it is not announced as readable first and turned down later.
    void refusesFiveSampleRgb()
    {
        Spec s;
        s.samples = 5;
        s.extraSamples = {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_UNSPECIFIED};
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 5, 8);
        const QString file = path(QStringLiteral("five.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        FhImage image;
        QVERIFY(!image.load(file));
        FhImageMeta meta;
        QVERIFY(!meta.loadMetadata(file));
    }

    // A cancelled read fails and says so.
    void cancelledReadFails_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::newRow("strips") << false;
        QTest::newRow("tiles") << true;
    }

    void cancelledReadFails()
    {
        QFETCH(bool, tiled);
        Spec s;
        s.width = 300;
        s.height = 2048;
        // 2048 rows in strips of 16 are 128 strips, and with tiles of 16 the picture has 19 x 128
        // of them, so much work would remain for a reader that looked at the cancel flag late.
        s.rowsPerStrip = 16;
        if (tiled)
            s.tileWidth = s.tileLength = 16;
        s.compression = COMPRESSION_ADOBE_DEFLATE;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QString file = path(QStringLiteral("cancel-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));
        FhImage image;
        auto progress = FhProgressSPtr(new CancelAt(0));
        // The flag is set before the load starts, so the outcome does not depend on how fast the
        // reader is. The image must be left invalid, without partly filled pixels, and the error
        // must be the text for cancelling and not the one for damage.
        progress->setCanceled(true);
        QVERIFY(!image.load(file, progress));
        QVERIFY(!image.isValid());
        QCOMPARE(progress->error(), FhCodecTexts::readCancelled());
    }

    // Text tags fill the metadata record; the description is always kept
    // as the embedded one.
    void readsTextTags_data()
    {
        QTest::addColumn<bool>("readDescription");
        QTest::newRow("description-switch-on") << true;
        QTest::newRow("description-switch-off-keeps-embedded") << false;
    }

    void readsTextTags()
    {
        QFETCH(bool, readDescription);
        // The options are held for the whole process, so the defaults are set again at the end of
        // the test; otherwise the switch would carry over into the slots that follow.
        FhImageOptions options;
        if (!readDescription)
            options.metadataNotRead.insert(FhMetadataSettings::exifReadDescription.name);
        FhImageOptions::setCurrent(options);
        Spec s;
        // The spaces at both ends must be gone from the two fields the text is read into.
        s.description = QStringLiteral("  Harbour at dawn ");
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QString file = path(QStringLiteral("text.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        FhImageMeta image;
        QVERIFY(image.loadMetadata(file));
        QCOMPARE(image.metadata()->embeddedDescription, QStringLiteral("Harbour at dawn"));
        // With the switch off the description stays null or empty while the embedded one is
        // filled, so the text in the file is never lost.
        QCOMPARE(image.metadata()->description, readDescription ? QStringLiteral("Harbour at dawn") : QString());
        FhImageOptions::setCurrent(FhImageOptions());
    }

    // Metadata blocks beyond a few megabytes are left out with a warning
    // that names the file: parsing one costs several times its size.
    void capsMetadataBlocks_data()
    {
        QTest::addColumn<int>("xmpBytes");
        QTest::addColumn<int>("iccBytes");
        QTest::addColumn<int>("photoshopBytes");
        QTest::addColumn<bool>("xmpKept");
        QTest::addColumn<bool>("iccKept");
        QTest::addColumn<bool>("photoshopKept");
        // A size of 0 for the Photoshop block adds no resources; "kept" then means that no warning
        // about them is awaited. 5 << 20 is 5242880 bytes, above the limit of 4 MB, and 100 KB is
        // well below it.
        QTest::newRow("small-blocks-kept") << 100 * 1024 << 100 * 1024 << 0 << true << true << true;
        QTest::newRow("xmp-beyond-cap-dropped") << (5 << 20) << 1024 << 0 << false << true << true;
        QTest::newRow("icc-beyond-cap-dropped") << 1024 << (5 << 20) << 0 << true << false << true;
        QTest::newRow("photoshop-beyond-cap-dropped") << 1024 << 1024 << (5 << 20) << true << true << false;
    }

    void capsMetadataBlocks()
    {
        QFETCH(int, xmpBytes);
        QFETCH(int, iccBytes);
        QFETCH(int, photoshopBytes);
        QFETCH(bool, xmpKept);
        QFETCH(bool, iccKept);
        QFETCH(bool, photoshopKept);
        Spec s;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QByteArray head = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>";
        const QByteArray tail = "</x:xmpmeta><?xpacket end='w'?>";
        // Blanks between head and tail bring the packet to exactly the wanted size while it
        // remains a well-formed XMP packet, so its length is the one thing that can have it
        // dropped.
        s.xmp = head + QByteArray(xmpBytes - head.size() - tail.size(), ' ') + tail;
        s.iccProfile = QByteArray(iccBytes, 'i');
        // Resources of no known kind: the block's size alone is at stake.
        s.photoshop = QByteArray(photoshopBytes, 'p');
        const QString file = path(QStringLiteral("metadata-%1.tif").arg(QTest::currentDataTag()));
        QVERIFY(TiffTestFiles::write(file, s));
        // Announces a warning that the load must give: QtTest fails the test if it does not come,
        // so this has to be called before the load. The file's path is escaped because its dots
        // and other signs would otherwise act as a pattern.
        const auto expectDropped = [&file](const char *what) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("%1 of .*%2 is larger than 4 MB")
                                                                      .arg(QLatin1String(what), QRegularExpression::escape(file))));
        };
        if (!xmpKept)
            expectDropped("XMP metadata");
        if (!iccKept)
            expectDropped("ICC profile");
        if (!photoshopKept)
            expectDropped("Photoshop resources");
        FhImage image;
        QVERIFY(image.load(file));
        // A dropped block leaves nothing behind, not a shortened piece, and the picture itself
        // still loads. The Photoshop block has no size to compare here and is judged by its
        // warning.
        QCOMPARE(image.metadata()->xmpPacket.size(), xmpKept ? s.xmp.size() : 0);
        QCOMPARE(image.iccProfile().size(), iccKept ? s.iccProfile.size() : 0);
    }

    // A tiled image without a thumbnail shows a hatched placeholder at its
    // smallest level until its pixels arrive.
    // Files re-encoded by libtiff's own tiffcp: predictor 2 and the file's
    // byte order must be undone in every tile path (the codec's raw tile
    // decoder, on demand and at once), and grey or planar files keep their
    // depth instead of the 8-bit RGBA conversion.
    void readsTiffcpFiles_data()
    {
        QTest::addColumn<int>("photometric");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QStringList>("arguments");
        // These ask tiffcp for tiles of 512 x 512. In the rows, -B and -L choose big- or
        // little-endian output, the ":2" after the compression turns on the horizontal predictor,
        // and "-p separate" stores each colour in its own plane.
        const QStringList tiles512 = {"-t", "-w", "512", "-l", "512"};
        QTest::newRow("tiled-deflate-predictor-16bit-big-endian")
            << PHOTOMETRIC_RGB << 3 << 16 << (QStringList{"-B", "-c", "zip:2"} + tiles512);
        QTest::newRow("tiled-lzw-predictor-8bit-rgba") << PHOTOMETRIC_RGB << 4 << 8
                                                       << (QStringList{"-L", "-c", "lzw:2"} + tiles512);
        QTest::newRow("tiled-deflate-predictor-16bit-rgba-little-endian")
            << PHOTOMETRIC_RGB << 4 << 16 << (QStringList{"-L", "-c", "zip:2"} + tiles512);
        QTest::newRow("tiled-256-deflate-predictor-big-endian")
            << PHOTOMETRIC_RGB << 3 << 16 << QStringList{"-B", "-c", "zip:2", "-t", "-w", "256", "-l", "256"};
        QTest::newRow("planar-8bit-rgba-deflate-big-endian")
            << PHOTOMETRIC_RGB << 4 << 8 << QStringList{"-B", "-p", "separate", "-c", "zip:2"};
        QTest::newRow("planar-8bit-tiled-lzw") << PHOTOMETRIC_RGB << 3 << 8
                                               << (QStringList{"-p", "separate", "-c", "lzw"} + tiles512);
        QTest::newRow("grey-16bit-tiled-deflate-predictor")
            << PHOTOMETRIC_MINISBLACK << 1 << 16 << (QStringList{"-B", "-c", "zip:2"} + tiles512);
        QTest::newRow("grey-alpha-16bit-lzw-strips") << PHOTOMETRIC_MINISBLACK << 2 << 16
                                                     << QStringList{"-B", "-c", "lzw:2", "-r", "64"};
    }
    void readsTiffcpFiles()
    {
        QFETCH(int, photometric);
        QFETCH(int, samples);
        QFETCH(int, bits);
        QFETCH(QStringList, arguments);
        // The tool is not part of the library and may be missing, in which case the row is
        // skipped.
        const QString tiffcp = QStandardPaths::findExecutable(QStringLiteral("tiffcp"));
        if (tiffcp.isEmpty())
            QSKIP("tiffcp is not installed");
        Spec s;
        s.width = 700;
        s.height = 600;
        s.photometric = photometric;
        s.samples = samples;
        s.bits = bits;
        s.rowsPerStrip = 64;
        if (samples == 2 || samples == 4)
            s.extraSamples = {EXTRASAMPLE_UNASSALPHA};
        s.pixels = TiffTestFiles::pattern(s.width, s.height, samples, bits);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString source = path(QStringLiteral("tiffcp-source-%1.tif").arg(tag));
        const QString file = path(QStringLiteral("tiffcp-%1.tif").arg(tag));
        QVERIFY(TiffTestFiles::write(source, s));
        QProcess process;
        // tiffcp takes the last name as its output, so the source must come before the file to be
        // tested.
        process.start(tiffcp, arguments + QStringList{source, file});
        // Also false when the program could not be started, so the exit code is looked at only
        // after a real run of at most 30 seconds.
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

        const double full = bits == 8 ? 255 : 65535;
        const auto v = [&](int x, int y, int c) { return double(TiffTestFiles::sampleValue(x, y, c, bits)); };
        // The same file is read at once into a plain image and on demand into a tiled one. In the
        // second case the comparison of pixels is what makes the tiles load.
        for (const bool lazy : {false, true}) {
            QScopedPointer<FhImage> image(lazy ? new FhTiledImage : new FhImage);
            image->writerOptions()["lazyload"] = lazy;
            QVERIFY(image->load(file));
            QCOMPARE(image->bytesPerChannel(), bits / 8);
            // Contiguous RGB in tiles must keep its loader, or the test would pass without a tile
            // ever being read on demand. Grey, planar and strip files are not held to this.
            if (lazy && photometric == PHOTOMETRIC_RGB && arguments.contains("-t") && !arguments.contains("separate"))
                QVERIFY(static_cast<FhTiledImage *>(image.data())->tileLoader());
            for (int y : {0, 1, 255, 256, 511, 512, 599})
                for (int x : {0, 1, 255, 256, 511, 512, 699}) {
                    QList<double> expected;
                    if (photometric == PHOTOMETRIC_MINISBLACK)
                        expected = {v(x, y, 0), v(x, y, 0), v(x, y, 0), samples == 2 ? v(x, y, 1) : full};
                    else
                        expected = {v(x, y, 0), v(x, y, 1), v(x, y, 2), samples == 4 ? v(x, y, 3) : full};
                    QVERIFY2(pixelOf(image.data(), x, y) == expected,
                             qPrintable(QStringLiteral("%1 at %2, %3").arg(lazy ? "on demand" : "at once").arg(x).arg(y)));
                }
        }
    }

    void tiledHeaderGetsPlaceholder()
    {
        Spec s;
        s.width = 1200;
        s.height = 600;
        s.tileWidth = s.tileLength = 256;
        s.pixels = TiffTestFiles::pattern(s.width, s.height, 3, 8);
        const QString file = path(QStringLiteral("placeholder.tif"));
        QVERIFY(TiffTestFiles::write(file, s));
        FhTiledImage image;
        // The codec reads the header into the image and no pixels, so what the smallest level
        // shows afterwards can come from the placeholder alone.
        FhImageReaderWriterTiff codec(&image);
        QVERIFY(codec.canRead(file));
        const int last = image.levelCount() - 1;
        const FhTileLevel *l = image.level(last);
        FhImageTile *tile = image.tile(l->firstTile);
        // The tile is held from here until its release, and the pixel pointers below are used
        // within that time.
        QVERIFY(image.readTile(tile, true, false));
        // Grey lines on black, scaled to the level: opaque, grey, not flat.
        int darkest = 255, lightest = 0;
        // Goes along one row of the smallest level and keeps the extremes. Equal red, green and
        // blue show that it is grey, and an alpha of 255 that it is opaque.
        for (int x = 0; x < l->width; ++x) {
            const uchar *p = image.levelPixelPointer(x, 10, last, false);
            darkest = qMin<int>(darkest, p[0]);
            lightest = qMax<int>(lightest, p[0]);
            QCOMPARE(int(p[1]), int(p[0]));
            QCOMPARE(int(p[2]), int(p[0]));
            QCOMPARE(int(p[3]), 255);
        }
        tile->release();
        QCOMPARE(darkest, 0);
        // Black must occur between the lines, and the lines must stand out from it without being
        // bright: scaling down mixes them with the black, so their exact value is left open
        // between 21 and 170.
        QVERIFY(lightest > 20 && lightest <= 170);
    }
};

QTEST_GUILESS_MAIN(TestTiffRead)
#include "tst_tiffread.moc"
