// The live preview without a web view: the page text, the files the worker
// writes into the private folder, how edits become requests, and the
// folder's scheme and links.

#include "../../model/document/skindocumenttestsupport.h"

#include "fhwebpage.h"
#include "htmltemplate.h"
#include "skinelementmap.h"
#include "skinelementrectangle.h"
#include "skinpreviewpage.h"
#include "skinpreviewscheme.h"
#include "skinpreviewupdater.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"
#include "updatepreviewworker.h"
#include "skinexternalfile.h"

#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

namespace {

// The map goes straight under the root at 10,10 with a size of 200 by 100. The rows below expect
// Leaflet for api 1 and Google for api 0. The key is optional because only one row looks for it in
// the page.
QSharedPointer<SkinElementMap> addMap(const SkinModel2SPtr &doc, int api, bool floorplan, bool simple, bool clustering,
                                      const QString &key = QString())
{
    auto map = SkinDocTest::add<SkinElementMap>(doc->root, SkinKind::Map, QStringLiteral("map"), 10, 10, 200, 100);
    map->mapApi = api;
    map->isFloorplan = floorplan;
    map->simpleFloorplan = simple;
    map->markerClustering = clustering;
    map->apiKey = key;
    return map;
}

// A file that can't be opened gives a null string, so a contains() check on it fails as a plain
// test failure. A missing file and an empty one look the same to the caller.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Holds the worker's thread until released, so requests queue behind it.
struct WorkerBlock {
    // Both semaphores start at zero, so each acquire() waits for its matching release(). The
    // struct must outlive the blocked call, because the posted lambda uses both members through
    // this.
    QSemaphore entered, release;
    // The lambda runs on the worker's own thread, parks there and keeps that thread's later events
    // waiting. This only works while the worker lives in another thread: on the caller's thread
    // the call would run at once and wait for a release that never comes.
    void block(UpdatePreviewWorker *worker)
    {
        QMetaObject::invokeMethod(worker, [this] {
            entered.release();
            release.acquire();
        });
        // Returning only after the lambda has started guarantees that whatever the test sends next
        // finds the worker's thread already held.
        entered.acquire();
    }
};

} // namespace

// The setup numbers 1 to 3 build the same map in pageText() and workerFolder(), apart from the key
// in 2, so what the page links can be set against what the folder holds. A number without a case
// adds nothing to the document.
class TestSkinPreviewFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode changes the locations QStandardPaths returns, so it has to be on before the
        // first path is asked for.
        QStandardPaths::setTestModeEnabled(true);
        // The libraries the preview copies, as the application installs them.
        const QDir libraries = htmlTemplateDir(QStringLiteral("3rdparty"));
        // Each stub script is named after its directory, so the cluster library becomes
        // leaflet_markercluster/leaflet_markercluster.js. That is the name workerFolder() looks
        // for, while pageText() expects the page to link leaflet.markercluster.js. Running again
        // is harmless: mkpath() accepts an existing directory and WriteOnly truncates the file.
        for (const QString &name : {QStringLiteral("leaflet"), QStringLiteral("leaflet_markercluster"),
                                    QStringLiteral("google_markerclusterer"), QStringLiteral("lottie")}) {
            QVERIFY(QDir(libraries).mkpath(name));
            QFile f(libraries.filePath(name + QStringLiteral("/") + name + QStringLiteral(".js")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("// " + name.toUtf8());
        }
    }

    // Every string in "present" must occur in the page and no string in "absent" may. These are
    // substring checks, so "3rdParty/leaflet" also rules out the leaflet_markercluster links.
    void pageText_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The address stops right after "key=". A row that appends the closing quote directly
        // therefore demands an empty key, and the row with a key puts K123 in between.
        const QString google = QStringLiteral("https://maps.googleapis.com/maps/api/js?v=3.exp&key=");
        const QString leafletJs = QStringLiteral("<script type=\"text/javascript\" src=\"3rdParty/leaflet/leaflet.js\">\n");
        const QString clusterJs = QStringLiteral("3rdParty/leaflet_markercluster/leaflet.markercluster.js");
        const QString googleCluster = QStringLiteral("3rdParty/google_markerclusterer/markerclusterer.js");
        QTest::newRow("no map, no Lottie") << 0 << QStringList{QStringLiteral("halvora_player_gc.js")}
                                           << QStringList{QStringLiteral("maps.googleapis"), QStringLiteral("3rdParty")};
        QTest::newRow("Leaflet with clustering")
            << 1
            << QStringList{google + QStringLiteral("\">\n"), leafletJs,
                           QStringLiteral("<link rel=\"stylesheet\" href=\"3rdParty/leaflet/leaflet.css\">\n"), clusterJs,
                           QStringLiteral("3rdParty/leaflet_markercluster/MarkerCluster.css"),
                           QStringLiteral("3rdParty/leaflet_markercluster/MarkerCluster.Default.css")}
            << QStringList{googleCluster, QStringLiteral("lottie")};
        QTest::newRow("Google with key and clustering")
            << 2 << QStringList{google + QStringLiteral("K123\">\n"), googleCluster}
            << QStringList{QStringLiteral("3rdParty/leaflet")};
        // The map has api 1, as in the Leaflet row, but the floor plan flags must keep Leaflet out
        // of the page. The Google script is still expected.
        QTest::newRow("simple floor plan") << 3 << QStringList{google + QStringLiteral("\">\n")}
                                           << QStringList{QStringLiteral("3rdParty/leaflet")};
        QTest::newRow("Lottie") << 4 << QStringList{QStringLiteral("3rdParty/lottie/lottie.min.js")}
                                << QStringList{QStringLiteral("maps.googleapis")};
        QTest::newRow("video before a map") << 5 << QStringList{leafletJs} << QStringList{googleCluster};
    }
    void pageText()
    {
        QFETCH(int, setup);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        switch (setup) {
        case 1: addMap(doc, 1, false, false, true); break;
        case 2: addMap(doc, 0, false, false, true, QStringLiteral("K123")); break;
        case 3: addMap(doc, 1, true, true, false); break;
        case 4: SkinDocTest::add(doc->root, SkinKind::Lottie, QStringLiteral("anim"), 0, 0, 50, 50); break;
        // The map is created by hand because it has to hang under the container and not under the
        // root: the page must find it below the top level. Its api value 99 is neither of the two
        // used elsewhere, and the row expects Leaflet for it.
        case 5: {
            auto box = SkinDocTest::add(doc->root, SkinKind::Container, QStringLiteral("box"));
            SkinDocTest::add(doc->root, SkinKind::Video, QStringLiteral("video"), 0, 0, 50, 50);
            auto map = SkinElement::create(SkinKind::Map, doc->root->skinPointer());
            map.staticCast<SkinElementMap>()->mapApi = 99;
            box->appendChild(map);
            break;
        }
        default: break;
        }
        // The base address is passed without a trailing slash. The page adds the slash itself,
        // which gives k/skin.js for the script and k/ for the skin's constructor.
        const QString page = skinPreviewPageText(*doc, QStringLiteral("halvora-preview://k"), false, QString());
        for (const QString &p : present)
            QVERIFY2(page.contains(p), qPrintable(p));
        for (const QString &a : absent)
            QVERIFY2(!page.contains(a), qPrintable(a));
        // These checks hold for every row, whatever libraries it pulls in. As no configuration is
        // passed, the player must be given the literal empty panorama and not the panorama
        // variable that configuration() looks for.
        QVERIFY(page.startsWith(QStringLiteral("<html><head><title>Preview</title>\n")));
        QVERIFY(page.endsWith(QStringLiteral("</script>\n</body></html>\n")));
        QVERIFY(page.contains(QStringLiteral("src=\"halvora-preview://k/skin.js\">\n</script>\n")));
        QVERIFY(page.contains(QStringLiteral("skin=new halvoraSkin(pano, \"halvora-preview://k/\");\n")));
        QVERIFY(page.contains(QStringLiteral("pano.readConfigString(\"<panorama></panorama>\");\n")));
    }

    void pageTextOrderAndFiles()
    {
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        // The type numbers decide the tag: 1 must come out as a stylesheet link and 0 as a script.
        // The third entry keeps its defaults and has no address set.
        auto *css = new SkinExternalFile;
        css->fileType = 1;
        css->url = QStringLiteral("https://example.invalid/a.css");
        auto *js = new SkinExternalFile;
        js->fileType = 0;
        js->url = QStringLiteral("https://example.invalid/a.js");
        auto *empty = new SkinExternalFile;
        // The script is listed before the stylesheet on purpose. The page must still put the
        // stylesheet first, so its order follows the type and not the list.
        doc->externalFiles << js << css << empty;
        const QString page = skinPreviewPageText(*doc, QStringLiteral("u"), true, QString());
        const int cssAt = page.indexOf(QStringLiteral("<link rel=\"stylesheet\" href=\"https://example.invalid/a.css\">\n"));
        // The expected text runs on into the next script tag, so nothing may stand between them,
        // not even a line feed.
        const int jsAt = page.indexOf(
            QStringLiteral("<script type=\"text/javascript\" src=\"https://example.invalid/a.js\"></script><script"));
        // indexOf() gives -1 for missing text. With the first position above 0 and each later one
        // greater than the one before, the chain proves that all three are present as well as in
        // order: stylesheet, external script, skin.js.
        QVERIFY(cssAt > 0);
        QVERIFY(jsAt > cssAt);
        QVERIFY(page.indexOf(QStringLiteral("u/skin.js")) > jsAt);
        QVERIFY(page.contains(QStringLiteral("pano.setIsMobile(true);\npano.setRenderFlags(0x8000);\n")));
    }

    void configuration_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        // The configuration ends up inside a single-quoted JavaScript string, where a bare
        // apostrophe would end the string early.
        QTest::newRow("apostrophe") << QStringLiteral("<a t='x'/>") << QStringLiteral("<a t=&#39;x&#39;/>");
        // The character is U+00E9, which is 233 in decimal, hence &#233;.
        QTest::newRow("non-ASCII") << QStringLiteral("<a>\u00e9</a>") << QStringLiteral("<a>&#233;</a>");
        // A raw line feed can't stand in a quoted JavaScript string, so each one closes the string
        // and appends the next piece. With the page's own opening and closing quotes, the input
        // becomes panorama='a'; then panorama+='b'; then panorama+='c'; and the line feeds
        // themselves are dropped.
        QTest::newRow("two line feeds") << QStringLiteral("a\nb\nc")
                                        << QStringLiteral("a';\npanorama+='b';\npanorama+='c");
    }
    // The conversion is checked alone first, then inside the page, where the surrounding quotes
    // must fit the converted text.
    void configuration()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        QCOMPARE(skinPreviewConfiguration(xml), expected);
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        const QString page = skinPreviewPageText(*doc, QStringLiteral("u"), false, xml);
        QVERIFY(page.contains(QStringLiteral("\npanorama='") + expected + QStringLiteral("';\n")
                              + QStringLiteral("pano.readConfigString(panorama);</script>\n")));
    }

    // Entries are paths relative to the preview folder and are tested for existence, not as
    // substrings. Here "3rdParty/leaflet" means just that directory and says nothing about
    // leaflet_markercluster.
    void workerFolder_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("plain skin") << 0 << QStringList{QStringLiteral("skin.js")}
                                    << QStringList{QStringLiteral("3rdParty"), QStringLiteral("media")};
        QTest::newRow("Leaflet with clustering")
            << 1
            << QStringList{QStringLiteral("3rdParty/leaflet/leaflet.js"),
                           QStringLiteral("3rdParty/leaflet_markercluster/leaflet_markercluster.js"),
                           QStringLiteral("images/_fhMapPin.png")}
            << QStringList{QStringLiteral("3rdParty/google_markerclusterer")};
        // The same map leaves Leaflet out of the page in pageText(), yet its files must be in the
        // folder. The page text and the copied files follow different conditions.
        QTest::newRow("simple floor plan still copies Leaflet")
            << 3 << QStringList{QStringLiteral("3rdParty/leaflet/leaflet.js")}
            << QStringList{QStringLiteral("3rdParty/leaflet_markercluster")};
        QTest::newRow("Google clustering") << 2
                                           << QStringList{QStringLiteral(
                                                  "3rdParty/google_markerclusterer/google_markerclusterer.js")}
                                           << QStringList{QStringLiteral("3rdParty/leaflet"),
                                                          QStringLiteral("images/_fhMapPin.png")};
        QTest::newRow("video and PDF") << 6
                                       << QStringList{QStringLiteral("media/skin_video_bg.png"),
                                                      QStringLiteral("media/skin_pdf_bg.png")}
                                       << QStringList{QStringLiteral("3rdParty")};
    }
    void workerFolder()
    {
        QFETCH(int, setup);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        // The rectangle's id gives the test a known word to look for in the generated skin.js.
        SkinDocTest::add(doc->root, SkinKind::Rectangle, QStringLiteral("panel"), 5, 5, 40, 40);
        switch (setup) {
        case 1: addMap(doc, 1, false, false, true); break;
        case 2: addMap(doc, 0, false, false, true); break;
        case 3: addMap(doc, 1, true, true, false); break;
        case 6:
            SkinDocTest::add(doc->root, SkinKind::Video, QStringLiteral("video"), 0, 0, 50, 50);
            SkinDocTest::add(doc->root, SkinKind::Pdf, QStringLiteral("pdf"), 0, 0, 50, 50);
            break;
        default: break;
        }
        SkinPreviewUpdater updater(doc, QSharedPointer<QObject>());
        QVERIFY(!updater.folder().isEmpty());
        QVERIFY(QFileInfo(updater.folder()).fileName().startsWith(QStringLiteral("fhsw_skinpreview_")));
        // The spy is attached before tick() so that it can't miss the signal. The first tick()
        // must send a request without any edit, because a new updater starts out marked as
        // changed.
        QSignalSpy updated(&updater, &SkinPreviewUpdater::filesUpdated);
        QVERIFY(updater.tick());
        // The files are written on another thread, so nothing in the folder may be checked before
        // this signal has arrived.
        QVERIFY(updated.wait(20000));
        const QDir dir(updater.folder());
        for (const QString &p : present)
            QVERIFY2(dir.exists(p), qPrintable(p));
        for (const QString &a : absent)
            QVERIFY2(!dir.exists(a), qPrintable(a));
        QVERIFY(fileText(dir.filePath(QStringLiteral("skin.js"))).contains(QStringLiteral("panel")));
    }

    // The generated script and the page's own script are valid JavaScript.
    void scriptsParse()
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            QSKIP("node is not installed");
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        // The apostrophe in the id would break the generated script if it were written unescaped
        // into a single-quoted string.
        SkinDocTest::add(doc->root, SkinKind::Text, QStringLiteral("it's"), 5, 5, 40, 40);
        addMap(doc, 1, false, false, true);
        SkinPreviewUpdater updater(doc, QSharedPointer<QObject>());
        QSignalSpy updated(&updater, &SkinPreviewUpdater::filesUpdated);
        QVERIFY(updater.tick());
        QVERIFY(updated.wait(20000));
        // The configuration combines an apostrophe, inner line feeds, a non-ASCII character and a
        // final line feed, so all the conversions from configuration() meet in one script.
        const QString page = skinPreviewPageText(*doc, QStringLiteral("halvora-preview://k"), false,
                                                 QStringLiteral("<?xml?>\n<tour t='1'>\n\u00e9</tour>\n"));
        // Searching from the end for a tag without a src attribute finds the page's inline script,
        // since the tags that load files don't match this text.
        const int start = page.lastIndexOf(QStringLiteral("<script type=\"text/javascript\">\n"));
        const int end = page.lastIndexOf(QStringLiteral("</script>"));
        QVERIFY(start > 0 && end > start);
        QFile inline_(updater.folder() + QStringLiteral("/inline.js"));
        QVERIFY(inline_.open(QIODevice::WriteOnly));
        // The opening tag with its line feed is 32 characters long. With start at 1000 and end at
        // 1500, this takes 468 characters from 1032, which is the script without its tags. A
        // change to the tag text must change this number too.
        inline_.write(page.mid(start + 32, end - start - 32).toUtf8());
        // Closing flushes the text to disk before node, a separate process, reads it.
        inline_.close();
        for (const QString &script : {QStringLiteral("/skin.js"), QStringLiteral("/inline.js")}) {
            QProcess check;
            // With --check node only parses the file and doesn't run it, so names that exist only
            // in the browser, such as pano, do no harm.
            check.start(node, {QStringLiteral("--check"), updater.folder() + script});
            QVERIFY(check.waitForFinished(60000));
            QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        }
    }

    void editsBecomeRequests()
    {
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        auto panel = SkinDocTest::add(doc->root, SkinKind::Rectangle, QStringLiteral("first"), 5, 5, 40, 40);
        SkinPreviewUpdater updater(doc, QSharedPointer<QObject>());
        QSignalSpy updated(&updater, &SkinPreviewUpdater::filesUpdated);
        QSignalSpy requests(&updater, &SkinPreviewUpdater::signalUpdateFiles);

        // The mark set at construction and two more edits: one request.
        updater.setFilesChanged();
        updater.setFilesChanged();
        // The first tick() uses up the mark, however many edits set it, so the second has nothing
        // to send.
        QVERIFY(updater.tick());
        QVERIFY(!updater.tick());
        QVERIFY(updated.wait(20000));
        QCOMPARE(updater.worker()->generations(), 1);

        // One edit while a generation runs: exactly one more after it.
        WorkerBlock hold;
        // With the worker's thread held, the next two requests have to queue, which stands for
        // edits that arrive during a generation.
        hold.block(updater.worker());
        panel->id = QStringLiteral("second");
        updater.setFilesChanged();
        QVERIFY(updater.tick()); // the running generation's request
        panel->id = QStringLiteral("third");
        updater.setFilesChanged();
        QVERIFY(updater.tick());
        QVERIFY(!updater.tick());
        hold.release.release();
        // One generation came before the block and two were queued behind it, which makes three.
        // The count is polled because a single wait() would return after the first of the two
        // signals.
        QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 3, 20000);
        QCOMPARE(updater.worker()->generations(), 3);
        QCOMPARE(requests.count(), 3);
        // Requests are handled in order, so the file left at the end must carry the last edit and
        // not "second".
        QVERIFY(fileText(updater.folder() + QStringLiteral("/skin.js")).contains(QStringLiteral("third")));
    }

    void requestCarriesACopy()
    {
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        auto panel = SkinDocTest::add(doc->root, SkinKind::Rectangle, QStringLiteral("before"), 5, 5, 40, 40);
        // The changes after this call hit both an element's field and the list of children. A copy
        // that shared either one with the document would show it.
        const SkinSPtr copy = SkinPreviewUpdater::snapshot(*doc);
        panel->id = QStringLiteral("after");
        doc->root->children.clear();
        QCOMPARE(copy->root->children.size(), 1);
        QCOMPARE(copy->root->children.first()->id, QStringLiteral("before"));
        // Equal ids aren't enough: the element itself must be a different object, so that the
        // worker's thread never reads one that is being edited.
        QVERIFY(copy->root->children.first() != panel);
    }

    void noSkinNoRequest()
    {
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        SkinPreviewUpdater updater(doc, QSharedPointer<QObject>());
        // The updater was built with a document and so starts out marked as changed. Without the
        // document, tick() must still return false and count no request.
        doc.reset();
        QVERIFY(!updater.tick());
        QCOMPARE(updater.requestsSent(), 0);
    }

    void folderRemovedAfterWorkerStops()
    {
        SkinModel2SPtr doc = SkinDocTest::newDocument();
        QString folder;
        WorkerBlock hold;
        // The pointer clears itself when the thread object is deleted, so the test can watch for
        // that after the updater is gone. It has to be read while the updater still exists.
        QPointer<QThread> thread;
        {
            SkinPreviewUpdater updater(doc, QSharedPointer<QObject>());
            folder = updater.folder();
            QVERIFY(QFileInfo::exists(folder));
            thread = updater.worker()->thread();
            // The updater is destroyed at the end of this scope while its worker is still held.
            // Its destructor must not wait for the thread without limit, because the release comes
            // only afterwards.
            hold.block(updater.worker());
        }
        // The worker still runs: its folder stays until it is done.
        QVERIFY(QFileInfo::exists(folder));
        hold.release.release();
        // Both checks poll, since the folder and the thread object go away some time after the
        // release.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 20000);
        QTRY_VERIFY(thread.isNull());

        {
            // With an idle worker the folder must be gone as soon as the destructor returns, so
            // the check after this scope doesn't wait.
            SkinPreviewUpdater updater(doc, QSharedPointer<QObject>());
            folder = updater.folder();
        }
        QVERIFY(!QFileInfo::exists(folder));
    }

    void schemeServesOnlyTheFolder()
    {
        QTemporaryDir outer;
        QVERIFY(QDir(outer.path()).mkpath(QStringLiteral("preview/images")));
        const QString root = outer.path() + QStringLiteral("/preview");
        // Opening for writing is enough to create an empty file, and the temporary object closes
        // it at the end of the statement.
        QFile(root + QStringLiteral("/images/a.png")).open(QIODevice::WriteOnly);
        QFile secret(outer.path() + QStringLiteral("/secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.close();
        // The link lies inside the served folder but points to the file beside it.
        QVERIFY(QFile::link(outer.path() + QStringLiteral("/secret.txt"), root + QStringLiteral("/link.txt")));
        const QString base = SkinPreviewScheme::addFolder(root);
        QVERIFY(base.startsWith(QStringLiteral("halvora-preview://")));
        // The expected path is canonical because the temporary directory may itself be reached
        // through a symbolic link.
        QCOMPARE(SkinPreviewScheme::filePathOf(QUrl(base + QStringLiteral("/images/a.png"))),
                 QFileInfo(root + QStringLiteral("/images/a.png")).canonicalFilePath());
        QVERIFY(SkinPreviewScheme::filePathOf(QUrl(base + QStringLiteral("/../secret.txt"))).isEmpty());
        // The same climb with encoded dots: from images the first step leads to preview and the
        // second to the outer directory that holds secret.txt.
        QVERIFY(SkinPreviewScheme::filePathOf(QUrl(base + QStringLiteral("/images/%2E%2E/%2E%2E/secret.txt"))).isEmpty());
        // This address contains no step upwards, so comparing the path text alone would accept it.
        // The link has to be resolved before the folder check.
        QVERIFY(SkinPreviewScheme::filePathOf(QUrl(base + QStringLiteral("/link.txt"))).isEmpty());
        // A directory inside the folder is no file to serve, and the next two lines cover a host
        // that was never added and a file address to an existing image.
        QVERIFY(SkinPreviewScheme::filePathOf(QUrl(base + QStringLiteral("/images"))).isEmpty());
        QVERIFY(SkinPreviewScheme::filePathOf(QUrl(QStringLiteral("halvora-preview://unknown/images/a.png"))).isEmpty());
        QVERIFY(SkinPreviewScheme::filePathOf(QUrl::fromLocalFile(root + QStringLiteral("/images/a.png"))).isEmpty());
        SkinPreviewScheme::removeFolder(base);
        // The same address resolved to a file above, so the empty result comes from the removal.
        QVERIFY(SkinPreviewScheme::filePathOf(QUrl(base + QStringLiteral("/images/a.png"))).isEmpty());
    }

    void linksThatLeave_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("http") << QStringLiteral("http://example.invalid/") << true;
        // The upper-case scheme checks that case makes no difference; QUrl turns schemes into
        // lower case when it parses.
        QTest::newRow("https") << QStringLiteral("HTTPS://example.invalid/x") << true;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("mailto") << QStringLiteral("mailto:a@example.invalid") << false;
        QTest::newRow("custom") << QStringLiteral("smb://host/share") << false;
    }
    // The decision is a static function of the address, so it can be tested without creating a
    // page.
    void linksThatLeave()
    {
        QFETCH(QString, url);
        QFETCH(bool, leaves);
        QCOMPARE(FhWebPage::opensOutside(QUrl(url)), leaves);
    }
};

QTEST_MAIN(TestSkinPreviewFiles)
#include "tst_skinpreviewfiles.moc"
