// The import of the outside tour tool's project files on hand-written
// documents: what each element and attribute becomes, what a document
// someone else wrote may hold (damaged, huge, nested, with entities, naming
// itself), and the imported project saved and opened again.

#include "importfixture.h"

#include "fhimagemetadata.h"
#include "fhinputfile.h"
#include "fhtiledimage.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagetexts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ImportFixture;

class TestFhPanotourImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void imports_data();
    void imports();
    void refusedFileLeavesTheProject_data();
    void refusedFileLeavesTheProject();
    void photoTextsKeptWhereTheFileSaysNothing_data();
    void photoTextsKeptWhereTheFileSaysNothing();
    void namedBesideTheFileAndUnsaved();
    void savedProjectOpensEqual();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The photos and plans a case names: "name:WxH" separated by ";".
    void writePictures(const QString &list);

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestFhPanotourImport::initTestCase()
{
    NodeImageFixture::initEnvironment();
    // Files of this version open as they were written.
    QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
}

void TestFhPanotourImport::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestFhPanotourImport::cleanup()
{
    m_dir.reset();
}

void TestFhPanotourImport::writePictures(const QString &list)
{
    for (const QString &entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        const QStringList size = parts.value(1, QStringLiteral("64x32")).split(QLatin1Char('x'));
        QVERIFY(writePicture(path(parts.at(0)), size.at(0).toInt(), size.at(1).toInt(), Qt::darkCyan));
    }
}

void TestFhPanotourImport::imports_data()
{
    QTest::addColumn<QString>("pictures"); // written beside the file
    // The children of "project"; one that starts with the root is the whole document.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("facts"); // lines describe() must hold
    QTest::addColumn<QStringList>("absent"); // lines it must not hold

    const QString abc = QStringLiteral("a.jpg;b.jpg;c.jpg");
    auto pano = [](const QString &id, const QString &file, const QString &extra = QString(),
                   const QString &children = QString()) {
        return QStringLiteral("<pano objectId=\"%1\" %3><description filename=\"%2\" name=\"%1\"/>%4</pano>")
            .arg(id, file, extra, children);
    };
    auto group = [](const QString &name, const QString &panos) {
        return QStringLiteral("<group><description name=\"%1\"/>%2</group>").arg(name, panos);
    };
    // A point spot in the middle with its preset action's children.
    auto actionSpot = [](const QString &actions) {
        return QStringLiteral("<spot type=\"point\" relativeX=\"0.5\" relativeY=\"0.5\"><presetAction>%1"
                              "</presetAction></spot>")
            .arg(actions);
    };
    auto linkSpot = [&](const QString &, const QString &action) {
        return actionSpot(QStringLiteral("<action %1/>").arg(action));
    };

    QTest::newRow("group-of-three-tags-all-template-node-first")
        << abc
        << group(QStringLiteral("Ground Floor"),
                 pano("p1", "a.jpg") + pano("p2", "b.jpg") + pano("p3", "c.jpg"))
        << QStringList{"nodes=node1,node2,node3", "node1.title=p1", "node1.tags=Ground_Floor",
                       "node2.tags=Ground_Floor", "node3.tags=Ground_Floor", "node1.input=a.jpg ",
                       "node3.input=c.jpg "}
        << QStringList{};
    QTest::newRow("group-of-one-no-tag")
        << abc << group("Alone", pano("p1", "a.jpg")) + group("Pair", pano("p2", "b.jpg") + pano("p3", "c.jpg"))
        << QStringList{"node1.tags=", "node2.tags=Pair", "node3.tags=Pair"} << QStringList{};
    QTest::newRow("group-unnamed-adds-no-tag")
        << abc << group("", pano("p1", "a.jpg") + pano("p2", "b.jpg"))
        << QStringList{"node1.tags=", "node2.tags="} << QStringList{};
    QTest::newRow("pano-without-description-skipped")
        << abc
        << group("G", "<pano objectId=\"x\"/>" + pano("p1", "a.jpg") + "<pano objectId=\"y\"/>")
        << QStringList{"nodes=node1", "node1.tags=G"} << QStringList{};
    QTest::newRow("texts-view-north-gps")
        << abc
        << group("G", "<pano objectId=\"p1\" startYaw=\"30\" startPitch=\"-5\" startFov=\"80\" minFov=\"20\" "
                      "maxFov=\"110\" heading=\"12.5\"><description filename=\"a.jpg\" name=\"Hall\" "
                      "description=\"The &lt;b&gt;hall&lt;/b&gt;\"><gps latitude=\"47.1\" longitude=\"8.2\"/>"
                      "</description></pano>")
        << QStringList{"node1.title=Hall", "node1.description=The <b>hall</b>", "node1.view=-30/-5/80/20/110/12.5",
                       "node1.gps=47.1;8.2"}
        << QStringList{};
    QTest::newRow("unparsable-view-numbers-not-written")
        << abc
        << group("G", "<pano objectId=\"p1\" startYaw=\"abc\" startPitch=\"nan\" startFov=\"inf\" minFov=\"\" "
                      "maxFov=\"1e999\" heading=\"0x10\"><description/></pano>")
        << QStringList{"node1.view=/////"} << QStringList{};
    QTest::newRow("cube-faces-in-document-order")
        << "f0.jpg;f1.jpg;f2.jpg;f3.jpg;f4.jpg;f5.jpg"
        << group("G", "<pano objectId=\"c\"><description name=\"Cube\"><filename name=\"f0.jpg\"/>"
                      "<filename name=\"f1.jpg\"/><x><filename name=\"f2.jpg\"/></x><filename name=\"f3.jpg\"/>"
                      "<filename name=\"f4.jpg\"/><filename name=\"f5.jpg\"/><filename name=\"f6.jpg\"/>"
                      "</description></pano>")
        << QStringList{"node1.faces=f0.jpg|f1.jpg|f2.jpg|f3.jpg|f4.jpg|f5.jpg", "node1.input= cubefaces"}
        << QStringList{};
    QTest::newRow("five-faces-are-no-input")
        << ""
        << group("G", "<pano objectId=\"c\"><description name=\"Cube\"><filename name=\"f0.jpg\"/>"
                      "<filename name=\"f1.jpg\"/><filename name=\"f2.jpg\"/><filename name=\"f3.jpg\"/>"
                      "<filename name=\"f4.jpg\"/></description></pano>")
        << QStringList{"node1.faces=|||||", "node1.input= "} << QStringList{};
    QTest::newRow("spot-quarter-on-a-sphere")
        << abc
        << group("G", pano("p1", "a.jpg", "", "<spot type=\"point\" relativeX=\"0.25\" relativeY=\"0.75\"/>"))
        << QStringList{"node1.Point01=90/-45 link 1/0 url '' target '' title '' text '' node node1"}
        << QStringList{};
    QTest::newRow("planar-with-size")
        << abc
        << group("G", pano("p1", "a.jpg", "planar=\"true\" width=\"2000\" height=\"1000\"",
                           "<spot type=\"point\" relativeX=\"0.25\" relativeY=\"0.75\"/>"))
        << QStringList{"node1.input=a.jpg flat", "node1.Point01=50/-25 link 1/0 url '' target '' title '' text '' "
                                                 "node node1"}
        << QStringList{};
    QTest::newRow("planar-without-size")
        << abc
        << group("G", pano("p1", "a.jpg", "planar=\"true\" width=\"2000\" height=\"0\"",
                           "<spot type=\"point\" relativeX=\"0.25\" relativeY=\"0.75\"/>"))
        << QStringList{"node1.Point01=25/-25 link 1/0 url '' target '' title '' text '' node node1"}
        << QStringList{};
    QTest::newRow("unparsable-spot-coordinates-give-0")
        << abc
        << group("G", pano("p1", "a.jpg", "", "<spot type=\"point\" relativeX=\"left\" relativeY=\"0.75\"/>"
                                             "<spot type=\"lensflare\" relativeX=\"0.25\" relativeY=\"\"/>"))
        << QStringList{"node1.Point01=0/-45 link 1/0 url '' target '' title '' text '' node node1",
                       "node1.Lensflare01=90/0 type 1 node node1"}
        << QStringList{};
    QTest::newRow("node-link-view-and-default-title")
        << abc
        << group("G", pano("p1", "a.jpg", "",
                           linkSpot("", "id=\"object\" targetId=\"p2\" startYaw=\"30\" startPitch=\"-10\" "
                                        "startFov=\"150\""))
                          + pano("p2", "b.jpg", "",
                                 linkSpot("", "id=\"object\" targetId=\"p1\" startYaw=\"0\" startPitch=\"0\" "
                                              "startFov=\"90\"")))
        << QStringList{"node1.Point01=0/0 link 2/0 url '{node2}' target '-30.0/-10.0/70.0' title '$(ut)' text '' "
                       "node node1",
                       "node2.Point01=0/0 link 2/0 url '{node1}' target '0.0/0.0/90.0' title '$(ut)' text '' "
                       "node node2"}
        << QStringList{};
    QTest::newRow("node-link-keeps-its-tooltip-fov-below-1-and-no-pitch")
        << abc
        << group("G", pano("p1", "a.jpg", "",
                           "<spot type=\"point\" relativeX=\"0.5\" relativeY=\"0.5\"><description tooltip=\"Go\" "
                           "description=\"There\"/><presetAction><action id=\"object\" targetId=\"p2\" "
                           "startYaw=\"10\" startPitch=\"5\" startFov=\"0.5\"/></presetAction></spot>"
                           + linkSpot("", "id=\"object\" targetId=\"p2\" startYaw=\"10\""))
                          + pano("p2", "b.jpg"))
        << QStringList{"node1.Point01=0/0 link 2/0 url '{node2}' target '-10.0/5.0/70.0' title 'Go' text 'There' "
                       "node node1",
                       "node1.Point02=0/0 link 2/0 url '{node2}' target '' title '$(ut)' text '' node node1"}
        << QStringList{};
    QTest::newRow("node-link-to-no-pano")
        << abc << group("G", pano("p1", "a.jpg", "", linkSpot("", "id=\"object\" targetId=\"gone\"")))
        << QStringList{"node1.Point01=0/0 link 2/0 url '' target '' title '$(ut)' text '' node node1"}
        << QStringList{};
    QTest::newRow("node-link-to-its-own-pano")
        << abc << group("G", pano("p1", "a.jpg", "", linkSpot("", "id=\"object\" targetId=\"p1\"")))
        << QStringList{"node1.Point01=0/0 link 2/0 url '{node1}' target '' title '$(ut)' text '' node node1"}
        << QStringList{};
    QTest::newRow("every-action-kind")
        << abc
        << group("G",
                 pano("p1", "a.jpg", "",
                      actionSpot("<action id=\"displayinternalimage\"><filechooser default=\"img/room.jpg\"/>"
                                 "</action><action id=\"ignored\"/>")
                          + actionSpot("<action id=\"displayinternalvideo\"><filechooser default=\"clip.mp4\"/>"
                                       "</action>")
                          + actionSpot("<action id=\"openurl\"><row><string default=\"https://example.org/\"/>"
                                       "</row></action>")
                          + actionSpot("<action id=\"displaywebvideo\"><select id=\"source\" default=\"youtube\"/>"
                                       "<string id=\"videoid\" default=\"abc123\"/></action>")
                          + actionSpot("<action id=\"displaywebvideo\"><select id=\"other\" default=\"youtube\"/>"
                                       "<select id=\"source\" default=\"vimeo\"/><string id=\"title\" "
                                       "default=\"x\"/><string id=\"videoid\" default=\"42\"/></action>")
                          + actionSpot("<action id=\"playsound\"><filechooser default=\"s.mp3\"/></action>")))
        << QStringList{"node1.Point01=0/0 link 3/0 url 'img/room.jpg' target '' title '' text '' node node1",
                       "node1.Point02=0/0 link 5/1 url 'clip.mp4' target '' title '' text '' node node1",
                       "node1.Point03=0/0 link 1/0 url 'https://example.org/' target '' title '' text '' node node1",
                       "node1.Point04=0/0 link 5/4 url 'abc123' target '' title '' text '' node node1",
                       "node1.Point05=0/0 link 5/3 url '42' target '' title '' text '' node node1",
                       "node1.Point06=0/0 link 1/0 url '' target '' title '' text '' node node1"}
        << QStringList{};
    // Names written on Windows: stored with '/' as the project reads them
    // back; a web video's id and an address stay as written.
    QTest::newRow("backslash-names-stored-as-the-project-reads-them")
        << QStringLiteral("pics/a.jpg")
        << group("G", pano("p1", "pics\\a.jpg", "backgroundSoundFile=\"sounds\\s.mp3\"",
                           actionSpot("<action id=\"displayinternalimage\"><filechooser default=\"img\\room.jpg\"/>"
                                      "</action>")
                               + actionSpot("<action id=\"displayinternalvideo\"><filechooser default=\"v\\c.mp4\"/>"
                                            "</action>")
                               + actionSpot("<action id=\"displaywebvideo\"><select id=\"source\" default=\"other\"/>"
                                            "<string id=\"videoid\" default=\"w\\c.mp4\"/></action>")
                               + actionSpot("<action id=\"displaywebvideo\"><select id=\"source\" default=\"vimeo\"/>"
                                            "<string id=\"videoid\" default=\"4\\2\"/></action>")
                               + actionSpot("<action id=\"openurl\"><row><string default=\"https://e.org/a\\b\"/>"
                                            "</row></action>")))
        << QStringList{"node1.input=pics/a.jpg ", "node1.sound=_background audio sounds/s.mp3 -1/-1 loop 0",
                       "node1.Point01=0/0 link 3/0 url 'img/room.jpg' target '' title '' text '' node node1",
                       "node1.Point02=0/0 link 5/1 url 'v/c.mp4' target '' title '' text '' node node1",
                       "node1.Point03=0/0 link 5/1 url 'w/c.mp4' target '' title '' text '' node node1",
                       "node1.Point04=0/0 link 5/3 url '4\\2' target '' title '' text '' node node1",
                       "node1.Point05=0/0 link 1/0 url 'https://e.org/a\\b' target '' title '' text '' node node1"}
        << QStringList{};
    QTest::newRow("spots-without-action-are-kept")
        << abc
        << group("G", pano("p1", "a.jpg", "",
                           "<spot type=\"point\"><presetAction/></spot><spot type=\"point\"/><spot type=\"other\"/>"))
        << QStringList{"node1.Point01=0/0 link 1/0 url '' target '' title '' text '' node node1",
                       "node1.Point02=0/0 link 1/0 url '' target '' title '' text '' node node1"}
        << QStringList{"node1.Point03=0/0 link 1/0 url '' target '' title '' text '' node node1"};
    QTest::newRow("ids-numbered-per-node-and-kind")
        << abc
        << group("G", pano("p1", "a.jpg", "",
                           "<spot type=\"point\"/><spot type=\"polygon\"/><spot type=\"lensflare\"/>"
                           "<spot type=\"point\"/><spot type=\"lensflare\"/>")
                          + pano("p2", "b.jpg", "", "<spot type=\"lensflare\"/>"))
        << QStringList{"node1.Point02=0/0 link 1/0 url '' target '' title '' text '' node node1",
                       "node1.Poly01= link 1 url '' target '' title '' text '' node node1",
                       "node1.Lensflare02=0/0 type 1 node node1", "node2.Lensflare01=0/0 type 1 node node2"}
        << QStringList{};
    QTest::newRow("polygon-vertices-keep-the-previous-value")
        << abc
        << group("G", pano("p1", "a.jpg", "",
                           "<spot type=\"polygon\"><description tooltip=\"ignored\" description=\"Door\"/>"
                           "<point x=\"0.25\" y=\"0.75\"/><point x=\"bad\" y=\"0.25\"/><point x=\"0.75\" y=\"\"/>"
                           "<presetAction><action id=\"anything\" targetId=\"p2\" startYaw=\"30\" "
                           "startPitch=\"-10\" startFov=\"150\"/></presetAction></spot>"
                           "<spot type=\"polygon\"><point x=\"z\" y=\"z\"/><presetAction><action targetId=\"p2\" "
                           "startYaw=\"1\" startPitch=\"2\" startFov=\"0\"/></presetAction></spot>"
                           "<spot type=\"polygon\"><presetAction><action startYaw=\"1\" startPitch=\"2\"/>"
                           "</presetAction></spot>")
                          + pano("p2", "b.jpg"))
        << QStringList{"node1.Poly01=90/-45 90/45 -90/45 link 2 url '{node2}' target '-30.0/-10.0/150.0' title '' "
                       "text 'Door' node node1",
                       "node1.Poly02=0/0 link 2 url '{node2}' target '-1.0/2.0/70.0' title '' text '' node node1",
                       "node1.Poly03= link 2 url '' target '' title '' text '' node node1"}
        << QStringList{};
    QTest::newRow("same-object-id-twice-later-one-wins")
        << abc
        << group("G", pano("p1", "a.jpg", "", "<spot type=\"point\"/>") + pano("p1", "b.jpg", "",
                                                                               "<spot type=\"lensflare\"/>")
                          + pano("p3", "c.jpg", "", linkSpot("", "id=\"object\" targetId=\"p1\"")))
        << QStringList{"nodes=node1,node2,node3", "node2.Lensflare01=0/0 type 1 node node2",
                       "node3.Point01=0/0 link 2/0 url '{node2}' target '' title '$(ut)' text '' node node3"}
        << QStringList{"node1.Point01=0/0 link 1/0 url '' target '' title '' text '' node node1"};
    QTest::newRow("panos-without-object-id-share-one")
        << abc
        << group("G", "<pano><description filename=\"a.jpg\"/><spot type=\"point\"/></pano>"
                      "<pano><description filename=\"b.jpg\"/><spot type=\"lensflare\"/></pano>")
        << QStringList{"nodes=node1,node2", "node2.Lensflare01=0/0 type 1 node node2"}
        << QStringList{"node1.Point01=0/0 link 1/0 url '' target '' title '' text '' node node1"};
    QTest::newRow("sound-and-nadir-patch")
        << abc
        << group("G", pano("p1", "a.jpg", "backgroundSoundFile=\"sound/birds.mp3\" backgroundSoundLoops=\"3\"",
                           "<nadirPatch file=\"logo.png\" scale=\"1\" orientation=\"30\"/>")
                          + pano("p2", "b.jpg", "backgroundSoundFile=\"b.mp3\" backgroundSoundLoops=\"many\""))
        << QStringList{"node1.sound=_background audio sound/birds.mp3 -1/-1 loop 3",
                       "node1.patch=logo.png fov 45 tilt -90 roll -30 locked 0",
                       "node2.sound=_background audio b.mp3 -1/-1 loop 0"}
        << QStringList{};
    QTest::newRow("floor-plans-measured-or-1000")
        << "a.jpg;b.jpg;plans/ground.png:400x200"
        << group("G", pano("p1", "a.jpg") + pano("p2", "b.jpg"))
               + "<mapFloorPlan filename=\"plans/ground.png\"><spot relativeX=\"0.5\" relativeY=\"0.25\">"
                 "<presetAction><action targetId=\"p1\"/></presetAction></spot>"
                 "<spot relativeX=\"0.5\" relativeY=\"0.5\"><presetAction><action targetId=\"nobody\"/>"
                 "</presetAction></spot></mapFloorPlan>"
                 "<mapFloorPlan filename=\"plans/missing.png\"><spot relativeX=\"0.5\" relativeY=\"0.5\">"
                 "<presetAction><action targetId=\"p2\"/></presetAction></spot>"
                 "<spot relativeX=\"1e300\" relativeY=\"what\"><presetAction><action targetId=\"p1\"/>"
                 "</presetAction></spot></mapFloorPlan>"
        << QStringList{"Floorplan1=plans/ground.png type 1 anchors 1 background #00000000",
                       "Floorplan2=plans/missing.png type 1 anchors 1 background #00000000",
                       "maps=Floorplan1,Floorplan2", "node1.marker=Floorplan1 200,50 auto 0",
                       "node2.marker=Floorplan2 500,500 auto 0", "node1.marker=Floorplan2 2147483647,0 auto 0"}
        << QStringList{};
    QTest::newRow("no-project-element-keeps-the-template")
        << "a.jpg" << "<document><group><pano><description filename=\"a.jpg\"/></pano></group></document>"
        << QStringList{"nodes=node1", "file=case.hlvr", "maps=", "node1.input= "} << QStringList{};
}

void TestFhPanotourImport::imports()
{
    QFETCH(QString, pictures);
    QFETCH(QString, body);
    QFETCH(QStringList, facts);
    QFETCH(QStringList, absent);
    writePictures(pictures);
    QVERIFY(writeFile(path("case.kpt"), body.startsWith(QLatin1String("<document")) ? body.toUtf8() : kpt(body)));
    HlvPanoramaProjectSPtr project = templateProject();
    QVERIFY(project);
    QSignalSpy errors(project.data(), &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(importPanotourProject(*project, path("case.kpt"), FhProgressSPtr()), 0);
    QCOMPARE(errors.size(), 0);
    const QStringList described = describe(*project);
    for (const QString &fact : facts)
        QVERIFY2(described.contains(fact), qPrintable(fact + "\nnot in:\n" + described.join('\n')));
    for (const QString &fact : absent)
        QVERIFY2(!described.contains(fact), qPrintable(fact + "\nin:\n" + described.join('\n')));
    QVERIFY(project->hasUnsavedChanges());
    QCOMPARE(project->fileName(), QDir(m_dir->path()).absoluteFilePath("case.hlvr"));
}

void TestFhPanotourImport::refusedFileLeavesTheProject_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("cap");      // the project size cap while it runs, 0 as is
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("missing") << QByteArray() << qint64(0) << -1 << "File can't be opened!";
    QTest::newRow("folder") << QByteArray("folder") << qint64(0) << -1
                            << "File can't be opened: it is a folder, not a file";
    QTest::newRow("not-well-formed")
        << QByteArray("<?xml version=\"1.0\"?>\n<document>\n<project>\n  <group></project>\n</document>\n")
        << qint64(0) << -2 << "Error: Opening and ending tag mismatch.\nLine 4, Column 19";
    QTest::newRow("empty-file") << QByteArray("") << qint64(0) << -2
                                << "Error: Premature end of document.\nLine 1, Column 0";
    QTest::newRow("not-xml") << QByteArray("\x89PNG\r\n\x1a\n", 8) << qint64(0) << -2
                             << "Error: Encountered incorrectly encoded content.\nLine 1, Column 1";
    QTest::newRow("past-the-size-cap") << kpt(QString(3000, QLatin1Char(' '))) << qint64(2048) << -1
                                       << "File can't be opened: it is 3.0 kB, more than the 2.0 kB a project file "
                                          "may be: an open project takes up to 17 times its size in memory";
    QString deep;
    for (int i = 0; i < 300; ++i)
        deep += QStringLiteral("<g>");
    QTest::newRow("nested-too-deeply") << kpt(deep) << qint64(0) << -2
                                       << "Error: Elements nested too deeply (line 4)";
    QTest::newRow("entities")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>\n"
                      "<d><project><group><pano><description name=\"&b;\"/></pano></group></project></d>\n")
        << qint64(0) << -2 << "Error: Entity declarations are not allowed (line 2)";
    // Small spots that would each become a whole hotspot: weighed by what
    // they build, not by the bytes they take in the file.
    QString spots = QStringLiteral("<group><pano><description/>");
    for (int i = 0; i < 2000; ++i)
        spots += QStringLiteral("<spot type=\"point\"/>");
    spots += QStringLiteral("</pano></group>");
    QTest::newRow("builds-more-than-a-project-may-hold")
        << kpt(spots) << qint64(256 * 1024) << -3 << "The project made from 'case.kpt' can't be imported: it would be";
}

void TestFhPanotourImport::refusedFileLeavesTheProject()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, cap);
    QFETCH(int, result);
    QFETCH(QString, sentence);
    QString file = path("case.kpt");
    if (text == "folder")
        QVERIFY(QDir().mkpath(file));
    else if (!text.isNull())
        QVERIFY(writeFile(file, text));
    std::optional<FhInputFile::ScopedSizeCap> scopedCap;
    if (cap > 0)
        scopedCap.emplace(FhInputFile::Kind::Project, cap);
    HlvPanoramaProjectSPtr project = templateProject();
    QVERIFY(project);
    const QString before = project->projectToString();
    QSignalSpy errors(project.data(), &HlvPanoramaProject::showErrorMessage);
    QCOMPARE(importPanotourProject(*project, file, FhProgressSPtr()), result);
    QCOMPARE(errors.size(), 1);
    const QString said = errors.at(0).at(0).toString();
    QVERIFY2(said.startsWith(sentence), qPrintable(said));
    QCOMPARE(errors.at(0).at(1).toBool(), true);
    // Nothing of the project changed: not its text, its name or its state.
    QCOMPARE(project->projectToString(), before);
    QVERIFY(project->fileName().isEmpty());
    QVERIFY(!project->hasUnsavedChanges());
    QCOMPARE(project->nodeCount(), 1);
}

// A photo's own title and position stay unless the file gives its own:
// an attribute left out is no empty text.
void TestFhPanotourImport::photoTextsKeptWhereTheFileSaysNothing_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("gps");
    QTest::newRow("nothing-given") << "<description filename=\"geo.jpg\"/>" << "Photo title"
                                   << "47.500000;8.250000";
    QTest::newRow("empty-gps-element") << "<description filename=\"geo.jpg\"><gps/></description>"
                                       << "Photo title" << "47.500000;8.250000";
    QTest::newRow("given-empty") << "<description filename=\"geo.jpg\" name=\"\"><gps latitude=\"\" "
                                    "longitude=\"\"/></description>"
                                 << "" << ";";
    QTest::newRow("given") << "<description filename=\"geo.jpg\" name=\"Hall\"><gps latitude=\"1.5\" "
                              "longitude=\"-2\"/></description>"
                           << "Hall" << "1.5;-2";
}

void TestFhPanotourImport::photoTextsKeptWhereTheFileSaysNothing()
{
    QFETCH(QString, description);
    QFETCH(QString, title);
    QFETCH(QString, gps);
    QImage pixels(64, 32, QImage::Format_RGB32);
    pixels.fill(Qt::gray);
    FhTiledImage photo;
    photo.fromQImage(pixels, 1);
    photo.setMetadata(FhImageMetadataSPtr::create());
    photo.metadata()->title = QStringLiteral("Photo title");
    photo.metadata()->latitude = 47.5;
    photo.metadata()->longitude = 8.25;
    QVERIFY(photo.save(path("geo.jpg")));
    QVERIFY(writeFile(path("case.kpt"), kpt("<group><pano>" + description + "</pano></group>")));
    HlvPanoramaProjectSPtr project = templateProject();
    QCOMPARE(importPanotourProject(*project, path("case.kpt"), FhProgressSPtr()), 0);
    const QStringList described = describe(*project);
    QVERIFY2(described.contains("node1.title=" + title), qPrintable(described.join('\n')));
    QVERIFY2(described.contains("node1.gps=" + gps), qPrintable(described.join('\n')));
}

// tour.kpt names the project tour.hlvr in its folder; relative names of the
// file resolve from there, whatever the working folder is; a name that does
// not resolve is kept and its photo is missing; a photo naming the file
// itself is said, once, and left out.
void TestFhPanotourImport::namedBesideTheFileAndUnsaved()
{
    QVERIFY(writePicture(path("tours/pics/a.jpg"), 64, 32, Qt::red));
    QVERIFY(writeFile(path("tours/tour.v2.kpt"),
                      kpt("<group><description name=\"G\"/>"
                          "<pano objectId=\"a\"><description filename=\"pics/a.jpg\" name=\"A\"/></pano>"
                          "<pano objectId=\"b\"><description filename=\"pics/gone.jpg\" name=\"B\"/></pano>"
                          "<pano objectId=\"c\"><description filename=\"tour.v2.kpt\" name=\"Self\"/></pano>"
                          "<pano objectId=\"d\"><description filename=\"../tours/./tour.v2.kpt\"/></pano>"
                          "</group>")));
    QDir::setCurrent(path(""));
    HlvPanoramaProjectSPtr project = templateProject();
    QSignalSpy errors(project.data(), &HlvPanoramaProject::showErrorMessage);
    FhProgressSPtr progress(new FhProgress);
    QCOMPARE(importPanotourProject(*project, path("tours/tour.v2.kpt"), progress), 0);
    QCOMPARE(project->fileName(), path("tours/tour.hlvr"));
    QVERIFY(project->hasUnsavedChanges());
    QCOMPARE(project->nodeCount(), 4);
    QCOMPARE(project->nodeAt(0)->inputFilename(true), path("tours/pics/a.jpg"));
    QCOMPARE(project->nodeAt(1)->config()->input()->filename(), QStringLiteral("pics/gone.jpg"));
    QVERIFY(!QFileInfo::exists(project->nodeAt(1)->inputFilename(true)));
    QVERIFY(project->nodeAt(2)->config()->input()->filename().isEmpty());
    QVERIFY(project->nodeAt(3)->config()->input()->filename().isEmpty());
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors.at(0).at(0).toString(), FhPanotourImport::namesItselfText("Self"));
    QCOMPARE(errors.at(1).at(0).toString(), FhPanotourImport::namesItselfText("node4"));
    QCOMPARE(errors.at(0).at(1).toBool(), false);
    // The photo that is there is read; the missing one is said as any
    // opened project's.
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    QVERIFY(FhNodeImageLoader::isLoaded(*project->nodeAt(0)));
    QCOMPARE(FhNodeImageLoader::lastLoadResult(*project->nodeAt(1)), FhNodeLoadResult::Failed);
    QVERIFY(project->currentNode() == project->nodeAt(0));
}

// The imported project written and opened again holds what the import made.
void TestFhPanotourImport::savedProjectOpensEqual()
{
    writePictures(QStringLiteral("a.jpg;b.jpg;plan.png:300x100"));
    QVERIFY(writeFile(path("tour.kpt"),
                      kpt("<group><description name=\"Two Rooms\"/>"
                          "<pano objectId=\"a\" startYaw=\"10\" heading=\"4\" backgroundSoundFile=\"s.mp3\" "
                          "backgroundSoundLoops=\"2\"><description filename=\"a.jpg\" name=\"A &amp; B\">"
                          "<gps latitude=\"1\" longitude=\"2\"/></description><nadirPatch file=\"n.png\" "
                          "scale=\"0.5\" orientation=\"-3\"/>"
                          "<spot type=\"point\" relativeX=\"0.1\" relativeY=\"0.2\"><presetAction><action "
                          "id=\"object\" targetId=\"b\" startYaw=\"5\" startPitch=\"6\" startFov=\"7\"/>"
                          "</presetAction></spot><spot type=\"polygon\"><point x=\"0.1\" y=\"0.1\"/>"
                          "<point x=\"0.2\" y=\"0.3\"/></spot><spot type=\"lensflare\" relativeX=\"0.3\" "
                          "relativeY=\"0.4\"/></pano>"
                          "<pano objectId=\"b\" planar=\"true\"><description filename=\"b.jpg\" name=\"B\"/>"
                          "<spot type=\"point\"><presetAction><action id=\"openurl\"><row><string "
                          "default=\"https://example.org/?a=1&amp;b=2\"/></row></action></presetAction></spot></pano>"
                          "</group><mapFloorPlan filename=\"plan.png\"><spot relativeX=\"0.5\" relativeY=\"0.5\">"
                          "<presetAction><action targetId=\"a\"/></presetAction></spot></mapFloorPlan>")));
    HlvPanoramaProjectSPtr project = templateProject();
    FhPanotourImport import;
    QCOMPARE(import.read(path("tour.kpt")), 0);
    QCOMPARE(import.build(*project, FhProgressSPtr()), 0);
    const QStringList imported = describe(*project);
    QCOMPARE(project->save(QString(), FhProgressSPtr()), 0);
    HlvPanoramaProjectSPtr reopened(new HlvPanoramaProject);
    QCOMPARE(reopened->open(path("tour.hlvr"), FhProgressSPtr(), QString()), 0);
    QCOMPARE(describe(*reopened), imported);
    // What the import weighed holds what it stored, beyond the template.
    const qint64 saved = QFileInfo(path("tour.hlvr")).size();
    QVERIFY2(import.projectBytes() <= 2 * saved && saved <= import.projectBytes() + 4096,
             qPrintable(QStringLiteral("%1 weighed, %2 saved").arg(import.projectBytes()).arg(saved)));
}

QTEST_MAIN(TestFhPanotourImport)
#include "tst_fhpanotourimport.moc"
