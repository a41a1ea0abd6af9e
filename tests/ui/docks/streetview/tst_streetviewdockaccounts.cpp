// The Street View dock's accounts as a user meets them: the first start, the
// account chosen at start, signing in through the browser and the built-in
// server, revoking, a refused refresh, the error box, a loaded project's
// account, and two windows that sign in side by side.

#include "dockfixture.h"
#include "servicedeadlines.h"
#include "servicesentence.h"
#include "textanswers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using namespace DockTest;

namespace {
// Accounts are kept under a scrambled form of the token, never compared in plain text here. The
// tests work out the expected value with the same class the dock uses, which needs the same token
// to give the same handle each time.
QString handleOf(const QString &refreshToken)
{
    FhGoogleOAuth oauth(nullptr);
    oauth.setRefreshToken(refreshToken);
    return oauth.scrambledRefreshToken();
}

// Leaves an account behind as an earlier session would: the name in the settings, the handle in
// the credential store under the same id. To be called before the window is made, since the dock
// reads its accounts then.
void listAccount(const QString &id, const QString &name, const QString &refreshToken)
{
    QSettings settings;
    settings.setValue(QStringLiteral("google_oauth/accounts/%1/name").arg(id), name);
    // Written out at once, so the dock's own settings object finds the name.
    settings.sync();
    FhCredentialStore().writeEntry(QStringLiteral("google_oauth/") + id, handleOf(refreshToken));
}

// Leaves out the code exchanges of browser sign-ins, which go to the same address, so the list
// shows which stored or typed tokens were used, in order of use.
QStringList refreshTokensSent(const Server &google)
{
    QStringList tokens;
    for (const Request &r : google.requestsTo(QStringLiteral("/o/oauth2/token")))
        if (r.form().queryItemValue("grant_type") == QLatin1String("refresh_token"))
            tokens << r.form().queryItemValue("refresh_token", QUrl::FullyDecoded);
    return tokens;
}

// The order is kept, so a comparison checks the sorting of the accounts as well as their names.
QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}
} // namespace

class tst_StreetViewDockAccounts : public QObject
{
    Q_OBJECT
    Environment m_env;
    // One loopback server for all cases; the docks find it through the locator.
    FhHttpServer m_server;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartHasNoAccounts();
    void startAccount_data();
    void startAccount();
    void grantWhileServerStopped();
    void signInWritesTheAccountAtOnce();
    void altClickTakesARefreshToken();
    void revokeOnlyAccount();
    void revokeOneOfTwo();
    void refusedRefreshKeepsTheRecord();
    void errorBox_data();
    void errorBox();
    void signInFailureInTheClientsWords_data();
    void signInFailureInTheClientsWords();
    void sameFailureWhileItsBoxIsOpenIsOneBox();
    void loadedProjectSelectsItsAccount();
    void twoWindowsKeepBothAccounts();
    void legacyHandleMovesToTheCredentialStore();
};

void tst_StreetViewDockAccounts::initTestCase()
{
    initEnvironment();
    // A failure here stops the whole test, since no browser sign-in could ever finish.
    QVERIFY(serveSignIn(m_server));
}

void tst_StreetViewDockAccounts::init()
{
    resetCase(m_env);
}

void tst_StreetViewDockAccounts::cleanup()
{
    // Puts the shared server back after a case that pointed the locator at one of its own, which
    // is gone when the case ends.
    DockWidgetStreetView::setWebServerLocator([this]() { return &m_server; });
}

void tst_StreetViewDockAccounts::firstStartHasNoAccounts()
{
    Google google;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    // Gives a request that should not happen the time to arrive, so the empty request list below
    // means something.
    QTest::qWait(50);
    QCOMPARE(w.dock->accountCombo()->count(), 0);
    QVERIFY(!w.dock->viewAccountButton()->isEnabled());
    // The project has images and positions, so it is the lack of an account that keeps the upload
    // off.
    QVERIFY(!w.dock->projectUploadButton()->isEnabled());
    QVERIFY(google.api.requests.isEmpty());
    QVERIFY(!FhTest::saveScreenshot(&w.window, QStringLiteral("streetview-dock-signed-out")).isEmpty());
}

void tst_StreetViewDockAccounts::startAccount_data()
{
    QTest::addColumn<QString>("lastActive");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("last-active-names-second") << "acct-b" << "acct-b" << "Bob";
    // The id acct-x is not stored, so the dock falls back to the smallest stored one, acct-a.
    QTest::newRow("unknown-last-active-takes-smaller-id") << "acct-x" << "acct-a" << "Ann";
    QTest::newRow("no-last-active-takes-smaller-id") << "" << "acct-a" << "Ann";
}

void tst_StreetViewDockAccounts::startAccount()
{
    QFETCH(QString, lastActive);
    QFETCH(QString, expectedId);
    QFETCH(QString, expectedName);
    Google google;
    google.accounts.insert("RT-a", {"acct-a", "Ann"});
    google.accounts.insert("RT-b", {"acct-b", "Bob"});
    // Bob is stored first on purpose: the order in the box must not come from the order of
    // writing.
    listAccount("acct-b", "Bob", "RT-b");
    listAccount("acct-a", "Ann", "RT-a");
    // Has to be there before the window is made, which is when the dock chooses its account.
    QSettings().setValue(QStringLiteral("google_oauth/lastActiveId"), lastActive);
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    // Both accounts are offered without any answer from the service; the names come from the
    // settings.
    QCOMPARE(comboTexts(w.dock->accountCombo()), QStringList({"Ann", "Bob"}));
    QCOMPARE(w.dock->accountCombo()->currentText(), expectedName);
    QVERIFY(waitFor([&] { return w.dock->oauth()->userId() == expectedId; }));
    // Only the chosen account is signed in at the start. The other one's token is not sent.
    QCOMPARE(refreshTokensSent(google.api), QStringList({expectedId == "acct-a" ? "RT-a" : "RT-b"}));
    QVERIFY(w.dock->viewAccountButton()->isEnabled());
    QVERIFY(w.dock->accountUrl().endsWith(QStringLiteral("/maps/contrib/%1/photos").arg(expectedId)));
}

void tst_StreetViewDockAccounts::grantWhileServerStopped()
{
    Google google;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    // Never told to listen, so the dock finds a server that is not running.
    FhHttpServer stopped;
    DockWidgetStreetView::setWebServerLocator([&stopped]() { return &stopped; });
    Window w(tour.controller);
    // Takes both schemes, so a sign-in page opened by mistake would be caught whichever it used.
    FhTest::LinkSink browser({QStringLiteral("http"), QStringLiteral("https")});
    QTest::mouseClick(w.dock->grantButton(), Qt::LeftButton);
    // The recorded boxes are enough here; without a handler the box gets its default answer and
    // the click returns.
    QCOMPARE(FhAsker::recorded().size(), 1);
    QCOMPARE(FhAsker::recorded().first().icon, FhAsker::Critical);
    QCOMPARE(FhAsker::recorded().first().title, QStringLiteral("Integrated Web Server"));
    QCOMPARE(FhAsker::recorded().first().text,
             QStringLiteral("Web Server is not running. Please activate the Integrated Web Server for the "
                            "authentification process!"));
    // The dock must stop before the browser opens, since nobody would be listening for the page's
    // answer.
    QVERIFY(browser.opened.isEmpty());
    QVERIFY(google.api.requests.isEmpty());
}

void tst_StreetViewDockAccounts::signInWritesTheAccountAtOnce()
{
    Google google;
    // The third value gives the account a picture, so the user information names an address for
    // it.
    google.accounts.insert("RT-ann", {"acct-a", "Ann", true});
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    {
        // The inner block ends the window's life before the check of the last active account and
        // the second start.
        Window w(tour.controller);
        QVERIFY(signIn(w.dock, google, "RT-ann"));
        QCOMPARE(comboTexts(w.dock->accountCombo()), QStringList({"Ann"}));
        // The item carries the scrambled handle, not the refresh token itself.
        QCOMPARE(w.dock->accountCombo()->currentData().toString(), handleOf("RT-ann"));
        QVERIFY(w.dock->viewAccountButton()->isEnabled());
        // The picture arrives as the item's icon, and the account's photos are listed.
        QVERIFY(waitFor([&] { return !w.dock->accountCombo()->itemIcon(0).isNull(); }));
        QVERIFY(waitFor([&] { return !google.api.requestsTo("/v1/photos").isEmpty(); }));
        // Written while the window is still open: name, picture, handle.
        QSettings settings;
        QCOMPARE(settings.value("google_oauth/accounts/acct-a/name").toString(), QStringLiteral("Ann"));
        // The picture comes with a request of its own after the name, so it is waited for. A new
        // settings object each time reads the current state.
        QVERIFY(waitFor([&] { return QSettings().value("google_oauth/accounts/acct-a/photo").canConvert<QImage>(); }));
        QCOMPARE(FhCredentialStore().readEntry("google_oauth/acct-a"), handleOf("RT-ann"));
        QVERIFY(!settings.allKeys().join(' ').contains("RT-ann"));
        QVERIFY(w.dock->projectUploadButton()->isEnabled());
        QVERIFY(!FhTest::saveScreenshot(&w.window, QStringLiteral("streetview-dock-signed-in")).isEmpty());
    }
    // Read after the window is gone, so it is what the next start will find.
    QCOMPARE(QSettings().value("google_oauth/lastActiveId").toString(), QStringLiteral("acct-a"));
    // The next start lists the account once and signs it in again.
    Window again(tour.controller);
    // Checked before the service can answer: the entry comes from the stored record, and it is
    // there once, not doubled by the earlier sign-in.
    QCOMPARE(comboTexts(again.dock->accountCombo()), QStringList({"Ann"}));
    QVERIFY(waitFor([&] { return again.dock->oauth()->userId() == QLatin1String("acct-a"); }));
}

void tst_StreetViewDockAccounts::altClickTakesARefreshToken()
{
    Google google;
    google.accounts.insert("RT-typed", {"acct-t", "Tess"});
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    // Answers the prompt with the prepared text, so the click does not wait for a user.
    FhTest::TextAnswers prompt({QStringLiteral("RT-typed")});
    QTest::mouseClick(w.dock->grantButton(), Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(prompt.requests.size(), 1);
    QCOMPARE(prompt.requests.first().title, QStringLiteral("Google Street View Access"));
    QCOMPARE(prompt.requests.first().label, QStringLiteral("Refresh Token:"));
    // The token gives access to the account, so the prompt has to hide it while it is typed.
    QVERIFY(prompt.requests.first().password);
    // Only the token was typed; the name Tess can only have come from the service.
    QVERIFY(waitFor([&] { return w.dock->accountCombo()->currentText() == QLatin1String("Tess"); }));
    // The typed token goes straight into a refresh, once, with no detour through the browser.
    QCOMPARE(refreshTokensSent(google.api), QStringList({"RT-typed"}));
}

void tst_StreetViewDockAccounts::revokeOnlyAccount()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    {
        Window w(tour.controller);
        QVERIFY(signIn(w.dock, google, "RT-ann"));
        // The rest of the block runs while the window is still open, so the account must be gone
        // without waiting for the window to close.
        QTest::mouseClick(w.dock->revokeButton(), Qt::LeftButton);
        QVERIFY(waitFor([&] { return w.dock->accountCombo()->count() == 0; }));
        QVERIFY(w.dock->accountUrl().isEmpty());
        QVERIFY(!w.dock->viewAccountButton()->isEnabled());
        QVERIFY(w.dock->accountIds().isEmpty());
        // One request tells the service; a second would mean the dock revoked twice.
        QCOMPARE(google.api.requestsTo("/o/oauth2/revoke").size(), 1);
        // Gone from the settings and the credential store at once.
        QVERIFY(!QSettings().allKeys().join(' ').contains("acct-a"));
        QVERIFY(!FhCredentialStore().hasEntry("google_oauth/acct-a"));
    }
    // With the only account revoked, closing the window must not leave its id as the one to start
    // with.
    QCOMPARE(QSettings().value("google_oauth/lastActiveId").toString(), QString());
}

void tst_StreetViewDockAccounts::revokeOneOfTwo()
{
    Google google;
    google.accounts.insert("RT-a", {"acct-a", "Ann"});
    google.accounts.insert("RT-b", {"acct-b", "Bob"});
    listAccount("acct-a", "Ann", "RT-a");
    listAccount("acct-b", "Bob", "RT-b");
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    // No last active account is stored, so the start takes the smaller id, as in startAccount().
    QVERIFY(waitFor([&] { return w.dock->oauth()->userId() == QLatin1String("acct-a"); }));
    QTest::mouseClick(w.dock->revokeButton(), Qt::LeftButton);
    // Revoking does not leave the dock signed out while another account is stored: it goes on to
    // that one by itself.
    QVERIFY(waitFor([&] { return w.dock->oauth()->userId() == QLatin1String("acct-b"); }));
    QCOMPARE(comboTexts(w.dock->accountCombo()), QStringList({"Bob"}));
    QCOMPARE(w.dock->accountIds(), QStringList({"acct-b"}));
    // The order shows that Bob's token was used only after Ann's, not already at the start.
    QCOMPARE(refreshTokensSent(google.api), QStringList({"RT-a", "RT-b"}));
    QVERIFY(w.dock->accountUrl().endsWith("/maps/contrib/acct-b/photos"));
    // Only the revoked account's entry goes; the other one must survive it.
    QVERIFY(!FhCredentialStore().hasEntry("google_oauth/acct-a"));
    QVERIFY(FhCredentialStore().hasEntry("google_oauth/acct-b"));
}

void tst_StreetViewDockAccounts::refusedRefreshKeepsTheRecord()
{
    Google google; // knows no refresh token: every refresh is refused
    listAccount("acct-a", "Ann", "RT-gone");
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    {
        Window w(tour.controller);
        // The entry leaves the box, but the id stays known. A refusal may pass, so the record is
        // kept for the next start.
        QVERIFY(waitFor([&] { return w.dock->accountCombo()->count() == 0; }));
        QCOMPARE(w.dock->accountIds(), QStringList({"acct-a"}));
        // A refused refresh at the start is not something the user did, and no box appears for it.
        QCOMPARE(FhAsker::recorded().size(), 0);
    }
    Window again(tour.controller);
    // Looked at before the event loop runs again, so the second refusal has not come in yet and
    // the entry made from the kept record is still there.
    QCOMPARE(comboTexts(again.dock->accountCombo()), QStringList({"Ann"}));
}

void tst_StreetViewDockAccounts::errorBox_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("grantButton");
    // The second column tells whether the box has to offer a new sign-in instead of a plain OK.
    QTest::newRow("authentication-required-offers-grant") << int(QNetworkReply::AuthenticationRequiredError) << true;
    QTest::newRow("other-error-informs") << int(QNetworkReply::ContentNotFoundError) << false;
}

void tst_StreetViewDockAccounts::errorBox()
{
    QFETCH(int, code);
    QFETCH(bool, grantButton);
    Google google;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    FhTest::LinkSink browser({QStringLiteral("http")});
    // Leaves out whatever the dock may have asked while starting, so exactly one box is expected.
    FhAsker::clearRecorded();
    // Called directly with a made-up error: the case is about the box, not about how a request
    // fails.
    w.dock->apiError(QNetworkReply::NetworkError(code), QStringLiteral("It failed"), QStringLiteral("the details"));
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    const FhAsker::Request &box = asked.first();
    QCOMPARE(box.title, QStringLiteral("Street View Error"));
    QCOMPARE(box.text, QStringLiteral("It failed"));
    QCOMPARE(box.details, QStringLiteral("the details"));
    // One button: Grant Access when the sign-in expired, else OK; it is the
    // answer nobody there to click gets.
    QCOMPARE(box.buttons, grantButton ? FhAsker::Buttons(FhAsker::Yes) : FhAsker::Buttons(FhAsker::Ok));
    // No handler is set, so the asker answers with the default. That is why Grant Access opens the
    // browser below although nobody clicks.
    QCOMPARE(FhAsker::buttonText(box, FhAsker::defaultAnswer(box)),
             grantButton ? QStringLiteral("Grant Access") : QStringLiteral("OK"));
    // Grant Access starts the browser sign-in.
    QCOMPARE(browser.opened.size(), grantButton ? 1 : 0);
}

// The browser came back with its code, then trading it for tokens failed:
// the box says so in the client's sentence for the kind of failure, the
// same the log has, a service's sentence of 15 KB in full.
void tst_StreetViewDockAccounts::signInFailureInTheClientsWords_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    const QString subject = QStringLiteral("The Google sign-in service");
    QTest::newRow("unreachable") << "unreachable" << subject + " could not be reached.";
    QTest::newRow("unverified-identity")
        << "unverified-identity" << "The identity of the Google sign-in service could not be verified; nothing was sent.";
    QTest::newRow("no-answer") << "no-answer" << subject + " did not answer in time.";
    // The answer promises more bytes than it sends, so the client waits for the rest until its
    // time is up and reports the same as for silence.
    QTest::newRow("declared-length-far-past-body") << "declared-length-far-past-body"
                                                   << subject + " did not answer in time.";
    // The two place markers stand for addresses with ports that are known only once the servers
    // run; the test fills them in.
    QTest::newRow("redirect-elsewhere")
        << "redirect-elsewhere"
        << subject + " answered the request to %address% with a redirect to %elsewhere%, which is not followed.";
    QTest::newRow("cut-200") << "cut-200" << subject + " sent an incomplete answer: the connection broke.";
    QTest::newRow("long-sentence") << "long-sentence" << FhTest::longServiceSentence();
    QTest::newRow("answer-without-id") << "answer-without-id"
                                       << QStringLiteral("The Google sign-in service's answer holds no tokens.");
}

void tst_StreetViewDockAccounts::signInFailureInTheClientsWords()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    // Without shorter limits the rows in which the service stays silent would have to sit out the
    // normal waiting time.
    ShortServiceDeadlines deadlines(600, 700, 10);
    Google google;
    // The target of the redirect row. It must not receive a request in any row.
    Server elsewhere;
    QSslCertificate certificate;
    QSslKey key;
    QTemporaryDir tlsFolder;
    // Only this row needs a certificate. It is made on the spot, so the client has no reason to
    // accept the server's identity; the other rows pass empty ones and do not use the server.
    if (fault == "unverified-identity")
        QVERIFY2(makeCertificate(tlsFolder.path(), QStringLiteral("IP:127.0.0.1"), &certificate, &key),
                 "openssl made no certificate");
    Server tls(certificate, key);
    // The sign-in's token answer, as the fault makes it.
    const auto tokens = [&](const Request &r) -> Reply {
        // Starts as a good answer, and each branch spoils it in one way. The rows for an
        // unreachable and an unverified server have no branch, because the exchange fails before
        // an answer is made.
        Reply reply =
            Reply::json(QByteArray(R"({"access_token":"AT-RT-ann","refresh_token":"RT-ann","expires_in":3599})"));
        if (fault == "no-answer") {
            reply.fault = Reply::Silent;
        } else if (fault == "declared-length-far-past-body") {
            reply.fault = Reply::Overlong;
            reply.delayMs = 100;
        } else if (fault == "redirect-elsewhere") {
            // Status 307 asks the client to repeat the same request with its body, so following it
            // would hand the sign-in code to another host.
            reply = Reply::json(QByteArray("{}"), 307);
            reply.headers.append({"Location", (elsewhere.base() + r.path).toUtf8()});
        } else if (fault == "cut-200") {
            reply.fault = Reply::CutAfterBody;
        } else if (fault == "long-sentence") {
            reply = Reply::json(QJsonObject{{"error", QJsonObject{{"code", 400}, {"message", text}}}}, 400);
        } else if (fault == "answer-without-id") {
            // Well formed and with status 200, but without tokens: the failure has to be noticed
            // from the content.
            reply = Reply::json(QByteArray(R"({"expires_in":3599,"token_type":"Bearer"})"));
        }
        return reply;
    };
    tls.route = tokens;
    // Replaces the route that the Google object set for itself. Only the token address is spoiled;
    // all other requests still get the normal answers.
    google.api.route = [&](const Request &r) {
        return r.path == QLatin1String("/o/oauth2/token") ? tokens(r) : google.answer(r);
    };
    // The sign-in takes its addresses when the dock makes it.
    QString account = google.api.base();
    // Nothing is expected to listen on this port, so the connection is refused at once.
    if (fault == "unreachable")
        account = QStringLiteral("http://127.0.0.1:1");
    else if (fault == "unverified-identity")
        account = tls.base();
    {
        QSettings settings;
        settings.setValue(QStringLiteral("google_oauth/accountbase"), account);
    }
    // Takes over the address just stored. It must come before the window, or the dock would still
    // use the one from pointAt().
    FhLibrarySettings::apply();
    const QString tokenUrl = account + QStringLiteral("/o/oauth2/token");
    // For the redirect row this puts the full token address of each server into the sentence.
    // Texts without markers stay as they are.
    text.replace(QLatin1String("%address%"), tokenUrl)
        .replace(QLatin1String("%elsewhere%"), elsewhere.base() + "/o/oauth2/token");

    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    FhTest::LinkSink browser({QStringLiteral("http"), QStringLiteral("https")});
    QTest::mouseClick(w.dock->grantButton(), Qt::LeftButton);
    QCOMPARE(browser.opened.size(), 1);
    // What the browser brings back to the loopback once the user said yes.
    const QUrlQuery asked(browser.opened.first());
    // The address of the loopback server is taken from the page the dock opened, as the real
    // service would take it.
    QUrl loopback(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    // The callback is put together by hand instead of following the sign-in page, since in some
    // rows the account server cannot be reached. The state must come back as the dock sent it, so
    // it is decoded and encoded again.
    loopback.setQuery(QStringLiteral("code=code-RT-ann&state=")
                      + QString::fromLatin1(QUrl::toPercentEncoding(asked.queryItemValue(QStringLiteral("state"),
                                                                                         QUrl::FullyDecoded))));
    QNetworkAccessManager network;
    // Declared after the network manager and therefore destroyed before it.
    std::unique_ptr<QNetworkReply> callback(network.get(QNetworkRequest(loopback)));
    QVERIFY(waitFor([&] { return !FhAsker::recorded().isEmpty(); }));
    QTest::qWait(50); // a late second box would show here
    // One failure gives one box, even though it passes through several steps of the sign-in.
    QCOMPARE(FhAsker::recorded().size(), 1);
    const FhAsker::Request box = FhAsker::recorded().first();
    QCOMPARE(box.title, QStringLiteral("Street View Error"));
    QCOMPARE(box.text, text);
    // Shows that the redirect was not followed, and so that the code did not go there.
    QVERIFY(elsewhere.requests.isEmpty());
    QVERIFY(w.dock->oauth()->userId().isEmpty());
    // No token of the answer, whole or cut, in the box.
    QVERIFY(!(box.text + box.details).contains(QLatin1String("AT-RT-ann")));
    QVERIFY(!(box.text + box.details).contains(QLatin1String("code-RT-ann")));
}

// A failure that comes again while its box is open (the other requests of
// one listing or upload) opens no second box.
void tst_StreetViewDockAccounts::sameFailureWhileItsBoxIsOpenIsOneBox()
{
    Google google;
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    QStringList texts;
    // The box counts as open while this handler runs, so the calls inside it arrive as errors do
    // during an open box.
    FhAsker::setHandler([&](const FhAsker::Request &r) {
        texts << r.text;
        // Only the first box sends further errors. Without the check the box for the second error
        // would send them again.
        if (texts.size() == 1) {
            w.dock->apiError(QNetworkReply::AuthenticationRequiredError, QStringLiteral("jwt expired"), QString());
            w.dock->apiError(QNetworkReply::InternalServerError, QStringLiteral("Backend unavailable."), QString());
        }
        return FhAsker::Ok;
    });
    w.dock->apiError(QNetworkReply::AuthenticationRequiredError, QStringLiteral("jwt expired"), QString());
    // The handler refers to local variables, so it is taken out before the case can end.
    FhAsker::setHandler({});
    // Three more steps after the first box would be wrong: the repeated "jwt expired" is
    // swallowed, while the different error still gets a box, which makes two texts in all.
    QCOMPARE(texts, (QStringList{"jwt expired", "Backend unavailable."}));
}

void tst_StreetViewDockAccounts::loadedProjectSelectsItsAccount()
{
    Google google;
    google.accounts.insert("RT-a", {"acct-a", "Ann"});
    google.accounts.insert("RT-b", {"acct-b", "Bob"});
    listAccount("acct-a", "Ann", "RT-a");
    listAccount("acct-b", "Bob", "RT-b");
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    Window w(tour.controller);
    // Ann is signed in first, so that the change to Bob can only come from the project opened
    // next.
    QVERIFY(waitFor([&] { return w.dock->oauth()->userId() == QLatin1String("acct-a"); }));
    // Opening a project in the dock's own project.
    QVERIFY(DialogTest::openProject(*tour.controller, tour.path("second.hlv"),
                                    DialogTest::tourXml({QStringLiteral("<id>n1</id>")},
                                                        QStringLiteral("<output><googleaccountid>acct-b</googleaccountid></output>")),
                                    false));
    // The box changes as soon as the project is loaded; the sign-in follows and has to be waited
    // for.
    QCOMPARE(w.dock->accountCombo()->currentText(), QStringLiteral("Bob"));
    QVERIFY(waitFor([&] { return w.dock->oauth()->userId() == QLatin1String("acct-b"); }));
}

void tst_StreetViewDockAccounts::twoWindowsKeepBothAccounts()
{
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.accounts.insert("RT-bob", {"acct-b", "Bob"});
    Tour first, second;
    QVERIFY(first.openThreeNodes());
    QVERIFY(second.openThreeNodes());
    // Held by pointers so that the case decides when each window closes. Both exist before the
    // first sign-in, so neither starts with a stored account.
    auto a = std::make_unique<Window>(first.controller);
    auto b = std::make_unique<Window>(second.controller);
    QVERIFY(signIn(a->dock, google, "RT-ann"));
    QVERIFY(signIn(b->dock, google, "RT-bob"));
    // Window a knows only its own account; closing it must not drop Bob's.
    a.reset();
    // Closes last, which is why Bob is the last active account below.
    b.reset();
    QSettings settings;
    settings.beginGroup("google_oauth/accounts");
    // Both records must be there: a window that wrote out only its own list would have removed the
    // other's.
    QCOMPARE(settings.childGroups(), QStringList({"acct-a", "acct-b"}));
    settings.endGroup();
    QCOMPARE(FhCredentialStore().readEntry("google_oauth/acct-a"), handleOf("RT-ann"));
    QCOMPARE(FhCredentialStore().readEntry("google_oauth/acct-b"), handleOf("RT-bob"));
    QCOMPARE(settings.value("google_oauth/lastActiveId").toString(), QStringLiteral("acct-b"));
    Window third(first.controller);
    // A new window finds both accounts from what the first two stored.
    QCOMPARE(comboTexts(third.dock->accountCombo()), QStringList({"Ann", "Bob"}));
}

void tst_StreetViewDockAccounts::legacyHandleMovesToTheCredentialStore()
{
    Google google;
    google.accounts.insert("RT-old", {"acct-o", "Olga"});
    QSettings settings;
    settings.setValue("google_oauth/accounts/acct-o/name", "Olga");
    // The handle lies in the settings beside the name instead of in the credential store; the dock
    // has to move it when it starts.
    settings.setValue("google_oauth/accounts/acct-o/token", handleOf("RT-old"));
    settings.setValue("google_oauth/refreshToken", "legacy");
    settings.sync();
    Tour tour;
    QVERIFY(tour.openThreeNodes());
    {
        Window w(tour.controller);
        // Checked without waiting, so the move is done by the time the window is made, before any
        // answer from the service.
        QCOMPARE(FhCredentialStore().readEntry("google_oauth/acct-o"), handleOf("RT-old"));
        QVERIFY(!QSettings().contains("google_oauth/accounts/acct-o/token"));
        // The moved handle still works: the dock signs in with it.
        QVERIFY(waitFor([&] { return w.dock->oauth()->userId() == QLatin1String("acct-o"); }));
    }
    // The single token entry that belongs to no account has to be gone once the window is closed.
    QVERIFY(!QSettings().contains("google_oauth/refreshToken"));
}

QTEST_MAIN(tst_StreetViewDockAccounts)
#include "tst_streetviewdockaccounts.moc"
