// The download steps without the browser: numbered file names that never
// replace a file, the extension sniffed from the first bytes, the finishing
// of a downloaded file, and the metadata pass with its levels in one undo step.

#include "../../controller/controllertestfixture.h"
#include "fhstreetviewedits.h"
#include "streetviewfixture.h"

#include "fhstreetviewdownloadcore.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QtTest>

using namespace StandIn;
namespace Core = FhStreetViewDownloadCore;

namespace {
// The length is given outright: eight signature bytes plus four filler bytes, so left(8) is the
// bare signature and left(7) is one byte short of it.
const QByteArray PngHead("\x89PNG\r\n\x1a\n....", 12);
const QByteArray JpegHead("\xff\xd8\xff\xe0....", 8);

// True only if the file opened and took all the bytes. WriteOnly empties an existing file first,
// and the QFile closes on return, so a later read sees the content.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
// A missing file and an empty one both come back as empty bytes, so the tests compare only with
// content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_FhStreetViewDownloadCore : public QObject
{
    Q_OBJECT
    Environment m_env;
    // A member, so that the directory outlasts initTestCase and stays on disk until the test
    // object goes.
    QTemporaryDir m_settings;

private slots:
    // Qt Test calls this once before the first test, but init before each test function and each
    // data row, so the reset also runs between the rows of one table.
    void initTestCase() { ControllerFixture::initEnvironment(m_settings); }
    void init() { ControllerFixture::reset(); }

    void sniffedSuffix_data();
    void sniffedSuffix();
    void finishDownloadedFile_data();
    void finishDownloadedFile();
    void downloadFileName_data();
    void downloadFileName();
    void metadataPassIsOneUndoStep();
};

void tst_FhStreetViewDownloadCore::sniffedSuffix_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("suffix");
    // Both TIFF rows pass the length 8 because the header holds a zero byte, at which a plain C
    // string would end.
    QTest::newRow("tiff-little-endian") << QByteArray("II*\0abcd", 8) << ".tif";
    QTest::newRow("tiff-big-endian") << QByteArray("MM\0*abcd", 8) << ".tif";
    QTest::newRow("png-signature") << PngHead.left(8) << ".png";
    // An empty suffix means that the file keeps the .jpg name it was downloaded under.
    QTest::newRow("jpeg-unchanged") << JpegHead << "";
    QTest::newRow("png-cut-short") << PngHead.left(7) << "";
    // Same letters as the little-endian header but an X where the zero belongs: the first three
    // bytes alone must not count as TIFF.
    QTest::newRow("tiff-without-zero") << QByteArray("II*Xabcd") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void tst_FhStreetViewDownloadCore::sniffedSuffix()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, suffix);
    QCOMPARE(Core::sniffedSuffix(head), suffix);
}

void tst_FhStreetViewDownloadCore::finishDownloadedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("pngTaken");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("jpgStays");
    QTest::newRow("png-renamed") << PngHead << true << false << "Streetview_n1.png" << false;
    // The PNG content stays under the .jpg name here, since renaming it would replace the other
    // photo.
    QTest::newRow("png-name-taken-keeps-jpg") << PngHead << true << true << "Streetview_n1.jpg" << true;
    QTest::newRow("jpeg-kept") << JpegHead << true << false << "Streetview_n1.jpg" << true;
    // Five bytes of a broken transfer: the file goes and the empty result tells the caller that
    // there is nothing to use.
    QTest::newRow("failed-partial-deleted") << PngHead.left(5) << false << false << "" << false;
}

void tst_FhStreetViewDownloadCore::finishDownloadedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, success);
    QFETCH(bool, pngTaken);
    QFETCH(QString, result);
    QFETCH(bool, jpgStays);
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("Streetview_n1.jpg"));
    const QString png = dir.filePath(QStringLiteral("Streetview_n1.png"));
    QVERIFY(writeFile(jpg, bytes));
    if (pngTaken)
        QVERIFY(writeFile(png, "other photo"));

    const QString path = Core::finishDownloadedFile(jpg, success);
    // The empty case is split off because filePath of an empty name gives the directory's path,
    // not an empty string.
    QCOMPARE(path, result.isEmpty() ? QString() : dir.filePath(result));
    QCOMPARE(QFileInfo::exists(jpg), jpgStays);
    if (!path.isEmpty())
        QCOMPARE(readFile(path), bytes);
    // The file that already held the .png name must come through with its own bytes, whichever
    // name the download got.
    if (pngTaken)
        QCOMPARE(readFile(png), QByteArray("other photo"));
}

void tst_FhStreetViewDownloadCore::downloadFileName_data()
{
    QTest::addColumn<int>("taken"); // -1 none, 0 the plain name, n plain and 1..n
    QTest::addColumn<QString>("name");
    QTest::newRow("plain-name-free") << -1 << "Streetview_node7.jpg";
    QTest::newRow("plain-taken-first-number") << 0 << "Streetview_node7_1.jpg";
    QTest::newRow("first-number-taken") << 1 << "Streetview_node7_2.jpg";
    // The plain name and _1 to _9999 are all on disk, 10000 files in this row. The search then
    // ends with an empty path instead of going on or reusing a name.
    QTest::newRow("all-names-taken-no-file") << 9999 << "";
}

void tst_FhStreetViewDownloadCore::downloadFileName()
{
    QFETCH(int, taken);
    QFETCH(QString, name);
    QTemporaryDir dir;
    FhPanoProjectController controller;
    QVERIFY(ControllerFixture::loadTour(controller, {"<id>node7</id>"}));
    // The expected paths lie in this directory, so the project's file name decides where downloads
    // go. The tour file itself is never written here.
    controller.project()->setFileName(dir.filePath(QStringLiteral("tour.hlv")));
    if (taken >= 0)
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Streetview_node7.jpg")), "x"));
    // Runs zero times for -1 and 0. With 1 it adds _1 to the plain name written above, which
    // leaves _2 as the first free one.
    for (int n = 1; n <= taken; ++n)
        QVERIFY(writeFile(dir.filePath(QStringLiteral("Streetview_node7_%1.jpg").arg(n)), "x"));

    const QString path = Core::downloadFileName(*controller.project(), QStringLiteral("node7"));
    QCOMPARE(path, name.isEmpty() ? QString() : dir.filePath(name));
    if (taken >= 0)
        QCOMPARE(readFile(dir.filePath(QStringLiteral("Streetview_node7.jpg"))), QByteArray("x"));
}

void tst_FhStreetViewDownloadCore::metadataPassIsOneUndoStep()
{
    Server google;
    Environment::pointAt(google);
    Client client;
    // B is a node of the tour and becomes a hotspot; EXT is not, so it ends up as an external
    // link, and only once although it is listed twice.
    QJsonObject a = photoJson("A", 47.123456789, 8.5, "2024-05-17T10:00:00Z", {"B", "EXT", "EXT"}, {"PA:Town Hall"});
    // toObject gives a copy, so the changed pose has to be inserted into the photo again below.
    QJsonObject pose = a.value("pose").toObject();
    pose.insert("level", QJsonObject{{"number", 1.7}, {"name", "Mezz"}});
    pose.insert("altitude", 412.5);
    a.insert("pose", pose);
    const QJsonObject b = photoJson("B", 47.2, 8.6, "2024-05-17T11:00:00Z", {"A"});
    QVERIFY(client.list(google, {a, b}));

    FhPanoProjectController controller;
    // Node na already carries the tag Mezz, the name of the photo's level, while the project has
    // only the level Ground. The pass must therefore add a level but no second tag.
    QVERIFY(ControllerFixture::loadTour(
        controller,
        {"<id>na</id><userdata><title>Old</title><tags>Mezz|hall</tags></userdata>"
         "<streetview><photoid>A</photoid><panoffset>20</panoffset><placeids>PA</placeids></streetview>",
         "<id>nb</id><userdata><title>Keep?</title></userdata><streetview><photoid>B</photoid>"
         "<placeids>PB</placeids></streetview>"},
        "<streetviewproject><level><tag>g</tag><title>Ground</title><levelindex>0</levelindex></level>"
        "</streetviewproject>"));
    const HlvPanoramaProjectSPtr project = controller.project();
    const FhPanoramaNodeSPtr na = project->nodeAt(0);
    const FhPanoramaNodeSPtr nb = project->nodeAt(1);

    // The macro spans both calls: the metadata pass returns the level names with their numbers,
    // and addMissingLevels then creates those the project lacks. Closing it between them would
    // leave two undo steps.
    controller.slotBeginUndoMacro(Core::downloadMacroText());
    const QMap<QString, double> levels =
        Core::applyPhotoMetadata(controller, *client.api, {"A", "B", "NOT-IN-STORE"});
    Core::addMissingLevels(controller, levels);
    controller.slotEndUndoMacro();

    QCOMPARE(ControllerFixture::history(controller), QStringList{"Download Street View images"});
    HlvConfigPanorama *ca = na->config();
    QCOMPARE(ca->streetview()->placeIds(), QStringList{"PA"});
    // This mirrors the upload, where heading = pannorth - panoffset: with the offset 20, a
    // pannorth of 30 stands for a photo heading of 10.
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(ca->viewingparameter()), 30.0);
    // Coordinates are stored as text with eight decimals, so 47.123456789 is rounded to
    // 47.12345679 and 8.5 is padded with zeros.
    QCOMPARE(ca->userdata()->latitude(), QStringLiteral("47.12345679"));
    QCOMPARE(ca->userdata()->longitude(), QStringLiteral("8.50000000"));
    QCOMPARE(ca->userdata()->altitude(), 412.5);
    QCOMPARE(ca->userdata()->tagList(), (QStringList{"Mezz", "hall"}));
    QCOMPARE(ca->userdata()->title(), QStringLiteral("Town Hall"));
    QCOMPARE(ca->streetview()->externalLinks(), QStringList{"EXT"});
    QVERIFY(controller.streetViewEdits().findLinkHotspot(na, nb));
    QVERIFY(controller.streetViewEdits().findLinkHotspot(nb, na));
    // A photo without places empties the title but keeps the node's places.
    QCOMPARE(nb->config()->userdata()->title(), QString());
    QCOMPARE(nb->config()->streetview()->placeIds(), QStringList{"PB"});

    // Bound once and read again after the undo and the later passes; the sizes 2, 1 and 2 rely on
    // it following the live list.
    const auto &svLevels = project->masterNode()->config()->streetviewProject()->levels();
    QCOMPARE(svLevels.size(), 2);
    QCOMPARE(svLevels.last()->tag(), QStringLiteral("Mezz"));
    QCOMPARE(svLevels.last()->title(), QStringLiteral("Mezz"));
    // The level number keeps its fraction, and tag and title both take the level's name.
    QCOMPARE(svLevels.last()->levelIndex(), 1.7);

    // One undo has to take back the title, north, links, hotspots and the level together.
    controller.undoStack()->undo();
    QCOMPARE(ca->userdata()->title(), QStringLiteral("Old"));
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(ca->viewingparameter()), 0.0);
    QVERIFY(ca->streetview()->externalLinks().isEmpty());
    QVERIFY(!controller.streetViewEdits().findLinkHotspot(na, nb));
    QCOMPARE(svLevels.size(), 1);

    // A second pass adds no second hotspot, place or level.
    Core::addMissingLevels(controller, Core::applyPhotoMetadata(controller, *client.api, {"A"}));
    // The undo removed the first results, so the call above adds them anew and this one has to
    // find them in place.
    Core::addMissingLevels(controller, Core::applyPhotoMetadata(controller, *client.api, {"A"}));
    int links = 0;
    for (FhPanoramaElement *e : na->elements())
        links += qobject_cast<FhPanoramaElementPointHotspot *>(e) ? 1 : 0;
    QCOMPARE(links, 1);
    QCOMPARE(svLevels.size(), 2);
}

// No window system is needed. The .moc include below is, because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_GUILESS_MAIN(tst_FhStreetViewDownloadCore)
#include "tst_fhstreetviewdownloadcore.moc"
