// The publishing run's rules on a real controller and API object against
// the stand-in cloud, with an output whose files are written by the test:
// sign-in and account steps, the storage check, the answers to a failed
// create or update, the unchanged rule and the file query, the upload
// slots, Cancel, and which addresses reach the browser.

#include "../../../controller/controllertestfixture.h"
#include "fhasyncprogressdialog.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudpublish.h"
#include "fhpublishdialog.h"
#include "fhtext.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "publishstandin.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>
#include <stdexcept>

using namespace CloudTest;

namespace {
// A publish opens its address this long after it ends; the cases that see
// that nothing opened wait well past it where a late request could still
// start it, and otherwise until a precise timer started after the end, which
// fires after the run's own, has fired.
constexpr int addressDelay = 20;
// 420 ms in all. The cases that cancel a run with a slow request use this fixed wait.
constexpr int addressWait = addressDelay + 400;

// The answer to both a create and an update. The publicUrl is the start of the address opened
// after the run, and "p1" is the id that a newly created project gives the tour.
const QByteArray projectAnswer = R"({"_id":"p1","folder":"f1","publicUrl":"https://tours.example/p1/"})";

// The same kind of answer with an address chosen by the case. Building it as JSON escapes whatever
// characters the address holds.
QByteArray projectWithUrl(const QString &url)
{
    return QJsonDocument(QJsonObject{{"_id", "p1"}, {"publicUrl", url}}).toJson(QJsonDocument::Compact);
}
} // namespace

// A case loads a tour, adds files, starts a run with request() and waits for its end. It then
// compares four records: the requests the service saw, the files in m_store, the questions in
// m_asked and the addresses in m_links. A linked tour goes straight to the update, while an
// unlinked one first shows the publish dialog, which confirm() fills in.
class tst_FhcloudPublish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ControllerFixture::initEnvironment(m_settingsDir);
        // Holds for the runs of all cases, so that waiting for an address costs milliseconds.
        FhcloudPublish::setAddressDelay(addressDelay);
        m_log.reset(new LogCatcher);
        QVERIFY(m_standin.start());
        QVERIFY(m_work.isValid());
    }

    // Brings service, store, answers and program objects back to the same start: an empty out/
    // folder, nobody signed in, no tour loaded and a service that accepts each step of a publish.
    // The cases then change single routes.
    void init()
    {
        ControllerFixture::reset();
        pointSettingsAt(m_standin.baseUrl());
        // Clearing comes before attach() and the routes below; done later it would act on what
        // they have just set up.
        m_standin.clear();
        m_store = ProjectStore();
        m_store.attach(m_standin, QStringLiteral("p1"));
        m_log->clear();
        m_asked.clear();
        m_answer = FhAsker::Ok;
        FhAsker::setHandler([this](const FhAsker::Request &r) {
            m_asked.append(r);
            // The chosen button is pressed if the box offers it, otherwise the box's default. With
            // Ok chosen, a box that has just Yes and No gets its default answer.
            return r.buttons.testFlag(m_answer) ? m_answer : FhAsker::defaultAnswer(r);
        });
        m_auth.reset(new FhcloudAuth(nullptr));
        m_api.reset(new FhcloudApi);
        m_auth->setCloudApi(m_api.data());
        m_controller.reset(new FhPanoProjectController);
        // The sink also listens for file and javascript addresses, so that a run which opened one
        // would be noticed and not pass unseen.
        m_links.reset(new FhTest::LinkSink({"http", "https", "file", "javascript"}));
        m_logins = 0;
        m_onLogin = nullptr;
        // Files of the case before would otherwise still be there beside the new ones.
        QDir(work("out")).removeRecursively();
        QDir().mkpath(work("out"));
        m_standin.route("GET /cloud/api/user/me", Answer::json(200, R"({"username":"ann"})"));
        // The same figures as signIn() gives by default, so asking for them again changes nothing
        // unless a case sets another answer.
        m_standin.route("GET /cloud/api/account/acc1/limits",
                        Answer::json(200, R"({"storage":{"usage":10,"limit":1000000},"projects":{"usage":1,"limit":5}})"));
        // Creating and updating both answer with p1, the id the store was attached under.
        m_standin.route("POST /cloud/api/account/acc1/addproject", Answer::json(200, projectAnswer));
        m_standin.route("PUT /cloud/api/project/p1/update", Answer::json(200, projectAnswer));
        m_standin.route("POST /cloud/api/project/p1/invalidate", Answer::json(200, "{}"));
        m_standin.route("POST /cloud/api/project/p1/update_stats", Answer::json(200, "{}"));
        m_standin.route("GET /cloud/api/account/acc1/projects", Answer::json(200, "[]"));
    }

    void cleanup()
    {
        // A run left over would answer into the next case.
        QTRY_VERIFY_WITH_TIMEOUT(!FhcloudPublish::lastRun(), 20000);
        m_links.reset();
        m_controller.reset();
        m_api.reset();
        m_auth.reset();
        // The handler points to this test object and the members it uses, so it must not stay
        // behind.
        FhAsker::setHandler({});
    }

    void unchangedRule_data();
    void unchangedRule();
    void storageCheck_data();
    void storageCheck();
    void storeFailure_data();
    void storeFailure();
    void answerWithoutProjectId_data();
    void answerWithoutProjectId();
    void signInRefusedEndsRun();
    void signInThenFirstAccountAndDialog();
    void expiredTokenOpensSignIn();
    void refusedTokenOpensOnlySignIn();
    void signedOutMidwayResumesAfterSignIn_data();
    void signedOutMidwayResumesAfterSignIn();
    void refusedAfterSignInAgainSaysSo();
    void rejectedDialogEndsRun();
    void secondRequestRaisesDialog();
    void furtherRequestsDuringStartCheck_data();
    void furtherRequestsDuringStartCheck();
    void queryAndQueueRules();
    void fileQueryFailure();
    void ninthUploadWaits();
    void uploadFaultsTriedAsTheyAllow_data();
    void uploadFaultsTriedAsTheyAllow();
    void cancelPublishesNothing();
    void cancelDuringQuery();
    void cancelEndsRequestAnsweredLate_data();
    void cancelEndsRequestAnsweredLate();
    void storageFiguresRenewedAfterPublish();
    void createWithoutFolderLinksTour();
    void namesOfAnyLettersAreUploaded();
    void throwingStepEndsTheRun();
    void pageInSubfolderKeepsFolder();
    void publishedLinkKeepsPageName_data();
    void publishedLinkKeepsPageName();
    void publicAddressSchemes_data();
    void publicAddressSchemes();

private:
    QString work(const QString &name) const { return m_work.path() + QLatin1Char('/') + name; }
    QString out(const QString &name) const { return work(QStringLiteral("out/") + name); }
    // Loads a tour whose HTML5 output writes into out/, linked when cloudId is set.
    HlvConfigPanoramaOutputItem *loadTour(const QString &cloudId = QString());
    // Writes the file below out/ and registers it in the category.
    QString addFile(HlvConfigPanoramaOutputItem *output, const QString &name, const QByteArray &bytes,
                    const QString &category = QString(), const QDateTime &time = QDateTime());
    // Signs in without any request, by setting the token and a current account. Usage and limit
    // are the figures the storage check will see.
    void signIn(qint64 usage = 10, qint64 limit = 1000000);
    // Starts a run, or gets the one already running. The last argument stands for the sign-in
    // window: it counts the call, lets m_onLogin change the service first and then reports
    // m_loginGives, where false means that nobody signed in.
    FhcloudPublish *request(HlvConfigPanoramaOutputItem *output)
    {
        return FhcloudPublish::request(m_controller, nullptr, output, m_api.data(), [this] {
            ++m_logins;
            if (m_onLogin)
                m_onLogin();
            return m_loginGives;
        });
    }
    // Goes through the publish dialog of an unlinked tour as a user would: wait for it, accept the
    // terms, wait until Upload is enabled, press it. Returns false when the dialog or the button
    // does not get that far within 10 seconds.
    bool confirm(FhcloudPublish *run)
    {
        if (!QTest::qWaitFor([&] { return run->publishDialog() && run->publishDialog()->isVisible(); }, 10000))
            return false;
        FhPublishDialog *dialog = run->publishDialog();
        // Clicks near the left edge, where the box itself is. A check box wider than its text does
        // not react to a click in its empty part, which the middle could hit.
        QTest::mouseClick(dialog->termsCheck, Qt::LeftButton, {}, QPoint(8, dialog->termsCheck->height() / 2));
        if (!QTest::qWaitFor([&] { return dialog->uploadButton->isEnabled(); }, 10000))
            return false;
        QTest::mouseClick(dialog->uploadButton, Qt::LeftButton);
        return true;
    }
    // A run deletes itself at its end, which sets the guarded pointer to null. A pointer that is
    // null from the start therefore counts as ended, so cases check the run first where that
    // matters.
    bool waitEnd(QPointer<FhcloudPublish> run, int ms = 30000)
    {
        return QTest::qWaitFor([&] { return !run; }, ms);
    }
    // Called after the run ended: true once an address it meant to open has opened.
    bool waitPastAddress()
    {
        bool past = false;
        // Fires after 21 ms against the 20 ms of the run, and is started later, so the run's own
        // timer has had its turn.
        QTimer::singleShot(addressDelay + 1, Qt::PreciseTimer, this, [&past] { past = true; });
        return QTest::qWaitFor([&past] { return past; }, 10000);
    }
    // Counts the log lines that begin with the text. A run writes one line beginning with "file: "
    // for an upload it starts, so this tells how many were started.
    int logCount(const QString &text) const
    {
        int n = 0;
        for (const QString &line : m_log->lines())
            n += line.startsWith(text) ? 1 : 0;
        return n;
    }

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_work;
    Standin m_standin;
    ProjectStore m_store;
    QScopedPointer<LogCatcher> m_log;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudApi> m_api;
    QSharedPointer<FhPanoProjectController> m_controller;
    QScopedPointer<FhTest::LinkSink> m_links;
    QList<FhAsker::Request> m_asked;
    // The button the question handler presses where it can; init() sets it back to Ok.
    FhAsker::Button m_answer = FhAsker::Ok;
    int m_logins = 0;
    // Not reset by init(), so it keeps the value the case before gave it.
    bool m_loginGives = false;
    std::function<void()> m_onLogin; // what signing in changes on the service
};

// Loads a tour of one node with a single HTML5 output, whose files are out/tour.xml and
// out/index.html. The output returned is part of the tour in m_controller and may not be used
// after that is replaced. Null means that the tour did not load or has no output.
HlvConfigPanoramaOutputItem *tst_FhcloudPublish::loadTour(const QString &cloudId)
{
    QString master = QStringLiteral("<userdata><title>Rules</title></userdata>"
                                    "<output><htmlcss><filename>%1</filename><html><filename>%2</filename></html>"
                                    "</htmlcss></output>")
                         .arg(out("tour.xml"), out("index.html"));
    // With an id in the tour's own data the run updates that project; without one it creates a
    // project.
    if (!cloudId.isEmpty())
        master += QStringLiteral("<fhcloudproject><id>%1</id><accountid>acc1</accountid></fhcloudproject>").arg(cloudId);
    if (!ControllerFixture::loadTour(*m_controller, {QStringLiteral("<id>n1</id>")}, master))
        return nullptr;
    const auto &items = m_controller->project()->masterNode()->config()->output()->items();
    return items.isEmpty() ? nullptr : items.first();
}

// Writes the file, sets its modification time and registers the absolute path. Without a time the
// file is ten minutes old. Files of one category form a set, which is queried and sent by the
// rules of queryAndQueueRules().
QString tst_FhcloudPublish::addFile(HlvConfigPanoramaOutputItem *output, const QString &name, const QByteArray &bytes,
                                    const QString &category, const QDateTime &time)
{
    const QString path = out(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    file.close();
    // The time is set in a second opening, after the written bytes are out, because writing them
    // would set it to now again. ReadWrite keeps the contents, which WriteOnly would empty.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(time.isValid() ? time : QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime);
    output->fileRegistry().addFile(path, category);
    return path;
}

void tst_FhcloudPublish::signIn(qint64 usage, qint64 limit)
{
    m_auth->setAccessToken(QStringLiteral("CLOUDTOKEN-1"), true);
    FhcloudAccountSPtr account(new FhcloudAccount);
    account->id = QStringLiteral("acc1");
    account->accountLabel = QStringLiteral("Studio");
    account->storageUsage = usage;
    account->storageLimit = limit;
    // The account is both listed and current. A run that finds no current account would take the
    // first one of the service's list.
    m_api->accounts << account;
    m_api->setCurrentAccount(account);
}

// A file is left out only if the service has it, with the same size and a time later than the
// local one. The rows break one condition at a time.
void tst_FhcloudPublish::unchangedRule_data()
{
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("remoteOffsetSecs"); // remote time minus local time
    QTest::addColumn<int>("sizeOffset");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("not-on-service") << false << 60 << 0 << false;
    QTest::newRow("service-later-same-size") << true << 60 << 0 << true;
    // Equal times do not prove which side is newer, so the file is sent again.
    QTest::newRow("same-time-sent-again") << true << 0 << 0 << false;
    // The newer time alone does not help when the size differs by three bytes.
    QTest::newRow("service-later-other-size") << true << 60 << 3 << false;
    QTest::newRow("service-older") << true << -60 << 0 << false;
}

// Asks the rule directly, without a run or the service.
void tst_FhcloudPublish::unchangedRule()
{
    QFETCH(bool, listed);
    QFETCH(int, remoteOffsetSecs);
    QFETCH(int, sizeOffset);
    QFETCH(bool, unchanged);
    const QString path = out("a.js");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("var a = 1;\n");
    const QDateTime local = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(file.setFileTime(local, QFileDevice::FileModificationTime));
    file.close();
    FhcloudPublish::RemoteFiles remote;
    // The remote entry is worked out from what the disk reports after closing, since a file system
    // may store a rounded time. The file has 11 bytes, so an offset of 3 lists it with 14. The key
    // is the name below the output folder, not the full path.
    if (listed)
        remote.insert("a.js", {QFileInfo(path).size() + sizeOffset, QFileInfo(path).lastModified().addSecs(remoteOffsetSecs)});
    QCOMPARE(FhcloudPublish::isUnchanged(path, "a.js", remote), unchanged);
}

// The run stops when the usage is greater than the limit. Equal figures pass, 0 is a limit like
// any other, and a negative limit means there is none.
void tst_FhcloudPublish::storageCheck_data()
{
    QTest::addColumn<qint64>("usage");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("stops");
    QTest::newRow("room-left") << qint64(10) << qint64(1000) << false;
    QTest::newRow("usage-equals-limit-passes") << qint64(1000) << qint64(1000) << false;
    QTest::newRow("over-limit") << qint64(3000000) << qint64(2000000) << true;
    QTest::newRow("limit-0-with-usage") << qint64(1) << qint64(0) << true;
    // Nine billion bytes do not fit into 32 bits, so this row also needs the figures to be kept as
    // 64-bit numbers.
    QTest::newRow("negative-limit-is-unlimited") << qint64(9000000000) << qint64(-1) << false;
}

// The check goes by the figures of the current account, as signIn() set them, and comes before the
// first change on the service.
void tst_FhcloudPublish::storageCheck()
{
    QFETCH(qint64, usage);
    QFETCH(qint64, limit);
    QFETCH(bool, stops);
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    addFile(output, "index.html", "<html></html>");
    signIn(usage, limit);
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    QVERIFY(waitEnd(run));
    // A stopped run must not even update the project, so no request for it may have arrived.
    QCOMPARE(m_standin.requestsTo("/cloud/api/project/p1/update").size(), stops ? 0 : 1);
    if (stops) {
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().icon, FhAsker::Critical);
        QCOMPARE(m_asked.first().title, QStringLiteral("Storage"));
        QCOMPARE(m_asked.first().text, QStringLiteral("You have exhausted your account limit.\nUsage: %1, Limit: %2")
                                           .arg(formatSize(usage), formatSize(limit)));
        QVERIFY(m_links->opened.isEmpty());
    } else {
        QVERIFY(m_asked.isEmpty());
        // The address opens a little after the run has ended, so its arrival has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
    }
    // Linked before under the same id: nothing to record.
    QVERIFY(ControllerFixture::history(*m_controller).isEmpty());
}

// Each row is one way in which the create or update fails, with the single box it must lead to. A
// project that is gone leads to the question about unlinking; the others just report, and the tour
// keeps its link.
void tst_FhcloudPublish::storeFailure_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unlinked");
    QTest::addColumn<QByteArray>("location"); // of a redirect; "%base%" is the service's address
    const QString gone = "This project doesn't exist anymore. Unlink your local project with the remote project?";
    QTest::newRow("404-linked-yes-unlinks") << true << 404 << QByteArray("{}") << int(FhAsker::Yes) << "Unkown Project" << gone << true << QByteArray();
    // 410 asks the same question as 404. Answered with No, the link stays and no undo step is
    // recorded.
    QTest::newRow("410-linked-no-keeps") << true << 410 << QByteArray("{}") << int(FhAsker::No) << "Unkown Project" << gone << false << QByteArray();
    QTest::newRow("400-linked-asks") << true << 400 << QByteArray("{}") << int(FhAsker::Yes) << "Unkown Project" << gone << true << QByteArray();
    // The create request can meet a 404 as well. Answered with Yes, the step is recorded even
    // though this tour had no link.
    QTest::newRow("404-unlinked-asks") << false << 404 << QByteArray("{}") << int(FhAsker::Yes) << "Unkown Project" << gone << true << QByteArray();
    // A 400 is taken for a missing project only if the tour is linked. On a create it is an
    // ordinary refusal, and the service's reason is the text.
    QTest::newRow("400-unlinked-error-text") << false << 400 << QByteArray(R"({"error":"folder taken"})") << int(FhAsker::Ok)
                                             << "Publishing failed" << "folder taken" << false << QByteArray();
    QTest::newRow("403") << true << 403 << QByteArray("{}") << int(FhAsker::Ok) << "Not authorized"
                         << "You are not authorized to modify the remote project!" << false << QByteArray();
    QTest::newRow("401") << true << 401 << QByteArray("{}") << int(FhAsker::Ok) << "Not authorized"
                         << "You are not logged in!" << false << QByteArray();
    // Status 0 is this table's mark for a connection closed without an answer; it is not sent.
    QTest::newRow("dropped-connection") << true << 0 << QByteArray() << int(FhAsker::Ok) << "Publishing failed"
                                        << "The cloud service dropped the connection before it answered." << false << QByteArray();
    // A body that is not JSON is shown as it is.
    QTest::newRow("500-plain-body") << true << 500 << QByteArray("kaput") << int(FhAsker::Ok) << "Publishing failed"
                                    << "kaput" << false << QByteArray();
    QTest::newRow("500-service-reason") << true << 500 << QByteArray(R"({"error":"database unavailable"})")
                                        << int(FhAsker::Ok) << "Publishing failed" << "database unavailable" << false << QByteArray();
    // The rules of the one client, as the run says them: nothing is taken for
    // a success that was not one.
    QTest::newRow("302-elsewhere-stops")
        << true << 302 << QByteArray("{}") << int(FhAsker::Ok) << "Publishing failed"
        << "The cloud service answered the request to %base%/cloud/api/project/p1/update with a redirect to "
           "http://127.0.0.2:9/api/project/p1/update, which is not followed."
        << false << QByteArray("http://127.0.0.2:9/api/project/p1/update");
    // With neither a body nor a time to wait, the run has to find its own words.
    QTest::newRow("429-bare-says-busy") << true << 429 << QByteArray() << int(FhAsker::Ok) << "Publishing failed"
                                        << "The cloud service is busy; try again later." << false << QByteArray();
    // The HTML page of a gateway is not shown to the user; a sentence takes its place.
    QTest::newRow("502-page-says-gateway") << true << 502 << QByteArray("<html>502 Bad Gateway</html>") << int(FhAsker::Ok)
                                           << "Publishing failed"
                                           << "The cloud service could not be reached behind its gateway; try again later."
                                           << false << QByteArray();
}

// Runs up to the failing request, answers the one box and checks that nothing later in the run
// took place.
void tst_FhcloudPublish::storeFailure()
{
    QFETCH(bool, linked);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, unlinked);
    QFETCH(QByteArray, location);
    HlvConfigPanoramaOutputItem *output = loadTour(linked ? "p1" : "");
    QVERIFY(output);
    addFile(output, "index.html", "<html></html>");
    signIn();
    Answer failed = status == 0 ? Answer::drop() : Answer::json(status, body);
    // The content type follows the first character of the body: a brace means JSON, an angle
    // bracket HTML, and anything else, an empty body too, plain text.
    failed.contentType = body.startsWith('{') ? "application/json" : body.startsWith('<') ? "text/html" : "text/plain";
    if (!location.isEmpty())
        failed.headers.append(qMakePair(QByteArray("Location"), location));
    // The service's address is known only while the test runs, so the table holds a mark for it.
    text.replace(QLatin1String("%base%"), m_standin.baseUrl());
    m_standin.route(linked ? "PUT /cloud/api/project/p1/update" : "POST /cloud/api/account/acc1/addproject", failed);
    // Pressed in the box that reports the failure, where Yes agrees to remove the link.
    m_answer = FhAsker::Button(answer);
    QSignalSpy serviceErrors(m_auth.data(), &FhcloudAuth::requestError);
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    // An unlinked tour reaches its create request through the dialog.
    if (!linked)
        QVERIFY(confirm(run));
    QVERIFY(waitEnd(run));
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().title, title);
    QCOMPARE(m_asked.first().text, text);
    // The run reports every failure itself, in its one box.
    QCOMPARE(serviceErrors.size(), 0);
    // The tour has no id afterwards if it never had one or if the user agreed to unlink it.
    QCOMPARE(m_controller->project()->fhcloudId().isEmpty(), !linked || unlinked);
    // Unlinking is a step the user can undo, so it shows in the history; a failure that changes
    // nothing leaves the history empty.
    QCOMPARE(ControllerFixture::history(*m_controller),
             unlinked ? QStringList{QStringLiteral("Remove Cloud ID")} : QStringList());
    // The file query and the closing invalidate come after the create or update, so a failed one
    // must not be followed by either.
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/fileinfo").isEmpty());
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/invalidate").isEmpty());
    QVERIFY(waitPastAddress());
    QVERIFY(m_links->opened.isEmpty());
}

// The service answers with status 200 in all rows, but without a usable project id. Success is
// judged by the id and not by the status.
void tst_FhcloudPublish::answerWithoutProjectId_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("update-empty-body") << true << QByteArray();
    // The id can be read in the text, but the object is never closed. Half an answer must not
    // count.
    QTest::newRow("update-cut-body") << true << QByteArray(R"({"_id":"p1","publicUrl":"https://tou)");
    QTest::newRow("update-object-without-id") << true << QByteArray(R"({"name":"Rules"})");
    QTest::newRow("update-empty-id") << true << QByteArray(R"({"_id":""})");
    QTest::newRow("create-empty-body") << false << QByteArray();
    // The id is inside a list where an object is expected, so it is not picked out of it.
    QTest::newRow("create-list-not-object") << false << QByteArray(R"([{"_id":"p1"}])");
}

// Going on with an empty id would replace the tour's link and send files to an address without a
// project. The run has to stop with one box and leave the link alone.
void tst_FhcloudPublish::answerWithoutProjectId()
{
    QFETCH(bool, linked);
    QFETCH(QByteArray, body);
    HlvConfigPanoramaOutputItem *output = loadTour(linked ? "p1" : "");
    QVERIFY(output);
    addFile(output, "index.html", "<html></html>");
    signIn();
    // Takes the place of the good answer that init() had set for the same request.
    m_standin.route(linked ? "PUT /cloud/api/project/p1/update" : "POST /cloud/api/account/acc1/addproject",
                    Answer::json(200, body));
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    if (!linked)
        QVERIFY(confirm(run));
    // Covers both roads: the update of a linked tour and the create that follows the dialog.
    QVERIFY(waitEnd(run));
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked.first().icon, FhAsker::Critical);
    QCOMPARE(m_asked.first().title, QStringLiteral("Publishing failed"));
    QCOMPARE(m_asked.first().text, QStringLiteral("The cloud service's answer names no project, so nothing was "
                                                  "published. The tour's link is unchanged."));
    // The link stays as it was, with nothing to undo.
    QCOMPARE(m_controller->project()->fhcloudId(), linked ? QStringLiteral("p1") : QString());
    QCOMPARE(m_controller->project()->fhcloudAccountId(), linked ? QStringLiteral("acc1") : QString());
    QVERIFY(ControllerFixture::history(*m_controller).isEmpty());
    // Nothing was asked or sent below an empty id.
    for (const Request &r : m_standin.requests)
        QVERIFY2(!r.path.contains("/project//"), qPrintable(r.path));
    QVERIFY(m_store.uploads.isEmpty());
    QVERIFY(waitPastAddress());
    QVERIFY(m_links->opened.isEmpty());
}

// With no token the sign-in window comes first, and closing it ends the run before the service
// hears of it.
void tst_FhcloudPublish::signInRefusedEndsRun()
{
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    m_loginGives = false;
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    // Already counted when request() returns, so the window is asked for during that call.
    QCOMPARE(m_logins, 1);
    QVERIFY(waitEnd(run, 5000));
    // Nothing is left waiting: the next request starts a new run at once.
    QPointer<FhcloudPublish> next = request(output);
    QVERIFY(next);
    QCOMPARE(m_logins, 2);
    QVERIFY(waitEnd(next, 5000));
    QVERIFY(m_standin.requests.isEmpty());
}

// After a fresh sign-in the run fetches the account list and then opens the dialog with the first
// account chosen, "Studio" and not "Home".
void tst_FhcloudPublish::signInThenFirstAccountAndDialog()
{
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    m_standin.route("GET /cloud/api/account/list",
                    Answer::json(200, R"([{"_id":"acc1","accountLabel":"Studio"},{"_id":"acc2","accountLabel":"Home"}])"));
    m_loginGives = true;
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    QCOMPARE(m_logins, 1);
    QVERIFY(QTest::qWaitFor([&] { return run && run->publishDialog() && run->publishDialog()->isVisible(); }, 10000));
    // Without a current account the first one of the list became current.
    QCOMPARE(m_api->currentAccount->id, QStringLiteral("acc1"));
    QCOMPARE(run->publishDialog()->accountBox->currentText(), QStringLiteral("Studio"));
    // Closing the dialog ends the run without creating a project.
    run->publishDialog()->close();
    QVERIFY(waitEnd(run));
    // Checking the user again right after signing in is not needed, so no such request may appear.
    QVERIFY(m_standin.requestsTo("/cloud/api/user/me").isEmpty());
}

// A token that is present is checked before use, and a failed check leads to the sign-in window.
void tst_FhcloudPublish::expiredTokenOpensSignIn()
{
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    signIn();
    // The service may also say it this way: status 200, with an error in the body. The run must
    // read the body and not trust the status.
    m_standin.route("GET /cloud/api/user/me", Answer::json(200, R"({"error":"expired"})"));
    m_loginGives = false;
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run, 10000));
    QCOMPARE(m_standin.requestsTo("/cloud/api/user/me").size(), 1);
    QCOMPARE(m_logins, 1);
    // The sign-in was declined, so the run must not go on to the accounts.
    QVERIFY(m_standin.requestsTo("/cloud/api/account/list").isEmpty());
}

// An expired token the service refuses (and no renewal) is answered by the
// one sign-in window, not by an error box before it as well.
void tst_FhcloudPublish::refusedTokenOpensOnlySignIn()
{
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    signIn();
    // Here the status itself refuses the token. No refresh token is set, so it cannot be renewed
    // in silence.
    m_standin.route("GET /cloud/api/user/me", Answer::json(401, R"({"message":"jwt expired"})"));
    m_loginGives = false;
    QSignalSpy serviceErrors(m_auth.data(), &FhcloudAuth::requestError);
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run, 10000));
    QCOMPARE(m_logins, 1);
    // The sign-in object would announce the fault with this signal; it has to keep quiet, as the
    // window already says what is needed.
    QCOMPARE(serviceErrors.size(), 0);
    QCOMPARE(messageBoxes(m_asked), 0);
}

// Signed out while publishing, with no renewal to be had: the sign-in
// window opens, and once signed in the publish runs again to its end. A
// sign-in made elsewhere after that window was closed (the cloud browser's
// "Grant Access") resumes the publish that ended as well.
void tst_FhcloudPublish::signedOutMidwayResumesAfterSignIn_data()
{
    // True signs in within the window that the run opens; false closes that window and signs in
    // afterwards by another way. The second costs one box, because the first run ends in between.
    QTest::addColumn<bool>("inPublishWindow");
    QTest::addColumn<int>("boxes");
    QTest::newRow("publish's sign-in window") << true << 0;
    QTest::newRow("sign-in elsewhere later") << false << 1;
}

void tst_FhcloudPublish::signedOutMidwayResumesAfterSignIn()
{
    QFETCH(bool, inPublishWindow);
    QFETCH(int, boxes);
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    addFile(output, "index.html", "<html></html>");
    signIn();
    // The start check passes, and the token is refused at the update, in the middle of the run.
    m_standin.route("PUT /cloud/api/project/p1/update", Answer::json(401, R"({"message":"jwt expired"})"));
    // A new token and a service that now accepts the update, so the second attempt gets through.
    const auto signInAgain = [this] {
        m_auth->setAccessToken(QStringLiteral("CLOUDTOKEN-2"), true);
        m_standin.route("PUT /cloud/api/project/p1/update", Answer::json(200, projectAnswer));
    };
    m_loginGives = inPublishWindow;
    // Runs inside the sign-in callback before it reports success, so the service accepts the
    // update by the time the run tries again.
    if (inPublishWindow)
        m_onLogin = signInAgain;
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    if (!inPublishWindow) {
        // The window was closed: the run ends with its box.
        QVERIFY(waitEnd(run, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(m_asked), 1, 5000);
        QCOMPARE(m_asked.last().text, QStringLiteral("You are not logged in!"));
        QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/invalidate").isEmpty());
        // Every road of a cloud sign-in ends with this signal.
        signInAgain();
        // The run of this case is gone by now. The signal alone has to start the publish again.
        emit m_auth->fhcloudAuthenticated();
    }
    // Waits for the last step of a publish and not for the first run's pointer, since the resumed
    // publish can be another object.
    QTRY_COMPARE_WITH_TIMEOUT(m_standin.requestsTo("/cloud/api/project/p1/invalidate").size(), 1, 20000);
    QCOMPARE(m_logins, 1);
    // One update refused and one accepted.
    QCOMPARE(m_standin.requestsTo("/cloud/api/project/p1/update").size(), 2);
    QVERIFY(m_store.uploads.contains(QStringLiteral("index.html")));
    QCOMPARE(messageBoxes(m_asked), boxes);
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
}

// A service that refuses the new sign-in too: asked once more, then one box.
void tst_FhcloudPublish::refusedAfterSignInAgainSaysSo()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    addFile(output, "index.html", "<html></html>");
    signIn();
    m_standin.route("PUT /cloud/api/project/p1/update", Answer::json(401, R"({"message":"jwt expired"})"));
    // The sign-in succeeds, but the route above stays as it is, so the second update is refused as
    // well.
    m_loginGives = true;
    QPointer<FhcloudPublish> run = request(output);
    QTRY_COMPARE_WITH_TIMEOUT(m_standin.requestsTo("/cloud/api/project/p1/update").size(), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes(m_asked), 1, 10000);
    // Time for a third update or another sign-in window to show, which the counts below would
    // catch.
    QTest::qWait(300);
    QCOMPARE(m_logins, 1);
    QCOMPARE(m_standin.requestsTo("/cloud/api/project/p1/update").size(), 2);
    QCOMPARE(m_asked.last().text, QStringLiteral("You are not logged in!"));
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/invalidate").isEmpty());
}

// Escape in the dialog ends the run, and no project is created.
void tst_FhcloudPublish::rejectedDialogEndsRun()
{
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    signIn();
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(QTest::qWaitFor([&] { return run && run->publishDialog() && run->publishDialog()->isVisible(); }, 10000));
    QTest::keyClick(run->publishDialog(), Qt::Key_Escape);
    QVERIFY(waitEnd(run, 5000));
    QVERIFY(m_standin.requestsTo("/cloud/api/account/acc1/addproject").isEmpty());
}

// While the dialog is open, another request gets the same run back and sends no second user check.
void tst_FhcloudPublish::secondRequestRaisesDialog()
{
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    signIn();
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(QTest::qWaitFor([&] { return run && run->publishDialog() && run->publishDialog()->isVisible(); }, 10000));
    QCOMPARE(request(output), run.data());
    QCOMPARE(m_standin.requestsTo("/cloud/api/user/me").size(), 1);
    run->publishDialog()->close();
    QVERIFY(waitEnd(run, 5000));
}

// A slow start check leaves Upload waiting: further clicks return the
// running publish (its window comes forward once it has one) and never
// start a second, so one dialog opens and one user check is sent.
void tst_FhcloudPublish::furtherRequestsDuringStartCheck_data()
{
    // The number of clicks on Upload in all, counting the one that starts the run.
    QTest::addColumn<int>("clicks");
    QTest::newRow("second-click") << 2;
    QTest::newRow("third-click") << 3;
}

// The further clicks come while the run waits for the user check and has no dialog yet that they
// could bring forward.
void tst_FhcloudPublish::furtherRequestsDuringStartCheck()
{
    QFETCH(int, clicks);
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    signIn();
    Answer slow = Answer::json(200, R"({"username":"ann","defaultAccount":"acc1"})");
    // Keeps the run in its start check while the other clicks are made.
    slow.delayMs = 600;
    m_standin.route("GET /cloud/api/user/me", slow);
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    // Starts at 1 because the request above was the first click: 3 clicks make two rounds here.
    for (int click = 1; click < clicks; ++click)
        QCOMPARE(request(output), run.data());
    QVERIFY(QTest::qWaitFor([&] { return run && run->publishDialog() && run->publishDialog()->isVisible(); }, 10000));
    // A second dialog could open a moment after the first, so the count waits for it.
    QTest::qWait(100);
    int dialogs = 0;
    // Looks through all windows of the program, since the run knows just its own dialog and would
    // not reveal another.
    for (QWidget *widget : QApplication::topLevelWidgets())
        dialogs += qobject_cast<FhPublishDialog *>(widget) && widget->isVisible() ? 1 : 0;
    QCOMPARE(dialogs, 1);
    QCOMPARE(m_standin.requestsTo("/cloud/api/user/me").size(), 1);
    // The shown run's window is what a further click brings forward.
    QCOMPARE(request(output), run.data());
    run->publishDialog()->close();
    QVERIFY(waitEnd(run, 5000));
}

// Follows the file list through a whole run: which names are asked about, which files count as
// changed and in which order they leave. A set of tiles is judged by its last file alone.
void tst_FhcloudPublish::queryAndQueueRules()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    // The times are 60 minutes ago for unchanged files, 30 minutes ago for the service's copies
    // and, with 3000 seconds added, 10 minutes ago for changed tiles. A local file at 10 minutes
    // is newer than the service's copy, one at 60 minutes is older.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const QDateTime serviceTime = old.addSecs(1800).toUTC();
    addFile(output, "index.html", "<html>1</html>", QString(), old);
    addFile(output, "tour.xml", "<tour/>");
    output->fileRegistry().addFile(out("tour.xml")); // listed twice, sent once
    // Set a: an early tile changed, the last did not: nothing of it is sent.
    addFile(output, "tiles/a/0.jpg", "A0-new", "tiles_a", old.addSecs(3000));
    addFile(output, "tiles/a/1.jpg", "A1", "tiles_a", old);
    // Set b: its last changed, so the whole set goes, its last file last.
    addFile(output, "tiles/b/0.jpg", "B0", "tiles_b", old);
    addFile(output, "tiles/b/1.jpg", "B1", "tiles_b", old);
    addFile(output, "tiles/b/2.jpg", "B2-new", "tiles_b", old.addSecs(3000));
    const auto uploadAnswer = m_standin.dynamic;
    QStringList queried;
    // Answers the file query here and hands the other requests to the store's handler, which still
    // takes the uploads.
    m_standin.dynamic = [&queried, uploadAnswer, serviceTime](const Request &r) -> std::optional<Answer> {
        if (r.path != "/cloud/api/project/p1/fileinfo")
            return uploadAnswer(r);
        queried.clear();
        for (const QJsonValue &v : r.json().value("files").toArray())
            queried << v.toString();
        const auto entry = [](const QString &name, const QDateTime &time, qint64 size) {
            return QJsonObject{{"file", name}, {"lastModified", time.toString(Qt::ISODateWithMs)}, {"size", size}};
        };
        // index.html twice: the later entry (newer, same size) counts.
        const QJsonArray result{entry("tiles/a/1.jpg", serviceTime, 2), entry("tiles/b/2.jpg", serviceTime, 6),
                                entry("index.html", serviceTime.addSecs(-7200), 14),
                                entry("index.html", serviceTime, 14)};
        return Answer::json(200, QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact));
    };
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    // Single files are all asked about, the doubled one twice, but of each set just the last file.
    QCOMPARE(queried, (QStringList{"index.html", "tour.xml", "tour.xml", "tiles/a/1.jpg", "tiles/b/2.jpg"}));
    QStringList sent = m_store.uploads;
    // tour.xml, which the service did not list, and the three files of set b.
    QCOMPARE(sent.size(), 4);
    // This place is fixed because the last file speaks for its set at the next publish. If it
    // arrived before the others and the run broke off, the set would look complete.
    QCOMPARE(sent.last(), QStringLiteral("tiles/b/2.jpg"));
    // The other uploads run side by side and may arrive in any order, so they are compared sorted.
    sent.sort();
    QCOMPARE(sent, (QStringList{"tiles/b/0.jpg", "tiles/b/1.jpg", "tiles/b/2.jpg", "tour.xml"}));
    QVERIFY(m_log->contains("remove duplicate files 1"));
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
}

// The update has succeeded when the file query fails. Without the query the run cannot tell what
// to send, so it stops instead of sending everything.
void tst_FhcloudPublish::fileQueryFailure()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    addFile(output, "index.html", "<html></html>");
    // The store would answer the query itself; with its handler removed the failing route below
    // does.
    m_standin.dynamic = nullptr;
    m_standin.route("POST /cloud/api/project/p1/fileinfo",
                    Answer::json(500, R"({"message":"File index unavailable."})"));
    m_asked.clear();
    QSignalSpy serviceErrors(m_auth.data(), &FhcloudAuth::requestError);
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    // A publish that did not finish says why: one box, the service's
    // sentence as its text, the network layer's words under details.
    QCOMPARE(messageBoxes(m_asked), 1);
    QCOMPARE(m_asked.first().title, QStringLiteral("Publishing failed"));
    QCOMPARE(m_asked.first().text, QStringLiteral("File index unavailable."));
    QVERIFY2(m_asked.first().details.contains(QStringLiteral("HTTP status 500")), qPrintable(m_asked.first().details));
    QCOMPARE(serviceErrors.size(), 0);
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/upload/index.html").isEmpty());
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/invalidate").isEmpty());
    QVERIFY(waitPastAddress());
    QVERIFY(m_links->opened.isEmpty());
}

// Twelve files compete for eight upload slots; the other four have to wait until an answer frees
// one.
void tst_FhcloudPublish::ninthUploadWaits()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    for (int i = 0; i < 12; ++i)
        addFile(output, QStringLiteral("f%1.js").arg(i, 2, 10, QLatin1Char('0')), QByteArray(100 + i, 'x'));
    // Holds the uploads back for two seconds, so the slots fill up before the first answer.
    m_store.heldMs = 2000;
    // Uploads started while none has been answered yet.
    int startedBeforeFirstAnswer = 0;
    // Looks again and again while the run is waited for, and keeps the highest count. It stops
    // counting at the first answer, because the ninth upload may start from then on.
    Poller look([&] {
        if (m_store.answeredUploads == 0)
            startedBeforeFirstAnswer = std::max(startedBeforeFirstAnswer, logCount("file: "));
    });
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    // Exactly eight: fewer would leave slots unused, more would exceed them.
    QCOMPARE(startedBeforeFirstAnswer, 8);
    QCOMPARE(logCount("file: "), 12);
    QCOMPARE(m_store.files.size(), 12);
    // The same bound as the service saw it. It can be lower than eight if requests arrive late.
    QVERIFY(m_store.maxOpenUploads <= 8);
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
}

// How often a file is sent is its fault's to say: a refused size and a
// wait too long to keep are sent once and named with file and size or
// wait; a busy service's short wait is kept and the publish goes on; an
// expired token is renewed on the upload road and the publish goes on; a
// fault of the service's own is tried three times.
void tst_FhcloudPublish::uploadFaultsTriedAsTheyAllow_data()
{
    // The number of attempts is that of index.html; the second file of the run meets no fault.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QString>("headline"); // empty: published
    QTest::newRow("too-large") << "too-large" << 1
                               << "index.html could not be sent: The cloud service refused index.html (13 bytes) as too large.";
    QTest::newRow("busy-long-wait") << "busy-long-wait" << 1
                                    << "index.html could not be sent: The cloud service is busy; try again in 3600 s.";
    // The same answer as the row above with a wait of 30 instead of 3600, which the run is willing
    // to keep.
    QTest::newRow("busy-short-wait") << "busy-short-wait" << 2 << "";
    QTest::newRow("expired-token") << "expired-token" << 2 << "";
    QTest::newRow("server-fault") << "server-fault" << 3 << "index.html could not be sent: busy";
}

// index.html meets the fault and tour.js goes through once in every row, so a fault in one file
// neither stops nor repeats the other.
void tst_FhcloudPublish::uploadFaultsTriedAsTheyAllow()
{
    QFETCH(QString, fault);
    QFETCH(int, attempts);
    QFETCH(QString, headline);
    ShortDeadlines deadlines(2000, 5000, 10);
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    addFile(output, "index.html", "<html></html>");
    addFile(output, "tour.js", "var tour;");
    // An empty 429 answer whose Retry-After header names the seconds to wait.
    const auto busy = [](const QByteArray &seconds) {
        Answer a = Answer::json(429, QByteArray());
        a.contentType = "text/plain";
        a.headers.append(qMakePair(QByteArray("Retry-After"), seconds));
        return a;
    };
    if (fault == "too-large") {
        m_store.faults.insert("index.html", {Answer::json(413, QByteArray())});
    } else if (fault == "busy-long-wait") {
        m_store.faults.insert("index.html", {busy("3600")});
    } else if (fault == "busy-short-wait") {
        m_store.faults.insert("index.html", {busy("30")});
    } else if (fault == "expired-token") {
        // With a refresh token at hand the 401 leads to a new token and a second attempt, not to
        // the sign-in window.
        m_auth->setRefreshToken(QStringLiteral("CLOUDREFRESH-1"), true);
        m_store.faults.insert("index.html", {Answer::json(401, R"({"message":"jwt expired"})")});
        m_standin.route("POST /cloud/api/auth/refreshtoken", Answer::json(200, R"({"token":"CLOUDTOKEN-2"})"));
    } else {
        const Answer fail500 = Answer::error(500, "busy");
        // One failure for each of the three attempts, so that none of them succeeds.
        m_store.faults.insert("index.html", {fail500, fail500, fail500});
    }
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    QCOMPARE(m_store.attemptsOf("index.html"), attempts);
    QCOMPARE(m_store.attemptsOf("tour.js"), 1);
    if (fault == "expired-token") {
        QCOMPARE(m_standin.requestsTo("/cloud/api/auth/refreshtoken").size(), 1);
        // The repeated upload has to carry the renewed token; sent with the old one it would be
        // refused again.
        QCOMPARE(m_standin.requestsTo("/cloud/api/project/p1/upload/index.html").last().header("authorization"),
                 QByteArray("Bearer CLOUDTOKEN-2"));
    }
    QStringList warnings;
    for (const FhAsker::Request &r : std::as_const(m_asked))
        if (r.icon == FhAsker::Warning)
            warnings << r.text;
    if (headline.isEmpty()) {
        QCOMPARE(warnings, QStringList());
        QCOMPARE(m_store.files.value("index.html").bytes, QByteArray("<html></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
    } else {
        QCOMPARE(warnings.size(), 1);
        // The second file did arrive, so one error is counted and the headline names the file that
        // failed.
        QCOMPARE(warnings.first(), headline + QStringLiteral("\n\n1 error occurred."));
        QVERIFY(waitPastAddress());
        // A publish with a missing file is not shown as finished, so its address stays closed.
        QCOMPARE(m_links->opened.size(), 0);
    }
}

// Cancel while uploads are running: those under way may finish, the waiting ones must not start,
// and the project is not published.
void tst_FhcloudPublish::cancelPublishesNothing()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    for (int i = 0; i < 20; ++i)
        addFile(output, QStringLiteral("f%1.js").arg(i, 2, 10, QLatin1Char('0')), QByteArray(100 + i, 'x'));
    // Keeps the first uploads unanswered for a while, so that Cancel meets them under way and
    // twelve files still waiting.
    m_store.heldMs = 1500;
    QPointer<FhcloudPublish> run;
    bool canceled = false;
    int startedAtCancel = 0;
    // Plays the user: once eight uploads have started it presses Cancel. It is created before the
    // run and so has to cope with a run that is still null.
    Poller user([&] {
        if (canceled || !run || !run->progressDialog() || logCount("file: ") < 8)
            return;
        FhAsyncProgressDialog *progress = run->progressDialog();
        FhTest::saveScreenshot(progress, QStringLiteral("fhcloudpublish-progress"));
        // Counted right before the click, as the measure for the check below.
        startedAtCancel = logCount("file: ");
        // Stays false if the button was not found, so the next look tries again.
        canceled = FhTest::clickButton(progress, QStringLiteral("Cancel"));
    });
    run = request(output);
    QVERIFY(waitEnd(run));
    QVERIFY(canceled);
    // The uploads already sent went on; no new one started, nothing was published.
    QCOMPARE(logCount("file: "), startedAtCancel);
    QVERIFY(startedAtCancel < 20);
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/invalidate").isEmpty());
    QVERIFY(waitPastAddress());
    QVERIFY(m_links->opened.isEmpty());
}

// Cancel between the update and the first upload, while the run waits to hear which files the
// service has.
void tst_FhcloudPublish::cancelDuringQuery()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    addFile(output, "index.html", "<html></html>");
    addFile(output, "tour.xml", "<tour/>");
    const auto storeAnswer = m_standin.dynamic;
    // Wraps the store's handler and delays nothing but the file query, so the progress window is
    // up long enough to be seen and used.
    m_standin.dynamic = [storeAnswer](const Request &r) -> std::optional<Answer> {
        std::optional<Answer> a = storeAnswer(r);
        if (a && r.path.endsWith("/fileinfo"))
            a->delayMs = 1500;
        return a;
    };
    QPointer<FhcloudPublish> run;
    QString shownLabel;
    // Takes the label of the row in view and then cancels. Once a label is stored it does nothing
    // more, so the button is pressed once.
    Poller user([&] {
        FhAsyncProgressDialog *progress = run ? run->progressDialog() : nullptr;
        if (!shownLabel.isEmpty() || !progress)
            return;
        for (FhAsyncProgressDialogSub *row : progress->rows())
            if (row->isShown())
                shownLabel = row->label();
        if (!shownLabel.isEmpty())
            FhTest::clickButton(progress, QStringLiteral("Cancel"));
    });
    run = request(output);
    QVERIFY(waitEnd(run));
    QCOMPARE(shownLabel, QStringLiteral("Query existing files"));
    // Canceled before any upload: nothing sent, nothing published.
    QVERIFY(m_store.uploads.isEmpty());
    QTest::qWait(addressWait);
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/invalidate").isEmpty());
    QVERIFY(m_links->opened.isEmpty());
}

// The three kinds of request that a linked tour's run can be waiting for, each held back in turn.
void tst_FhcloudPublish::cancelEndsRequestAnsweredLate_data()
{
    QTest::addColumn<QString>("late"); // the request the service answers after 150 s
    QTest::newRow("update") << "/cloud/api/project/p1/update";
    QTest::newRow("file-query") << "/cloud/api/project/p1/fileinfo";
    QTest::newRow("upload") << "/cloud/api/project/p1/upload/index.html";
}

// Cancel has to end the open request itself. A run that waited for its answer would keep its
// window for two and a half minutes.
void tst_FhcloudPublish::cancelEndsRequestAnsweredLate()
{
    QFETCH(QString, late);
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    addFile(output, "index.html", "<html></html>");
    const auto storeAnswer = m_standin.dynamic;
    m_standin.dynamic = [storeAnswer, late](const Request &r) -> std::optional<Answer> {
        std::optional<Answer> a = storeAnswer(r);
        if (r.path == late) {
            // The store has no answer for the update, so the usual one is made here; otherwise
            // there would be nothing to delay.
            if (!a)
                a = Answer::json(200, projectAnswer);
            a->delayMs = 150000;
        }
        return a;
    };
    QPointer<FhcloudPublish> run;
    bool canceled = false;
    QElapsedTimer sinceCancel;
    Poller user([&] {
        FhAsyncProgressDialog *progress = run ? run->progressDialog() : nullptr;
        // Cancel is pressed only after the delayed request has reached the service, so it truly
        // meets that request and not an earlier step.
        if (canceled || !progress || !progress->isVisible() || m_standin.requestsTo(late).isEmpty())
            return;
        FhTest::saveScreenshot(progress, QStringLiteral("fhcloudpublish-cancel-late-") + QTest::currentDataTag());
        sinceCancel.start();
        canceled = FhTest::clickButton(progress, QStringLiteral("Cancel"));
    });
    run = request(output);
    // Far less than the 150 seconds of the delay, so an end within this time cannot come from the
    // answer.
    QVERIFY(waitEnd(run, 20000));
    QVERIFY(canceled);
    // Down at once, not when the service answers; nothing said, nothing published.
    QVERIFY(sinceCancel.elapsed() < 5000);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(messageBoxes(m_asked), 0);
    // Ending the request must not look like a lost connection that is worth another attempt.
    QCOMPARE(m_standin.requestsTo(late).size(), 1); // not sent again
    // Cancelling the update says nothing about the project, so the tour stays linked.
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p1"));
    QTest::qWait(addressWait);
    QVERIFY(m_standin.requestsTo("/cloud/api/project/p1/invalidate").isEmpty());
    QVERIFY(m_links->opened.isEmpty());
}

// The account starts with a usage of 10 and the service now reports 5000; after the publish the
// new figure has to be in the account.
void tst_FhcloudPublish::storageFiguresRenewedAfterPublish()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn(10, 1000000);
    addFile(output, "index.html", "<html></html>");
    m_standin.route("GET /cloud/api/account/acc1/limits",
                    Answer::json(200, R"({"storage":{"usage":5000,"limit":1000000},"projects":{"usage":1,"limit":5}})"));
    QSignalSpy limits(m_api.data(), &FhcloudApi::accountLimitUpdated);
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    // The storage bars read the figures after the upload, not those before.
    QVERIFY(limits.wait(5000));
    QCOMPARE(m_api->currentAccount->storageUsage, qint64(5000));
    QVERIFY(!m_standin.requestsTo("/cloud/api/account/acc1/limits").isEmpty());
}

// A first publish from the dialog to the opened address, with the tour linked to the new project
// at the end.
void tst_FhcloudPublish::createWithoutFolderLinksTour()
{
    HlvConfigPanoramaOutputItem *output = loadTour();
    QVERIFY(output);
    signIn();
    addFile(output, "index.html", "<html></html>");
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(confirm(run));
    QVERIFY(waitEnd(run));
    const QList<Request> created = m_standin.requestsTo("/cloud/api/account/acc1/addproject");
    QCOMPARE(created.size(), 1);
    // No folder was chosen, so the key is left out altogether and not sent empty.
    QVERIFY(!created.first().json().contains("folder"));
    QCOMPARE(created.first().json().value("name").toString(), QStringLiteral("Rules"));
    QCOMPARE(created.first().json().value("projectType").toString(), QStringLiteral("halvora"));
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p1"));
    QCOMPARE(m_controller->project()->fhcloudAccountId(), QStringLiteral("acc1"));
    // The id and the account are set as one step, so a single undo removes the link.
    QCOMPARE(ControllerFixture::history(*m_controller), QStringList{QStringLiteral("Set Cloud ID")});
    // The new link is part of the tour, which therefore counts as changed until it is saved.
    QVERIFY(!m_controller->undoStack()->isClean());
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
    // The page's name is added to the project's address. What follows the question mark changes
    // from run to run and is cut off.
    QCOMPARE(m_links->opened.first().toString().section('?', 0, 0), QStringLiteral("https://tours.example/p1/index.html"));
}

// Files named with letters of any kind and URL delimiters reach the service
// by those names, each with its own bytes.
void tst_FhcloudPublish::namesOfAnyLettersAreUploaded()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    // The names hold umlauts, Japanese letters, a sign beyond 16 bits, blanks and the characters
    // #, % and &, which mean something in an address unless they are encoded.
    const QMap<QString, QByteArray> files{{QStringLiteral("index.html"), "<html>Küche</html>"},
                                          {QStringLiteral("Küche 台所/tile #1 50% & 'x'.jpg"), "tile-1"},
                                          {QStringLiteral("Haus 🏠/tour.xml"), "<tour/>"}};
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        addFile(output, it.key(), it.value());
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    QStringList sent = m_store.uploads;
    // Uploads may arrive in any order, so both lists are sorted before they are compared.
    sent.sort();
    QStringList expected = files.keys();
    expected.sort();
    QCOMPARE(sent, expected);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QCOMPARE(m_store.files.value(it.key()).bytes, it.value());
}

// A step of the run that throws (here the question after a failed store)
// ends the run as a failed one with one sentence; the program, the project
// and its link go on.
void tst_FhcloudPublish::throwingStepEndsTheRun()
{
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    addFile(output, "index.html", "<html></html>");
    signIn();
    // A missing project leads to the question about unlinking, and that question is where the
    // error is thrown.
    m_standin.route("PUT /cloud/api/project/p1/update", Answer::json(404, "{}"));
    bool thrown = false;
    // Replaces the handler from init(). The first question throws; later ones are recorded and get
    // their default answer, so the box that reports the error can be shown.
    FhAsker::setHandler([this, &thrown](const FhAsker::Request &r) {
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("the answer could not be read");
        }
        m_asked.append(r);
        return FhAsker::defaultAnswer(r);
    });
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(run);
    QVERIFY(waitEnd(run));
    QVERIFY(thrown);
    QVERIFY(m_store.uploads.isEmpty());
    // The sentence names the output folder in the spelling of the platform, followed by the text
    // of the exception.
    const QString sentence =
        QStringLiteral("could not publish '%1': the answer could not be read").arg(QDir::toNativeSeparators(work("out")));
    bool said = false;
    // In the run's one box of failures.
    for (const FhAsker::Request &r : std::as_const(m_asked))
        said = said || r.text.contains(sentence) || r.details.split(QLatin1Char('\n')).contains(sentence);
    QStringList asked;
    for (const FhAsker::Request &r : std::as_const(m_asked))
        asked << r.title + QStringLiteral(": ") + r.text + QStringLiteral(" / ") + r.details;
    // On a failure the message lists what was asked instead, since the sentence alone would not
    // show what went wrong.
    QVERIFY2(said, qPrintable(sentence + QStringLiteral("\n-- asked:\n") + asked.join(QLatin1Char('\n'))));
    // The question was never answered, so the tour must not have been unlinked.
    QCOMPARE(m_controller->project()->fhcloudId(), QStringLiteral("p1"));
}

// The page lies one folder below tour.xml. Both the uploaded name and the opened address have to
// keep "web/" and not fall back to the file name alone.
void tst_FhcloudPublish::pageInSubfolderKeepsFolder()
{
    // Written out here because loadTour() has a fixed page, out/index.html.
    QString master = QStringLiteral("<output><htmlcss><filename>%1</filename><html><filename>%2</filename></html>"
                                    "</htmlcss></output><fhcloudproject><id>p1</id><accountid>acc1</accountid></fhcloudproject>")
                         .arg(out("tour.xml"), out("web/start.html"));
    QVERIFY(ControllerFixture::loadTour(*m_controller, {QStringLiteral("<id>n1</id>")}, master));
    HlvConfigPanoramaOutputItem *output = m_controller->project()->masterNode()->config()->output()->items().first();
    signIn();
    addFile(output, "web/start.html", "<html></html>");
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    QCOMPARE(m_store.uploads, QStringList{QStringLiteral("web/start.html")});
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
    QCOMPARE(m_links->opened.first().toString().section('?', 0, 0), QStringLiteral("https://tours.example/p1/web/start.html"));
    // Only HTML5 outputs are published.
    QCOMPARE(FhcloudPublish::request(m_controller, nullptr, nullptr, m_api.data(), [] { return true; }), nullptr);
}

// The link opened after publishing is built from the page's path segments,
// so "#", "?" and "%" in its name stay part of the name.
void tst_FhcloudPublish::publishedLinkKeepsPageName_data()
{
    // The page as a file name and the address expected for it. The blank becomes %20, and the
    // three delimiters become %23, %3F and %25, while the slash between folders stays.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("link");
    QTest::newRow("hash") << "web/tour#1.html" << "https://tours.example/p1/web/tour%231.html";
    QTest::newRow("question-mark") << "what?.html" << "https://tours.example/p1/what%3F.html";
    QTest::newRow("percent") << "100%.html" << "https://tours.example/p1/100%25.html";
    QTest::newRow("blank") << "my tour.html" << "https://tours.example/p1/my%20tour.html";
}

void tst_FhcloudPublish::publishedLinkKeepsPageName()
{
    QFETCH(QString, page);
    QFETCH(QString, link);
    QString master = QStringLiteral("<output><htmlcss><filename>%1</filename><html><filename>%2</filename></html>"
                                    "</htmlcss></output><fhcloudproject><id>p1</id><accountid>acc1</accountid></fhcloudproject>")
                         .arg(out("tour.xml"), out(page).toHtmlEscaped());
    QVERIFY(ControllerFixture::loadTour(*m_controller, {QStringLiteral("<id>n1</id>")}, master));
    HlvConfigPanoramaOutputItem *output = m_controller->project()->masterNode()->config()->output()->items().first();
    signIn();
    addFile(output, page, "<html></html>");
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    // The service gets the name as it is on disk; the encoding belongs to the address alone.
    QCOMPARE(m_store.uploads, QStringList{page});
    QTRY_COMPARE_WITH_TIMEOUT(m_links->opened.size(), 1, 5000);
    // The fully encoded form is needed, as the usual text of a QUrl shows %20 as a blank. Cutting
    // at the first question mark is still right for "what?.html", whose own mark is %3F here.
    QCOMPARE(m_links->opened.first().toString(QUrl::FullyEncoded).section('?', 0, 0), link);
}

// The service decides what publicUrl says, and the desktop would act on whatever is opened. Web
// addresses pass, in capitals too; other schemes do not.
void tst_FhcloudPublish::publicAddressSchemes_data()
{
    QTest::addColumn<QString>("publicUrl");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://tours.example/p1/" << true;
    QTest::newRow("http-upper-case") << "HTTP://Tours.Example/p1/" << true;
    QTest::newRow("file") << "file:///etc/" << false;
    QTest::newRow("javascript") << "javascript:alert(1)//" << false;
}

// The run itself succeeds in all rows; what differs is whether the address is opened at its end.
void tst_FhcloudPublish::publicAddressSchemes()
{
    QFETCH(QString, publicUrl);
    QFETCH(bool, opened);
    HlvConfigPanoramaOutputItem *output = loadTour("p1");
    QVERIFY(output);
    signIn();
    addFile(output, "index.html", "<html></html>");
    // Replaces the usual update answer, so the address under test comes in where the run reads the
    // project's address.
    m_standin.route("PUT /cloud/api/project/p1/update", Answer::json(200, projectWithUrl(publicUrl)));
    QPointer<FhcloudPublish> run = request(output);
    QVERIFY(waitEnd(run));
    // Needed before the count, because an address that is wrongly opened would also come a little
    // after the run.
    QVERIFY(waitPastAddress());
    QCOMPARE(m_links->opened.size(), opened ? 1 : 0);
    if (opened)
        QVERIFY(m_links->opened.first().toString().startsWith(QUrl(publicUrl).toString() + "index.html?ts="));
    else
        QVERIFY(m_log->contains("Cloud address not opened"));
}

QTEST_MAIN(tst_FhcloudPublish)
#include "tst_fhcloudpublish.moc"
