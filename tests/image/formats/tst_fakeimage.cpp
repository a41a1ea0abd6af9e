/*
 * Checks the codec that generates a picture from a small JSON file instead of decoding one. Tests
 * either write such a file into a temporary folder shared by the whole run, load it by path and
 * compare size, state, metadata or samples, or they call the codec directly for a tile's colour or
 * to fill one pyramid tile. The folder and the tile cache's swap file are set up once, before the
 * other tests, because tiled images depend on that cache.
 */
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagereaderwriterfake.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Scales by 65536, not 65535, because the 16-bit values expected here are an 8-bit colour times
// 256: 128 gives 32768, and an opaque 255 gives 65280.
QList<int> samples16(FhImage *image, int x, int y)
{
    const FhColorF c = image->pixelF(x, y);
    return {int(c.r * 65536), int(c.g * 65536), int(c.b * 65536), int(c.a * 65536)};
}

using CodecTestSupport::CancelAt;
} // namespace

class tst_FakeImage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Returns an empty path if the file can't be opened. The QFile closes as it leaves scope, so
    // the text is flushed before the caller loads the path. Reusing a name replaces the old text,
    // since WriteOnly truncates.
    QString writeFile(const QString &name, const QByteArray &json)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(json);
        return path;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(FhTileCache::instance().reopenSwapFileForTesting(m_dir.filePath("fhimage_temp.XXXXXX")));
    }

    void generatesParityTiles()
    {
        const QString path = writeFile("a.fakeimg", R"({"width": 1024, "height": 512, "depth": 16})");
        FhTiledImage image;
        QVERIFY(image.load(path));
        QCOMPARE(image.width(), 1024);
        QCOMPARE(image.height(), 512);
        QCOMPARE(image.bytesPerChannel(), 2);
        QCOMPARE(image.loadState(), int(FhImage::LoadComplete));
        QVERIFY(image.hasPyramid());
        QVERIFY(image.tileLoader());
        QCOMPARE(image.metadata()->description, QStringLiteral("Fake Image %L1 x %L2,%3").arg(1024).arg(512).arg(16));
        // (0, 0) and (511, 511) share one tile, while x = 512 starts column 1 of row 0, where the
        // parities differ and blue drops to 0. The parentheses keep the commas in the braces from
        // splitting the macro's arguments.
        QCOMPARE(samples16(&image, 0, 0), (QList<int>{32768, 0, 32768, 65280}));
        QCOMPARE(samples16(&image, 511, 511), (QList<int>{32768, 0, 32768, 65280}));
        QCOMPARE(samples16(&image, 512, 0), (QList<int>{32768, 0, 0, 65280}));
    }

    void tileColours_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<int>>("rgb"); // -1: not checked exactly
        QTest::newRow("level-0-same-parity") << 2 << 4 << 0 << QList<int>{128, 0, 128};
        QTest::newRow("level-0-other-parity") << 1 << 0 << 0 << QList<int>{128, 0, 0};
        QTest::newRow("level-1-same-parity-grey") << 0 << 0 << 1 << QList<int>{128, 128, 128};
        QTest::newRow("level-1-other-parity-half-saturated-yellow") << 0 << 1 << 1 << QList<int>{128, 128, -1};
    }
    void tileColours()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, level);
        QFETCH(QList<int>, rgb);
        int c[4];
        FhImageReaderWriterFake::tileColour(column, row, level, c);
        for (int i = 0; i < 3; ++i)
            if (rgb[i] >= 0)
                QCOMPARE(c[i], rgb[i]);
        QCOMPARE(c[3], 255);
        // Full yellow at this brightness would be 128, 128, 0. Halving its saturation moves blue
        // midway to 128, about 64, so 57 to 71 is accepted to allow for rounding.
        if (rgb[2] < 0)
            QVERIFY(c[2] > 56 && c[2] < 72); // saturation halved
    }

    void loadsPyramidTilesByLevel()
    {
        // A tile fetched through the loader shows its own level's colour.
        FhTiledImage image;
        QVERIFY(image.create(1024, 1024, 4, FhColorF()));
        FhImageReaderWriterFake codec(&image);
        // firstTile is an index into the image's tiles. The tile it names is expected to be the
        // grey that tileColours() lists for column 0, row 0, level 1.
        FhImageTile *tile = image.tile(image.level(1)->firstTile);
        QVERIFY(codec.loadTile(tile));
        QCOMPARE(tile->state(), FhTileState::Loaded);
        // Four bytes per channel means float samples, so 128 is expected as 128 / 255 here, not as
        // the 128 / 256 seen in the 16-bit test.
        const float *p = reinterpret_cast<const float *>(tile->memory());
        QCOMPARE(p[0], 128 / 255.0f);
        QCOMPARE(p[1], 128 / 255.0f);
        QCOMPARE(p[3], 1.0f);
        FhImage flat;
        FhImageReaderWriterFake flatCodec(&flat);
        QVERIFY(!flatCodec.loadTile(tile));
    }

    // Tags are merged, not replaced: "b" is already there and stays first, "a" is added once, and
    // the empty and repeated entries are dropped. The file gives no depth, which yields one byte
    // per channel.
    void metadataIsApplied()
    {
        const QString path = writeFile("m.fakeimg", R"({"width": 600, "height": 40,
            "metadata": {"title": "  Hall  ", "author": "A", "latitude": 47.5, "altitude": 310,
                         "tags": ["a", "", "a", "b"]}})");
        FhTiledImage image;
        image.metadata()->tags = QStringList{"b"};
        QVERIFY(image.load(path));
        QCOMPARE(image.bytesPerChannel(), 1);
        QCOMPARE(image.metadata()->tags, (QStringList{"b", "a"}));
        QCOMPARE(image.metadata()->title, QStringLiteral("Hall"));
        QCOMPARE(image.metadata()->latitude, 47.5);
        QCOMPARE(image.metadata()->altitude, 310.0);
        // Loading again keeps the image and its description and applies the metadata.
        image.metadata()->description = QStringLiteral("kept");
        image.metadata()->title = QStringLiteral("changed");
        QVERIFY(image.load(path));
        QCOMPARE(image.metadata()->description, QStringLiteral("kept"));
        QCOMPARE(image.metadata()->title, QStringLiteral("Hall"));
        QCOMPARE(image.metadata()->tags, (QStringList{"b", "a"}));
    }

    void notAFakeImage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("zero-width") << QByteArray(R"({"width": 0, "height": 10})");
        QTest::newRow("missing-height") << QByteArray(R"({"width": 10})");
        QTest::newRow("json-array") << QByteArray(R"([1024, 512])");
        QTest::newRow("not-json") << QByteArray("width=10");
    }
    // Both roads must refuse the file: reading only the header, and loading the whole image.
    void notAFakeImage()
    {
        QFETCH(QByteArray, json);
        const QString path = writeFile("bad.fakeimg", json);
        FhImageMeta meta;
        QVERIFY(!meta.loadMetadata(path));
        FhTiledImage image;
        QVERIFY(!image.load(path));
    }

    void probeAndPlainTargets()
    {
        const QString path = writeFile("p.fakeimg", R"({"width": 100000, "height": 50000, "depth": 32})");
        FhImageMeta meta;
        // As four float channels these pixels would take 100000 x 50000 x 16 bytes, or 80 GB, so
        // the probe has to stop at the header.
        QVERIFY(meta.loadMetadata(path));
        QCOMPARE(meta.width(), 100000);
        QCOMPARE(meta.bytesPerChannel(), 4);
        QCOMPARE(meta.loadState(), int(FhImage::LoadHeader));
        // An in-memory image cannot be generated.
        const QString small = writeFile("s.fakeimg", R"({"width": 10, "height": 10})");
        FhImage flat;
        // At 10 x 10 the size can't be the reason for the refusal; the plain image type is.
        QVERIFY(!flat.load(small));
    }

    void cancelledReadFails()
    {
        const QString path = writeFile("c.fakeimg", R"({"width": 1024, "height": 1536})");
        FhTiledImage image;
        QVERIFY(!image.load(path, FhProgressSPtr(new CancelAt(512))));
        // A cancelled load must not leave a partly generated image that passes for a usable one.
        QVERIFY(!image.isValid());
    }
};

QTEST_GUILESS_MAIN(tst_FakeImage)
#include "tst_fakeimage.moc"
