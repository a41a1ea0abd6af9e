// The cloud REST operations and records against a stand-in cloud API on
// 127.0.0.1: list merges, user record, limits, project routes, uploads with
// a cut connection and a cancel, previews, sign-out, and one run over TLS.

#include "cloudstandin.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"

#include <QtTest>

using namespace CloudTest;

namespace {
// The three token texts are distinct and appear in no other test data, so cleanup() can search the
// log for them and tell a leaked token from ordinary output.
const QString kCloudAccess = QStringLiteral("CLOUDACCESS-9a8b7c");
const QString kCloudRefresh = QStringLiteral("CLOUDREFRESH-9a8b7c");
const QString kMakerRefresh = QStringLiteral("MAKERREFRESH-1d2e3f");

// Builds an account list answer in the order given. The label is derived from the name, so the
// pair a, A gives the label "A L".
QByteArray accountsJson(const QList<QPair<QString, QString>> &idsAndNames)
{
    QJsonArray array;
    for (const auto &pair : idsAndNames)
        array.append(QJsonObject{{"_id", pair.first}, {"accountName", pair.second}, {"accountLabel", pair.second + " L"}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Keeps the list order, because the merge tests compare the position of accounts as well as their
// presence.
QStringList idsOf(const QList<FhcloudAccountSPtr> &accounts)
{
    QStringList ids;
    for (const auto &a : accounts)
        ids << a->id;
    return ids;
}

// Makes a project from the new-project template without saving it. An empty fileName or cloudId
// leaves that part unset, which is how tests get an unsaved project or one not yet in the cloud.
// Returns null when the template can't be opened, so a test that depends on the project should
// check it.
HlvPanoramaProjectSPtr newProject(const QString &title, const QString &fileName, const QString &cloudId)
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    // open() reports success as 0, so anything else is a failure.
    if (project->open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*")) != 0)
        return HlvPanoramaProjectSPtr();
    project->masterNode()->config()->userdata()->setTitle(title);
    if (!fileName.isEmpty())
        project->setFileName(fileName);
    if (!cloudId.isEmpty())
        project->setFhcloudId(cloudId, QStringLiteral("acc1"));
    return project;
}
} // namespace

class tst_FhcloudApi : public QObject, public CloudCase
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startCase(QStringLiteral("tst_fhcloudapi"))); }

    void cleanupTestCase() { m_log.reset(); } // while the runner's handler still exists

    void init()
    {
        // Drops routes and recorded requests of the previous test, so counts such as
        // requests.size() start from zero.
        m_standin.clear();
        m_auth.reset(new FhcloudAuth(nullptr));
        m_api.reset(new FhcloudApi);
        // The two objects are joined by a raw pointer; m_api remains the owner. Without this link
        // the API has no sign-in object and its requests return null, as the first test shows.
        m_auth->setCloudApi(m_api.data());
        // The second argument selects the cloud token; false selects the maker token, as logout()
        // does for its refresh token.
        m_auth->setAccessToken(kCloudAccess, true);
        // Emptied last, so that the log checks see only lines written by the test itself.
        m_log->clear();
    }

    void cleanup()
    {
        // Runs after every test and row: whatever operation was exercised, successful or failed,
        // no log line may contain one of the tokens. New tests should use the same constants, or
        // this check won't cover them.
        for (const QString &line : m_log->lines()) {
            QVERIFY2(!line.contains(kCloudAccess) && !line.contains(kCloudRefresh) && !line.contains(kMakerRefresh),
                     qPrintable(line));
        }
        m_api.reset();
        m_auth.reset();
    }

    // A request that can't be made returns a null handle instead of one that fails later, so
    // callers have to test the handle before connecting to it. This covers a missing sign-in
    // object, a missing current account and a null account argument.
    void withoutSignInObjectNothingIsSent()
    {
        FhcloudApi lonely;
        QVERIFY(!lonely.requestAccountList());
        QVERIFY(!lonely.requestUserInfo());
        QVERIFY(!lonely.deleteProject("p1"));
        QVERIFY(!m_api->requestProjectList()); // no current account
        QVERIFY(!m_api->requestAccountLimits(FhcloudAccountSPtr()));
        QVERIFY(!m_api->updateSubscription(FhcloudAccountSPtr()));
        QVERIFY(!m_api->addProject(FhcloudAccountSPtr(), newProject("T", QString(), QString()), QString()));
        // Requests go out through the event loop, so it has to run for a moment before an empty
        // request list proves anything.
        QTest::qWait(50);
        QVERIFY(m_standin.requests.isEmpty());
    }

    // Every row starts from the accounts b, c. The column updates is the number of accountsUpdated
    // signals expected for the second answer alone.
    void accountListMerge_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("updates");
        // Shows the order rule: b was known and keeps its place, c is missing and goes, a is new
        // and is appended. The result is b, a although the answer says a, b.
        QTest::newRow("a-b-after-b-c-gives-b-a") << 200 << accountsJson({{"a", "A"}, {"b", "B2"}})
                                                 << QStringList{"b", "a"} << 1;
        QTest::newRow("empty-array-removes-all") << 200 << QByteArray("[]") << QStringList{} << 1;
        // A body of the wrong type with status 200 is ignored and gives no signal, unlike an error
        // status, which empties the list and does signal.
        QTest::newRow("object-body-changes-nothing") << 200 << QByteArray("{\"_id\":\"a\"}") << QStringList{"b", "c"} << 0;
        // For a repeated id the last entry wins: the single record ends with the name B2, not
        // "first".
        QTest::newRow("same-id-twice-one-record") << 200 << accountsJson({{"b", "first"}, {"b", "B2"}})
                                                  << QStringList{"b"} << 1;
        QTest::newRow("non-objects-skipped") << 200 << QByteArray("[1,\"x\",{\"_id\":\"b\",\"accountName\":\"B2\"}]")
                                             << QStringList{"b"} << 1;
        QTest::newRow("failed-list-empties") << 500 << QByteArray("{\"error\":\"down\"}") << QStringList{} << 1;
    }

    // Loads b, c, makes c current, then sends the row's answer as a second list and checks order,
    // record identity, signal count and current account.
    void accountListMerge()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        QFETCH(int, updates);
        m_standin.route("GET /cloud/api/account/list", Answer::json(200, accountsJson({{"b", "B"}, {"c", "C"}})));
        QVERIFY(waitFor(m_api->requestAccountList()));
        // Holding the shared pointers keeps both records alive after the list drops them, so the
        // later comparisons are about the same objects.
        const FhcloudAccountSPtr b = m_api->accounts.first();
        const FhcloudAccountSPtr c = m_api->accounts.last();
        m_api->setCurrentAccount(c);
        // Created after the first load, so the signal of that load is not counted.
        QSignalSpy updated(m_api.data(), &FhcloudApi::accountsUpdated);
        m_standin.route("GET /cloud/api/account/list", Answer::json(status, answer));
        FhAsyncProgressSPtr handle = m_api->requestAccountList();
        QStringList seenByCaller;
        // Connected after requestAccountList() returned, hence after the API's own handler. Qt
        // calls slots in connection order, so the caller must already find the merged list here.
        connect(handle.data(), &FhAsyncProgress::finished, this, [&] { seenByCaller = idsOf(m_api->accounts); });
        QVERIFY(waitFor(handle));
        QCOMPARE(idsOf(m_api->accounts), expected);
        QCOMPARE(seenByCaller, expected); // the merge runs before later listeners
        QCOMPARE(updated.count(), updates);
        if (expected.contains("b")) {
            // Compares pointers, not contents: code that holds an account keeps seeing current
            // values after a reload.
            QCOMPARE(m_api->accountById("b"), b); // updated in place
            // Only the row with the object body leaves b with its old name; the other rows that
            // keep b rename it.
            QCOMPARE(b->accountName, status == 200 && updates ? QStringLiteral("B2") : QStringLiteral("B"));
        }
        QCOMPARE(m_api->currentAccount, c); // a removed current account stays current
    }

    void accountRecordReadsLimits()
    {
        // The storage value 5000000000 is above the 32-bit range, so it would come out wrong if it
        // passed through an int. The time carries milliseconds and a Z, and must be read as UTC.
        const QByteArray answer = "[{\"_id\":\"a\",\"accountName\":\"n\",\"accountLabel\":\"l\",\"folder\":\"f\", \"created\":\"2024-05-06T07:08:09.123Z\",\"limits\":{\"storage\":5000000000,\"projectLimit\":7,\"activePlans\":2,\"totalPlans\":3}}]";
        m_standin.route("GET /cloud/api/account/list", Answer::json(200, answer));
        QVERIFY(waitFor(m_api->requestAccountList()));
        const FhcloudAccountSPtr a = m_api->accounts.value(0);
        // value(0) gives a null pointer for an empty list, so this check stops the test before the
        // record is used.
        QVERIFY(a);
        QCOMPARE(a->storageLimit, Q_INT64_C(5000000000));
        QCOMPARE(a->projectLimit, 7);
        QCOMPARE(a->activePlans, 2);
        QCOMPARE(a->totalPlans, 3);
        QCOMPARE(a->folder, QStringLiteral("f"));
        QCOMPARE(a->created, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::UTC));
    }

    // Every row starts from the projects p1 and p2. The rules match those for accounts, except
    // that the expected ids are in ascending order whatever order the answer has.
    void projectListMerge_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("updates");
        QTest::newRow("kept-updated-new-added-missing-dropped")
            << 200 << QByteArray("[{\"_id\":\"p3\",\"name\":\"three\"},{\"_id\":\"p1\",\"name\":\"one again\"}]")
            << QStringList{"p1", "p3"} << 1;
        QTest::newRow("object-body-changes-nothing") << 200 << QByteArray("{}") << QStringList{"p1", "p2"} << 0;
        QTest::newRow("failed-list-empties") << 401 << QByteArray("{\"error\":\"expired\"}") << QStringList{} << 1;
    }

    void projectListMerge()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        QFETCH(int, updates);
        FhcloudAccountSPtr account(new FhcloudAccount);
        account->id = "acc1";
        // The project list is requested for the current account, whose id goes into the path.
        m_api->setCurrentAccount(account);
        // The first answer names p2 before p1 and gives p1 a size beyond 32 bits, statistics and a
        // custom array. The second answer in the first row leaves these out, which shows what a
        // reload does to them.
        m_standin.route("GET /cloud/api/account/acc1/projects",
                        Answer::json(200, "[{\"_id\":\"p2\",\"name\":\"two\"},{\"_id\":\"p1\",\"name\":\"one\", \"publicUrl\":\"http://127.0.0.1:1/t/\",\"size\":12345678901,\"fileCount\":4, \"stats\":{\"total\":{\"launchCnt\":1234,\"requestCnt\":5,\"transferBytes\":2000000}, \"lastMonth\":{\"launchCnt\":12,\"requestCnt\":3,\"transferBytes\":1500}}, \"custom\":[1,2]}]"));
        QVERIFY(waitFor(m_api->requestProjectList()));
        const FhcloudProjectSPtr p1 = m_api->projects.value("p1");
        QVERIFY(p1);
        QCOMPARE(p1->size, Q_INT64_C(12345678901));
        QCOMPARE(p1->totalLaunches, Q_INT64_C(1234));
        QCOMPARE(p1->lastMonthTransfer, Q_INT64_C(1500));
        QCOMPARE(p1->custom.size(), 2);
        // The preview address is publicUrl with preview.jpg appended directly, so it relies on the
        // slash at the end of publicUrl.
        QCOMPARE(p1->previewUrl(), QStringLiteral("http://127.0.0.1:1/t/preview.jpg"));
        QVERIFY(p1->statsToolTip().startsWith(QStringLiteral("Last Month:<br>12 Views, ")));
        QSignalSpy updated(m_api.data(), &FhcloudApi::projectsUpdated);
        m_standin.route("GET /cloud/api/account/acc1/projects", Answer::json(status, answer));
        QVERIFY(waitFor(m_api->requestProjectList()));
        QCOMPARE(QStringList(m_api->projects.keys()), expected);
        QCOMPARE(updated.count(), updates);
        if (expected.contains("p1") && updates) {
            QCOMPARE(m_api->projects.value("p1"), p1);
            QCOMPARE(p1->name, QStringLiteral("one again"));
            // A reload replaces the whole record content and doesn't merge member by member: the
            // size falls from 12345678901 to 0 because the second answer has none.
            QCOMPARE(p1->size, Q_INT64_C(0)); // members missing from the answer read 0
        }
    }

    void loadUserInfo_data()
    {
        QTest::addColumn<bool>("currentSet");
        QTest::newRow("no-current-default-becomes-current") << false;
        QTest::newRow("current-kept") << true;
    }

    // The user record names account b as the default. It becomes the current account only if none
    // was set; with a already current, only defaultAccount changes.
    void loadUserInfo()
    {
        QFETCH(bool, currentSet);
        m_standin.route("GET /cloud/api/account/list", Answer::json(200, accountsJson({{"a", "A"}, {"b", "B"}})));
        // The accounts have to be loaded first, since the record carries just an id and the result
        // is expected to be the very object in the accounts list.
        QVERIFY(waitFor(m_api->requestAccountList()));
        if (currentSet)
            m_api->setCurrentAccount(m_api->accounts.first());
        QSignalSpy changed(m_api.data(), &FhcloudApi::currentAccountChanged);
        m_api->userName = "old";
        m_standin.route("GET /cloud/api/user/me", Answer::json(200, "{\"username\":\"ann\",\"defaultAccount\":\"b\"}"));
        QVERIFY(waitFor(m_api->loadUserInfo()));
        QCOMPARE(m_api->userName, QStringLiteral("ann"));
        QCOMPARE(m_api->defaultAccount, m_api->accounts.at(1));
        QCOMPARE(m_api->currentAccount, m_api->accounts.at(currentSet ? 0 : 1));
        // Taking over the default as current account gives no currentAccountChanged, so code that
        // waits for that signal won't learn of it from loadUserInfo().
        QCOMPARE(changed.count(), 0);
        // A failed reload clears the user name instead of leaving the one from before.
        m_standin.route("GET /cloud/api/user/me", Answer::error(401, "not signed in"));
        QVERIFY(waitFor(m_api->loadUserInfo()));
        QVERIFY(m_api->userName.isEmpty());
    }

    void accountLimits_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<qint64>>("values"); // storage usage, limit, projects, project limit, users, user limit
        QTest::addColumn<bool>("emitted");
        QTest::newRow("all-parts") << 200
                                   << QByteArray("{\"storage\":{\"usage\":6000000000,\"limit\":9000000000}, \"projects\":{\"usage\":3,\"limit\":10},\"user\":{\"usage\":1,\"limit\":5}}")
                                   << QList<qint64>{6000000000, 9000000000, 3, 10, 1, 5} << true;
        // A part missing from a valid answer sets its two values to 0; it doesn't keep the old
        // ones. Only a failed or non-object answer leaves all six untouched.
        QTest::newRow("without-projects-and-user-read-0")
            << 200 << QByteArray("{\"storage\":{\"usage\":10,\"limit\":20}}") << QList<qint64>{10, 20, 0, 0, 0, 0} << true;
        QTest::newRow("failure-changes-nothing") << 500 << QByteArray("{}") << QList<qint64>{1, 2, 3, 4, 5, 6} << false;
        QTest::newRow("array-changes-nothing") << 200 << QByteArray("[]") << QList<qint64>{1, 2, 3, 4, 5, 6} << false;
    }

    void accountLimits()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QList<qint64>, values);
        QFETCH(bool, emitted);
        FhcloudAccountSPtr account(new FhcloudAccount);
        // The space checks that an id survives being put into a URL: the route below is registered
        // with the plain space.
        account->id = "acc 1";
        // Six different starting values, so that the comparison shows both an unwanted change and
        // two values swapped.
        account->storageUsage = 1;
        account->storageLimit = 2;
        account->projectCount = 3;
        account->projectLimit = 4;
        account->userUsage = 5;
        account->userLimit = 6;
        QStringList order;
        connect(account.data(), &FhcloudAccount::accountLimitsUpdated, this, [&] { order << "account"; });
        connect(m_api.data(), &FhcloudApi::accountLimitUpdated, this,
                [&](FhcloudAccountSPtr a) { order << (a == account ? "api" : "api-other"); });
        m_standin.route("GET /cloud/api/account/acc 1/limits", Answer::json(status, answer));
        QVERIFY(waitFor(m_api->requestAccountLimits(account)));
        // The extra parentheses are needed because the preprocessor would take the commas inside
        // the braces as separate macro arguments.
        QCOMPARE((QList<qint64>{account->storageUsage, account->storageLimit, account->projectCount,
                                account->projectLimit, account->userUsage, account->userLimit}),
                 values);
        // The account's own signal comes before the API's, and the API passes on the same account
        // object.
        QCOMPARE(order, emitted ? (QStringList{"account", "api"}) : QStringList());
    }

    void projectJson_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("json");
        // The expected text can be compared byte for byte because QJsonObject keeps its keys
        // sorted, here name, projectType, published.
        QTest::newRow("title-is-the-name") << "Old Mill" << "/tmp/x/mill.hlvr"
                                           << QByteArray("{\"name\":\"Old Mill\",\"projectType\":\"halvora\",\"published\":1}");
        // The name ends at the first dot: "My tour.v2.hlvr" gives "My tour", not "My tour.v2".
        QTest::newRow("no-title-file-base-name-to-first-dot")
            << "" << "/tmp/x/My tour.v2.hlvr" << QByteArray("{\"name\":\"My tour\",\"projectType\":\"halvora\",\"published\":1}");
        QTest::newRow("unsaved-untitled-new") << "" << ""
                                              << QByteArray("{\"name\":\"<new>\",\"projectType\":\"halvora\",\"published\":1}");
    }

    void projectJson()
    {
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, json);
        HlvPanoramaProjectSPtr project = newProject(title, fileName, QString());
        QVERIFY(project);
        QCOMPARE(QJsonDocument(FhcloudApi::projectJson(project)).toJson(QJsonDocument::Compact), json);
    }

    void projectRoutes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("methodAndPath");
        QTest::addColumn<QByteArray>("body");
        // The body is that of projectJson() plus the folder, which comes first only because keys
        // are sorted.
        QTest::newRow("add-with-folder") << "add" << QByteArray("POST /cloud/api/account/acc1/addproject")
                                         << QByteArray("{\"folder\":\"mill\",\"name\":\"Old Mill\",\"projectType\":\"halvora\",\"published\":1}");
        QTest::newRow("update") << "update" << QByteArray("PUT /cloud/api/project/p9/update")
                                << QByteArray("{\"name\":\"Old Mill\",\"projectType\":\"halvora\",\"published\":1}");
        // The three operations without content are expected to send an empty body, not an empty
        // JSON object.
        QTest::newRow("invalidate") << "invalidate" << QByteArray("POST /cloud/api/project/p9/invalidate") << QByteArray();
        QTest::newRow("stats") << "stats" << QByteArray("POST /cloud/api/project/p9/update_stats") << QByteArray();
        QTest::newRow("delete") << "delete" << QByteArray("DELETE /cloud/api/project/p9/delete") << QByteArray();
        QTest::newRow("fileinfo") << "fileinfo" << QByteArray("POST /cloud/api/project/p9/fileinfo")
                                  << QByteArray("{\"files\":[\"index.html\",\"tiles/a b.jpg\"]}");
    }

    // One body for all operations: picks the call by name, then checks that exactly one request
    // went to the expected method and path with the right body and cloud token.
    void projectRoutes()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, methodAndPath);
        QFETCH(QByteArray, body);
        HlvPanoramaProjectSPtr project = newProject("Old Mill", QString(), "p9");
        FhcloudAccountSPtr account(new FhcloudAccount);
        account->id = "acc1";
        // Also a whole answer of the file query, which must carry "result".
        m_standin.route(methodAndPath, Answer::json(200, "{\"_id\":\"p9\",\"result\":[]}"));
        FhAsyncProgressSPtr handle;
        if (operation == "add")
            handle = m_api->addProject(account, project, "mill");
        else if (operation == "update")
            handle = m_api->updateProject(project);
        else if (operation == "invalidate")
            handle = m_api->invalidateProject(project);
        else if (operation == "stats")
            handle = m_api->updateProjectStats(project);
        else if (operation == "delete")
            handle = m_api->deleteProject("p9");
        else
            handle = m_api->requestFileInfo("p9", {"index.html", "tiles/a b.jpg"});
        QVERIFY(waitFor(handle));
        QVERIFY2(handle->httpStatus == 200, qPrintable(QString::number(handle->httpStatus)));
        QCOMPARE(m_standin.requests.size(), 1);
        QCOMPARE(m_standin.requests.first().body, body);
        QCOMPARE(m_standin.requests.first().header("authorization"), "Bearer " + kCloudAccess.toUtf8());
        QCOMPARE(handle->resultJson().object().value("_id").toString(), QStringLiteral("p9"));
    }

    // A 409 on adding a project is for the caller to resolve, for instance by offering another
    // folder, so it must not also be announced through requestError.
    void addProjectTakenFolderIsTheCallers()
    {
        FhcloudAccountSPtr account(new FhcloudAccount);
        account->id = "acc1";
        QSignalSpy errors(m_auth.data(), &FhcloudAuth::requestError);
        m_standin.route("POST /cloud/api/account/acc1/addproject", Answer::error(409, "folder taken"));
        FhAsyncProgressSPtr handle = m_api->addProject(account, newProject("T", QString(), QString()), QString());
        // Can be set after the call returned, because the answer is only handled once the event
        // loop runs. It has to be set before waiting.
        handle->callerHandlesClientErrors = true;
        QVERIFY(waitFor(handle));
        QCOMPARE(handle->httpStatus, 409);
        // The error body stays readable on the handle, so the caller can tell the reason.
        QCOMPARE(handle->dataJson().object().value("error").toString(), QStringLiteral("folder taken"));
        QCOMPARE(errors.count(), 0);
        // An empty folder argument leaves the key out of the body altogether.
        QVERIFY(!m_standin.requests.first().json().contains("folder"));
    }

    // Covers a chain: updateSub leads to the updatesub request for the current account, and its
    // success leads to a limits request, which ends in accountLimitUpdated.
    void subscriptionUpdateReloadsLimits()
    {
        FhcloudAccountSPtr account(new FhcloudAccount);
        account->id = "acc1";
        m_api->setCurrentAccount(account);
        m_standin.route("GET /cloud/api/account/acc1/updatesub", Answer::json(200, "{}"));
        m_standin.route("GET /cloud/api/account/acc1/limits", Answer::json(200, "{\"storage\":{\"usage\":1,\"limit\":99}}"));
        QSignalSpy limits(m_api.data(), &FhcloudApi::accountLimitUpdated);
        emit m_api->updateSub(); // queued, as from a connection thread
        // Nothing may happen inside the emit itself; the work starts when the event loop delivers
        // the queued call.
        QCOMPARE(m_standin.requests.size(), 0);
        QVERIFY(limits.wait(10000));
        QCOMPARE(account->storageLimit, Q_INT64_C(99));
    }

    // The first call changes the current account from null and signals; repeating it with the same
    // object must not, so listeners don't reload for nothing.
    void setCurrentAccountSameEmitsNothing()
    {
        FhcloudAccountSPtr account(new FhcloudAccount);
        QSignalSpy changed(m_api.data(), &FhcloudApi::currentAccountChanged);
        m_api->setCurrentAccount(account);
        m_api->setCurrentAccount(account);
        QCOMPARE(changed.count(), 1);
    }

    void upload_data()
    {
        QTest::addColumn<QString>("remotePath");
        QTest::addColumn<int>("fault"); // 0 none, 1 cut mid-body, 2 server error
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("errorStart");
        // An unescaped # would end the path at "sub dir/a ", so the name only arrives whole if
        // each segment is escaped, while the slash has to stay a separator.
        QTest::newRow("segments-escaped-name-arrives-as-is") << "sub dir/a #1.jpg" << 0 << true << "";
        // The text %20 is part of the file name here. It must arrive as those three characters and
        // not turn into a space, and the question mark must not start a query.
        QTest::newRow("percent-and-question-mark") << "x%20y?.jpg" << 0 << true << "";
        QTest::newRow("connection-cut-mid-body") << "big.bin" << 1 << false << "big.bin could not be sent: ";
        QTest::newRow("server-error-says-file-and-reason") << "big.bin" << 2 << false << "big.bin could not be sent: ";
    }

    void upload()
    {
        QFETCH(QString, remotePath);
        QFETCH(int, fault);
        QFETCH(bool, success);
        QFETCH(QString, errorStart);
        QTemporaryDir dir;
        const QString local = dir.filePath("file.bin");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 307200 bytes plus a 3-byte end mark, 307203 in total. The mark shows a lost tail, which
        // a body of equal bytes would hide.
        const QByteArray content = QByteArray(300 * 1024, 'q') + "end";
        f.write(content);
        f.close();
        HlvPanoramaProjectSPtr project = newProject("T", QString(), "p7");
        const QString path = "/cloud/api/project/p7/upload/" + remotePath;
        Answer answer = Answer::json(200, "{}");
        if (fault == 1) {
            answer.fault = Answer::CutBody;
            // 65536 of the 307203 bytes, so the connection ends well inside the body.
            answer.cutAfterBytes = 64 * 1024;
        } else if (fault == 2) {
            answer = Answer::error(500, "disk full");
        }
        m_standin.route("POST " + path.toUtf8(), answer);
        FhAsyncProgressSPtr handle = m_api->uploadFile(local, remotePath, project);
        QCOMPARE(handle->label(), QStringLiteral("Uploading Image..."));
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(waitFor(handle, 30000));
        // The argument of finished tells success from failure.
        QCOMPARE(finished.first().first().toBool(), success);
        // The network layer sends a request once more when the connection
        // closed before any answer; every try was cut.
        if (fault == 1)
            QCOMPARE(m_standin.cutConnections, m_standin.requests.size());
        else
            QCOMPARE(m_standin.requests.size(), 1);
        const Request r = m_standin.requests.first();
        // Compared with the plain, unescaped path, which proves that escaping and decoding cancel
        // out.
        QCOMPARE(r.path, path);
        QCOMPARE(r.header("authorization"), "Bearer " + kCloudAccess.toUtf8());
        QCOMPARE(r.header("content-type"), QByteArray("application/octet-stream"));
        if (success) {
            QCOMPARE(r.body, content);
            // Progress counts whole KiB, not bytes: 307203 / 1024 is 300 with the 3 extra bytes
            // dropped.
            QCOMPARE(handle->maximum(), 300);
            QVERIFY(handle->error().isEmpty());
        } else {
            QVERIFY2(handle->error().startsWith(errorStart), qPrintable(handle->error()));
            // The text after the colon is the server's own error message. For a cut connection
            // there is none, so only the start is checked.
            if (fault == 2)
                QCOMPARE(handle->error(), QStringLiteral("big.bin could not be sent: disk full"));
            QVERIFY(m_log->contains("Fhcloud error upload:"));
            QVERIFY(m_log->contains("File: " + remotePath));
        }
    }

    // A file that can't be opened still gives a handle, and the failure is reported from the event
    // loop. That leaves the caller time to connect to finished, and no request is sent.
    void uploadOfMissingFileFailsLater()
    {
        FhAsyncProgressSPtr handle = m_api->uploadFile("/nonexistent/zz.jpg", "zz.jpg", newProject("T", QString(), "p7"));
        QVERIFY(!handle->isFinished());
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(handle->error(), QStringLiteral("error opening  file /nonexistent/zz.jpg"));
        QVERIFY(m_standin.requests.isEmpty());
    }

    // Cancelling ends the handle as not successful but with an empty error, so callers can tell it
    // from a failure and show no message.
    void canceledUploadEndsWithoutErrorText()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("large.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8 * 1024 * 1024, 'z'));
        f.close();
        Answer slow = Answer::json(200, "{}");
        // Together with the 8 MiB body, the delay makes sure that no answer can have completed the
        // upload before the cancel takes effect.
        slow.delayMs = 3000;
        m_standin.route("POST /cloud/api/project/p7/upload/large.bin", slow);
        FhAsyncProgressSPtr handle = m_api->uploadFile(f.fileName(), "large.bin", newProject("T", QString(), "p7"));
        // Must not emit finished from within the call: the spy is only attached on the next line
        // and would miss it.
        handle->setCanceled(true);
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(waitFor(handle, 10000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(handle->error().isEmpty());
    }

    void preview_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("downloaded") << 200;
        QTest::newRow("failed-never-again") << 404;
    }

    // Follows one preview through its flags: previewRequested while it is under way, then either
    // previewData or previewFailed. A failure blocks further requests for that project, while a
    // success allows a new one.
    void preview()
    {
        QFETCH(int, status);
        FhcloudAccountSPtr account(new FhcloudAccount);
        account->id = "acc1";
        m_api->setCurrentAccount(account);
        m_standin.route("GET /cloud/api/account/acc1/projects",
                        Answer::json(200, QJsonDocument(QJsonArray{QJsonObject{
                                                            {"_id", "p1"}, {"publicUrl", m_standin.baseUrl() + "/pub/p1/"}}})
                                              .toJson()));
        QVERIFY(waitFor(m_api->requestProjectList()));
        Answer image;
        image.status = status;
        image.contentType = "image/jpeg";
        image.body = "JPEGBYTES";
        // Keeps the first download open while the checks below run, so the second request really
        // meets one in progress.
        image.delayMs = 200;
        m_standin.route("GET /pub/p1/preview.jpg", image);
        FhAsyncProgressSPtr first = m_api->requestPreviewImage("p1");
        QVERIFY(first);
        QVERIFY(m_api->projects.value("p1")->previewRequested);
        QVERIFY(!m_api->requestPreviewImage("p1")); // one at a time
        QVERIFY(!m_api->requestPreviewImage("unknown"));
        QVERIFY(waitFor(first));
        const FhcloudProjectSPtr p = m_api->projects.value("p1");
        QVERIFY(!p->previewRequested);
        QCOMPARE(p->previewFailed, status != 200);
        // The 404 answer carries the same body, so this also shows that the content of a failed
        // answer is not taken as an image.
        QCOMPARE(p->previewData, status == 200 ? QByteArray("JPEGBYTES") : QByteArray());
        const Request r = m_standin.requestsTo("/pub/p1/preview.jpg").value(0);
        // The preview is fetched from the project's public address, and the cloud token must not
        // be sent there.
        QVERIFY(r.header("authorization").isEmpty());
        FhAsyncProgressSPtr again = m_api->requestPreviewImage("p1");
        QCOMPARE(bool(again), status == 200);
        if (again)
            QVERIFY(waitFor(again));
        else
            QVERIFY(m_log->contains("Download Image error:"));
    }

    void logout_data()
    {
        QTest::addColumn<bool>("cloudRefreshToken");
        QTest::addColumn<int>("logoutStatus");
        QTest::newRow("maker-only-lists-cleared") << false << 200;
        QTest::newRow("cloud-refresh-dropped-even-on-failure") << true << 500;
    }

    // Signs out with and without a cloud sign-in. Both must end with empty lists, no current or
    // default account and no cloud tokens, even when the server answers the logout with 500.
    void logout()
    {
        QFETCH(bool, cloudRefreshToken);
        QFETCH(int, logoutStatus);
        // Removes the token that init() set, so that the first row has only the maker sign-in.
        m_auth->setAccessToken(QString(), true);
        m_auth->setRefreshToken(kMakerRefresh, false);
        if (cloudRefreshToken) {
            m_auth->setAccessToken(kCloudAccess, true);
            m_auth->setRefreshToken(kCloudRefresh, true);
        }
        m_standin.route("GET /cloud/api/account/list", Answer::json(200, accountsJson({{"a", "A"}})));
        QVERIFY(waitFor(m_api->requestAccountList()));
        m_api->setCurrentAccount(m_api->accounts.first());
        m_api->defaultAccount = m_api->accounts.first();
        m_standin.route("POST /maker/oauth/revoke", Answer::json(200, "{}"));
        m_standin.route("GET /cloud/api/logout", Answer::json(logoutStatus, "{}"));
        QSignalSpy cloudRevoked(m_auth.data(), &FhcloudAuth::fhcloudRevoked);
        QSignalSpy changed(m_api.data(), &FhcloudApi::currentAccountChanged);
        QStringList order;
        connect(m_api.data(), &FhcloudApi::accountsUpdated, this, [&] { order << "accounts"; });
        connect(m_api.data(), &FhcloudApi::projectsUpdated, this, [&] { order << "projects"; });
        m_api->logout();
        // Checked before the event loop runs again: with a cloud refresh token the signal comes
        // during logout() itself and doesn't wait for the server.
        QCOMPARE(cloudRevoked.count(), cloudRefreshToken ? 1 : 0);
        // The lists are cleared later, after logout() has returned, so the test waits for both
        // signals before checking their order.
        QVERIFY(FhTest::waitUntil([&] { return order.size() == 2; }, 10000));
        QCOMPARE(order, (QStringList{"accounts", "projects"}));
        QCOMPARE(changed.count(), 1);
        // Listeners receive a null account and have to cope with it.
        QVERIFY(!changed.first().first().value<FhcloudAccountSPtr>());
        QVERIFY(m_api->accounts.isEmpty());
        QVERIFY(!m_api->defaultAccount);
        QVERIFY(!m_auth->hasAccessToken(true));
        QVERIFY(m_auth->refreshToken(true).isEmpty());
        const Request out = m_standin.requestsTo("/cloud/api/logout").value(0);
        // The request still carries the old access token although the token is gone afterwards, so
        // the header must be built before the token is dropped. Without a cloud token only the
        // word Bearer is left after trimming.
        QCOMPARE(out.header("authorization").trimmed(),
                 cloudRefreshToken ? "Bearer " + kCloudAccess.toUtf8() : QByteArray("Bearer"));
        QCOMPARE(m_standin.requestsTo("/maker/oauth/revoke").size(), 1);
    }

    void overTls()
    {
        QTemporaryDir dir;
        Standin tls;
        QVERIFY2(tls.start(true, dir.path()), "openssl could not make a certificate");
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // The default configuration belongs to the whole process, so a copy is kept to put back
        // for the tests that follow.
        const QSslConfiguration before = config;
        // The certificate is made for this run and no system store knows it. Without adding it,
        // the handshake would fail.
        config.addCaCertificate(tls.certificate());
        // Has to be in place before the request is made, since Qt reads the default configuration
        // when it sets up a connection.
        QSslConfiguration::setDefaultConfiguration(config);
        // A copy of the current settings in which only the API address differs; it reaches the
        // auth object through its constructor.
        FhcloudConfig cloud = FhcloudConfig::current();
        cloud.apiBaseUrl = tls.baseUrl() + "/cloud";
        FhcloudAuth auth(nullptr, cloud);
        FhcloudApi api;
        auth.setCloudApi(&api);
        auth.setAccessToken(kCloudAccess, true);
        tls.route("GET /cloud/api/account/list", Answer::json(200, accountsJson({{"a", "A"}, {"b", "B"}})));
        FhAsyncProgressSPtr handle = api.requestAccountList();
        QVERIFY(waitFor(handle));
        QSslConfiguration::setDefaultConfiguration(before);
        QCOMPARE(idsOf(api.accounts), (QStringList{"a", "b"}));
        QCOMPARE(tls.requests.first().header("authorization"), "Bearer " + kCloudAccess.toUtf8());
        QVERIFY(tls.baseUrl().startsWith("https://"));
    }

private:
    // Both are created in init() and released in cleanup(), the API before the sign-in object it
    // works with.
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudApi> m_api;
};


// Runs with a QCoreApplication, so no display is needed, yet there is an event loop for network
// answers and queued signals.
QTEST_GUILESS_MAIN(tst_FhcloudApi)
#include "tst_fhcloudapi.moc"
