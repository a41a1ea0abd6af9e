// The value records of node input, user data, viewing parameters, project
// settings and maps: what they read from the views (keys, defaults, keyword
// fallbacks), the keyword writers, and the file-name move between auto and
// cube-face inputs.

#include "fhmap.h"
#include "fhpanoinput.h"
#include "fhprojectsettings.h"
#include "fhuserdata.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "nodecommandfixture.h"

#include <QDomDocument>
#include <QFile>
#include <QTest>

using namespace CommandFixture;

namespace {

// A view of type T over the root element of the XML text, and its document.
template <class T>
struct ViewOver
{
    // Parses the XML and builds the view over the document element. The view's constructor needs
    // that element, so the content must be set first.
    explicit ViewOver(const QString &xml)
    {
        document.setContent(xml);
        view.reset(new T(document.documentElement()));
    }
    // Declared before the view because members are destroyed in reverse order. The view goes
    // first, while the document it was built over still exists.
    QDomDocument document;
    std::unique_ptr<T> view;
};

// Asks for an existing child and tests the result for null, so a missing key can be told apart
// from a key whose text is empty.
bool hasChild(const FhConfigNode &view, const char *key)
{
    return !view.existingChild(QByteArray(key)).isNull();
}

// Creates an empty file by opening it for writing; the QFile destructor closes it. A failing
// QVERIFY returns from this helper alone, so the calling test records the failure but runs on.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Qt Test calls the private slots by name. A slot with a matching _data function runs once for
// each row of that table, and QFETCH looks columns up by name and type, so a renamed column must
// change in both functions.
class TstEditRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void videoEndActionRead_data();
    void videoEndActionRead();
    void videoEndActionWrite_data();
    void videoEndActionWrite();
    void inputRecord_data();
    void inputRecord();
    void inputRecordCopiesLists();
    void viewingRecord_data();
    void viewingRecord();
    void userdataAltitude_data();
    void userdataAltitude();
    void projectSettingsRecord();
    void mapRecordReads_data();
    void mapRecordReads();
    void mapRecordDefaults();
    void mapKeywordWriters_data();
    void mapKeywordWriters();
    void inputTypeChange_data();
    void inputTypeChange();

private:
    // A member rather than a local, so the settings directory lasts for the whole run and is
    // removed with the test object.
    QTemporaryDir m_settingsDir;
};

// Qt Test runs this once before the other slots. If the check fails here, none of the test
// functions run.
void TstEditRecords::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    initEnvironment(m_settingsDir);
}

// An unknown keyword and a missing key give the same code 0, so a record that holds 0 does not
// tell which of the two was stored.
void TstEditRecords::videoEndActionRead_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("action");

    QTest::newRow("opennode-reads-100") << "<input><videoendaction>opennode</videoendaction></input>" << 100;
    QTest::newRow("exit-reads-2") << "<input><videoendaction>exit</videoendaction></input>" << 2;
    QTest::newRow("unknown-restart-reads-0") << "<input><videoendaction>restart</videoendaction></input>" << 0;
    QTest::newRow("missing-reads-0") << "<input/>" << 0;
}

void TstEditRecords::videoEndActionRead()
{
    QFETCH(QString, xml);
    QFETCH(int, action);
    ViewOver<HlvConfigPanoramaInput> input(xml);
    // The record is a temporary that lives to the end of this statement; the view outlives it in
    // the ViewOver object.
    QCOMPARE(FhPanoInput(input.view.get()).videoEndAction, action);
}

void TstEditRecords::videoEndActionWrite_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("stored");

    QTest::newRow("100-writes-opennode") << 100 << "opennode";
    QTest::newRow("1-writes-stop") << 1 << "stop";
    // Code 3 has no keyword to write, so the expected text is the "loop" that the test put there
    // beforehand.
    QTest::newRow("3-writes-nothing") << 3 << "loop";
}

void TstEditRecords::videoEndActionWrite()
{
    QFETCH(int, action);
    QFETCH(QString, stored);
    // The key starts as "loop", which neither "opennode" nor "stop" equals. An unchanged value
    // therefore shows that the writer left the key alone, and a changed one shows that it replaced
    // the text.
    ViewOver<HlvConfigPanoramaInput> input(QStringLiteral("<input><videoendaction>loop</videoendaction></input>"));
    writeVideoEndActionKey(input.view.get(), action);
    QCOMPARE(input.view->getString("videoendaction"), stored);
}

// The first row pins the defaults of an empty input: video type 1, type 1, stereoLR true and a
// field of view of 360.
void TstEditRecords::inputRecord_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("videoType");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("stereoLR");
    QTest::addColumn<double>("hFov");

    QTest::newRow("missing-videotype-reads-1") << "<input/>" << 1 << 1 << true << 360.0;
    // Two separate keyword tables are at work: "cube" as videotype reads 2, while "cubefaces" as
    // type reads 6.
    QTest::newRow("cube-videotype-reads-2") << "<input><videotype>cube</videotype><type>cubefaces</type></input>" << 2
                                            << 6 << true << 360.0;
    // Video type 1 is also what a missing key gives. The row sets stereolr to 0 and hfov to 90 as
    // well, so both are seen to differ from their defaults.
    QTest::newRow("other-case-Equi-reads-1")
        << "<input><videotype>Equi</videotype><stereolr>0</stereolr><hfov>90</hfov></input>" << 1 << 1 << false << 90.0;
}

void TstEditRecords::inputRecord()
{
    QFETCH(QString, xml);
    QFETCH(int, videoType);
    QFETCH(int, type);
    QFETCH(bool, stereoLR);
    QFETCH(double, hFov);
    ViewOver<HlvConfigPanoramaInput> input(xml);
    const FhPanoInput record(input.view.get());
    QCOMPARE(record.videoType, videoType);
    QCOMPARE(record.type, type);
    QCOMPARE(record.stereoLR, stereoLR);
    QCOMPARE(record.hFov, hFov);
    // None of the rows sets these keys, so the checks from here on hold for every row. The lists
    // have fixed lengths of 6 and 3 even when the XML names no files, which lets other code index
    // them directly.
    QCOMPARE(record.videoLevel, 1.0);
    QCOMPARE(record.cubeFaceFilenames.size(), 6);
    QCOMPARE(record.altVideoFiles.size(), 3);
    QCOMPARE(record.urlSafeAltVideoFiles.size(), 3);
}

// Changes three lists through a copied record and checks that the source keeps its own entries.
void TstEditRecords::inputRecordCopiesLists()
{
    ViewOver<HlvConfigPanoramaInput> input(
        QStringLiteral("<input><filenamefront>f.jpg</filenamefront><altvideo><filename>a.mp4</filename></altvideo></input>"));
    const FhPanoInput source(input.view.get());
    QCOMPARE(source.altVideoFiles.at(0), QStringLiteral("a.mp4"));
    FhPanoInput copy = source;
    // The writes go through the non-const index operator of the copy. The source is const and is
    // read with at(), so the test itself cannot alter it.
    copy.cubeFaceFilenames[0] = QStringLiteral("changed.jpg");
    copy.altVideoFiles[0].clear();
    // Index 2 exists although the XML names a single alternative video, because the list is filled
    // up to three entries.
    copy.urlSafeAltVideoFiles[2] = QStringLiteral("x.mp4");
    QCOMPARE(source.cubeFaceFilenames.at(0), QStringLiteral("f.jpg"));
    QCOMPARE(source.altVideoFiles.at(0), QStringLiteral("a.mp4"));
    QCOMPARE(source.urlSafeAltVideoFiles.at(2), QString());
}

// The unit decides which key supplies the minimum field of view: degrees take "min" with default
// 5, pixels take "minpixels" with default 2.
void TstEditRecords::viewingRecord_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("fovMin");
    QTest::addColumn<int>("projection");
    QTest::addColumn<int>("flyInProjection");

    // The stored minpixels of 7 must not leak into a minimum given in degrees, so the result is
    // the default 5.
    QTest::newRow("degrees-read-min-default-5-ignore-minpixels")
        << "<viewingparameter><fov><minunit>degrees</minunit><minpixels>7</minpixels></fov></viewingparameter>" << 0
        << 5.0 << 4 << 9;
    QTest::newRow("missing-unit-is-pixels-default-2") << "<viewingparameter/>" << 1 << 2.0 << 4 << 9;
    // Here both minimum keys are present. With the unit in pixels the result is 7, not 30. The two
    // projection keywords replace the defaults 4 and 9 with 9 and 12.
    QTest::newRow("keywords-read-by-table")
        << "<viewingparameter><fov><minunit>pixels</minunit><minpixels>7</minpixels><min>30</min></fov>"
           "<projection>stereo</projection><flyinprojection>fisheye</flyinprojection></viewingparameter>"
        << 1 << 7.0 << 9 << 12;
}

void TstEditRecords::viewingRecord()
{
    QFETCH(QString, xml);
    QFETCH(int, unit);
    QFETCH(double, fovMin);
    QFETCH(int, projection);
    QFETCH(int, flyInProjection);
    ViewOver<HlvConfigPanoramaViewingparameter> vp(xml);
    FhViewingParameters record;
    // This record is filled in two steps, default construction and then readFromConfig, unlike the
    // input record, which reads in its constructor.
    record.readFromConfig(vp.view.get());
    QCOMPARE(record.fovMinUnit, unit);
    QCOMPARE(record.fovMin, fovMin);
    QCOMPARE(record.projection, projection);
    QCOMPARE(record.flyInProjection, flyInProjection);
    // The children's own defaults.
    QCOMPARE(record.panMax, 360.0);
    // No row sets these keys, so the values come from defaults even when other children such as
    // fov are present.
    QCOMPARE(record.tiltMin, -90.0);
    QCOMPARE(record.fovStart, 100.0);
    QCOMPARE(record.flyInTilt, -90.0);
    QCOMPARE(record.flyInFov, 170.0);
    QVERIFY(record.scaleToFit);
}

// Three outcomes must stay distinct: no key gives -10000, text that is no number gives 0, and a
// number is read as it stands.
void TstEditRecords::userdataAltitude_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<double>("altitude");

    QTest::newRow("missing-altitude-reads-minus-10000") << "<userdata/>" << -10000.0;
    QTest::newRow("unparsable-altitude-reads-0") << "<userdata><altitude>abc</altitude></userdata>" << 0.0;
    QTest::newRow("number-altitude") << "<userdata><altitude>412.5</altitude></userdata>" << 412.5;
}

void TstEditRecords::userdataAltitude()
{
    QFETCH(QString, xml);
    QFETCH(double, altitude);
    ViewOver<HlvConfigPanoramaUserdata> userdata(xml);
    QCOMPARE(FhUserdata(userdata.view.get()).altitude, altitude);
    // A record built without a view has altitude 0, not the -10000 of a view that lacks the key.
    // The check does not depend on the row.
    QCOMPARE(FhUserdata(nullptr).altitude, 0.0);
}

void TstEditRecords::projectSettingsRecord()
{
    // The settings XML goes into a whole loaded project, because the record is read from the
    // project's master node and not from a lone view.
    const HlvPanoramaProjectSPtr project = loadTour(
        {node(QStringLiteral("node1"))},
        QStringLiteral("<projectsettings><userdata><title>Tour</title><author>Ann</author></userdata>"
                       "<usenodealtitude>1</usenodealtitude><fovmode>horizontal</fovmode></projectsettings>"));
    FhProjectSettings settings;
    settings.readFromConfig(project->masterNode());
    QCOMPARE(settings.title, QStringLiteral("Tour"));
    QCOMPARE(settings.author, QStringLiteral("Ann"));
    QVERIFY(settings.useNodeAltitude);
    QCOMPARE(settings.fovMode, 1);
    // The XML has no path for translations, so this is the default.
    QCOMPARE(settings.translationsPath, QStringLiteral("translations"));
    // The XML sets no language either, and only the form of the value is pinned: "en" would pass,
    // "en_US" would fail.
    QVERIFY(!settings.language.contains(QLatin1Char('_')));
}

void TstEditRecords::mapRecordReads_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("anchorNodes");
    QTest::addColumn<int>("maxZoom");
    QTest::addColumn<QString>("limits");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<int>("provider");

    // Missing limits read as three separators, that is four empty fields. Missing tags read as a
    // list with one empty string, not as an empty list.
    QTest::newRow("missing-keys-read-defaults")
        << "<floorplan/>" << -1 << 18 << "|||" << QStringList{QString()} << 1;
    // "a||b" splits into three tags with an empty one in the middle; dropping it would shift the
    // positions. The keyword "default" reads as provider 0, while a missing provider reads as 1.
    QTest::newRow("two-separators-keep-empty-tag")
        << "<floorplan><floorplantags>a||b</floorplantags><mapprovider>default</mapprovider>"
           "<floorplananchornodes>2</floorplananchornodes><mapmaxzoom>12</mapmaxzoom></floorplan>"
        << 2 << 12 << "|||" << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")} << 0;
}

void TstEditRecords::mapRecordReads()
{
    QFETCH(QString, xml);
    QFETCH(int, anchorNodes);
    QFETCH(int, maxZoom);
    QFETCH(QString, limits);
    QFETCH(QStringList, tags);
    QFETCH(int, provider);
    ViewOver<HlvConfigPanoramaFloorplanItem> item(xml);
    FhMap map;
    map.readFromConfig(item.view.get());
    QCOMPARE(map.anchorNodes, anchorNodes);
    QCOMPARE(map.maxZoom, maxZoom);
    QCOMPARE(map.limits, limits);
    QCOMPARE(map.tags, tags);
    QCOMPARE(map.mapProvider, provider);
    // Both rows leave these keys out, so the remaining checks pin the defaults that reading
    // supplies.
    QCOMPARE(map.outputQuality, 90);
    QCOMPARE(map.outputBackgroundColor, QColor(Qt::white));
    QCOMPARE(map.urlTemplate, HlvConfigPanoramaFloorplanItem::DefaultMapUrlTemplate);
    // Checks the placeholders by themselves too, since the comparison with the constant would
    // still hold if the constant lost them.
    QVERIFY(map.urlTemplate.endsWith(QLatin1String("/{z}/{x}/{y}.png")));
    QVERIFY(map.urlTemplate.contains(QLatin1String("{s}")));
}

// A map that was never read differs from one read from an empty element: anchorNodes is 0 instead
// of -1, maxZoom 0 instead of 18, the provider 0 instead of 1, and the tag list has no entries at
// all.
void TstEditRecords::mapRecordDefaults()
{
    const FhMap map;
    QCOMPARE(map.anchorNodes, 0);
    QCOMPARE(map.scale, 1.0);
    QCOMPARE(map.outputQuality, 90);
    QVERIFY(!map.outputBackgroundColor.isValid());
    QCOMPARE(map.mapProvider, 0);
    QCOMPARE(map.maxZoom, 0);
    QVERIFY(map.tags.isEmpty());
    QVERIFY(map.limits.isEmpty());
    const FhMapLayer layer;
    // A new layer starts with maxZoom 18, whereas a new map starts with 0.
    QCOMPARE(layer.maxZoom, 18);
    QVERIFY(layer.name.isEmpty() && layer.templateOrStyle.isEmpty());
}

// The first column selects the writer: true for the provider key, false for the style key. An
// empty stored text means that no child may be created.
void TstEditRecords::mapKeywordWriters_data()
{
    QTest::addColumn<bool>("provider");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stored");

    QTest::newRow("provider-0-writes-default") << true << 0 << "default";
    QTest::newRow("provider-99-writes-custom") << true << 99 << "custom";
    QTest::newRow("provider-7-writes-nothing") << true << 7 << "";
    QTest::newRow("style-3-writes-streetssatellite") << false << 3 << "streetssatellite";
    QTest::newRow("style-4-writes-nothing") << false << 4 << "";
}

void TstEditRecords::mapKeywordWriters()
{
    QFETCH(bool, provider);
    QFETCH(int, code);
    QFETCH(QString, stored);
    // Starts without children, so a child found afterwards was made by the writer.
    ViewOver<HlvConfigPanoramaFloorplanItem> item(QStringLiteral("<floorplan/>"));
    if (provider)
        writeMapProviderKey(item.view.get(), code);
    else
        writeMapStyleKey(item.view.get(), code);
    const char *key = provider ? "mapprovider" : "mapstyle";
    // The text comparison below cannot tell a missing key from an empty one, so the child's
    // existence is checked separately.
    QCOMPARE(hasChild(*item.view, key), !stored.isEmpty());
    QCOMPARE(item.view->getString(key), stored);
}

// newType 6 stands for cube faces and 1 for auto. existingFaces is the number of face files put on
// disk, and relative makes the stored name a bare file name.
void TstEditRecords::inputTypeChange_data()
{
    QTest::addColumn<QString>("viewType");
    QTest::addColumn<int>("newType");
    QTest::addColumn<int>("existingFaces");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("moved");

    QTest::newRow("auto-to-cube-with-six-faces-moves-names") << "auto" << 6 << 6 << false << true;
    // One missing file out of six is enough to leave the names where they were; the type still
    // changes.
    QTest::newRow("auto-to-cube-with-five-faces-keeps-record") << "auto" << 6 << 5 << false << false;
    QTest::newRow("auto-to-cube-relative-name-of-saved-project") << "auto" << 6 << 6 << true << true;
    QTest::newRow("cube-to-auto-takes-front-face") << "cubefaces" << 1 << 6 << false << true;
}

void TstEditRecords::inputTypeChange()
{
    QFETCH(QString, viewType);
    QFETCH(int, newType);
    QFETCH(int, existingFaces);
    QFETCH(bool, relative);
    QFETCH(bool, moved);
    QTemporaryDir dir;
    // This order is also the expected order of cubeFaceFilenames, since the faces list built from
    // it is compared with the record as a whole.
    const QStringList suffixes{QStringLiteral("front"), QStringLiteral("right"), QStringLiteral("back"),
                               QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("bottom")};
    QStringList faces;
    for (int i = 0; i < 6; ++i) {
        faces << dir.filePath(QStringLiteral("room_%1.jpg").arg(suffixes.at(i)));
        // The files are created from the front on, so with existingFaces at 5 the bottom face is
        // the one that is missing.
        if (i < existingFaces)
            touch(faces.last());
    }
    QString inputXml = QStringLiteral("<type>%1</type>").arg(viewType);
    // An auto input stores a single name, the front face; a cube input stores six keys. For i = 0
    // the template yields a filenamefront element holding the path of room_front.jpg.
    if (viewType == QLatin1String("auto"))
        inputXml += QStringLiteral("<filename>%1</filename>")
                        .arg(relative ? QStringLiteral("room_front.jpg") : faces.at(0));
    else
        for (int i = 0; i < 6; ++i) // "filenamefront" ... "filenamebottom"
            inputXml += QStringLiteral("<filename%1>%2</filename%1>").arg(suffixes.at(i), faces.at(i));
    const HlvPanoramaProjectSPtr project =
        loadTour({node(QStringLiteral("node1"), QString(), QStringLiteral("<input>%1</input>").arg(inputXml))});
    // A bare name needs a directory to be resolved against. Giving the project a file name in the
    // temporary directory supplies it.
    if (relative)
        project->setFileName(dir.filePath(QStringLiteral("room.hlv")));
    const FhPanoramaNodeSPtr n = project->nodeById(QStringLiteral("node1"));
    HlvConfigPanoramaInput *view = n->config()->input();

    FhPanoInput record(view);
    // Taken before the type changes, so it holds the names the record must still have when nothing
    // is moved.
    const FhPanoInput before = record;
    // The new type is set on the record first, while the view still holds the old one.
    // applyInputTypeChange gets both, and so can see the direction of the change.
    record.type = newType;
    record.applyInputTypeChange(view, n);

    QCOMPARE(record.type, newType);
    if (!moved) {
        QCOMPARE(record.filename, before.filename);
        QCOMPARE(record.cubeFaceFilenames, before.cubeFaceFilenames);
    } else if (newType == 6) {
        // The names move rather than being copied: the single name is emptied. The faces are
        // compared as full paths, also in the row that started from a bare name.
        QVERIFY(record.filename.isEmpty());
        QCOMPARE(record.cubeFaceFilenames, faces);
    } else {
        // The way back takes the front face and blanks the six entries without shortening the
        // list.
        QCOMPARE(record.filename, faces.at(0));
        QCOMPARE(record.cubeFaceFilenames, QStringList(6, QString()));
    }
}

// Supplies a main function with a QCoreApplication, so no display is needed. The moc include below
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstEditRecords)
#include "tst_editrecords.moc"
