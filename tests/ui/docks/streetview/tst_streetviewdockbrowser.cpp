// The photo browser opened from the Street View dock: its title, the check
// that connects matching tour nodes in one step, and downloading two linked
// photos (a JPEG and a PNG) into a new tour: the nodes, their files, their
// metadata and links, the level, one undo step, the saved project.

#include "dockfixture.h"
#include "fhstreetviewedits.h"

#include "dlgstreetviewbrowser.h"
#include "fhasyncprogressdialog.h"
#include "waitingspinnerwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "hlvconfigpanoramauserdata.h"
#include "svphotomodel.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

using namespace DockTest;

namespace {
// Encodes a plain 128 x 64 image in memory and returns the encoded file bytes. The format name
// picks the encoder, so the same helper yields a JPEG or a PNG. The bytes double as the expected
// content when a downloaded file is compared.
QByteArray imageBytes(const char *format, QColor colour)
{
    QImage image(128, 64, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device that is already open for writing. The buffer writes straight
    // into the byte array, so the array is complete once save returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

// Qt Test runs the private slots as test functions, in the order they are declared. Each one
// builds its own Google, Tour and Window, so only the two members below carry over from one test
// to the next.
class tst_StreetViewDockBrowser : public QObject
{
    Q_OBJECT
    Environment m_env;
    // Set up once in initTestCase and kept for the whole run; init does not touch it.
    FhHttpServer m_server;

private slots:
    void initTestCase();
    void init();

    void signedOutTitleAndEmptyList();
    void matchingNodesConnectInOneStep();
    void downloadTwoLinkedPhotosIntoANewTour();
    void contextMenuConnectsToCurrentNode();
    void deletingATourAsksForItsPhotos();
    void failedDownloadLeavesNoFileAndNoInput();
    void failedListingEndsLikeAListing();
};

void tst_StreetViewDockBrowser::initTestCase()
{
    initEnvironment();
    // A failure here makes Qt Test skip the test functions, since each test that signs in depends
    // on it.
    QVERIFY(serveSignIn(m_server));
}

// Qt Test calls this before each test function, so every case starts from a reset environment.
void tst_StreetViewDockBrowser::init()
{
    resetCase(m_env);
}

void tst_StreetViewDockBrowser::signedOutTitleAndEmptyList()
{
    // The order of these locals matters in every test: they are destroyed in reverse, so the
    // window goes before the tour whose controller it was given, and the Google object goes last.
    Google google;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    w.dock->browseStreetview();
    DlgStreetViewBrowser *browser = w.dock->photoBrowser();
    QVERIFY(browser);
    QVERIFY(browser->isVisible());
    // No account has signed in, so the title ends after the colon and its space.
    QCOMPARE(browser->windowTitle(), QStringLiteral("Street View Browser - Account: "));
    QCOMPARE(browser->model()->rowCount(), 0);
    // Nothing selected: the delete button says so and sends nothing.
    QTest::mouseClick(browser->deleteButton(), Qt::LeftButton);
    QCOMPARE(FhAsker::recorded().last().text, QStringLiteral("Nothing selected!"));
    browser->close();
}

void tst_StreetViewDockBrowser::matchingNodesConnectInOneStep()
{
    Google google;
    // The key is the token that signIn is called with below. Of the two values, the first is the
    // account id written to a saved project and the second is the name shown in the browser title.
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    QJsonObject p1 = google.storedPhoto("P1", 47.1, 8.1, 0);
    p1.insert("places", QJsonArray{QJsonObject{{"placeId", "PL1"}, {"name", "Museum"}}});
    google.addPhoto(p1);
    google.addPhoto(google.storedPhoto("P2", 47.2, 8.2, 0));
    // This photo lies several degrees from the other two and must stay out of the match, which is
    // why the question below counts 2 panoramas and not 3.
    google.addPhoto(google.storedPhoto("FAR", 40.0, 2.0, 0));
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    // The photos were taken when the nodes' images were.
    const QDateTime taken = tour.controller->project()->nodeById("node1")->config()->userdata()->captureDateTime();
    // All three photos get the same capture time, so time alone cannot tell FAR from the others;
    // the position has to decide. Without a valid time on the node, the photos keep the one
    // storedPhoto gave them.
    if (taken.isValid())
        for (const char *id : {"P1", "P2", "FAR"})
            google.photos[id].insert("captureTime", taken.toUTC().toString(Qt::ISODate));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 3));
    // Must exist before the click: the question is asked while the click is being handled, and the
    // number of requests is checked right after it without waiting.
    DialogTest::Answers answers(FhAsker::Yes);
    QTest::mouseClick(w.dock->browserButton(), Qt::LeftButton);
    DlgStreetViewBrowser *browser = w.dock->photoBrowser();
    QVERIFY(browser);
    QCOMPARE(browser->windowTitle(), QStringLiteral("Street View Browser - Account: Ann"));
    QCOMPARE(answers.requests.size(), 1);
    QCOMPARE(answers.requests.first().text,
             QStringLiteral("2 Panorama(s) in your project seem to match photos in your Street View library.\n"
                            "Do you want to connect them?"));
    // Two nodes were connected, yet the history holds one entry, so a single undo reverts both.
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Connect Photos from Street View"}));
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    QCOMPARE(project->nodeById("node1")->streetviewPhotoId(), QStringLiteral("P1"));
    QCOMPARE(project->nodeById("node2")->streetviewPhotoId(), QStringLiteral("P2"));
    QVERIFY(project->nodeById("node3")->streetviewPhotoId().isEmpty());
    // Connecting takes over the photo's places along with its id, and the undo below has to remove
    // both.
    QCOMPARE(project->nodeById("node1")->config()->streetview()->placeIds(), QStringList({"PL1"}));
    QVERIFY(!FhTest::saveScreenshot(browser, QStringLiteral("streetview-browser")).isEmpty());
    tour.controller->undoStack()->undo();
    QVERIFY(project->nodeById("node1")->streetviewPhotoId().isEmpty());
    QVERIFY(project->nodeById("node1")->config()->streetview()->placeIds().isEmpty());
    // The check runs once per project.
    w.dock->browseStreetview();
    // The undo has left the nodes unconnected, so the same two matches exist again. The count
    // staying at 1 shows that the check was not repeated, rather than that it found nothing.
    QCOMPARE(answers.requests.size(), 1);
    browser->close();
}

void tst_StreetViewDockBrowser::downloadTwoLinkedPhotosIntoANewTour()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    QJsonObject d1 = google.storedPhoto("D1", 46.5, 7.25, 40);
    d1.insert("places", QJsonArray{QJsonObject{{"placeId", "PL9"}, {"name", "Museum"}}});
    d1.insert("connections", QJsonArray{QJsonObject{{"target", QJsonObject{{"id", "D2"}}}}});
    // QJsonObject::value returns a copy, so the pose is changed on its own and then put back into
    // the photo.
    QJsonObject pose = d1.value("pose").toObject();
    pose.insert("level", QJsonObject{{"number", 1.5}, {"name", "M"}});
    d1.insert("pose", pose);
    QJsonObject d2 = google.storedPhoto("D2", 46.5001, 7.2501, 80);
    d2.insert("connections", QJsonArray{QJsonObject{{"target", QJsonObject{{"id", "D1"}}}}});
    google.addPhoto(d1);
    google.addPhoto(d2);
    // The two photos use different formats so that the test can tell whether the file suffix
    // follows the image data: .jpg for D1 and .png for D2.
    google.downloads.insert("D1", imageBytes("JPEG", Qt::darkGreen));
    google.downloads.insert("D2", imageBytes("PNG", Qt::darkBlue));

    // A new tour: one empty node, saved to a file.
    Tour tour;
    QVERIFY(tour.open({QStringLiteral("<id>node1</id>")}, QString(), false));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 2));
    QTest::mouseClick(w.dock->browserButton(), Qt::LeftButton);
    DlgStreetViewBrowser *browser = w.dock->photoBrowser();
    QVERIFY(browser);
    // The two linked photos form one tour row; selecting it selects both.
    QCOMPARE(browser->model()->rowCount(), 1);
    const QModelIndex tourRow = browser->model()->index(0, 0);
    QCOMPARE(browser->model()->rowCount(tourRow), 2);
    browser->treeView()->selectionModel()->select(tourRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList selected = browser->selectedPhotoIds();
    // The order of the selected ids is not part of what is tested, so they are sorted before the
    // comparison.
    selected.sort();
    QCOMPARE(selected, QStringList({"D1", "D2"}));

    DialogTest::Answers answers(FhAsker::Yes);
    QTest::mouseClick(browser->downloadButton(), Qt::LeftButton);
    QCOMPARE(answers.requests.last().title, QStringLiteral("Download Images"));
    QCOMPARE(answers.requests.last().text, QStringLiteral("2 image(s) are downloaded and appended.\nContinue?"));
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    // The download runs on after the click, so the test waits for its result. Asking for D2 as
    // well as for two nodes makes sure the second node already carries its photo id.
    QVERIFY(waitFor([&] { return project->nodeList().size() == 2 && project->nodeByStreetviewPhotoId("D2"); }));
    FhPanoramaNodeSPtr n1 = project->nodeByStreetviewPhotoId("D1");
    FhPanoramaNodeSPtr n2 = project->nodeByStreetviewPhotoId("D2");
    QVERIFY(n1 && n2);
    QCOMPARE(n1->nodeId(), QStringLiteral("node1")); // the empty node was filled
    // A node can exist before its image has arrived, so the file names need a wait of their own.
    QVERIFY(waitFor([&] {
        return !n1->config()->input()->filename().isEmpty() && !n2->config()->input()->filename().isEmpty();
    }));
    const QString file1 = n1->config()->input()->filename();
    const QString file2 = n2->config()->input()->filename();
    QVERIFY(file1.endsWith(QStringLiteral("Streetview_%1.jpg").arg(n1->nodeId())));
    QVERIFY(file2.endsWith(QStringLiteral("Streetview_%1.png").arg(n2->nodeId())));
    QFile png(project->expandFilename(QFileInfo(file2).fileName(), true));
    QVERIFY(png.open(QIODevice::ReadOnly));
    // A byte for byte match shows that the image is stored as received and not encoded again.
    QCOMPARE(png.readAll(), google.downloads.value("D2"));
    QVERIFY(QFileInfo::exists(tour.path(QFileInfo(file1).fileName())));

    // Metadata, links both ways, the level.
    QCOMPARE(n1->config()->userdata()->title(), QStringLiteral("Museum"));
    // Coordinates are kept as text with eight decimals, so 46.5 becomes 46.50000000.
    QCOMPARE(n1->config()->userdata()->latitude(), QStringLiteral("46.50000000"));
    QCOMPARE(n1->config()->streetview()->placeIds(), QStringList({"PL9"}));
    // The level name from the photo's pose becomes a tag on the node. The same tag finds the level
    // in the list held by the master node, where its number 1.5 is kept as the index.
    QVERIFY(n1->tags().contains(QStringLiteral("M")));
    // A link is a hotspot in the node it starts from, so each direction is looked up separately.
    QVERIFY(tour.controller->streetViewEdits().findLinkHotspot(n1, n2));
    QVERIFY(tour.controller->streetViewEdits().findLinkHotspot(n2, n1));
    HlvConfigPanoramaStreetviewProject *levels = project->masterNode()->config()->streetviewProject();
    QVERIFY(levels->levelWithTag("M"));
    QCOMPARE(levels->levelWithTag("M")->levelIndex(), 1.5);
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Download Street View images"}));
    // Wait for the progress dialog to close, so that the save below happens after the download has
    // ended.
    QVERIFY(waitFor([&] { return !browser->downloadDialog()->isVisible(); }));

    // Saved, the project file holds both photos.
    QVERIFY(tour.controller->save());
    QFile saved(tour.path("tour.hlv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray xml = saved.readAll();
    QVERIFY(xml.contains("<photoid>D1</photoid>"));
    QVERIFY(xml.contains("<photoid>D2</photoid>"));
    QVERIFY(xml.contains("<googleaccountid>acct-a</googleaccountid>"));

    // One undo removes the download; the files stay.
    tour.controller->undoStack()->undo();
    // The added node is gone, and node1 stays but loses its photo id, so the tour is back to one
    // empty node.
    QCOMPARE(project->nodeList().size(), 1);
    QVERIFY(project->nodeList().first()->streetviewPhotoId().isEmpty());
    QVERIFY(QFileInfo::exists(tour.path(QFileInfo(file2).fileName())));
    browser->close();
}

void tst_StreetViewDockBrowser::contextMenuConnectsToCurrentNode()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    QJsonObject p1 = google.storedPhoto("P1", 10, 10, 0);
    p1.insert("places", QJsonArray{QJsonObject{{"placeId", "PL1"}, {"name", "Museum"}}});
    google.addPhoto(p1);
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    w.dock->browseStreetview();
    DlgStreetViewBrowser *browser = w.dock->photoBrowser();
    QTreeView *tree = browser->treeView();
    // visualRect gives viewport coordinates, which are also what customContextMenuRequested
    // carries for a scroll area, so the centre of the rectangle hits the first row.
    const QRect rect = tree->visualRect(browser->model()->index(0, 0));
    QMap<QString, bool> entries;
    // The handler has to be in place before the signal is emitted, because the menu is modal and
    // holds up the emit until it closes. It notes each entry's enabled state first, then picks the
    // one to run.
    auto watcher = FhTest::onNextModal([&entries](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        QVERIFY(menu);
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            entries.insert(action->text(), action->isEnabled());
            if (action->text() == QLatin1String("Connect to Current Panorama"))
                chosen = action;
        }
        // Return triggers the active action, so the wanted entry is made active first.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    emit tree->customContextMenuRequested(rect.center());
    QVERIFY(watcher.fired());
    QCOMPARE(entries.value("Open in Browser"), true);
    // No node carries P1 at the moment the menu opens; the connection is made only by the entry
    // chosen afterwards.
    QCOMPARE(entries.value("Select in Project"), false);
    QCOMPARE(entries.value("Add Link to External Panorama"), true);
    // A single entry also shows that opening the browser connected nothing by itself.
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Connect Photo from Street View"}));
    const FhPanoramaNodeSPtr current = tour.controller->project()->currentNode();
    QCOMPARE(current->streetviewPhotoId(), QStringLiteral("P1"));
    QCOMPARE(current->config()->streetview()->placeIds(), QStringList({"PL1"}));
    browser->close();
}

void tst_StreetViewDockBrowser::deletingATourAsksForItsPhotos()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    QJsonObject a = google.storedPhoto("A", 10, 10, 0);
    // Only A names B, and B names nothing back. One connection in one direction is enough to put
    // both photos under a single tour row.
    a.insert("connections", QJsonArray{QJsonObject{{"target", QJsonObject{{"id", "B"}}}}});
    google.addPhoto(a);
    google.addPhoto(google.storedPhoto("B", 10.0001, 10, 0));
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 2));
    w.dock->browseStreetview();
    DlgStreetViewBrowser *browser = w.dock->photoBrowser();
    QCOMPARE(browser->model()->rowCount(), 1);
    browser->treeView()->selectionModel()->select(browser->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    DialogTest::Answers answers(FhAsker::Yes);
    QTest::mouseClick(browser->deleteButton(), Qt::LeftButton);
    // One row is selected, but the question counts the photos beneath it, hence 2.
    QCOMPARE(answers.requests.last().text, QStringLiteral("Delete 2 image(s) from your Google Street View account?"));
    QVERIFY(waitFor([&] { return google.photos.isEmpty(); }));
    // The row goes away after the service has dropped the photos, so the model is waited for
    // separately.
    QVERIFY(waitFor([&] { return browser->model()->rowCount() == 0; }));
    browser->close();
}

void tst_StreetViewDockBrowser::failedDownloadLeavesNoFileAndNoInput()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("LOST", 46.5, 7.25, 0)); // its image is gone
    Tour tour;
    // This node already has an image, so the download cannot fill it and appends a second node
    // instead; that is why two nodes are expected below.
    QVERIFY(tour.open({QStringLiteral("<id>node1</id><input><filename>pano1.jpg</filename></input>")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    w.dock->browseStreetview();
    DlgStreetViewBrowser *browser = w.dock->photoBrowser();
    browser->treeView()->selectionModel()->select(browser->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    BoxAnswerer boxes(FhAsker::Yes);
    QTest::mouseClick(browser->downloadButton(), Qt::LeftButton);
    QVERIFY(waitFor([&] { return !boxes.texts.isEmpty(); }));
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    FhPanoramaNodeSPtr node = project->nodeByStreetviewPhotoId("LOST");
    // The node stays in the project with its photo id although its image could not be fetched.
    QVERIFY(node);
    QCOMPARE(project->nodeList().size(), 2);
    // The two checks that follow look for something absent and would also pass while the download
    // is still running, so its end is awaited first.
    QVERIFY(waitFor([&] { return !browser->downloadDialog()->isVisible(); }));
    QVERIFY(node->config()->input()->filename().isEmpty());
    QVERIFY(!QFileInfo::exists(tour.path(QStringLiteral("Streetview_%1.jpg").arg(node->nodeId()))));
    browser->close();
}

// A listing the service refuses is said once, in its words, and ends as a
// listing does: the spinner stops and the tree takes clicks again, so the
// next Refresh lists.
void tst_StreetViewDockBrowser::failedListingEndsLikeAListing()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("P1", 47.1, 8.1, 0));
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    w.dock->browseStreetview();
    DlgStreetViewBrowser *browser = w.dock->photoBrowser();
    QVERIFY(browser);
    auto *spinner = browser->treeView()->findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    // Opening the browser may have started work of its own. Waiting for the spinner to rest ties
    // what follows to the Refresh click.
    QTRY_VERIFY_WITH_TIMEOUT(!spinner->isSpinning(), 10000);
    // The value is the HTTP status the listing is answered with, and it shows up again in the
    // details of the message; 0 turns the refusal off.
    google.refuseListing = 500;
    // Earlier messages are dropped so that the count of 1 below covers this Refresh alone.
    FhAsker::clearRecorded();
    QTest::mouseClick(browser->refreshButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!FhAsker::recorded().isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!spinner->isSpinning(), 5000);
    QVERIFY(browser->treeView()->isEnabled());
    QVERIFY(!FhTest::saveScreenshot(browser, QStringLiteral("streetview-browser-failed-listing")).isEmpty());
    // Read only after the spinner has stopped, so a second message given before that point would
    // be counted too.
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, QStringLiteral("Street View Error"));
    QCOMPARE(asked.first().text, QStringLiteral("Backend unavailable."));
    QVERIFY(asked.first().details.contains(QStringLiteral("HTTP status 500")));
    // The next Refresh lists again.
    google.refuseListing = 0;
    // With a second photo the expected count moves from 1 to 2, which only a new listing can bring
    // about.
    google.addPhoto(google.storedPhoto("P2", 47.2, 8.2, 0));
    QTest::mouseClick(browser->refreshButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.dock->streetViewApi()->photoCount(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!spinner->isSpinning(), 5000);
    browser->close();
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_StreetViewDockBrowser)
#include "tst_streetviewdockbrowser.moc"
