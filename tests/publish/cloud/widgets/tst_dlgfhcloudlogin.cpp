// The cloud sign-in dialog on a real sign-in object against the stand-in
// maker service and cloud API on 127.0.0.1: the silent renewal on opening,
// the three methods, the exchange, and late replies after the dialog closed.
// The log is searched for the secrets every case used.

#include "../cloudstandin.h"
#include "dlgfhcloudlogin.h"
#include "fhasker.h"
#include "fhcloudauth.h"
#include "fhcloudconfig.h"
#include "fhcloudtokenstore.h"
#include "fhcredentialstore.h"
#include "servicesentence.h"
#include "uitestsupport.h"
#include "waitingspinnerwidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace CloudTest;

namespace {
// These five values are what cleanup() looks for in the log, so a new case should sign in with
// them rather than with literals of its own, which the search would not know. Each is distinct, so
// a hit tells which one leaked.
const QString kMakerRefresh = QStringLiteral("MAKERREFRESH-77aa");
const QString kMakerAccess = QStringLiteral("MAKERACCESS-77aa");
const QString kCloudRefresh = QStringLiteral("CLOUDREFRESH-88bb");
const QString kCloudAccess = QStringLiteral("CLOUDACCESS-88bb");
// The row "reason-repeats-the-password" spells this password out inside a raw string, so a change
// here has to be made there too.
const QString kPassword = QStringLiteral("Pa55-word!x");

// The body of a successful answer from the maker's token address. It carries an access token but
// no refresh token.
QByteArray makerTokens()
{
    return QJsonDocument(QJsonObject{{"token_type", "Bearer"}, {"access_token", kMakerAccess}, {"expires_in", 3600}})
        .toJson(QJsonDocument::Compact);
}
// The body that both the cloud's refresh address and the exchange answer with. It brings a new
// refresh token beside the access token, while the password sign-in cases answer with "token"
// alone.
QByteArray cloudTokens()
{
    return QJsonDocument(QJsonObject{{"token", kCloudAccess}, {"refreshToken", kCloudRefresh}}).toJson(QJsonDocument::Compact);
}
} // namespace

class tst_DlgFhcloudLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        m_log.reset(new LogCatcher);
        useOwnSettings(m_settingsDir, QStringLiteral("tst_dlgfhcloudlogin"));
        QVERIFY(m_standin.start());
        pointSettingsAt(m_standin.baseUrl());
    }

    void cleanupTestCase() { m_log.reset(); }

    // First of the cases: no sign-in window was opened before in this run.
    void missingCredentialStoreToldOnce()
    {
        // The note can be expected only when the backend is chosen automatically and that choice
        // found nothing persistent. On a machine with a working store the case is skipped, not
        // failed.
        if (FhCredentialStore::backend() != FhCredentialStore::Backend::Automatic || FhCredentialStore().isPersistent())
            QSKIP("The session keeps credentials: nothing to tell.");
        const QString note = QStringLiteral("No credential store (Secret Service) is available: the sign-in is not "
                                            "remembered once the program ends.");
        {
            // The empty second argument gives the dialog no renewal to run on opening;
            // silentRenewalOnOpening passes a lambda there. The block destroys this dialog before
            // the second one is made.
            DlgFhcloudLogin first(m_auth.data(), {});
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            QVERIFY(first.storeNoteLabel->isVisible());
            QCOMPARE(first.storeNoteLabel->text(), note);
            FhTest::saveScreenshot(&first, QStringLiteral("dlgfhcloudlogin-no-credential-store"));
        }
        DlgFhcloudLogin second(m_auth.data(), {});
        second.show();
        // A child widget of a window that is not shown reports isVisible() as false, so the check
        // that the note is hidden means something only once the window is really up.
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QVERIFY(!second.storeNoteLabel->isVisible());
        // No box: the note is in the window.
        QVERIFY(FhAsker::recorded().isEmpty());
    }

    void init()
    {
        m_standin.clear();
        m_auth.reset(new FhcloudAuth(nullptr));
        m_store.reset(new FhcloudTokenStore(m_auth.data()));
        m_log->clear();
        FhAsker::clearRecorded();
    }

    // Runs after each row, also after one that failed, so the search for secrets covers the error
    // paths as well. It is a plain substring search: a token inside a longer line, such as a
    // dumped answer, counts as a hit, and the line is printed with the failure.
    void cleanup()
    {
        for (const QString &line : m_log->lines()) {
            for (const QString &secret : {kMakerRefresh, kMakerAccess, kCloudRefresh, kCloudAccess, kPassword})
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
        // The store works on the sign-in object through a plain pointer, so it goes first.
        m_store.reset();
        m_auth.reset();
    }

    // A status of 0 marks a service the row expects not to be asked. The paths column is the exact
    // sequence of requests, and the status text is compared in the rows where the dialog stays
    // open.
    void silentRenewalOnOpening_data()
    {
        QTest::addColumn<QString>("cloudRefresh");
        QTest::addColumn<QString>("makerRefresh");
        QTest::addColumn<int>("cloudStatus");
        QTest::addColumn<int>("makerStatus");
        QTest::addColumn<int>("exchangeStatus");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("valid-cloud-token-closes-untouched")
            << kCloudRefresh << "" << 200 << 0 << 0 << true << "use cloud refresh token"
            << QStringList{"/cloud/api/auth/refreshtoken"};
        QTest::newRow("no-tokens-idle") << "" << "" << 0 << 0 << 0 << false << "-" << QStringList{};
        // The longest route: the cloud refuses its refresh token with 401, the maker accepts its
        // own with 200, and the new maker token is exchanged for a cloud token with 200, so three
        // requests go out and the dialog closes.
        QTest::newRow("bad-cloud-good-maker-exchanged")
            << kCloudRefresh << kMakerRefresh << 401 << 200 << 200 << true << "Requesting Fernhollow Cloud token"
            << QStringList{"/cloud/api/auth/refreshtoken", "/maker/oauth/token", "/cloud/api/auth/fernhollow"};
        // Without a cloud refresh token the first step is left out. The maker renews, but the
        // exchange answers 500, which ends in "error" with the dialog open.
        QTest::newRow("exchange-refused-error") << "" << kMakerRefresh << 0 << 200 << 500 << false << "error"
                                                << QStringList{"/maker/oauth/token", "/cloud/api/auth/fernhollow"};
        // The maker refuses too, so no exchange is tried. The status keeps the text of the last
        // step and the dialog waits for a manual sign-in.
        QTest::newRow("both-refused-waits") << kCloudRefresh << kMakerRefresh << 401 << 400 << 0 << false
                                            << "use Fernhollow refresh token"
                                            << QStringList{"/cloud/api/auth/refreshtoken", "/maker/oauth/token"};
    }

    void silentRenewalOnOpening()
    {
        QFETCH(QString, cloudRefresh);
        QFETCH(QString, makerRefresh);
        QFETCH(int, cloudStatus);
        QFETCH(int, makerStatus);
        QFETCH(int, exchangeStatus);
        QFETCH(bool, closes);
        QFETCH(QString, status);
        QFETCH(QStringList, paths);
        // The second argument selects the service: true for the cloud's refresh token, false for
        // the maker's. Both are set before the dialog exists because its opening starts the
        // renewal.
        m_auth->setRefreshToken(cloudRefresh, true);
        m_auth->setRefreshToken(makerRefresh, false);
        // All three routes are set in every row, whether or not the row should reach them. A
        // request too many then gets an answer and turns up in the comparison of paths at the end.
        m_standin.route("POST /cloud/api/auth/refreshtoken",
                        Answer::json(cloudStatus, cloudStatus == 200 ? cloudTokens() : QByteArray("{\"error\":\"expired\"}")));
        m_standin.route("POST /maker/oauth/token",
                        Answer::json(makerStatus, makerStatus == 200 ? makerTokens() : QByteArray("{\"error\":\"invalid_request\"}")));
        m_standin.route("POST /cloud/api/auth/fernhollow",
                        Answer::json(exchangeStatus, exchangeStatus == 200 ? cloudTokens() : QByteArray("{}")));
        // The dialog deletes itself when it closes, and the QPointer turns null at that moment,
        // which is how the case sees that it closed. It has to be on the heap for that.
        QPointer<DlgFhcloudLogin> dialog = new DlgFhcloudLogin(m_auth.data(), [this] { return m_store->requestFhcloudToken(); });
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        // Checked before the event loop runs again: show() itself must leave the status untouched,
        // so the renewal can only begin later, from the loop.
        QCOMPARE(dialog->statusLabel->text(), QStringLiteral("-"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Connect to Fernhollow Cloud"));
        QVERIFY(!dialog->userEdit->isEnabled() && !dialog->passwordEdit->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return m_standin.requests.size() >= paths.size(); }, 10000));
        if (closes) {
            QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 10000));
            QCOMPARE(m_auth->cloudAccessToken, kCloudAccess);
        } else {
            // Gives the last answer time to be handled, and an unwanted request time to arrive. In
            // the row without tokens this pause is the only chance for such a request to show.
            QTest::qWait(300);
            QVERIFY(dialog);
            QCOMPARE(dialog->statusLabel->text(), status);
            QVERIFY(!dialog->isBusy());
            QVERIFY(dialog->loginButton->isEnabled());
            FhTest::saveScreenshot(dialog, QStringLiteral("dlgfhcloudlogin-") + QTest::currentDataTag());
            // This dialog was not closed, so WA_DeleteOnClose has not acted and it has to be
            // deleted by hand.
            delete dialog;
        }
        QStringList seen;
        for (const Request &r : std::as_const(m_standin.requests))
            seen << r.path;
        // Compares order and number at once: a repeated, left out or swapped request fails here
        // even if the dialog ended in the right state.
        QCOMPARE(seen, paths);
    }

    // Walks through the method list by keyboard: index 0 is the browser sign-in without user
    // fields, 1 the maker password and 2 the cloud password, both with them. Going back with Home
    // has to disable the fields again, not just enable them once.
    void methodsEnableFields()
    {
        DlgFhcloudLogin dialog(m_auth.data(), {});
        dialog.show();
        QCOMPARE(dialog.methodCombo->count(), 3);
        // The item's data identifies the method independently of the visible text, so it is pinned
        // separately from the label.
        QCOMPARE(dialog.methodCombo->itemData(1).toString(), QStringLiteral("comlogin"));
        QCOMPARE(dialog.methodCombo->itemText(2), QStringLiteral("Fernhollow Cloud - User/Password"));
        QTest::keyClick(dialog.methodCombo, Qt::Key_Down);
        QVERIFY(dialog.userEdit->isEnabled() && dialog.passwordEdit->isEnabled() && dialog.userLabel->isEnabled());
        QTest::keyClick(dialog.methodCombo, Qt::Key_Down);
        QVERIFY(dialog.userEdit->isEnabled());
        QTest::keyClick(dialog.methodCombo, Qt::Key_Home);
        QVERIFY(!dialog.userEdit->isEnabled() && !dialog.passwordLabel->isEnabled());
        QCOMPARE(dialog.passwordEdit->echoMode(), QLineEdit::Password);
    }

    // Success depends on a token that is a JSON string, not on the HTTP status alone. With
    // {"token":42} and status 200 the dialog says "Logged in", yet it stays open, keeps no access
    // token and sends no signal.
    void cloudPasswordSignIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("text");
        QTest::newRow("token-closes") << 200 << QByteArray("{\"token\":\"" + kCloudAccess.toUtf8() + "\"}") << true << "Logged in";
        QTest::newRow("no-string-token-stays") << 200 << QByteArray("{\"token\":42}") << false << "Logged in";
        QTest::newRow("refused") << 401 << QByteArray("{\"error\":\"bad\"}") << false << "not logged in";
    }

    void cloudPasswordSignIn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, closes);
        QFETCH(QString, text);
        m_standin.route("POST /cloud/api/login", Answer::json(status, answer));
        QPointer<DlgFhcloudLogin> dialog = new DlgFhcloudLogin(m_auth.data(), {});
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QSignalSpy authenticated(m_auth.data(), &FhcloudAuth::fhcloudAuthenticated);
        // The method is chosen before typing because the user and password fields are disabled
        // under method 0.
        dialog->methodCombo->setCurrentIndex(2);
        QTest::keyClicks(dialog->userEdit, "ann@example.org");
        QTest::keyClicks(dialog->passwordEdit, kPassword);
        QTest::mouseClick(dialog->loginButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_standin.requestsTo("/cloud/api/login").size() == 1; }, 10000));
        // The cloud password sign-in sends its fields as JSON, whereas the maker password sign-in
        // sends a form, so the two are read back with json() and form().
        const Request r = m_standin.requestsTo("/cloud/api/login").first();
        QCOMPARE(r.json().value("username").toString(), QStringLiteral("ann@example.org"));
        QCOMPARE(r.json().value("password").toString(), kPassword);
        if (closes) {
            QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 10000));
            QCOMPARE(m_auth->cloudAccessToken, kCloudAccess);
            QCOMPARE(authenticated.count(), 1);
        } else {
            QVERIFY(QTest::qWaitFor([&] { return dialog->statusLabel->text() == text; }, 10000));
            // The status text may be set before other effects of the same answer. The short pause
            // lets a wrong close or a late signal happen before the checks that rule them out.
            QTest::qWait(50);
            QVERIFY(dialog);
            QVERIFY(m_auth->cloudAccessToken.isEmpty());
            QCOMPARE(authenticated.count(), 0);
            delete dialog;
        }
    }

    // Follows a refused maker password to its box, which is read from FhAsker's record. The
    // password has to reach the service in the form unchanged and must not appear in the box.
    void makerPasswordFailureShowsBox()
    {
        m_standin.route("POST /maker/oauth/token", Answer::json(401, "{\"error\":\"invalid_grant\"}"));
        DlgFhcloudLogin dialog(m_auth.data(), {});
        dialog.show();
        dialog.methodCombo->setCurrentIndex(1);
        QTest::keyClicks(dialog.userEdit, "ann");
        QTest::keyClicks(dialog.passwordEdit, kPassword);
        QTest::mouseClick(dialog.loginButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !FhAsker::recorded().isEmpty(); }, 10000));
        const FhAsker::Request box = FhAsker::recorded().first();
        QCOMPARE(box.title, QStringLiteral("Login failed"));
        QCOMPARE(box.icon, FhAsker::Warning);
        QVERIFY(!box.text.contains(kPassword));
        QCOMPARE(m_standin.requestsTo("/maker/oauth/token").first().form().value("password"), kPassword);
    }

    // A refused password sign-in says the service's reason, not the
    // network layer's "Host requires authentication".
    void makerPasswordFailureSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        // A description in words wins over the short error code beside it. The next row shows the
        // code being used when there is nothing else.
        QTest::newRow("description") << QByteArray(R"({"error":"invalid_grant","error_description":"Wrong password."})")
                                     << "Wrong password.";
        QTest::newRow("error-only") << QByteArray(R"({"error":"invalid_grant"})") << "invalid_grant";
        // Here "error" is an object instead of a string, and the sentence is taken from its
        // "message".
        QTest::newRow("message-object") << QByteArray(R"({"error":{"message":"Account locked."}})") << "Account locked.";
        // The service's reason echoes the typed password, and the box has to show it masked:
        // "Pa55-word!x is wrong" becomes "*** is wrong".
        QTest::newRow("reason-repeats-the-password")
            << QByteArray(R"({"error_description":"Pa55-word!x is wrong"})") << "*** is wrong";
    }

    void makerPasswordFailureSaysWhy()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        m_standin.route("POST /maker/oauth/token", Answer::json(401, answer));
        DlgFhcloudLogin dialog(m_auth.data(), {});
        dialog.show();
        dialog.methodCombo->setCurrentIndex(1);
        QTest::keyClicks(dialog.userEdit, "ann");
        QTest::keyClicks(dialog.passwordEdit, kPassword);
        QTest::mouseClick(dialog.loginButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !FhAsker::recorded().isEmpty(); }, 10000));
        // Exactly one box: a second report of the same failure would fail here.
        QCOMPARE(FhAsker::recorded().size(), 1);
        QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Login failed"));
        QCOMPARE(FhAsker::recorded().first().text, text);
    }

    // Where a failure is told depends on its kind and on the method. An unreachable cloud service
    // is named in the status line without a box, an unreachable maker service in a box with the
    // status still "-", and an empty address in a box with "not logged in" for all three methods.
    void unreachableOrUnsetServiceIsNamed_data()
    {
        QTest::addColumn<int>("method"); // index in the method list
        // The word "standin" is needed as a marker because an empty address is itself one of the
        // values under test.
        QTest::addColumn<QString>("maker"); // the addresses; "standin" keeps the stand-in's
        QTest::addColumn<QString>("cloud");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("status");
        // A loopback port on which no service is expected to listen, so the connection fails at
        // once and nothing leaves the machine.
        const QString refused = QStringLiteral("http://127.0.0.1:1");
        QTest::newRow("cloud-password-no-network")
            << 2 << "standin" << refused << ""
            << "The Fernhollow Cloud service could not be reached at http://127.0.0.1:1.\nCheck the network connection.";
        QTest::newRow("maker-password-no-network")
            << 1 << refused << "standin"
            << "The Fernhollow service could not be reached at http://127.0.0.1:1.\nCheck the network connection."
            << "-";
        QTest::newRow("maker-password-empty-address")
            << 1 << "" << "standin"
            << "The sign-in cannot start: the setting \"fhcloud/makersiteurl\" (the address of the service) is empty."
            << "not logged in";
        QTest::newRow("cloud-password-empty-address")
            << 2 << "standin" << ""
            << "The sign-in cannot start: the setting \"fhcloud/apibaseurl\" (the address of the service) is empty."
            << "not logged in";
        QTest::newRow("browser-empty-address")
            << 0 << "" << "standin"
            << "The sign-in cannot start: the setting \"fhcloud/makersiteurl\" (the address of the service) is empty."
            << "not logged in";
    }

    void unreachableOrUnsetServiceIsNamed()
    {
        QFETCH(int, method);
        QFETCH(QString, maker);
        QFETCH(QString, cloud);
        QFETCH(QString, box);
        QFETCH(QString, status);
        FhcloudConfig config = FhcloudConfig::current();
        if (maker != QLatin1String("standin"))
            config.makerSiteUrl = maker;
        if (cloud != QLatin1String("standin"))
            config.apiBaseUrl = cloud;
        // Declared before the dialog, which holds a pointer to it: locals are destroyed in reverse
        // order, so the dialog goes first.
        FhcloudAuth auth(nullptr, config);
        QSignalSpy opened(&auth, &FhcloudAuth::fhcloudAuthenticated);
        DlgFhcloudLogin dialog(&auth, {});
        dialog.show();
        dialog.methodCombo->setCurrentIndex(method);
        if (method != 0) {
            QTest::keyClicks(dialog.userEdit, "ann");
            QTest::keyClicks(dialog.passwordEdit, kPassword);
        }
        QTest::mouseClick(dialog.loginButton, Qt::LeftButton);
        // An empty box column means the message belongs in the status line, so the wait is for
        // that text, and a box on top of it is an error.
        if (box.isEmpty()) {
            QVERIFY(QTest::qWaitFor([&] { return dialog.statusLabel->text() == status; }, 10000));
            QVERIFY(FhAsker::recorded().isEmpty());
        } else {
            QVERIFY(QTest::qWaitFor([&] { return !FhAsker::recorded().isEmpty(); }, 10000));
            QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Login failed"));
            QCOMPARE(FhAsker::recorded().first().text, box);
            QCOMPARE(dialog.statusLabel->text(), status);
        }
        FhTest::saveScreenshot(&dialog, QStringLiteral("dlgfhcloudlogin-") + QTest::currentDataTag());
        // An unset address sends nothing anywhere.
        if (maker.isEmpty() || cloud.isEmpty())
            QVERIFY(m_standin.requests.isEmpty());
        QCOMPARE(opened.count(), 0);
    }

    // The code of the browser sign-in came back, then its exchange for
    // tokens failed: the dialog says so and why.
    void browserSignInFailureIsShown_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("token-service-unreachable")
            << false << 0 << QByteArray()
            << "Sign-in failed: The Fernhollow service could not be reached at http://127.0.0.1:1.\nCheck the network "
               "connection.";
        QTest::newRow("code-refused-with-the-service-reason")
            << true << 400 << QByteArray(R"({"error":"invalid_grant","error_description":"The code has expired."})")
            << "Sign-in failed: The code has expired.";
        QTest::newRow("code-refused-bare") << true << 400 << QByteArray(R"({"error":"invalid_grant"})")
                                           << "Sign-in failed: invalid_grant";
        QTest::newRow("answer-without-tokens") << true << 200 << QByteArray("{}")
                                               << "Sign-in failed: The answer holds no tokens.";
    }

    // No browser takes part. The case puts an authorization code into the sign-in object and calls
    // requestTokens() itself, so the dialog hears of the failure only through that object and has
    // to exist before the call.
    void browserSignInFailureIsShown()
    {
        QFETCH(bool, reachable);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        FhcloudConfig config = FhcloudConfig::current();
        if (!reachable)
            config.makerSiteUrl = QStringLiteral("http://127.0.0.1:1");
        FhcloudAuth auth(nullptr, config);
        m_standin.route("POST /maker/oauth/token", Answer::json(status, answer));
        DlgFhcloudLogin dialog(&auth, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // What the loopback does once the browser brought the code back.
        {
            // The lock covers just the write and is released at the end of the block, before
            // requestTokens() runs.
            QMutexLocker lock(auth.mutex());
            auth.authorizationCode = QStringLiteral("CODE-5511");
        }
        auth.requestTokens();
        // Waits for any change from "-" and not for the expected text, so that a wrong message is
        // shown in the comparison instead of ending in a timeout.
        QVERIFY(QTest::qWaitFor([&] { return dialog.statusLabel->text() != QStringLiteral("-"); }, 10000));
        QCOMPARE(dialog.statusLabel->text(), text);
        QVERIFY(!dialog.isBusy());
        QVERIFY(dialog.loginButton->isEnabled());
        QCOMPARE(m_standin.requestsTo("/maker/oauth/token").size(), reachable ? 1 : 0);
        // The window makes room for the whole text.
        QTRY_VERIFY(dialog.statusLabel->width() >= dialog.statusLabel->sizeHint().width()
                    && dialog.statusLabel->height() >= dialog.statusLabel->sizeHint().height());
        FhTest::saveScreenshot(&dialog, QStringLiteral("dlgfhcloudlogin-") + QTest::currentDataTag());
        QVERIFY(!dialog.statusLabel->text().contains(QStringLiteral("CODE-5511")));
    }

    // Every way a sign-in fails once a connection was made is said in the
    // client's sentence for it, in each method's own place: the browser
    // sign-in's status line, the maker password's box, the cloud password's
    // box under "not logged in". A service's sentence of 15 KB is there in
    // full, in a window that fits the screen and scrolls.
    void eachMethodEachFault_data()
    {
        QTest::addColumn<int>("method"); // index in the method list
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box"); // empty: none
        // A new name here also needs its sentence in the chain below and its branch in
        // eachMethodEachFault(). Without them it would expect the text for an answer without
        // tokens while the service sends a good answer.
        const char *faults[] = {"unverified-identity", "no-answer", "declared-length-far-past-body",
                                "redirect-elsewhere",  "cut-200",   "long-sentence",
                                "answer-without-id"};
        for (int method = 0; method < 3; ++method) {
            const bool cloud = method == 2;
            const QString subject = cloud ? QStringLiteral("The cloud service") : QStringLiteral("The sign-in service");
            for (const char *fault : faults) {
                const QString kind = QString::fromLatin1(fault);
                QString said;
                if (kind == "unverified-identity")
                    said = "The identity of " + subject.toLower() + " could not be verified; nothing was sent.";
                else if (kind == "no-answer" || kind == "declared-length-far-past-body")
                    said = subject + " did not answer in time.";
                else if (kind == "redirect-elsewhere")
                    said = subject + " answered the request to %address% with a redirect to %elsewhere%, which is not "
                                     "followed.";
                else if (kind == "cut-200")
                    said = subject + " sent an incomplete answer: the connection broke.";
                else if (kind == "long-sentence")
                    said = FhTest::longServiceSentence();
                else
                    said = cloud ? QStringLiteral("The cloud service sent an answer that is not the one asked for: it "
                                                  "has no \u201ctoken\u201d.")
                                 : QStringLiteral("The answer holds no tokens.");
                const char *name = method == 0 ? "browser" : method == 1 ? "maker-password" : "cloud-password";
                if (method == 0)
                    QTest::addRow("%s/%s", name, fault) << method << kind << "Sign-in failed: " + said << QString();
                else
                    QTest::addRow("%s/%s", name, fault)
                        << method << kind << (cloud ? QStringLiteral("not logged in") : QStringLiteral("-")) << said;
            }
        }
    }

    // Sets up one fault, runs one sign-in and checks that it is told once, in the right place,
    // with no success signal. The first two limits are 300 and 700 for "no-answer", 600 and 300
    // for "declared-length-far-past-body", and 600 and 700 otherwise, so each of those two rows
    // has a different limit as its shortest.
    void eachMethodEachFault()
    {
        QFETCH(int, method);
        QFETCH(QString, fault);
        QFETCH(QString, status);
        QFETCH(QString, box);
        // The rows whose one request meets the stall or the deadline have
        // it shorter; in the others every request is answered within it.
        ShortDeadlines deadlines(fault == "no-answer" ? 300 : 600, fault == "declared-length-far-past-body" ? 300 : 700, 10);
        // A second origin, which nothing may reach.
        Standin elsewhere;
        // Started in every row, so the check that nothing reached it applies to all the faults and
        // not just to the redirect.
        QVERIFY(elsewhere.start());
        // The services over TLS with a certificate nobody vouches for.
        Standin tls;
        QTemporaryDir tlsFolder;
        if (fault == "unverified-identity")
            QVERIFY2(tls.start(true, tlsFolder.path()), "openssl made no certificate");
        // From here on the TLS row runs through the same lines as the others; only the server
        // behind the reference differs.
        Standin &service = fault == "unverified-identity" ? tls : m_standin;
        const bool cloud = method == 2;
        const QString path = cloud ? QStringLiteral("/cloud/api/login") : QStringLiteral("/maker/oauth/token");
        const QByteArray route = "POST " + path.toLatin1();
        // Starts from an answer that would sign in. For the TLS, silent, overlong and cut rows it
        // is kept underneath the fault, so a client that overlooked the fault would succeed and be
        // caught by the signal counts at the end.
        Answer answer = Answer::json(200, cloud ? QByteArray("{\"token\":\"" + kCloudAccess.toUtf8() + "\"}")
                                                : makerTokens());
        if (fault == "no-answer") {
            answer.fault = Answer::Silent;
        } else if (fault == "declared-length-far-past-body") {
            answer.fault = Answer::Overlong;
        } else if (fault == "redirect-elsewhere") {
            // Status 307 asks for the same method and body at the new address, so following it
            // would hand the code or the password to the other server.
            answer = Answer::json(307, "{}");
            answer.headers.append(qMakePair(QByteArray("Location"), (elsewhere.baseUrl() + path).toUtf8()));
        } else if (fault == "cut-200") {
            answer.fault = Answer::CutAfterBody;
        } else if (fault == "long-sentence") {
            answer = Answer::json(400, QJsonDocument(QJsonObject{{"message", FhTest::longServiceSentence()}})
                                           .toJson(QJsonDocument::Compact));
        } else if (fault == "answer-without-id") {
            answer = Answer::json(200, cloud ? QByteArray("{\"name\":\"ann\"}")
                                             : QByteArray("{\"token_type\":\"Bearer\",\"expires_in\":3600}"));
        }
        service.route(route, answer);
        // The addresses are known now, so the marks are filled in. Rows whose text has no marks
        // pass through unchanged.
        status.replace(QLatin1String("%address%"), service.baseUrl() + path)
            .replace(QLatin1String("%elsewhere%"), elsewhere.baseUrl() + path);
        box.replace(QLatin1String("%address%"), service.baseUrl() + path)
            .replace(QLatin1String("%elsewhere%"), elsewhere.baseUrl() + path);

        FhcloudConfig config = FhcloudConfig::current();
        config.makerSiteUrl = service.baseUrl() + QStringLiteral("/maker");
        config.apiBaseUrl = service.baseUrl() + QStringLiteral("/cloud");
        FhcloudAuth auth(nullptr, config);
        // Both signals are watched because the maker and the cloud report success separately; the
        // sum of their counts has to be 0.
        QSignalSpy signedIn(&auth, &FhcloudAuth::fernhollowAuthenticated);
        QSignalSpy cloudSignedIn(&auth, &FhcloudAuth::fhcloudAuthenticated);
        DlgFhcloudLogin dialog(&auth, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (method == 0) {
            // What the loopback does once the browser brought the code back.
            {
                QMutexLocker lock(auth.mutex());
                auth.authorizationCode = QStringLiteral("CODE-5511");
            }
            auth.requestTokens();
        } else {
            dialog.methodCombo->setCurrentIndex(method);
            QTest::keyClicks(dialog.userEdit, "ann");
            QTest::keyClicks(dialog.passwordEdit, kPassword);
            QTest::mouseClick(dialog.loginButton, Qt::LeftButton);
        }
        // Stops at the first report in either place. The comparisons after it then decide whether
        // it was the right place.
        QVERIFY(QTest::qWaitFor([&] { return !FhAsker::recorded().isEmpty() || dialog.statusLabel->text() != "-"; },
                                10000));
        FhTest::waitOutLateReports(); // a late second report would show here
        QCOMPARE(dialog.statusLabel->text(), status);
        if (box.isEmpty()) {
            QVERIFY(FhAsker::recorded().isEmpty());
        } else {
            QCOMPARE(FhAsker::recorded().size(), 1);
            QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Login failed"));
            QCOMPARE(FhAsker::recorded().first().text, box);
        }
        QVERIFY(elsewhere.requests.isEmpty());
        QCOMPARE(signedIn.count() + cloudSignedIn.count(), 0);
        // After a failure the dialog has to be ready for another try, whichever fault it was.
        QVERIFY(!dialog.isBusy());
        QVERIFY(dialog.loginButton->isEnabled());
        // However long the text, the window fits the screen; a text taller
        // than its room scrolls.
        QTRY_VERIFY(dialog.statusLabel->width() >= dialog.statusLabel->sizeHint().width() || status.size() > 200);
        // The available geometry leaves out areas such as a task bar, and the frame geometry
        // includes the title bar and borders, so this measures what really has to fit.
        const QRect available = dialog.screen()->availableGeometry();
        QVERIFY2(dialog.frameGeometry().width() <= available.width()
                     && dialog.frameGeometry().height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2")
                                .arg(dialog.frameGeometry().width())
                                .arg(dialog.frameGeometry().height())));
        // Found by its object name, which the dialog therefore has to keep.
        auto *area = dialog.findChild<QScrollArea *>(QStringLiteral("statusArea"));
        QVERIFY(area);
        // Among these rows only the browser's long sentence makes the status this long. In the
        // password methods that sentence is in the box, and the status is "-" or "not logged in".
        if (status.size() > 2000)
            QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        // A slash in the row name would be read as a folder, so "browser/cut-200" becomes
        // "browser-cut-200" in the file name. An empty result means no picture was saved and fails
        // the row.
        QVERIFY(!FhTest::saveScreenshot(&dialog, QStringLiteral("dlgfhcloudlogin-")
                                                     + QString::fromLatin1(QTest::currentDataTag()).replace('/', '-'))
                     .isEmpty());
    }

    // The request belongs to the sign-in object and outlives the dialog, so handling the answer
    // must not depend on the dialog still being there. m_auth stays alive until cleanup().
    void closedWhileRequestRuns()
    {
        Answer slow = Answer::json(200, "{\"token\":\"" + kCloudAccess.toUtf8() + "\"}");
        // Holds the answer back while the dialog closes and is deleted.
        slow.delayMs = 300;
        m_standin.route("POST /cloud/api/login", slow);
        QPointer<DlgFhcloudLogin> dialog = new DlgFhcloudLogin(m_auth.data(), {});
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        dialog->methodCombo->setCurrentIndex(2);
        QTest::mouseClick(dialog->loginButton, Qt::LeftButton);
        dialog->close();
        QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000));
        // The token is still taken once the answer arrives.
        QVERIFY(QTest::qWaitFor([&] { return m_auth->cloudAccessToken == kCloudAccess; }, 10000));
    }

private:
    // Members are destroyed in reverse order, so the folder for the settings is removed after
    // everything declared below it is gone.
    QTemporaryDir m_settingsDir;
    QScopedPointer<LogCatcher> m_log;
    Standin m_standin;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudTokenStore> m_store;
};

// The macro also creates the QApplication that the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_DlgFhcloudLogin)
#include "tst_dlgfhcloudlogin.moc"
