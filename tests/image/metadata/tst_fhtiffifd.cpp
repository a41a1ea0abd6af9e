/*
 * Checks FhTiffIFD directly on in-memory blocks: header recognition, directory limits, typed reads
 * and the setters that patch values in place. Parsed owns a copy of the block together with the
 * buffer and directory working on it; opened for writing, the setters change its bytes, which
 * tests inspect or parse a second time. MessageCapture turns debug output on and collects it for
 * the one check that depends on a logged text. Its message list and saved filter are globals,
 * because Qt's handler and filter are plain functions without an object.
 */
#include "exifblockbuilder.h"
#include "fhtiffifd.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QtTest>

namespace {
// Emptied when a capture starts, not when it ends, so the messages can still be read after the
// scope has closed.
QStringList g_messages;

// Stores the text and passes nothing on, so messages logged during a capture do not reach the test
// log.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

void debugOnFilter(QLoggingCategory *category)
{
    // The earlier filter runs first, since it could otherwise switch the category off again. The
    // null check is needed because installFilter already runs this filter before it returns the
    // earlier one.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "default") == 0)
        category->setEnabled(QtDebugMsg, true);
}

// Collects the debug messages of a scope (debug output is off in the test runs).
struct MessageCapture
{
    // Captures must not be nested: an inner one would save debugOnFilter as its own predecessor,
    // and the filter would then call itself without end.
    MessageCapture()
    {
        g_messages.clear();
        g_previousFilter = QLoggingCategory::installFilter(debugOnFilter);
        previous = qInstallMessageHandler(captureMessage);
    }
    // Puts back both hooks, so a failing check after the scope is reported normally.
    ~MessageCapture()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::installFilter(g_previousFilter);
    }
    QtMessageHandler previous;
};

// Makes the 8-byte TIFF header: byte order mark, magic number, offset of the first directory. For
// example (false, 42, 8) gives "MM" 00 2a 00 00 00 08. The builder serves only to encode the
// numbers in the chosen byte order.
QByteArray blockHeader(bool little, quint16 magic, quint32 offset)
{
    ExifBlockBuilder b(little);
    return QByteArray(little ? "II" : "MM") + b.u16(magic) + b.u32(offset);
}

// Parses a block on a buffer that stays alive with the directory.
struct Parsed
{
    // With ReadWrite, setters write through buffer into this object's bytes; the array passed in
    // stays as it was, so tests take the result from p.bytes.
    explicit Parsed(const QByteArray &block, QIODevice::OpenMode mode = QIODevice::ReadOnly)
        : bytes(block), buffer(&bytes), ifd(&buffer)
    {
        buffer.open(mode);
        ok = ifd.readHeader();
    }
    QByteArray bytes;
    QBuffer buffer;
    FhTiffIFD ifd;
    bool ok = false;
};

// Flattens the fractions to numerator, denominator, numerator and so on, so that a row can list
// them: 12/1 30/1 0/100 is {12, 1, 30, 1, 0, 100}.
QList<quint32> rationalNumbers(const FhTiffIFDEntry *e)
{
    QList<quint32> out;
    for (const FhTiffRational &r : e->rationals())
        out << quint32(r.numerator) << quint32(r.denominator);
    return out;
}
} // namespace

class TestFhTiffIfd : public QObject
{
    Q_OBJECT

private slots:
    void header_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("entries");

        ExifBlockBuilder big(false);
        big.ascii(0, 270, "Entrance");
        ExifBlockBuilder little(true);
        little.shorts(0, 274, {6});
        little.ascii(0, 271, "Cam");

        // The zero bytes behind the header make the block long enough, so it is the 43 that gets
        // it refused and not a lack of data.
        QTest::newRow("II-followed-by-43-is-not-a-block") << blockHeader(true, 43, 8) + QByteArray(20, '\0') << false << 0;
        QTest::newRow("unknown-byte-order-mark") << QByteArray("XX") + QByteArray(20, '\0') << false << 0;
        QTest::newRow("one-byte-is-not-a-block") << QByteArray("M") << false << 0;
        QTest::newRow("MM-42-offset-8-reads-directory-at-byte-8") << big.build() << true << 1;
        QTest::newRow("little-endian-block") << little.build() << true << 2;
    }

    void header()
    {
        QFETCH(QByteArray, block);
        QFETCH(bool, ok);
        QFETCH(int, entries);
        Parsed p(block);
        QCOMPARE(p.ok, ok);
        QCOMPARE(int(p.ifd.entries.size()), entries);
    }

    void typedReads()
    {
        ExifBlockBuilder b(true);
        b.asciiFixed(0, 270, "  Entrance  ", 14);
        b.shorts(0, 274, {6});
        b.rationals(0, 318, {{313, 1000}, {329, 1000}});
        Parsed p(b.build());
        QVERIFY(p.ok);
        QCOMPARE(p.ifd.imageDescription(), QStringLiteral("Entrance"));
        QCOMPARE(p.ifd.orientation(), 6);
        // Absent tags are no error: a missing number reads as 0 and a missing text as an empty
        // string.
        QCOMPARE(p.ifd.colorSpace(), 0);
        QCOMPARE(p.ifd.whitePoint().size(), 2);
        QCOMPARE(p.ifd.whitePoint().at(1).numerator, 329);
        QCOMPARE(p.ifd.text(305), QString());
    }

    void directoryLimits_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("keptEntries");
        QTest::addColumn<QString>("message");

        ExifBlockBuilder w(false);
        // A complete directory of 1001 entries: a 2-byte count, 12 bytes per entry and a 4-byte
        // link to the next directory. Nothing is cut short, so only the count can be the reason
        // for refusal.
        QByteArray many = blockHeader(false, 42, 8) + w.u16(1001) + QByteArray(1001 * 12 + 4, '\0');
        QTest::newRow("1001-entries-are-refused") << many << 0 << QStringLiteral("EXIF IFD Entries: RLY? 1001");

        ExifBlockBuilder t(false);
        t.shorts(0, 274, {1});
        // Type 13 stops the read, it is not skipped: the ordinary entry 296 added after it must be
        // missing, which leaves one.
        t.raw(0, 300, 13, 1, QByteArray(4, '\0'));
        t.shorts(0, 296, {2});
        QTest::newRow("type-13-ends-the-read-keeping-earlier-entries") << t.build() << 1 << QString();

        ExifBlockBuilder c(false);
        c.shorts(0, 274, {1});
        // One above the highest accepted count of 99999.
        c.raw(0, 301, 1, 100000, QByteArray(4, '\0'));
        QTest::newRow("count-above-99999-ends-the-read") << c.build() << 1 << QString();
    }

    void directoryLimits()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, keptEntries);
        QFETCH(QString, message);
        QByteArray bytes = block;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // readDirectory starts at the current position. Usually readHeader moves there, but it is
        // bypassed here, so the test skips the 8 header bytes itself.
        buffer.seek(8);
        FhTiffIFD ifd(&buffer);
        bool ok = true;
        {
            MessageCapture capture;
            ok = ifd.readDirectory();
        }
        QVERIFY(!ok);
        QCOMPARE(int(ifd.entries.size()), keptEntries);
        if (!message.isEmpty())
            QVERIFY2(g_messages.contains(message), qPrintable(g_messages.join(QLatin1Char('|'))));
    }

    void inlineTextIsFittedIntoItsField()
    {
        ExifBlockBuilder b(false);
        b.asciiFixed(0, 269, "abc", 4);
        Parsed p(b.build(), QIODevice::ReadWrite);
        QVERIFY(p.ok);
        FhTiffIFDEntry *e = p.ifd.entry(269);
        QVERIFY(e);
        // Four bytes fit into the entry itself, and dataPosition 0 marks such an inline value.
        QCOMPARE(e->dataPosition, qint64(0));
        p.ifd.setText(269, QStringLiteral("Longer title"));
        // Within an entry the value follows the tag (2 bytes), type (2) and count (4), hence + 8.
        // Of the new title three characters and the closing NUL fit.
        const QByteArray written = p.bytes.mid(int(e->entryPosition + 8), 4);
        QCOMPARE(written, QByteArray("Lon\0", 4));
        QCOMPARE(p.bytes.size(), p.buffer.size());
    }

    void gpsCoordinateIsStoredAsDegreesMinutesSeconds_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QList<quint32>>("numbers");
        QTest::addColumn<char>("ref");

        QTest::newRow("12.5-degrees-is-12/1-30/1-0/100") << 2 << 12.5 << QList<quint32>{12, 1, 30, 1, 0, 100} << 'N';
        QTest::newRow("south-latitude") << 2 << -48.5 << QList<quint32>{48, 1, 30, 1, 0, 100} << 'S';
        // 0.50125 degrees are 30.075 minutes, and 0.075 minutes are 4.5 seconds, stored as
        // 450/100.
        QTest::newRow("seconds-in-hundredths") << 4 << 8.50125
                                                << QList<quint32>{8, 1, 30, 1, 450, 100} << 'E';
        // With 0 whole degrees the sign could not be kept in the numbers at all; only the letter W
        // holds it.
        QTest::newRow("west-longitude") << 4 << -0.25 << QList<quint32>{0, 1, 15, 1, 0, 100} << 'W';
    }

    void gpsCoordinateIsStoredAsDegreesMinutesSeconds()
    {
        QFETCH(int, tag);
        QFETCH(double, degrees);
        QFETCH(QList<quint32>, numbers);
        QFETCH(char, ref);

        ExifBlockBuilder b(true);
        b.asciiFixed(0, 1, "N", 2);
        b.rationals(0, 2, {{1, 1}, {1, 1}, {1, 1}});
        b.asciiFixed(0, 3, "E", 2);
        b.rationals(0, 4, {{1, 1}, {1, 1}, {1, 1}});
        QByteArray block = b.build();
        {
            Parsed p(block, QIODevice::ReadWrite);
            QVERIFY(p.ok);
            p.ifd.setGpsCoordinate(quint16(tag), degrees);
            block = p.bytes;
        }
        // Parses the changed bytes afresh, so the checks see what was stored and not what the
        // first directory had in memory.
        Parsed back(block);
        QCOMPARE(rationalNumbers(back.ifd.entry(quint16(tag))), numbers);
        // The reference letter sits in the tag just below the coordinate: 1 for latitude 2, and 3
        // for longitude 4.
        QCOMPARE(back.ifd.entry(quint16(tag - 1))->data.at(0), ref);
        const double read = tag == 2 ? back.ifd.gpsLatitude() : back.ifd.gpsLongitude();
        QVERIFY(qAbs(read - degrees) < 1e-4);
    }

    void gpsDateTime_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QDateTime>("expected");

        // Year 19 is taken as 2019. The last row shows that a date without a time stamp gives an
        // invalid result, not midnight.
        QTest::newRow("two-digit-year-0019-reads-2019") << QByteArray("0019:01:02") << true
                                                        << QDateTime(QDate(2019, 1, 2), QTime(8, 30), Qt::UTC);
        QTest::newRow("full-date") << QByteArray("2021:07:04") << true
                                   << QDateTime(QDate(2021, 7, 4), QTime(8, 30), Qt::UTC);
        QTest::newRow("without-time-stamp-invalid") << QByteArray("2021:07:04") << false << QDateTime();
    }

    void gpsDateTime()
    {
        QFETCH(QByteArray, date);
        QFETCH(bool, withTime);
        QFETCH(QDateTime, expected);
        ExifBlockBuilder b(false);
        if (withTime)
            b.rationals(0, 7, {{8, 1}, {30, 1}, {0, 1}});
        b.ascii(0, 29, date);
        Parsed p(b.build());
        QCOMPARE(p.ifd.gpsDateTime(), expected);
    }

    void gpsCoordinateWithZeroDenominatorPart()
    {
        ExifBlockBuilder b(false);
        b.rationals(0, 2, {{48, 1}, {30, 0}, {36, 1}});
        b.asciiFixed(0, 1, "S", 2);
        Parsed p(b.build());
        // 30/0 counts as 0 instead of spoiling the result: 48 + 0 + 36/3600 = 48.01, negative for
        // S.
        QCOMPARE(p.ifd.gpsLatitude(), -(48 + 36 / 3600.0));
    }

    // Hiding changes tag numbers inside the block, whose bytes lie in opposite order in the two
    // formats, so both are run.
    void hidingAndRestoringTheAltitude_data()
    {
        QTest::addColumn<bool>("little");
        QTest::newRow("little-endian") << true;
        QTest::newRow("big-endian") << false;
    }

    void hidingAndRestoringTheAltitude()
    {
        QFETCH(bool, little);
        ExifBlockBuilder b(little);
        b.byteValue(0, 5, 0);
        b.rationals(0, 6, {{1234, 10}});
        QByteArray block = b.build();
        {
            Parsed p(block, QIODevice::ReadWrite);
            p.ifd.hideGpsAltitude();
            block = p.bytes;
        }
        {
            Parsed p(block, QIODevice::ReadWrite);
            QVERIFY(!p.ifd.hasEntry(6));
            QVERIFY(!p.ifd.hasEntry(5));
            QVERIFY(p.ifd.hasEntry(4102));
            QCOMPARE(p.ifd.gpsAltitude(), -1000000.0);
            // The sign goes into the restored reference tag 5 and the amount into tag 6 as
            // hundredths, 2050/100; the denominator was 10 before.
            p.ifd.setGpsAltitude(-20.5);
            block = p.bytes;
        }
        Parsed p(block);
        QVERIFY(p.ifd.hasEntry(6));
        QVERIFY(p.ifd.hasEntry(5));
        QCOMPARE(p.ifd.gpsAltitude(), -20.5);
        QCOMPARE(p.ifd.entry(6)->rational().denominator, 100);
    }

    void makerNotePoseDirectory()
    {
        ExifBlockBuilder b(true);
        const int maker = b.addDirectory();
        const int pose = b.addDirectory();
        b.makerNote(0, QByteArray("abc\0\0\0", 6), maker);
        b.pointer(maker, 16385, pose);
        b.rationals(pose, 4, {{2705, 10}});
        b.rationals(pose, 3, {{-15, 10}, {25, 10}}, 10);
        Parsed p(b.build());
        QVERIFY(p.ok);
        QSharedPointer<FhTiffIFD> note = p.ifd.makerNoteDirectory();
        QVERIFY(note);
        QVERIFY(note->hasEntry(16385));
        // The first entry of the note's directory follows the 6-byte prefix and the 2-byte entry
        // count. Positions are counted from the start of the whole block, not of the note.
        QCOMPARE(note->entry(16385)->entryPosition, p.ifd.entry(37500)->dataPosition + 6 + 2);
        bool complete = false;
        QSharedPointer<FhTiffIFD> poseDir = note->poseDirectory(&complete);
        QVERIFY(complete);
        QCOMPARE(poseDir->poseHeading(), 270.5);
        QCOMPARE(poseDir->poseAngles().size(), 2);
        QCOMPARE(poseDir->poseAngles().at(0).numerator, -15);
    }

    void makerNoteWithoutTwoZeroBytesIsNotOpened()
    {
        ExifBlockBuilder b(true);
        const int maker = b.addDirectory();
        // The two zero bytes are present but separated by an x, so the prefix does not qualify,
        // although the directory behind it is well formed.
        b.makerNote(0, QByteArray("abc\0x\0", 6), maker);
        b.shorts(maker, 1, {1});
        Parsed p(b.build());
        QVERIFY(!p.ifd.makerNoteDirectory());
    }

    // A corrupt value offset on a writable buffer must neither grow the block
    // nor be patched.
    void offsetBeyondTheBlockLeavesItsSize()
    {
        ExifBlockBuilder b(false);
        b.asciiFixed(0, 270, "Placeholder text", 17);
        QByteArray block = b.build();
        // Position of the value offset in the first entry: 8 bytes of header, 2 of entry count,
        // then 8 of tag, type and count. The 17-byte text is too long to be inline, so this field
        // holds an offset.
        const int field = 8 + 2 + 8;
        block.replace(field, 4, b.u32(0xfffffff0u));
        // Write mode is the point here: seeking past the end of a writable QBuffer pads it with
        // zeros, so an unchecked offset could enlarge the block even while reading.
        Parsed p(block, QIODevice::ReadWrite);
        QVERIFY(p.ok);
        QVERIFY(p.ifd.entry(270)->data.isEmpty());
        p.ifd.setText(270, QStringLiteral("x"));
        QCOMPARE(p.bytes.size(), block.size());
        QCOMPARE(p.buffer.size(), qint64(block.size()));
    }
};

QTEST_GUILESS_MAIN(TestFhTiffIfd)
#include "tst_fhtiffifd.moc"
