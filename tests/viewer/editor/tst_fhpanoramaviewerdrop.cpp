// Drops onto the editor view as the window system delivers them: files and
// links as URL lists, tour nodes in the tour browser's own format, by tool;
// web and video requests go to a stand-in server on 127.0.0.1, video frame
// sizes come from a stand-in reader.

#include "editorviewfixture.h"
#include "fhgeometry.h"
#include "fhlibrarysettings.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhvideofile.h"
#include "standinserver.h"
#include "uitestsupport.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QSignalSpy>

using namespace EditorFixture;

namespace {

// Builds the XML of one tour node. The arg() calls run one after another and each fills the lowest
// marker left, so extra goes in last and a percent sign in it is not taken for a marker. An id
// holding "%2" would be filled by the next call, so ids have to stay plain.
QString geoNode(const QString &id, double lat, double lng, const QString &extra = QString())
{
    // Format 'f' with six decimals writes 0.001 as 0.001000, never in exponent form, so the small
    // offsets between the test nodes survive the trip through text.
    return QStringLiteral("<id>%1</id><input><type>equirectangular</type></input>"
                          "<userdata><latitude>%2</latitude><longitude>%3</longitude></userdata>%4")
        .arg(id)
        .arg(lat, 0, 'f', 6)
        .arg(lng, 0, 'f', 6)
        .arg(extra);
}

// Picks a size from the file name alone, so no real video has to exist. The order matters for a
// name holding both words: "equirect" wins. The second argument is part of the reader's signature
// and is ignored.
QSize standInFrameSize(const QString &fileName, qint64)
{
    if (fileName.contains(QStringLiteral("equirect")))
        return QSize(4096, 2048);
    if (fileName.contains(QStringLiteral("flat")))
        return QSize(1920, 1080);
    // A default QSize is -1 by -1 and so invalid, which stands for a size that can't be read.
    return QSize();
}

// The caller owns the result. The tests pass it straight to the local dragAndDrop(), which deletes
// it.
QMimeData *urlData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// The ids must not be empty, since first() needs an entry. The single-node format holds the first
// id only, and the list format is added from two ids on: "north" and "here" give "{north}" in the
// first and "{north}|{here}" in the second. The caller owns the result.
QMimeData *nodeData(const QStringList &ids)
{
    auto *data = new QMimeData;
    QStringList braced;
    for (const QString &id : ids)
        braced << QStringLiteral("{%1}").arg(id);
    data->setData(QStringLiteral("halvora/node"), braced.first().toLatin1());
    if (ids.size() > 1)
        data->setData(QStringLiteral("halvora/nodes"), braced.join(QLatin1Char('|')).toLatin1());
    return data;
}

// Enter, move and drop at one point; returns whether the enter was accepted.
bool dragAndDrop(QWidget *w, QMimeData *data, QPoint pos)
{
    // Takes over the data and deletes it on both ways out, so a caller must neither use it nor
    // delete it afterwards. The events keep only a pointer to it, and sendEvent() returns after
    // the handler has run, so deleting it once the drop is through leaves no event in flight that
    // needs it.
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    // Qt sends no move or drop to a widget that refused the enter, so the sequence ends here as it
    // would in a real drag.
    if (!enter.isAccepted()) {
        delete data;
        return false;
    }
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    delete data;
    return true;
}

// Searches from the end, because the tests expect a created element last in the node's list.
// Elements of other kinds are skipped, and the result is null when the node has no point hotspot.
FhPanoramaElementPointHotspot *lastPointHotspot(const FhPanoramaNodeSPtr &node)
{
    for (auto it = node->elements().crbegin(); it != node->elements().crend(); ++it)
        if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(*it))
            return hs;
    return nullptr;
}

} // namespace

// Each test opens a Scene of its own, sends it drag events and then compares three things: the
// undo texts from history(), the signals caught by a spy, and the elements of the node. A function
// ending in _data supplies the rows for the test of the same name, which then runs once for each
// row.
class TestFhPanoramaViewerDrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void imageByTool_data();
    void imageByTool();
    void soundWithAnyTool();
    void videoBySize_data();
    void videoBySize();
    void projectFilesAreOpened();
    void dragsAreRefusedWhereEditingIsNot();

    void videoLinks_data();
    void videoLinks();
    void webLinkAsksTheStandInForItsTitle();
    void onlyWebLinksAreAskedForATitle_data();
    void onlyWebLinksAreAskedForATitle();
    void emptyAndIllFormedEntriesAreRefused_data();
    void emptyAndIllFormedEntriesAreRefused();
    void aFolderDropForwardsOnlyLocalFiles();

    void nodeDropMakesALink();
    void nodeDropOnAPolygonLinksIt();
    void autoPlaceMakesOneMacro();
    void autoPlaceBothWaysSkipsNodesThatLinkBack();
    void leavingHidesTheAutoPlaceButtons();

private:
    // Given to initEnvironment() once. As a member it outlives every test, and the folder is
    // removed when the test object is destroyed.
    QTemporaryDir m_settings;
    // Shared by all tests, so what one writes is still there for the next. Only sign.png and the
    // folder "new nodes" are really created in it; the other names are just paths.
    QTemporaryDir m_files;
};

// Runs once, ahead of all tests. The reader is set through a static function and is not put back,
// so it holds for every scene opened later.
void TestFhPanoramaViewerDrop::initTestCase()
{
    initEnvironment(m_settings);
    FhVideoFile::setQuickTimeFrameSizeReader(&standInFrameSize);
}

// QtTest calls this before every data row as well as before every plain test, so a tool or
// projection chosen in one row is followed by reset() before the next.
void TestFhPanoramaViewerDrop::init()
{
    reset();
}

void TestFhPanoramaViewerDrop::imageByTool_data()
{
    // The column types have to match the QFETCH types in the test exactly, or QtTest aborts. That
    // is why the tool constants are cast to int here.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("result"); // "node", "hotspot", "image", "nothing"
    QTest::newRow("select-adds-a-node") << int(ToolSelect) << QStringLiteral("node");
    QTest::newRow("patches-adds-a-node") << int(ToolPatches) << QStringLiteral("node");
    QTest::newRow("lens-flares-adds-a-node") << int(ToolLensflares) << QStringLiteral("node");
    QTest::newRow("point-hotspots-image-hotspot") << int(ToolPointHotspots) << QStringLiteral("hotspot");
    QTest::newRow("images-pinned-image") << int(ToolImages) << QStringLiteral("image");
    QTest::newRow("web-elements-nothing") << int(ToolWebElements) << QStringLiteral("nothing");
}

// Drops the same picture with a different tool in each row. The viewer either forwards the file by
// signal, creates an element itself, or does neither.
void TestFhPanoramaViewerDrop::imageByTool()
{
    QFETCH(int, tool);
    QFETCH(QString, result);
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    const QString file = m_files.filePath(QStringLiteral("sign.png"));
    // The picture is really written to disk, because the pinned-image row expects its pixel size,
    // 40 by 20, on the new element.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file));
    scene.viewer->setViewerTool(tool);
    // The spy has to exist before the drop. The signal comes while the event is being handled, and
    // a spy made afterwards would count nothing.
    QSignalSpy forwarded(scene.viewer.get(), &FhPanoramaViewer::signalDroppedFile);
    QVERIFY(dragAndDrop(scene.viewer.get(), urlData({QUrl::fromLocalFile(file)}), QPoint(320, 240)));
    if (result == QLatin1String("node")) {
        // One signal carries the whole list of files. Forwarding leaves the undo history empty,
        // which tells this case apart from the rows where the viewer creates an element.
        QCOMPARE(forwarded.count(), 1);
        QCOMPARE(forwarded.first().at(0).toStringList(), QStringList{file});
        QVERIFY(forwarded.first().at(1).toBool());
        QVERIFY(history(scene.controller).isEmpty());
    } else if (result == QLatin1String("nothing")) {
        QCOMPARE(forwarded.count(), 0);
        QVERIFY(history(scene.controller).isEmpty());
    } else if (result == QLatin1String("hotspot")) {
        // The new hotspot also becomes the active element, so the undo text, the link data and the
        // selection are all checked for this one drop.
        QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
        auto *hs = lastPointHotspot(scene.node());
        QCOMPARE(hs->linkType(), 3);
        QVERIFY(hs->url().endsWith(QStringLiteral("sign.png")));
        QCOMPARE(scene.project()->activePanoramaElement(), hs);
    } else {
        // This branch takes every result that is not named above, so a misspelt value in the table
        // would be tested as "image".
        QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Image")});
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(scene.node()->elements().last());
        QCOMPARE(media->mediaKind(), 2);
        QCOMPARE(media->id(), QStringLiteral("Element01"));
        QCOMPARE(media->size(), QSize(40, 20));
        // The drop point 320, 240 is the middle of the view, which looks at pan 0 and tilt 0.
        // QCOMPARE scales its tolerance by the smaller value, so a comparison with 0.0 passes for
        // an exact zero only.
        QCOMPARE(media->pan(), 0.0);
        QCOMPARE(media->tilt(), 0.0);
    }
}

// A sound is pinned whichever of these tools is set. A new Scene in each pass keeps the history at
// one entry, so the comparison needs no count from earlier passes.
void TestFhPanoramaViewerDrop::soundWithAnyTool()
{
    for (int tool : {int(ToolSelect), int(ToolPolygonHotspots), int(ToolWebElements)}) {
        Scene scene;
        QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
        scene.viewer->setViewerTool(tool);
        // No test creates rain.mp3, so the drop has to be recognised as a sound by its name.
        QVERIFY(dragAndDrop(scene.viewer.get(), urlData({QUrl::fromLocalFile(m_files.filePath("rain.mp3"))}),
                            QPoint(320, 240)));
        QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Sound")});
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(scene.node()->elements().last());
        QCOMPARE(media->mediaKind(), 0);
        QCOMPARE(media->mode(), 3);
        QVERIFY(media->filename().endsWith(QStringLiteral("rain.mp3")));
    }
}

void TestFhPanoramaViewerDrop::videoBySize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("node");
    QTest::newRow("two-to-one-mp4-adds-a-node") << QStringLiteral("equirect.mp4") << true;
    QTest::newRow("hd-mp4-becomes-a-video-hotspot") << QStringLiteral("flat.mp4") << false;
    QTest::newRow("webm-of-unknown-size-adds-a-node") << QStringLiteral("clip.webm") << true;
}

void TestFhPanoramaViewerDrop::videoBySize()
{
    QFETCH(QString, file);
    QFETCH(bool, node);
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    QSignalSpy forwarded(scene.viewer.get(), &FhPanoramaViewer::signalDroppedFile);
    QVERIFY(dragAndDrop(scene.viewer.get(), urlData({QUrl::fromLocalFile(m_files.filePath(file))}), QPoint(320, 240)));
    // A video is either forwarded as a node or made into a hotspot, not both: one signal when node
    // is true, none when it is false.
    QCOMPARE(forwarded.count(), node ? 1 : 0);
    if (node)
        return;
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
    auto *hs = lastPointHotspot(scene.node());
    // Link type 5 appears in these tests for videos, and the subtype tells the source: 1 for this
    // local file, while videoLinks_data() expects 2, 3 and 4 for links.
    QCOMPARE(hs->linkType(), 5);
    QCOMPARE(hs->linkSubtype(), 1);
    QCOMPARE(hs->skinId(), QStringLiteral("ht_video_file"));
}

// The suffix is in capitals on purpose, so the match must not depend on case. The path has to
// arrive unchanged, with its capitals, and opening a project must leave no undo step in the
// current one.
void TestFhPanoramaViewerDrop::projectFilesAreOpened()
{
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    QSignalSpy opened(scene.viewer.get(), &FhPanoramaViewer::signalOpenHlvrFile);
    const QString file = m_files.filePath(QStringLiteral("Tour.HLVR"));
    QVERIFY(dragAndDrop(scene.viewer.get(), urlData({QUrl::fromLocalFile(file)}), QPoint(320, 240)));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().at(0).toString(), file);
    QVERIFY(history(scene.controller).isEmpty());
}

// Tries the same drag in three states of the view. The first has to succeed, otherwise the two
// refusals would say nothing about the map tool or the projection.
void TestFhPanoramaViewerDrop::dragsAreRefusedWhereEditingIsNot()
{
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    const QUrl text = QUrl::fromLocalFile(m_files.filePath(QStringLiteral("notes.txt")));
    // Sends the enter event alone, since acceptance is decided there. The data lives on the stack
    // and is gone after each call, so every state is tested with a fresh drag.
    auto enterAccepted = [&]() {
        QMimeData data;
        data.setUrls({text});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(scene.viewer.get(), &enter);
        return enter.isAccepted();
    };
    QVERIFY(enterAccepted());
    scene.viewer->toggleMapToolMode(true, QStringLiteral("Pick"));
    QVERIFY(!enterAccepted());
    // The map tool must be off again before the projection changes. Left on, it would cause the
    // next refusal by itself and hide what the projection does.
    scene.viewer->toggleMapToolMode(false, QString());
    scene.project()->setCurrentProjection(9, false);
    QVERIFY(!enterAccepted());
}

// The url column is what the hotspot must store: the bare video id for YouTube and Vimeo, the
// whole link in the other rows. The source column is compared with the hotspot's linkSubtype().
void TestFhPanoramaViewerDrop::videoLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("askedHost"); // empty: nothing asked
    QTest::newRow("youtube-watch") << QStringLiteral("https://www.youtube.com/watch?v=abc123XYZ_-") << 5 << 4
                                   << QStringLiteral("abc123XYZ_-") << QStringLiteral("www.googleapis.com");
    QTest::newRow("youtube-short") << QStringLiteral("https://youtu.be/abc123XYZ_-") << 5 << 4
                                   << QStringLiteral("abc123XYZ_-") << QStringLiteral("www.googleapis.com");
    // A YouTube address without a "v" parameter names no video, so it has to fall back to link
    // type 1 with subtype 0 and keep its full address.
    QTest::newRow("youtube-without-v-is-a-plain-link")
        << QStringLiteral("https://www.youtube.com/channel?list=1") << 1 << 0
        << QStringLiteral("https://www.youtube.com/channel?list=1") << QString();
    QTest::newRow("vimeo") << QStringLiteral("https://vimeo.com/76979871") << 5 << 3 << QStringLiteral("76979871")
                           << QStringLiteral("vimeo.com");
    QTest::newRow("remote-mp4") << QStringLiteral("https://media.example.org/walk.mp4") << 5 << 2
                                << QStringLiteral("https://media.example.org/walk.mp4") << QString();
}

void TestFhPanoramaViewerDrop::videoLinks()
{
    QFETCH(QString, link);
    QFETCH(int, linkType);
    QFETCH(int, source);
    QFETCH(QString, url);
    QFETCH(QString, askedHost);
    // The key has to be stored and applied before the drop, because the YouTube rows expect the
    // request for video data to follow from it.
    QSettings().setValue(QStringLiteral("services/youtubeapikey"), QStringLiteral("AIzaTESTKEYTESTKEYTESTKEYTESTKEYTEST"));
    FhLibrarySettings::apply();
    // Declared before the scene and therefore destroyed after it, so the server is still there
    // while the viewer is taken down.
    StandInServer server;
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    QVERIFY(dragAndDrop(scene.viewer.get(), urlData({QUrl(link)}), QPoint(320, 240)));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
    auto *hs = lastPointHotspot(scene.node());
    QCOMPARE(hs->linkType(), linkType);
    QCOMPARE(hs->linkSubtype(), source);
    QCOMPARE(hs->url(), url);
    // A request that must not come gives nothing to wait for, so the test lets the event loop run
    // for 50 ms and then looks. A request to another host is allowed; for these rows the first one
    // must just not go to the YouTube service.
    if (askedHost.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(server.asked.isEmpty() || server.asked.first().host() != QLatin1String("www.googleapis.com"));
        return;
    }
    // The request leaves after the drop has returned. QTRY_COMPARE runs the event loop and checks
    // again until the count fits or its time is up.
    QTRY_COMPARE(server.asked.size(), 1);
    QCOMPARE(server.asked.first().host(), askedHost);
}

void TestFhPanoramaViewerDrop::webLinkAsksTheStandInForItsTitle()
{
    StandInServer server;
    // The answer is registered before the drop, so it is ready when the request arrives.
    server.answer("/tour/hall.html", 200, "<html><head><title>Great Hall</title></head></html>");
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    // The port comes from the running server and may differ from run to run, so the link has to be
    // put together here.
    const QUrl link(QStringLiteral("http://127.0.0.1:%1/tour/hall.html").arg(server.port()));
    QVERIFY(dragAndDrop(scene.viewer.get(), urlData({link}), QPoint(320, 240)));
    auto *hs = lastPointHotspot(scene.node());
    QCOMPARE(hs->linkType(), 1);
    QCOMPARE(hs->url(), link.toString());
    // The hotspot exists at once with its address, and its title follows when the page has been
    // read. Hence the plain comparisons above and the waiting one here.
    QTRY_COMPARE(hs->title(), QStringLiteral("Great Hall"));
    QCOMPARE(server.requestLines.size(), 1);
    // Checked after the title has arrived: the late title must not add an undo step of its own.
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
}

void TestFhPanoramaViewerDrop::onlyWebLinksAreAskedForATitle_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/readme.txt");
    QTest::newRow("mail") << QStringLiteral("mailto:office@example.org");
    QTest::newRow("local-text-file") << QStringLiteral("file:///tmp/notes.txt");
}

// Each of these links still becomes an ordinary hotspot of link type 1. What must be missing is
// the request for a page title.
void TestFhPanoramaViewerDrop::onlyWebLinksAreAskedForATitle()
{
    QFETCH(QString, link);
    StandInServer server;
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    QVERIFY(dragAndDrop(scene.viewer.get(), urlData({QUrl(link)}), QPoint(320, 240)));
    auto *hs = lastPointHotspot(scene.node());
    QVERIFY(hs);
    QCOMPARE(hs->linkType(), 1);
    QCOMPARE(hs->url(), QUrl(link).toString());
    // Without the pause the checks below would pass even if a request were just about to leave.
    // They look at the viewer's pending state as well as at both records of the server.
    QTest::qWait(100);
    QVERIFY(!scene.viewer->dropState().titleFromWebpage);
    QVERIFY(server.asked.isEmpty());
    QVERIFY(server.requestLines.isEmpty());
}

void TestFhPanoramaViewerDrop::emptyAndIllFormedEntriesAreRefused_data()
{
    // Entries as a text/uri-list carries them.
    QTest::addColumn<QString>("entry");
    // Each row fails in another way: a scheme without a path, a path without a scheme, a web
    // scheme without a host, and a complete address whose scheme is not one to link to.
    QTest::newRow("file-without-path") << QStringLiteral("file:");
    QTest::newRow("no-scheme") << QStringLiteral("img/hall.jpg");
    QTest::newRow("web-address-without-host") << QStringLiteral("http://");
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
}

void TestFhPanoramaViewerDrop::emptyAndIllFormedEntriesAreRefused()
{
    QFETCH(QString, entry);
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    QSignalSpy forwarded(scene.viewer.get(), &FhPanoramaViewer::signalDroppedFile);
    // Unlike the local helper, FhTest::dragAndDrop() takes the data by reference, so the
    // unique_ptr here keeps ownership. It also reports the enter and the drop separately.
    const std::unique_ptr<QMimeData> data = FhTest::uriListMime({entry});
    // The count is taken before the drag, so an element added without an undo step would show up
    // too.
    const int elements = int(scene.node()->elements().size());
    const FhTest::DropOutcome outcome = FhTest::dragAndDrop(scene.viewer.get(), *data, QPoint(320, 240));
    QVERIFY(!outcome.entered);
    QVERIFY(history(scene.controller).isEmpty());
    QCOMPARE(int(scene.node()->elements().size()), elements);
    QCOMPARE(forwarded.count(), 0);
}

// Mixes two local entries with a web address and a file entry without a path. The drag as a whole
// is accepted, and the two unsuitable entries are left out without affecting the others.
void TestFhPanoramaViewerDrop::aFolderDropForwardsOnlyLocalFiles()
{
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0)}, QStringLiteral("node1")));
    QSignalSpy forwarded(scene.viewer.get(), &FhPanoramaViewer::signalDroppedFile);
    const QString folder = m_files.filePath(QStringLiteral("new nodes"));
    QVERIFY(QDir().mkpath(folder));
    const QString image = m_files.filePath(QStringLiteral("Halle Zürich.jpg"));
    // The entries are written percent-encoded, as a URL list carries them: the space becomes %20
    // and the "ü" becomes %C3%BC. The forwarded list has to hold the decoded paths again, in the
    // order of the drop.
    const std::unique_ptr<QMimeData> data = FhTest::uriListMime(
        {QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded), QStringLiteral("https://example.org/hall.jpg"),
         QStringLiteral("file:"), QUrl::fromLocalFile(image).toString(QUrl::FullyEncoded)});
    const FhTest::DropOutcome outcome = FhTest::dragAndDrop(scene.viewer.get(), *data, QPoint(320, 240));
    QVERIFY(outcome.entered);
    QVERIFY(outcome.dropped);
    QCOMPARE(forwarded.count(), 1);
    QCOMPARE(forwarded.first().at(0).toStringList(), (QStringList{folder, image}));
}

// The node id ends up as the link target in braces, "{node2}", with link type 2.
void TestFhPanoramaViewerDrop::nodeDropMakesALink()
{
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0), geoNode(QStringLiteral("node2"), 0.001, 0)},
                       QStringLiteral("node1")));
    QVERIFY(dragAndDrop(scene.viewer.get(), nodeData({QStringLiteral("node2")}), QPoint(200, 300)));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
    auto *hs = lastPointHotspot(scene.node());
    QCOMPARE(hs->url(), QStringLiteral("{node2}"));
    QCOMPARE(hs->linkType(), 2);
    QCOMPARE(hs->title(), QStringLiteral("$(ut)"));
    // The expected direction comes from the viewer's own conversion of the drop point. It is asked
    // after the drop, so the comparison holds only if a plain node drop leaves the view where it
    // was.
    double pan = 0, tilt = 0;
    scene.viewer->screenToPanorama(200, 300, false, 2, pan, tilt);
    QCOMPARE(hs->pan(), pan);
    QCOMPARE(hs->tilt(), tilt);
}

void TestFhPanoramaViewerDrop::nodeDropOnAPolygonLinksIt()
{
    Scene scene;
    // The polygon spans 10 degrees to each side of pan 0 and tilt 0, so the drop point in the
    // middle of the view lies well inside it.
    const QString polygon = QStringLiteral(
        "<hotspots><hotspot><type>poly</type><id>Poly01</id><title>Door</title><polygon>"
        "<vertex><pan>10</pan><tilt>10</tilt></vertex><vertex><pan>-10</pan><tilt>10</tilt></vertex>"
        "<vertex><pan>-10</pan><tilt>-10</tilt></vertex><vertex><pan>10</pan><tilt>-10</tilt></vertex>"
        "</polygon></hotspot></hotspots>");
    QVERIFY(scene.open({geoNode(QStringLiteral("node1"), 0, 0, polygon), geoNode(QStringLiteral("node2"), 0.001, 0)},
                       QStringLiteral("node1")));
    QVERIFY(dragAndDrop(scene.viewer.get(), nodeData({QStringLiteral("node2")}), QPoint(320, 240)));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Modify Polygon Hotspot")});
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(scene.element(QStringLiteral("Poly01")));
    // Only the link of the polygon changes. Its title "Door" stays, and the element count of 1
    // shows that no point hotspot was made beside it.
    QCOMPARE(poly->url(), QStringLiteral("{node2}"));
    QCOMPARE(poly->linkType(), 2);
    QCOMPARE(poly->title(), QStringLiteral("Door"));
    QCOMPARE(scene.node()->elements().size(), 1);
}

// Sends the three events one by one instead of through dragAndDrop(), because the button state has
// to be read between the move and the drop.
void TestFhPanoramaViewerDrop::autoPlaceMakesOneMacro()
{
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("here"), 0, 0), geoNode(QStringLiteral("north"), 0.001, 0),
                        geoNode(QStringLiteral("east"), 0, 0.001), geoNode(QStringLiteral("south"), -0.001, 0)},
                       QStringLiteral("here")));
    FhPanoramaViewer *v = scene.viewer.get();
    // The current node "here" is in the list on purpose: it must be skipped, so four dropped ids
    // give three hotspots.
    QMimeData *data = nodeData({QStringLiteral("north"), QStringLiteral("here"), QStringLiteral("east"),
                                QStringLiteral("south")});
    // The button is found from the right edge, so the point follows the width of the view. This
    // height lies on the upper of the two buttons.
    const QPoint button(v->width() - 70, 50);
    QDragEnterEvent enter(button, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(v->dropState().showAutoPlaceButtons);
    QDragMoveEvent move(button, Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QVERIFY(v->dropState().autoPlaceHovered);
    QVERIFY(!v->dropState().autoPlaceBothWaysHovered);
    FhTest::saveScreenshot(v, QStringLiteral("editor-view-auto-place-buttons"));
    QDropEvent drop(QPointF(button), Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &drop);
    delete data;
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspots")});
    // All three hotspots have to share one entry on the undo stack. The single undo() at the end
    // relies on that to empty the node.
    QCOMPARE(scene.controller.undoStack()->count(), 1);
    QStringList urls;
    for (FhPanoramaElement *el : scene.node()->elements())
        urls << qobject_cast<FhPanoramaElementPointHotspot *>(el)->url();
    // The hotspots follow the order of the dropped ids with "here" left out, so the last one
    // points to "south".
    QCOMPARE(urls, (QStringList{"{north}", "{east}", "{south}"}));
    auto *last = lastPointHotspot(scene.node());
    QVERIFY(last->autoPlace());
    QCOMPARE(last->target(), QStringLiteral("$fwd"));
    // Straight behind can be stored as nearly 180 or nearly -180, so the sign is removed first:
    // -179.5 becomes 179.5, which is 0.5 away and passes.
    QVERIFY(std::fabs(std::fabs(last->pan()) - 180) < 1);
    // The view has to turn to the last hotspot. Its pan may differ by whole turns, which
    // normalizePan() removes: 180 against -180 differs by 360, and that counts as 0.
    QVERIFY(std::fabs(normalizePan(v->pan() - last->pan())) < 1e-6);
    QCOMPARE(v->tilt(), 0.0);
    QVERIFY(!v->dropState().showAutoPlaceButtons);
    // Nothing for the other nodes: this is one way.
    QVERIFY(scene.project()->nodeById(QStringLiteral("north"))->elements().isEmpty());
    scene.controller.undoStack()->undo();
    QVERIFY(scene.node()->elements().isEmpty());
}

void TestFhPanoramaViewerDrop::autoPlaceBothWaysSkipsNodesThatLinkBack()
{
    Scene scene;
    // This hotspot in "linked" already points to {here}. The one given to "open" below is a web
    // link, which must not count as a link back.
    const QString back = QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id><url>{here}</url>"
                                        "<linktype>node</linktype></hotspot></hotspots>");
    QVERIFY(scene.open({geoNode(QStringLiteral("here"), 0, 0), geoNode(QStringLiteral("linked"), 0.001, 0, back),
                        geoNode(QStringLiteral("open"), 0, 0.001,
                                QStringLiteral("<hotspots><hotspot><type>point</type><id>Point01</id>"
                                               "<url>https://example.org</url><linktype>url</linktype></hotspot>"
                                               "</hotspots>"))},
                       QStringLiteral("here")));
    FhPanoramaViewer *v = scene.viewer.get();
    // The second button lies below the first, so the point is moved down by the height of the
    // first button's image.
    const QPoint both(v->width() - 70, v->autoPlaceImage().height() + 50);
    // A single node that links back already: no return link, no macro.
    QVERIFY(dragAndDrop(v, nodeData({QStringLiteral("linked")}), both));
    QCOMPARE(history(scene.controller), QStringList{QStringLiteral("Create Point Hotspot")});
    QCOMPARE(scene.project()->nodeById(QStringLiteral("linked"))->elements().size(), 1);
    // One without a link back gets its return hotspot, in one macro.
    QVERIFY(dragAndDrop(v, nodeData({QStringLiteral("open")}), both));
    // The history belongs to the whole scene, so the entry of the first drop is still at its head.
    // The plural text belongs to the pair of hotspots made by the second drop.
    QCOMPARE(history(scene.controller),
             (QStringList{QStringLiteral("Create Point Hotspot"), QStringLiteral("Create Point Hotspots")}));
    const FhPanoramaNodeSPtr open = scene.project()->nodeById(QStringLiteral("open"));
    QCOMPARE(open->elements().size(), 2);
    auto *ret = qobject_cast<FhPanoramaElementPointHotspot *>(open->elements().last());
    QCOMPARE(ret->url(), QStringLiteral("{here}"));
    // Ids are given out per node: "open" already has a Point01, so its return hotspot becomes
    // Point02.
    QCOMPARE(ret->id(), QStringLiteral("Point02"));
    QCOMPARE(ret->target(), QStringLiteral("$fwd"));
    QVERIFY(ret->autoPlace());
}

// The buttons show only while a drag is over the view and holds a node other than the current one.
// Both conditions are tested, one after the other.
void TestFhPanoramaViewerDrop::leavingHidesTheAutoPlaceButtons()
{
    Scene scene;
    QVERIFY(scene.open({geoNode(QStringLiteral("here"), 0, 0), geoNode(QStringLiteral("there"), 0.001, 0)},
                       QStringLiteral("here")));
    FhPanoramaViewer *v = scene.viewer.get();
    QMimeData *data = nodeData({QStringLiteral("there")});
    QDragEnterEvent enter(QPoint(600, 40), Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &enter);
    QVERIFY(v->dropState().showAutoPlaceButtons);
    // A leave event carries no data, so the viewer has to clear the button state by itself. The
    // data is deleted only after the leave, as in a real drag.
    QDragLeaveEvent leave;
    QApplication::sendEvent(v, &leave);
    QVERIFY(!v->dropState().showAutoPlaceButtons);
    QVERIFY(!v->dropState().autoPlaceHovered);
    delete data;
    // The current node alone offers no Auto Place.
    data = nodeData({QStringLiteral("here")});
    QDragEnterEvent self(QPoint(600, 40), Qt::LinkAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &self);
    // The drag is still accepted; only the buttons are missing.
    QVERIFY(self.isAccepted());
    QVERIFY(!v->dropState().showAutoPlaceButtons);
    delete data;
}

// The class is declared in a source file, so its moc output has to be included below. Without it
// the meta-object code would be missing and the program would not link.
QTEST_MAIN(TestFhPanoramaViewerDrop)
#include "tst_fhpanoramaviewerdrop.moc"
