// The tour node: identity, title, input names and cube faces, position, user
// data with the master's defaults, imported image metadata, its runtime
// elements, and the geography between two nodes.

#include "fhenumtables.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "modelfixture.h"
#include "ownsettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ModelFixture;

namespace {

// Stands in for the image library: answers per node what a loaded panorama would.
class FakeImageBackend : public FhPanoramaImageBackend
{
public:
    // Keyed by node address, so a test can add an entry only once its project has made the node.
    // Having an entry here is also what makes a node count as having an image.
    QHash<const FhPanoramaNode *, FhNodeImageMetadata> metadata;
    QHash<const FhPanoramaNode *, int> layouts;

    QSharedPointer<HlvPanorama> createPanorama() override { return QSharedPointer<HlvPanorama>(); }
    bool isNull(const FhPanoramaNode &node) const override { return !metadata.contains(&node); }
    bool isFullyLoaded(const FhPanoramaNode &) const override { return true; }
    int panoramaType(const FhPanoramaNode &) const override { return 1; }
    // A node without an entry gives 0, the default int of QHash::value.
    int stereoFormat(const FhPanoramaNode &node) const override { return layouts.value(&node); }
    // Leaves out untouched when it returns false.
    bool sourceImageMetadata(const FhPanoramaNode &node, FhNodeImageMetadata &out) const override
    {
        if (!metadata.contains(&node))
            return false;
        out = metadata.value(&node);
        return true;
    }
    // Succeeds for any node, so the result of a node's reload shows whether a backend is installed
    // at all.
    bool reloadMainImage(FhPanoramaNode &, FhProgressSPtr) override { return true; }
    qint64 loadedTileCount() const override { return 0; }
};

// Opening for writing creates an empty file, which is enough for tests that ask only whether a
// name exists. The file closes when f goes out of scope.
bool touch(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// Gives the fields as the node itself stores them, without the master's defaults and the
// placeholder expansion that userdataValue can apply.
HlvConfigPanoramaUserdata *userdataOf(const FhPanoramaNodeSPtr &node)
{
    return node->config()->userdata();
}

// The extra text is inserted as further child elements after the type, so it must be well-formed
// XML.
QString hotspot(const QString &type, const QString &extra = QString())
{
    return QStringLiteral("<hotspot><type>%1</type>%2</hotspot>").arg(type, extra);
}

} // namespace

class tst_FhPanoramaNode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Checked before the settings are pointed at the folder, and done before any test makes a
        // project.
        QVERIFY(m_settingsDir.isValid());
        OwnSettings::use(m_settingsDir, QStringLiteral("tst_fhpanoramanode"));
        initEnumTables();
    }

    // Qt Test calls this after each test function and data row, also when a check has failed and
    // returned early. The backends are local to the tests, so a pointer left installed would
    // dangle.
    void cleanup()
    {
        FhPanoramaImageBackend::setInstance(nullptr);
    }

    void identity()
    {
        // A null id makes makeTour leave out the id element. Such a node has an empty id, whereas
        // a node without any view answers "?" below.
        HlvPanoramaProjectSPtr project = makeTour({{QString(), {}}, {"n1", {}}});
        QCOMPARE(project->nodeAt(0)->nodeId(), QString());
        QCOMPARE(project->nodeAt(1)->nodeId(), QStringLiteral("n1"));
        FhPanoramaNode withoutView;
        QCOMPARE(withoutView.nodeId(), QStringLiteral("?"));
        QVERIFY(!withoutView.isMaster());
        QVERIFY(withoutView.elements().isEmpty());
        QCOMPARE(withoutView.progress()->maximum(), 100);
        QCOMPARE(withoutView.progress()->value(), 0);
        // A node that belongs to no project has the id number -1, which callers must not use as an
        // index.
        QCOMPARE(withoutView.idNumber(), -1);
        QVERIFY(project->masterNode()->isMaster());
        QVERIFY(!project->nodeAt(1)->isMaster());
    }

    // The first nodeId() call fills a cache. Code that changes the id through the config has to
    // call resetCachedId(), or the node keeps answering with the old id, as the second comparison
    // shows.
    void idIsCachedOnceRead()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a"});
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        QCOMPARE(node->nodeId(), QStringLiteral("a"));
        node->config()->setId(QStringLiteral("b"));
        QCOMPARE(node->nodeId(), QStringLiteral("a"));
        node->resetCachedId();
        QCOMPARE(node->nodeId(), QStringLiteral("b"));
    }

    // The rows follow the order in which a title is found: the stored title, then the input file's
    // name, then a fixed word. A maxLength of 0 sets no limit.
    void nodeTitle_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("master");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("title");

        QTest::newRow("stored-title-wins") << nodeXml("Lobby", "/p/Hall.jpg", "equirectangular") << false << 0 << "Lobby";
        // Without its suffix the name is "Hall.Entrance_"; the inner dot becomes an underscore and
        // the trailing underscore is dropped, which gives "Hall_Entrance".
        QTest::newRow("input-dots-and-trailing-underscore")
            << nodeXml({}, "/p/Hall.Entrance_.jpg", "equirectangular") << false << 0 << "Hall_Entrance";
        QTest::newRow("master-without-title-and-input") << QString() << true << 0 << "Master Node";
        QTest::newRow("node-without-title-and-input") << QString() << false << 0 << "Node";
        // The face suffix is dropped because the input is of type cubefaces; the next row has the
        // same file name with another type and keeps it.
        QTest::newRow("cube-front-face-suffix-stripped") << nodeXml({}, "/p/hall_front.jpg", "cubefaces") << false << 0 << "hall";
        QTest::newRow("equirectangular-keeps-face-like-suffix")
            << nodeXml({}, "/p/hall_front.jpg", "equirectangular") << false << 0 << "hall_front";
        // The cut falls after a whole word: 17 characters and the ellipsis make 18 of the 20
        // allowed, while keeping " of" as well would make 21.
        QTest::newRow("long-title-truncated")
            << nodeXml("A very long title of a tour node", {}) << false << 20 << QString::fromUtf8("A very long title\u2026");
        // The placeholder $(y) is replaced by the node's id, here "n1".
        QTest::newRow("node-placeholders-in-title") << nodeXml("$(y) room", {}) << false << 0 << "n1 room";
    }

    void nodeTitle()
    {
        QFETCH(QString, xml);
        QFETCH(bool, master);
        QFETCH(int, maxLength);
        QFETCH(QString, title);

        // For a master row the XML goes into the master element, and the tour gets an empty node
        // beside it; otherwise it is the body of the tour's only node.
        HlvPanoramaProjectSPtr project = master ? makeTour({{"n0", {}}}, xml) : makeTour({{"n1", xml}});
        const FhPanoramaNodeSPtr node = master ? project->masterNode() : project->nodeAt(0);
        QCOMPARE(node->nodeTitle(maxLength), title);
    }

    // The layout column is what the fake backend answers as stereoFormat; the rows of type "auto"
    // show that the result depends on it.
    void inputFileBaseName_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("withPath");
        QTest::addColumn<QString>("expected");

        // Only the last suffix is removed: "pano.final.tif" becomes "pano.final", and the dot left
        // over turns into an underscore.
        QTest::newRow("inner-dots-become-underscores") << nodeXml({}, "pano.final.tif", "equirectangular") << 0 << false << "pano_final";
        QTest::newRow("with-relative-path") << nodeXml({}, "imgs/pano.jpg", "equirectangular") << 0 << true << "imgs/pano";
        QTest::newRow("with-absolute-path") << nodeXml({}, "/x/y/pano.jpg", "equirectangular") << 0 << true << "/x/y/pano";
        // Asking for the path adds nothing when the stored name has no folder, so the result has
        // no "./" in front.
        QTest::newRow("no-folder-no-prefix") << nodeXml({}, "pano.jpg", "equirectangular") << 0 << true << "pano";
        // For type "auto" the stored type does not tell whether the file is one face of a set.
        // With a backend answer of 19 the "_f" is dropped, with 0 it stays.
        QTest::newRow("auto-face-files-strip-suffix") << nodeXml({}, "room_f.jpg", "auto") << 19 << false << "room";
        // Same backend answer as the row above, but a movie's name keeps its ending.
        QTest::newRow("auto-face-movie-keeps-suffix") << nodeXml({}, "room_f.mov", "auto") << 19 << false << "room_f";
        QTest::newRow("auto-single-file-keeps-suffix") << nodeXml({}, "room_f.jpg", "auto") << 0 << false << "room_f";
        // A numbered face ending may have two digits, so "_01" is removed as a whole.
        QTest::newRow("two-digit-suffix-stripped") << nodeXml({}, "room_01.jpg", "cubefaces") << 0 << false << "room";
        // Removing the suffix leaves " hall ", and the blanks on both sides are then trimmed.
        QTest::newRow("blanks-trimmed") << nodeXml({}, " hall .jpg", "equirectangular") << 0 << false << "hall";
    }

    void inputFileBaseName()
    {
        QFETCH(QString, xml);
        QFETCH(int, layout);
        QFETCH(bool, withPath);
        QFETCH(QString, expected);

        FakeImageBackend backend;
        FhPanoramaImageBackend::setInstance(&backend);
        HlvPanoramaProjectSPtr project = makeTour({{"n1", xml}});
        // The layout is stored under the node's address, so the project has to exist first, and
        // the entry has to be there before the name is asked for.
        backend.layouts.insert(project->nodeAt(0).data(), layout);
        QCOMPARE(project->nodeAt(0)->inputFileBaseName(withPath), expected);
        // Exported files take their name from the input without its folder, whatever the row asks
        // for in withPath.
        QCOMPARE(project->nodeAt(0)->exportBaseName(), project->nodeAt(0)->inputFileBaseName(false));
    }

    void inputFileAndFolder()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", nodeXml({}, "/t/p/a.jpg", "equirectangular")},
                                                   {"b", nodeXml({}, "/t/q/front.jpg", "cubefaces")},
                                                   {"c", {}}});
        QCOMPARE(project->nodeAt(0)->inputFilename(false), QStringLiteral("/t/p/a.jpg"));
        QCOMPARE(project->nodeAt(0)->inputFolder(false), QStringLiteral("/t/p"));
        // A cube-face input has no single file, so its front face stands for it.
        QCOMPARE(project->nodeAt(1)->inputFilename(false), QStringLiteral("/t/q/front.jpg"));
        // A node without an input gives an empty folder, the same answer as a node without a view.
        QCOMPARE(project->nodeAt(2)->inputFolder(false), QString());
        FhPanoramaNode withoutView;
        QCOMPARE(withoutView.inputFolder(false), QString());
        QCOMPARE(withoutView.inputFileBaseName(true), QString());
    }

    // Every node's input files, as the export's missing-file check and the
    // Output dock ask for them: each named face of a cube-face input, in face
    // order, else the one input file.
    void inputFilenames_data()
    {
        QTest::addColumn<QString>("inputXml");
        QTest::addColumn<QStringList>("expected");
        // Front, right, back, left, top: the elements stand in the order in which the list must
        // return them. The bottom face is left out so that a row can add it or test its absence.
        const QString faces = QStringLiteral("<filenamefront>/c/f.jpg</filenamefront><filenameright>/c/r.jpg</filenameright>"
                                             "<filenameback>/c/b.jpg</filenameback><filenameleft>/c/l.jpg</filenameleft>"
                                             "<filenametop>/c/u.jpg</filenametop>");
        const QStringList five{"/c/f.jpg", "/c/r.jpg", "/c/b.jpg", "/c/l.jpg", "/c/u.jpg"};
        QTest::newRow("one-file") << "<type>equirectangular</type><filename>/t/a.jpg</filename>"
                                  << QStringList{"/t/a.jpg"};
        QTest::newRow("no-name") << "<type>equirectangular</type>" << QStringList{};
        QTest::newRow("six-faces") << "<type>cubefaces</type>" + faces + "<filenamebottom>/c/d.jpg</filenamebottom>"
                                   << five + QStringList{"/c/d.jpg"};
        // A face without a name is left out of the list instead of appearing as an empty entry, so
        // the position in the list alone does not identify a face when one is missing.
        QTest::newRow("five-faces") << "<type>cubefaces</type>" + faces << five;
        // The type decides which names count: the faces stored beside a single-file input are
        // ignored. The next row is the reverse case, where a lone file name under cubefaces gives
        // an empty list.
        QTest::newRow("faces-of-a-one-file-input")
            << "<type>equirectangular</type><filename>/t/a.jpg</filename>" + faces << QStringList{"/t/a.jpg"};
        QTest::newRow("one-file-of-a-cube-face-input") << "<type>cubefaces</type><filename>/t/a.jpg</filename>"
                                                       << QStringList{};
    }
    void inputFilenames()
    {
        QFETCH(QString, inputXml);
        QFETCH(QStringList, expected);
        HlvPanoramaProjectSPtr project = makeTour({{"n1", "<input>" + inputXml + "</input>"}});
        QCOMPARE(project->nodeAt(0)->inputFilenames(false), expected);
        QCOMPARE(FhPanoramaNode().inputFilenames(false), QStringList());
    }

    // Every view that turns by north (editor view, floor plan, auto-placed
    // hotspots) reads it here: the stored angle, else 0.
    void panNorth_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<double>("north");
        // The sign is kept as stored; the angle is not brought into the range 0 to 360.
        QTest::newRow("stored") << QStringLiteral("<viewingparameter><pannorth>-37.5</pannorth></viewingparameter>") << -37.5;
        // Here the viewing parameters exist but hold no north, while the next row has no such
        // element at all. Both must read as 0.
        QTest::newRow("viewing-parameters-without-north") << QStringLiteral("<viewingparameter/>") << 0.0;
        QTest::newRow("nothing-stored") << QString() << 0.0;
    }

    void panNorth()
    {
        QFETCH(QString, xml);
        QFETCH(double, north);
        HlvPanoramaProjectSPtr project = makeTour({{"n1", xml}});
        QCOMPARE(project->nodeAt(0)->panNorth(), north);
        FhPanoramaNode withoutView;
        QCOMPARE(withoutView.panNorth(), 0.0);
    }

    void cubeFaceFilenames_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("requireExisting");
        QTest::addColumn<QStringList>("expected");

        // The seven files complete two numbering schemes at once, 0 to 5 and 1 to 6.
        const QStringList digits{"room_0.jpg", "room_1.jpg", "room_2.jpg", "room_3.jpg",
                                 "room_4.jpg", "room_5.jpg", "room_6.jpg"};
        // Each complete scheme adds its six names, the one starting at 0 first. Names shared by
        // both, room_1 to room_5, appear twice, so a caller cannot take the list for a single
        // cube.
        QTest::newRow("two-digit-schemes-give-twelve")
            << digits << "room_1.jpg" << true
            << QStringList{"room_0.jpg", "room_1.jpg", "room_2.jpg", "room_3.jpg", "room_4.jpg", "room_5.jpg",
                           "room_1.jpg", "room_2.jpg", "room_3.jpg", "room_4.jpg", "room_5.jpg", "room_6.jpg"};
        // The order is front, right, back, left, up, down, the face order used for cube inputs.
        QTest::newRow("letter-scheme")
            << QStringList{"room_f.jpg", "room_r.jpg", "room_b.jpg", "room_l.jpg", "room_u.jpg", "room_d.jpg"}
            << "room_f.jpg" << true
            << QStringList{"room_f.jpg", "room_r.jpg", "room_b.jpg", "room_l.jpg", "room_u.jpg", "room_d.jpg"};
        // The whole base name is the face word, so the prefix is empty. Top/bottom and up/down are
        // separate schemes, and both are complete here, so the four side faces are listed twice.
        QTest::newRow("empty-prefix-word-schemes")
            << QStringList{"front.png", "right.png", "back.png", "left.png", "top.png", "bottom.png", "up.png", "down.png"}
            << "front.png" << true
            << QStringList{"front.png", "right.png", "back.png", "left.png", "top.png", "bottom.png",
                           "front.png", "right.png", "back.png", "left.png", "up.png", "down.png"};
        // A scheme counts only when all six files exist: with three of them present the result is
        // empty, not a list of three.
        QTest::newRow("missing-face-contributes-nothing")
            << QStringList{"room_f.jpg", "room_r.jpg", "room_b.jpg"} << "room_f.jpg" << true << QStringList{};
        // With no check on disk the names are derived from the given one alone: "_ft" picks its
        // scheme, and the other five endings follow. None of the files exists.
        QTest::newRow("unchecked-candidates")
            << QStringList{} << "x_ft.jpg" << false
            << QStringList{"x_ft.jpg", "x_rt.jpg", "x_bk.jpg", "x_lf.jpg", "x_up.jpg", "x_dn.jpg"};
        QTest::newRow("no-scheme-matches") << QStringList{"pano.jpg"} << "pano.jpg" << true << QStringList{};
    }

    void cubeFaceFilenames()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, given);
        QFETCH(bool, requireExisting);
        QFETCH(QStringList, expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString &file : files)
            QVERIFY(touch(dir.filePath(file)));
        // The node has a project but no view, which suffices because the names are worked out from
        // the path passed in and not from the node's input.
        HlvPanoramaProject project;
        FhPanoramaNode node(nullptr, &project);
        QStringList names;
        // Only the file names are compared, since the temporary folder differs on each run.
        for (const QString &name : node.cubeFaceFilenames(dir.filePath(given), requireExisting))
            names << QFileInfo(name).fileName();
        QCOMPARE(names, expected);
        // An empty name yields nothing even when existence is not required.
        QVERIFY(node.cubeFaceFilenames(QString(), false).isEmpty());
    }

    void position_data()
    {
        QTest::addColumn<QString>("userdata");
        QTest::addColumn<bool>("has");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("altitude");

        QTest::newRow("both-texts-set") << "<latitude>47.5</latitude><longitude>9.25</longitude><altitude>400</altitude>"
                                       << true << 47.5 << 9.25 << 400.0;
        // A node has a location as soon as both texts are present, whether or not they parse:
        // "abc" reads as latitude 0. An altitude that was not set reads as -10000.
        QTest::newRow("unparsable-latitude-still-counts") << "<latitude>abc</latitude><longitude>1</longitude>"
                                                         << true << 0.0 << 1.0 << -10000.0;
        // geoLocation() still returns the part that is there, with 0 for the missing longitude, so
        // callers need hasGeoLocation() to tell a real position from a partial one.
        QTest::newRow("longitude-missing") << "<latitude>47</latitude>" << false << 47.0 << 0.0 << -10000.0;
        QTest::newRow("nothing-set") << "" << false << 0.0 << 0.0 << -10000.0;
    }

    void position()
    {
        QFETCH(QString, userdata);
        QFETCH(bool, has);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, altitude);

        HlvPanoramaProjectSPtr project = makeTour({{"a", QStringLiteral("<userdata>%1</userdata>").arg(userdata)}});
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        QCOMPARE(node->hasGeoLocation(), has);
        QCOMPARE(node->geoLocation(), FhGeoPosition(latitude, longitude, altitude));
        FhPanoramaNode withoutView;
        // Without a view the altitude is -1000000, which differs from the -10000 of a node whose
        // altitude is merely unset.
        QCOMPARE(withoutView.geoLocation(), FhGeoPosition(0, 0, -1000000));
        QVERIFY(!withoutView.hasGeoLocation());
    }

    // The field column is what the node itself holds, the value column what is shown once the
    // master's entries fill the gaps.
    void userdataWithMasterDefaults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");

        // The node has no latitude, so the field is empty and the master's 47.1 is the value.
        QTest::newRow("latitude-from-master") << 8 << "" << "47.1";
        // Both the node and the master name an author; the master's entry fills in only where the
        // node has none.
        QTest::newRow("own-author-wins") << 2 << "Me" << "Me";
        QTest::newRow("copyright-from-master") << 4 << "" << "(c) Tour";
        // An unset altitude is not an empty text but "-10000", so code that looks for missing
        // values must treat it separately.
        QTest::newRow("unset-altitude-reads-minus-10000") << 10 << "-10000" << "-10000";
        QTest::newRow("custom-node-id") << 11 << "lobby" << "lobby";
        QTest::newRow("tags-as-stored") << 13 << "a|b" << "a|b";
        // Code 12 gives an empty text, just as an unknown code such as 99 does; neither is an
        // error.
        QTest::newRow("code-12-is-empty") << 12 << "" << "";
        QTest::newRow("unknown-code-is-empty") << 99 << "" << "";
    }

    void userdataWithMasterDefaults()
    {
        QFETCH(int, code);
        QFETCH(QString, field);
        QFETCH(QString, value);

        const QString master = QStringLiteral(
            "<userdata><latitude>47.1</latitude><copyright>(c) Tour</copyright><author>Master</author></userdata>");
        const QString own = QStringLiteral(
            "<userdata><author>Me</author><customnodeid>lobby</customnodeid><tags>a|b</tags></userdata>");
        HlvPanoramaProjectSPtr project = makeTour({{"a", own}}, master);
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        // userdataField() stops at the node's own entry and userdataValue() goes on to the master.
        // For code 8 they give an empty text and "47.1".
        QCOMPARE(node->userdataField(code), field);
        QCOMPARE(node->userdataValue(code, false), value);
        // The master node shows only its own fields.
        QCOMPARE(project->masterNode()->userdataValue(11, false), QString());
    }

    // The second argument decides whether placeholders are replaced: false returns the text as
    // stored, true turns $(y) into the node's id, "a".
    void userdataValueExpands()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", "<userdata><description>In $(y)</description></userdata>"}});
        QCOMPARE(project->nodeAt(0)->userdataValue(1, false), QStringLiteral("In $(y)"));
        QCOMPARE(project->nodeAt(0)->userdataValue(1, true), QStringLiteral("In a"));
    }

    // A node without stored level angles counts as levelled, and a level pitch of 1.5 makes the
    // answer false. A node without a view also answers false, so false alone does not prove that
    // an angle is stored.
    void levelledAndStreetview()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", {}},
                                                   {"b", "<input><levelpitch>1.5</levelpitch></input>"
                                                         "<streetview><photoid>P</photoid></streetview>"}});
        QVERIFY(project->nodeAt(0)->isLevelled());
        QVERIFY(!project->nodeAt(1)->isLevelled());
        QCOMPARE(project->nodeAt(1)->streetviewPhotoId(), QStringLiteral("P"));
        FhPanoramaNode withoutView;
        QVERIFY(!withoutView.isLevelled());
        QCOMPARE(withoutView.streetviewPhotoId(), QString());
    }

    void importImageMetadata_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QString>("storedLatitude");
        QTest::addColumn<QString>("storedLongitude");
        QTest::addColumn<double>("storedAltitude");

        // Latitude and longitude both 0 mean that the image has no position. The altitude is then
        // skipped too: the stored 12 stays although the image says 300.
        QTest::newRow("zero-position-leaves-position-untouched") << 0.0 << 0.0 << 300.0 << "1.5" << "2.5" << 12.0;
        // Coordinates are stored as text rounded to six decimals, so 47.123456789 becomes
        // 47.123457 and 9.5 is padded to 9.500000.
        QTest::newRow("position-written-with-six-decimals") << 47.123456789 << 9.5 << 400.0 << "47.123457" << "9.500000" << 400.0;
        // Altitudes are held within -10000 to 10000, so 25000 is stored as 10000; the next row
        // meets the lower limit.
        QTest::newRow("altitude-above-limit-clamped") << 10.0 << 20.0 << 25000.0 << "10.000000" << "20.000000" << 10000.0;
        // A single zero does not make a position empty: longitude 0 is stored because the latitude
        // is 10.
        QTest::newRow("altitude-below-limit-clamped") << 10.0 << 0.0 << -100000.0 << "10.000000" << "0.000000" << -10000.0;
        // NaN is not equal to 0, so the test for an empty position lets it through and it is
        // stored as text.
        QTest::newRow("nan-latitude-counts-as-position")
            << std::nan("") << 0.0 << 5.0 << "nan" << "0.000000" << 5.0;
    }

    void importImageMetadata()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, altitude);
        QFETCH(QString, storedLatitude);
        QFETCH(QString, storedLongitude);
        QFETCH(double, storedAltitude);

        FakeImageBackend backend;
        FhPanoramaImageBackend::setInstance(&backend);
        // The node starts with values of its own, so the test can tell a position left alone from
        // one that was overwritten.
        HlvPanoramaProjectSPtr project = makeTour(
            {{"a", "<userdata><latitude>1.5</latitude><longitude>2.5</longitude><altitude>12</altitude></userdata>"}});
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        FhNodeImageMetadata meta;
        meta.latitude = latitude;
        meta.longitude = longitude;
        meta.altitude = altitude;
        backend.metadata.insert(node.data(), meta);

        node->importImageMetadata();
        // Lower-cased because the spelling of a stored NaN may vary in case; for digits it makes
        // no difference.
        QCOMPARE(userdataOf(node)->latitude().toLower(), storedLatitude);
        QCOMPARE(userdataOf(node)->longitude(), storedLongitude);
        QCOMPARE(userdataOf(node)->altitude(), storedAltitude);
    }

    void importImageMetadataTextsAndView()
    {
        FakeImageBackend backend;
        FhPanoramaImageBackend::setInstance(&backend);
        // The three nodes differ in what they already hold: "a" has an author, a tag and a level
        // pitch, "b" only a title, "c" nothing.
        HlvPanoramaProjectSPtr project = makeTour(
            {{"a", "<userdata><author>Kept</author><tags>old</tags></userdata><input><levelpitch>4</levelpitch></input>"},
             {"b", "<userdata><title>Own</title></userdata>"},
             {"c", {}}});
        FhNodeImageMetadata meta;
        meta.poseHeading = 12.5;
        meta.posePitch = 1.25;
        meta.poseRoll = -0.5;
        meta.initialViewHeading = 30;
        meta.initialViewPitch = -10;
        meta.initialHorizontalFov = 75;
        meta.title = QStringLiteral("Image title");
        meta.description = QStringLiteral("Image description");
        meta.author = QStringLiteral("Photographer");
        meta.copyright = QStringLiteral("(c) P");
        meta.captureTime = QDateTime(QDate(2021, 5, 4), QTime(10, 30));
        meta.dateTimeText = QStringLiteral("ignored while a capture time exists");
        // One keyword is already a tag of node "a" and one is empty; neither may be added to its
        // tag list.
        meta.keywords = QStringList{"old", "new", ""};
        for (int i = 0; i < 3; ++i)
            backend.metadata.insert(project->nodeAt(i).data(), meta);
        // A variant for the third node: a field of view of 1, which the import treats as none, no
        // title, and a date given as text only. It replaces the entry the loop stored for that
        // node.
        FhNodeImageMetadata noFov = meta;
        noFov.initialHorizontalFov = 1.0;
        noFov.title.clear();
        noFov.captureTime = QDateTime();
        noFov.dateTimeText = QStringLiteral("2020:01:01");
        backend.metadata.insert(project->nodeAt(2).data(), noFov);

        for (int i = 0; i < 3; ++i)
            project->nodeAt(i)->importImageMetadata();

        const FhPanoramaNodeSPtr a = project->nodeAt(0);
        HlvConfigPanoramaViewingparameter *view = a->config()->viewingparameter();
        // The heading of the camera pose becomes the north angle with its sign unchanged, unlike
        // the start view's heading in the next check.
        QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(view), 12.5);
        // Compass headings grow clockwise and pan grows the other way, so a heading of 30 is
        // stored as a pan of -30. Tilt and field of view are taken over as they are.
        QCOMPARE(view->pan()->start(), -30.0);
        QCOMPARE(view->tilt()->start(), -10.0);
        QCOMPARE(view->fov()->start(), 75.0);
        QCOMPARE(userdataOf(a)->title(), QStringLiteral("Image title"));
        QCOMPARE(userdataOf(a)->description(), QStringLiteral("Image description"));
        // The image's author is dropped because the node already has one: text the user entered is
        // not overwritten.
        QCOMPARE(userdataOf(a)->author(), QStringLiteral("Kept"));
        QCOMPARE(userdataOf(a)->copyright(), QStringLiteral("(c) P"));
        // The capture time takes precedence over the date text. It is written in the short format
        // of the system's locale, so the expected text is built the same way and not spelled out.
        QCOMPARE(userdataOf(a)->dateTime(), QLocale::system().toString(meta.captureTime, QLocale::ShortFormat));
        QCOMPARE(userdataOf(a)->captureDateTime(), meta.captureTime);
        // The existing tag stays in front, and of the three keywords only "new" is added.
        QCOMPARE(userdataOf(a)->tagList(), QStringList({"old", "new"}));
        // Unlike the author, the level angles are replaced: the stored pitch of 4 gives way to
        // 1.25.
        QCOMPARE(a->config()->input()->levelPitch(), 1.25);
        QCOMPARE(a->config()->input()->levelRoll(), -0.5);

        // A stored title keeps the description out as well.
        QCOMPARE(userdataOf(project->nodeAt(1))->title(), QStringLiteral("Own"));
        QCOMPARE(userdataOf(project->nodeAt(1))->description(), QString());

        // Without a title the description becomes the title; no fov: the start view stays.
        const FhPanoramaNodeSPtr c = project->nodeAt(2);
        QCOMPARE(userdataOf(c)->title(), QStringLiteral("Image description"));
        QCOMPARE(userdataOf(c)->description(), QString());
        // The value of 1 in the metadata is not taken over, so the start view keeps its default of
        // 100.
        QCOMPARE(c->config()->viewingparameter()->fov()->start(), 100.0);
        QCOMPARE(userdataOf(c)->dateTime(), QStringLiteral("2020:01:01"));
        // A date known only as text fills the displayed date and leaves the capture time null; no
        // attempt to parse it shows in the stored data.
        QVERIFY(userdataOf(c)->captureDateTime().isNull());
    }

    // Texts read from a photo are anyone's: they become tour text as text, so
    // their markup shows as written instead of running in the visitor's page.
    void importedPhotoTextsAreText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("stored");
        const QString script = QStringLiteral("<img src=x onerror=\"alert(1)\">");
        // Angle brackets and double quotes are all replaced, so the text can start neither a tag
        // nor an attribute.
        const QString escaped = QStringLiteral("&lt;img src=x onerror=&quot;alert(1)&quot;&gt;");
        QTest::newRow("title-markup") << "title" << QStringLiteral("<i>Hall</i>") << QStringLiteral("&lt;i&gt;Hall&lt;/i&gt;");
        QTest::newRow("description-script") << "description" << script << escaped;
        // The image has a description only, which moves into the title. The expected text is
        // escaped once; a second pass would turn &lt; into &amp;lt;.
        QTest::newRow("description-as-title") << "descriptiononly" << script << escaped;
        QTest::newRow("author-ampersand") << "author" << QStringLiteral("Tom & Jerry") << QStringLiteral("Tom &amp; Jerry");
        QTest::newRow("copyright") << "copyright" << script << escaped;
        QTest::newRow("source") << "source" << script << escaped;
        QTest::newRow("information") << "information" << script << escaped;
        QTest::newRow("date-text") << "datetime" << script << escaped;
        QTest::newRow("keyword") << "tags" << script << escaped;
        // Accented letters stay as they are; only characters with a meaning in markup are
        // replaced.
        QTest::newRow("plain-text-unchanged") << "title" << QStringLiteral("K\u00fcche, 2nd floor") << QStringLiteral("K\u00fcche, 2nd floor");
    }

    void importedPhotoTextsAreText()
    {
        QFETCH(QString, field);
        QFETCH(QString, read);
        QFETCH(QString, stored);
        FakeImageBackend backend;
        FhPanoramaImageBackend::setInstance(&backend);
        HlvPanoramaProjectSPtr project = makeTour({{"a", {}}});
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        FhNodeImageMetadata meta;
        // Maps a row's word to the metadata member it fills. "description" and "descriptiononly"
        // fill the same member and differ in where the text is expected to arrive.
        const QHash<QString, QString *> fields{{"title", &meta.title},         {"description", &meta.description},
                                               {"descriptiononly", &meta.description}, {"author", &meta.author},
                                               {"copyright", &meta.copyright}, {"source", &meta.source},
                                               {"information", &meta.information}, {"datetime", &meta.dateTimeText}};
        // Keywords are a list and not a single text, so they have no entry in the table; looking
        // them up would give a null pointer to write through.
        if (field == QLatin1String("tags"))
            meta.keywords = QStringList{read};
        else
            *fields.value(field) = read;
        // Without a title the description would be moved into the title, and this row would find
        // its own field empty.
        if (field == QLatin1String("description"))
            meta.title = QStringLiteral("Hall");
        backend.metadata.insert(node.data(), meta);
        node->importImageMetadata();
        HlvConfigPanoramaUserdata *u = userdataOf(node);
        // The counterpart of the table above, read from the stored user data. Here
        // "descriptiononly" looks in the title, and the only keyword is the first tag.
        const QHash<QString, QString> got{{"title", u->title()},         {"description", u->description()},
                                          {"descriptiononly", u->title()}, {"author", u->author()},
                                          {"copyright", u->copyright()}, {"source", u->source()},
                                          {"information", u->information()}, {"datetime", u->dateTime()},
                                          {"tags", u->tagList().value(0)}};
        QCOMPARE(got.value(field), stored);
        FhPanoramaImageBackend::setInstance(nullptr);
    }

    void importWithoutImageChangesNothing()
    {
        HlvPanoramaProjectSPtr project = makeTour({{"a", "<userdata><title>T</title></userdata>"}});
        // The whole document is compared as text, so even an empty element created by the import
        // would be noticed.
        const QString before = project->document().toString();
        // The first call runs with no backend installed, the second with a backend that has no
        // image for this node. Neither may write anything.
        project->nodeAt(0)->importImageMetadata();
        FakeImageBackend backend;
        FhPanoramaImageBackend::setInstance(&backend);
        project->nodeAt(0)->importImageMetadata();
        QCOMPARE(project->document().toString(), before);
        QVERIFY(project->nodeAt(0)->isImageNull());
        QVERIFY(project->nodeAt(0)->reloadInputImage(FhProgressSPtr()));
        FhPanoramaImageBackend::setInstance(nullptr);
        // With no backend installed the reload reports failure, and the image counts as null, so
        // callers need no check of their own for a backend.
        QVERIFY(!project->nodeAt(0)->reloadInputImage(FhProgressSPtr()));
        QVERIFY(project->nodeAt(0)->isImageNull());
    }

    // The kinds column lists elementKind() of each runtime element in the order in which the node
    // holds them.
    void buildElements_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QList<int>>("kinds");

        QTest::newRow("area-hotspot-gives-nothing") << "<hotspots>" + hotspot("area") + "</hotspots>" << QList<int>{};
        // A hotspot without a type is read as an area hotspot, which makes no element, so the
        // result is the same as in the row above.
        QTest::newRow("missing-type-reads-area") << "<hotspots><hotspot/></hotspots>" << QList<int>{};
        // Hotspots keep their document order, poly (3) before point (2), and one of an unknown
        // type is passed over without stopping the rest.
        QTest::newRow("poly-and-point")
            << "<hotspots>" + hotspot("poly") + hotspot("point") + hotspot("other") + "</hotspots>" << QList<int>{3, 2};
        // The background sound's file decides whether its element exists; a level on its own makes
        // none.
        QTest::newRow("background-level-without-file-gives-nothing")
            << "<sounds><backgroundlevel>0.5</backgroundlevel></sounds>" << QList<int>{};
        // The order of the result does not follow the XML: the sounds stand before the hotspots
        // there, yet the point hotspot (2) comes before the background sound (4).
        QTest::newRow("kinds-in-fixed-order")
            << "<sounds><lensflare/><sound><type>video</type></sound><backgroundfile>/m/a.mp3</backgroundfile></sounds>"
               "<hotspots>" + hotspot("point") + "</hotspots>"
               "<input><patch><imagepatch/></patch></input>"
            << QList<int>{1, 2, 4, 6, 9};
    }

    void buildElements()
    {
        QFETCH(QString, xml);
        QFETCH(QList<int>, kinds);

        HlvPanoramaProjectSPtr project = makeTour({{"n7", xml}});
        QList<int> got;
        for (FhPanoramaElement *element : project->nodeAt(0)->elements()) {
            got << element->elementKind();
            // Each element reports the id of the node that built it.
            QCOMPARE(element->nodeId(), QStringLiteral("n7"));
        }
        QCOMPARE(got, kinds);
    }

    void backgroundSoundElement()
    {
        HlvPanoramaProjectSPtr project = makeTour(
            {{"a", "<sounds><backgroundfile>/m/a.mp3</backgroundfile><backgroundlevel>0.25</backgroundlevel>"
                   "<backgroundexternal>1</backgroundexternal></sounds>"}});
        QCOMPARE(project->nodeAt(0)->elements().size(), 1);
        // The background sound has no element class of its own: it is a pinned media element, told
        // apart by its kind and its fixed id "_background".
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(project->nodeAt(0)->elements().first());
        QVERIFY(media);
        QCOMPARE(media->id(), QStringLiteral("_background"));
        QCOMPARE(media->filename(), QStringLiteral("/m/a.mp3"));
        // The XML holds neither pan nor tilt for a background sound, and both read as -1, so they
        // must not be taken for a place in the picture.
        QCOMPARE(media->pan(), -1.0);
        QCOMPARE(media->tilt(), -1.0);
        QCOMPARE(media->mode(), 1);
        QCOMPARE(media->level(), 0.25);
        QVERIFY(media->isExternal());
        QCOMPARE(media->elementKind(), 4);
    }

    // Floor plans and clips are children of the master's element, so they are asked for on the
    // master node; floor plans (10) come before clips (11).
    void masterBuildsMapsAndClips()
    {
        HlvPanoramaProjectSPtr project = makeTour(
            {{"a", {}}}, "<floorplans><floorplan><id>m1</id></floorplan></floorplans><clip><title>C</title></clip>");
        QList<int> kinds;
        for (FhPanoramaElement *element : project->masterNode()->elements())
            kinds << element->elementKind();
        QCOMPARE(kinds, QList<int>({10, 11}));
    }

    // The broken column is true when an auto-placed link leads to a node without a position, since
    // no direction can be worked out for it.
    void hasGeoLinks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("broken");

        const QString autoPlace = QStringLiteral("<autoplace>1</autoplace><linktype>node</linktype>");
        QTest::newRow("target-without-position") << "{b}" << autoPlace << true;
        // Node "a", which holds the link, has no position in any row and the answer is still false
        // here, so only the target's position counts.
        QTest::newRow("target-with-position") << "{c}" << autoPlace << false;
        QTest::newRow("not-auto-placed") << "{b}" << "<linktype>node</linktype>" << false;
        // A link to an id that no node has is not reported here; this check is about missing
        // positions only.
        QTest::newRow("unknown-target") << "{zz}" << autoPlace << false;
        // An empty url stands for the master node, and this tour's master has no position, so the
        // link counts as broken.
        QTest::newRow("empty-url-names-master-without-position") << "" << autoPlace << true;
    }

    void hasGeoLinks()
    {
        QFETCH(QString, target);
        QFETCH(QString, extra);
        QFETCH(bool, broken);

        const QString hs = QStringLiteral("<hotspots>") + hotspot("point", "<url>" + target + "</url>" + extra)
                           + QStringLiteral("</hotspots>");
        HlvPanoramaProjectSPtr project = makeTour(
            {{"a", hs}, {"b", {}}, {"c", "<userdata><latitude>1</latitude><longitude>2</longitude></userdata>"}});
        QCOMPARE(project->nodeAt(0)->hasGeoLinks(), broken);
    }

    void nodeSignals()
    {
        HlvPanoramaProjectSPtr project = makeTourOfIds(QStringList{"a"});
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        QSignalSpy userdata(node.data(), &FhPanoramaNode::userdataUpdated);
        QSignalSpy preview(node.data(), &FhPanoramaNode::previewUpdated);
        QSignalSpy title(node.data(), &FhPanoramaNode::titleUpdated);
        node->emitUserdataUpdated();
        node->emitPreviewUpdated();
        node->emitTitleUpdated();
        // userdataUpdated carries the node's id as text, while previewUpdated carries the node
        // pointer, so receivers of the two have to identify the node differently.
        QCOMPARE(userdata.at(0).at(0).toString(), QStringLiteral("a"));
        QCOMPARE(preview.at(0).at(0).value<FhPanoramaNode *>(), node.data());
        QCOMPARE(title.size(), 1);
    }

    void bearingAndElevation_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("bearing");
        QTest::addColumn<double>("elevation");

        // Builds a node body from coordinate texts. A null altitude leaves the element out, which
        // is the unset case and not the same as an altitude of "0".
        const auto at = [](const char *lat, const char *lng, const char *alt) {
            return QStringLiteral("<userdata><latitude>%1</latitude><longitude>%2</longitude>%3</userdata>")
                .arg(QLatin1String(lat), QLatin1String(lng),
                     alt ? QStringLiteral("<altitude>%1</altitude>").arg(QLatin1String(alt)) : QString());
        };
        QTest::newRow("north-is-zero") << at("0", "0", nullptr) << at("1", "0", nullptr) << 0.0 << 0.0;
        QTest::newRow("south-is-180") << at("1", "0", nullptr) << at("0", "0", nullptr) << 180.0 << 0.0;
        // Bearings grow counter-clockwise, so a target in the east is at -90 and one in the west
        // at 90. The image import shows the same sense for pan.
        QTest::newRow("east-is-negative") << at("0", "0", nullptr) << at("0", "1", nullptr) << -90.0 << 0.0;
        QTest::newRow("west-is-positive") << at("0", "1", nullptr) << at("0", "0", nullptr) << 90.0 << 0.0;
        // The two nodes share one place, so the bearing is 0 by convention; the target is 100 m
        // higher with no distance between them, which makes the elevation straight up, 90.
        QTest::newRow("same-place-is-zero") << at("10", "10", "0") << at("10", "10", "100") << 0.0 << 90.0;
        // Texts that do not parse read as 0, which puts both nodes at the same place.
        QTest::newRow("unparsable-reads-zero") << at("x", "y", nullptr) << at("0", "0", nullptr) << 0.0 << 0.0;
        // 0.0089932 degrees of latitude are about 1000 m, and the target is 100 m higher: the arc
        // tangent of 100 / 1000 is 5.710593 degrees.
        QTest::newRow("one-km-apart-100-m-up")
            << at("0", "0", "100") << at("0.0089932", "0", "200") << 0.0 << 5.710593;
        // An unset altitude reads as -10000, and computing with it would point steeply down. The
        // angle is 0 whenever one of the altitudes is unknown, as the target's is here.
        QTest::newRow("unknown-altitude-gives-no-angle") << at("0", "0", "100") << at("0.01", "0", nullptr) << 0.0 << 0.0;
    }

    void bearingAndElevation()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(double, bearing);
        QFETCH(double, elevation);

        HlvPanoramaProjectSPtr project = makeTour({{"s", source}, {"t", target}});
        const double b = nodeBearing(project->nodeAt(0), project->nodeAt(1));
        const double e = nodeElevationAngle(project->nodeAt(0), project->nodeAt(1));
        // Compared by absolute difference because many expected values are 0, where a relative
        // comparison fails on the smallest rounding error.
        QVERIFY2(std::abs(b - bearing) < 1e-6, qPrintable(QString::number(b)));
        // A wider tolerance than for the bearing, since the expected angle rests on a distance of
        // only roughly 1000 m.
        QVERIFY2(std::abs(e - elevation) < 1e-3, qPrintable(QString::number(e)));
    }

private:
    // Lives as long as the test object, so the folder that the settings point to exists for the
    // whole run and is removed at its end.
    QTemporaryDir m_settingsDir;
};

QTEST_GUILESS_MAIN(tst_FhPanoramaNode)
#include "tst_fhpanoramanode.moc"
