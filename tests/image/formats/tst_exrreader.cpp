#include "../../support/handmadeexr.h"
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhimagereaderwriterexr.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hostilepictures.h"
#include "q_istream.h"
#include "q_ostream.h"

#include <ImfHeader.h>
#include <ImfRgbaFile.h>
#include <ImfTiledRgbaFile.h>
#include <Iex.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

Q_DECLARE_METATYPE(Imf::Compression)

// What this program holds through operator new, by which the OpenEXR
// library allocates its buffers: live bytes, and the most at once since the
// last reset. Each block keeps its size in front of it.
namespace NewHeap {
std::atomic<qint64> live{0};
std::atomic<qint64> peak{0};
constexpr std::size_t front = alignof(std::max_align_t);

// The most held at once from here on, against what is held now.
qint64 resetPeak()
{
    const qint64 now = live.load();
    peak.store(now);
    return now;
}
} // namespace NewHeap

void *operator new(std::size_t size)
{
    auto *block = static_cast<char *>(std::malloc(size + NewHeap::front));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t *>(block) = size;
    const qint64 now = NewHeap::live.fetch_add(qint64(size)) + qint64(size);
    qint64 seen = NewHeap::peak.load();
    while (now > seen && !NewHeap::peak.compare_exchange_weak(seen, now)) {
    }
    return block + NewHeap::front;
}

void operator delete(void *pointer) noexcept
{
    if (!pointer)
        return;
    char *block = static_cast<char *>(pointer) - NewHeap::front;
    NewHeap::live.fetch_sub(qint64(*reinterpret_cast<std::size_t *>(block)));
    std::free(block);
}

void operator delete(void *pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

namespace {
using PixelFunction = std::function<Imf::Rgba(int x, int y)>;

// An OpenEXR file in memory, written through the output stream adapter.
QByteArray exrBytes(int width, int height, const PixelFunction &pixel,
                    Imf::Compression compression = Imf::ZIP_COMPRESSION, bool tiled = false,
                    Imath::V2i origin = Imath::V2i(0, 0))
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    Q_OStream stream(&buffer);
    const Imath::Box2i data(origin, origin + Imath::V2i(width - 1, height - 1));
    Imf::Header header(data, data);
    header.compression() = compression;
    std::vector<Imf::Rgba> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = pixel(x, y);
    if (tiled) {
        Imf::TiledRgbaOutputFile out(stream, header, Imf::WRITE_RGBA, 16, 16, Imf::ONE_LEVEL);
        out.setFrameBuffer(Imf::ComputeBasePointer(pixels.data(), data), 1, size_t(width));
        out.writeTiles(0, out.numXTiles() - 1, 0, out.numYTiles() - 1);
    } else {
        Imf::RgbaOutputFile out(stream, header, Imf::WRITE_RGBA);
        out.setFrameBuffer(Imf::ComputeBasePointer(pixels.data(), data), 1, size_t(width));
        out.writePixels(height);
    }
    return bytes;
}

bool readExr(FhImage *image, const QByteArray &bytes, FhProgressSPtr progress = FhProgressSPtr())
{
    return CodecTestSupport::readWith<FhImageReaderWriterExr>(image, bytes, progress);
}

// Records the values set, and cancels at a given one.
class RecordingSink : public FhProgress
{
public:
    explicit RecordingSink(int cancelAt = -1) : m_cancelAt(cancelAt) {}
    void setValue(int value) override
    {
        FhProgress::setValue(value);
        values << value;
        if (m_cancelAt >= 0 && value >= m_cancelAt)
            setCanceled(true);
    }
    QList<int> values;

private:
    int m_cancelAt;
};

// A device that fails every write.
class FailingDevice : public QIODevice
{
public:
    FailingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};
} // namespace

class tst_ExrReader : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    void pixelValues_data()
    {
        QTest::addColumn<QList<float>>("stored");
        QTest::addColumn<QList<float>>("read");
        QTest::newRow("premultiplied-becomes-straight")
            << QList<float>{0.5f, 0.25f, 0, 0.5f} << QList<float>{1.0f, 0.5f, 0, 0.5f};
        QTest::newRow("alpha-zero-keeps-its-colour")
            << QList<float>{0.5f, 0.25f, 0.125f, 0} << QList<float>{0.5f, 0.25f, 0.125f, 0};
        QTest::newRow("above-one-stays") << QList<float>{4.0f, 4.0f, 4.0f, 1} << QList<float>{4.0f, 4.0f, 4.0f, 1};
        QTest::newRow("negative-becomes-zero")
            << QList<float>{-0.1f, 0.5f, 0.5f, 1} << QList<float>{0, 0.5f, 0.5f, 1};
    }
    void pixelValues()
    {
        QFETCH(QList<float>, stored);
        QFETCH(QList<float>, read);
        const QByteArray bytes = exrBytes(3, 2, [&](int, int) {
            return Imf::Rgba(stored[0], stored[1], stored[2], stored[3]);
        });
        FhImage image;
        QVERIFY(readExr(&image, bytes));
        QCOMPARE(image.bytesPerChannel(), 4);
        QCOMPARE(image.pixelF(2, 1), FhColorF(read[0], read[1], read[2], read[3]));
    }

    // Every layout the library can write comes through the stream adapter.
    void compressionsAndLayouts_data()
    {
        QTest::addColumn<Imf::Compression>("compression");
        QTest::addColumn<bool>("tiled");
        QTest::newRow("uncompressed") << Imf::NO_COMPRESSION << false;
        QTest::newRow("zip") << Imf::ZIP_COMPRESSION << false;
        QTest::newRow("piz") << Imf::PIZ_COMPRESSION << false;
        QTest::newRow("b44") << Imf::B44_COMPRESSION << false;
        QTest::newRow("tiled-zip") << Imf::ZIP_COMPRESSION << true;
    }
    void compressionsAndLayouts()
    {
        QFETCH(Imf::Compression, compression);
        QFETCH(bool, tiled);
        const auto pixel = [](int x, int y) { return Imf::Rgba(x / 64.0f, y / 64.0f, 0.5f, 1.0f); };
        const QByteArray bytes = exrBytes(70, 45, pixel, compression, tiled);
        FhImage image;
        QVERIFY(readExr(&image, bytes));
        QCOMPARE(image.width(), 70);
        QCOMPARE(image.height(), 45);
        for (const QPoint p : {QPoint(0, 0), QPoint(69, 44), QPoint(33, 17)}) {
            const FhColorF c = image.pixelF(p.x(), p.y());
            QVERIFY(std::fabs(c.r - p.x() / 64.0f) < 2e-3f);
            QVERIFY(std::fabs(c.g - p.y() / 64.0f) < 2e-3f);
        }
    }

    // A data window one column or row more or fewer than the chunks were
    // written for is refused, scan lines or tiles, into memory or tiles:
    // never read shifted or with rows left out or made up (an edge tile is
    // stored cut to the window, so a tile one off shifts too). Of
    // wavelet-packed chunks only what their offset table shows is judged: a
    // window a row or column larger within one chunk is not seen.
    void frameItsDataDoesNotFillIsRefused_data()
    {
        QTest::addColumn<Imf::Compression>("compression");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<int>("moreColumns");
        QTest::addColumn<int>("moreRows");
        const struct {
            const char *name;
            Imf::Compression compression;
            bool tiled;
        } kinds[] = {{"uncompressed", Imf::NO_COMPRESSION, false}, {"run-lengths", Imf::RLE_COMPRESSION, false},
                     {"zip-line", Imf::ZIPS_COMPRESSION, false},   {"zip", Imf::ZIP_COMPRESSION, false},
                     {"piz", Imf::PIZ_COMPRESSION, false},         {"tiled-uncompressed", Imf::NO_COMPRESSION, true},
                     {"tiled-zip", Imf::ZIP_COMPRESSION, true}};
        for (const auto &k : kinds) {
            const QByteArray name(k.name);
            if (k.compression != Imf::PIZ_COMPRESSION)
                QTest::newRow(name + "-one-column-more") << k.compression << k.tiled << 1 << 0;
            QTest::newRow(name + "-one-column-fewer") << k.compression << k.tiled << -1 << 0;
            if (k.compression != Imf::PIZ_COMPRESSION)
                QTest::newRow(name + "-one-row-more") << k.compression << k.tiled << 0 << 1;
            QTest::newRow(name + "-one-row-fewer") << k.compression << k.tiled << 0 << -1;
            QTest::newRow(name + "-as-written") << k.compression << k.tiled << 0 << 0;
        }
    }
    void frameItsDataDoesNotFillIsRefused()
    {
        QFETCH(Imf::Compression, compression);
        QFETCH(bool, tiled);
        QFETCH(int, moreColumns);
        QFETCH(int, moreRows);
        // Tiles of 16: two across and down exactly.
        const int width = tiled ? 32 : 37, height = tiled ? 32 : 21;
        QByteArray bytes = exrBytes(width, height, [](int x, int y) { return Imf::Rgba(x / 64.0f, y / 64.0f, 0.5f, 1); },
                                    compression, tiled);
        const QByteArray name("dataWindow\0box2i\0", 17);
        const qsizetype at = bytes.indexOf(name);
        QVERIFY(at > 0);
        const qsizetype box = at + name.size() + 4;
        qToLittleEndian<qint32>(width - 1 + moreColumns, bytes.data() + box + 8);
        qToLittleEndian<qint32>(height - 1 + moreRows, bytes.data() + box + 12);
        const QString path = m_dir.filePath(QStringLiteral("lie-%1.exr").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        for (const bool tiledTarget : {false, true}) {
            QScopedPointer<FhImage> image(tiledTarget ? new FhTiledImage : new FhImage);
            const bool loaded = image->load(path);
            const QByteArray where = QByteArray(tiledTarget ? "tiled: " : "plain: ") + image->readFailure().toUtf8();
            if (moreColumns == 0 && moreRows == 0) {
                QVERIFY2(loaded, where);
                QCOMPARE(image->width(), width + moreColumns);
                QCOMPARE(image->height(), height + moreRows);
                const int x = width + moreColumns - 1, y = height + moreRows - 1;
                QVERIFY2(std::fabs(image->pixelF(x, y).r - x / 64.0f) < 2e-3f, where);
                QVERIFY2(std::fabs(image->pixelF(x, y).g - y / 64.0f) < 2e-3f, where);
                continue;
            }
            QVERIFY2(!loaded, where);
            QVERIFY2(!image->readFailure().isEmpty(), where);
        }
    }

    void dataWindowCornerIsPixelZero()
    {
        // Committed file: a 4 x 2 data window at (100, 50) in a 200 x 100 display window.
        FhImage image;
        QVERIFY(image.load(QStringLiteral(HALVORA_TEST_DATA "/image/exr/offset-window.exr")));
        QCOMPARE(image.width(), 4);
        QCOMPARE(image.height(), 2);
        QCOMPARE(image.loadState(), int(FhImage::LoadComplete));
        QCOMPARE(image.pixelF(0, 0), FhColorF(0, 0, 0.5f, 0.5f));
        QCOMPARE(image.pixelF(2, 1), FhColorF(0.5f, 1.0f, 0.5f, 0.5f));
        QCOMPARE(image.pixelF(3, 1), FhColorF(0.75f, 1.0f, 0.25f, 0)); // alpha 0 keeps the stored colour
        // The same through bytes in memory, found by the leading bytes.
        QFile file(QStringLiteral(HALVORA_TEST_DATA "/image/exr/offset-window.exr"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        FhImage fromData;
        QVERIFY(fromData.loadFromData(file.readAll()));
        QCOMPARE(fromData.pixelF(2, 1), FhColorF(0.5f, 1.0f, 0.5f, 0.5f));
    }

    void readsInBandsOf512Rows()
    {
        const QByteArray bytes = exrBytes(3, 1000, [](int, int y) { return Imf::Rgba(y / 1000.0f, 0, 0, 1); },
                                          Imf::NO_COMPRESSION);
        FhImage image;
        QSharedPointer<RecordingSink> sink(new RecordingSink);
        QVERIFY(readExr(&image, bytes, sink));
        QCOMPARE(sink->values, (QList<int>{0, 512}));
        QCOMPARE(sink->maximum(), 1000);
        for (int y : {0, 511, 512, 999})
            QVERIFY(std::fabs(image.pixelF(1, y).r - y / 1000.0f) < 1e-3f);
    }

    void tiledTargetGetsItsPyramid()
    {
        const QString path = m_dir.filePath("big.exr");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exrBytes(700, 600, [](int x, int) { return Imf::Rgba(x < 350 ? 1.0f : 0.0f, 0, 0, 1); }));
        file.close();
        FhTiledImage image;
        QVERIFY(image.load(path));
        QCOMPARE(image.bytesPerChannel(), 4);
        QVERIFY(image.hasPyramid());
        QCOMPARE(image.pixelF(10, 590).r, 1.0f);
        QCOMPARE(image.pixelF(690, 10).r, 0.0f);
        QVERIFY(!image.previewImage().isNull());
    }

    void probeReadsTheSizeOnly()
    {
        const QString path = m_dir.filePath("probe.exr");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exrBytes(30, 20, [](int, int) { return Imf::Rgba(1, 1, 1, 1); }));
        file.close();
        FhImageMeta meta;
        QVERIFY(meta.loadMetadata(path));
        QCOMPARE(meta.width(), 30);
        QCOMPARE(meta.height(), 20);
        QCOMPARE(meta.bytesPerChannel(), 4);
        QCOMPARE(meta.loadState(), int(FhImage::LoadHeader));
    }

    // A probe reads the header, not the file: a file opened for RGBA has the
    // library allocate its chunk buffers at once, a read's worth, which the
    // header's width sizes (three of 32 rows of 65536 pixels, 37 MB, for a
    // file of 8 KB).
    void probeHoldsAboutItsHeader_data()
    {
        QTest::addColumn<int>("compression");
        QTest::newRow("piz-65536-wide") << int(Imf::PIZ_COMPRESSION);
        QTest::newRow("dwaa-65536-wide") << int(Imf::DWAA_COMPRESSION);
    }
    void probeHoldsAboutItsHeader()
    {
        QFETCH(int, compression);
        const QByteArray bytes = HandMadeExr::bytes(65536, 32, compression, 32, 8192);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FhImageMeta meta;
        FhImageReaderWriterExr probe(&meta);
        const qint64 before = NewHeap::resetPeak();
        QVERIFY(probe.canRead(&buffer));
        const qint64 held = NewHeap::peak.load() - before;
        QCOMPARE(QSize(meta.width(), meta.height()), QSize(65536, 32));
        QVERIFY2(held < 64 * bytes.size(), qPrintable(QString::number(held)));
    }

    void refusedReads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("target-of-another-size-becomes-invalid") << "size";
        QTest::newRow("target-of-another-depth-becomes-invalid") << "depth";
        QTest::newRow("truncated-file-fails-without-exception") << "truncated";
        QTest::newRow("not-an-exr-file") << "garbage";
        QTest::newRow("cancel-fails-and-invalidates") << "cancel";
        QTest::newRow("attribute-claims-more-than-the-file") << "attribute";
        QTest::newRow("header-never-ends") << "unended";
    }
    void refusedReads()
    {
        QFETCH(QString, kind);
        QByteArray bytes = exrBytes(40, 600, [](int, int) { return Imf::Rgba(1, 1, 1, 1); }, Imf::NO_COMPRESSION);
        FhImage image;
        FhProgressSPtr sink;
        bool expectInvalid = false;
        if (kind == "size") {
            image.create(40, 599, 4, FhColorF());
            expectInvalid = true;
        } else if (kind == "depth") {
            image.create(40, 600, 2, FhColorF());
            expectInvalid = true;
        } else if (kind == "truncated") {
            bytes.truncate(bytes.size() / 2);
        } else if (kind == "garbage") {
            bytes = QByteArray("v/1\x01 this is not an image");
        } else if (kind == "attribute") {
            // 64 bytes whose one attribute claims 2 GB: refused before the
            // library allocates it.
            bytes = QByteArray("v/1\x01\x02\0\0\0channels\0chlist\0\xff\xff\xff\x7f", 28) + QByteArray(36, 'x');
        } else if (kind == "unended") {
            bytes.truncate(40);
        } else {
            sink.reset(new RecordingSink(512));
            expectInvalid = true;
        }
        QVERIFY(!readExr(&image, bytes, sink));
        if (expectInvalid)
            QVERIFY(!image.isValid());
    }

    // A header whose pixels its file cannot hold (409 bytes for
    // 48132 x 4 pixels, uncompressed or in run lengths) is refused before the
    // library reads or the image allocates anything, with a text that says
    // so; the probe refuses it too.
    void claimTheBytesCannotHold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("uncompressed-48132x4-in-409-bytes") << HandMadeExr::bytes(48132, 4, Imf::NO_COMPRESSION, 1, 0);
        QTest::newRow("run-lengths-48132x4-in-409-bytes") << HandMadeExr::bytes(48132, 4, Imf::RLE_COMPRESSION, 1, 0);
        QTest::newRow("deflate-lines-more-chunks-than-bytes")
            << HandMadeExr::bytes(16, 100000, Imf::ZIPS_COMPRESSION, 1, 0).left(4000);
        // 2048 x 2048 uncompressed takes 24 MB; the file holds its tables only.
        QTest::newRow("uncompressed-2048-square-in-49-kilobytes")
            << HandMadeExr::bytes(2048, 2048, Imf::NO_COMPRESSION, 1, 0);
    }
    void claimTheBytesCannotHold()
    {
        QFETCH(QByteArray, bytes);
        FhImage image;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterExr codec(&image);
        QVERIFY(!codec.read(&buffer, FhProgressSPtr()));
        QCOMPARE(image.width(), 0); // nothing was allocated
        QVERIFY2(codec.sizeError().contains(QStringLiteral("the file has %1").arg(bytes.size())),
                 qPrintable(codec.sizeError()));
        FhImageMeta meta;
        buffer.seek(0);
        FhImageReaderWriterExr probe(&meta);
        QVERIFY(!probe.canRead(&buffer));
    }

    // What a read costs is charged as pixels are, by the plain size rule:
    // the float RGBA pixels it reads into (16 bytes each, so a quarter of
    // the rule's pixels a byte), and the band and the library's chunk
    // buffers, which a header's width and compression size however few its
    // rows. A flat picture packs into a few bytes for thousands of pixels.
    void costTheBytesCannotBackIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("flat-dwab-8192x4096-in-15-kilobytes")
            << HostilePictures::exr(8192, 4096, Imf::DWAB_COMPRESSION, true) << QSize(8192, 4096);
        QTest::newRow("piz-lines-48132-wide-4-high-in-a-few-hundred-bytes")
            << HandMadeExr::bytes(48132, 4, Imf::PIZ_COMPRESSION, 32, 0) << QSize(48132, 4);
    }
    void costTheBytesCannotBackIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QVERIFY(FhImageReaderWriter::plausibleImageSize(size.width(), size.height(), bytes.size()));
        FhImageMeta meta;
        QBuffer probeBuffer;
        probeBuffer.setData(bytes);
        probeBuffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterExr probe(&meta);
        QVERIFY(!probe.canRead(&probeBuffer));
        FhTiledImage image;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FhImageReaderWriterExr codec(&image);
        QVERIFY(!codec.read(&buffer, FhProgressSPtr()));
        QCOMPARE(image.width(), 0);
        QCOMPARE(codec.sizeError(), FhImageReaderWriter::implausibleSizeText(size.width(), size.height(), bytes.size()));
    }

    // A flat picture the rule lets its bytes hold reads.
    void flatPictureWithinTheRuleReads()
    {
        const QByteArray bytes = HostilePictures::exr(2048, 1024, Imf::DWAB_COMPRESSION, true);
        FhTiledImage image;
        QVERIFY(readExr(&image, bytes));
        QCOMPARE(QSize(image.width(), image.height()), QSize(2048, 1024));
        const float *p = reinterpret_cast<const float *>(image.pixelPointer(2000, 1000, false));
        QVERIFY(p && qAbs(p[0] - 0.25f) < 0.01f && qAbs(p[1] - 0.5f) < 0.01f && qAbs(p[2] - 0.75f) < 0.01f);
    }

    // The same hand-made layout with the bytes its header claims reads.
    void handMadeFileWithItsBytesReads()
    {
        const QByteArray header = HandMadeExr::bytes(8, 2, Imf::NO_COMPRESSION, 1, 0);
        // Each line's chunk: its y, its size, then 8 x 3 halves (B, G, R rows).
        QByteArray bytes = header.left(header.size() - 2 * 8 - 2 * 16);
        const qint64 tableAt = bytes.size();
        bytes += QByteArray(16, '\0');
        for (int y = 0; y < 2; ++y) {
            const qint64 at = bytes.size();
            qToLittleEndian<quint64>(quint64(at), bytes.data() + tableAt + 8 * y);
            QByteArray chunk(8 + 48, '\0');
            qToLittleEndian<qint32>(y, chunk.data());
            qToLittleEndian<qint32>(48, chunk.data() + 4);
            bytes += chunk;
        }
        FhImage image;
        QVERIFY(readExr(&image, bytes));
        QCOMPARE(image.width(), 8);
        QCOMPARE(image.height(), 2);
    }

    void savingRefusesAndKeepsTheFile_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("existing-file-survives-byte-for-byte") << true;
        QTest::newRow("no-file-is-created") << false;
    }
    void savingRefusesAndKeepsTheFile()
    {
        QFETCH(bool, existing);
        const QString path = m_dir.filePath(existing ? "keep.exr" : "new.exr");
        const QByteArray old = exrBytes(4, 4, [](int, int) { return Imf::Rgba(0.5f, 0.5f, 0.5f, 1); });
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        FhImage image(8, 8, 4, FhColorF(1, 0, 0, 1));
        QVERIFY(!image.save(path));
        QScopedPointer<FhImageReaderWriter> codec(createImageReaderWriter(&image, QStringLiteral("exr")));
        QVERIFY(codec);
        QVERIFY(!codec->save(path, FhProgressSPtr()));
        QCOMPARE(QFile::exists(path), existing);
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), old);
        }
    }

    void streamAdapters()
    {
        QBuffer buffer;
        buffer.setData("abcdef");
        buffer.open(QIODevice::ReadOnly);
        Q_IStream in(&buffer);
        char c[8]; // the failing read below still copies five bytes
        QVERIFY(in.read(c, 4)); // two bytes remain
        QCOMPARE(in.tellg(), uint64_t(4));
        QVERIFY(!in.read(c, 2));
        in.seekg(1);
        QVERIFY_THROWS_EXCEPTION(Iex::InputExc, in.read(c, 6)); // fewer bytes than asked
        FailingDevice failing;
        Q_OStream out(&failing);
        QVERIFY_THROWS_EXCEPTION(Iex::BaseExc, out.write("xy", 2));
    }
};

QTEST_GUILESS_MAIN(tst_ExrReader)
#include "tst_exrreader.moc"
