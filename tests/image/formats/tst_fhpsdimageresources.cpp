/*
 * Checks the reading and writing of Photoshop image resource lists, which are runs of "8BIM"
 * blocks holding an id, a padded name, a big-endian size and padded data. namedBlock() builds
 * blocks with names for the reader, and blockIds() walks the lists that imageResources() writes.
 * The tests start with the integer and block layout, go on to reading profiles from whole and
 * damaged lists, and end with the thumbnail header and a preview sent through writing and reading.
 * Results are seen through the profile and preview of an FhImage.
 */
#include "fhimage.h"
#include "fhpsdimageresources.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <QtTest>

using namespace FhPsdImageResources;

namespace {
// A block with a name of the given length (padded to even with the length byte).
QByteArray namedBlock(int id, int nameLength, const QByteArray &data)
{
    QByteArray block("8BIM");
    block += bigEndian16(id);
    block += char(nameLength);
    block += QByteArray(nameLength, 'n');
    // The length byte counts towards the padding. An empty name takes 2 bytes, one letter also 2
    // and two letters 4, which puts the size field at 8, 8 and 10.
    if ((1 + nameLength) & 1)
        block += '\0';
    // The size is that of the data alone. A reader must skip the pad byte itself: 11 bytes are
    // stored as 12 but announced as 11.
    block += bigEndian32(int(data.size()));
    block += data;
    if (data.size() & 1)
        block += '\0';
    return block;
}

// Ids of the blocks of a list, in order.
QList<int> blockIds(const QByteArray &list)
{
    QList<int> ids;
    qsizetype at = 0;
    // Works only for blocks with empty names, whose header is always 4 + 2 + 2 + 4 = 12 bytes. The
    // walk ends at the first place without a full header or signature.
    while (at + 12 <= list.size() && list.mid(at, 4) == "8BIM") {
        ids << qFromBigEndian<quint16>(list.constData() + at + 4);
        const quint32 size = qFromBigEndian<quint32>(list.constData() + at + 8);
        // Adds the pad byte of odd data: a block with 5 bytes of data moves on by 18.
        at += 12 + size + (size & 1);
    }
    return ids;
}

QImage testPreview(int width, int height)
{
    QImage preview(width, height, QImage::Format_RGB32);
    preview.fill(QColor(200, 40, 40));
    return preview;
}
} // namespace

class TestPsdImageResources : public QObject
{
    Q_OBJECT

private slots:
    void integersMostSignificantFirst()
    {
        // The lengths are given because the literals contain zero bytes, at which a plain C string
        // would end.
        QCOMPARE(bigEndian32(258), QByteArray("\x00\x00\x01\x02", 4));
        QCOMPARE(bigEndian16(258), QByteArray("\x01\x02", 2));
        QCOMPARE(bigEndian64(258), QByteArray("\x00\x00\x00\x00\x00\x00\x01\x02", 8));
    }

    void blockLayout()
    {
        const QByteArray block = imageResourceBlock(1039, "abcde");
        // 4 + 2 + 2 + 4 + 5 + 1 pad byte.
        QCOMPARE(block.size(), 18);
        QCOMPARE(block.left(4), QByteArray("8BIM"));
        QCOMPARE(block.mid(6, 2), QByteArray(2, '\0'));
        // The size field says 5 although 6 bytes follow, since the pad byte is not counted.
        QCOMPARE(block.mid(8, 4), bigEndian32(5));
        QCOMPARE(block.at(17), '\0');
    }

    // The size field follows the name padded to an even length.
    void readsProfileAfterNames_data()
    {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("sizeFieldAt");
        QTest::newRow("empty-name-size-at-8") << 0 << 8;
        QTest::newRow("one-byte-name-size-at-8") << 1 << 8;
        QTest::newRow("two-byte-name-size-at-10") << 2 << 10;
    }
    void readsProfileAfterNames()
    {
        QFETCH(int, nameLength);
        QFETCH(int, sizeFieldAt);
        const QByteArray block = namedBlock(IccProfile, nameLength, "odd-profile");
        QCOMPARE(block.mid(sizeFieldAt, 4), bigEndian32(11));
        // A second block after the pad byte is still found.
        const QByteArray list = namedBlock(4000, nameLength, "abcde") + block;
        FhImage image;
        readImageResources(&image, list);
        QCOMPARE(image.iccProfile(), QByteArray("odd-profile"));
    }

    void damagedListsKeepEarlierBlocks_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("profile");
        const QByteArray good = imageResourceBlock(IccProfile, "first");
        // With a wrong signature on the first block nothing is read, so the profile stays empty.
        QTest::newRow("not-8bim-is-ignored") << QByteArray("8BIX") + good.mid(4) << QByteArray();
        QTest::newRow("cut-after-the-signature") << good + QByteArray("8BIM\x04", 5) << QByteArray("first");
        // left(14) keeps the 12 header bytes and 2 of the 12 announced data bytes. The reader
        // takes what is there, and as a later block of the same id it replaces "first" with "se".
        QTest::newRow("second-block-size-past-the-end")
            << good + imageResourceBlock(IccProfile, "second-block").left(14) << QByteArray("se");
        // The garbage is 12 bytes, enough for a whole header, so it is the signature check and not
        // the length that must stop the reader.
        QTest::newRow("garbage-after-a-block") << good + QByteArray("junkjunkjunk") << QByteArray("first");
    }
    void damagedListsKeepEarlierBlocks()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, profile);
        FhImage image;
        readImageResources(&image, list);
        QCOMPARE(image.iccProfile(), profile);
    }

    void thumbnailHeaderOfPreview()
    {
        const QByteArray header = thumbnailHeader(160, 80, 1234);
        QCOMPARE(header.size(), thumbnailHeaderSize);
        QCOMPARE(qFromBigEndian<quint32>(header.constData()), 1u);
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 4), 160u);
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 8), 80u);
        // Bytes in a row are 160 * 3 = 480, and the next field is the whole uncompressed size, 480
        // * 80 = 38400. The 1234 passed in is the compressed size.
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 12), 480u);
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 16), 38400u);
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 20), 1234u);
        QCOMPARE(qFromBigEndian<quint16>(header.constData() + 24), quint16(24));
        QCOMPARE(qFromBigEndian<quint16>(header.constData() + 26), quint16(1));
    }

    void buildsLists_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("thumbnailOnly");
        QTest::addColumn<QList<int>>("ids");
        // The ids are compared in order, so these rows also fix the sequence of profile, XMP and
        // thumbnail.
        QTest::newRow("bare-image-gives-one-xmp-block") << false << false << false << QList<int>{XmpPacket};
        QTest::newRow("profile-xmp-thumbnail") << true << true << false
                                               << QList<int>{IccProfile, XmpPacket, Thumbnail};
        QTest::newRow("thumbnail-only") << true << true << true << QList<int>{Thumbnail};
        // The profile is set here but must not slip into the list: without a preview the result
        // has to be empty.
        QTest::newRow("thumbnail-only-without-preview-is-empty") << true << false << true << QList<int>{};
    }
    void buildsLists()
    {
        QFETCH(bool, profile);
        QFETCH(bool, preview);
        QFETCH(bool, thumbnailOnly);
        QFETCH(QList<int>, ids);
        FhImage image(4, 4, 1, FhColorF(1, 1, 1, 1));
        if (profile)
            image.setIccProfile("profile-bytes");
        if (preview)
            image.setPreviewImage(testPreview(160, 80));
        const QByteArray list = imageResources(&image, thumbnailOnly);
        QCOMPARE(blockIds(list), ids);
        QCOMPARE(list.isEmpty(), ids.isEmpty());
    }

    void thumbnailRoundTrip()
    {
        FhImage image(4, 4, 1, FhColorF(1, 1, 1, 1));
        image.setPreviewImage(testPreview(160, 80));
        const QByteArray list = imageResources(&image, true);
        // Skips the 12-byte block header and the first three header fields of 4 bytes each, which
        // leaves the row size and the total size.
        QCOMPARE(list.mid(12 + 12, 8), bigEndian32(480) + bigEndian32(38400));
        FhImage back;
        readImageResources(&back, list);
        QCOMPARE(back.previewImage().size(), QSize(160, 80));
        const QColor centre = back.previewImage().pixelColor(80, 40);
        // The thumbnail is stored with lossy compression, so the colour is only compared roughly.
        // Red and blue swapped would give a red near 40 and fail.
        QVERIFY2(qAbs(centre.red() - 200) < 12 && centre.green() < 60, qPrintable(centre.name()));
    }

    void undecodableThumbnailKeepsThePreview()
    {
        FhImage image;
        image.setPreviewImage(testPreview(8, 8));
        // The header announces 4 bytes and 4 follow, a JPEG start marker and two junk bytes. The
        // block is well formed, so only the decoding of the picture can fail.
        readImageResources(&image, imageResourceBlock(Thumbnail, thumbnailHeader(8, 8, 4) + "\xff\xd8xx"));
        QCOMPARE(image.previewImage().size(), QSize(8, 8));
    }
};

QTEST_GUILESS_MAIN(TestPsdImageResources)
#include "tst_fhpsdimageresources.moc"
