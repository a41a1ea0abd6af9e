// The upload steps without the dock: render width, the node's data in a
// photo record (heading, level), connections, the checklist sort, the
// temporary file and the metadata batches.

#include "../../controller/controllertestfixture.h"
#include "streetviewfixture.h"

#include "fhstreetviewuploadcore.h"
#include "fhimagemetadata.h"
#include "fhtiledimage.h"
#include "hlvconfigpanorama.h"
#include "hlvpanorama.h"

#include <QtTest>

#include <sys/stat.h>

using namespace StandIn;
namespace Core = FhStreetViewUploadCore;

namespace {
// The counter runs on through all calls, so no two hotspots share an id, even across rows. The
// order of the arg calls matters: the first fills %1 and %2 together, and each later one fills the
// lowest number left, so autoPlace goes to %3 and the count to %4 although %4 stands earlier in
// the text.
QString hotspot(const QString &url, const QString &linkType = QStringLiteral("node"), int autoPlace = 1)
{
    static int count = 0;
    return QStringLiteral("<hotspot><type>point</type><id>h%4</id><url>%1</url><linktype>%2</linktype>"
                          "<autoplace>%3</autoplace></hotspot>")
        .arg(url, linkType)
        .arg(autoPlace)
        .arg(++count);
}
QString hotspots(const QString &items) { return QStringLiteral("<hotspots>%1</hotspots>").arg(items); }
// The row's "<panoffset>" moves into the node's one streetview element.
QString streetviewPart(QString body)
{
    QString offset;
    const qsizetype at = body.indexOf(QLatin1String("<panoffset>"));
    if (at >= 0) {
        // 12 is the length of the closing tag, so the cut takes the whole element. Both positions
        // are found before remove shifts the text.
        const qsizetype end = body.indexOf(QLatin1String("</panoffset>")) + 12;
        offset = body.mid(at, end - at);
        body.remove(at, end - at);
    }
    // Each row gets the places P1 and P2 this way, which is why the test can expect them without a
    // column of its own.
    return body + "<streetview><placeids>P1</placeids><placeids>P2</placeids>" + offset + "</streetview>";
}
// The index is passed as text so that a fraction such as 1.5 reaches the XML unchanged.
QString levelXml(const QString &tag, const QString &title, const QString &index)
{
    return QStringLiteral("<level><tag>%1</tag><title>%2</title><levelindex>%3</levelindex></level>")
        .arg(tag, title, index);
}
} // namespace

class tst_FhStreetViewUploadCore : public QObject
{
    Q_OBJECT
    Environment m_env;
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { ControllerFixture::initEnvironment(m_settings); }
    void init() { ControllerFixture::reset(); }

    void uploadWidth_data();
    void uploadWidth();
    void fillPhotoFromNode_data();
    void fillPhotoFromNode();
    void connections_data();
    void connections();
    void checklist();
    void uploadFileName_data();
    void uploadFileName();
    void uploadFileNeverFollowsLink();
    void batches();
    void renderForUpload_data();
    void renderForUpload();
};

void tst_FhStreetViewUploadCore::uploadWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("pi");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("width");
    // 2000 times pi is 6283.18; the result is cut to the even number 6282, so that half of it is a
    // whole height.
    QTest::newRow("cube-faces-times-pi") << 2 << 2000 << true << 12000 << 6282;
    QTest::newRow("cube-faces-times-four") << 2 << 2000 << false << 12000 << 8000;
    // The source limits the width before the setting does. The 5300 in a later row is a floor for
    // the setting, not for the result, so 4000 stays 4000.
    QTest::newRow("small-source-not-enlarged") << 1 << 4000 << true << 12000 << 4000;
    QTest::newRow("large-source-default-cap") << 1 << 20000 << true << 12000 << 12000;
    // The setting 3000 is raised to 5300 first and then caps the 20000 of the source.
    QTest::newRow("setting-below-floor-counts-5300") << 1 << 20000 << true << 3000 << 5300;
    // 12000 is no upper bound for the setting: a larger one is honoured as long as the source is
    // wide enough.
    QTest::newRow("setting-above-default") << 1 << 20000 << true << 15000 << 15000;
}

void tst_FhStreetViewUploadCore::uploadWidth()
{
    QFETCH(int, type);
    QFETCH(int, source);
    QFETCH(bool, pi);
    QFETCH(int, setting);
    QFETCH(int, width);
    const int w = Core::uploadWidth(type, source, pi, setting);
    QCOMPARE(w, width);
    QCOMPARE(w / 2, width / 2); // the height the renderer makes
}

void tst_FhStreetViewUploadCore::fillPhotoFromNode_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("levels");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<QString>("levelName");
    QTest::addColumn<double>("levelNumber");
    QTest::addColumn<QString>("capture");
    const QString levels = levelXml("ground", "Ground floor", "0") + levelXml("mezz", "Mezzanine", "1.5");
    // 10 - 30 = -20, which wraps to 340. The node has no tags, so the level already in the photo
    // is kept.
    QTest::newRow("heading-north-minus-offset-wraps")
        << "<userdata><latitude>47.25</latitude><longitude>8.5</longitude><altitude>420</altitude></userdata>"
           "<viewingparameter><pannorth>10</pannorth></viewingparameter><panoffset>30</panoffset>"
        << levels << 47.25 << 340.0 << 420.0 << "kept" << 9.0 << "2020-01-01T00:00:00Z";
    // Text that is not a number gives latitude 0. Without an altitude the node yields -10000, the
    // value at which the photo record leaves the altitude out of its JSON.
    QTest::newRow("bad-latitude-is-zero-capture-taken")
        << "<userdata><latitude>north</latitude><longitude>8</longitude>"
           "<capturedatetime>2023-06-01T12:00:00Z</capturedatetime></userdata>"
        << levels << 0.0 << 0.0 << -10000.0 << "kept" << 9.0 << "2023-06-01T12:00:00Z";
    // A node tag is matched with the level's tag, but the photo gets the level's title and its
    // index, fraction included.
    QTest::newRow("fractional-level-matched")
        << "<userdata><tags>mezz</tags></userdata>" << levels << 0.0 << 0.0 << -10000.0 << "Mezzanine" << 1.5
        << "2020-01-01T00:00:00Z";
    // Three levels match here: First, Ground floor and Mezzanine. The last one in the project's
    // order wins, not the first tag of the node.
    QTest::newRow("later-level-wins")
        << "<userdata><tags>ground|mezz</tags></userdata>" << levelXml("mezz", "First", "1") + levels << 0.0 << 0.0
        << -10000.0 << "Mezzanine" << 1.5 << "2020-01-01T00:00:00Z";
    // Mezz and mezz are different tags, so no level matches and the photo keeps its own.
    QTest::newRow("tags-case-sensitive")
        << "<userdata><tags>Mezz</tags></userdata>" << levels << 0.0 << 0.0 << -10000.0 << "kept" << 9.0
        << "2020-01-01T00:00:00Z";
}

void tst_FhStreetViewUploadCore::fillPhotoFromNode()
{
    QFETCH(QString, body);
    QFETCH(QString, levels);
    QFETCH(double, lat);
    QFETCH(double, heading);
    QFETCH(double, altitude);
    QFETCH(QString, levelName);
    QFETCH(double, levelNumber);
    QFETCH(QString, capture);
    FhPanoProjectController controller;
    QVERIFY(ControllerFixture::loadTour(
        controller, {"<id>node1</id>" + streetviewPart(body)},
        "<streetviewproject>" + levels + "</streetviewproject>"));
    FhStreetViewPhoto photo(nullptr);
    // These presets show what the call leaves alone: a row that expects kept, 9 or the year 2020
    // says that the node had nothing to put there.
    photo.pose()->setLevelName(QStringLiteral("kept"));
    photo.pose()->setLevelNumber(9);
    photo.setCaptureTime(QDateTime::fromString(QStringLiteral("2020-01-01T00:00:00Z"), Qt::ISODate));
    Core::fillPhotoFromNode(&photo, controller.project()->nodeAt(0));
    QCOMPARE(photo.pose()->latitude(), lat);
    QCOMPARE(photo.pose()->heading(), heading);
    QCOMPARE(photo.pose()->altitude(), altitude);
    QCOMPARE(photo.pose()->levelName(), levelName);
    QCOMPARE(photo.pose()->levelNumber(), levelNumber);
    QCOMPARE(photo.captureTime(), QDateTime::fromString(capture, Qt::ISODate));
    QCOMPARE(photo.placeIds(), (QStringList{"P1", "P2"}));
}

void tst_FhStreetViewUploadCore::connections_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QStringList>("expected");
    // Duplicates are kept here, although the photo record drops them when it reads connections
    // back.
    QTest::newRow("twice-to-same-node-twice") << hotspots(hotspot("{node2}") + hotspot("{node2}")) << QStringList{"PH2", "PH2"};
    // A connection needs the photo id of the target, and node3 has none.
    QTest::newRow("node-without-photo-adds-nothing") << hotspots(hotspot("{node3}")) << QStringList{};
    // External links come after the hotspots even though the XML lists them first, and the empty
    // entry is left out.
    QTest::newRow("external-links-follow-hotspots")
        << "<streetview><externallinks>EXT</externallinks><externallinks></externallinks></streetview>" +
               hotspots(hotspot("{node2}"))
        << QStringList{"PH2", "EXT"};
    // The URL names an existing node, but only the link type node makes a hotspot a connection.
    QTest::newRow("url-hotspot-not-a-connection") << hotspots(hotspot("{node2}", "url")) << QStringList{};
    QTest::newRow("unknown-node-ignored") << hotspots(hotspot("{gone}")) << QStringList{};
}

void tst_FhStreetViewUploadCore::connections()
{
    QFETCH(QString, elements);
    QFETCH(QStringList, expected);
    FhPanoProjectController controller;
    // node2 also points back to node1. That hotspot belongs to node2 and must not show up among
    // node1's connections.
    QVERIFY(ControllerFixture::loadTour(controller,
                                        {"<id>node1</id>" + elements,
                                         "<id>node2</id><streetview><photoid>PH2</photoid></streetview>" +
                                             hotspots(hotspot("{node1}")),
                                         "<id>node3</id>"}));
    QCOMPARE(Core::photoConnections(controller.project()->nodeAt(0)), expected);
}

void tst_FhStreetViewUploadCore::checklist()
{
    Server google;
    Environment::pointAt(google);
    Client client;
    // The checklist compares with the photos the client has listed, so the listing has to be
    // finished before it is asked.
    QVERIFY(client.list(google, {photoJson("KNOWN")}));
    const QString gps = QStringLiteral("<userdata><latitude>47</latitude><longitude>8</longitude></userdata>");
    FhPanoProjectController controller;
    // One node per case: a photo the service knows, a photo id it does not know, a position
    // without a photo, no position, and a latitude that is not a number.
    QVERIFY(ControllerFixture::loadTour(
        controller,
        {"<id>found</id><streetview><photoid>KNOWN</photoid><placeids>P</placeids></streetview>" +
             hotspots(hotspot("{new}", "node", 0)),
         "<id>missing</id><streetview><photoid>GONE</photoid></streetview>",
         "<id>new</id>" + gps + hotspots(hotspot("{found}") + hotspot("http://x", "url", 0)),
         "<id>nogps</id>",
         "<id>badgps</id><userdata><latitude>x</latitude><longitude>8</longitude></userdata>"}));
    const FhStreetViewChecklist list = Core::checklist(*controller.project(), *client.api);
    // A node whose photo id is not in the list is uploaded again, a node without a photo only if
    // it has a position.
    QCOMPARE(list.uploadList, (QStringList{"missing", "new"}));
    QCOMPARE(list.found, 1);
    QCOMPARE(list.missing, 1);
    QCOMPARE(list.newNodes(), 1);
    // Counts nogps and badgps. The nodes found and missing have no position either, but they carry
    // a photo id and are left out.
    QCOMPARE(list.noGps, 2);
    // All nodes but the first lack a place, including the two that are not uploaded.
    QCOMPARE(list.noPlace, 4);
    // Only the hotspot in the first node counts; the one with the web address has autoplace 0 too
    // but is no link between nodes.
    QCOMPARE(list.notAutoPlaced, 1);
    // Here the web address counts as well: one hotspot in the first node and two in the third.
    QCOMPARE(list.pointHotspots, 3);
}

void tst_FhStreetViewUploadCore::uploadFileName_data()
{
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain-id-kept") << "node-12_a" << "_tmp_halvora_svupload_node-12_a.jpg";
    // Each dot and slash becomes one underscore, six of them before etc, so the id cannot add a
    // folder to the path.
    QTest::newRow("separators-cannot-leave-folder") << "../../etc/x" << "_tmp_halvora_svupload_______etc_x.jpg";
    QTest::newRow("backslash-and-space") << "a\\b c" << "_tmp_halvora_svupload_a_b_c.jpg";
    // An empty id still leaves a mark: the second underscore before .jpg stands in its place.
    QTest::newRow("empty-id") << "" << "_tmp_halvora_svupload__.jpg";
}

void tst_FhStreetViewUploadCore::uploadFileName()
{
    QFETCH(QString, nodeId);
    QFETCH(QString, name);
    const QString path = Core::uploadFileName(QStringLiteral("/tmp/cache"), nodeId);
    QCOMPARE(path, QStringLiteral("/tmp/cache/") + name);
    // The folder is checked apart from the name, since a separator left in the id would move the
    // file without any error.
    QCOMPARE(QFileInfo(path).absolutePath(), QStringLiteral("/tmp/cache"));
}

void tst_FhStreetViewUploadCore::uploadFileNeverFollowsLink()
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QFile v(victim);
    QVERIFY(v.open(QIODevice::WriteOnly));
    v.write("keep me");
    v.close();
    const QString path = Core::uploadFileName(dir.path(), QStringLiteral("n1"));
    // The upload path now exists as a link to the other file, so opening it for writing would
    // empty that file.
    QVERIFY(QFile::link(victim, path));

    // Has to come before the file is opened: it removes the link, and the write below then creates
    // a file of its own.
    QVERIFY(Core::prepareUploadFile(path));
    QVERIFY(!QFileInfo(path).isSymLink());
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("jpeg");
    out.close();
    // Called once the content is written; the mode is read back from the file system below.
    QVERIFY(Core::restrictUploadFile(path));

    QFile check(victim);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("keep me"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits, and 0600 leaves read and write to the owner alone.
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void tst_FhStreetViewUploadCore::batches()
{
    QStringList ids;
    for (int i = 0; i < 12; ++i)
        ids << QString::number(i);
    // takeBatch removes what it returns from the front of the list, at most five ids, so twelve go
    // as 5, 5 and 2.
    QCOMPARE(Core::takeBatch(ids), (QStringList{"0", "1", "2", "3", "4"}));
    QCOMPARE(Core::takeBatch(ids), (QStringList{"5", "6", "7", "8", "9"}));
    QCOMPARE(Core::takeBatch(ids), (QStringList{"10", "11"}));
    QVERIFY(ids.isEmpty());
    // An empty list gives an empty batch, which lets a caller end its loop on either.
    QVERIFY(Core::takeBatch(ids).isEmpty());
    // Altitude and capture time are not in the mask, although fillPhotoFromNode sets both in the
    // record.
    QCOMPARE(Core::metadataUpdateMask(), QStringLiteral("pose.latLngPair,pose.heading,pose.level,connections,places"));
}

void tst_FhStreetViewUploadCore::renderForUpload_data()
{
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<bool>("ok");
    QTest::newRow("equirectangular-rendered") << true << true;
    QTest::newRow("no-image-fails-no-file") << false << false;
}

void tst_FhStreetViewUploadCore::renderForUpload()
{
    QFETCH(bool, withImage);
    QFETCH(bool, ok);
    FhPanoProjectController controller;
    // No panoffset is given, but a pan start of 30, which the heading in the image metadata
    // depends on.
    QVERIFY(ControllerFixture::loadTour(
        controller, {"<id>node1</id><userdata><latitude>47.5</latitude><longitude>8.25</longitude></userdata>"
                     "<viewingparameter><pannorth>50</pannorth><pan><start>30</start></pan></viewingparameter>"}));
    HlvPanorama panorama;
    panorama.setPanoramaType(HlvPanorama::TypeEquirectangular);
    // Without this step the panorama has a type but no picture, which is the case that must fail.
    if (withImage) {
        FhTiledImageSPtr source(new FhTiledImage());
        QVERIFY(source->create(400, 200, 1, FhColorF(0.2f, 0.6f, 0.4f, 1.0f)));
        panorama.setPrimaryImage(source);
    }
    QTemporaryDir dir;
    const QString path = Core::uploadFileName(dir.path(), QStringLiteral("node1"));
    // The source is 400 wide and is not enlarged, so the output keeps 400 by 200 whatever the
    // maximum is.
    const int width = Core::uploadWidth(1, 400, true, Core::DefaultMaxWidth);
    // The progress pointer is null, so the render has to work without anyone following it.
    QCOMPARE(Core::renderForUpload(*controller.project()->nodeAt(0), panorama, width, true, path, FhProgressSPtr()),
             ok);
    // A failed render must leave no file behind, so existence and return value have to agree in
    // both rows.
    QCOMPARE(QFileInfo::exists(path), ok);
    if (!ok)
        return;
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
    FhTiledImage back;
    QVERIFY(back.load(path));
    QCOMPARE(back.width(), 400);
    QCOMPARE(back.height(), 200);
    QVERIFY(back.metadata());
    QCOMPARE(back.metadata()->latitude, 47.5);
    QCOMPARE(back.metadata()->longitude, 8.25);
    // Pannorth 50 less the pan start 30 gives 20. The photo record differs here: its heading takes
    // off the panoffset instead.
    QCOMPARE(back.metadata()->heading, 20.0);
    const QColor middle = QColor::fromRgba(back.pixelArgb(200, 100));
    // Green 0.6 times 255 is 153. The margin allows for the JPEG's loss and for rounding, so the
    // pixel is not compared exactly.
    QVERIFY(qAbs(middle.green() - 153) < 6);
}

QTEST_GUILESS_MAIN(tst_FhStreetViewUploadCore)
#include "tst_fhstreetviewuploadcore.moc"
