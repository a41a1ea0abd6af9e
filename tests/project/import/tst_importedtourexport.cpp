// An imported project as its author goes on with it: saved, a web output
// added, and exported by the built program in console mode on a fresh home.
// Every node, hotspot, lens flare, sound, patch and floor plan of the
// imported file is in the tour.

#include "importfixture.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ImportFixture;

// Runs one long scenario inside a temporary folder: it writes a small source project, imports and
// saves it in this process, edits the saved XML, exports it with a separate process, then reads
// the exported XML and pictures back. Each stage works on files the stage before left on disk, so
// the order is fixed. A failed QVERIFY or QCOMPARE returns from the slot, so later stages never
// run on half-made input.
class TestImportedTourExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once, before the test function. The version set here holds for this
    // process only; the exporting process started later does not get it.
    void initTestCase()
    {
        NodeImageFixture::initEnvironment();
        QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
    }
    void everythingImportedIsInTheTour();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Root of everything the test writes. The folder and its contents are removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

void TestImportedTourExport::everythingImportedIsInTheTour()
{
    QVERIFY(m_dir.isValid());
    // These three become HOME, XDG_CONFIG_HOME and TMPDIR of the exporting process, so they have
    // to exist before it starts.
    for (const char *folder : {"home", "config", "tmp"})
        QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
    // The flat colours matter later: the hall is pure blue, so red in its floor can only come from
    // the nadir patch.
    QVERIFY(writePicture(path("tour/pics/hall.jpg"), 1024, 512, Qt::blue));
    QVERIFY(writePicture(path("tour/pics/kitchen.jpg"), 1024, 512, Qt::green));
    QVERIFY(writePicture(path("tour/pics/nadir.png"), 64, 64, Qt::red));
    QVERIFY(writePicture(path("tour/plans/ground.png"), 400, 200, Qt::white));
    QVERIFY(writePicture(path("tour/pics/detail.jpg"), 64, 64, Qt::yellow));
    // Filler bytes, not real audio. The later checks look only at the exported sound's name and
    // presence, not at its content.
    QVERIFY(writeFile(path("tour/sounds/birds.mp3"), QByteArray(4096, 'x')));
    // File names inside the project are relative to the tour folder. The variations are deliberate
    // inputs: the polygon's action has a targetId but no id, and the kitchen's link back has no
    // tooltip, yet both must arrive as working links.
    QVERIFY(writeFile(path("tour/tour.kpt"),
                      kpt("<group><description name=\"Ground floor\"/>"
                          "<pano objectId=\"hall\" backgroundSoundFile=\"sounds/birds.mp3\" "
                          "backgroundSoundLoops=\"0\"><description filename=\"pics/hall.jpg\" name=\"Hall\"/>"
                          "<nadirPatch file=\"pics/nadir.png\" scale=\"1\" orientation=\"0\"/>"
                          "<spot type=\"point\" relativeX=\"0.25\" relativeY=\"0.5\"><description "
                          "tooltip=\"To the kitchen\"/><presetAction><action id=\"object\" targetId=\"kitchen\" "
                          "startYaw=\"30\" startPitch=\"-10\" startFov=\"150\"/></presetAction></spot>"
                          "<spot type=\"point\" relativeX=\"0.75\" relativeY=\"0.5\"><presetAction><action "
                          "id=\"displayinternalimage\"><filechooser default=\"pics/detail.jpg\"/></action>"
                          "</presetAction></spot>"
                          "<spot type=\"polygon\"><point x=\"0.4\" y=\"0.4\"/><point x=\"0.5\" y=\"0.4\"/>"
                          "<point x=\"0.5\" y=\"0.5\"/><presetAction><action targetId=\"kitchen\"/></presetAction>"
                          "</spot><spot type=\"lensflare\" relativeX=\"0.5\" relativeY=\"0.2\"/></pano>"
                          "<pano objectId=\"kitchen\"><description filename=\"pics/kitchen.jpg\" name=\"Kitchen\"/>"
                          "<spot type=\"point\" relativeX=\"0.5\" relativeY=\"0.5\"><presetAction><action "
                          "id=\"object\" targetId=\"hall\"/></presetAction></spot></pano></group>"
                          "<mapFloorPlan filename=\"plans/ground.png\"><spot relativeX=\"0.25\" relativeY=\"0.5\">"
                          "<presetAction><action targetId=\"hall\"/></presetAction></spot>"
                          "<spot relativeX=\"0.75\" relativeY=\"0.5\"><presetAction><action targetId=\"kitchen\"/>"
                          "</presetAction></spot></mapFloorPlan>")));

    // Imported and saved where the import named it.
    HlvPanoramaProjectSPtr project = templateProject();
    QCOMPARE(importPanotourProject(*project, path("tour/tour.kpt"), FhProgressSPtr()), 0);
    // An empty name saves under the name the project already carries; the next check pins that to
    // the source's base name, in the same folder.
    QCOMPARE(project->save(QString(), FhProgressSPtr()), 0);
    QCOMPARE(project->fileName(), path("tour/tour.hlvr"));
    // Drops this reference to the project before its file is edited, so what follows builds on the
    // saved file alone.
    project.reset();

    // The author adds a web output.
    QFile saved(path("tour/tour.hlvr"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&saved));
    saved.close();
    // Looks only at direct children: the last panorama under the root, then its first output. A
    // missing element yields a null one, and appending to that would do nothing, hence the check.
    QDomElement output = document.documentElement().lastChildElement("panorama").firstChildElement("output");
    QVERIFY(!output.isNull());
    QDomElement web = document.createElement("htmlcss");
    QDomElement file = document.createElement("filename");
    // A relative name; the result is expected under the tour folder, which is also the working
    // directory of the run.
    file.appendChild(document.createTextNode("web/pano.xml"));
    web.appendChild(file);
    output.appendChild(web);
    QVERIFY(writeFile(path("tour/tour.hlvr"), document.toByteArray()));

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", path("home"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("TMPDIR", path("tmp"));
    // Without a display variable the export has to manage with no window system. A platform plugin
    // chosen for the test run itself would be inherited too, so that is removed as well.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(path("tour"));
    run.start(QStringLiteral(HALVORA_EXECUTABLE), {"--cli", "tour.hlvr"});
    // Waits up to five minutes. A false result also covers a program that could not be started.
    QVERIFY(run.waitForFinished(300000));
    const QString err = QString::fromUtf8(run.readAllStandardError());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, qPrintable(err));

    QFile player(path("tour/web/pano.xml"));
    QVERIFY(player.open(QIODevice::ReadOnly));
    QDomDocument tour;
    QVERIFY(tour.setContent(&player));
    const QDomNodeList panoramas = tour.documentElement().elementsByTagName("panorama");
    QCOMPARE(panoramas.size(), 2);
    QMap<QString, QDomElement> byId;
    for (int i = 0; i < panoramas.size(); ++i)
        byId.insert(panoramas.at(i).toElement().attribute("id"), panoramas.at(i).toElement());
    // QMap returns its keys sorted, so the order of nodes in the XML does not matter. Together
    // with the count of two, this also catches duplicate ids, which would collapse into one key.
    QCOMPARE(byId.keys(), (QStringList{"node1", "node2"}));
    const QDomElement hall = byId.value("node1");
    // The hall's two point hotspots, its polygon and lens flare, the
    // kitchen's link back; the hall's sound copied into the tour.
    QStringList hotspots;
    const QDomElement hallSpots = hall.firstChildElement("hotspots");
    for (QDomElement h = hallSpots.firstChildElement(); !h.isNull(); h = h.nextSiblingElement())
        if (h.tagName() == QLatin1String("hotspot") || h.tagName() == QLatin1String("polyhotspot"))
            hotspots << h.attribute("id") + QLatin1Char(' ') + h.attribute("url");
    // Order counts here. A link to a node is written as its id in braces, so the action targeting
    // "kitchen" becomes {node2}, while the picture action gives a path relative to the web folder.
    QCOMPARE(hotspots, (QStringList{"Point01 {node2}", "Point02 images/detail.jpg", "Poly01 {node2}"}));
    QVERIFY(QFileInfo::exists(path("tour/web/images/detail.jpg")));
    const QDomElement kitchenLink = byId.value("node2").firstChildElement("hotspots").firstChildElement("hotspot");
    QCOMPARE(kitchenLink.attribute("url"), QStringLiteral("{node1}"));
    // With no tooltip in the source, the title expected is the name of the target node.
    QCOMPARE(kitchenLink.attribute("title"), QStringLiteral("Hall"));
    const QDomElement media = hall.firstChildElement("media");
    QCOMPARE(media.elementsByTagName("lensflare").size(), 1);
    const QDomElement sound = media.firstChildElement("sound");
    QCOMPARE(sound.attribute("id"), QStringLiteral("_background"));
    const QString soundUrl = sound.firstChildElement("source").attribute("url");
    QCOMPARE(soundUrl, QStringLiteral("media/birds.mp3"));
    // The url is relative to the exported XML, so sounds/birds.mp3 must now lie at
    // web/media/birds.mp3.
    QVERIFY(QFileInfo::exists(path("tour/web/") + soundUrl));
    // The floor plan with both nodes on it.
    const QDomNodeList maps = tour.documentElement().elementsByTagName("map");
    QCOMPARE(maps.size(), 1);
    QCOMPARE(maps.at(0).toElement().attribute("id"), QStringLiteral("Floorplan1"));
    QCOMPARE(maps.at(0).toElement().attribute("type"), QStringLiteral("file"));
    // The plan's own size, so the map shows at all.
    QCOMPARE(maps.at(0).toElement().attribute("width"), QStringLiteral("400"));
    QCOMPARE(maps.at(0).toElement().attribute("height"), QStringLiteral("200"));
    // Each node refers to the plan by its map id, so this value has to match the id checked above.
    for (const char *node : {"node1", "node2"})
        QCOMPARE(byId.value(QLatin1String(node)).firstChildElement("userdata").firstChildElement("mapcoords")
                     .attribute("mapid"),
                 QStringLiteral("Floorplan1"));
    // The nadir patch is painted into the hall's floor: its bottom face is red in the middle.
    QStringList bottom;
    QDirIterator tiles(path("tour/web/tiles/node1"), QDir::Files, QDirIterator::Subdirectories);
    while (tiles.hasNext())
        if (const QString tile = tiles.next(); tile.contains("/cf_5/"))
            bottom << tile;
    QVERIFY(!bottom.isEmpty());
    // QDirIterator gives no fixed order; sorting makes the tile picked below the same on every
    // run.
    std::sort(bottom.begin(), bottom.end());
    const QImage floor(bottom.first());
    QVERIFY(!floor.isNull());
    const QColor middle = floor.pixelColor(floor.width() / 2, floor.height() / 2);
    // The limits leave room for colour shifts from scaling and compression: pure red (255, 0, 0)
    // passes, while the hall's own blue (0, 0, 255) fails on red and on blue.
    QVERIFY2(middle.red() > 200 && middle.green() < 60 && middle.blue() < 60, qPrintable(middle.name()));
}

QTEST_MAIN(TestImportedTourExport)
#include "tst_importedtourexport.moc"
