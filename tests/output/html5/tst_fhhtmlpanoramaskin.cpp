// The HTML5 writer's skin step: loading the output's skin and VR skin, the
// generated scripts and their names, the script libraries and template
// variables the skin's elements ask for, the map and floor-plan images, and
// the WebXR libraries and VR pictures.

#include "../../skin/model/skintestsupport.h"
#include "fhhtmltexts.h"
#include "fhimage.h"
#include "fhlibrarysettings.h"
#include "fhmapprovider.h"
#include "fhnodeimageloader.h"
#include "fhsettingkeys.h"
#include "fhtext.h"
#include "fhtilecache.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanorama.h"
#include "hlvpanoramaprojectfile.h"
#include "htmltemplatenames.h"
#include "htmltestsupport.h"
#include "skinelementcode.h"
#include "skinelementmap.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinfiletexts.h"
#include "skinmodel2.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace FhHtmlTest;

namespace {

using SkinTest::add;
using SkinTest::newSkin;

// Puts one map element on the skin's root and hands it back, so a caller can still set apiKey or
// floorplanOverlay on it. In these tests api 0 stands for Google maps, 1 for Leaflet and 99 for
// automatic, which the writer settles from the project's map entry (see mapElementsResolved_data).
// The simple flag tells a plain scaled picture from a tiled plan and matters for floor plans.
QSharedPointer<SkinElementMap> addMap(const SkinSPtr &skin, const QString &mapId, bool floorplan, int api,
                                      bool simple = true, bool clustering = false)
{
    auto map = add<SkinElementMap>(skin->root, SkinKind::Map, QStringLiteral("map1"));
    map->mapId = mapId;
    map->isFloorplan = floorplan;
    map->mapApi = api;
    map->simpleFloorplan = simple;
    map->markerClustering = clustering;
    return map;
}

// Wraps map entries in the project's floorplans element, for use as the master body of openTour.
// An empty key leaves the googleapikey element out altogether instead of writing an empty one,
// which is what apiKeys needs for its run without a key. Both values go into one arg() call, so a
// percent sign in the entries is not taken for a placeholder.
QString mapsXml(const QString &entries, const QString &key = QString())
{
    return QStringLiteral("<floorplans>%1%2</floorplans>")
        .arg(key.isEmpty() ? QString() : QStringLiteral("<googleapikey>%1</googleapikey>").arg(key), entries);
}

// One web map entry of the project. The provider text is what the writer turns into a map kind:
// with "googlemap" an automatic map element becomes api 0, with "openstreetmap" it becomes api 1.
QString webMap(const QString &id, const QString &provider)
{
    return QStringLiteral("<floorplan><id>%1</id><type>web</type><mapprovider>%2</mapprovider></floorplan>").arg(id, provider);
}

// One floor plan entry backed by a picture file. The extra text goes in as further child elements,
// for example the output format, the JPEG quality or the position that an overlay test sets. The
// three values are filled in by one arg() call, so a file path holding a percent sign stays as it
// is.
QString floorplan(const QString &id, const QString &file, const QString &extra = QString())
{
    return QStringLiteral("<floorplan><id>%1</id><type>file</type><floorplanfilename>%2</floorplanfilename>%3</floorplan>")
        .arg(id, file, extra);
}

// Moves the file's modification time back, so a rewrite shows however fast the test runs.
void setOld(const QString &path, int days = 400)
{
    backdate(path, QDateTime::currentDateTime().addDays(-days));
}

// The files below the folder whose relative path holds the text.
QStringList filesWith(const QString &folder, const QString &text)
{
    QStringList found;
    for (const QString &file : filesBelow(folder)) {
        // The test is on the path relative to the folder, which has no leading slash. A text that
        // starts with a slash therefore matches below a subfolder and not at the top, while the
        // returned entries are full paths that can go straight to imageSize or setOld.
        if (file.contains(text))
            found.append(folder + QLatin1Char('/') + file);
    }
    return found;
}

// A file that is missing or cannot be decoded gives a null QImage with size 0x0, so comparing with
// a real size checks the file's existence as well as its dimensions.
QSize imageSize(const QString &path)
{
    return QImage(path).size();
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. initTestCase runs once, init
// runs before each test function and again before each of its data rows, and a slot ending in
// _data fills the table for the function of the same name. The temporary folders are members, so
// they last for the whole program and are removed at its end.
class TestFhHtmlPanoramaSkin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void skinFiles_data();
    void skinFiles();
    void unreadableSkinLeavesEarlierOutput_data();
    void unreadableSkinLeavesEarlierOutput();
    void unknownKindIsGeneratedAndReported();
    void scriptNames_data();
    void scriptNames();
    void vrSkinWithoutFile();
    void skinTranslations();
    void vrSkinVideosToMediaVr();
    void handedInSkinWins();
    void prefixedSkinMediaWhereItsCodeLooks();
    void skinMediaNamesExpandedFirst();
    void skinScriptsListed();
    void skinColorsAndXml();

    void libraries_data();
    void libraries();
    void missingLibraryReported();
    void apiKeys();
    void mapElementsResolved_data();
    void mapElementsResolved();
    void mapProviderCodes_data();
    void mapProviderCodes();

    void simpleFloorplanLevels_data();
    void simpleFloorplanLevels();
    void simpleFloorplanRebuilds();
    void overlayImage();
    void tiledFloorplan();
    void tiledFloorplanPageAsksForWrittenTiles_data();
    void tiledFloorplanPageAsksForWrittenTiles();
    void floorplanWriteFailuresReported_data();
    void floorplanWriteFailuresReported();

    void vrFiles();
    void vrOff();
    void vrImageUnwritable();

    void nodeImagesOfAStreamedNodeReadItsPictureOnce_data();
    void nodeImagesOfAStreamedNodeReadItsPictureOnce();

private:
    // Writes a skin file into the skin folder (relative names) or at an absolute path.
    QString saveSkin(const SkinSPtr &skin, const QString &name);
    // A fake library folder of the template folder's "3rdparty".
    void addLibrary(const QString &name, const QString &file);
    // A one-node project with master body `master`, skin `skinFile` and more output settings.
    void openTour(HtmlRun &run, const QString &skinFile, const QString &outputBody = QString(),
                  const QString &master = QString());

    // Passed to the test environment's set-up in initTestCase, and declared as a member so that
    // the folder outlives every test that reads settings.
    QTemporaryDir m_settings;
    // Holds the skin folders and the template folder, and also the skin that skinFiles saves
    // outside the skin folder.
    QTemporaryDir m_folders;
    // Keeps the large JPEG photos of the node image test between its data rows, where a folder
    // local to the test would have them made anew for each row.
    QTemporaryDir m_largePhotos;
    // The pictures a run from the loaded photos writes, by the skin's road:
    // rows that differ only in the streamed run's budget compare with one.
    QMap<QString, QMap<QString, QByteArray>> m_loadedPictures;
    // The skin folder from the settings. The VR skins lie in a sibling folder whose name is this
    // path with "_vr" added, not in a subfolder of it.
    QString m_skins;
    QString m_templates;
};

// Points the program's settings at temporary folders before any test runs. This is why a test can
// write a bare name such as "main" into skinfile or vrskinfile: the name is looked up below these
// two folders. The values are stored first, and FhLibrarySettings::apply() comes last.
void TestFhHtmlPanoramaSkin::initTestCase()
{
    FhXmlTest::initEnvironment(m_settings);
    m_skins = m_folders.filePath(QStringLiteral("skins"));
    m_templates = m_folders.filePath(QStringLiteral("templates"));
    QDir().mkpath(m_skins);
    QDir().mkpath(m_skins + QStringLiteral("_vr"));
    QSettings settings;
    settings.setValue(FhSettingKeys::general::skin_dir.name, m_skins);
    settings.setValue(FhSettingKeys::general::skin_vrdir.name, m_skins + QStringLiteral("_vr"));
    settings.setValue(HtmlTemplateNames::templateDirKey(), m_templates);
    FhLibrarySettings::apply();
}

void TestFhHtmlPanoramaSkin::init()
{
    QDir(m_templates).removeRecursively();
    for (const char *lib : {"leaflet", "leaflet_markercluster", "google_markerclusterer", "pdfjs", "lottie"})
        addLibrary(QLatin1String(lib), QStringLiteral("lib.js"));
    // A second file in a subfolder, so that libraries() can see that a library is copied with its
    // folder tree and not just its top level.
    addLibrary(QStringLiteral("pdfjs"), QStringLiteral("web/viewer.html"));
    // These two go to the output's webxr folder instead of 3rdparty. vrFiles checks both the
    // copies and their entries among the page's scripts.
    addLibrary(QStringLiteral("threejs"), QStringLiteral("three.min.js"));
    addLibrary(QStringLiteral("webxr-polyfill"), QStringLiteral("webxr-polyfill.min.js"));
}

// Returns the path the skin was written to, which the tests then compare with the paths in the
// writer's error texts. A failed save is just a warning here, because the QVERIFY macros return
// without a value and cannot be used in a function that returns a string. The test then fails
// later, when the writer does not find the skin.
QString TestFhHtmlPanoramaSkin::saveSkin(const SkinSPtr &skin, const QString &name)
{
    const QString path = QDir::isAbsolutePath(name) ? name : m_skins + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (skin->save(path, false) != 0)
        qWarning() << "skin not saved" << path;
    return path;
}

// Creates one small file below 3rdparty and leaves what is already there, so two calls with the
// same library name build one folder with two files, as init does for pdfjs.
void TestFhHtmlPanoramaSkin::addLibrary(const QString &name, const QString &file)
{
    const QString path = m_templates + QStringLiteral("/3rdparty/") + name + QLatin1Char('/') + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write("/* " + name.toUtf8() + " */\n");
}

// Builds the project that most tests start from. The panorama is made first because the node body
// needs its path, then the project is opened and its images are loaded, all before write() can
// run. An empty skinFile is meant for tests that append a skin document to the writer themselves.
// Level tiles are off and the tile size is 64, which keeps a run of the 256x128 picture short. The
// outputBody follows these settings in the same output.
void TestFhHtmlPanoramaSkin::openTour(HtmlRun &run, const QString &skinFile, const QString &outputBody,
                                      const QString &master)
{
    const QString image = run.makeImage(QStringLiteral("pano.png"), pattern(256, 128));
    run.open(FhXmlTest::tourXml({nodeBody(QStringLiteral("n1"), image)}, master),
             QStringLiteral("<skinfile>%1</skinfile><leveltileenabled>0</leveltileenabled><tilesize>64</tilesize>%2")
                 .arg(skinFile, outputBody));
    run.loadImages();
}

// ---- skin and VR skin files ---------------------------------------------

void TestFhHtmlPanoramaSkin::skinFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("bare-name-resolves-in-skin-folder-with-suffix") << "bare" << true;
    QTest::newRow("absolute-with-other-suffix-used-as-is") << "absolute" << true;
    QTest::newRow("missing-file-reported-with-resolved-path") << "missing" << false;
    QTest::newRow("damaged-archive-reported-and-skipped") << "damaged" << false;
    QTest::newRow("unparsable-document-reported-and-skipped") << "badxml" << false;
}

void TestFhHtmlPanoramaSkin::skinFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Rectangle, QStringLiteral("frame"));
    QString setting;
    QString expectedPath;
    // The setting has neither folder nor suffix. "My Skin" must lead to "My Skin.fhsk" in the skin
    // folder, with the space kept.
    if (kind == QLatin1String("bare")) {
        expectedPath = saveSkin(skin, QStringLiteral("My Skin.fhsk"));
        setting = QStringLiteral("My Skin");
    } else if (kind == QLatin1String("absolute")) {
        // The path lies outside the skin folder and ends in .zip. The setting is used unchanged,
        // so no .fhsk may be added to a name that is already complete.
        expectedPath = saveSkin(skin, m_folders.filePath(QStringLiteral("elsewhere/skin.zip")));
        setting = expectedPath;
    } else if (kind == QLatin1String("missing")) {
        // The setting uses a backslash as a Windows project would. The error must name the
        // resolved path, so "sub\nothing" turns into "sub/nothing.fhsk" below the skin folder.
        setting = QStringLiteral("sub\\nothing");
        expectedPath = m_skins + QStringLiteral("/sub/nothing.fhsk");
    } else if (kind == QLatin1String("damaged")) {
        expectedPath = m_skins + QStringLiteral("/damaged.fhsk");
        QFile file(expectedPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts with the signature of a ZIP entry, so it looks like an archive until it
        // is read further. A file without that signature gets a different message, which
        // unreadableSkinLeavesEarlierOutput checks.
        file.write("PK\x03\x04 this is no archive at all");
        file.close();
        setting = QStringLiteral("damaged");
    } else {
        expectedPath = m_skins + QStringLiteral("/badxml.fhsk");
        SkinZipArchive archive;
        // The archive itself is sound here and holds an entry under the right name, but its XML
        // stops in the middle of a tag. The error must therefore speak of the document and not of
        // the archive.
        archive.addFile(QByteArrayLiteral("<skin><element"), QString::fromLatin1(SkinFileTexts::documentEntry));
        QCOMPARE(archive.write(expectedPath), 0);
        setting = QStringLiteral("badxml");
    }
    HtmlRun run;
    openTour(run, setting);
    QCOMPARE(run.write(), written ? 0 : FhHtmlTexts::unreadableSkinResult);
    QCOMPARE(QFile::exists(run.out(QStringLiteral("skin.js"))), written);
    if (written) {
        QCOMPARE(run.writer->errors(), QStringList());
        QCOMPARE(run.writer->skinDocuments.size(), 1);
        QFile script(run.out(QStringLiteral("skin.js")));
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray text = script.readAll();
        QVERIFY(text.contains("function halvoraSkin(player,base) {"));
        QVERIFY(text.contains("frame"));
    } else {
        // One line, which says what is wrong with the file.
        const QString line = kind == QLatin1String("missing") ? QStringLiteral("Skin error: '%1' does not exist.")
                             : kind == QLatin1String("damaged")
                                 ? QStringLiteral("Skin error: '%1': '")
                                 : QStringLiteral("'%1': the skin.xml in it is broken. Skin error: ");
        QCOMPARE(run.writer->errors().size(), 1);
        // Just the start of the line is compared for these cases, since the text after it carries
        // the reason found while reading. The path filled into it is the resolved one, not the
        // setting.
        QVERIFY2(run.writer->errors().first().startsWith(line.arg(expectedPath)), qPrintable(run.writer->errors().first()));
        QVERIFY(!run.writer->errors().first().contains(QLatin1Char('\n')));
        QVERIFY(run.writer->skinDocuments.isEmpty());
    }
    // A skin that cannot be read stops the run before anything is written:
    // a page without its skin script is no tour.
    QCOMPARE(QFile::exists(run.outputFile()), written);
    if (!written)
        QVERIFY(filesBelow(run.outputFolder()).isEmpty());
}

// A failed run over an earlier output rewrote the configuration, the page
// and the tiles while the old skin script stayed: a mixed tour.
void TestFhHtmlPanoramaSkin::unreadableSkinLeavesEarlierOutput_data()
{
    QTest::addColumn<bool>("vr");
    QTest::newRow("skin") << false;
    QTest::newRow("vr-skin") << true;
}

// Makes a full output, breaks one of the two skin files and builds again over the same folder. In
// the vr-skin row the main skin is still good, and yet no file may change, so both skins have to
// be read before the first file is written.
void TestFhHtmlPanoramaSkin::unreadableSkinLeavesEarlierOutput()
{
    QFETCH(bool, vr);
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Text, QStringLiteral("label"));
    const QString main = saveSkin(skin, QStringLiteral("earlier.fhsk"));
    const QString vrPath = saveSkin(newSkin(), m_skins + QStringLiteral("_vr/earliervr.fhsk"));
    HtmlRun run;
    openTour(run, QStringLiteral("earlier"),
             QStringLiteral("<vrskinfile>earliervr</vrskinfile><webvr><enabled>1</enabled></webvr>"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    const QStringList files = filesBelow(run.outputFolder());
    QVERIFY(files.contains(QStringLiteral("skin.js")));
    QVERIFY(files.contains(QStringLiteral("tour.xml")));
    // All files of the first build get an old date before the times are recorded. Without this, a
    // file rewritten within the resolution of the file system's clock could keep an equal time and
    // the test would miss it.
    for (const QString &file : files)
        setOld(run.out(file));
    const QMap<QString, QDateTime> before = modificationTimes(run.outputFolder());

    const QString broken = vr ? vrPath : main;
    QFile damaged(broken);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Plain text without a ZIP signature, which leads to the message that the file is no ZIP
    // archive. The same text is expected for either skin, with the path telling them apart.
    damaged.write("this is no skin");
    damaged.close();
    // A fresh writer on the same project and output folder behaves as a second build. It starts
    // with no skin documents and no errors, so the skins are read from disk again.
    run.newWriter();
    QCOMPARE(run.write(), FhHtmlTexts::unreadableSkinResult);
    QCOMPARE(run.writer->errors(),
             QStringList{QStringLiteral("Skin error: '%1' is not a skin file: it is no ZIP archive.").arg(broken)});
    // The maps are keyed by file name, so this comparison also fails when a file was added or
    // removed, not just when one was rewritten.
    QCOMPARE(modificationTimes(run.outputFolder()), before);
}

// An element of a kind this version does not know is generated as a plain
// element with its children, and the run says which kind it was: a notice,
// not an error, since an error fails the output and takes it back.
void TestFhHtmlPanoramaSkin::unknownKindIsGeneratedAndReported()
{
    const QString path = m_skins + QStringLiteral("/newer.fhsk");
    QCOMPARE(SkinTest::writeSkinOfAnUnknownKind(path), 0);
    HtmlRun run;
    openTour(run, QStringLiteral("newer"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    QCOMPARE(run.writer->notices(), QStringList{SkinFileTexts::unknownKinds(path, {QStringLiteral("hologram")})});
    QFile script(run.out(QStringLiteral("skin.js")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QByteArray text = script.readAll();
    QVERIFY(text.contains("inner label"));
    QVERIFY(text.contains("holo"));
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QVERIFY2(!node.isEmpty(), "node is not installed");
    QProcess check;
    // With --check node parses the script without running it. This finds broken syntax around the
    // unknown element that the searches for single words above would pass over.
    check.start(node, {QStringLiteral("--check"), run.out(QStringLiteral("skin.js"))});
    QVERIFY(check.waitForFinished(30000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
}

// The VR script's name is the skin script's name with "_vr" put before the first dot of the file
// name. So "ui/main.min.js" gives "ui/main_vr.min.js" and not "ui/main.min_vr.js", and the folder
// part stays untouched.
void TestFhHtmlPanoramaSkin::scriptNames_data()
{
    QTest::addColumn<QString>("outName");
    QTest::addColumn<QString>("skinScript");
    QTest::addColumn<QString>("vrScript");
    QTest::newRow("default-name") << "skin.js" << "skin.js" << "skin_vr.js";
    QTest::newRow("folder-and-double-suffix") << "ui/main.min.js" << "ui/main.min.js" << "ui/main_vr.min.js";
    // The page template loads "ui_vr" for a name without suffix; the file must match it.
    QTest::newRow("no-suffix-as-the-page-names-it") << "ui" << "ui" << "ui_vr";
}

// Runs one tour with both skins, so that the two scripts come from the same skinoutfilename. The
// VR script is checked for its own function name, because the page loads both scripts and the main
// skin's function is called halvoraSkin.
void TestFhHtmlPanoramaSkin::scriptNames()
{
    QFETCH(QString, outName);
    QFETCH(QString, skinScript);
    QFETCH(QString, vrScript);
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Text, QStringLiteral("label"));
    saveSkin(skin, QStringLiteral("main.fhsk"));
    const SkinSPtr vr = newSkin();
    saveSkin(vr, m_skins + QStringLiteral("_vr/vrmain.fhsk"));
    HtmlRun run;
    openTour(run, QStringLiteral("main"),
             QStringLiteral("<skinoutfilename>%1</skinoutfilename><vrskinfile>vrmain</vrskinfile><webvr><enabled>1</enabled></webvr>")
                 .arg(outName));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    QVERIFY(QFile::exists(run.out(skinScript)));
    QFile vrFile(run.out(vrScript));
    QVERIFY2(vrFile.open(QIODevice::ReadOnly), qPrintable(vrScript));
    QVERIFY(vrFile.readAll().contains("function halvoraVrSkin(player,base) {"));
    QVERIFY(QFile::exists(run.out(QStringLiteral("webxr/vrSkinShow.svg"))));
    QVERIFY(QFile::exists(run.out(QStringLiteral("webxr/vrSkinHide.svg"))));
    // The order in this list counts: the main skin is at index 0 and the VR skin at index 1. The
    // prefix table is keyed by the document's plain pointer, so it is looked up with data() of the
    // very object in the list.
    QCOMPARE(run.writer->skinDocuments.size(), 2);
    QCOMPARE(run.writer->skinPrefixes.value(run.writer->skinDocuments.at(1).data()), QStringLiteral("vr"));
    QVERIFY(qSharedPointerDynamicCast<SkinModel2>(run.writer->skinDocuments.at(1)));
}

// WebVR is on, but the output names no VR skin. The run must then write neither the VR script nor
// its show and hide icons and must not report an error, because a VR skin is optional. The main
// skin is the one document in the list.
void TestFhHtmlPanoramaSkin::vrSkinWithoutFile()
{
    const SkinSPtr skin = newSkin();
    saveSkin(skin, QStringLiteral("plain.fhsk"));
    HtmlRun run;
    openTour(run, QStringLiteral("plain"), QStringLiteral("<webvr><enabled>1</enabled></webvr>"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    QVERIFY(QFile::exists(run.out(QStringLiteral("skin.js"))));
    QVERIFY(!QFile::exists(run.out(QStringLiteral("skin_vr.js"))));
    QVERIFY(!QFile::exists(run.out(QStringLiteral("webxr/vrSkinShow.svg"))));
    QCOMPARE(run.writer->skinDocuments.size(), 1);
}

// The catalogues beside each skin reach its script; the VR script holds
// the text inside quotes, so an apostrophe must not end the string there.
void TestFhHtmlPanoramaSkin::skinTranslations()
{
    // Writes a catalogue template (.pot) with an empty translation and one language file (.po)
    // beside it. A failing QVERIFY in a lambda leaves the lambda and not the test, so the failure
    // is recorded while the test runs on.
    auto writeCatalogues = [](const QString &folder, const QString &base, const QString &language,
                              const QString &translation) {
        QDir().mkpath(folder);
        QFile pot(folder + QLatin1Char('/') + base + QStringLiteral(".pot"));
        QVERIFY(pot.open(QIODevice::WriteOnly));
        pot.write("msgid \"Entrance\"\nmsgstr \"\"\n");
        QFile po(folder + QLatin1Char('/') + language + QStringLiteral(".po"));
        QVERIFY(po.open(QIODevice::WriteOnly));
        po.write(QStringLiteral("msgid \"Entrance\"\nmsgstr \"%1\"\n").arg(translation).toUtf8());
    };
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Text, QStringLiteral("label"));
    saveSkin(skin, QStringLiteral("main.fhsk"));
    // The catalogues of "main.fhsk" lie in the folder "main_translations" next to it. In the .po
    // file the inner double quotes are escaped, so the text that is read is l'entrée "A", with
    // both an apostrophe and double quotes in it.
    writeCatalogues(m_skins + QStringLiteral("/main_translations"), QStringLiteral("main"), QStringLiteral("fr"),
                    QStringLiteral("l'entrée \\\"A\\\""));
    const SkinSPtr vr = newSkin();
    saveSkin(vr, m_skins + QStringLiteral("_vr/vrmain.fhsk"));
    // The translation holds an apostrophe followed by a closing bracket and more script text. If
    // the apostrophe were written as it is, it would end the string in the VR script and the rest
    // would become code.
    writeCatalogues(m_skins + QStringLiteral("_vr/vrmain_translations"), QStringLiteral("vrmain"), QStringLiteral("it"),
                    QStringLiteral("l'ingresso'); window.hacked = 1; ('"));
    HtmlRun run;
    openTour(run, QStringLiteral("main"),
             QStringLiteral("<vrskinfile>vrmain</vrskinfile><webvr><enabled>1</enabled></webvr>"),
             QStringLiteral("<projectsettings><language>en</language></projectsettings>"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());

    // Expected for the main skin: one language, so each message has an array of one entry. The
    // double quotes of the translation are escaped again, this time for JSON.
    const QString skinJson = QStringLiteral("{\"languages\":[\"fr\"],\"projectLanguage\":\"en\","
                                            "\"translations\":{\"Entrance\":[\"l'entrée \\\"A\\\"\"]}}");
    // The VR skin is handled after the main one, and its language list holds both: fr at index 0,
    // it at index 1. Each message array follows that list, so "Entrance" has an empty first entry,
    // as the VR skin has no French catalogue, and the Italian text comes second.
    const QString vrJson = QStringLiteral("{\"languages\":[\"fr\",\"it\"],\"projectLanguage\":\"en\","
                                          "\"translations\":{\"Entrance\":[\"\",\"l'ingresso'); window.hacked = 1; ('\"]}}");
    QFile script(run.out(QStringLiteral("skin.js")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // In skin.js the JSON stands directly as an object literal, so its quotes need no further
    // escaping. The VR script checked next passes the same kind of JSON as a quoted string, which
    // has to go through escapeJavaScript.
    QVERIFY(QString::fromUtf8(script.readAll()).contains(QStringLiteral("\tplayer.addTranslations(") + skinJson + QLatin1Char(')')));
    QFile vrScript(run.out(QStringLiteral("skin_vr.js")));
    QVERIFY(vrScript.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(vrScript.readAll())
                .contains(QStringLiteral("\tplayer.addTranslations('") + escapeJavaScript(vrJson) + QStringLiteral("')")));

    // The text comparisons above have been made by now, so without node just the syntax check of
    // the two scripts is skipped.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        QSKIP("node is not installed");
    for (const QString &file : {QStringLiteral("skin.js"), QStringLiteral("skin_vr.js")}) {
        QProcess check;
        check.start(node, {QStringLiteral("--check"), run.out(file)});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    }
}

// Uses an empty main skin and a VR skin with two videos and a poster. The copies of the VR skin's
// media must end up in media_vr, and the script must use the same folder, or the player would ask
// for files that are not there.
void TestFhHtmlPanoramaSkin::vrSkinVideosToMediaVr()
{
    const SkinSPtr skin = newSkin();
    saveSkin(skin, QStringLiteral("flat.fhsk"));
    QTemporaryDir sources;
    QVERIFY(sources.isValid());
    // Creates the source file with its own name as content, since nothing here decodes the videos.
    // They just have to exist, as a missing source is reported as an error.
    const auto source = [&](const QString &name) {
        const QString path = sources.filePath(QStringLiteral("videos/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(name.toUtf8());
        return path;
    };
    const SkinSPtr vr = newSkin();
    auto video = add<SkinElementVideo>(vr->root, SkinKind::Video, QStringLiteral("intro"));
    // An apostrophe in a file name shows the two spellings needed: the copy keeps "o'clock.mp4",
    // while the script asks for "o%27clock.mp4", so the name cannot end the quoted string it
    // stands in.
    video->fileOrUrl = source(QStringLiteral("o'clock.mp4"));
    video->posterFile = source(QStringLiteral("intro.jpg"));
    auto streamed = add<SkinElementVideo>(vr->root, SkinKind::Video, QStringLiteral("web"));
    // A video of this type is not copied even though its fileOrUrl happens to name an existing
    // file, which is why stream.mp4 must be absent from media_vr below.
    streamed->videoType = 1;
    streamed->fileOrUrl = source(QStringLiteral("stream.mp4"));
    saveSkin(vr, m_skins + QStringLiteral("_vr/vrvideo.fhsk"));
    HtmlRun run;
    openTour(run, QStringLiteral("flat"), QStringLiteral("<vrskinfile>vrvideo</vrskinfile><webvr><enabled>1</enabled></webvr>"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    // The VR skin's local files go where its script asks for them.
    QVERIFY(QFile::exists(run.out(QStringLiteral("media_vr/o'clock.mp4"))));
    QVERIFY(QFile::exists(run.out(QStringLiteral("media_vr/intro.jpg"))));
    QVERIFY(!QFile::exists(run.out(QStringLiteral("media_vr/stream.mp4"))));
    QFile script(run.out(QStringLiteral("skin_vr.js")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QByteArray text = script.readAll();
    QVERIFY(text.contains("me._intro.userData.fhInitMedia('media_vr/o%27clock.mp4');"));
    QVERIFY(text.contains("setAttribute('poster', 'media_vr/intro.jpg');"));
}

// Saves one skin to disk and names it in the output settings, then appends another document to the
// writer before write(). The document in the list takes the place of the file, which lets a skin
// that is open and not yet saved be used. The list still has one entry afterwards, so the file's
// skin was not added as a second one.
void TestFhHtmlPanoramaSkin::handedInSkinWins()
{
    const SkinSPtr onDisk = newSkin();
    add(onDisk->root, SkinKind::Rectangle, QStringLiteral("fromdisk"));
    saveSkin(onDisk, QStringLiteral("disk.fhsk"));
    const SkinSPtr open = newSkin();
    add(open->root, SkinKind::Rectangle, QStringLiteral("fromeditor"));
    HtmlRun run;
    openTour(run, QStringLiteral("disk"));
    run.writer->skinDocuments.append(open);
    QCOMPARE(run.write(), 0);
    QFile script(run.out(QStringLiteral("skin.js")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QByteArray text = script.readAll();
    QVERIFY(text.contains("fromeditor"));
    QVERIFY(!text.contains("fromdisk"));
    QCOMPARE(run.writer->skinDocuments.size(), 1);
}

// A skin document handed in with a name prefix: its element code and its
// copied files name the same folder.
void TestFhHtmlPanoramaSkin::prefixedSkinMediaWhereItsCodeLooks()
{
    QTemporaryDir sources;
    QVERIFY(sources.isValid());
    const auto source = [&](const QString &name) {
        QFile f(sources.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(name.toUtf8());
        return f.fileName();
    };
    const SkinSPtr skin = newSkin();
    auto video = add<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("intro"));
    video->fileOrUrl = source(QStringLiteral("intro.mp4"));
    video->posterFile = source(QStringLiteral("intro.jpg"));
    auto pdf = add<SkinElementPdf>(skin->root, SkinKind::Pdf, QStringLiteral("doc"));
    pdf->pdfFile = source(QStringLiteral("plan.pdf"));
    HtmlRun run;
    // No skin of this name is saved. The empty error list further down shows that the setting is
    // not looked up once a document has been handed in.
    openTour(run, QStringLiteral("none"));
    run.writer->skinDocuments.append(skin);
    // Keyed by the document's plain pointer, so this has to be the same object that was appended
    // to skinDocuments. It is set before write(), because both the script and the copying depend
    // on it.
    run.writer->skinPrefixes.insert(skin.data(), QStringLiteral("kiosk"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    QFile script(run.out(QStringLiteral("skin.js")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QByteArray text = script.readAll();
    for (const char *name : {"intro.mp4", "intro.jpg", "plan.pdf"}) {
        const QByteArray path = QByteArray("media_kiosk/") + name;
        QVERIFY2(text.contains("'" + path + "'"), path.constData());
        QVERIFY2(QFile::exists(run.out(QString::fromLatin1(path))), path.constData());
    }
    // Catches a path written without the prefix, which the searches for the right paths above
    // would not show.
    QVERIFY(!text.contains("'media/"));
}

// A skin media name left with a placeholder that only the player fills in
// is no file to copy, while a plain name that exists nowhere is reported.
void TestFhHtmlPanoramaSkin::skinMediaNamesExpandedFirst()
{
    QTemporaryDir sources;
    QVERIFY(sources.isValid());
    const SkinSPtr skin = newSkin();
    auto template_ = add<SkinElementVideo>(skin->root, SkinKind::Video, QStringLiteral("linked"));
    template_->fileOrUrl = QStringLiteral("$hu");
    auto pdf = add<SkinElementPdf>(skin->root, SkinKind::Pdf, QStringLiteral("doc"));
    const QString gone = sources.filePath(QStringLiteral("gone.pdf"));
    pdf->pdfFile = gone;
    HtmlRun run;
    openTour(run, QStringLiteral("none"));
    run.writer->skinDocuments.append(skin);
    // The result is 0 although a source file is missing. A skin medium that cannot be found is
    // reported and the output is still written, unlike a skin that cannot be read.
    QCOMPARE(run.write(), 0);
    QVERIFY(!QFileInfo::exists(run.out(QStringLiteral("media/$hu"))));
    QCOMPARE(run.writer->errors(), QStringList{QStringLiteral("Source file '%1' not found").arg(gone)});
}

// Both generated scripts must be in the writer's file registry as well as on disk, because the
// registry is what lists the files of an output. The paths in it are full paths, hence run.out().
void TestFhHtmlPanoramaSkin::skinScriptsListed()
{
    const SkinSPtr skin = newSkin();
    add(skin->root, SkinKind::Text, QStringLiteral("label"));
    saveSkin(skin, QStringLiteral("main.fhsk"));
    const SkinSPtr vr = newSkin();
    saveSkin(vr, m_skins + QStringLiteral("_vr/vrmain.fhsk"));
    HtmlRun run;
    openTour(run, QStringLiteral("main"), QStringLiteral("<vrskinfile>vrmain</vrskinfile><webvr><enabled>1</enabled></webvr>"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    const QStringList all = run.writer->fileRegistry().allFiles();
    QVERIFY2(all.contains(run.out(QStringLiteral("skin.js"))), qPrintable(all.join(u'\n')));
    QVERIFY2(all.contains(run.out(QStringLiteral("skin_vr.js"))), qPrintable(all.join(u'\n')));
}

// Builds a skin with an exposed colour and lets the output settings replace it. The match goes by
// name: the value's id "Accent" finds the colour's title, and its sub-colour names the element
// "box" and the property to change.
void TestFhHtmlPanoramaSkin::skinColorsAndXml()
{
    const SkinSPtr skin = newSkin();
    auto box = add<SkinElementRectangle>(skin->root, SkinKind::Rectangle, QStringLiteral("box"));
    box->backgroundColor = QColor(10, 20, 30);
    auto *exposed = new SkinExternalizedColor;
    exposed->title = QStringLiteral("Accent");
    auto *sub = new SkinExternalizedSubColor;
    sub->color = QColor(10, 20, 30);
    sub->colorCategory = 1; // background
    sub->skinElements = {QStringLiteral("box")};
    exposed->subColors.append(sub);
    skin->externalizedColors.append(exposed);
    const QString file = saveSkin(skin, QStringLiteral("colours.fhsk"));
    HtmlRun run;
    // The colour travels as a decimal number made from alpha, red, green and blue, one byte each.
    // 0xff00c000 is written as 4278239232 and means opaque with red 0, green 0xc0 and blue 0, so
    // the rectangle must become QColor(0, 192, 0).
    openTour(run, QStringLiteral("colours"),
             QStringLiteral("<skinExportXml>1</skinExportXml>"
                            "<skincolorsconfiguration><value id=\"Accent\">%1</value></skincolorsconfiguration>")
                 .arg(0xff00c000u));
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    // value(0) gives a null pointer for an empty list, so a run that loaded no skin fails at the
    // check below and does not crash. The same holds for the children and the cast after it.
    const QSharedPointer<Skin> used = run.writer->skinDocuments.value(0);
    QVERIFY(used);
    const auto written = used->root->children.value(0).dynamicCast<SkinElementRectangle>();
    QVERIFY(written);
    QCOMPARE(written->backgroundColor, QColor(0, 192, 0));
    // The file on disk keeps its colours.
    QSharedPointer<SkinModel2> again(new SkinModel2(QSharedPointer<FhProject>()));
    again->resetSkin(again);
    QCOMPARE(again->load(file, false), 0);
    QCOMPARE(again->root->children.value(0).dynamicCast<SkinElementRectangle>()->backgroundColor, QColor(10, 20, 30));
    // The exported document is the changed one.
    QFile xml(run.out(QStringLiteral("skin.xml")));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(xml.readAll()));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("skin"));
}

// ---- libraries and template variables -----------------------------------

void TestFhHtmlPanoramaSkin::libraries_data()
{
    QTest::addColumn<QString>("skinKind");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QStringList>("flags"); // google, clusterer, leaflet
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QStringList>("sheets");

    const QString web = mapsXml(webMap(QStringLiteral("w1"), QStringLiteral("googlemap")));
    QTest::newRow("google-web-map-with-clustering")
        << "google-clustered" << web << QStringList{"1", "1", "0"}
        << QStringList{"3rdparty/google_markerclusterer/lib.js"}
        << QStringList{"images/_fhMapPin.png", "3rdparty/leaflet"}
        << QStringList{QLatin1String(FhHtmlTexts::googleMapsLoader), "3rdparty/google_markerclusterer/markerclusterer.js"}
        << QStringList{};
    // The project has no map entries at all here. The map element is a floor plan with a fixed id
    // and not one of the "first" ids, so it stays in use and still needs its pin picture. A simple
    // plan is shown without Leaflet.
    QTest::newRow("simple-floor-plan-gets-pin-not-leaflet")
        << "simple-floorplan" << QString() << QStringList{"0", "0", "0"} << QStringList{"images/_fhMapPin.png"}
        << QStringList{"3rdparty/leaflet"} << QStringList{} << QStringList{};
    QTest::newRow("tiled-floor-plan-gets-leaflet-and-pin")
        << "tiled-floorplan" << QString() << QStringList{"0", "0", "1"}
        << QStringList{"images/_fhMapPin.png", "3rdparty/leaflet/lib.js"} << QStringList{"3rdparty/leaflet_markercluster"}
        << QStringList{"3rdparty/leaflet/leaflet.js"} << QStringList{"3rdparty/leaflet/leaflet.css"};
    // The element asks for "_firstmap" with the automatic api. The project's first web map uses
    // openstreetmap, so the element resolves to w1 and Leaflet, and its clustering asks for the
    // Leaflet cluster library and not for Google's.
    QTest::newRow("leaflet-with-clustering")
        << "leaflet-clustered" << mapsXml(webMap(QStringLiteral("w1"), QStringLiteral("openstreetmap")))
        << QStringList{"0", "0", "1"} << QStringList{"3rdparty/leaflet/lib.js", "3rdparty/leaflet_markercluster/lib.js"}
        << QStringList{"3rdparty/google_markerclusterer"}
        << QStringList{"3rdparty/leaflet/leaflet.js", "3rdparty/leaflet_markercluster/leaflet.markercluster.js"}
        << QStringList{"3rdparty/leaflet/leaflet.css", "3rdparty/leaflet_markercluster/MarkerCluster.css",
                       "3rdparty/leaflet_markercluster/MarkerCluster.Default.css"};
    // Without a web map in the project "_firstmap" resolves to no map. The element has the Google
    // api, clustering and a key of its own, and still none of them may leave a trace: all flags
    // are 0 and there is no 3rdparty folder.
    QTest::newRow("map-resolved-to-none-contributes-nothing")
        << "first-map" << QString() << QStringList{"0", "0", "0"} << QStringList{}
        << QStringList{"images/_fhMapPin.png", "3rdparty"} << QStringList{} << QStringList{};
    QTest::newRow("pdf-in-hidden-container-still-counts")
        << "hidden-pdf" << QString() << QStringList{"0", "0", "0"}
        << QStringList{"3rdparty/pdfjs/lib.js", "3rdparty/pdfjs/web/viewer.html"} << QStringList{"3rdparty/lottie"}
        << QStringList{} << QStringList{};
    QTest::newRow("lottie-and-code-element-files")
        << "lottie-code" << QString() << QStringList{"0", "0", "0"} << QStringList{"3rdparty/lottie/lib.js"}
        << QStringList{"3rdparty/pdfjs"}
        // Both code elements name the script; the page loads it once.
        << QStringList{"https://example.org/a.js", "3rdparty/lottie/lottie.min.js"}
        << QStringList{"https://example.org/a.css"};
}

// Builds the skin for the row, hands it to the writer and compares the template variables, the
// copied files and the page's script and style lists. The map rows depend on the project's maps in
// master, because the writer resolves the map elements before it decides which libraries they
// need.
void TestFhHtmlPanoramaSkin::libraries()
{
    QFETCH(QString, skinKind);
    QFETCH(QString, master);
    QFETCH(QStringList, flags);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QStringList, scripts);
    QFETCH(QStringList, sheets);

    const SkinSPtr skin = newSkin();
    if (skinKind == QLatin1String("google-clustered")) {
        addMap(skin, QStringLiteral("w1"), false, 0, true, true);
    } else if (skinKind == QLatin1String("simple-floorplan")) {
        addMap(skin, QStringLiteral("f1"), true, 99, true);
    } else if (skinKind == QLatin1String("tiled-floorplan")) {
        addMap(skin, QStringLiteral("f1"), true, 99, false);
    } else if (skinKind == QLatin1String("leaflet-clustered")) {
        addMap(skin, QStringLiteral("_firstmap"), false, 99, true, true);
    } else if (skinKind == QLatin1String("first-map")) {
        addMap(skin, QStringLiteral("_firstmap"), false, 0, true, true)->apiKey = QStringLiteral("KEY");
    } else if (skinKind == QLatin1String("hidden-pdf")) {
        // The PDF element sits in a container that is not visible at the start. A skin can show it
        // later, so the walk that collects the libraries must not stop at hidden elements.
        auto box = add(skin->root, SkinKind::Container, QStringLiteral("box"));
        box->visible = false;
        add(box, SkinKind::Pdf, QStringLiteral("doc"));
    } else {
        add(skin->root, SkinKind::Lottie, QStringLiteral("anim"));
        for (const QString &id : {QStringLiteral("code1"), QStringLiteral("code2")}) {
            auto code = add<SkinElementCode>(skin->root, SkinKind::Code, id);
            auto *js = new SkinExternalFile;
            js->url = QStringLiteral("https://example.org/a.js");
            code->codeExternalFiles.append(js);
            // The first code element also has a style sheet, marked by file type 1. The script is
            // given to both elements, so a list without duplicates holds it once.
            if (id == QLatin1String("code1")) {
                auto *css = new SkinExternalFile;
                css->fileType = 1;
                css->url = QStringLiteral("https://example.org/a.css");
                code->codeExternalFiles.append(css);
            }
        }
    }
    HtmlRun run;
    openTour(run, QString(), QString(), master);
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());

    // The variables are compared as text, "1" or "0", in the order Google maps, Google clusterer,
    // Leaflet. They must be set to "0" when a library is not needed, since a variable that is
    // missing would give an empty string here.
    QCOMPARE(run.variables.value(QStringLiteral("_fh_google_maps_api")).toString(), flags.at(0));
    QCOMPARE(run.variables.value(QStringLiteral("_fh_google_maps_markerclusterer_api")).toString(), flags.at(1));
    QCOMPARE(run.variables.value(QStringLiteral("_fh_leafjs_api")).toString(), flags.at(2));
    // No row may set a Google key. The one element with a key is the map that resolves to none,
    // and the project's maps carry no key either.
    QVERIFY(!run.variables.contains(QStringLiteral("_fh_google_maps_api_key")));
    for (const QString &file : present)
        QVERIFY2(QFile::exists(run.out(file)), qPrintable(file));
    for (const QString &file : absent)
        QVERIFY2(!QFile::exists(run.out(file)), qPrintable(file));
    QStringList js = run.writer->externalJs;
    // The player's own script is on the page whatever the skin holds, so it is taken out before
    // the list is compared with the scripts that the skin asked for.
    js.removeAll(QStringLiteral("halvora_player.js"));
    QCOMPARE(js, scripts);
    QCOMPARE(run.writer->externalCss, sheets);
    // Library files are registered under their own category.
    const QStringList libraryFiles = run.writer->fileRegistry().files(QStringLiteral("3rdparty"));
    for (const QString &file : present) {
        if (file.startsWith(QLatin1String("3rdparty/")))
            QVERIFY2(libraryFiles.contains(run.out(file)), qPrintable(file));
    }
}

// Removes the leaflet folder that init has just made and then uses a tiled plan, which needs it.
// The message must name the library and the folder that was searched, the latter with the
// platform's separators. The run still returns 0.
void TestFhHtmlPanoramaSkin::missingLibraryReported()
{
    QDir(m_templates + QStringLiteral("/3rdparty/leaflet")).removeRecursively();
    const SkinSPtr skin = newSkin();
    addMap(skin, QStringLiteral("f1"), true, 1, false);
    HtmlRun run;
    openTour(run, QString());
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(),
             QStringList{QStringLiteral("Script library 'leaflet' is missing from '%1'")
                             .arg(QDir::toNativeSeparators(m_templates + QStringLiteral("/3rdparty")))});
    // The rest of the skin's content is still written.
    QVERIFY(QFile::exists(run.out(QStringLiteral("skin.js"))));
    QVERIFY(QFile::exists(run.out(QStringLiteral("images/_fhMapPin.png"))));
}

// Runs the same skin twice. First both the project and the map element have a key, and the
// project's key wins in the variable and in the address of the maps loader. Then neither has one:
// the loader is used without a key and the key variable is not set at all.
void TestFhHtmlPanoramaSkin::apiKeys()
{
    const SkinSPtr skin = newSkin();
    addMap(skin, QStringLiteral("w1"), false, 0)->apiKey = QStringLiteral("ELEMENT");
    const QString maps = webMap(QStringLiteral("w1"), QStringLiteral("googlemap"));
    {
        HtmlRun run;
        openTour(run, QString(), QString(), mapsXml(maps, QStringLiteral("PROJECT")));
        run.writer->skinDocuments.append(skin);
        QCOMPARE(run.write(), 0);
        QCOMPARE(run.variables.value(QStringLiteral("_fh_google_maps_api_key")).toString(), QStringLiteral("PROJECT"));
        QVERIFY(run.writer->externalJs.contains(QLatin1String(FhHtmlTexts::googleMapsLoader) + QStringLiteral("PROJECT")));
    }
    // The skin object is used again for the second run, so the key of its map element has to be
    // removed first. The map is the root's first child because addMap put nothing else there.
    skin->root->children.first().dynamicCast<SkinElementMap>()->apiKey.clear();
    HtmlRun run;
    openTour(run, QString(), QString(), mapsXml(maps));
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.variables.value(QStringLiteral("_fh_google_maps_api")).toString(), QStringLiteral("1"));
    QVERIFY(!run.variables.contains(QStringLiteral("_fh_google_maps_api_key")));
    QVERIFY(run.writer->externalJs.contains(QLatin1String(FhHtmlTexts::googleMapsLoader)));
}

// The rows follow one rule: an api of 99 on a web map is replaced by the kind its entry calls for,
// 0 for Google's providers and 1 for the rest. Floor plans keep 99. The "first" ids are replaced
// by the id of the first entry of the fitting type, or by "_none" when there is no such entry.
void TestFhHtmlPanoramaSkin::mapElementsResolved_data()
{
    QTest::addColumn<QString>("maps");
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<bool>("floorplan");
    QTest::addColumn<int>("api");
    QTest::addColumn<QString>("resolvedId");
    QTest::addColumn<int>("resolvedApi");
    const QString both = webMap(QStringLiteral("w1"), QStringLiteral("googlecustomstyle"))
        + webMap(QStringLiteral("w2"), QStringLiteral("openstreetmap")) + floorplan(QStringLiteral("f1"), QStringLiteral("x.png"));
    QTest::newRow("automatic-google-custom-style-is-google") << both << "w1" << false << 99 << "w1" << 0;
    QTest::newRow("automatic-openstreetmap-is-leaflet") << both << "w2" << false << 99 << "w2" << 1;
    // The id is kept although no entry has it, and the element falls to Leaflet. Just the "first"
    // ids can turn into "_none".
    QTest::newRow("automatic-unknown-id-is-leaflet") << both << "nothere" << false << 99 << "nothere" << 1;
    QTest::newRow("first-map-takes-first-web-entry") << both << "_firstmap" << false << 99 << "w1" << 0;
    QTest::newRow("first-floor-plan-with-only-web-maps-is-none")
        << webMap(QStringLiteral("w1"), QStringLiteral("googlemap")) << "_firstfloorplan" << true << 99 << "_none" << 99;
    QTest::newRow("floor-plan-keeps-automatic") << both << "_firstfloorplan" << true << 99 << "f1" << 99;
    // The entry w1 is a Google map, but the element asks for Leaflet outright, and that choice
    // stands.
    QTest::newRow("explicit-api-kept") << both << "w1" << false << 1 << "w1" << 1;
}

// Calls resolveMapElements directly, without writing an output. The map element lies in a
// container, so the test also covers the walk down the element tree. The method changes the
// elements in place, which is why the results are read from the same pointer.
void TestFhHtmlPanoramaSkin::mapElementsResolved()
{
    QFETCH(QString, maps);
    QFETCH(QString, mapId);
    QFETCH(bool, floorplan);
    QFETCH(int, api);
    QFETCH(QString, resolvedId);
    QFETCH(int, resolvedApi);
    const SkinSPtr skin = newSkin();
    auto container = add(skin->root, SkinKind::Container, QStringLiteral("box"));
    const SkinElementSPtr map = SkinElement::create(SkinKind::Map, skin);
    container->appendChild(map);
    // A plain pointer to the object that map and the container share. It stays valid because both
    // hold it to the end of the test.
    auto *m = static_cast<SkinElementMap *>(map.data());
    m->mapId = mapId;
    m->isFloorplan = floorplan;
    m->mapApi = api;
    HtmlRun run;
    openTour(run, QString(), QString(), mapsXml(maps));
    run.writer->resolveMapElements(skin);
    QCOMPARE(m->mapId, resolvedId);
    QCOMPARE(m->mapApi, resolvedApi);
}

// A missing mapprovider element and an empty one are different cases: the first gives 1, as
// "googlemap" does, the second gives 0, as an unknown text does. The comparison is case sensitive,
// so "GoogleMap" counts as unknown as well.
void TestFhHtmlPanoramaSkin::mapProviderCodes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("code");
    const QString item = QStringLiteral("<floorplan><type>web</type><mapprovider>%1</mapprovider></floorplan>");
    QTest::newRow("missing-key-is-google") << "<floorplan><type>web</type></floorplan>" << 1;
    QTest::newRow("googlemap") << item.arg(QStringLiteral("googlemap")) << 1;
    QTest::newRow("other-case-is-default") << item.arg(QStringLiteral("GoogleMap")) << 0;
    QTest::newRow("openstreetmap") << item.arg(QStringLiteral("openstreetmap")) << 2;
    QTest::newRow("mapquest") << item.arg(QStringLiteral("mapquest")) << 3;
    QTest::newRow("arcgis") << item.arg(QStringLiteral("arcgis")) << 4;
    QTest::newRow("mapbox") << item.arg(QStringLiteral("mapbox")) << 5;
    QTest::newRow("googlecustomstyle") << item.arg(QStringLiteral("googlecustomstyle")) << 6;
    QTest::newRow("custom") << item.arg(QStringLiteral("custom")) << 99;
    QTest::newRow("unknown-text") << item.arg(QStringLiteral("bing")) << 0;
    QTest::newRow("empty-text") << item.arg(QString()) << 0;
}

void TestFhHtmlPanoramaSkin::mapProviderCodes()
{
    QFETCH(QString, entry);
    QFETCH(int, code);
    QDomDocument document;
    QVERIFY(document.setContent(entry));
    // The item is made from the entry's own element, without a project around it, so the code
    // depends on that element's text alone.
    HlvConfigPanoramaFloorplanItem item(document.documentElement());
    QCOMPARE(mapProviderOf(item), code);
}

// ---- floor-plan images ----------------------------------------------------

void TestFhHtmlPanoramaSkin::simpleFloorplanLevels_data()
{
    QTest::addColumn<QSize>("plan");
    QTest::addColumn<QList<QSize>>("levels"); // level 1 first
    QTest::newRow("3000x2000-three-levels") << QSize(3000, 2000) << QList<QSize>{{750, 500}, {1500, 1000}, {3000, 2000}};
    QTest::newRow("1000x800-one-level-full-size") << QSize(1000, 800) << QList<QSize>{{1000, 800}};
    // The halving keeps the odd pixel, as the count of the levels does.
    QTest::newRow("1001-wide-two-levels") << QSize(1001, 10) << QList<QSize>{{501, 5}, {1001, 10}};
    QTest::newRow("2001-wide-three-levels") << QSize(2001, 1001) << QList<QSize>{{501, 251}, {1001, 501}, {2001, 1001}};
    // Every level the map element's script counts is written, a one-pixel
    // side staying one pixel.
    QTest::newRow("3000x1-three-levels-one-pixel-high") << QSize(3000, 1) << QList<QSize>{{750, 1}, {1500, 1}, {3000, 1}};
}

// Checks the same list of sizes in three places: the pictures in images/maptiles, the table in
// skin.js from which the page picks a level, and the map element in the player configuration. If
// they differed, the page would ask for a picture that was not written or scale it wrongly.
void TestFhHtmlPanoramaSkin::simpleFloorplanLevels()
{
    QFETCH(QSize, plan);
    QFETCH(QList<QSize>, levels);
    HtmlRun run;
    QImage image(plan, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    const QString file = run.makeImage(QStringLiteral("plan.png"), image);
    const SkinSPtr skin = newSkin();
    addMap(skin, QStringLiteral("_firstfloorplan"), true, 99, true);
    // Output format 1 makes PNG files here, so the names to look for end in .png. The map element
    // asks for "_firstfloorplan", which resolves to the id "fp", and that id starts the file
    // names.
    openTour(run, QString(), QString(), mapsXml(floorplan(QStringLiteral("fp"), file, QStringLiteral("<floorplanoutputformat>1</floorplanoutputformat>"))));
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    // The number in the file name starts at 1 for the smallest picture, while the list starts at
    // 0. With three levels the files are fp_1 to fp_3, and the check after the loop makes sure
    // that there is no fp_4.
    for (int k = 1; k <= int(levels.size()); ++k)
        QCOMPARE(imageSize(run.out(QStringLiteral("images/maptiles/fp_%1.png").arg(k))), levels.at(k - 1));
    QVERIFY(!QFile::exists(run.out(QStringLiteral("images/maptiles/fp_%1.png").arg(levels.size() + 1))));
    // The page chooses among exactly the pictures written, by their sizes.
    QFile script(run.out(QStringLiteral("skin.js")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The dot does not match a line break here, so the table has to stand on one line. The greedy
    // match runs to the last closing brace before the bracket and semicolon.
    const QRegularExpressionMatch table =
        QRegularExpression(QStringLiteral("var levelSizes = (\\{.*\\});")).match(QString::fromUtf8(script.readAll()));
    QVERIFY2(table.hasMatch(), "no level table in skin.js");
    // The table is JavaScript with single quotes, which JSON does not allow. Swapping them for
    // double quotes is enough to parse it, as it holds an id and numbers. Each size is an array of
    // width and height.
    const QJsonArray sizes = QJsonDocument::fromJson(table.captured(1).replace(QLatin1Char('\''), QLatin1Char('"')).toUtf8())
                                 .object().value(QStringLiteral("fp")).toArray();
    QList<QSize> asked;
    for (const QJsonValue &size : sizes)
        asked.append(QSize(size.toArray().at(0).toInt(), size.toArray().at(1).toInt()));
    QCOMPARE(asked, levels);
    // The measured size goes into the player configuration's map element.
    const QDomElement map = find(run.root(), QStringLiteral("map"));
    QCOMPARE(map.attribute(QStringLiteral("width")), QString::number(plan.width()));
    QCOMPARE(map.attribute(QStringLiteral("height")), QString::number(plan.height()));
}

// Builds a plan three times: fresh, unchanged and with another JPEG quality. At 1500 pixels wide
// it has two levels, and both must be left alone in the second build and both replaced in the
// third.
void TestFhHtmlPanoramaSkin::simpleFloorplanRebuilds()
{
    HtmlRun run;
    QImage image(QSize(1500, 900), QImage::Format_RGB32);
    image.fill(QColor(20, 100, 150));
    const QString file = run.makeImage(QStringLiteral("plan.png"), image);
    // The source is dated 400 days back and the written levels 60 days back. The levels are then
    // newer than their source, so they count as up to date, and at the same time old enough for a
    // rewrite to show.
    setOld(file);
    const SkinSPtr skin = newSkin();
    addMap(skin, QStringLiteral("fp"), true, 99, true);
    const QString maps = mapsXml(floorplan(QStringLiteral("fp"), file, QStringLiteral("<floorplanoutputquality>80</floorplanoutputquality>")));
    openTour(run, QString(), QString(), maps);
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    const QStringList names{QStringLiteral("images/maptiles/fp_1.jpg"), QStringLiteral("images/maptiles/fp_2.jpg")};
    for (const QString &name : names) {
        QVERIFY(QFile::exists(run.out(name)));
        setOld(run.out(name), 60);
    }
    const QMap<QString, QDateTime> before = modificationTimes(run.outputFolder() + QStringLiteral("/images/maptiles"));

    // Unchanged: nothing is rewritten, every level is registered again.
    run.newWriter();
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    QCOMPARE(modificationTimes(run.outputFolder() + QStringLiteral("/images/maptiles")), before);
    // Skipped pictures must still be registered, here under the empty category, or the list of the
    // output's files would lose them after a second build.
    const QStringList registered = run.writer->fileRegistry().files(QString());
    for (const QString &name : names)
        QVERIFY2(registered.contains(run.out(name)), qPrintable(name));

    // Another JPEG quality rebuilds the whole set.
    openTour(run, QString(), QString(), QString(maps).replace(QStringLiteral(">80<"), QStringLiteral(">60<")));
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    const QMap<QString, QDateTime> after = modificationTimes(run.outputFolder() + QStringLiteral("/images/maptiles"));
    for (const QString &name : QStringList{QStringLiteral("fp_1.jpg"), QStringLiteral("fp_2.jpg")})
        QVERIFY2(after.value(name) != before.value(name), qPrintable(name));
}

// A floor plan laid over a web map is written as one picture and not as levels or tiles. Its
// longer side is limited to 5000 pixels, so 8000x4000 becomes 5000x2500. The file name is cut at
// the first dot, which turns "big.plan.png" into "big.png".
void TestFhHtmlPanoramaSkin::overlayImage()
{
    HtmlRun run;
    QImage image(QSize(8000, 4000), QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    const QString file = run.makeImage(QStringLiteral("big.plan.png"), image);
    const SkinSPtr skin = newSkin();
    // The element shows the web map w1 and names the plan by its id "ov". The overlay has an entry
    // of its own in the project's maps, with the position it needs on the map.
    addMap(skin, QStringLiteral("w1"), false, 1)->floorplanOverlay = QStringLiteral("ov");
    openTour(run, QString(), QString(),
             mapsXml(webMap(QStringLiteral("w1"), QStringLiteral("openstreetmap"))
                     + floorplan(QStringLiteral("ov"), file,
                                 QStringLiteral("<floorplanlatitude>47.1</floorplanlatitude><floorplanlongitude>8.5</floorplanlongitude>"
                                                "<floorplannorth>0</floorplannorth><floorplanoutputformat>1</floorplanoutputformat>"))));
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    const QString target = run.out(QStringLiteral("images/big.png"));
    QCOMPARE(imageSize(target), QSize(5000, 2500));
    QVERIFY(run.writer->fileRegistry().files(QString()).contains(target));
}

// A plan that is not simple is cut into tiles below images/maptiles in a folder named after its
// id. The tiles are registered under a category that also ends in the id, "tiles_map_fp". No
// output format is set, so the tiles are JPEG files. The Leaflet copy must be there too, as it is
// what shows the tiles.
void TestFhHtmlPanoramaSkin::tiledFloorplan()
{
    HtmlRun run;
    QImage image(QSize(600, 400), QImage::Format_RGB32);
    image.fill(QColor(0, 120, 0));
    const QString file = run.makeImage(QStringLiteral("plan.png"), image);
    const SkinSPtr skin = newSkin();
    addMap(skin, QStringLiteral("fp"), true, 99, false);
    openTour(run, QString(), QString(), mapsXml(floorplan(QStringLiteral("fp"), file)));
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    const QStringList tiles = run.writer->fileRegistry().files(QStringLiteral("tiles_map_fp"));
    QVERIFY(!tiles.isEmpty());
    for (const QString &tile : tiles) {
        QVERIFY2(tile.startsWith(run.out(QStringLiteral("images/maptiles/fp/"))), qPrintable(tile));
        QVERIFY2(tile.endsWith(QLatin1String(".jpg")), qPrintable(tile));
        QVERIFY2(QFile::exists(tile), qPrintable(tile));
    }
    QVERIFY(QFile::exists(run.out(QStringLiteral("3rdparty/leaflet/lib.js"))));
}

void TestFhHtmlPanoramaSkin::tiledFloorplanPageAsksForWrittenTiles_data()
{
    QTest::addColumn<QSize>("size");
    // Levels that are no power of two wide, and odd widths whose halvings
    // drop a pixel, beside one that halves evenly.
    QTest::newRow("600x400") << QSize(600, 400);
    QTest::newRow("513-wide") << QSize(513, 300);
    QTest::newRow("1025-wide") << QSize(1025, 300);
    QTest::newRow("2049-wide") << QSize(2049, 300);
    QTest::newRow("tall-400x600") << QSize(400, 600);
    QTest::newRow("power-of-two-1024x512") << QSize(1024, 512);
}

// The map script's own test of a tile, run with node on every tile of each
// zoom around the plan, asks for exactly the tiles the writer wrote.
void TestFhHtmlPanoramaSkin::tiledFloorplanPageAsksForWrittenTiles()
{
    QFETCH(QSize, size);
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QVERIFY2(!node.isEmpty(), "node is not installed");
    HtmlRun run;
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 120, 0));
    const QString file = run.makeImage(QStringLiteral("plan.png"), image);
    const SkinSPtr skin = newSkin();
    addMap(skin, QStringLiteral("fp"), true, 1, false);
    openTour(run, QString(), QString(), mapsXml(floorplan(QStringLiteral("fp"), file)));
    run.writer->skinDocuments.append(skin);
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());

    // What the writer wrote, as "zoom/x_y".
    const QString tileFolder = run.out(QStringLiteral("images/maptiles/fp"));
    QStringList written;
    // The path relative to the tile folder is zoom/x_y with a suffix. The suffix is dropped so
    // that the text has the same form as the probe's output.
    for (const QString &tile : filesBelow(tileFolder))
        written.append(QFileInfo(tile).path() + QLatin1Char('/') + QFileInfo(tile).completeBaseName());
    written.sort();
    QVERIFY(!written.isEmpty());

    // The plan's entry of the written configuration, as the page reads it.
    QFile config(run.out(QStringLiteral("tour.xml")));
    QVERIFY(config.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&config));
    QDomElement plan;
    const QDomNodeList maps = document.elementsByTagName(QStringLiteral("map"));
    // The configuration may hold more than one map element, so the plan is found by its id and not
    // by its place.
    for (int i = 0; i < maps.size(); ++i)
        if (maps.at(i).toElement().attribute(QStringLiteral("id")) == QLatin1String("fp"))
            plan = maps.at(i).toElement();
    QVERIFY(!plan.isNull());
    const int zoomLevels = plan.attribute(QStringLiteral("zoomlevels")).toInt();
    // A missing attribute reads as an empty string and converts to 0, so this also fails when the
    // configuration has no zoomlevels.
    QVERIFY(zoomLevels > 0);

    // The function as the written skin.js holds it.
    const QString skinPath = run.out(QStringLiteral("skin.js"));
    QProcess check;
    check.start(node, {QStringLiteral("--check"), skinPath});
    QVERIFY(check.waitForFinished(30000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    QFile script(skinPath);
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    // Finds the whole function by its indentation. The first group keeps the indentation of the
    // opening line, and the lazy match ends at the first line that has the same indentation and
    // nothing but a closing brace. Inner blocks are indented further and do not end it. The second
    // group is the element's variable, which the probe needs in order to define it.
    const QRegularExpression function(QStringLiteral("^([ \\t]*)(me\\._\\w+)\\.fhTileAvailable=function\\(x, y, z\\) \\{\\n.*?^\\1\\}$"),
                                      QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = function.match(text);
    QVERIFY2(match.hasMatch(), "no fhTileAvailable in skin.js");

    const QString probe = QStringLiteral("var details = { width: %1, height: %2, zoomlevels: %3 };\n"
                                         "var player = { getMapDetails: function(id) { return details; } };\n"
                                         "var me = {};\n%4 = { fhMapId: 'fp' };\n%5\n"
                                         "var asked = [];\n"
                                         "for (var z = 5; z <= 7 + details.zoomlevels + 1; z++) {\n"
                                         "\tvar c = Math.pow(2, z - 1);\n"
                                         "\tfor (var y = c - 2; y < c + 80; y++) for (var x = c - 2; x < c + 80; x++)\n"
                                         "\t\tif (%4.fhTileAvailable(x, y, z)) asked.push(z + '/' + x + '_' + y);\n"
                                         "}\n"
                                         "console.log(asked.join('\\n'));\n")
                              .arg(plan.attribute(QStringLiteral("width")), plan.attribute(QStringLiteral("height")))
                              .arg(zoomLevels)
                              .arg(match.captured(2), match.captured(0));
    QTemporaryDir dir;
    const QString probePath = dir.filePath(QStringLiteral("probe.js"));
    QFile probeFile(probePath);
    QVERIFY(probeFile.open(QIODevice::WriteOnly));
    probeFile.write(probe.toUtf8());
    // Closed before node starts, so that the buffered text is in the file by the time node reads
    // it.
    probeFile.close();
    QProcess run2;
    run2.start(node, {probePath});
    QVERIFY(run2.waitForFinished(30000));
    QVERIFY2(run2.exitCode() == 0, run2.readAllStandardError().constData());
    // console.log ends its output with a line break, and an empty result prints nothing else.
    // Dropping empty parts keeps such a line from counting as a tile.
    QStringList asked = QString::fromUtf8(run2.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both lists are sorted as plain text, because the order in which the folder is listed and the
    // order of the probe's loops differ.
    asked.sort();
    QCOMPARE(asked, written);
}

// The blocked path is where the picture or the tile folder would go, and the error is the expected
// text with its place for the path still open. The three rows cover the three ways a floor plan is
// written: levels, a single overlay and tiles.
void TestFhHtmlPanoramaSkin::floorplanWriteFailuresReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("error");
    QTest::newRow("simple-level") << "simple" << "images/maptiles/fp_1.png" << "Cannot write to file '%1'";
    // The overlay is written through the save road, which keeps the write's own reason.
    QTest::newRow("overlay-on-web-map") << "overlay" << "images/plan.png"
                                        << "Cannot write to file '%1': Filename refers to a directory";
    QTest::newRow("map-tiles") << "tiled" << "images/maptiles/fp" << "Could not write the tile file %1";
}

// Floor plan pictures that cannot be written show in the build's errors
// like every other file of the output.
void TestFhHtmlPanoramaSkin::floorplanWriteFailuresReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, blocked);
    QFETCH(QString, error);
    HtmlRun run;
    // Two levels for the simple plan: the smaller one is missing, so the
    // blocked first level is written again.
    QImage image(QSize(1500, 900), QImage::Format_RGB32);
    image.fill(QColor(0, 120, 0));
    const QString file = run.makeImage(QStringLiteral("plan.png"), image);
    const SkinSPtr skin = newSkin();
    QString maps;
    if (kind == QLatin1String("overlay")) {
        addMap(skin, QStringLiteral("w1"), false, 1)->floorplanOverlay = QStringLiteral("fp");
        maps = mapsXml(webMap(QStringLiteral("w1"), QStringLiteral("openstreetmap"))
                       + floorplan(QStringLiteral("fp"), file,
                                   QStringLiteral("<floorplanlatitude>47.1</floorplanlatitude><floorplanlongitude>8.5</floorplanlongitude>"
                                                  "<floorplanoutputformat>1</floorplanoutputformat>")));
    } else {
        // The simple and the tiled row use the same plan and differ in this flag alone.
        addMap(skin, QStringLiteral("fp"), true, 99, kind == QLatin1String("simple"));
        maps = mapsXml(floorplan(QStringLiteral("fp"), file, QStringLiteral("<floorplanoutputformat>1</floorplanoutputformat>")));
    }
    openTour(run, QString(), QString(), maps);
    run.writer->skinDocuments.append(skin);
    const QString target = run.out(blocked);
    if (kind == QLatin1String("tiled")) {
        // A plain file where the tile folder goes: no tile below it can be written.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile plug(target);
        // The file stays empty and is closed at the end of this block, before the writer starts.
        QVERIFY(plug.open(QIODevice::WriteOnly));
    } else {
        // A folder where the picture goes: it cannot be opened as a file.
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
    }
    QCOMPARE(run.write(), 0);
    const QStringList errors = run.writer->errors();
    QVERIFY2(!errors.isEmpty(), "no error for the floor plan picture");
    // The part of the expected text before the path. Every error must start with it, so a
    // different failure in the same run is not taken for the expected one.
    const QString prefix = error.left(error.indexOf(QLatin1String("%1")));
    for (const QString &e : errors)
        QVERIFY2(e.startsWith(prefix), qPrintable(e));
    // For the tiles the path in the message is that of a tile and not of the blocked folder, and
    // there may be several of them. For the other two the list must hold exactly one line with the
    // blocked path.
    if (kind != QLatin1String("tiled"))
        QCOMPARE(errors, QStringList{error.arg(target)});
}

// ---- WebXR extras ---------------------------------------------------------

void TestFhHtmlPanoramaSkin::vrFiles()
{
    HtmlRun run;
    const QString image = run.makeImage(QStringLiteral("pano.png"), pattern(256, 128));
    setOld(image);
    run.open(FhXmlTest::tourXml({nodeBody(QStringLiteral("n1"), image), nodeBody(QStringLiteral("n2"), image)}),
             QStringLiteral("<webvr><enabled>1</enabled></webvr><leveltilesize>64</leveltilesize>"));
    run.loadImages();
    QCOMPARE(run.write(), 0);
    QCOMPARE(run.writer->errors(), QStringList());
    QVERIFY(run.writer->externalJs.contains(QStringLiteral("webxr/three.min.js")));
    QVERIFY(run.writer->externalJs.contains(QStringLiteral("webxr/webxr-polyfill.min.js")));
    QVERIFY(QFile::exists(run.out(QStringLiteral("webxr/three.min.js"))));
    QVERIFY(QFile::exists(run.out(QStringLiteral("webxr/webxr-polyfill.min.js"))));
    // Where the tile of face "vr", level 0, column 0, row 0 would be.
    const QStringList pictures = filesWith(run.outputFolder(), QStringLiteral("/cf_vr/l_0/c_0/tile_0.jpg"));
    QCOMPARE(pictures.size(), 2);
    const QStringList registered = run.writer->fileRegistry().files(QString());
    for (const QString &picture : pictures) {
        // The VR picture has a fixed size here that does not follow the source, which is just
        // 256x128.
        QCOMPARE(imageSize(picture), QSize(512, 256));
        QVERIFY(registered.contains(picture));
        // The photo is 400 days old and its VR picture 30 days. The picture is newer than its
        // source and so needs no update, while a new one would carry today's date. The library and
        // its copy below get the same two ages.
        setOld(picture, 30);
    }
    setOld(m_templates + QStringLiteral("/3rdparty/threejs/three.min.js"));
    setOld(run.out(QStringLiteral("webxr/three.min.js")), 30);
    const QDateTime library = QFileInfo(run.out(QStringLiteral("webxr/three.min.js"))).lastModified();
    const QDateTime picture = QFileInfo(pictures.first()).lastModified();

    // A second build copies no library and renders no picture.
    run.newWriter();
    QCOMPARE(run.write(), 0);
    QCOMPARE(QFileInfo(run.out(QStringLiteral("webxr/three.min.js"))).lastModified(), library);
    QCOMPARE(QFileInfo(pictures.first()).lastModified(), picture);
    // The picture is listed again by the second build although it was not drawn again.
    QVERIFY(run.writer->fileRegistry().files(QString()).contains(pictures.first()));

    // Single-resolution faces name the picture after the cube faces.
    run.setOutput(QStringLiteral("<webvr><enabled>1</enabled></webvr><leveltileenabled>0</leveltileenabled><tilesize>64</tilesize>"));
    QCOMPARE(run.write(), 0);
    QCOMPARE(imageSize(run.out(QStringLiteral("images/pano_ovr.jpg"))), QSize(512, 256));
}

// Without the webvr setting there must be no webxr folder and no three.js among the page's
// scripts, even though the library is present in the template folder.
void TestFhHtmlPanoramaSkin::vrOff()
{
    HtmlRun run;
    openTour(run, QString());
    QCOMPARE(run.write(), 0);
    QVERIFY(!QFile::exists(run.out(QStringLiteral("webxr"))));
    QVERIFY(!run.writer->externalJs.contains(QStringLiteral("webxr/three.min.js")));
}

// openTour turns level tiles off, so the VR picture is expected as pano_ovr.jpg in the images
// folder. A plain file of that name takes the folder's place before the run.
void TestFhHtmlPanoramaSkin::vrImageUnwritable()
{
    HtmlRun run;
    openTour(run, QString(), QStringLiteral("<webvr><enabled>1</enabled></webvr>"));
    // A file where the picture's folder should be: the picture cannot be
    // saved, for any user, root included, and the error says why.
    const QString blocker = run.out(QStringLiteral("images"));
    QDir().mkpath(run.outputFolder());
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(run.write(), 0);
    // Looks for the one line among the errors and does not compare the whole list, as other
    // pictures meant for the same folder can fail too. The end of the line is the system's reason
    // for a path that leads through a plain file.
    QVERIFY(run.writer->errors().contains(QStringLiteral("Cannot write to file '%1': Not a directory")
                                              .arg(run.out(QStringLiteral("images/pano_ovr.jpg")))));
}

// ---- node images of a node whose tiles read its picture in bands ----------

// A node on the streamed road gets the skins' pictures of it from the level
// its tiles kept: its photo is decoded once in the run, and every file is
// the one a run from the loaded picture writes.
void TestFhHtmlPanoramaSkin::nodeImagesOfAStreamedNodeReadItsPictureOnce_data()
{
    QTest::addColumn<bool>("vr");
    // The tile budget in MiB (0: the default). At 256 MiB the picture (82 MB
    // decoded) is more than a quarter of it: a small picture of it alone
    // reads it in bands; the level the page's preview reads (20 MB) is kept.
    QTest::addColumn<int>("budget");
    QTest::addColumn<int>("view");
    // Nodes of the tour, each with a photo of its own and a skin picture of it.
    QTest::addColumn<int>("nodes");
    QTest::newRow("skin-picture-larger-than-a-quarter-of-the-budget") << false << 256 << 0 << 1;
    QTest::newRow("skin-picture-within-the-budget") << false << 0 << 0 << 1;
    QTest::newRow("skin-picture-of-its-own-view") << false << 256 << 2 << 1;
    QTest::newRow("vr-skin-picture") << true << 256 << 0 << 1;
    // The second node's level is let go after its pictures; the start node's
    // stays for the page.
    QTest::newRow("two-nodes-each-with-a-skin-picture") << false << 256 << 0 << 2;
}

// Makes the pictures once from loaded photos as the reference and once on the streamed road, then
// compares names and bytes. It also counts how often each photo was decoded and checks which kept
// levels remain afterwards.
void TestFhHtmlPanoramaSkin::nodeImagesOfAStreamedNodeReadItsPictureOnce()
{
    QFETCH(bool, vr);
    QFETCH(int, budget);
    QFETCH(int, view);
    QFETCH(int, nodes);
    const SkinSPtr skin = newSkin();
    // One skin element per node, each tied to its node by the id in braces. With two nodes the
    // skin asks for a picture of both, and so both kept levels are used.
    for (int n = 1; n <= nodes; ++n) {
        auto picture = add<SkinElementNodeImage>(skin->root, SkinKind::NodeImage, QStringLiteral("thumb%1").arg(n));
        picture->width = 96;
        picture->height = 48;
        picture->nodeImageNodeId = QStringLiteral("{n%1}").arg(n);
        picture->nodeImageThumbnailType = 7;
        picture->nodeImageView = view;
        picture->nodeImagePan = 40;
        picture->nodeImageTilt = -10;
        picture->nodeImageFov = 90;
    }
    QString body = QStringLiteral("<leveltilesize>256</leveltilesize>");
    // For the VR row the thumbnails are in the VR skin and the main skin is empty, so the node's
    // picture is requested by the VR skin alone.
    if (vr) {
        saveSkin(newSkin(), QStringLiteral("plain.fhsk"));
        saveSkin(skin, m_skins + QStringLiteral("_vr/thumbs.fhsk"));
        body += QStringLiteral("<skinfile>plain</skinfile><vrskinfile>thumbs</vrskinfile><webvr><enabled>1</enabled></webvr>");
    } else {
        saveSkin(skin, QStringLiteral("thumbs.fhsk"));
        body += QStringLiteral("<skinfile>thumbs</skinfile>");
    }
    QStringList photoPaths;
    QStringList bodies;
    for (int n = 1; n <= nodes; ++n) {
        // Made once for the program: the photo costs more to make than a run takes to read it.
        const QString photo = m_largePhotos.filePath(QStringLiteral("hall%1.jpg").arg(n));
        // Wide enough that the page's preview reads a level below the full picture.
        if (!QFileInfo::exists(photo))
            QVERIFY(pattern(6400, 3200).mirrored(n > 1, false).save(photo, "JPEG", 90));
        photoPaths << photo;
        bodies << nodeBody(QStringLiteral("n%1").arg(n), photo);
    }
    const QString project = FhXmlTest::tourXml(bodies);

    // Every picture below the output folder (tiles, previews, node images) by name.
    auto pictures = [](const HtmlRun &run) {
        QMap<QString, QByteArray> files;
        QDirIterator it(run.outputFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".jpg")) && !path.endsWith(QLatin1String(".png")))
                continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                files.insert(QDir(run.outputFolder()).relativeFilePath(path), f.readAll());
        }
        return files;
    };
    // The key holds the VR flag, the view and the number of nodes but not the budget. The first
    // two rows have the same key, so the second takes the reference that the first one made,
    // provided both are run.
    const QString road = QStringLiteral("%1/%2/%3").arg(vr).arg(view).arg(nodes);
    if (!m_loadedPictures.contains(road)) {
        HtmlRun loaded;
        loaded.open(project, body);
        loaded.loadImages();
        // Set in both runs, so that the page's preview is made under the same setting and its
        // files can be compared as well.
        loaded.writer->readPreviewAhead = true;
        QCOMPARE(loaded.write(), 0);
        QCOMPARE(loaded.writer->errors(), QStringList());
        m_loadedPictures.insert(road, pictures(loaded));
    }
    const QMap<QString, QByteArray> expected = m_loadedPictures.value(road);
    const QString thumbName = vr ? QStringLiteral("thumb1") : QStringLiteral("images/thumb1.png");
    // Makes sure that the reference holds the skin's node picture at all. If neither run wrote it,
    // the two sets would still be equal and the test would pass without having compared it.
    QVERIFY2(std::any_of(expected.keyBegin(), expected.keyEnd(), [&](const QString &k) { return k.contains(thumbName); }),
             qPrintable(expected.keys().join(u' ')));

    // Reads the current budget when it is created, before the line that changes it, and puts it
    // back when the test function is left. A destructor is used because a failing check returns at
    // once, and the cache is shared by the whole program, so a changed budget would reach the next
    // row.
    const struct Budget
    {
        int hint = FhTileCache::instance().tileMemoryHint();
        ~Budget() { FhTileCache::instance().setTileMemoryHint(hint); }
    } restore;
    if (budget > 0)
        FhTileCache::instance().setTileMemoryHint(budget);
    HtmlRun streamed;
    streamed.open(project, body);
    FhNodeImageLoader::loadNodeImages(*streamed.project, false, FhProgressSPtr(), true);
    FhNodeImageLoader::waitForAllImages(*streamed.project, FhProgressSPtr(), true);
    // Checks the precondition. A node that was loaded in the ordinary way would give equal
    // pictures too and would say nothing about the streamed road.
    for (int n = 0; n < nodes; ++n)
        QVERIFY(FhNodeImageLoader::takesStreamedRoad(*streamed.project->nodeAt(n)));
    // As an export with a page asks: the page's preview from the kept level too.
    streamed.writer->readPreviewAhead = true;
    // The counter goes on for the whole program, and the photos are used by the reference run and
    // by earlier rows. So the count is taken before write() and the difference is compared, which
    // must be exactly 1 for each photo.
    QList<int> before;
    for (const QString &photo : std::as_const(photoPaths))
        before << FhImage::decodesOf(photo);
    QCOMPARE(streamed.write(), 0);
    QCOMPARE(streamed.writer->errors(), QStringList());
    for (int n = 0; n < nodes; ++n)
        QCOMPARE(FhImage::decodesOf(photoPaths[n]) - before[n], 1);
    // Starts at the second node, so it does nothing in the rows with one node. The later nodes
    // must have given up their kept level, which would otherwise stay in memory for the rest of a
    // large tour.
    for (int n = 1; n < nodes; ++n)
        QVERIFY(streamed.project->nodeAt(n)->panorama()->keptSource.isNull());
    QVERIFY(!streamed.project->startNode()->panorama()->keptSource.isNull());
    const QMap<QString, QByteArray> written = pictures(streamed);
    // The names are compared first and in full, including those of the VR pictures. The loop below
    // goes through the expected files alone and would not notice an extra one.
    QCOMPARE(written.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        // (The VR picture of the start node is drawn from the level kept for
        // the page whether or not a skin has pictures of the node: not what
        // this compares.)
        if (it.key().contains(QLatin1String("/cf_vr/")))
            continue;
        QVERIFY2(written.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // The files listed for publishing hold the node's picture too.
    const QStringList listed = streamed.writer->fileRegistry().allFiles();
    QVERIFY2(std::any_of(listed.cbegin(), listed.cend(), [&](const QString &f) { return f.contains(thumbName); }),
             qPrintable(listed.join(u' ')));
}

// Supplies main() and runs the tests of the class. The class is defined in a .cpp file, so its
// generated meta-object code has to be included here, after the definition, for the slots to be
// found.
QTEST_MAIN(TestFhHtmlPanoramaSkin)
#include "tst_fhhtmlpanoramaskin.moc"
