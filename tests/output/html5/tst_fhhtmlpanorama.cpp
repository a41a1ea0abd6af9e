// The HTML5 writer without images: player settings of every node, tile level
// settings, cube-face names, template variables, the output's file hooks and
// the player script.

#include "fhbuildinfo.h"
#include "fhhtmltexts.h"
#include "fhlibrarysettings.h"
#include "fhxmltexts.h"
#include "hlvconfigpanorama.h"
#include "htmltestsupport.h"
#include "imagetiling.h"
#include "skin.h"
#include "skinsound.h"

#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace FhHtmlTest;

// Drives the HTML5 writer through its whole export into temporary folders and checks the written
// configuration, the copied files, the error list and the file registry. Most tests build an
// HtmlRun, open a project from XML text with optional output settings, call write(), then read the
// result back through root() or from disk. Several tests instead ask an opened writer, or a static
// function, for names, levels or script bytes without a full write. Because open(), setOutput()
// and newWriter() replace the writer, anything set on it must follow them. The player settings are
// shared by the process, so tests that change them remove them and apply again.
class TestFhHtmlPanorama : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void playerSettings_data();
    void playerSettings();
    void controlDefaults();
    void menuLinksInOrder();
    void animationOnlyWithSequences();

    void cubeFaceNames_data();
    void cubeFaceNames();
    void automaticLevels_data();
    void automaticLevels();
    void levelSettings_data();
    void levelSettings();

    void templateVariables();
    void withoutVariableMap();
    void unwritableConfiguration_data();
    void unwritableConfiguration();
    void noNodes();
    void testSoundOnlyWithMedia();
    void backgroundSoundIntoMedia();
    void skinSoundNames_data();
    void skinSoundNames();
    void skinSoundOutsideOutput();
    void assets();

    void playerScriptText_data();
    void playerScriptText();
    void playerScriptFile();
    void playerScriptSource();
    void embeddedRuntime();

private:
    // Handed to initEnvironment() once. As a member it lives as long as the test object, and the
    // temporary folder is deleted only when that object goes away.
    QTemporaryDir m_settings;
};

void TestFhHtmlPanorama::initTestCase()
{
    FhXmlTest::initEnvironment(m_settings);
    FhNodeImageBackend::install();
}

// ---------------------------------------------------------------------------
// player settings

void TestFhHtmlPanorama::playerSettings_data()
{
    QTest::addColumn<QString>("outputBody");
    QTest::addColumn<QString>("element");
    // The list need not be complete: playerSettings() checks just the pairs named here, so further
    // attributes on the element do not fail a row.
    QTest::addColumn<QStringList>("expected"); // name=value; empty: no element

    // An optional element is left out while nothing is stored for it; it is not written with a
    // disabled flag. The empty list in these four rows demands that absence.
    QTest::newRow("nothing-stored-no-optional-elements") << QString() << QStringLiteral("autorotate") << QStringList();
    QTest::newRow("nothing-stored-no-sounds") << QString() << QStringLiteral("soundstransition") << QStringList();
    QTest::newRow("nothing-stored-no-flyin") << QString() << QStringLiteral("flyintransition") << QStringList();
    QTest::newRow("nothing-stored-no-vr") << QString() << QStringLiteral("vr") << QStringList();
    // Values are compared as text, so the number of decimals counts: speed must read 0.100 and
    // delay 5.00, and a plain 0.1 or 5 would fail.
    QTest::newRow("autorotate-defaults")
        << QStringLiteral("<autorotate><enabled>1</enabled></autorotate>") << QStringLiteral("autorotate")
        << QStringList{"enabled=1", "speed=0.100", "delay=5.00", "nodedelay=0.00", "noderandom=1", "nodefilter=",
                       "returntohorizon=0.000", "horizonfromdefview=0", "startloaded=0", "useanimation=0"};
    // The stored afterloaded=1 comes out as startloaded=1 although startloaded=0 is stored beside
    // it, so the older-looking key decides here. The speed 0.25 is padded to 0.250.
    QTest::newRow("afterloaded-becomes-startloaded")
        << QStringLiteral("<autorotate><enabled>1</enabled><afterloaded>1</afterloaded><startloaded>0</startloaded>"
                          "<speed>0.25</speed></autorotate>")
        << QStringLiteral("autorotate") << QStringList{"startloaded=1", "speed=0.250"};
    // Unlike the speeds of the other elements, this time is not padded to a fixed number of
    // decimals: 1.5 stays 1.5.
    QTest::newRow("sounds-transition")
        << QStringLiteral("<soundstransition><enabled>1</enabled><transitiontime>1.5</transitiontime></soundstransition>")
        << QStringLiteral("soundstransition") << QStringList{"enabled=1", "transitiontime=1.5", "crossfade=0"};
    QTest::newRow("flyin-defaults") << QStringLiteral("<flyintransition><enabled>1</enabled></flyintransition>")
                                    << QStringLiteral("flyintransition") << QStringList{"enabled=1", "speed=2.00"};
    // The settings are stored under webvr but written as vr, so the element column names the
    // written tag, not the stored one.
    QTest::newRow("vr-defaults") << QStringLiteral("<webvr><enabled>1</enabled></webvr>") << QStringLiteral("vr")
                                 << QStringList{"toggleskinbutton=1"};
    // Four keys change their names on the way out, for example locked to lockedmouse and
    // masssimulation to simulatemass. The fifth, speedwheel, keeps its name and shows that a
    // fractional value survives.
    QTest::newRow("renamed-control-keys")
        << QStringLiteral("<masssimulation>0</masssimulation><locked>1</locked><fullscreencontext>0</fullscreencontext>"
                          "<hideaboutbox>1</hideaboutbox><speedwheel>2.5</speedwheel>")
        << QStringLiteral("control")
        << QStringList{"simulatemass=0", "lockedmouse=1", "contextfullscreen=0", "hideabout=1", "speedwheel=2.5"};
}

void TestFhHtmlPanorama::playerSettings()
{
    QFETCH(QString, outputBody);
    QFETCH(QString, element);
    QFETCH(QStringList, expected);
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}), outputBody);
    QCOMPARE(run.write(), 0);
    // The settings belong to the output item, not to a node, so the writer has to repeat them
    // under each panorama of the tour. Checking one node alone would miss a setting written only
    // once.
    for (const QString &id : {QStringLiteral("n1"), QStringLiteral("n2")}) {
        const QDomElement panorama = find(run.root(), QStringLiteral("panorama"), QStringLiteral("id"), id);
        const QDomElement e = panorama.firstChildElement(element);
        // Presence must match the expectation in both directions. For an empty list the element
        // must be missing, and the loop below then has nothing to check.
        QCOMPARE(e.isNull(), expected.isEmpty());
        for (const QString &pair : expected) {
            // The pair is split at its first equals sign, so "nodefilter=" gives the name
            // nodefilter and an empty value.
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            // attribute() returns an empty string for a missing attribute too. Without this check
            // "nodefilter=" would pass even if the attribute were never written.
            QVERIFY2(e.hasAttribute(name), qPrintable(name));
            QCOMPARE(e.attribute(name), pair.section(QLatin1Char('='), 1));
        }
    }
}

void TestFhHtmlPanorama::controlDefaults()
{
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    QCOMPARE(run.write(), 0);
    const QDomElement control = find(run.root(), QStringLiteral("panorama")).firstChildElement(QStringLiteral("control"));
    QVERIFY(!control.isNull());
    const QMap<QString, QString> expected{
        {"sensitivity", "8"}, {"simulatemass", "1"}, {"rubberband", "0"}, {"zoomcentercursor", "1"},
        {"lockedmouse", "0"}, {"lockedkeyboard", "0"}, {"lockedkeyboardzoom", "0"}, {"lockedwheel", "0"},
        {"invertwheel", "0"}, {"speedwheel", "1"}, {"dblclickfullscreen", "0"}, {"invertcontrol", "1"},
        {"contextfullscreen", "1"}, {"contextvr", "1"}, {"contextprojections", "0"}, {"hideabout", "0"}};
    // Together with the loop below this makes the match exact: the loop finds a missing or wrong
    // value, the count finds an attribute that the map does not list.
    QCOMPARE(control.attributes().size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(control.attribute(it.key()), it.value());
    // The settings follow the base content, in their fixed order.
    const QStringList tags = FhXmlTest::childTags(find(run.root(), QStringLiteral("panorama")));
    // With no output options stored, no element may follow control. A new settings element written
    // after it has to be reflected here.
    QCOMPARE(tags.last(), QStringLiteral("control"));
}

void TestFhHtmlPanorama::menuLinksInOrder()
{
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}),
             QStringLiteral("<menulink><text>A</text><url>https://a.example</url></menulink>"
                            "<menulink><text>B</text></menulink>"
                            "<menulink><text>C</text><url>https://c.example</url></menulink>"));
    QCOMPARE(run.write(), 0);
    const QDomElement control = find(run.root(), QStringLiteral("control"));
    QStringList texts;
    // The walk takes children of every tag, so a foreign element under control would fail as well.
    // The second link has no stored address and yields "menulink:B:", an empty last part.
    for (QDomElement e = control.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        texts.append(e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("text")) + QLatin1Char(':')
                     + e.attribute(QStringLiteral("url")));
    QCOMPARE(texts, (QStringList{"menulink:A:https://a.example", "menulink:B:", "menulink:C:https://c.example"}));
}

// Asking for animation in the autorotate settings is not enough to get an animation element; the
// project must also hold a sequence. The two runs differ in that condition while the output
// settings stay the same.
void TestFhHtmlPanorama::animationOnlyWithSequences()
{
    const QString autorotate = QStringLiteral("<autorotate><enabled>1</enabled><useAnimation>1</useAnimation></autorotate>");
    HtmlRun without;
    without.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}), autorotate);
    // The project reader gives every project its default sequence; this one has none.
    without.project->masterNode()->config()->removeAllAnimations();
    // The sequences were removed between open() and write(): open() has to come first because it
    // creates the project, and the writer must go by what the project holds when the write starts.
    QCOMPARE(without.write(), 0);
    QVERIFY(find(without.root(), QStringLiteral("panorama")).firstChildElement(QStringLiteral("animation")).isNull());

    HtmlRun with;
    with.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")},
                                 QStringLiteral("<animation><title>Walk</title></animation>")),
              autorotate);
    QCOMPARE(with.write(), 0);
    const QDomElement panorama = find(with.root(), QStringLiteral("panorama"));
    QVERIFY(!panorama.firstChildElement(QStringLiteral("animation")).isNull());
    const QStringList tags = FhXmlTest::childTags(panorama);
    // The order of the siblings is fixed: autorotate, then animation, then control.
    QVERIFY(tags.indexOf(QStringLiteral("autorotate")) < tags.indexOf(QStringLiteral("animation")));
    QVERIFY(tags.indexOf(QStringLiteral("animation")) < tags.indexOf(QStringLiteral("control")));
}

// ---------------------------------------------------------------------------
// names and levels

void TestFhHtmlPanorama::cubeFaceNames_data()
{
    QTest::addColumn<QString>("naming");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("expected");
    const QString p = QStringLiteral("images/pano_o.jpg");
    // The suffix and the face part go between the base name and the extension: images/pano_o plus
    // _2 plus .jpg. The naming "_5" therefore stands for a scheme, not for a literal ending.
    QTest::newRow("scheme-1-face-2") << "_5" << p << "" << 2 << "images/pano_o_2.jpg";
    QTest::newRow("scheme-8-face-5") << "dn" << p << "" << 5 << "images/pano_odn.jpg";
    // Faces of the second eye count on after the first six: 11 - 6 = 5, which gives the same "dn"
    // as the row above, followed by an "l".
    QTest::newRow("scheme-8-second-eye") << "dn" << p << "" << 11 << "images/pano_odnl.jpg";
    // A naming that matches no scheme is no error; face 3 gets _3, just as under "_5".
    QTest::newRow("unknown-naming-uses-scheme-1") << "zz" << p << "" << 3 << "images/pano_o_3.jpg";
    // Negative numbers are not faces: -2 appends vr and -1 appends nothing. The suffix comes
    // before the face part, as in _preview_0 for face 0 in the last row.
    QTest::newRow("vr-image-with-suffix") << "_5" << p << "_x" << -2 << "images/pano_o_xvr.jpg";
    QTest::newRow("no-face") << "_5" << p << "_preview" << -1 << "images/pano_o_preview.jpg";
    QTest::newRow("preview-of-face") << "_5" << p << "_preview" << 0 << "images/pano_o_preview_0.jpg";
}

// Names can be asked for as soon as the writer exists. No write() is needed, and none of the named
// files has to be there.
void TestFhHtmlPanorama::cubeFaceNames()
{
    QFETCH(QString, naming);
    QFETCH(QString, pattern);
    QFETCH(QString, suffix);
    QFETCH(int, face);
    QFETCH(QString, expected);
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}),
             QStringLiteral("<cubefacenaming>%1</cubefacenaming>").arg(naming));
    QCOMPARE(run.writer->cubeFaceFileName(run.project->nodeAt(0), face, pattern, suffix), expected);
}

void TestFhHtmlPanorama::automaticLevels_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("lastHeight");
    // Halving goes on until the level fits into one tile. 512 is still larger than 510, so one
    // more step to 256 follows.
    QTest::newRow("4096-face") << QSize(4096, 4096) << 510 << QList<int>{4096, 2048, 1024, 512, 256} << 256;
    // An image that already fits gets a single level of its own size; it is neither halved nor
    // enlarged.
    QTest::newRow("fits-one-tile") << QSize(400, 300) << 510 << QList<int>{400} << 300;
    // Both sides must fit. At 750 x 250 the height would do but the width exceeds 510, so the last
    // level is 375 x 125, each side an eighth of the original.
    QTest::newRow("flat-halves-until-both-fit") << QSize(3000, 1000) << 510 << QList<int>{3000, 1500, 750, 375} << 125;
}

void TestFhHtmlPanorama::automaticLevels()
{
    QFETCH(QSize, full);
    QFETCH(int, tileSize);
    QFETCH(QList<int>, widths);
    QFETCH(int, lastHeight);
    // The empty list means that no explicit levels are configured, which selects the automatic
    // halving.
    const QList<QSize> levels = TileSettings::levelSizes(full, tileSize, {});
    // The widths say nothing about the other side, so the last height is checked separately to
    // show that both are halved together.
    QCOMPARE(levels.last().height(), lastHeight);
    QList<int> found;
    for (const QSize &s : levels)
        found.append(s.width());
    QCOMPARE(found, widths);
}

void TestFhHtmlPanorama::levelSettings_data()
{
    QTest::addColumn<QString>("outputBody");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("cubeFaceSize");
    // A stored size that is too small becomes 512, while a missing one becomes 510 in the next
    // row; the two fallbacks differ. The nodes have no image and so no size, which leaves one
    // level of width 0.
    QTest::newRow("tile-size-below-30-is-512") << QStringLiteral("<leveltilesize>20</leveltilesize>") << 512
                                                << QList<int>{0} << 0;
    QTest::newRow("default-tile-size") << QString() << 510 << QList<int>{0} << 0;
    // The levels are stored as 1000, 3000, 2000 and come out widest first. The cube face size
    // follows the widest of them, 3000; without explicit levels it is 0, as in the rows above.
    QTest::newRow("explicit-levels-widest-first")
        << QStringLiteral("<leveltile><width>1000</width></leveltile><leveltile><width>3000</width></leveltile>"
                          "<leveltile><width>2000</width></leveltile>")
        << 510 << QList<int>{3000, 2000, 1000} << 3000;
}

void TestFhHtmlPanorama::levelSettings()
{
    QFETCH(QString, outputBody);
    QFETCH(int, tileSize);
    QFETCH(QList<int>, widths);
    QFETCH(int, cubeFaceSize);
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}), outputBody);
    // The plan is taken from a writer that has not written anything. ImageTiling works out the
    // layout from it, so this covers the way from the stored settings to the levels actually used.
    ImageTiling tiler(run.writer->multiresPlan(run.project->nodeAt(0)));
    QCOMPARE(tiler.layout().tileSize, tileSize);
    QList<int> found;
    for (const QSize &s : std::as_const(tiler.layout().levels))
        found.append(s.width());
    QCOMPARE(found, widths);
    QCOMPARE(run.writer->cubeFaceSize(), cubeFaceSize);
    // The pattern is a full path below the output folder, not one relative to the configuration
    // file.
    QVERIFY(tiler.plan().fileNamePattern.startsWith(run.outputFolder() + QStringLiteral("/tiles/")));
}

// ---------------------------------------------------------------------------
// final write and file hooks

void TestFhHtmlPanorama::templateVariables()
{
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    // Set after open(), since that call builds the writer. Repeated names are dropped and the
    // first occurrence keeps its place: a, b, a becomes a, b.
    run.writer->externalCss = QStringList{"a.css", "b.css", "a.css"};
    run.writer->externalJs = QStringList{"x.js", "x.js"};
    // An old value under the same name must be replaced. It is put in after open() because
    // newWriter() clears the map.
    run.variables.insert(QStringLiteral("_fh_panorama"), QStringLiteral("stale"));
    QCOMPARE(run.write(), 0);
    QFile file(run.outputFile());
    // Text mode turns platform line ends into plain newlines, so the comparisons below hold on
    // each platform.
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString written = QString::fromUtf8(file.readAll());
    QVERIFY(written.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tour")));
    // Templates get the very text of the configuration file, including the XML declaration, not a
    // second rendering of it.
    QCOMPARE(run.variables.value(QStringLiteral("_fh_panorama")).toString(), written);
    QCOMPARE(run.variables.value(QStringLiteral("_fh_external_css")).toStringList(), (QStringList{"a.css", "b.css"}));
    QCOMPARE(run.variables.value(QStringLiteral("_fh_external_js")).toStringList(), QStringList{"x.js"});
    QCOMPARE(run.variables.value(QStringLiteral("_fh_halvora_version")).toString(), QStringLiteral("7.0.7"));
    QVERIFY(run.writer->fileRegistry().allFiles().contains(run.outputFile()));
    // Nodes without an image get no input element.
    QVERIFY(find(run.root(), QStringLiteral("input")).isNull());
}

void TestFhHtmlPanorama::withoutVariableMap()
{
    HtmlRun run;
    // Must come before open(): the writer receives either the map or a null pointer when it is
    // built, and a later change of the flag would reach only the next writer.
    run.withVariables = false;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    QCOMPARE(run.write(), 0);
    QVERIFY(QFileInfo::exists(run.outputFile()));
    QVERIFY(run.writer->fileRegistry().allFiles().contains(run.outputFile()));
}

void TestFhHtmlPanorama::unwritableConfiguration_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("folder-where-the-file-goes") << false;
    QTest::newRow("disk-fills-up-old-file-stays-whole") << true;
}

void TestFhHtmlPanorama::unwritableConfiguration()
{
    QFETCH(bool, diskFull);
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    const QByteArray old("<tour start=\"old\"/>");
    // A value that write() is not expected to return in these tests, where 0 and -1 are the known
    // results, so a branch that forgot to write would show.
    int result = -2;
    if (!diskFull) {
        QDir().mkpath(run.outputFile()); // a folder where the file should go
        result = run.write();
    } else {
#ifdef Q_OS_UNIX
        // The folder and an older configuration must exist before the limit is set, so that the
        // failing write has something to spoil.
        QDir().mkpath(run.outputFolder());
        QFile file(run.outputFile());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        // Every file of the run hits the limit; the configuration is far larger.
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal ends the process when a file grows past the limit. Ignored, it
        // lets the write call fail with EFBIG instead, which is the error the test is after.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
        // put back without special rights.
        small.rlim_cur = 256;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        result = run.write();
        // Limit and handler are restored straight after the write and before the checks. A failing
        // check returns at once and would otherwise leave the 256 byte limit on the rest of the
        // run.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
#else
        QSKIP("needs a file-size limit");
#endif
    }
    // A configuration that could not be written does not change the return value. Callers learn of
    // it only from errors().
    QCOMPARE(result, 0);
    // The file, then the system's reason (which a probe of the folder
    // does not find under a file-size limit: a byte still fits).
    const QString said = FhHtmlTexts::exportText(FhHtmlTexts::cannotWrite).arg(run.outputFile()) + QStringLiteral(": ");
    const QStringList errors = run.writer->errors();
    // Other files of the run may have failed too, so the entry is searched for by its beginning.
    // It must also be longer than that beginning, or the reason after the colon would be missing.
    const auto found = std::find_if(errors.cbegin(), errors.cend(), [&](const QString &e) { return e.startsWith(said); });
    QVERIFY2(found != errors.cend() && found->size() > said.size(), qPrintable(errors.join(QLatin1Char('\n'))));
    if (diskFull)
        QCOMPARE(*found, said + QString::fromLocal8Bit(std::strerror(EFBIG)));
    // The path is registered even though the write failed, so the registry lists what the export
    // meant to produce and is no proof of success.
    QVERIFY(run.writer->fileRegistry().allFiles().contains(run.outputFile()));
    // The 19 bytes written earlier must come back unchanged: a failed write may not truncate or
    // partly overwrite the existing file.
    if (diskFull) {
        QFile file(run.outputFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
}

void TestFhHtmlPanorama::noNodes()
{
    HtmlRun run;
    run.open(QStringLiteral("<halvoraconfig version=\"7.0.7\"><tour/></halvoraconfig>"));
    // The case can only be tested if the reader leaves the empty tour empty; with a node added,
    // write() would have something to do.
    if (run.project->nodeCount() != 0)
        QSKIP("the project reader adds a node to an empty project");
    // Here the result does signal failure, unlike with an unwritable file. The refusal comes
    // before any output: there is no file, and the variable map stays empty.
    QCOMPARE(run.write(), -1);
    QVERIFY(!QFileInfo::exists(run.outputFile()));
    QVERIFY(run.variables.isEmpty());
}

void TestFhHtmlPanorama::testSoundOnlyWithMedia()
{
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    QCOMPARE(run.write(), 0);
    QVERIFY(!QFileInfo::exists(run.out(QStringLiteral("media/testsound.mp3"))));
    QVERIFY(!run.writer->mediaWritten());

    // One skin sound is media: the test sound is then copied.
    HtmlRun withSound;
    withSound.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    auto *sound = new SkinSound(skin);
    sound->id = QStringLiteral("click");
    sound->data = QByteArrayLiteral("ID3sound");
    skin->sounds.append(sound);
    // The skin goes to the writer after open(), as a new writer would not know it. The prefix map
    // is keyed by the raw pointer, which stays valid while the shared pointers hold the skin.
    withSound.writer->skinDocuments.append(skin);
    withSound.writer->skinPrefixes.insert(skin.data(), QString());
    QCOMPARE(withSound.write(), 0);
    QVERIFY(withSound.writer->mediaWritten());
    const QString target = withSound.out(QStringLiteral("media/testsound.mp3"));
    QVERIFY(QFileInfo::exists(target));
    // The copied test sound must not merely exist; an error noted along the way would show up
    // here.
    QVERIFY2(withSound.writer->errors().isEmpty(), qPrintable(withSound.writer->errors().join('\n')));
}

void TestFhHtmlPanorama::backgroundSoundIntoMedia()
{
    HtmlRun run;
    // The source lies below src, outside the output folder, so the short address checked later can
    // only come from a copy into media. The file is made before open() because its path is part of
    // the project text.
    const QString sound = run.makeFile(QStringLiteral("sounds/rain.mp3"), "ID3rain");
    run.open(FhXmlTest::tourXml({nodeBody("n1", QString(), QStringLiteral("<sounds><backgroundfile>%1</backgroundfile></sounds>").arg(sound)),
                                 nodeBody("n2")}));
    QCOMPARE(run.write(), 0);
    const QDomElement element = find(run.root(), QStringLiteral("sound"), QStringLiteral("id"), QStringLiteral("_background"));
    QCOMPARE(element.attribute(QStringLiteral("url")), QStringLiteral("media/rain.mp3"));
    QFile copy(run.out(QStringLiteral("media/rain.mp3")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("ID3rain"));
    QVERIFY(run.writer->fileRegistry().allFiles().contains(run.out(QStringLiteral("media/rain.mp3"))));
    QVERIFY(run.writer->mediaWritten());
}

void TestFhHtmlPanorama::skinSoundNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("ascii-unchanged") << QStringLiteral("door") << QStringLiteral("media/skin_snd_door.mp3");
    // The names match an id turned into Latin-1 and then read as UTF-8. The euro sign has no
    // Latin-1 byte and becomes a question mark, which is plain ASCII and survives the second step.
    QTest::newRow("outside-latin1-question-mark") << QStringLiteral("d\u20acr") << QStringLiteral("media/skin_snd_d?r.mp3");
    // This letter does have a Latin-1 byte, 0xFC, but alone that byte is not valid UTF-8, so it is
    // replaced by U+FFFD.
    QTest::newRow("latin1-replacement") << QStringLiteral("t\u00fcr") << QStringLiteral("media/skin_snd_t\ufffdr.mp3");
}

void TestFhHtmlPanorama::skinSoundNames()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    SkinSound sound(skin);
    sound.id = id;
    // The length is given because the data starts with a zero byte; taken as a C string it would
    // end there and be empty. The file must hold all five bytes.
    sound.data = QByteArray("\x00\x01mp3", 5);
    QDomElement element = run.writer->document().createElement(QStringLiteral("sound"));
    // The hook is called directly, without write(), so it has to create the media folder itself.
    run.writer->writeSkinSound(element, &sound);
    QCOMPARE(element.attribute(QStringLiteral("url")), name);
    QFile file(run.out(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), sound.data);
    QVERIFY(run.writer->fileRegistry().allFiles().contains(run.out(name)));
}

void TestFhHtmlPanorama::skinSoundOutsideOutput()
{
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    SkinSPtr skin(new Skin(QSharedPointer<QObject>()));
    SkinSound sound(skin);
    // The id ends up inside the path media/skin_snd_/../../../escaped.mp3. The first step up leads
    // back to media, the second to the output folder, the third to its parent, which is why the
    // check below looks in the run's temporary folder.
    sound.id = QStringLiteral("/../../../escaped");
    sound.data = QByteArrayLiteral("mp3");
    QDomElement element = run.writer->document().createElement(QStringLiteral("sound"));
    run.writer->writeSkinSound(element, &sound);
    const QString name = QStringLiteral("media/skin_snd_/../../../escaped.mp3");
    QVERIFY(run.writer->errors().contains(FhXmlTexts::exportText(FhXmlTexts::nameOutsideOutput).arg(name)));
    QVERIFY(!QFileInfo::exists(run.dir.path() + QStringLiteral("/escaped.mp3")));
    // A refused sound leaves its element without an address, so the configuration does not point
    // to a file that was never written.
    QVERIFY(!element.hasAttribute(QStringLiteral("url")));
}

void TestFhHtmlPanorama::assets()
{
    HtmlRun run;
    // The three asset entries cover a folder with nested content, a single file and a path that
    // does not exist.
    run.makeFile(QStringLiteral("extras/readme.txt"), "a");
    run.makeFile(QStringLiteral("extras/sub/deep/logo.svg"), "<svg/>");
    const QString single = run.makeFile(QStringLiteral("notes.txt"), "n");
    const QString missing = run.dir.path() + QStringLiteral("/src/gone");
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}),
             QStringLiteral("<assets>%1</assets><assets>%2</assets><assets>%3</assets>")
                 .arg(run.dir.path() + QStringLiteral("/src/extras"), single, missing));
    QCOMPARE(run.write(), 0);
    // A folder keeps its own name and inner structure below assets, while a single file lands
    // directly in it. The comparison is exact, so stray files would fail too.
    QCOMPARE(filesBelow(run.out(QStringLiteral("assets"))),
             (QStringList{"extras/readme.txt", "extras/sub/deep/logo.svg", "notes.txt"}));
    const QStringList registered = run.writer->fileRegistry().allFiles();
    QVERIFY(registered.contains(run.out(QStringLiteral("assets/extras/sub/deep/logo.svg"))));
    QVERIFY(registered.contains(run.out(QStringLiteral("assets/notes.txt"))));
    // A missing source is reported but does not stop the export: write() returned 0 and the other
    // entries were copied.
    QVERIFY(run.writer->errors().contains(FhXmlTexts::exportText(FhXmlTexts::sourceNotFound).arg(missing)));
    QVERIFY(!QFileInfo::exists(run.out(QStringLiteral("assets/gone"))));
}

// ---------------------------------------------------------------------------
// player script

void TestFhHtmlPanorama::playerScriptText_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QStringList>("body");
    // Each occurrence of the placeholder is replaced, not only the first one.
    QTest::newRow("version-stamp") << QStringLiteral("var v='Halvora-version-###';\nvar w='Halvora-version-###';")
                                   << QStringList{"var v='7.0.7/20014';", "var w='7.0.7/20014';"};
    // A line is dropped only if it starts with the two slashes in its first column; indented and
    // trailing comments stay. The last line end leaves the empty string at the end of the expected
    // list.
    QTest::newRow("whole-line-comments-removed")
        << QStringLiteral("// licence\na();\n  // kept\nb(); // trailing\n//\n")
        << QStringList{"a();", "  // kept", "b(); // trailing", ""};
    QTest::newRow("empty-lines-kept") << QStringLiteral("a\n\nb") << QStringList{"a", "", "b"};
    // The placeholder does not save a comment line: the whole line goes, stamp included.
    QTest::newRow("placeholder-on-a-comment-line") << QStringLiteral("//Halvora-version-###\nb();")
                                                   << QStringList{"b();"};
    // Beyond ASCII the file's bytes are read as text: Latin-1 stays itself,
    // anything else becomes a question mark, as on the text's road.
    QTest::newRow("latin-1-and-beyond") << QStringLiteral("s='\u00e9';\nt='\u20ac';")
                                        << QStringList{QStringLiteral("s='\u00e9';"), "t='?';"};
}

void TestFhHtmlPanorama::playerScriptText()
{
    QFETCH(QString, runtime);
    QFETCH(QStringList, body);
    const QByteArray bytes = FhHtmlPanorama::playerScriptBytes(runtime);
    // The runtime file's bytes give the same script as its text.
    QCOMPARE(FhHtmlPanorama::playerScriptBytes(runtime.toUtf8()), bytes);
    // Latin-1 gives one character per byte, so the lengths checked below are byte counts.
    const QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QString(70, QLatin1Char('/')));
    // The text has 57 characters; 10 spaces and the closing 3 bring it to the 70 of the slash
    // lines. The version and the spaces are literals, so a version of another length changes both.
    QCOMPARE(lines.value(1), QStringLiteral("// Halvora 7.0.7/20014 HTML5/CSS3 & WebGL Panorama Player") + QString(10, QLatin1Char(' '))
                                 + QStringLiteral(" //"));
    QCOMPARE(lines.value(1).size(), 70);
    QCOMPARE(lines.value(2), QString(70, QLatin1Char('/')));
    // The runtime's lines follow the header's last line end directly.
    QCOMPARE(lines.mid(3), body);
}

void TestFhHtmlPanorama::playerScriptFile()
{
    HtmlRun run;
    const QString runtime = run.makeFile(QStringLiteral("runtime.js"), "// head\nplayer();\n");
    // The setting takes effect only once apply() has run, so both calls come before the write.
    QSettings().setValue(QStringLiteral("html5/player"), runtime);
    FhLibrarySettings::apply();
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    QCOMPARE(run.write(), 0);
    const QString target = run.out(QStringLiteral("halvora_player.js"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The comment line at the head of the runtime is gone, and the code follows the generated
    // header.
    QVERIFY(file.readAll().endsWith("\nplayer();\n"));
    file.close();
    QVERIFY(run.writer->fileRegistry().allFiles().contains(target));

    // Unchanged: the file keeps its time stamp.
    const QDateTime old(QDate(2021, 1, 1), QTime(12, 0));
    // An old, fixed time makes a rewrite visible. The new writer starts with its own registry, so
    // the checks below show that an unchanged script is left alone and still registered.
    backdate(target, old);
    run.newWriter();
    QCOMPARE(run.write(), 0);
    QCOMPARE(QFileInfo(target).lastModified(), old);
    QVERIFY(run.writer->fileRegistry().allFiles().contains(target));

    // With the HTML page disabled the script goes beside the configuration file.
    run.setOutput(QStringLiteral("<html><enabled>0</enabled><filename>%1/page/index.html</filename></html>")
                      .arg(run.outputFolder()));
    QCOMPARE(run.write(), 0);
    QVERIFY(run.writer->fileRegistry().allFiles().contains(target));
    run.setOutput(QStringLiteral("<html><filename>%1/page/index.html</filename></html>").arg(run.outputFolder()));
    // With the page enabled again the script follows it into the page folder, where the page can
    // load it from beside itself.
    QCOMPARE(run.write(), 0);
    QVERIFY(QFileInfo::exists(run.out(QStringLiteral("page/halvora_player.js"))));
    QSettings().remove(QStringLiteral("html5/player"));
    FhLibrarySettings::apply();
}

void TestFhHtmlPanorama::playerScriptSource()
{
    HtmlRun run;
    const QString general = run.makeFile(QStringLiteral("general.js"), "general();");
    const QString mine = run.makeFile(QStringLiteral("mine.js"), "mine();");
    const QString other = run.makeFile(QStringLiteral("other.js"), "other();");
    QSettings settings;
    settings.setValue(QStringLiteral("html5/player"), general);
    // A runtime stored for a different version must be ignored; the general entry is used until
    // one for the running version exists.
    settings.setValue(QStringLiteral("html5/player/6.5.0"), other);
    FhLibrarySettings::apply();
    QCOMPARE(FhHtmlPanorama::playerSourcePath(), general);
    // The entry for the running version takes precedence over the general one, which is still
    // stored.
    settings.setValue(QStringLiteral("html5/player/") + QLatin1String(FhBuildInfo::version), mine);
    FhLibrarySettings::apply();
    QCOMPARE(FhHtmlPanorama::playerSourcePath(), mine);

    // An unreadable runtime is an error and an empty script.
    settings.setValue(QStringLiteral("html5/player/") + QLatin1String(FhBuildInfo::version),
                      run.dir.path() + QStringLiteral("/none.js"));
    FhLibrarySettings::apply();
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    QCOMPARE(run.write(), 0);
    // There is no fallback to the general runtime, although that file exists. The failure is
    // reported, the export goes on, and the script file stays empty, without even the header.
    QVERIFY(run.writer->errors().contains(FhHtmlTexts::exportText(FhHtmlTexts::cannotRead)
                                              .arg(run.dir.path() + QStringLiteral("/none.js"))));
    QCOMPARE(QFileInfo(run.out(QStringLiteral("halvora_player.js"))).size(), 0);
    // Removing a key in QSettings also removes the keys below it, so both version entries go with
    // the general one.
    settings.remove(QStringLiteral("html5/player"));
    FhLibrarySettings::apply();
}

void TestFhHtmlPanorama::embeddedRuntime()
{
    QSettings().remove(QStringLiteral("html5/player"));
    FhLibrarySettings::apply();
    // With no runtime configured, the source is the one built into the program.
    QCOMPARE(FhHtmlPanorama::playerSourcePath(), QLatin1String(FhHtmlTexts::playerResource));
    HtmlRun run;
    run.open(FhXmlTest::tourXml({nodeBody("n1"), nodeBody("n2")}));
    QCOMPARE(run.write(), 0);
    // A build may lack the built-in runtime. The export must then report it, which is checked
    // before the rest is skipped.
    if (!QFileInfo::exists(QLatin1String(FhHtmlTexts::playerResource))) {
        QVERIFY(run.writer->errors().contains(
            FhHtmlTexts::exportText(FhHtmlTexts::cannotRead).arg(QLatin1String(FhHtmlTexts::playerResource))));
        QSKIP("this build has no player runtime");
    }
    QFile file(run.out(QStringLiteral("halvora_player.js")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The header alone is 3 x 71 = 213 bytes with its line ends, so this size proves that runtime
    // code follows it.
    QVERIFY(text.size() > 1000);
    QVERIFY(!text.contains("Halvora-version-###"));
    const QList<QByteArray> lines = text.split('\n');
    // The count starts at 3 because the three header lines begin with slashes themselves.
    for (qsizetype i = 3; i < lines.size(); ++i)
        QVERIFY2(!lines[i].startsWith("//"), lines[i].constData());
}

// The moc output is included after this, at the end of the file, because a Q_OBJECT class defined
// in a source file needs its generated code in the same unit, after the class.
QTEST_MAIN(TestFhHtmlPanorama)
#include "tst_fhhtmlpanorama.moc"
