/*
 * Runs the raw codec, whose files carry no header, and the ".kro" codec against hand-made bytes,
 * saved files and a device that runs out of room. The helpers build headers, big-endian samples
 * and a repeatable picture; the slots hand these to a reader or writer and compare bytes, pixels
 * and the reported failure. Round trips go from an image through the writer to bytes and back
 * through the reader, into plain and tiled images. The tile cache is shared by the whole process,
 * so its swap file is moved into the temporary directory before the other slots run.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhimagereaderwriterkro.h"
#include "fhimagereaderwriterraw.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// Builds the 20 bytes that open a file: four magic bytes, then width, height, bits and channels as
// big-endian 32-bit numbers. For 2 x 1 pixels, 16 bits and 3 channels the numbers are 00 00 00 02,
// 00 00 00 01, 00 00 00 10 and 00 00 00 03.
QByteArray kroHeader(quint32 width, quint32 height, int bits, int channels)
{
    QByteArray h("KRO\x01", 4);
    char b[4];
    qToBigEndian<quint32>(width, b);
    h.append(b, 4);
    qToBigEndian<quint32>(height, b);
    h.append(b, 4);
    // Three zero bytes and the value make one big-endian 32-bit number, which holds for values
    // below 256. The length is given because a byte array built from a C string alone would end at
    // the first zero.
    h.append(QByteArray("\0\0\0", 3)).append(char(bits));
    h.append(QByteArray("\0\0\0", 3)).append(char(channels));
    return h;
}

using CodecTestSupport::be16;
using CodecTestSupport::readWith;
using CodecTestSupport::writeWith;
using CodecTestSupport::samples;
using CodecTestSupport::CancelAt;

// Writes the floats most significant byte first whatever the machine's own order is: 0.5 becomes
// 3F 00 00 00.
QByteArray beFloats(std::initializer_list<float> values)
{
    QByteArray out;
    for (float v : values) {
        char b[4];
        qToBigEndian<float>(v, b);
        out.append(b, 4);
    }
    return out;
}

// Paints a picture whose pixels tell where they belong. Red repeats every 97 columns and green
// every 89 rows, neither of which divides 512, so data put one tile off shows: column 512 has red
// 27/97 where column 0 has 0. Alpha steps through 0, 0.25, 0.5, 0.75 and 1 along x + y.
FhImageSPtr pattern(int width, int height, int depth, bool tiled = false)
{
    FhImageSPtr image = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
    image->create(width, height, depth, FhColorF());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixelF(x, y, float(x % 97) / 97.0f, float(y % 89) / 89.0f, 0.25f, float((x + y) % 5) / 4.0f);
    return image;
}

// A device that accepts a number of bytes and then fails.
class ShortDevice : public QIODevice
{
public:
    // The device opens itself, so a writer can be given it straight away.
    explicit ShortDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 n) override
    {
        // A block that does not fit is refused whole and the room stays as it was: with 10 bytes
        // left, a write of 20 returns -1 and stores nothing.
        if (m_room < n)
            return -1;
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};
} // namespace

class tst_RawCodecs : public QObject
{
    Q_OBJECT
private:
    // Holds the swap file and the saved images; QTemporaryDir removes the directory when the test
    // object is destroyed.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Test mode points the writable standard locations away from the user's own settings and
        // caches.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    // ---- Raw --------------------------------------------------------------
    void rawLayoutFromSize_data()
    {
        // The reader has nothing but the length to go by: bytes / 250 pixels is channels x bytes
        // per channel. 1500 / 250 = 6 means three 16-bit channels and 2000 / 250 = 8 four of them;
        // the six layouts give 3, 4, 6, 8, 12 and 16, so no two are confused.
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("width");
        // 10 x 25 pixels.
        QTest::newRow("1000-bytes-rgba-8") << 1000 << 1 << 4 << true << 10;
        QTest::newRow("750-bytes-rgb-8") << 750 << 1 << 3 << true << 10;
        QTest::newRow("2000-bytes-rgba-16") << 2000 << 2 << 4 << true << 10;
        QTest::newRow("1500-bytes-rgb-16") << 1500 << 2 << 3 << true << 10;
        QTest::newRow("3000-bytes-rgb-float") << 3000 << 4 << 3 << true << 10;
        QTest::newRow("4000-bytes-rgba-float") << 4000 << 4 << 4 << true << 10;
        // No layout: 8-bit with the previous channel count (4), and too
        // short for it, and for any layout, which is refused unsized.
        QTest::newRow("500-bytes-fits-no-layout") << 500 << 1 << 4 << false << 0;
        // No layout either, long enough for 8-bit RGBA.
        QTest::newRow("1250-bytes-reads-as-rgba-8") << 1250 << 1 << 4 << true << 10;
    }
    void rawLayoutFromSize()
    {
        QFETCH(int, bytes);
        QFETCH(int, depth);
        QFETCH(int, channels);
        QFETCH(bool, complete);
        QFETCH(int, width);
        FhImage image;
        image.writerOptions().insert("width", 10);
        image.writerOptions().insert("height", 25);
        QBuffer buffer;
        buffer.setData(QByteArray(bytes, '\x01'));
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterRaw codec(&image);
        QCOMPARE(codec.read(&buffer, FhProgressSPtr()), complete);
        // Depth and channel count are compared for the refused row too: 500 bytes still report 8
        // bits and four channels although the read fails.
        QCOMPARE(image.bytesPerChannel(), depth);
        QCOMPARE(codec.channelCount(), channels);
        QCOMPARE(image.width(), width);
        // A size error is reported exactly when the image was left unsized, so the text and the
        // width of 0 must go together.
        QCOMPARE(codec.sizeError().isEmpty(), width != 0);
    }

    // The dimensions come from the image's options, as the bytes hold none. The 1000 bytes given
    // would fit 10 x 25 RGBA pixels, so the missing or zero option is the reason for the refusal.
    void rawNeedsItsSize_data()
    {
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("height");
        QTest::newRow("no-width") << QVariant() << QVariant(25);
        QTest::newRow("zero-height") << QVariant(10) << QVariant(0);
    }
    void rawNeedsItsSize()
    {
        QFETCH(QVariant, width);
        QFETCH(QVariant, height);
        FhImage image;
        // An invalid QVariant means that the key is left out of the options altogether, which is a
        // different case from a stored 0.
        if (width.isValid())
            image.writerOptions().insert("width", width);
        image.writerOptions().insert("height", height);
        QVERIFY(!readWith<FhImageReaderWriterRaw>(&image, QByteArray(1000, '\0')));
    }

    // The fourth channel of a Raw file is transparency (max - alpha): files
    // written by the program store 0 for opaque and read back opaque.
    void rawFourthChannelIsTransparency()
    {
        FhImage image;
        image.writerOptions().insert("width", 1);
        image.writerOptions().insert("height", 1);
        // The colour bytes 0a 14 1e come back as 10, 20, 30, while the fourth byte is turned
        // round: 255 - 255 gives alpha 0.
        QVERIFY(readWith<FhImageReaderWriterRaw>(&image, QByteArray("\x0a\x14\x1e\xff", 4)));
        QCOMPARE(samples(&image, 0, 0), (QList<int>{10, 20, 30, 0}));
        // On the way out 0.5, 0.25 and 0.75 become 0x80, 0x40 and 0xc0, a scale of 256, and an
        // alpha of 1 is written as 0.
        FhImage opaque(2, 1, 1, FhColorF(0.5f, 0.25f, 0.75f, 1));
        opaque.writerOptions().insert("alpha", true);
        bool ok = false;
        const QByteArray written = writeWith<FhImageReaderWriterRaw>(&opaque, &ok);
        QVERIFY(ok);
        QCOMPARE(written, QByteArray("\x80\x40\xc0\x00\x80\x40\xc0\x00", 8));
    }

    void rawRoundTrip_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<bool>("tiled");
        QTest::newRow("8-bit-rgba") << 1 << true << false;
        QTest::newRow("16-bit-rgb") << 2 << false << false;
        QTest::newRow("float-rgba-tiled") << 4 << true << true;
        QTest::newRow("16-bit-rgba-tiled") << 2 << true << true;
    }
    void rawRoundTrip()
    {
        QFETCH(int, depth);
        QFETCH(bool, alpha);
        QFETCH(bool, tiled);
        // Both sides pass 512, so the tiled rows of the test have to carry pixels over tile
        // borders. The depth is not handed to the reader, which must find it from the length: 530
        // x 600 x 3 x 2 = 1908000 bytes for 16-bit RGB.
        const int w = 530, h = 600;
        FhImageSPtr source = pattern(w, h, depth, tiled);
        source->writerOptions().insert("alpha", alpha);
        bool ok = false;
        const QByteArray bytes = writeWith<FhImageReaderWriterRaw>(source.data(), &ok);
        QVERIFY(ok);
        QCOMPARE(bytes.size(), qsizetype(w) * h * (alpha ? 4 : 3) * depth);
        FhImageSPtr back = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
        back->writerOptions().insert("width", w);
        back->writerOptions().insert("height", h);
        QVERIFY(readWith<FhImageReaderWriterRaw>(back.data(), bytes));
        for (const QPoint p : {QPoint(0, 0), QPoint(529, 599), QPoint(511, 512), QPoint(300, 17)}) {
            const FhColorF a = source->pixelF(p.x(), p.y());
            const FhColorF b = back->pixelF(p.x(), p.y());
            QCOMPARE(b.r, a.r);
            QCOMPARE(b.g, a.g);
            // A file without a fourth channel reads as opaque, and at the integer depths opaque is
            // the largest sample over the full scale, 65535/65536 at 16 bits, not 1.
            QCOMPARE(b.a, alpha ? a.a : (depth == 1 ? 255 / 256.0f : 65535 / 65536.0f));
        }
    }

    void rawSwapReversesValues()
    {
        FhImage image(1, 1, 2, FhColorF());
        // The value 0x0102 lies in a little-endian machine's memory as 02 01; with the swap option
        // the file must hold 01 02, and likewise for the other two channels.
        image.setPixelF(0, 0, 0x0102 / 65536.0f, 0x0304 / 65536.0f, 0x0506 / 65536.0f, 1);
        image.writerOptions().insert("swap", true);
        bool ok = false;
        QCOMPARE(writeWith<FhImageReaderWriterRaw>(&image, &ok), QByteArray("\x01\x02\x03\x04\x05\x06", 6));
        QVERIFY(ok);
    }

    // ---- Kro --------------------------------------------------------------
    void kroRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<float>>("pixel1"); // second pixel via pixelF
        QTest::newRow("16-bit-rgb-big-endian")
            << (kroHeader(2, 1, 16, 3) + be16({1, 2, 3, 4, 5, 6})) << 2
            << QList<float>{4 / 65536.0f, 5 / 65536.0f, 6 / 65536.0f, 65535 / 65536.0f};
        // Floats are taken as they are: 2.0 is not clipped to 1, and the missing alpha is exactly
        // 1 where the 16-bit row gets 65535/65536.
        QTest::newRow("float-rgb-alpha-exactly-one")
            << (kroHeader(2, 1, 32, 3) + beFloats({0.1f, 0.2f, 0.3f, 0.5f, 2.0f, 0.25f})) << 4
            << QList<float>{0.5f, 2.0f, 0.25f, 1.0f};
        // The fourth channel here is alpha itself and not transparency as in raw files: 0x80 reads
        // as 128/256.
        QTest::newRow("8-bit-rgba-straight-alpha")
            << (kroHeader(2, 1, 8, 4) + QByteArray("\x01\x02\x03\x04\x05\x06\x07\x80", 8)) << 1
            << QList<float>{5 / 256.0f, 6 / 256.0f, 7 / 256.0f, 128 / 256.0f};
    }
    void kroRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, depth);
        QFETCH(QList<float>, pixel1);
        FhImage image;
        QVERIFY(readWith<FhImageReaderWriterKro>(&image, file));
        QCOMPARE(image.bytesPerChannel(), depth);
        QCOMPARE(image.pixelF(1, 0), FhColorF(pixel1[0], pixel1[1], pixel1[2], pixel1[3]));
        // Samples read in the wrong byte order would show here as 256, 512 and 768.
        if (depth == 2)
            QCOMPARE(samples(&image, 0, 0), (QList<int>{1, 2, 3, 65535}));
    }

    void kroRefusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("19-bytes-with-the-magic") << kroHeader(1, 1, 8, 3).left(19);
        QTest::newRow("wrong-magic") << QByteArray("KRO\x02").append(kroHeader(1, 1, 8, 3).mid(4)) + QByteArray(3, '\0');
        QTest::newRow("zero-width") << kroHeader(0, 1, 8, 3);
        QTest::newRow("five-channels") << kroHeader(1, 1, 8, 5) + QByteArray(5, '\0');
        // One pixel of one channel needs a single byte and four are supplied, so the channel count
        // and not the length must cause the refusal.
        QTest::newRow("one-channel-is-refused") << kroHeader(1, 1, 8, 1) + QByteArray(4, '\0');
        // Four rows of 4 x 3 bytes need 48 bytes; 20 follow the header.
        QTest::newRow("rows-missing") << kroHeader(4, 4, 8, 3) + QByteArray(20, '\0');
        // The header asks for 7000 x 5000 x 8 = 280000000 bytes and no row follows it.
        QTest::newRow("header-claims-7000x5000") << kroHeader(7000, 5000, 16, 4);
        // With 16 bytes a pixel these sides come to about 2^66 bytes, more than 64 bits can count,
        // so a byte count computed from them cannot be the sole ground for refusing.
        QTest::newRow("side-past-the-limit") << kroHeader(0x7fffffff, 0x7fffffff, 32, 4);
    }
    void kroRefusals()
    {
        QFETCH(QByteArray, file);
        FhImageMeta meta;
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterKro probe(&meta);
        // The probe has its own buffer and metadata object, so its verdict does not depend on the
        // full read that comes next. It is checked after that read, together with the width it
        // must have left at 0.
        const bool headerOk = probe.canRead(&buffer);
        FhImage image;
        QVERIFY(!readWith<FhImageReaderWriterKro>(&image, file));
        // A header the file's rows cannot back is refused by the probe too,
        // before anything is sized.
        QVERIFY(!headerOk);
        QCOMPARE(meta.width(), 0);
    }

    void kroProbe()
    {
        FhImageMeta meta;
        QBuffer buffer;
        // The rows have to be present, 700 x 500 x 4 x 2 bytes, because the probe compares the
        // header with the length of the file.
        buffer.setData(kroHeader(700, 500, 16, 4) + QByteArray(700 * 500 * 8, '\0'));
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterKro codec(&meta);
        QVERIFY(codec.canRead(&buffer));
        QCOMPARE(meta.width(), 700);
        QCOMPARE(meta.height(), 500);
        QCOMPARE(meta.bytesPerChannel(), 2);
        QCOMPARE(meta.loadState(), int(FhImage::LoadHeader));
    }

    void kroWriteAndLoad_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<bool>("tiled");
        QTest::newRow("8-bit-rgb") << 1 << false << false;
        QTest::newRow("16-bit-rgba-tiled") << 2 << true << true;
        QTest::newRow("float-rgba") << 4 << true << false;
    }
    void kroWriteAndLoad()
    {
        QFETCH(int, depth);
        QFETCH(bool, alpha);
        QFETCH(bool, tiled);
        const int w = 520, h = 600;
        // The source is a plain image in all rows; the tiled flag picks the image that the file is
        // loaded into.
        FhImageSPtr source = pattern(w, h, depth);
        source->writerOptions().insert("alpha", alpha);
        const QString path = m_dir.filePath(QStringLiteral("round-%1.kro").arg(QTest::currentDataTag()));
        QVERIFY(source->save(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // For 8-bit RGB this is 20 + 520 x 600 x 3 = 936020 bytes: the header and unpadded rows,
        // nothing after them.
        QCOMPARE(bytes.size(), 20 + qsizetype(w) * h * (alpha ? 4 : 3) * depth);
        QCOMPARE(bytes.left(20), kroHeader(w, h, depth * 8, alpha ? 4 : 3));
        FhImageSPtr back = tiled ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
        QVERIFY(back->load(path));
        QCOMPARE(back->loadState(), int(FhImage::LoadComplete));
        // A tiled image must have its smaller levels built by the time load returns.
        if (tiled)
            QVERIFY(back->hasPyramid());
        for (const QPoint p : {QPoint(0, 0), QPoint(519, 599), QPoint(511, 512)}) {
            const FhColorF a = source->pixelF(p.x(), p.y());
            const FhColorF b = back->pixelF(p.x(), p.y());
            QCOMPARE(b.r, a.r);
            QCOMPARE(b.b, a.b);
            if (alpha)
                QCOMPARE(b.a, a.a);
        }
    }

    // Cancelled and failed transfers report failure.
    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("kind");
        QTest::newRow("raw-cancelled-read") << "raw" << "cancel-read";
        QTest::newRow("kro-cancelled-read") << "kro" << "cancel-read";
        QTest::newRow("raw-cancelled-write") << "raw" << "cancel-write";
        QTest::newRow("kro-cancelled-write") << "kro" << "cancel-write";
        QTest::newRow("raw-device-full") << "raw" << "full";
        QTest::newRow("kro-device-full") << "kro" << "full";
        QTest::newRow("kro-header-does-not-fit") << "kro" << "header";
    }
    void failuresAreReported()
    {
        QFETCH(QString, codec);
        QFETCH(QString, kind);
        FhImageSPtr source = pattern(16, 1100, 1);
        source->writerOptions().insert("alpha", true);
        // The raw reader needs the size as options, and the target takes over this whole option
        // map before it reads. The height of 1100 also passes the 512 that the cancelled read is
        // given.
        source->writerOptions().insert("width", 16);
        source->writerOptions().insert("height", 1100);
        // The caller owns the codec this returns; each use puts it into a scoped pointer.
        const auto make = [&](FhImage *image) -> FhImageReaderWriter * {
            if (codec == "raw")
                return new FhImageReaderWriterRaw(image);
            return new FhImageReaderWriterKro(image);
        };
        if (kind == "cancel-read") {
            // The inner scope ends the writer and its buffer before the bytes are handed to the
            // reading buffer.
            QByteArray bytes;
            {
                QBuffer out(&bytes);
                out.open(QIODevice::WriteOnly);
                QScopedPointer<FhImageReaderWriter> writer(make(source.data()));
                QVERIFY(writer->write(&out, FhProgressSPtr()));
            }
            QBuffer in;
            in.setData(bytes);
            in.open(QIODevice::ReadOnly);
            FhImage target;
            target.writerOptions() = source->writerOptions();
            QScopedPointer<FhImageReaderWriter> reader(make(&target));
            QVERIFY(!reader->read(&in, FhProgressSPtr(new CancelAt(512))));
            QVERIFY(!target.isValid());
            return;
        }
        QIODevice *device = nullptr;
        QByteArray sink;
        QBuffer buffer(&sink);
        // Ten bytes are half a ".kro" header. The other room is 192 bytes, three rows of 16 RGBA
        // pixels: a raw file stops after row three, a ".kro" file, whose header takes 20 of them,
        // within row three.
        ShortDevice full(kind == "header" ? 10 : 16 * 4 * 3);
        FhProgressSPtr progress;
        if (kind == "cancel-write") {
            buffer.open(QIODevice::WriteOnly);
            device = &buffer;
            progress.reset(new CancelAt(5));
        } else {
            // Progress stays null on this path, so the failure can come from nothing but the
            // device's refused write.
            device = &full;
        }
        QScopedPointer<FhImageReaderWriter> writer(make(source.data()));
        QVERIFY(!writer->write(device, progress));
    }

    // The new contents must not touch the path until they are complete: a save cancelled part way
    // returns false and the bytes put there beforehand are read back unchanged.
    void failedSaveKeepsTheOldFile()
    {
        const QString path = m_dir.filePath("keep.kro");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old contents");
        }
        FhImageSPtr source = pattern(8, 700, 1);
        QVERIFY(!source->save(path, FhProgressSPtr(new CancelAt(3))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old contents"));
    }
};

QTEST_GUILESS_MAIN(tst_RawCodecs)
#include "tst_rawcodecs.moc"
