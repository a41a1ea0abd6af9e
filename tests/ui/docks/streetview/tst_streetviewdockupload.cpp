// Uploading a tour from the Street View dock as a user does it: sign in,
// "Upload project to Street View.", the checklist, three rendered JPEGs on
// the upload host (size, XMP position and heading), the photos created with
// their poses, the metadata with the connections in one batch, the save
// prompt, the project file, the undo history; then deleting a node's photo.
// Also the limits and the failures of the road: at most three uploads at
// once, a node without image and a photo the account does not know are
// listed as errors and the run still ends.

#include "dockfixture.h"

#include "fhasyncprogressdialog.h"
#include "fhstreetviewchecklistdialog.h"
#include "fhtilecache.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace DockTest;

namespace {
int count(const QStringList &list, const QString &text) { return int(list.count(text)); }

QStringList connectionsOf(const QJsonObject &photo)
{
    QStringList ids;
    for (const QJsonValue &c : photo.value("connections").toArray())
        ids << c.toObject().value("target").toObject().value("id").toString();
    return ids;
}

double wrapped(double heading) { return std::fmod(heading + 720.0, 360.0); }

// A child of the dock that, while Qt deletes the dock's children, lets the
// event loop run until Google has answered the photo creations: the runs'
// progress then ends while the dock is half destroyed.
class AnswersDuringTeardown : public QObject
{
public:
    AnswersDuringTeardown(QObject *dock, const Google &google) : QObject(dock), m_google(google) {}
    ~AnswersDuringTeardown() override
    {
        waitFor([this] { return m_google.creations.size() == 3 && m_google.inFlight == 0; }, 20000);
        QTest::qWait(200);
    }

private:
    const Google &m_google;
};
} // namespace

class tst_StreetViewDockUpload : public QObject
{
    Q_OBJECT
    Environment m_env;
    FhHttpServer m_server;

private slots:
    void initTestCase();
    void init();

    void uploadTourAndDeleteAPhoto();
    void atMostThreeUploadsAtOnce();
    void notSignedInAsksToGrant();
    void otherAccountNeedsIgnore_data();
    void otherAccountNeedsIgnore();
    void skippedNodeIsListedAndRunEnds();
    void unknownPhotoMetadataIsListedAndRunEnds();
    void refusedCreationEndsTheWindow();
    void everyUploadFailureNamesItsNode_data();
    void everyUploadFailureNamesItsNode();
    void uploadsEndingWhileTheDockGoesLeaveItAlone();
};

void tst_StreetViewDockUpload::initTestCase()
{
    initEnvironment();
    QVERIFY(serveSignIn(m_server));
}

void tst_StreetViewDockUpload::init()
{
    resetCase(m_env);
}

void tst_StreetViewDockUpload::uploadTourAndDeleteAPhoto()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    QCOMPARE(w.dock->metadataWaitMs(), 30000);
    w.dock->setMetadataWaitMs(50);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    google.addPhoto(google.storedPhoto("ELSEWHERE", 10, 10, 0));
    QVERIFY(listPhotos(w.dock, 1));

    DialogTest::Answers answers(FhAsker::Yes);
    QStringList rows;
    auto checklist = FhTest::onNextModal([&rows](QWidget *modal) {
        auto *dialog = qobject_cast<FhStreetViewChecklistDialog *>(modal);
        QVERIFY(dialog);
        rows = dialog->rowTexts();
        FhTest::saveScreenshot(dialog, QStringLiteral("streetview-checklist"));
        dialog->accept();
    });
    QTest::mouseClick(w.dock->projectUploadButton(), Qt::LeftButton);
    QVERIFY(waitFor([&] { return checklist.fired(); }));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0), QStringLiteral("3 image(s) have no Place/Maps listing assigned!"));
    QCOMPARE(rows.at(1), QStringLiteral("3 image(s) not found in your Street View photos collection. These images "
                                        "will be uploaded."));
    QCOMPARE(rows.at(2), QStringLiteral("2 hotspot(s) are not auto placed. They may appear in a different location."));
    QVERIFY(rows.at(3).startsWith(QStringLiteral("All panoramas will be published under the account <b>'Ann'</b>")));
    QVERIFY(rows.at(3).contains(QStringLiteral("/intl/en/streetview/privacy/'>Find out more</a>")));
    QCOMPARE(rows.at(4), QStringLiteral("It may take several hours for the connections/hotspots to work online!"));

    // The uploads, then the metadata after the wait, then the save prompt.
    QVERIFY(waitFor([&] { return google.batches.size() == 1; }, 30000));
    QVERIFY(waitFor([&] { return tour.controller->isSaved(); }, 10000));

    QCOMPARE(google.uploads.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Upload &u = google.uploads.at(i);
        QVERIFY(u.bytes.startsWith("\xff\xd8"));
        QCOMPARE(u.width, 256);
        QCOMPARE(u.height, 128);
        QCOMPARE(u.latitude, QStringLiteral("47.%1").arg(i + 1).toDouble());
        QCOMPARE(u.longitude, QStringLiteral("8.%1").arg(i + 1).toDouble());
        // North of the node less the default view's pan, which the image was turned by.
        QCOMPARE(wrapped(u.heading), wrapped((i + 1) * 10 - 30));
    }
    QCOMPARE(google.creations.size(), 3);
    // The second node's creation, found by its place: three run at once, so they may come in any order.
    QJsonObject second;
    for (const QJsonObject &c : std::as_const(google.creations)) {
        const QJsonObject pose = c.value("pose").toObject();
        if (qFuzzyCompare(pose.value("latLngPair").toObject().value("latitude").toDouble(), 47.2))
            second = pose;
    }
    QCOMPARE(second.value("heading").toDouble(), 20.0);

    // One batch of three, with the mask and the tour's own links.
    const QJsonArray requests = google.batches.first().value("updatePhotoRequests").toArray();
    QCOMPARE(requests.size(), 3);
    QMap<QString, QStringList> connections;
    for (const QJsonValue &v : requests) {
        const QJsonObject request = v.toObject();
        QCOMPARE(request.value("updateMask").toString(),
                 QStringLiteral("pose.latLngPair,pose.heading,pose.level,connections,places"));
        const QJsonObject photo = request.value("photo").toObject();
        connections.insert(photo.value("photoId").toObject().value("id").toString(), connectionsOf(photo));
    }
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    const QString id1 = project->nodeById("node1")->streetviewPhotoId();
    const QString id2 = project->nodeById("node2")->streetviewPhotoId();
    const QString id3 = project->nodeById("node3")->streetviewPhotoId();
    QCOMPARE(QStringList({id1, id2, id3}).join(',').split(',').size(), 3);
    QVERIFY(!id1.isEmpty() && !id2.isEmpty() && !id3.isEmpty());
    QCOMPARE(connections.value(id1), QStringList({id2}));
    QCOMPARE(connections.value(id2), QStringList({id3}));
    QCOMPARE(connections.value(id3), QStringList());
    // The photo records carry a preview of the rendered image.
    QVERIFY(w.dock->streetViewApi()->photoById(id2));
    QVERIFY(w.dock->streetViewApi()->photoById(id2)->thumbnailData().startsWith("\xff\xd8"));

    // The undo history and the saved project.
    const QStringList history = DialogTest::history(*tour.controller);
    QCOMPARE(history.first(), QStringLiteral("Set Google Account ID"));
    QCOMPARE(count(history, QStringLiteral("Update Street View Photo ID")), 3);
    bool asked = false;
    for (const FhAsker::Request &r : answers.requests)
        asked = asked || r.title == QLatin1String("Save Project");
    QVERIFY(asked);
    QFile saved(tour.path("tour.hlv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray xml = saved.readAll();
    QVERIFY(xml.contains("<googleaccountid>acct-a</googleaccountid>"));
    QVERIFY(xml.contains("<photoid>" + id1.toLatin1() + "</photoid>"));
    QVERIFY(xml.contains("<panoffset>30</panoffset>"));

    // The rendered files stay in the cache folder, for the user only.
    const QString folder = QFileInfo(FhTileCache::tempFilePattern()).absolutePath();
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(folder + "/_tmp_halvora_svupload_node2.jpg").constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);

    // The dock now shows the node as uploaded, with its views once listed.
    QVERIFY(listPhotos(w.dock, 4));
    QCOMPARE(w.dock->photoCountLabel()->text(), QStringLiteral("4"));
    QCOMPARE(w.dock->viewCountLabel()->text(), QStringLiteral("49,380"));
    QVERIFY(waitFor([&] { return w.dock->photoViewsLabel()->text() == QLatin1String("12,345"); }));
    QVERIFY(w.dock->deleteOneButton()->isVisibleTo(w.dock));
    QVERIFY(!FhTest::saveScreenshot(&w.window, QStringLiteral("streetview-dock-uploaded")).isEmpty());

    // Delete the current node's photo: asked, deleted, the node forgets it.
    project->setCurrentNode(project->nodeById("node2"));
    QTest::mouseClick(w.dock->deleteOneButton(), Qt::LeftButton);
    QVERIFY(waitFor([&] { return project->nodeById("node2")->streetviewPhotoId().isEmpty(); }));
    QVERIFY(!google.photos.contains(id2));
    QCOMPARE(answers.requests.last().title, QStringLiteral("Delete Image"));
    QCOMPARE(DialogTest::history(*tour.controller).last(), QStringLiteral("Update Street View Photo ID"));
    QCOMPARE(project->nodeById("node1")->streetviewPhotoId(), id1);
}

void tst_StreetViewDockUpload::atMostThreeUploadsAtOnce()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.holdUploadsMs = 400;
    Tour tour;
    QStringList bodies;
    for (int i = 1; i <= 5; ++i)
        bodies << QStringLiteral("<id>node%1</id><input><filename>pano%1.jpg</filename></input>"
                                 "<userdata><latitude>47</latitude><longitude>8</longitude></userdata>")
                      .arg(i);
    QVERIFY(tour.open(bodies));
    Window w(tour.controller);
    w.dock->setMetadataWaitMs(600);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    DialogTest::Answers answers(FhAsker::No);
    QStringList ids;
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        ids << node->nodeId();
    w.dock->exportToStreetview(ids, false);
    // After the uploads the dialog shows the wait before the metadata.
    auto waiting = [&] {
        for (FhAsyncProgressDialogSub *row : w.dock->progressDialog()->rows())
            if (row->isShown() && row->labelWidget()->text().contains(QLatin1String("Waiting...")))
                return true;
        return false;
    };
    QVERIFY(waitFor(waiting, 20000));
    QVERIFY(google.batches.isEmpty());
    QVERIFY(!FhTest::saveScreenshot(w.dock->progressDialog(), QStringLiteral("streetview-upload-progress")).isEmpty());
    QVERIFY(waitFor([&] { return google.batches.size() == 1; }, 30000));
    QCOMPARE(google.uploads.size(), 5);
    QCOMPARE(google.maxInFlight, 3);
    // Five photos go in one batch of five.
    QCOMPARE(google.batches.first().value("updatePhotoRequests").toArray().size(), 5);
}

void tst_StreetViewDockUpload::notSignedInAsksToGrant()
{
    Google google;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    FhTest::LinkSink browser({QStringLiteral("http")});
    w.dock->exportToStreetviewClicked();
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Google Street View account"));
    QCOMPARE(FhAsker::recorded().first().text,
             QStringLiteral("Please grant Halvora access to your Google Street View account."));
    QCOMPARE(browser.opened.size(), 1);
}

void tst_StreetViewDockUpload::otherAccountNeedsIgnore_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("abort-stops") << int(FhAsker::Abort) << false;
    QTest::newRow("ignore-goes-on") << int(FhAsker::Ignore) << true;
}

void tst_StreetViewDockUpload::otherAccountNeedsIgnore()
{
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("OLD", 47, 8, 0));
    Tour tour;
    QVERIFY(tour.open({QStringLiteral("<id>node1</id><input><filename>pano1.jpg</filename></input>")},
                      QStringLiteral("<output><googleaccountid>acct-z</googleaccountid></output>")));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    DialogTest::Answers answers{FhAsker::Button(answer)};
    auto checklist = FhTest::onNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); }, 2000);
    w.dock->exportPreCheck();
    QCOMPARE(answers.requests.size(), 1);
    QCOMPARE(answers.requests.first().icon, FhAsker::Warning);
    QVERIFY(answers.requests.first().text.contains("/maps/contrib/acct-z/photos'>different account</a>!"));
    QCOMPARE(checklist.fired(), goesOn);
}

void tst_StreetViewDockUpload::skippedNodeIsListedAndRunEnds()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    w.dock->setMetadataWaitMs(20);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    BoxAnswerer boxes(FhAsker::No);
    w.dock->exportToStreetview({"node1", "no-such-node"}, false);
    QVERIFY(waitFor([&] { return !boxes.texts.isEmpty(); }, 20000));
    QVERIFY(boxes.texts.first().contains("no-such-node"));
    QVERIFY(w.dock->lastRunErrors().join('\n').contains("no-such-node"));
    QCOMPARE(google.uploads.size(), 1);
    // The run went on to the metadata and the save prompt.
    QCOMPARE(google.batches.size(), 1);
    QVERIFY(waitFor([&] {
        for (const FhAsker::Request &r : boxes.requests)
            if (r.title == QLatin1String("Save Project"))
                return true;
        return false;
    }));
}

void tst_StreetViewDockUpload::unknownPhotoMetadataIsListedAndRunEnds()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("KNOWN", 47, 8, 0));
    Tour tour;
    QVERIFY(tour.open({QStringLiteral("<id>node1</id><input><filename>pano1.jpg</filename></input>"
                                      "<streetview><photoid>GONE</photoid></streetview>")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    BoxAnswerer boxes;
    QTest::mouseClick(w.dock->uploadOneButton(), Qt::LeftButton);
    QVERIFY(waitFor([&] { return !boxes.texts.isEmpty(); }));
    QVERIFY(boxes.texts.first().contains("GONE"));
    QVERIFY(w.dock->lastRunErrors().join('\n').contains("GONE"));
    QVERIFY(google.batches.isEmpty());
    QVERIFY(waitFor([&] { return !w.dock->progressDialog()->isVisible(); }));
}

// The bytes went up, then the photo was not made: one box with the
// service's reason, and the progress window does not stay at "100 %".
void tst_StreetViewDockUpload::refusedCreationEndsTheWindow()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.refuseCreations = 400;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    BoxAnswerer boxes;
    // What "Upload current panorama to Street View." runs for a node without a photo.
    w.dock->exportToStreetview({"node1"}, true);
    QVERIFY(waitFor([&] { return google.creations.size() == 1; }, 20000));
    QVERIFY(waitFor([&] { return !boxes.texts.isEmpty(); }));
    QVERIFY(waitFor([&] { return !w.dock->progressDialog()->isVisible(); }));
    QTest::qWait(300);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains("Photo is too small."), qPrintable(boxes.texts.first()));
    QVERIFY(!w.dock->progressDialog()->isVisible());
    QVERIFY(google.batches.isEmpty());
}

// Every way an upload fails ends the run with one box that says which
// node and why, at once: no wait for the metadata of photos that were never
// made, no window left standing, no node given a photo.
void tst_StreetViewDockUpload::everyUploadFailureNamesItsNode_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("singleNode");
    QTest::addColumn<QString>("why");
    const QString noId = QStringLiteral("Street View sent an answer that is not the one asked for: it has no "
                                        "\u201cphotoId\u201d.");
    for (const bool single : {true, false}) {
        const char *run = single ? "one-node" : "whole-tour";
        QTest::addRow("%s/create-answer-without-id", run) << "create-answer-without-id" << single << noId;
        QTest::addRow("%s/creation-refused", run) << "creation-refused" << single << "Photo is too small.";
        QTest::addRow("%s/start-refused", run) << "start-refused" << single << "Backend unavailable.";
        QTest::addRow("%s/upload-dropped", run) << "upload-dropped" << single
                                                << "Street View dropped the connection before it answered.";
    }
}

void tst_StreetViewDockUpload::everyUploadFailureNamesItsNode()
{
    QFETCH(QString, fault);
    QFETCH(bool, singleNode);
    QFETCH(QString, why);
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    if (fault == "create-answer-without-id")
        google.creationAnswer = R"({"shareLink":"https://www.google.com/maps/@?photo=x"})";
    else if (fault == "creation-refused")
        google.refuseCreations = 400;
    else if (fault == "start-refused")
        google.refuseStarts = 500;
    else
        google.dropUploads = true;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    // The program's own wait: a run that waited for it would outlast the test's.
    QCOMPARE(w.dock->metadataWaitMs(), 30000);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    BoxAnswerer boxes(FhAsker::No);
    const QStringList nodes = singleNode ? QStringList{"node1"} : QStringList{"node1", "node2", "node3"};
    w.dock->exportToStreetview(nodes, singleNode);
    QVERIFY(waitFor([&] { return !boxes.requests.isEmpty(); }, 10000));
    QVERIFY(waitFor([&] { return !w.dock->progressDialog()->isVisible(); }));
    QTest::qWait(100); // a late second box would show here
    QCOMPARE(boxes.requests.size(), 1);
    const FhAsker::Request box = boxes.requests.first();
    const QString first = QStringLiteral("Room 1: ") + why;
    QVERIFY2(box.text.startsWith(first + QLatin1String("\n\n")), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(singleNode ? QStringLiteral("1 error occurred.") : QStringLiteral("3 errors occurred.")),
             qPrintable(box.text));
    QStringList expected;
    for (int i = 1; i <= int(nodes.size()); ++i)
        expected << QStringLiteral("Room %1: ").arg(i) + why;
    QStringList listed = w.dock->lastRunErrors();
    listed.sort();
    QCOMPARE(listed, expected);
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        QVERIFY(node->streetviewPhotoId().isEmpty());
    QVERIFY(google.batches.isEmpty());
}

void tst_StreetViewDockUpload::uploadsEndingWhileTheDockGoesLeaveItAlone()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.holdUploadsMs = 300;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    auto w = std::make_unique<Window>(tour.controller);
    w->dock->setMetadataWaitMs(20);
    QVERIFY(signIn(w->dock, google, "RT-ann"));
    DialogTest::Answers answers(FhAsker::No);
    // Another holder keeps the client and its replies going past the dock.
    const QSharedPointer<FhGoogleStreetViewApi> api = w->dock->streetViewApi();
    const QSharedPointer<FhGoogleOAuth> oauth = w->dock->oauth();
    QStringList ids;
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        ids << node->nodeId();
    w->dock->exportToStreetview(ids, false);
    QVERIFY(waitFor([&] { return google.inFlight > 0; }, 20000));
    const int undoSteps = tour.controller->undoStack()->count();
    new AnswersDuringTeardown(w->dock, google);
    w.reset();
    QCOMPARE(google.creations.size(), 3);
    // The photos were made, but the dock that would record them was going.
    QCOMPARE(tour.controller->undoStack()->count(), undoSteps);
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        QVERIFY(node->streetviewPhotoId().isEmpty());
}

QTEST_MAIN(tst_StreetViewDockUpload)
#include "tst_streetviewdockupload.moc"
