#include "../../support/judgingdevice.h"
#include "codectestsupport.h"
#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhimagereaderwriterexr.h"
#include "fhimagereaderwriterpng.h"
#include "fhimagereaderwriterpsb.h"
#include "hostilepictures.h"
#include "pngtestfiles.h"
#include "tifftestfiles.h"

#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

// Every length a header claims (a chunk's, a section's, an attribute's, a
// table's) is judged against the bytes left before anything is read or
// allocated for it: a file claiming more than it holds is refused, and no
// read of any reader asks for more than is left, beyond what a reader reads
// ahead in its own fixed buffer.
namespace {

constexpr qint64 ownBufferBytes = qint64(64) << 10;
constexpr quint32 claimed = quint32(30) << 20;

using Reader = std::function<std::unique_ptr<FhImageReaderWriter>(FhImage *)>;

template<typename Codec>
Reader reader()
{
    return [](FhImage *image) { return std::make_unique<Codec>(image); };
}

// A small PNG with a chunk of the type claiming `claimed` bytes put right
// after its header chunk, the rest of the file after it.
QByteArray pngWithClaim(const char *type)
{
    PngTestFiles::Spec spec;
    spec.width = 8;
    spec.height = 8;
    spec.rows = QByteArray(8 * 8 * 3, char(90));
    const QByteArray png = PngTestFiles::write(spec);
    QByteArray head(4, '\0');
    qToBigEndian<quint32>(claimed, head.data());
    const qsizetype afterHeader = 8 + 12 + 13;
    return png.left(afterHeader) + head + QByteArray(type) + png.mid(afterHeader);
}

// A PSD of two pixels whose image resource section claims `claimed` bytes.
QByteArray psdWithResourceClaim()
{
    TiffTestFiles::Psd psd;
    psd.planes = {QByteArray(2, 'r'), QByteArray(2, 'g'), QByteArray(2, 'b')};
    QByteArray bytes = TiffTestFiles::psd(psd);
    qToBigEndian<quint32>(claimed, bytes.data() + 30);
    return bytes;
}

// An OpenEXR header whose first attribute claims `claimed` bytes.
QByteArray exrWithAttributeClaim()
{
    QByteArray bytes("v/1\x01\x02\0\0\0channels\0chlist\0", 24);
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(claimed, size.data());
    return bytes + size + QByteArray(36, 'x');
}

} // namespace

Q_DECLARE_METATYPE(Reader)

class TestClaimedLengths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CodecTestSupport::useTestSettings(QStringLiteral("tst_claimedlengths")); }

    void claimPastTheEndIsRefusedBeforeItIsRead_data()
    {
        QTest::addColumn<Reader>("make");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("png-exif-chunk-of-2-gib-in-16-bytes")
            << reader<FhImageReaderWriterPng>() << HostilePictures::pngExifClaim(0x7ffffff0u);
        QTest::newRow("png-exif-chunk-after-the-header") << reader<FhImageReaderWriterPng>() << pngWithClaim("eXIf");
        QTest::newRow("png-text-chunk-after-the-header") << reader<FhImageReaderWriterPng>() << pngWithClaim("tEXt");
        QTest::newRow("png-profile-chunk-after-the-header") << reader<FhImageReaderWriterPng>() << pngWithClaim("iCCP");
        QTest::newRow("psd-image-resource-section") << reader<FhImageReaderWriterPsb>() << psdWithResourceClaim();
        QTest::newRow("exr-header-attribute") << reader<FhImageReaderWriterExr>() << exrWithAttributeClaim();
    }
    void claimPastTheEndIsRefusedBeforeItIsRead()
    {
        QFETCH(Reader, make);
        QFETCH(QByteArray, bytes);
        for (const bool probe : {true, false}) {
            FhImage image;
            FhTest::JudgingDevice device(bytes);
            const std::unique_ptr<FhImageReaderWriter> codec = make(&image);
            const bool read = probe ? codec->canRead(&device) : codec->read(&device, FhProgressSPtr());
            QVERIFY2(!read, probe ? "probe" : "read");
            QVERIFY2(device.mostAskedPastTheEnd() <= ownBufferBytes,
                     qPrintable(QStringLiteral("%1 asked %2 bytes past the end")
                                    .arg(QLatin1String(probe ? "the probe" : "the read"))
                                    .arg(device.mostAskedPastTheEnd())));
        }
    }

    // A claim within the bytes left is read whole, from a random-access
    // device and a sequential one alike; past the end it reads nothing.
    void readClaimed_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("sequential");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("all-that-is-left") << qint64(6) << false << QByteArray("cdefgh");
        QTest::newRow("part-of-it") << qint64(3) << false << QByteArray("cde");
        QTest::newRow("one-past-the-end") << qint64(7) << false << QByteArray();
        QTest::newRow("gigabytes-past-the-end") << (qint64(1) << 40) << false << QByteArray();
        QTest::newRow("nothing") << qint64(0) << false << QByteArray();
        QTest::newRow("sequential-all-that-comes") << qint64(6) << true << QByteArray("cdefgh");
        QTest::newRow("sequential-past-what-comes") << (qint64(1) << 40) << true << QByteArray();
    }
    void readClaimed()
    {
        QFETCH(qint64, length);
        QFETCH(bool, sequential);
        QFETCH(QByteArray, expected);
        FhTest::JudgingDevice random(QByteArray("abcdefgh"));
        // A stream of the same bytes, which tells no size: read in pieces.
        class Stream : public QIODevice
        {
        public:
            explicit Stream(const QByteArray &bytes) : m_rest(bytes) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
            bool isSequential() const override { return true; }
            qint64 mostAsked = 0;

        protected:
            qint64 readData(char *data, qint64 maxlen) override
            {
                mostAsked = std::max(mostAsked, maxlen);
                const qint64 n = std::min<qint64>(maxlen, m_rest.size());
                std::memcpy(data, m_rest.constData(), size_t(n));
                m_rest.remove(0, qsizetype(n));
                return n;
            }
            qint64 writeData(const char *, qint64) override { return -1; }

        private:
            QByteArray m_rest;
        } stream(QByteArray("abcdefgh"));
        QIODevice &device = sequential ? static_cast<QIODevice &>(stream) : random;
        QCOMPARE(device.read(2), QByteArray("ab"));
        QCOMPARE(FhImageReaderWriter::readClaimed(&device, length), expected);
        QCOMPARE(FhImageReaderWriter::wasReadPastEnd(&device), !sequential && length > 6);
        if (sequential)
            QVERIFY(stream.mostAsked <= qint64(1) << 20);
        else
            QVERIFY(random.mostAskedPastTheEnd() <= 0);
    }
};

QTEST_GUILESS_MAIN(TestClaimedLengths)
#include "tst_claimedlengths.moc"
