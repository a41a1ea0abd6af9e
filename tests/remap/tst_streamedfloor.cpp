// The least memory a picture's streamed road holds, and the sentence a run
// says when the budget is below it.

#include "fhimagereaderwriter.h"
#include "fhsystem.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hlvstreamedfloor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

// A picture of 8-bit bands as wide as the picture, with the bands decoded
// ahead that the tiled image gives them; the rest as each row sets it.
HlvStreamedFloor::Picture bandsPicture(int width, int bands, int remapThreads)
{
    HlvStreamedFloor::Picture picture;
    picture.bandBytes = qint64(width) * 512 * 4;
    picture.bands = bands;
    picture.remapThreads = remapThreads;
    picture.bandsAhead = FhTiledImage::defaultBandsAhead(picture.bandBytes);
    return picture;
}

// The picture of a row of the columns width, bands, span, decoderBytes,
// heldFileBytes and threads.
HlvStreamedFloor::Picture fetchedPicture()
{
    QFETCH(int, width);
    QFETCH(int, bands);
    QFETCH(int, span);
    QFETCH(qint64, decoderBytes);
    QFETCH(qint64, heldFileBytes);
    QFETCH(int, threads);
    HlvStreamedFloor::Picture picture = bandsPicture(width, bands, threads);
    picture.span = span;
    picture.decoderBytes = decoderBytes;
    picture.heldFileBytes = heldFileBytes;
    return picture;
}

} // namespace

class TestStreamedFloor : public QObject
{
    Q_OBJECT

private slots:
    void floorAndSentence_data();
    void floorAndSentence();
    void fileHeldWhileBandsDecode_data();
    void fileHeldWhileBandsDecode();
    void bandsPlannedForTheBudget_data();
    void bandsPlannedForTheBudget();
    void floorIsTheSameAtEveryBudget_data();
    void floorIsTheSameAtEveryBudget();
    void decodeWaitsWhereThePlanHoldsPart_data();
    void decodeWaitsWhereThePlanHoldsPart();
    void levelKeptForTheBudget_data();
    void levelKeptForTheBudget();
    void drawnBesideTheRoad_data();
    void drawnBesideTheRoad();
};

void TestStreamedFloor::floorAndSentence_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bytesPerPixel");
    QTest::addColumn<int>("bandsAtOnce");
    QTest::addColumn<qint64>("heldFileBytes");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("floor");
    QTest::addColumn<bool>("said");
    // What the one decoding thread of the floor holds beside the tiles.
    QTest::addColumn<qint64>("decoderBytes");
    const qint64 mib = qint64(1) << 20;
    // A band is a row of 512-row tiles: 2 KiB a column at 8 bits (RGBA).
    // 20000 columns: 20000 x 512 x 4 = 40,960,000 bytes, 39.06 MiB a band.
    QTest::newRow("jpeg-200-mp-below")
        << 20000 << 4 << 3 << 23 * mib << 15 << 128 << 85 + 118 + 23 + 90 << true << qint64(0);
    QTest::newRow("jpeg-200-mp-above")
        << 20000 << 4 << 3 << 23 * mib << 15 << 500 << 85 + 118 + 23 + 90 << false << qint64(0);
    QTest::newRow("at-the-floor-is-not-said") << 20000 << 4 << 3 << 23 * mib << 15 << 316 << 316 << false << qint64(0);
    QTest::newRow("one-below-the-floor") << 20000 << 4 << 3 << 23 * mib << 15 << 315 << 316 << true << qint64(0);
    // The file's bytes and the bands are rounded up together.
    QTest::newRow("bytes-rounded-up-once") << 1024 << 4 << 2 << qint64(1) << 1 << 64 << 85 + 5 + 6 << true << qint64(0);
    // Not held (read from the device as it goes).
    QTest::newRow("file-not-held") << 1024 << 4 << 2 << qint64(0) << 1 << 4000 << 85 + 4 + 6 << false << qint64(0);
    // 16 bits a channel: twice the band.
    QTest::newRow("16-bit") << 20000 << 8 << 3 << qint64(0) << 13 << 500 << 85 + 235 + 78 << false << qint64(0);
    // Float: four times it.
    QTest::newRow("float-below") << 20000 << 16 << 3 << qint64(0) << 13 << 500 << 85 + 469 + 78 << true << qint64(0);
    // The 2-gigapixel JPEG on 13 cores with its 150 MB file.
    QTest::newRow("jpeg-2-gp-at-500")
        << 63245 << 4 << 3 << qint64(150000000) << 13 << 500 << 85 + 514 + 78 << true << qint64(0);
    // A strip of six 16K faces: cells cut, no sampling caches; two bands.
    QTest::newRow("strip-of-16k-faces") << 98304 << 4 << 2 << qint64(0) << 0 << 500 << 85 + 384 << false << qint64(0);
    QTest::newRow("strip-of-16k-faces-below")
        << 98304 << 4 << 2 << qint64(0) << 0 << 400 << 85 + 384 << true << qint64(0);
    // A strip of six 12896 faces in strips of 256 rows: the band decoding
    // beside the one cut holds its strip as stored and as decoded too.
    QTest::newRow("strip-1-gp-with-its-strip")
        << 77376 << 4 << 2 << qint64(0) << 0 << 500 << 85 + 303 + 100 << false << qint64(100) * mib;
    QTest::newRow("strip-1-gp-with-its-strip-below")
        << 77376 << 4 << 2 << qint64(0) << 0 << 480 << 85 + 303 + 100 << true << qint64(100) * mib;
    // An 8-bit picture in strips of 256 rows, blocks reading three bands:
    // the floor said is the least road's, one decoder, even where the road
    // below it keeps two (their memory within it).
    QTest::newRow("strips-1-gp-below-one-decoder-said")
        << 44720 << 4 << 4 << qint64(0) << 11 << 500 << 85 + 404 + 66 << true << qint64(54) * mib;
}

void TestStreamedFloor::floorAndSentence()
{
    QFETCH(int, width);
    QFETCH(int, bytesPerPixel);
    QFETCH(int, bandsAtOnce);
    QFETCH(qint64, heldFileBytes);
    QFETCH(int, threads);
    QFETCH(int, budget);
    QFETCH(int, floor);
    QFETCH(bool, said);
    QFETCH(qint64, decoderBytes);
    HlvStreamedFloor f;
    f.bandBytes = qint64(width) * 512 * bytesPerPixel;
    f.bandsAtOnce = bandsAtOnce;
    f.heldFileBytes = heldFileBytes;
    f.remapThreads = threads;
    f.decoderBytes = decoderBytes;
    QCOMPARE(f.floorMiB(), floor);
    const QString sentence = f.sentence(QStringLiteral("pano.jpg"), budget);
    QCOMPARE(sentence.isEmpty(), !said);
    if (said)
        QCOMPARE(sentence, QStringLiteral("The picture 'pano.jpg' needs a memory budget of at least %1 MiB; the budget "
                                          "is %2 MiB, so the run will use about %1 MiB")
                               .arg(floor)
                               .arg(budget));
}

// What the JPEG reader holds while its bands decode: the file, between 4 MiB
// and a quarter of the budget in force, when it has cores to decode on.
void TestStreamedFloor::fileHeldWhileBandsDecode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("budget");
    QTest::addColumn<bool>("held");
    const qint64 mib = qint64(1) << 20;
    QTest::newRow("jpeg-within-a-quarter") << "pano.jpg" << 5 * mib << 40 << true;
    QTest::newRow("jpeg-at-a-quarter") << "pano.jpeg" << 10 * mib << 40 << true;
    QTest::newRow("jpeg-past-a-quarter") << "pano.jpg" << 10 * mib + 1 << 40 << false;
    QTest::newRow("jpeg-too-small-to-split") << "pano.jpg" << 4 * mib - 1 << 4000 << false;
    QTest::newRow("tiff-read-as-it-goes") << "pano.tif" << 5 * mib << 4000 << false;
    QTest::newRow("png-read-as-it-goes") << "pano.png" << 5 * mib << 4000 << false;
}

void TestStreamedFloor::fileHeldWhileBandsDecode()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(int, budget);
    QFETCH(bool, held);
    if (idealThreadCount() < 2)
        QSKIP("bands decode side by side only on two cores or more");
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    file.close();
    FhTileCache &cache = FhTileCache::instance();
    const int previous = cache.tileMemoryHint();
    cache.setTileMemoryHint(budget);
    const qint64 bytes = fileBytesHeldInBands(file.fileName());
    cache.setTileMemoryHint(previous);
    QCOMPARE(bytes, held ? size : qint64(0));
}

// The bands the road holds at once are decided once from the budget: those
// decoded side by side and those held beside them shrink (held first) only
// as far as the budget asks, down to the floor; what is held is what fits
// the budget, or below the floor, what the tile cache cannot bound fits the
// floor said.
void TestStreamedFloor::bandsPlannedForTheBudget_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("decoderBytes");
    QTest::addColumn<qint64>("heldFileBytes");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("asked"); // decoding threads asked for (0: as many as bands ahead)
    QTest::addColumn<int>("ahead");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("heldInTurn");
    QTest::addColumn<int>("decoders");
    QTest::addColumn<int>("atOnce");
    QTest::addColumn<int>("floor");
    const qint64 mib = qint64(1) << 20;
    // A strip of six faces of 12896 (151.1 MiB a band), strips of 256 rows:
    // two decoded ahead and two held (four bands, 689 MiB) went past 500 MiB
    // while two were said; now one of each on one thread, and the floor fits.
    QTest::newRow("strip-1-gp-at-500") << 77376 << 26 << 1 << 100 * mib << qint64(0) << 0 << 500 << 0 << 1 << 1 << 1 << 1
                                       << 2 << 488;
    // A large budget keeps the look-ahead.
    QTest::newRow("strip-1-gp-at-1000") << 77376 << 26 << 1 << 100 * mib << qint64(0) << 0 << 1000 << 0 << 2 << 2 << 4
                                        << 2 << 4 << 488;
    // Below the floor: the road goes at it, and the floor is said.
    QTest::newRow("strip-2-gp-at-500-below") << 109536 << 36 << 1 << 150 * mib << qint64(0) << 0 << 500 << 0 << 1 << 1
                                             << 1 << 1 << 2 << 663;
    // An 8K source: four ahead, six held, as before.
    QTest::newRow("8k-at-4000") << 8192 << 8 << 3 << qint64(0) << qint64(0) << 14 << 4000 << 0 << 4 << 6 << 6 << 4 << 8
                                << 233;
    // Blocks reading three bands hold them whatever the count. The floor's
    // road reads the file as it goes (its 150 MB are not in the floor).
    QTest::newRow("jpeg-1-gp-span-3-at-1000")
        << 44720 << 44 << 3 << qint64(0) << qint64(150000000) << 14 << 1000 << 0 << 2 << 2 << 6 << 2 << 5 << 519;
    // Below the floor the cache bounds the bands by swapping: without the
    // file held, the look-ahead stays within the floor said and is kept.
    QTest::newRow("jpeg-1-gp-span-3-at-500-below")
        << 44720 << 44 << 3 << qint64(0) << qint64(150000000) << 14 << 500 << 0 << 2 << 2 << 6 << 2 << 5 << 519;
    // Strips of 256 rows (54 MiB a decoder): the two decoders are kept.
    QTest::newRow("strips-1-gp-span-3-at-500-below-keeps-its-threads")
        << 44720 << 44 << 3 << 54 * mib << qint64(0) << 11 << 500 << 0 << 2 << 2 << 6 << 2 << 5 << 555;
    // 16-bit tiles (174.7 MiB bands): two ahead on two threads, as a large budget would.
    QTest::newRow("tiles-16-bit-1-gp-at-500-below-keeps-its-threads")
        << 89440 << 44 << 3 << mib << qint64(0) << 11 << 500 << 0 << 2 << 2 << 6 << 2 << 5 << 851;
    // A strip of faces below its floor: the defaults' fresh bands and two
    // decoders would pass the floor, so it is cut to the floor all the same.
    QTest::newRow("strip-1-gp-at-400-below-keeps-the-cut")
        << 77376 << 26 << 1 << 100 * mib << qint64(0) << 0 << 400 << 0 << 1 << 1 << 1 << 1 << 2 << 488;
    // Small tiles (174.7 MiB bands): one band ahead, still on two threads.
    QTest::newRow("tiles-1-gp-at-1000") << 89440 << 44 << 3 << mib << qint64(0) << 14 << 1000 << 0 << 1 << 1 << 3 << 2
                                        << 4 << 869;
    // A band comes in pieces: an 8K source's four bands ahead decode on the
    // eight threads asked for, which its large budget holds.
    QTest::newRow("8k-at-4000-on-eight-threads")
        << 8192 << 8 << 3 << 2 * mib << qint64(0) << 14 << 4000 << 8 << 4 << 6 << 6 << 8 << 8 << 235;
    // Below its floor a road asks for no threads beyond its bands ahead,
    // though the floor would hold them: the look-ahead's two.
    QTest::newRow("jpeg-1-gp-span-3-at-500-below-asks-eight-keeps-two")
        << 44720 << 44 << 3 << 4 * mib << qint64(150000000) << 14 << 500 << 8 << 2 << 2 << 6 << 2 << 5 << 523;
    // Nor where the floor would not hold them: the road of the row above,
    // which asked for none.
    QTest::newRow("strips-1-gp-span-3-at-500-below-asks-eight-keeps-two")
        << 44720 << 44 << 3 << 54 * mib << qint64(0) << 11 << 500 << 8 << 2 << 2 << 6 << 2 << 5 << 555;
    // Threads beyond the bands ahead are the first to go for the budget,
    // before any band: at 1000 the road of the row above keeps its bands
    // and seven of the eight threads.
    QTest::newRow("strips-1-gp-span-3-at-1000-asks-eight")
        << 44720 << 44 << 3 << 54 * mib << qint64(0) << 11 << 1000 << 8 << 2 << 2 << 6 << 7 << 5 << 555;
}

void TestStreamedFloor::bandsPlannedForTheBudget()
{
    QFETCH(int, budget);
    QFETCH(int, asked);
    QFETCH(int, ahead);
    QFETCH(int, held);
    QFETCH(int, heldInTurn);
    QFETCH(int, decoders);
    QFETCH(int, atOnce);
    QFETCH(int, floor);
    HlvStreamedFloor::Picture picture = fetchedPicture();
    picture.decoders = asked;
    const HlvStreamedFloor plan = HlvStreamedFloor::plan(picture, budget);
    QCOMPARE(plan.bandsAhead, ahead);
    QCOMPARE(plan.bandsHeld, held);
    QCOMPARE(plan.bandsHeldInTurn, heldInTurn);
    QCOMPARE(plan.decoders, decoders);
    QCOMPARE(plan.bandsHeldAtOnce(), atOnce);
    QCOMPARE(plan.floorMiB(), floor);
    const bool said = !plan.sentence(QStringLiteral("pano.tif"), budget).isEmpty();
    QCOMPARE(said, floor > budget);
    if (said) {
        // What the tile cache cannot bound stays within the floor said; a
        // road cut to the floor holds exactly it.
        QVERIFY2(plan.outsideCacheMiB() <= floor, qPrintable(QString::number(plan.outsideCacheMiB())));
        if (atOnce == plan.bandsAtOnce)
            QCOMPARE(plan.plannedMiB(), floor);
    } else {
        QVERIFY2(plan.plannedMiB() <= budget, qPrintable(QString::number(plan.plannedMiB())));
    }
}

// The least budget a picture needs does not depend on the budget it is
// asked at: followed, the floor said is said no more, and the road then
// planned keeps to it. The file is held (its decode split into bands side
// by side) only where the budget holds it beside the planned road.
void TestStreamedFloor::floorIsTheSameAtEveryBudget_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("decoderBytes");
    QTest::addColumn<qint64>("heldFileBytes");
    QTest::addColumn<int>("threads");
    const qint64 mib = qint64(1) << 20;
    // A 64,000 x 32,000 JPEG of 68 MiB: below a budget of 272 its file was
    // not held (a quarter of the budget), above it was, and the floor moved.
    QTest::newRow("jpeg-2-gp-68-mib") << 64000 << 63 << 3 << 4 * mib << 68 * mib << 13;
    QTest::newRow("jpeg-1-gp-150-mb") << 44720 << 44 << 3 << 4 * mib << qint64(150000000) << 14;
    QTest::newRow("jpeg-16k-20-mb") << 16384 << 16 << 3 << 3 * mib << qint64(20000000) << 13;
    QTest::newRow("tiff-8k-file-not-held") << 8192 << 8 << 3 << 2 * mib << qint64(0) << 13;
}

void TestStreamedFloor::floorIsTheSameAtEveryBudget()
{
    HlvStreamedFloor::Picture picture = fetchedPicture();
    const qint64 heldFileBytes = picture.heldFileBytes;
    picture.decoders = 8;
    const int floor = HlvStreamedFloor::plan(picture, 32).floorMiB();
    for (int budget = 32; budget <= 4000; budget += budget < 1200 ? 1 : 37) {
        const HlvStreamedFloor plan = HlvStreamedFloor::plan(picture, budget);
        QCOMPARE(plan.floorMiB(), floor);
        QCOMPARE(plan.sentence(QStringLiteral("pano.jpg"), budget).isEmpty(), budget >= floor);
        if (budget >= floor)
            QVERIFY2(plan.plannedMiB() <= budget, qPrintable(QStringLiteral("%1 at %2").arg(plan.plannedMiB()).arg(budget)));
        else
            QVERIFY2(plan.outsideCacheMiB() <= floor, qPrintable(QString::number(budget)));
        QVERIFY(plan.plannedFileBytes == 0 || plan.plannedFileBytes == heldFileBytes);
    }
    // Where the budget holds the whole road, the file is held.
    QCOMPARE(HlvStreamedFloor::plan(picture, 100000).plannedFileBytes, heldFileBytes);
}

// The decode waits for the blocks only where the road holds part of the
// picture at once: beside bands decoded side by side, and beside a reader
// that decodes one band after the other (one band beside those held).
void TestStreamedFloor::decodeWaitsWhereThePlanHoldsPart_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("heldFileBytes");
    QTest::addColumn<int>("budget");
    QTest::addColumn<bool>("besideDecoders");
    QTest::addColumn<bool>("inTurn");
    // Four ahead beside six held are its eight bands; one beside six are not.
    QTest::newRow("8k") << 8192 << 8 << 3 << qint64(0) << 4000 << false << true;
    // Seven bands: one beside six held are all of them too.
    QTest::newRow("8k-by-3584") << 8192 << 7 << 3 << qint64(0) << 4000 << false << false;
    // Just above its floor (215 MiB): one band ahead beside the three a block
    // reads, and in turn three held.
    QTest::newRow("8k-at-230") << 8192 << 8 << 3 << qint64(0) << 230 << true << true;
    // Below its floor the road holds the large budget's bands, which the
    // cache bounds by swapping: all eight.
    QTest::newRow("8k-below-its-floor") << 8192 << 8 << 3 << qint64(0) << 150 << false << true;
    QTest::newRow("16k") << 16384 << 16 << 3 << qint64(0) << 4000 << true << true;
    QTest::newRow("jpeg-1-gp-at-500") << 44720 << 44 << 3 << qint64(150000000) << 500 << true << true;
    // One band: nothing to wait for.
    QTest::newRow("one-band") << 8192 << 1 << 1 << qint64(0) << 500 << false << false;
}

void TestStreamedFloor::decodeWaitsWhereThePlanHoldsPart()
{
    QFETCH(int, width);
    QFETCH(int, bands);
    QFETCH(int, span);
    QFETCH(qint64, heldFileBytes);
    QFETCH(int, budget);
    QFETCH(bool, besideDecoders);
    QFETCH(bool, inTurn);
    HlvStreamedFloor::Picture picture = bandsPicture(width, bands, 11);
    picture.span = span;
    picture.heldFileBytes = heldFileBytes;
    const HlvStreamedFloor plan = HlvStreamedFloor::plan(picture, budget);
    QCOMPARE(plan.decodeWaitsForBlocks(true), besideDecoders);
    QCOMPARE(plan.decodeWaitsForBlocks(false), inTurn);
    // A road that does not wait holds every band at once in its plan.
    if (!besideDecoders)
        QCOMPARE(plan.bandsHeldAtOnce(), bands);
}

// The level asked to be kept in the road's pass is kept while it fits the
// budget beside the program, and the road's bands are planned beside it.
void TestStreamedFloor::levelKeptForTheBudget_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bands");
    QTest::addColumn<qint64>("decoderBytes");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("budget");
    QTest::addColumn<qint64>("levelBytes");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("ahead");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("decoders");
    const qint64 mib = qint64(1) << 20;
    // A strip of six faces of 12896 and the level of its faces of 3224
    // (19456 x 3224, 239.3 MiB): kept at 500 with the road at its floor
    // (the cache sends the level's cold tiles to the swap file).
    const qint64 strip1 = qint64(19456) * 3224 * 4;
    QTest::newRow("strip-1-gp-kept-at-500") << 77376 << 26 << 100 * mib << 0 << 500 << strip1 << true << 1 << 1 << 1;
    // At 1000 the bands held give way to the level: two ahead, one held.
    QTest::newRow("strip-1-gp-kept-at-1000-beside-fewer-bands")
        << 77376 << 26 << 100 * mib << 0 << 1000 << strip1 << true << 2 << 1 << 2;
    // A level the budget cannot hold beside the program is read after the
    // road: the bands are planned as without it.
    QTest::newRow("strip-2-gp-not-kept-at-500")
        << 109536 << 36 << 150 * mib << 0 << 500 << qint64(27392) * 4564 * 4 << false << 1 << 1 << 1;
    QTest::newRow("strip-1-gp-not-kept-at-300") << 77376 << 26 << 100 * mib << 0 << 300 << strip1 << false << 1 << 1
                                               << 1;
    // At the edge: the budget less the program.
    QTest::newRow("level-of-the-budget-less-the-program-kept")
        << 77376 << 26 << 100 * mib << 0 << 500 << 415 * mib << true << 1 << 1 << 1;
    QTest::newRow("level-one-mib-more-not-kept")
        << 77376 << 26 << 100 * mib << 0 << 500 << 415 * mib + 1 << false << 1 << 1 << 1;
    // A small level beside an 8K source leaves its look-ahead as it was.
    QTest::newRow("8k-small-level-at-4000") << 8192 << 8 << qint64(0) << 14 << 4000 << 2 * mib << true << 4 << 6 << 4;
    // A 23 MB level does not fit 64 MiB beside the program.
    QTest::newRow("small-budget") << 6400 << 7 << qint64(0) << 2 << 64 << qint64(23) * 1000 * 1000 << false << 1 << 1
                                  << 4;
}

void TestStreamedFloor::levelKeptForTheBudget()
{
    QFETCH(int, width);
    QFETCH(int, bands);
    QFETCH(qint64, decoderBytes);
    QFETCH(int, threads);
    QFETCH(int, budget);
    QFETCH(qint64, levelBytes);
    QFETCH(bool, kept);
    QFETCH(int, ahead);
    QFETCH(int, held);
    QFETCH(int, decoders);
    HlvStreamedFloor::Picture picture = bandsPicture(width, bands, threads);
    picture.decoderBytes = decoderBytes;
    const HlvStreamedFloor without = HlvStreamedFloor::plan(picture, budget);
    picture.levelBytes = levelBytes;
    const HlvStreamedFloor plan = HlvStreamedFloor::plan(picture, budget);
    QCOMPARE(plan.keepsLevel, kept);
    QCOMPARE(plan.bandsAhead, ahead);
    QCOMPARE(plan.bandsHeld, held);
    QCOMPARE(plan.decoders, decoders);
    // The level changes neither the floor nor what is said.
    QCOMPARE(plan.floorMiB(), without.floorMiB());
    QCOMPARE(plan.sentence(QStringLiteral("pano.tif"), budget), without.sentence(QStringLiteral("pano.tif"), budget));
    const int levelMiB = int((levelBytes + (qint64(1) << 20) - 1) >> 20);
    if (!kept) {
        QCOMPARE(plan.levelBytes, qint64(0));
        QCOMPARE(plan.bandsAhead, without.bandsAhead);
        QCOMPARE(plan.bandsHeld, without.bandsHeld);
        QCOMPARE(plan.bandsHeldInTurn, without.bandsHeldInTurn);
        QCOMPARE(plan.decoders, without.decoders);
    } else if (plan.floorMiB() + levelMiB <= budget) {
        // Room for both: the planned road and the level fit the budget.
        QCOMPARE(plan.levelBytes, levelBytes);
        QVERIFY2(plan.plannedMiB() + levelMiB <= budget, qPrintable(QString::number(plan.plannedMiB())));
    } else {
        // The level's tiles go to the swap file; what the cache cannot
        // bound stays within the floor.
        QCOMPARE(plan.levelBytes, levelBytes);
        QVERIFY2(plan.outsideCacheMiB() <= plan.floorMiB(), qPrintable(QString::number(plan.outsideCacheMiB())));
    }
}


// Pictures are drawn from the reduced levels while the road runs only where
// the budget holds the planned road, the kept level and the drawing's own
// sampling caches beside them; below the floor never.
void TestStreamedFloor::drawnBesideTheRoad_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("levelBytes");
    // The budget: a number of MiB, or (below 0) the road planned at a large
    // budget, its level and the drawing's caches, plus (budget + 1000) MiB.
    QTest::addColumn<int>("budget");
    QTest::addColumn<bool>("beside");
    const qint64 mib = qint64(1) << 20;
    const int unbounded = std::numeric_limits<int>::max();
    QTest::newRow("8k-automatic") << 8192 << 8 << 13 << 2 * mib << unbounded << true;
    QTest::newRow("8k-exactly-room-for-the-drawing") << 8192 << 8 << 13 << 2 * mib << -1000 << true;
    QTest::newRow("8k-one-mib-short") << 8192 << 8 << 13 << 2 * mib << -1001 << false;
    QTest::newRow("8k-no-level-one-mib-short") << 8192 << 8 << 13 << qint64(0) << -1001 << false;
    QTest::newRow("16k-at-2000") << 16384 << 16 << 13 << 8 * mib << 2000 << true;
    // A gigapixel JPEG at 500 is below its road's floor: drawn after it.
    QTest::newRow("1-gp-jpeg-below-its-floor") << 44720 << 44 << 13 << 4 * mib << 500 << false;
}

void TestStreamedFloor::drawnBesideTheRoad()
{
    QFETCH(int, width);
    QFETCH(int, bands);
    QFETCH(int, threads);
    QFETCH(qint64, levelBytes);
    QFETCH(int, budget);
    QFETCH(bool, beside);
    HlvStreamedFloor::Picture picture = bandsPicture(width, bands, threads);
    picture.span = 3;
    picture.drawThreads = threads;
    picture.levelBytes = levelBytes;
    if (budget < 0) {
        const HlvStreamedFloor large = HlvStreamedFloor::plan(picture, std::numeric_limits<int>::max());
        const int levelMiB = int((levelBytes + (qint64(1) << 20) - 1) >> 20);
        budget = large.plannedMiB() + levelMiB + threads * HlvStreamedFloor::SamplingCacheMiB + (budget + 1000);
        // Still the large budget's road: only the drawing's room differs.
        QCOMPARE(HlvStreamedFloor::plan(picture, budget).plannedMiB(), large.plannedMiB());
    }
    const HlvStreamedFloor plan = HlvStreamedFloor::plan(picture, budget);
    QCOMPARE(plan.drawsBeside, beside);
    // Never below the floor said.
    if (!plan.sentence(QStringLiteral("pano.jpg"), budget).isEmpty())
        QVERIFY(!plan.drawsBeside);
}

QTEST_GUILESS_MAIN(TestStreamedFloor)
#include "tst_streamedfloor.moc"
