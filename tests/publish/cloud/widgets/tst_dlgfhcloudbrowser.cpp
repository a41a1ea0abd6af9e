// The cloud project browser on a real controller, sign-in object and API
// object against the stand-in cloud: signed out and signing in, signing out
// of the cloud, the row menu with connect, disconnect and delete (which
// unlinks the tour only when the project is really gone, undoably), the
// account choice, refresh, opening addresses and the error box.

#include "../../../controller/controllertestfixture.h"
#include "cloudstorageprogress.h"
#include "dlgfhcloudbrowser.h"
#include "fhasyncprogressdialog.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudprojectmodel.h"
#include "fhcloudtokenstore.h"
#include "publishstandin.h"
#include "uitestsupport.h"
#include "waitingspinnerwidget.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

using namespace CloudTest;

class tst_DlgFhcloudBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ControllerFixture::initEnvironment(m_settingsDir);
        m_log.reset(new LogCatcher);
        QVERIFY(m_standin.start());
    }

    void init()
    {
        ControllerFixture::reset();
        pointSettingsAt(m_standin.baseUrl());
        m_standin.clear();
        m_asked.clear();
        m_answer = FhAsker::Yes;
        // Questions and error boxes are recorded and answered at once with m_answer, so no box
        // waits for a user. A test that wants another answer sets m_answer before the action.
        FhAsker::setHandler([this](const FhAsker::Request &r) {
            m_asked.append(r);
            return m_answer;
        });
        m_auth.reset(new FhcloudAuth(nullptr));
        m_api.reset(new FhcloudApi);
        m_auth->setCloudApi(m_api.data());
        m_controller.reset(new FhPanoProjectController);
        // Catches opened addresses so that no real browser starts. "file" is among the schemes so
        // that openAddresses would notice a file address being opened.
        m_links.reset(new FhTest::LinkSink({"http", "https", "file"}));
        m_logins = 0;
        const QString base = m_standin.baseUrl();
        // With url false the project has an empty public address, as p3 has; rowMenuEnabling
        // relies on it.
        const auto project = [&base](const char *id, const char *name, const char *created, bool url = true) {
            return QJsonObject{{"_id", id}, {"name", name}, {"created", created}, {"size", 2048},
                               {"publicUrl", url ? base + "/pub/" + id + "/" : QString()}};
        };
        m_standin.route("GET /cloud/api/account/list",
                        Answer::json(200, R"([{"_id":"acc1","accountLabel":"Studio"},{"_id":"acc2","accountLabel":"Home"}])"));
        m_standin.route("GET /cloud/api/user/me", Answer::json(200, R"({"username":"ann","defaultAccount":"acc1"})"));
        // The dates are deliberately not in list order: newest first gives p2, p3, p1, which
        // differs from the order sent here.
        m_standin.route("GET /cloud/api/account/acc1/projects",
                        Answer::json(200, QJsonDocument(QJsonArray{project("p1", "Old Mill", "2026-01-02T10:00:00.000Z"),
                                                                   project("p2", "Harbour", "2026-05-02T10:00:00.000Z"),
                                                                   project("p3", "Draft", "2026-03-02T10:00:00.000Z", false)})
                                              .toJson(QJsonDocument::Compact)));
        m_standin.route("GET /cloud/api/account/acc2/projects",
                        Answer::json(200, QJsonDocument(QJsonArray{project("h1", "Garden", "2026-02-02T10:00:00.000Z")})
                                              .toJson(QJsonDocument::Compact)));
        // The two accounts have different usages, 950 and 100 MB of 1000, so the bar's value tells
        // whose limits are shown.
        m_standin.route("GET /cloud/api/account/acc1/limits",
                        Answer::json(200, R"({"storage":{"usage":950000000,"limit":1000000000}})"));
        m_standin.route("GET /cloud/api/account/acc2/limits",
                        Answer::json(200, R"({"storage":{"usage":100000000,"limit":1000000000}})"));
    }

    void cleanup()
    {
        // Undoes init in reverse order. The handler goes as well, since it refers to this object
        // and, in one test, to a local variable.
        m_links.reset();
        m_controller.reset();
        m_api.reset();
        m_auth.reset();
        FhAsker::setHandler({});
    }

    void signedOutThenSignIn();
    void cloudSignOutShowsSignedOut();
    void logOutEmptiesTheAccountFields();
    void rowMenuEnabling();
    void connectThenUndo();
    void deleteConnected_data();
    void deleteConnected();
    void deleteProgressSaysWhatRuns();
    void deleteAnsweredNo();
    void accountChoiceAndRefresh();
    void openAddresses();
    void shareAndShiftRefresh();
    void authenticationErrorOffersGrantAccess();
    void sameFailureWhileItsBoxIsOpenIsOneBox();

private:
    // A tour, linked to the cloud project when one is given.
    void loadTour(const QString &cloudId = QString())
    {
        // Without an id the master part stays empty and the tour has no link to a cloud project.
        QString master;
        if (!cloudId.isEmpty())
            master = QStringLiteral("<fhcloudproject><id>%1</id><accountid>acc1</accountid></fhcloudproject>").arg(cloudId);
        QVERIFY(ControllerFixture::loadTour(*m_controller, {QStringLiteral("<id>n1</id>")}, master));
    }
    // Signed in with the accounts read; the first is current.
    void signIn()
    {
        // The token is set without the fhcloudAuthenticated signal, so a dialog opened afterwards
        // finds a finished sign-in. The account list has to be in before its first entry can be
        // made current.
        m_auth->setAccessToken(QStringLiteral("CLOUDTOKEN-1"), true);
        const FhAsyncProgressSPtr list = m_api->requestAccountList();
        QVERIFY(waitFor(list));
        m_api->setCurrentAccount(m_api->accounts.first());
    }
    std::unique_ptr<DlgFhcloudBrowser> open()
    {
        // The function given to the dialog stands for the sign-in. It counts its calls and returns
        // false, so the dialog stays signed out until a test completes the sign-in itself. The
        // caller owns the dialog, which therefore goes at the end of the test, before cleanup
        // destroys the objects it works on.
        auto dialog = std::make_unique<DlgFhcloudBrowser>(m_controller, m_api.data(), [this] {
            ++m_logins;
            return false;
        });
        dialog->show();
        return dialog;
    }
    bool waitRows(DlgFhcloudBrowser &d, int rows)
    {
        // The row count alone is not enough: when a list of three is loaded again, the old three
        // rows already match. The spinner has to stand still too.
        return QTest::qWaitFor(
            [&] { return d.tableModel() && d.tableModel()->rowCount() == rows && !d.spinner->isSpinning(); }, 10000);
    }
    // Rows are looked up by id because their order depends on sorting and filter. An unknown id
    // gives -1, which rightClick takes as the empty area below the rows.
    int rowOf(DlgFhcloudBrowser &d, const QString &id)
    {
        for (int r = 0; r < d.tableModel()->rowCount(); ++r)
            if (d.tableModel()->projectAt(r)->id == id)
                return r;
        return -1;
    }
    // Right-clicks the row (or below the last row for -1) as a user does.
    void rightClick(DlgFhcloudBrowser &d, int row)
    {
        QWidget *viewport = d.treeView->viewport();
        // Five pixels above the lower edge is below the last row as long as the few rows do not
        // fill the view.
        QPoint pos(40, viewport->height() - 5);
        if (row >= 0)
            pos = d.treeView->visualRect(d.tableModel()->index(row, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
        QApplication::sendEvent(viewport, &event);
    }
    // The menu's actions with their enabled state, "-" before disabled ones;
    // empty when no menu opened.
    QStringList menuOf(DlgFhcloudBrowser &d, int row)
    {
        QStringList actions;
        // The watcher is set up before the click, because an open menu holds up the code that
        // opened it. It reads the actions and closes the menu without choosing one.
        const FhTest::ModalWatcher watcher = FhTest::onNextModal(
            [&actions](QWidget *w) {
                if (auto *menu = qobject_cast<QMenu *>(w)) {
                    for (QAction *a : menu->actions())
                        actions << (a->isEnabled() ? a->text() : "-" + a->text());
                    menu->close();
                }
            },
            1500);
        rightClick(d, row);
        // Gives a menu that opens late a chance to be seen, so an empty list really means that
        // none came.
        QTest::qWait(200);
        return actions;
    }
    void choose(DlgFhcloudBrowser &d, int row, const QString &action)
    {
        const FhTest::ModalWatcher watcher = FhTest::clickInNextModal(action, 3000);
        rightClick(d, row);
        // Fails when no menu came up, so that a later check is not blamed for a click that never
        // happened.
        QVERIFY(watcher.fired());
    }

    QTemporaryDir m_settingsDir;
    Standin m_standin;
    QScopedPointer<LogCatcher> m_log;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudApi> m_api;
    // Shared with each dialog that open() creates.
    QSharedPointer<FhPanoProjectController> m_controller;
    QScopedPointer<FhTest::LinkSink> m_links;
    // What the handler was asked since init or the last clear, oldest first, questions and error
    // boxes together. messageBoxes counts just those that are no question.
    QList<FhAsker::Request> m_asked;
    FhAsker::Button m_answer = FhAsker::Yes;
    int m_logins = 0;
};

void tst_DlgFhcloudBrowser::signedOutThenSignIn()
{
    loadTour();
    auto d = open();
    // The sign-in opens on the next turn of the event loop.
    QCOMPARE(m_logins, 0);
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QVERIFY(!d->refreshButton->isEnabled());
    QVERIFY(!d->dashboardButton->isEnabled());
    QCOMPARE(d->tableModel()->rowCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_logins, 1, 2000);
    FhTest::saveScreenshot(d.get(), QStringLiteral("fhcloudbrowser-signed-out"));

    // The cloud sign-in completes later.
    m_auth->setAccessToken(QStringLiteral("CLOUDTOKEN-1"), true);
    // The token has to be set before the signal, since the dialog starts its account request from
    // within it; the status message is checked directly afterwards.
    emit m_auth->fhcloudAuthenticated();
    QCOMPARE(d->statusBar->currentMessage(), QStringLiteral("Request account list"));
    QTRY_COMPARE_WITH_TIMEOUT(d->statusBar->currentMessage(), QStringLiteral("Connected"), 10000);
    QVERIFY(d->refreshButton->isEnabled());
    QVERIFY(d->dashboardButton->isEnabled());
    QCOMPARE(d->accountBox->count(), 2);
    // "Studio" is acc1, both the first account of the list and the user's default one.
    QCOMPARE(d->accountBox->currentText(), QStringLiteral("Studio"));
    QVERIFY(waitRows(*d, 3));
    // Newest upload first.
    QCOMPARE(d->treeView->header()->sortIndicatorSection(), 2);
    QCOMPARE(d->tableModel()->projectAt(0)->id, QStringLiteral("p2"));
    QCOMPARE(d->tableModel()->projectAt(2)->id, QStringLiteral("p1"));
    // The limits come with a request of their own, so the storage bar can appear later than the
    // rows.
    QTRY_VERIFY_WITH_TIMEOUT(d->storageProgress->isVisible(), 5000);
    FhTest::saveScreenshot(d.get(), QStringLiteral("fhcloudbrowser-connected"));
}

void tst_DlgFhcloudBrowser::cloudSignOutShowsSignedOut()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    QVERIFY(d->refreshButton->isEnabled());
    m_standin.route("GET /cloud/api/logout", Answer::json(200, "{}"));
    m_auth->setRefreshToken(QStringLiteral("CLOUDREFRESH-1"), true);
    m_api->logout();
    // Checked without waiting: the dialog must show the signed-out state within the logout call,
    // before the service has answered. The rows are given time to go.
    QCOMPARE(d->statusBar->currentMessage(), QStringLiteral("Disconnected"));
    QVERIFY(!d->refreshButton->isEnabled());
    QVERIFY(!d->dashboardButton->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(d->tableModel()->rowCount(), 0, 10000);
}

// Cloud › Log Out (the token store's revoke): the session ends at the
// service and the browser shows no account of it any more.
void tst_DlgFhcloudBrowser::logOutEmptiesTheAccountFields()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    QCOMPARE(d->accountBox->currentText(), QStringLiteral("Studio"));
    m_standin.route("GET /cloud/api/logout", Answer::json(200, "{}"));
    // A second way out of the session: the token store is created on the same sign-in object the
    // dialog uses, so its revocation has to reach the dialog through that object and the API.
    FhcloudTokenStore store(m_auth.data());
    store.revokeFhcloudAccess();
    QTRY_COMPARE_WITH_TIMEOUT(m_standin.requestsTo("/cloud/api/logout").size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(d->accountBox->count(), 0, 10000);
    QCOMPARE(d->accountBox->currentText(), QString());
    QVERIFY(m_api->userName.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(d->tableModel()->rowCount(), 0, 10000);
    FhTest::saveScreenshot(d.get(), QStringLiteral("dlgfhcloudbrowser-logged-out"));
}

void tst_DlgFhcloudBrowser::rowMenuEnabling()
{
    loadTour(QStringLiteral("p2"));
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    // The tour is linked to p2. While any link exists, connecting is disabled on every row, the
    // linked one included, and disconnecting is enabled on the linked row alone.
    QCOMPARE(menuOf(*d, rowOf(*d, "p2")), (QStringList{"Open in Browser", "Share", "Delete", "-Connect to current Project",
                                                      "Disconnect from Project"}));
    QCOMPARE(menuOf(*d, rowOf(*d, "p1")), (QStringList{"Open in Browser", "Share", "Delete", "-Connect to current Project",
                                                      "-Disconnect from Project"}));
    // No menu without a public address or below the rows.
    QCOMPARE(menuOf(*d, rowOf(*d, "p3")), QStringList());
    QCOMPARE(menuOf(*d, -1), QStringList());
}

void tst_DlgFhcloudBrowser::connectThenUndo()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    choose(*d, rowOf(*d, "p1"), QStringLiteral("Connect to current Project"));
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p1"));
    QCOMPARE(m_controller->project()->fhcloudAccountId(), QStringLiteral("acc1"));
    // Project id and account id change together in one undo step.
    QCOMPARE(ControllerFixture::history(*m_controller).size(), 1);
    choose(*d, rowOf(*d, "p1"), QStringLiteral("Disconnect from Project"));
    QVERIFY(m_controller->project()->fhcloudId().isEmpty());
    // Undoing the disconnection must bring back the link to p1, not step back past the connection.
    m_controller->undoStack()->undo();
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p1"));
}

// A 404 or 410 says that the project no longer exists, so the tour is unlinked as after a
// successful deletion, but the error is still shown. After 403 or 500 the project may still be
// there and the link stays.
void tst_DlgFhcloudBrowser::deleteConnected_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("disconnected");
    QTest::addColumn<int>("errorBoxes");
    QTest::newRow("deleted") << 200 << true << 0;
    QTest::newRow("already-gone-404") << 404 << true << 1;
    QTest::newRow("already-gone-410") << 410 << true << 1;
    QTest::newRow("refused-403-stays-linked") << 403 << false << 1;
    QTest::newRow("server-error-stays-linked") << 500 << false << 1;
}

void tst_DlgFhcloudBrowser::deleteConnected()
{
    QFETCH(int, status);
    QFETCH(bool, disconnected);
    QFETCH(int, errorBoxes);
    loadTour(QStringLiteral("p2"));
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    m_standin.route("DELETE /cloud/api/project/p2/delete", Answer::json(status, status == 200 ? "{}" : R"({"error":"no"})"));
    // Opening the dialog has already asked for the list, so the test waits for the number to grow
    // instead of for a first request.
    const int listsBefore = m_standin.requestsTo("/cloud/api/account/acc1/projects").size();
    choose(*d, rowOf(*d, "p2"), QStringLiteral("Delete"));
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().title, QStringLiteral("Delete Project"));
    QCOMPARE(m_asked.first().text, QStringLiteral("Delete project from your cloud account?"));
    // Still linked while the service has not answered.
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p2"));
    // The list is loaded again whatever the service answered, which marks the end of the deletion
    // in all rows.
    QTRY_VERIFY_WITH_TIMEOUT(m_standin.requestsTo("/cloud/api/account/acc1/projects").size() > listsBefore, 10000);
    QCOMPARE(m_standin.requestsTo("/cloud/api/project/p2/delete").size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(m_asked), errorBoxes, 5000);
    QCOMPARE(m_controller->project()->fhcloudId().isEmpty(), disconnected);
    if (disconnected) {
        // The unlinking is one undo step and brings back both the project id and the account id.
        QCOMPARE(ControllerFixture::history(*m_controller).size(), 1);
        m_controller->undoStack()->undo();
        QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p2"));
        QCOMPARE(m_controller->project()->fhcloudAccountId(), QStringLiteral("acc1"));
    } else {
        // A refused deletion must not leave an undo step that changes nothing.
        QVERIFY(ControllerFixture::history(*m_controller).isEmpty());
    }
}

void tst_DlgFhcloudBrowser::deleteProgressSaysWhatRuns()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    Answer slow = Answer::json(200, "{}");
    // Holds the answer back long enough for the progress window to be found and its label read.
    slow.delayMs = 1500;
    m_standin.route("DELETE /cloud/api/project/p2/delete", slow);
    choose(*d, rowOf(*d, "p2"), QStringLiteral("Delete"));
    // The window may be deleted as soon as the deletion ends. The QPointer then becomes null, and
    // the last check accepts either a deleted or a hidden window.
    QPointer<FhAsyncProgressDialog> progress;
    QVERIFY(QTest::qWaitFor([&] {
        for (FhAsyncProgressDialog *p : d->findChildren<FhAsyncProgressDialog *>())
            if (p->isVisible())
                progress = p;
        return progress != nullptr;
    }, 5000));
    QCOMPARE(progress->overallLabel()->text(), QStringLiteral("Deleting the project from the cloud"));
    FhTest::saveScreenshot(progress, QStringLiteral("dlgfhcloudbrowser-delete-progress"));
    QTRY_VERIFY_WITH_TIMEOUT(!progress || !progress->isVisible(), 10000);
}

void tst_DlgFhcloudBrowser::deleteAnsweredNo()
{
    loadTour(QStringLiteral("p2"));
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    // Set before the menu is used, because the handler answers the question at the moment it is
    // asked.
    m_answer = FhAsker::No;
    choose(*d, rowOf(*d, "p2"), QStringLiteral("Delete"));
    // Leaves time for a wrongly sent request to arrive; without it the next check would pass too
    // early.
    QTest::qWait(300);
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p2/delete").isEmpty());
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p2"));
}

void tst_DlgFhcloudBrowser::accountChoiceAndRefresh()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    // 950000000 bytes shown in decimal megabytes.
    QTRY_COMPARE_WITH_TIMEOUT(d->storageProgress->bar()->value(), 950, 5000);
    // The filter narrows the rows; Refresh clears it before reloading.
    QTest::keyClicks(d->filterEdit, QStringLiteral("harb"));
    QCOMPARE(d->tableModel()->rowCount(), 1);
    const int lists = m_standin.requestsTo("/cloud/api/account/acc1/projects").size();
    QTest::mouseClick(d->refreshButton, Qt::LeftButton);
    QVERIFY(d->filterEdit->text().isEmpty());
    QVERIFY(waitRows(*d, 3));
    // The three rows are back as soon as the filter is empty, so the number of requests is what
    // shows that the list was loaded again.
    QTRY_VERIFY_WITH_TIMEOUT(m_standin.requestsTo("/cloud/api/account/acc1/projects").size() > lists, 5000);

    // Another account: its projects and its storage.
    d->accountBox->setCurrentIndex(1);
    // The choice in the box must reach the API object at once; the rows and the storage follow
    // with their requests.
    QCOMPARE(m_api->currentAccount->id, QStringLiteral("acc2"));
    QVERIFY(waitRows(*d, 1));
    QCOMPARE(d->tableModel()->projectAt(0)->id, QStringLiteral("h1"));
    QTRY_COMPARE_WITH_TIMEOUT(d->storageProgress->bar()->value(), 100, 5000);
    // Made current elsewhere: the box follows.
    m_api->setCurrentAccount(m_api->accounts.first());
    QCOMPARE(d->accountBox->currentText(), QStringLiteral("Studio"));
    // With no current account there is no storage to show, so the bar must hide and not keep the
    // last values.
    m_api->setCurrentAccount(FhcloudAccountSPtr());
    QVERIFY(!d->storageProgress->isVisible());
}

void tst_DlgFhcloudBrowser::openAddresses()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    // Taken once and used for both double clicks on p1, as neither the rows nor their order change
    // in between.
    const QRect rect = d->treeView->visualRect(d->tableModel()->index(rowOf(*d, "p1"), 1));
    // As a mouse does it: the press of the first click, then the double click.
    QTest::mouseClick(d->treeView->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(d->treeView->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 2000);
    QCOMPARE(m_links->opened.first().toString(), m_standin.baseUrl() + "/pub/p1/");
    choose(*d, rowOf(*d, "p2"), QStringLiteral("Open in Browser"));
    QCOMPARE(m_links->opened.size(), 2);
    QCOMPARE(m_links->opened.last().toString(), m_standin.baseUrl() + "/pub/p2/");
    // A server-given address of another kind is not handed to the desktop.
    m_api->projects.value("p1")->publicUrl = QStringLiteral("file:///etc/passwd");
    QTest::mouseClick(d->treeView->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(d->treeView->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::qWait(100);
    // The count staying at 2 shows that nothing was opened, and the log line that the double click
    // did arrive and was turned down.
    QCOMPARE(m_links->opened.size(), 2);
    QVERIFY(m_log->contains("Cloud address not opened"));
}

void tst_DlgFhcloudBrowser::shareAndShiftRefresh()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    // Share: the share window with the project's link, not editable.
    QString sharedUrl;
    bool readOnly = false;
    // Kept outside the menu's function, because the watcher for the share window must live on
    // after the menu has closed.
    FhTest::ModalWatcher window;
    // The menu first; the share window it opens is watched from then on.
    const FhTest::ModalWatcher menuWatch = FhTest::onNextModal([&](QWidget *w) {
        auto *menu = qobject_cast<QMenu *>(w);
        if (!menu)
            return;
        // Set up before the key press below: choosing Share may open the window from within that
        // call, and it would then wait for someone to close it.
        window = FhTest::onNextModal([&](QWidget *shown) {
            if (auto *edit = shown->findChild<QLineEdit *>()) {
                sharedUrl = edit->text();
                readOnly = edit->isReadOnly();
            }
            FhTest::saveScreenshot(shown, QStringLiteral("fhcloudbrowser-share"));
            if (auto *dialog = qobject_cast<QDialog *>(shown))
                dialog->reject();
        });
        for (QAction *a : menu->actions())
            if (a->text() == "Share") {
                // Return triggers the active action, so the action has to be made active first.
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
            }
    });
    rightClick(*d, rowOf(*d, "p1"));
    QTRY_VERIFY_WITH_TIMEOUT(window.fired(), 5000);
    QCOMPARE(sharedUrl, m_standin.baseUrl() + "/pub/p1/");
    QVERIFY(readOnly);

    // Shift+Refresh drops the cached thumbnails.
    QPixmap marker(4, 4);
    marker.fill(Qt::red);
    // QPixmapCache is shared by the whole application, so a pixmap put in here tells whether it
    // was cleared: a plain refresh must keep it and one with Shift must drop it.
    QPixmapCache::insert(QStringLiteral("marker"), marker);
    QPixmap found;
    QTest::mouseClick(d->refreshButton, Qt::LeftButton);
    QVERIFY(QPixmapCache::find(QStringLiteral("marker"), &found));
    QTest::mouseClick(d->refreshButton, Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(!QPixmapCache::find(QStringLiteral("marker"), &found));
    QVERIFY(waitRows(*d, 3));
}

void tst_DlgFhcloudBrowser::authenticationErrorOffersGrantAccess()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    // Replaces the good answer of init after the first list has been shown, so it is the refresh
    // that fails.
    m_standin.route("GET /cloud/api/account/acc1/projects", Answer::error(401, "expired"));
    // The user clicks the box's one button.
    m_asked.clear();
    m_answer = FhAsker::Yes;
    // Counts the cloud error boxes by title, so other recorded requests do not disturb the result.
    auto errorBoxes = [this] {
        QList<FhAsker::Request> boxes;
        for (const FhAsker::Request &r : std::as_const(m_asked))
            if (r.title == QLatin1String("Fernhollow Cloud Error"))
                boxes << r;
        return boxes;
    };
    QTest::mouseClick(d->refreshButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(errorBoxes().size(), 1, 10000);
    const FhAsker::Request box = errorBoxes().first();
    QCOMPARE(box.buttons, FhAsker::Buttons(FhAsker::Yes));
    QCOMPARE(FhAsker::buttonText(box, FhAsker::Yes), QStringLiteral("Grant Access"));
    // The handler's Yes stands for a click on Grant Access, which must open a page below the maker
    // address.
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 2000);
    QVERIFY(m_links->opened.first().toString().startsWith(m_standin.baseUrl() + "/maker/"));
    // The failed list empties the table.
    QVERIFY(waitRows(*d, 0));
}

// Requests that fail the same way while the first one's box is open (the
// lists of one refresh, say) add no box; another failure has its own.
void tst_DlgFhcloudBrowser::sameFailureWhileItsBoxIsOpenIsOneBox()
{
    loadTour();
    signIn();
    auto d = open();
    QVERIFY(waitRows(*d, 3));
    m_asked.clear();
    int nested = 0;
    FhAsker::setHandler([this, &nested](const FhAsker::Request &r) {
        m_asked.append(r);
        // While the box is up, the other requests fail too.
        if (nested++ == 0) {
            emit m_auth->requestError(QNetworkReply::AuthenticationRequiredError, QStringLiteral("jwt expired"), QString());
            emit m_auth->requestError(QNetworkReply::AuthenticationRequiredError, QStringLiteral("jwt expired"), QString());
            emit m_auth->requestError(QNetworkReply::InternalServerError, QStringLiteral("File index unavailable."),
                                      QString());
        }
        return FhAsker::Ok;
    });
    // The handler runs within this emit. The first box records "jwt expired", the two repeats sent
    // from it add nothing, and the server error opens a second box, so two texts are recorded in
    // that order.
    emit m_auth->requestError(QNetworkReply::AuthenticationRequiredError, QStringLiteral("jwt expired"), QString());
    QStringList texts;
    for (const FhAsker::Request &r : std::as_const(m_asked))
        texts << r.text;
    QCOMPARE(texts, (QStringList{"jwt expired", "File index unavailable."}));
    // Once closed, the next failure of that kind has its box again.
    m_asked.clear();
    // The counter is past zero by now, so this box sends no further errors and exactly one request
    // is expected.
    emit m_auth->requestError(QNetworkReply::AuthenticationRequiredError, QStringLiteral("jwt expired"), QString());
    QCOMPARE(m_asked.size(), 1);
}

QTEST_MAIN(tst_DlgFhcloudBrowser)
#include "tst_dlgfhcloudbrowser.moc"
