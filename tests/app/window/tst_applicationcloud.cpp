// The application object's cloud sign-in set-up and the exchange of the
// maker account's token for the cloud's, and the Output dock's cloud button
// as the window start-up wires it, against a stand-in cloud on 127.0.0.1
// and the credential store kept in memory.

#include "cloudstandin.h"
#include "dockwidgetoutput.h"
#include "fhasker.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudpublish.h"
#include "fhenumtables.h"
#include "fhnodeimagebackend.h"
#include "fhpanoprojectcontroller.h"
#include "fhpublishdialog.h"
#include "fhwebserverdialog.h"
#include "fhwindowseams.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"
#include "fhcloudtokenstore.h"
#include "fhcredentialstore.h"
#include "halvoraapplication.h"

#include <QImage>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

using namespace CloudTest;

namespace {

// The four values differ so that a comparison shows which token was kept, not merely that there is
// one.
const QString makerRefresh = QStringLiteral("MAKERREFRESH-1a2b3c");
const QString oldCloudRefresh = QStringLiteral("OLDCLOUDREFRESH-4d5e6f");
const QString newCloudRefresh = QStringLiteral("NEWCLOUDREFRESH-778899");
const QString newCloudAccess = QStringLiteral("NEWCLOUDACCESS-aabbcc");

} // namespace

class TestApplicationCloud : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setupTwiceMakesObjectsOnce();
    void signInFollowsRestartedServer();
    void exchange_data();
    void exchange();
    void cloudButtonStartsAPublishingRun();

private:
    // Lives through all cases, so those that add routes call clear() first.
    Standin m_standin;
};

void TestApplicationCloud::initTestCase()
{
    // The backend is chosen before the first token is written; otherwise the test could reach the
    // user's real credential store.
    FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
    QVERIFY(m_standin.start());
    pointSettingsAt(m_standin.baseUrl());
}

void TestApplicationCloud::setupTwiceMakesObjectsOnce()
{
    HalvoraApplication *application = HalvoraApplication::instance();
    // Fails if anything has set up the cloud client before, as the move of the old token below is
    // tested on the first set-up.
    QVERIFY(!HalvoraApplication::cloudAuth());
    // A token an earlier version kept in the settings.
    {
        // A throwaway client turns the token into its scrambled form, and the block ends its life
        // before the real one is made. Throughout these cases false selects the maker account's
        // token and true the cloud's.
        FhcloudAuth scrambler(nullptr);
        scrambler.setRefreshToken(makerRefresh, false);
        QSettings().setValue(FhSettingKeys::fhcloud::refresh_token.name,
                             scrambler.scrambledRefreshToken(false));
    }
    application->setupFhcloudApi();
    FhcloudAuth *auth = HalvoraApplication::cloudAuth().data();
    QVERIFY(auth);
    QVERIFY(HalvoraApplication::cloudApi());
    FhcloudTokenStore *store = application->cloudTokenStore();
    QVERIFY(store);
    // The set-up has to read the scrambled setting back into plain form, give it to the client and
    // also place it in the credential store.
    QCOMPARE(auth->refreshToken(false), makerRefresh);
    QCOMPARE(FhCredentialStore().readEntry(QStringLiteral("fhcloud/refresh_token")), makerRefresh);

    application->setupFhcloudApi();
    QCOMPARE(HalvoraApplication::cloudAuth().data(), auth);
    QCOMPARE(application->cloudTokenStore(), store);
    // Comparing pointers would miss a second store that was created and then left unused; counting
    // the application's children finds it.
    QCOMPARE(application->findChildren<FhcloudTokenStore *>().size(), 1);
}

void TestApplicationCloud::signInFollowsRestartedServer()
{
    // "Restart Server" puts a new server in the window: the browser
    // sign-in's redirect and its loopback route go with it.
    HalvoraApplication::instance()->setupFhcloudApi();
    FhcloudAuth *auth = HalvoraApplication::cloudAuth().data();
    auto *window = qobject_cast<FhWebServerDialog *>(HalvoraApplication::webServerWindow().data());
    QVERIFY(auth && window && window->server());
    // The pointer turns null when the old server is destroyed, which is how the test knows that it
    // is really gone and not just replaced.
    QPointer<FhHttpServer> first = window->server();
    QCOMPARE(auth->redirectUri(), QStringLiteral("http://127.0.0.1:%1/fhoa").arg(first->serverPort()));
    window->restartWebserver();
    // The old server may be deleted later from the event loop, so this waits rather than checking
    // once.
    QTRY_VERIFY(first.isNull());
    const quint16 port = window->serverPort();
    QVERIFY(port != 0);
    QCOMPARE(auth->currentServer(), window->server());
    QCOMPARE(auth->redirectUri(), QStringLiteral("http://127.0.0.1:%1/fhoa").arg(port));
    QNetworkAccessManager network;
    // The request shows that the new server has the route, beyond the address being right. The
    // reply is declared after the manager and so destroyed before it; as the manager's child it
    // would otherwise be deleted twice.
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/fhoa?error=denied").arg(port)))));
    // The server answering is in this same process, so the test must keep the event loop turning;
    // a blocking wait could stall both ends.
    QTRY_VERIFY(reply->isFinished());
    QVERIFY(reply->readAll().contains("Error: denied"));
}

void TestApplicationCloud::exchange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    const QByteArray full = QJsonDocument(QJsonObject{{"token", newCloudAccess}, {"refreshToken", newCloudRefresh}}).toJson();
    // The awkward answer: status 200 and a valid refresh token, but no access token. Storing the
    // half that did arrive would lose the old sign-in without giving a new one.
    const QByteArray refreshOnly = QJsonDocument(QJsonObject{{"refreshToken", newCloudRefresh}}).toJson();
    QTest::newRow("both-tokens-sign-in") << 200 << full << true;
    QTest::newRow("refresh-without-access-fails-and-changes-nothing") << 200 << refreshOnly << false;
    QTest::newRow("empty-object-fails") << 200 << QByteArray("{}") << false;
    QTest::newRow("no-json-fails") << 200 << QByteArray("<html>") << false;
    QTest::newRow("refused-fails") << 401 << QByteArray("{\"error\":\"expired\"}") << false;
}

void TestApplicationCloud::exchange()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    HalvoraApplication *application = HalvoraApplication::instance();
    application->setupFhcloudApi();
    FhcloudAuth *auth = HalvoraApplication::cloudAuth().data();
    // Puts each row in the same state: signed in to the maker account, no cloud access token, and
    // the old cloud refresh token both in the client and in the store.
    auth->setAccessToken(QStringLiteral("MAKERACCESS-0f0f0f"), false);
    // The first row succeeds and leaves an access token behind, which would make the failing rows
    // after it look signed in.
    auth->setAccessToken(QString(), true);
    auth->setRefreshToken(oldCloudRefresh, true);
    FhCredentialStore().writeEntry(QStringLiteral("fhcloud/refresh_token_fhcloud"), oldCloudRefresh);
    QSignalSpy authenticated(auth, &FhcloudAuth::fhcloudAuthenticated);

    m_standin.clear();
    m_standin.route("POST /cloud/api/auth/fernhollow", Answer::json(status, body));
    FhAsyncProgressSPtr handle = application->signInCloudWithMakerAccount();
    // The handle exists only after the call returns, so the spy cannot attach sooner. A count of
    // one therefore also shows that the exchange finishes later, not inside the call.
    QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
    QVERIFY(waitFor(handle));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), success);
    QCOMPARE(authenticated.count(), success ? 1 : 0);
    // Client and store must agree after either outcome. With both tokens in the answer they hold
    // NEWCLOUDREFRESH-778899; with the refresh token alone, or with status 401, they still hold
    // OLDCLOUDREFRESH-4d5e6f and there is no access token.
    const QString expectedRefresh = success ? newCloudRefresh : oldCloudRefresh;
    QCOMPARE(auth->refreshToken(true), expectedRefresh);
    QCOMPARE(auth->hasAccessToken(true), success);
    QCOMPARE(FhCredentialStore().readEntry(QStringLiteral("fhcloud/refresh_token_fhcloud")), expectedRefresh);
}

void TestApplicationCloud::cloudButtonStartsAPublishingRun()
{
    HalvoraApplication *application = HalvoraApplication::instance();
    initEnumTables();
    FhNodeImageBackend::install();
    // What the window start-up installs, the cloud button's run starter among it.
    installWindowSeams(application);
    application->setupFhcloudApi();
    FhcloudAuth *auth = HalvoraApplication::cloudAuth().data();
    FhcloudApi *api = HalvoraApplication::cloudApi().data();
    QVERIFY(auth && api);
    // Setting the cloud's access token directly stands in for a finished sign-in.
    auth->setAccessToken(QStringLiteral("CLOUDACCESS-5e5e5e"), true);
    FhcloudAccountSPtr account(new FhcloudAccount);
    account->id = QStringLiteral("acc1");
    account->accountLabel = QStringLiteral("Studio");
    account->storageLimit = 1000000;
    api->accounts = {account};
    api->setCurrentAccount(account);
    m_standin.clear();
    m_standin.route("GET /cloud/api/user/me", Answer::json(200, R"({"username":"ann"})"));
    m_standin.route("GET /cloud/api/account/acc1/limits",
                    Answer::json(200, R"({"storage":{"usage":10,"limit":1000000},"projects":{"usage":1,"limit":5}})"));
    // The account has no projects yet, which fits the first upload that the run asks about below.
    m_standin.route("GET /cloud/api/account/acc1/projects", Answer::json(200, "[]"));

    // A saved tiny tour with one web output.
    QTemporaryDir dir;
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(dir.filePath(QStringLiteral("pano.png"))));
    QFile file(dir.filePath(QStringLiteral("tour.hlvr")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Both file names are relative to the project, so the image is found beside it and the output
    // lands in web/ of the temporary folder.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
               "<panorama><id>node1</id><input><type>equirectangular</type><filename>pano.png</filename></input>"
               "<viewingparameter/><output><htmlcss><filename>web/pano.xml</filename>"
               "<html><enabled>0</enabled></html></htmlcss></output></panorama></halvoraconfig>\n");
    // Closing writes out the buffered text; the controller opens the file by name and could
    // otherwise find it incomplete.
    file.close();
    auto controller = QSharedPointer<FhPanoProjectController>::create();
    QCOMPARE(controller->project()->open(file.fileName(), {}, QString()), 0);
    QMainWindow window;
    auto *dock = new DockWidgetOutput(controller, &window);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Signed in already, so no sign-in window may come up; one that does is closed and fails the case.
    // The build's progress window may come up first on a busy machine: it is
    // no sign-in window, so the watch goes on past it.
    QString unexpected;
    std::optional<FhTest::ModalWatcher> signIn;
    // A std::function with a name, because the callback has to arm the same watch again from
    // inside itself.
    std::function<void()> watchSignIn = [&] {
        signIn = FhTest::onNextModal(
            [&](QWidget *modal) {
                if (modal->inherits("FhProgressDialog")) {
                    // Arming again waits for the next turn of the event loop. Done directly, the
                    // assignment to signIn would replace the watcher while its own callback is
                    // still running.
                    QTimer::singleShot(0, &window, watchSignIn);
                    return;
                }
                // The class name is kept as text, since the window may be gone when it is
                // compared. Rejecting the dialog ends its modal loop, so the case fails instead of
                // hanging.
                unexpected = QString::fromLatin1(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            },
            15000);
    };
    // Armed before the click, because the click may enter a modal loop and not return until that
    // closes.
    watchSignIn();
    QTest::mouseClick(dock->uploadButton(), Qt::LeftButton);
    // Checked without waiting: the output has to be built by the time the click returns.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("web/pano.xml"))));
    // The run can delete itself at any turn of the event loop, hence the guarded pointer and the
    // test for null at the start of the wait below.
    QPointer<FhcloudPublish> run = FhcloudPublish::lastRun();
    QVERIFY(run);
    QCOMPARE(run->outputItem(), controller->project()->masterNode()->config()->output()->items().first());
    // The run signs in with the application's cloud client and asks to confirm the first upload.
    QVERIFY(QTest::qWaitFor([&] { return run && run->publishDialog() && run->publishDialog()->isVisible(); }, 10000));
    const QList<Request> me = m_standin.requestsTo(QStringLiteral("/cloud/api/user/me"));
    QCOMPARE(me.size(), 1);
    // The token set above must be the one sent, which ties the run to the application's own client
    // rather than a new one.
    QVERIFY(me.first().header("authorization").contains("CLOUDACCESS-5e5e5e"));
    signIn->stop();
    QCOMPARE(unexpected, QString());
    run->publishDialog()->close();
    // Closing the unanswered question has to end the run, and the pointer turning null shows that
    // it deleted itself.
    QVERIFY(QTest::qWaitFor([&] { return !run; }, 10000));
}

int main(int argc, char **argv)
{
    // Made first, so it is removed last, after the application and the test object are gone. The
    // variables are set before the application is constructed, so that its start-up already finds
    // the private folders.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("TMPDIR", home.path().toUtf8());
    // Installed before the application exists, so a question asked during its construction is
    // answered too and waits for nobody.
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    HalvoraApplication app(argc, argv);
    TestApplicationCloud test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationcloud.moc"
