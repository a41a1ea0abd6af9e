// The lower half of the Street View dock as a user drives it: the current
// node's status and its context menu, deletions and changed ids that reach
// every node holding the photo, share links that open only as web
// addresses, the levels table rearranged by dragging, and places picked in
// the place dialog for three selected nodes at once.

#include "dockfixture.h"
#include "textanswers.h"

#include "dlgstreetviewbrowser.h"
#include "fhgoogleoptions.h"
#include "fhiconlabels.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramastreetviewproject.h"
#include "placeitem.h"
#include "streetviewlevelstabel.h"
#include "svphotomodel.h"

#include <QAction>
#include <QVBoxLayout>
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QProgressDialog>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

using namespace DockTest;

namespace {
// Builds one node's XML with i in every numbered field: 1 gives node1, pano1.jpg, latitude 47.1,
// longitude 8.1 and tag t1. Tests rely on these values and on the pan offset of 15. Keep i to one
// digit: 10 would give 47.10, the same place as 1. The two strings go in through one arg() call,
// so a percent sign in the photo id is not taken for a placeholder.
QString nodeWithPhoto(int i, const QString &photoId, const QString &extra = QString())
{
    return QStringLiteral("<id>node%1</id><input><filename>pano%1.jpg</filename></input>"
                          "<userdata><title>Room %1</title><latitude>47.%1</latitude><longitude>8.%1</longitude>"
                          "<tags>t%1</tags></userdata>"
                          "<streetview><photoid>%2</photoid><panoffset>15</panoffset></streetview>%3")
        .arg(i)
        .arg(photoId, extra);
}

// Opens the status menu and triggers the entry; returns the entries' enabled states.
QMap<QString, bool> useStatusMenu(DockWidgetStreetView *dock, const QString &entry,
                                  std::function<void(QWidget *)> then = {})
{
    // Filled by the watcher while the signal below is being emitted, so the menu has to open and
    // close before the emit returns. Being a QMap, it gives its keys in alphabetical order, not in
    // menu order.
    QMap<QString, bool> entries;
    // Held outside the lambda so that a watcher armed in there is still alive once the lambda has
    // returned.
    std::shared_ptr<FhTest::ModalWatcher> next;
    auto watcher = FhTest::onNextModal([&](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            entries.insert(action->text(), action->isEnabled());
            if (action->text() == entry)
                chosen = action;
        }
        // Armed before the key press, because the chosen entry may open its dialog while the key
        // is still being handled.
        if (then)
            next = std::make_shared<FhTest::ModalWatcher>(FhTest::onNextModal(then));
        if (chosen) {
            // Return triggers the active action as it would for a keyboard user, so a disabled
            // entry stays without effect.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // Without a matching entry, such as the empty string, the menu is closed. Left open,
            // it would keep the caller waiting.
            menu->close();
        }
    });
    // Emitted directly because a disabled widget receives no mouse events. The request therefore
    // reaches the dock while the status is greyed too, and the dock's own decision to show a menu
    // is what gets tested.
    emit dock->statusLabel()->customContextMenuRequested(QPoint(5, 5));
    return entries;
}
} // namespace

// All cases share one environment and one web server. The server is started once in
// initTestCase(), the environment is reset in init(), and everything else is local to a case.
class tst_StreetViewDockNode : public QObject
{
    Q_OBJECT
    Environment m_env;
    FhHttpServer m_server;

private slots:
    void initTestCase();
    void init();

    void signedOutDisablesEverything();
    void statusFollowsThePhotoList();
    void manualPhotoId_data();
    void manualPhotoId();
    void deletionReachesEveryHolder();
    void changedIdReachesEveryHolder();
    void shareLinkOpensOnlyAsWebAddress_data();
    void shareLinkOpensOnlyAsWebAddress();
    void updateFromStreetView();
    void levelsDragRearrangesInOneStep();
    void levelNumbersKeepFractions();
    void placeDistance_data();
    void placeDistance();
    void placeForThreeSelectedNodes();
    void missingPhotosFetchedOncePerProject();
    void removeWholeTour();
    void deleteProgressClosesWhenTheDeletionEnds_data();
    void deleteProgressClosesWhenTheDeletionEnds();
    void editLevelRefusals_data();
    void editLevelRefusals();
    void externalLinkAddedThroughTheTable();
    void copyPlaceToOtherNodes();
};

void tst_StreetViewDockNode::initTestCase()
{
    initEnvironment();
    // Expected texts such as "12,345" and "(1,000 m)" depend on the grouping and decimal signs of
    // this locale. It is set before any window exists, since a default QLocale takes the value
    // current at its construction.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A failure in here makes QTest skip all the cases, so none of them runs without the sign-in
    // pages.
    QVERIFY(serveSignIn(m_server));
}

// QTest calls this before every test function and again for every data row, so rows do not see
// what an earlier row left behind.
void tst_StreetViewDockNode::init()
{
    resetCase(m_env);
}

// The node does have a photo id, so the disabled buttons follow from the missing sign-in and not
// from a missing photo.
void tst_StreetViewDockNode::signedOutDisablesEverything()
{
    Google google;
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1")}));
    Window w(tour.controller);
    for (QPushButton *b : {w.dock->uploadOneButton(), w.dock->downloadOneButton(), w.dock->deleteOneButton(),
                           w.dock->openPanoramaButton(), w.dock->projectUploadButton(),
                           w.dock->projectRemoveButton(), w.dock->browserButton()})
        QVERIFY(!b->isEnabled());
    QVERIFY(!w.dock->statusLabel()->isEnabled());
    QVERIFY(!w.dock->statusLabel()->toolTip().contains("Right-click"));
    // No menu may appear at all. Had one opened, the watcher would have recorded its entries,
    // enabled or not, and closed it.
    const QMap<QString, bool> entries = useStatusMenu(w.dock, QString());
    QVERIFY(entries.isEmpty());
}

// Follows the status label through three states: an id whose photo is not yet known, the same id
// once the list has arrived, and a node with no id. Node 1 holds P1 and node 2 nothing.
void tst_StreetViewDockNode::statusFollowsThePhotoList()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("P1", 47.1, 8.1, 100));
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1"), nodeWithPhoto(2, QString())}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    // Before the list: not in the account, status greyed.
    QCOMPARE(w.dock->statusLabel()->property("state").toString(), QStringLiteral(":/images/connect_unknown.png"));
    QVERIFY(!w.dock->statusLabel()->isEnabled());
    // isVisibleTo() asks whether the button would show if the dock did, which does not depend on
    // the window being on screen. Downloading needs the photo from the list, while deleting is
    // offered for the bare id.
    QVERIFY(!w.dock->downloadOneButton()->isVisibleTo(w.dock));
    QVERIFY(w.dock->deleteOneButton()->isVisibleTo(w.dock));
    QVERIFY(listPhotos(w.dock, 1));
    QCOMPARE(w.dock->statusLabel()->property("state").toString(), QStringLiteral(":/images/connect_on.png"));
    QVERIFY(w.dock->statusLabel()->isEnabled());
    QVERIFY(w.dock->statusLabel()->toolTip().endsWith("\nRight-click for more options."));
    QCOMPARE(w.dock->photoViewsLabel()->text(), QStringLiteral("12,345"));
    QVERIFY(w.dock->downloadOneButton()->isVisibleTo(w.dock));
    QVERIFY(w.dock->openPanoramaButton()->isVisibleTo(w.dock));
    // The share link went into the project without an undo step.
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    // Read from the node's configuration, not from the dock, to show that listing alone wrote the
    // link into the project.
    QCOMPARE(project->nodeById("node1")->config()->streetview()->shareLink(),
             QStringLiteral("https://www.google.com/maps/@?photo=P1"));
    QCOMPARE(tour.controller->undoStack()->count(), 0);
    // A node without photo.
    project->setCurrentNode(project->nodeById("node2"));
    QCOMPARE(w.dock->statusLabel()->property("state").toString(), QStringLiteral(":/images/connect_off.png"));
    QCOMPARE(w.dock->photoViewsLabel()->text(), QStringLiteral("-"));
    QVERIFY(!w.dock->deleteOneButton()->isVisibleTo(w.dock));
    QVERIFY(!FhTest::saveScreenshot(&w.window, QStringLiteral("streetview-dock-node-status")).isEmpty());
}

void tst_StreetViewDockNode::manualPhotoId_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("panOffset");
    // Clearing the id also drops the offset of 15 that nodeWithPhoto() gives the node. Replacing
    // the id keeps it.
    QTest::newRow("empty-clears-id-and-offset") << QString() << 0.0;
    QTest::newRow("new-id-keeps-offset") << QStringLiteral("P7") << 15.0;
}

// Sets the id through the context menu and its prompt. The photo list is not loaded, so the menu
// must be available to a signed-in user even while the status is greyed.
void tst_StreetViewDockNode::manualPhotoId()
{
    QFETCH(QString, typed);
    QFETCH(double, panOffset);
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    // Typed empty is still confirmed: a null string would cancel.
    FhTest::TextAnswers prompt({typed.isNull() ? QStringLiteral("") : typed});
    // The prompt object above must exist before this call, because the chosen entry asks for the
    // text. The keys compared next are sorted by the map, so the check covers which entries exist
    // and not their order.
    const QMap<QString, bool> entries = useStatusMenu(w.dock, QStringLiteral("Manually Set Photo ID"));
    QCOMPARE(entries.keys(), QStringList({"Copy Photo ID to Clipboard", "Disconnect from Street View",
                                          "Manually Set Photo ID"}));
    QVERIFY(waitFor([&] { return !prompt.requests.isEmpty(); }));
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Enter Photo ID"));
    QCOMPARE(prompt.requests.first().label, QStringLiteral("Photo ID:"));
    HlvConfigPanoramaStreetview *view = tour.controller->project()->nodeById("node1")->config()->streetview();
    // A null string equals an empty one in this comparison, so the row with QString() works for a
    // cleared id.
    QVERIFY(waitFor([&] { return view->photoId() == typed; }));
    QCOMPARE(view->panOffset(), panOffset);
    // Id and offset change together in a single undo step, in both rows.
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Update Street View Photo ID"}));
}

// Nodes 1 and 2 share P1 and node 3 holds P3. Deleting from node 1 must clear both holders and
// leave the third alone.
void tst_StreetViewDockNode::deletionReachesEveryHolder()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("P1", 47.1, 8.1, 100));
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1"), nodeWithPhoto(2, "P1"), nodeWithPhoto(3, "P3")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    // Set up before the click so that the confirmation is answered with Yes. It also records the
    // questions checked below.
    DialogTest::Answers answers(FhAsker::Yes);
    QTest::mouseClick(w.dock->deleteOneButton(), Qt::LeftButton);
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    // Waiting is needed because the id goes after the service has answered. Node 2 is then checked
    // without another wait, as both ids have to disappear in the same step.
    QVERIFY(waitFor([&] { return project->nodeById("node1")->streetviewPhotoId().isEmpty(); }));
    QCOMPARE(answers.requests.first().title, QStringLiteral("Delete Image"));
    QCOMPARE(answers.requests.first().text, QStringLiteral("Delete the current panorama from your Google Street View account?"));
    QVERIFY(project->nodeById("node2")->streetviewPhotoId().isEmpty());
    QCOMPARE(project->nodeById("node3")->streetviewPhotoId(), QStringLiteral("P3"));
    QCOMPARE(google.api.requestsTo("/v1/photo/P1").first().method, QByteArray("DELETE"));
    // One step undoes it for both nodes.
    tour.controller->undoStack()->undo();
    QCOMPARE(project->nodeById("node1")->streetviewPhotoId(), QStringLiteral("P1"));
    QCOMPARE(project->nodeById("node2")->streetviewPhotoId(), QStringLiteral("P1"));
}

// Unlike a deletion, a changed id keeps each holder's pan offset of 15, since the photo itself
// remains.
void tst_StreetViewDockNode::changedIdReachesEveryHolder()
{
    Google google;
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1"), nodeWithPhoto(2, "P1")}));
    Window w(tour.controller);
    // The signal is emitted by hand, so neither an account nor a request is involved. Both nodes
    // are checked right after it, which requires the dock to handle it directly and not through a
    // queued call.
    emit w.dock->streetViewApi()->photoIdChanged(QStringLiteral("P1"), QStringLiteral("P9"));
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    QCOMPARE(project->nodeById("node1")->streetviewPhotoId(), QStringLiteral("P9"));
    QCOMPARE(project->nodeById("node2")->streetviewPhotoId(), QStringLiteral("P9"));
    QCOMPARE(project->nodeById("node2")->config()->streetview()->panOffset(), 15.0);
}

// One web address that must open and two other schemes that must not, although all three come from
// the service as the photo's share link.
void tst_StreetViewDockNode::shareLinkOpensOnlyAsWebAddress_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https-opens") << "https://www.google.com/maps/@?photo=P1" << true;
    QTest::newRow("file-refused") << "file:///etc/passwd" << false;
    QTest::newRow("script-refused") << "javascript:alert(1)" << false;
}

void tst_StreetViewDockNode::shareLinkOpensOnlyAsWebAddress()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    QJsonObject photo = google.storedPhoto("P1", 47.1, 8.1, 100);
    // insert() replaces a value already stored under this key, so the photo carries the row's link
    // when it is listed.
    photo.insert("shareLink", link);
    google.addPhoto(photo);
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    // The sink also takes the file and javascript schemes. A wrongly opened link would thus be
    // counted here instead of passing unnoticed.
    FhTest::LinkSink browser({"https", "http", "file", "javascript"});
    QTest::mouseClick(w.dock->openPanoramaButton(), Qt::LeftButton);
    // Checked right after the click, so the link has to be opened while the click is handled.
    QCOMPARE(browser.opened.size(), opened ? 1 : 0);
}

void tst_StreetViewDockNode::updateFromStreetView()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    // The latitude differs from the node's 47.1, so an update can be told from the old value. It
    // has nine decimals, and the eight that are kept round 46.123456789 to 46.12345679.
    google.addPhoto(google.storedPhoto("P1", 46.123456789, 7.5, 100));
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    QTest::mouseClick(w.dock->downloadOneButton(), Qt::LeftButton);
    // The undo step is the sign that the update has been applied, and a count of 1 also means that
    // position and heading share it.
    QVERIFY(waitFor([&] { return tour.controller->undoStack()->count() == 1; }));
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Update metadata from Google Street View"}));
    HlvConfigPanorama *config = tour.controller->project()->nodeById("node1")->config();
    QCOMPARE(config->userdata()->latitude(), QStringLiteral("46.12345679"));
    // The photo's 100 plus the node's offset of 15 gives 115.
    QCOMPARE(HlvConfigPanoramaViewingparameter::panNorthOf(config->viewingparameter()), 115.0); // heading plus the pan offset
}

// Moves the first level to the end and expects every level to be renumbered, with one undo taking
// all of it back.
void tst_StreetViewDockNode::levelsDragRearrangesInOneStep()
{
    Google google;
    Tour tour;
    // Stored out of order, as 2, 0, 1, to show that the table sorts by level number: X comes first
    // and Z last.
    const QString levels = QStringLiteral(
        "<streetviewproject><level><tag>c</tag><title>Z</title><levelindex>2</levelindex></level>"
        "<level><tag>a</tag><title>X</title><levelindex>0</levelindex></level>"
        "<level><tag>b</tag><title>Y</title><levelindex>1</levelindex></level></streetviewproject>");
    QVERIFY(tour.open({nodeWithPhoto(1, QString())}, levels));
    Window w(tour.controller);
    StreetViewLevelsTabel *table = w.dock->levelsTable();
    QCOMPARE(table->levelRowCount(), 3);
    QCOMPARE(table->levelText(0, 1), QStringLiteral("X"));
    QCOMPARE(table->levelText(2, 2), QStringLiteral("2.0"));
    QVERIFY(!FhTest::saveScreenshot(table, QStringLiteral("streetview-levels-table")).isEmpty());
    // Drag X by its handle below the last row.
    const int h = table->rowPixelHeight();
    // The header takes the first row height, so the first level lies between h and 2h and its
    // middle is at h + h/2. The three levels end at 4h, which puts the target of 4h + h/2 just
    // below the last one. The x of 5 falls on the handle.
    QTest::mousePress(table, Qt::LeftButton, {}, QPoint(5, h + h / 2));
    // Built by hand to say that the left button is held during the move, which is what makes it a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 4 * h + h / 2), table->mapToGlobal(QPointF(5, 4 * h + h / 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table, &move);
    QTest::mouseRelease(table, Qt::LeftButton, {}, QPoint(5, 4 * h + h / 2));
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Rearrange level"}));
    // The order becomes Y, Z, X, numbered 0, 1, 2. Y goes from 1 to 0, Z from 2 to 1 and X from 0
    // to 2, so one step bundles three changes.
    QCOMPARE(tour.controller->undoStack()->command(0)->childCount(), 3);
    // The levels belong to the tour and are kept in the master node's configuration, not with the
    // nodes that use them.
    HlvConfigPanoramaStreetviewProject *view = tour.controller->project()->masterNode()->config()->streetviewProject();
    QCOMPARE(view->levelWithTag("b")->levelIndex(), 0.0);
    QCOMPARE(view->levelWithTag("c")->levelIndex(), 1.0);
    QCOMPARE(view->levelWithTag("a")->levelIndex(), 2.0);
    QCOMPARE(table->levelText(0, 1), QStringLiteral("Y"));
    tour.controller->undoStack()->undo();
    QCOMPARE(view->levelWithTag("a")->levelIndex(), 0.0);
    QCOMPARE(view->levelWithTag("c")->levelIndex(), 2.0);
    QCOMPARE(table->levelText(0, 1), QStringLiteral("X"));
}

// Adds a level numbered 1.5 and follows the fraction through the dialog, the configuration, the
// table and the stored XML. Rounding in any of these places would fail the case.
void tst_StreetViewDockNode::levelNumbersKeepFractions()
{
    Google google;
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, QString())},
                      QStringLiteral("<streetviewproject><level><tag>x</tag><title>G</title>"
                                     "<levelindex>0</levelindex></level></streetviewproject>")));
    Window w(tour.controller);
    StreetViewLevelsTabel *table = w.dock->levelsTable();
    // The add row: the tag of the node, a two-letter name, the number 1.5.
    auto watcher = FhTest::onNextModal([](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Add Level"));
        auto *number = modal->findChild<QDoubleSpinBox *>("levelNumber");
        // The dialog proposes 1 next to the existing level 0. The test replaces it with a
        // fraction.
        QCOMPARE(number->value(), 1.0);
        number->setValue(1.5);
        modal->findChild<QLineEdit *>("levelName")->setText("M");
        qobject_cast<QDialog *>(modal)->accept();
    });
    const int h = table->rowPixelHeight();
    // Below the header and the single level, the add row starts at 2h, and its button sits at the
    // right edge.
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(table->width() - 5, 2 * h + h / 2));
    QVERIFY(waitFor([&] { return watcher.fired(); }));
    HlvConfigPanoramaStreetviewProject *view = tour.controller->project()->masterNode()->config()->streetviewProject();
    // The new level takes its tag from the current node, which nodeWithPhoto(1) tagged t1. With
    // 1.5 it sorts after level 0 and so appears in row 1.
    QVERIFY(view->levelWithTag("t1"));
    QCOMPARE(view->levelWithTag("t1")->levelIndex(), 1.5);
    QCOMPARE(table->levelText(1, 2), QStringLiteral("1.5"));
    QVERIFY(DialogTest::storedXml(*tour.controller).contains("<levelindex>1.5</levelindex>"));
}

void tst_StreetViewDockNode::placeDistance_data()
{
    QTest::addColumn<double>("km");
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<QString>("text");
    // The unit is chosen before rounding. 0.99949 km is 999.49 m and becomes 999 m. 0.9996 km is
    // 999.6 m and rounds to 1,000 m, yet stays in metres because it is below one kilometre.
    QTest::newRow("just-under-a-km-in-metres") << 0.99949 << false << "(999 m)";
    QTest::newRow("rounds-up-to-1000-m-grouped") << 0.9996 << false << "(1,000 m)";
    QTest::newRow("km-one-decimal") << 1.2345 << false << "(1.2 km)";
    // 2 km divided by 1.609344 is 1.2427, shown with three decimals as 1.243.
    QTest::newRow("imperial-miles-three-decimals") << 2.0 << true << "(1.243 mi)";
    // A negative distance stands for an unknown one and gives no text, not even the brackets.
    QTest::newRow("unknown-distance-empty") << -1.0 << false << "";
}

void tst_StreetViewDockNode::placeDistance()
{
    QFETCH(double, km);
    QFETCH(bool, imperial);
    QFETCH(QString, text);
    QCOMPARE(PlaceItem::distanceText(km, imperial), text);
}

// Picks one place in the dialog and expects all three selected nodes to get it in a single undo
// step, including node 2, which lies more than ten kilometres from the cafe.
void tst_StreetViewDockNode::placeForThreeSelectedNodes()
{
    Google google;
    // Lies 0.0005 degrees north of node 1 at the same longitude. A degree of latitude is about 111
    // km, so this is roughly 55.6 m, shown as 56 m below.
    google.places.insert("PL1", QJsonObject{{"place_id", "PL1"}, {"name", "Harbour Cafe"}, {"vicinity", "Quay 1"},
                                           {"geometry", QJsonObject{{"location", QJsonObject{{"lat", 47.1005}, {"lng", 8.1}}}}}});
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, QString()), nodeWithPhoto(2, QString()), nodeWithPhoto(3, QString())}));
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        node->setSelected(true);
    Window w(tour.controller);
    QVERIFY(w.dock->addPlaceButton()->isVisibleTo(w.dock));
    QString picked;
    auto watcher = FhTest::onNextModal([&picked](QWidget *modal) {
        auto *dialog = qobject_cast<PickPlaceDialog *>(modal);
        QVERIFY(dialog);
        // The rows arrive with the service's answer while the dialog is already open, so the wait
        // has to happen inside the watcher.
        QVERIFY(waitFor([&] { return !dialog->rows().isEmpty(); }));
        FhTest::saveScreenshot(dialog, QStringLiteral("streetview-pick-place"));
        PlaceItem *row = dialog->rows().first();
        // Copied before the click, because choosing a row ends the dialog and the row may go with
        // it.
        picked = row->label()->title();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(40, 10));
    }, 10000);
    QTest::mouseClick(w.dock->addPlaceButton(), Qt::LeftButton);
    // Needs no wait: the dialog runs inside the click, which returns only after a place has been
    // chosen.
    QVERIFY(watcher.fired());
    QCOMPARE(picked, QStringLiteral("Harbour Cafe"));
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Add/Replace PlaceIDs"}));
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        QCOMPARE(node->config()->streetview()->placeIds(), QStringList({"PL1"}));
    // The current node's row shows the place and its distance.
    QCOMPARE(w.dock->placeList()->count(), 1);
    auto *row = qobject_cast<PlaceItem *>(w.dock->placeList()->itemAt(0)->widget());
    QVERIFY(row);
    QCOMPARE(row->label()->title(), QStringLiteral("Harbour Cafe"));
    QCOMPARE(row->label()->distanceText(), QStringLiteral("(56 m)"));
    // The button was visible for a current node without a place and disappears once the node has
    // one.
    QVERIFY(!w.dock->addPlaceButton()->isVisibleTo(w.dock));
    // Saving keeps the details of the places in use in the project.
    QVERIFY(tour.controller->save());
    // Read back from disk, so the check covers what a later session would load and not merely the
    // state in memory.
    QFile saved(tour.path("tour.hlv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray xml = saved.readAll();
    QVERIFY(xml.contains("placeidcache"));
    QVERIFY(xml.contains("PL1"));
    // One undo has to empty all three nodes, which a step per node would not do.
    tour.controller->undoStack()->undo();
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        QVERIFY(node->config()->streetview()->placeIds().isEmpty());
}

// Node 1's photo is in the account's list and node 2's is not. The dock asks the service for the
// missing one, once and without bothering the user.
void tst_StreetViewDockNode::missingPhotosFetchedOncePerProject()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("P1", 47.1, 8.1, 0));
    Tour tour;
    // The project names the account that signs in below, which ties its photo ids to that account.
    QVERIFY(tour.open({nodeWithPhoto(1, "P1"), nodeWithPhoto(2, "MISSING")},
                      QStringLiteral("<output><googleaccountid>acct-a</googleaccountid></output>")));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    QVERIFY(waitFor([&] { return !google.api.requestsTo("/v1/photos:batchGet").isEmpty(); }));
    const Request get = google.api.requestsTo("/v1/photos:batchGet").first();
    // P1 must not be asked for again, as the list has already delivered it.
    QCOMPARE(get.query.allQueryItemValues("photoIds"), QStringList({"MISSING"}));
    // Leaves time for a repeated request to show up. Comparing at once would pass even if a second
    // one were about to follow.
    QTest::qWait(300);
    QCOMPARE(google.api.requestsTo("/v1/photos:batchGet").size(), 1);
    QVERIFY(FhAsker::recorded().isEmpty());
}

// Removes every photo of the tour after a single question that states their number.
void tst_StreetViewDockNode::removeWholeTour()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    for (const char *id : {"P1", "P2", "P3"})
        google.addPhoto(google.storedPhoto(id, 47, 8, 0));
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1"), nodeWithPhoto(2, "P2"), nodeWithPhoto(3, "P3")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 3));
    DialogTest::Answers answers(FhAsker::Yes);
    QTest::mouseClick(w.dock->projectRemoveButton(), Qt::LeftButton);
    QCOMPARE(answers.requests.first().title, QStringLiteral("Delete Images"));
    QCOMPARE(answers.requests.first().text, QStringLiteral("Delete all 3 image(s) from your Google Street View account?"));
    // Three different photos give three undo steps. A photo shared by several nodes takes a single
    // step instead, as deletionReachesEveryHolder() shows.
    QVERIFY(waitFor([&] { return tour.controller->undoStack()->count() == 3; }));
    QCOMPARE(DialogTest::history(*tour.controller),
             QStringList({"Update Street View Photo ID", "Update Street View Photo ID", "Update Street View Photo ID"}));
    for (const FhPanoramaNodeSPtr &node : tour.controller->project()->nodeList())
        QVERIFY(node->streetviewPhotoId().isEmpty());
    // Cleared ids alone would not prove a deletion, so the account itself is checked as well.
    QVERIFY(google.photos.isEmpty());
}

// Both windows that delete photos from the account: the dock's removal of
// the tour and the browser's deletion of the selection. Their progress goes
// when the deletion ends, whether the service deleted or refused.
void tst_StreetViewDockNode::deleteProgressClosesWhenTheDeletionEnds_data()
{
    QTest::addColumn<bool>("fromBrowser");
    QTest::addColumn<int>("refuse");
    // No request slot to be had: the deletion ends inside the call.
    QTest::addColumn<bool>("noSlot");
    // A refuse value of 0 lets the service delete and 503 is the status it refuses with. The three
    // outcomes are run for both windows, which makes six rows.
    QTest::newRow("dock-deleted") << false << 0 << false;
    QTest::newRow("dock-refused") << false << 503 << false;
    QTest::newRow("dock-no-request-slot") << false << 0 << true;
    QTest::newRow("browser-deleted") << true << 0 << false;
    QTest::newRow("browser-refused") << true << 503 << false;
    QTest::newRow("browser-no-request-slot") << true << 0 << true;
}

void tst_StreetViewDockNode::deleteProgressClosesWhenTheDeletionEnds()
{
    QFETCH(bool, fromBrowser);
    QFETCH(int, refuse);
    QFETCH(bool, noSlot);
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.addPhoto(google.storedPhoto("P1", 47, 8, 0));
    google.refuseDeletes = refuse;
    // One request a minute, taken by the listing.
    const FhGoogleOptions options = FhGoogleOptions::current();
    // The options are global, so they must be put back for later cases. The guard does this even
    // when a failed check leaves the function early, and it holds its own copy.
    const auto restore = qScopeGuard([options] { FhGoogleOptions::setCurrent(options); });
    if (noSlot) {
        FhGoogleOptions one = options;
        // Set before the window exists and the photos are listed, so that the listing uses up the
        // one slot and the deletion finds none.
        one.requestLimit = 1;
        FhGoogleOptions::setCurrent(one);
    }
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, "P1")}));
    Window w(tour.controller);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    // Comes after listPhotos(), whose own request must be complete, and before the click that
    // starts the deletion.
    if (noSlot)
        w.dock->streetViewApi()->cancelWaits();
    DialogTest::Answers answers(FhAsker::Yes);
    // The progress dialog is a child of the window that started the deletion, so the search below
    // begins at that window.
    QWidget *owner = w.dock;
    if (fromBrowser) {
        w.dock->browseStreetview();
        DlgStreetViewBrowser *browser = w.dock->photoBrowser();
        QVERIFY(browser && browser->model()->rowCount() == 1);
        // The browser deletes what is selected, so the single row is selected through the model
        // first.
        browser->treeView()->selectionModel()->select(browser->model()->index(0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(browser->deleteButton(), Qt::LeftButton);
        owner = browser;
    } else {
        QTest::mouseClick(w.dock->projectRemoveButton(), Qt::LeftButton);
    }
    QCOMPARE(answers.requests.first().title, QStringLiteral("Delete Images"));
    // Looked up right after the click. Even when the deletion ended inside the call, the dialog
    // must still exist at this point, so closing it cannot be immediate. The QPointer turns null
    // when the dialog is destroyed.
    QPointer<QProgressDialog> progress = owner->findChild<QProgressDialog *>(QStringLiteral("deleteProgress"));
    QVERIFY(progress);
    QCOMPARE(progress->labelText(), QStringLiteral("Deleting Images"));
    QVERIFY(!FhTest::saveScreenshot(progress.data(), QStringLiteral("streetview-delete-progress")).isEmpty());
    // Waits for destruction, not for hiding, so a dialog that is merely closed and kept would fail
    // here.
    QVERIFY(waitFor([&] { return progress.isNull(); }));
    // The photo is gone only if the service did not refuse and a slot was free. In the other four
    // rows it must still be in the account.
    QCOMPARE(google.photos.isEmpty(), refuse == 0 && !noSlot);
    if (fromBrowser)
        w.dock->photoBrowser()->close();
}

void tst_StreetViewDockNode::editLevelRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("warning");
    // The levels are X with 0 and Y with 1, and X is edited. Each refused row breaks one rule: Y
    // with 5 clashes by name only, Q with 1 by number only.
    QTest::newRow("other-levels-name") << "Y" << 5.0 << "Level name already exists.";
    QTest::newRow("other-levels-number") << "Q" << 1.0 << "Level number already exists.";
    QTest::newRow("empty-name") << "" << 5.0 << "The name must not be empty!";
    // The uniqueness checks must leave out the edited level itself, or confirming it unchanged
    // would be refused.
    QTest::newRow("own-name-and-number-accepted") << "X" << 0.0 << "";
    QTest::newRow("fraction-kept") << "X" << 0.5 << "";
}

void tst_StreetViewDockNode::editLevelRefusals()
{
    QFETCH(QString, name);
    QFETCH(double, number);
    QFETCH(QString, warning);
    Google google;
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, QString())},
                      QStringLiteral("<streetviewproject><level><tag>a</tag><title>X</title><levelindex>0</levelindex>"
                                     "</level><level><tag>b</tag><title>Y</title><levelindex>1</levelindex></level>"
                                     "</streetviewproject>")));
    Window w(tour.controller);
    StreetViewLevelsTabel *table = w.dock->levelsTable();
    // Captures the row's values by reference, which is fine because the function waits for the
    // watcher before it returns.
    auto watcher = FhTest::onNextModal([&](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Edit Level"));
        modal->findChild<QLineEdit *>("levelName")->setText(name);
        modal->findChild<QDoubleSpinBox *>("levelNumber")->setValue(number);
        qobject_cast<QDialog *>(modal)->accept();
    });
    QApplication::setActiveWindow(&w.window);
    table->setFocus();
    const int h = table->rowPixelHeight();
    // The middle of the first row below the header is level X. A double click away from the edges
    // opens it for editing.
    QTest::mouseDClick(table, Qt::LeftButton, {}, QPoint(table->width() / 2, h + h / 2));
    QVERIFY(waitFor([&] { return watcher.fired(); }));
    HlvConfigPanoramaStreetviewLevel *level =
        tour.controller->project()->masterNode()->config()->streetviewProject()->levelWithTag("a");
    if (warning.isEmpty()) {
        QVERIFY(FhAsker::recorded().isEmpty());
        // An accepted dialog records its step even when name and number are the same as before.
        QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Modify Level"}));
        QCOMPARE(level->levelIndex(), number);
    } else {
        // A refusal warns exactly once and leaves neither an undo step nor a changed title behind.
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Warning"));
        QCOMPARE(FhAsker::recorded().first().text, warning);
        QCOMPARE(tour.controller->undoStack()->count(), 0);
        QCOMPARE(level->title(), QStringLiteral("X"));
    }
}

// Starts signed out, where a link can be added by its id alone. The account comes in later, to
// show that the place column fills in for a link already in the table.
void tst_StreetViewDockNode::externalLinkAddedThroughTheTable()
{
    Google google;
    Tour tour;
    QVERIFY(tour.open({nodeWithPhoto(1, QString())}));
    Window w(tour.controller);
    ExternalLinksTable *table = w.dock->externalLinksTable();
    QCOMPARE(table->linkRowCount(), 0);
    FhTest::TextAnswers prompt({QStringLiteral("EXT-1")});
    // Row height of this table, given as a number here. Without links the add row follows the
    // header directly, so its middle is at 24 + 12 = 36.
    const int h = 24;
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(table->width() - 5, h + h / 2));
    QVERIFY(waitFor([&] { return !prompt.requests.isEmpty(); }));
    QCOMPARE(prompt.requests.first().title, QStringLiteral("External Photo ID"));
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Add External Link"}));
    QCOMPARE(table->linkRowCount(), 1);
    QCOMPARE(table->linkText(0, 0), QStringLiteral("EXT-1"));
    // The column stays empty as long as the photo behind the id is unknown.
    QCOMPARE(table->linkText(0, 1), QString());
    // Once the photo is known and its first place cached, the place shows.
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    QJsonObject photo = google.storedPhoto("EXT-1", 47, 8, 0);
    // Connects the photo with PL1. The row can then find its text in two hops, from photo id to
    // place id and from place id to name.
    photo.insert("places", QJsonArray{QJsonObject{{"placeId", "PL1"}}});
    google.addPhoto(photo);
    QVERIFY(signIn(w.dock, google, "RT-ann"));
    QVERIFY(listPhotos(w.dock, 1));
    // Hands the name over directly instead of waiting for a place request. The table has to pick
    // it up at once, as the next line does not wait.
    w.dock->placesApi()->placeWithName(QStringLiteral("PL1"), QStringLiteral("Harbour Cafe"));
    QCOMPARE(table->linkText(0, 1), QStringLiteral("Harbour Cafe"));
}

// Copies the current node's place C to nodes that have two places, A and B, and none.
void tst_StreetViewDockNode::copyPlaceToOtherNodes()
{
    Google google;
    Tour tour;
    // Smaller than nodeWithPhoto(): no photo, and the same position for all nodes, so that just
    // the places differ.
    auto node = [](int i, const QString &places) {
        return QStringLiteral("<id>node%1</id><userdata><latitude>47</latitude><longitude>8</longitude></userdata>"
                              "<streetview>%2</streetview>")
            .arg(i)
            .arg(places);
    };
    QVERIFY(tour.open({node(1, "<placeids>C</placeids>"), node(2, "<placeids>A</placeids><placeids>B</placeids>"),
                       node(3, QString())},
                      QString(), false));
    const HlvPanoramaProjectSPtr project = tour.controller->project();
    Window w(tour.controller);
    QCOMPARE(w.dock->placeList()->count(), 1);
    DialogTest::Answers answers(FhAsker::Yes);
    w.dock->slotCopyPlaceId(QStringLiteral("C"));
    // One question covers the whole tour. It is asked because node 2 already has places.
    QCOMPARE(answers.requests.size(), 1);
    QCOMPARE(answers.requests.first().text,
             QStringLiteral("Some nodes in your tour already have a place assigned.\nCopying the current place to all "
                            "other nodes will overwrite those places.\nContinue?"));
    QCOMPARE(DialogTest::history(*tour.controller), QStringList({"Copy place to other nodes"}));
    // Of A and B the first is dropped and C is added at the end, so node 2 keeps two places. Node
    // 3 had none and simply gets C.
    QCOMPARE(project->nodeById("node2")->config()->streetview()->placeIds(), QStringList({"B", "C"}));
    QCOMPARE(project->nodeById("node3")->config()->streetview()->placeIds(), QStringList({"C"}));
}

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(tst_StreetViewDockNode)
#include "tst_streetviewdocknode.moc"
