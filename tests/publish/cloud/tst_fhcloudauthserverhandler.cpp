// The cloud sign-in's loopback routes on a real built-in server, and the
// browser sign-in end to end: a fake browser (the desktop services' URL
// handler) follows the authorisation page of a stand-in sign-in service,
// its redirect to "/fhoa" and the redirect to "/fhoa/done", and posts the
// dashboard hand-over form. Replayed, forged and stale callbacks fail.

#include "../../server/servertestsupport.h"
#include "cloudstandin.h"
#include "fhcloudaccount.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhhttpserver.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QtTest>

using namespace CloudTest;

namespace {
// Distinct marker values: cleanup() looks for each of them in the log, and a comparison shows
// which answer a token came from.
const QString kCloudAccess = QStringLiteral("CLOUDACCESS-4c4c4c");
const QString kIssuedCode = QStringLiteral("CODE-77aa88bb");
const QString kMakerAccess = QStringLiteral("MAKERACCESS-from-code");
const QString kMakerRefresh = QStringLiteral("MAKERREFRESH-from-code");
} // namespace

// Opens what the program hands to the system browser: follows redirects by
// hand and submits a page's self-posting form, as a browser would.
class FakeBrowser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    QList<QUrl> visited;
    int lastStatus = 0;
    QByteArray lastBody;
    // True from open() until an answer holds neither a redirect nor a form to follow. A direct
    // call of get() does not set it, so such a caller has to wait on visited or lastBody instead.
    bool busy = false;

public slots:
    void open(const QUrl &url)
    {
        opened << url;
        busy = true;
        get(url, 0);
    }

public:
    // depth counts the hops already made; redirects and forms are followed only below 6. In a
    // sign-in the authorisation page has depth 0, "/fhoa" 1 and "/fhoa/done" 2. A caller that
    // passes 6 fetches one page and follows nothing.
    void get(const QUrl &url, int depth)
    {
        visited << url;
        QNetworkRequest request(url);
        // Without the manual policy Qt may follow a redirect itself, and the hop would be missing
        // from visited and its 3xx status never seen.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        finishWith(m_network.get(request), depth);
    }

private:
    void finishWith(QNetworkReply *reply, int depth)
    {
        // Shared end of GET and POST: a redirect or a form starts the next request with depth + 1,
        // and anything else ends the visit. The reply is released with deleteLater() because this
        // code runs inside the reply's own signal.
        connect(reply, &QNetworkReply::finished, this, [this, reply, depth] {
            reply->deleteLater();
            // A request that got no HTTP answer has no status attribute, which toInt() turns into
            // 0.
            lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            lastBody = reply->readAll();
            const QByteArray location = reply->rawHeader("Location");
            // Location may be relative, so it is resolved against the address of the reply that
            // carried it.
            if (lastStatus >= 300 && lastStatus < 400 && !location.isEmpty() && depth < 6) {
                get(reply->url().resolved(QUrl::fromEncoded(location)), depth + 1);
                return;
            }
            // Matches only this attribute order with single quotes. The action is used as
            // captured, without decoding HTML entities.
            static const QRegularExpression form("<form action='([^']*)' method='POST'");
            const QRegularExpressionMatch match = form.match(QString::fromUtf8(lastBody));
            if (match.hasMatch() && depth < 6) {
                postForm(QUrl(match.captured(1)), depth + 1);
                return;
            }
            busy = false;
        });
    }

    // Reads the hidden fields out of lastBody, so it has to run before another reply overwrites
    // it.
    void postForm(const QUrl &action, int depth)
    {
        static const QRegularExpression input("<input type='hidden' name='([^']*)' value='([^']*)'>");
        QByteArray body;
        auto it = input.globalMatch(QString::fromUtf8(lastBody));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!body.isEmpty())
                body += '&';
            // Names and values are encoded one by one, so that an '&' or '=' inside a value cannot
            // split the body into other fields.
            body += QUrl::toPercentEncoding(m.captured(1)) + '=' + QUrl::toPercentEncoding(m.captured(2));
        }
        visited << action;
        QNetworkRequest request(action);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        finishWith(m_network.post(request, body), depth);
    }

    QNetworkAccessManager m_network;
};

class tst_FhcloudAuthServerHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        m_log.reset(new LogCatcher);
        useOwnSettings(m_settingsDir, QStringLiteral("tst_fhcloudauthserverhandler"));
        QVERIFY(m_standin.start());
        pointSettingsAt(m_standin.baseUrl());
        QDesktopServices::setUrlHandler("http", &m_browser, "open");
        QDesktopServices::setUrlHandler("https", &m_browser, "open");
    }

    void cleanupTestCase()
    {
        m_log.reset(); // while the runner's handler still exists
        // The handlers point at m_browser, a member of this object, and must not outlive it.
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }

    void init()
    {
        m_standin.clear();
        installSignInService();
        m_server.reset(new FhHttpServer);
        // Port 0 lets the system pick a free port, so the tests ask serverPort() for the real one.
        QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
        m_auth.reset(new FhcloudAuth(m_server.data()));
        m_api.reset(new FhcloudApi);
        m_auth->setCloudApi(m_api.data());
        m_browser.opened.clear();
        m_browser.visited.clear();
        m_log->clear();
    }

    void cleanup()
    {
        // Runs after every test, so each flow above the log is also checked for tokens and codes
        // written to it.
        for (const QString &line : m_log->lines()) {
            for (const QString &secret : {kCloudAccess, kIssuedCode, kMakerAccess, kMakerRefresh})
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
        m_api.reset();
        // m_auth was built on a plain pointer to the server, so it goes first.
        m_auth.reset();
        m_server.reset();
    }

    void callbackWithoutIssuedState_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("refusal-shows-error") << QByteArray("error=access_denied") << QByteArray("Error: access_denied\n");
        // Covers both steps in order: the query is percent-decoded, then escaped for HTML, so %3C
        // becomes < and then &lt;.
        QTest::newRow("error-is-escaped") << QByteArray("error=%3Cscript%3Ealert(1)%3C/script%3E")
                                          << QByteArray("Error: &lt;script&gt;alert(1)&lt;/script&gt;\n");
        // An empty query makes the target "/fhoa?", which has neither an error nor a code.
        QTest::newRow("no-code") << QByteArray("") << QByteArray("No code!\n");
        QTest::newRow("unknown-state") << QByteArray("code=abc&state=fhneverissued") << QByteArray("Wrong state!\n");
        QTest::newRow("code-without-state") << QByteArray("code=abc") << QByteArray("Wrong state!\n");
    }

    void callbackWithoutIssuedState()
    {
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, line);
        const FhServerTest::Answer a = FhServerTest::get(m_server->serverPort(), "/fhoa?" + query);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, "<html><head>\n<title>OAuth Error</title>\n</head>\n<body><pre>\n" + line
                             + "</pre></body></html>\n");
        QTest::qWait(50);
        QVERIFY(m_standin.requestsTo("/maker/oauth/token").isEmpty());
    }

    void pathsNotTaken_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("done-with-more") << QByteArray("/fhoa/done/x");
        QTest::newRow("upper-case") << QByteArray("/FHOA?code=abc");
    }

    // Only negative checks: whatever answers these paths may choose its own status and page, as
    // long as it is neither an OAuth page nor a 303 redirect.
    void pathsNotTaken()
    {
        QFETCH(QByteArray, target);
        const FhServerTest::Answer a = FhServerTest::get(m_server->serverPort(), target);
        QVERIFY(!a.body.contains("OAuth"));
        QVERIFY(a.status != 303);
    }

    void browserSignIn()
    {
        // The direct connection runs the lambda in the thread that emits the signal, so this
        // records the emitter's thread. A queued one would report the receiver's thread whatever
        // the emitter did.
        QThread *signalThread = nullptr;
        connect(m_auth.data(), &FhcloudAuth::fernhollowAuthenticated, this,
                [&] { signalThread = QThread::currentThread(); }, Qt::DirectConnection);
        QSignalSpy authenticated(m_auth.data(), &FhcloudAuth::fernhollowAuthenticated);
        m_auth->startOAuthLogin();
        QVERIFY(authenticated.wait(15000));
        // The signal and the browser's last page are independent of each other, so both are waited
        // for before anything is compared.
        QVERIFY(FhTest::waitUntil([&] { return !m_browser.busy; }, 10000));
        QCOMPARE(signalThread, QThread::currentThread());

        // What the authorisation page was asked for.
        QCOMPARE(m_browser.opened.size(), 1);
        const QUrlQuery asked(m_browser.opened.first());
        // The state ends in '=', which may travel as %3D, hence the full decoding.
        const QString state = asked.queryItemValue("state", QUrl::FullyDecoded);
        // 30 characters are the prefix "fh" plus 28 more, the last of them '='.
        QCOMPARE(state.size(), 30);
        QVERIFY(state.startsWith("fh"));
        QVERIFY(state.endsWith("="));
        // The same address must appear in the authorisation request and in the token request, so
        // it is built once here and compared with both.
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/fhoa").arg(m_server->serverPort());
        QCOMPARE(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded), redirect);
        QCOMPARE(asked.queryItemValue("response_type"), QStringLiteral("code"));
        QCOMPARE(asked.queryItemValue("scope"), QStringLiteral("email"));
        QCOMPARE(asked.queryItemValue("client_id"), QStringLiteral("client-id-0123456789abcdef0123456789abcd"));
        QCOMPARE(asked.queryItemValue("code_challenge_method"), QStringLiteral("S256"));

        // The browser went authorize -> /fhoa -> /fhoa/done.
        QCOMPARE(m_browser.visited.last().path(), QStringLiteral("/fhoa/done"));
        QCOMPARE(m_browser.lastStatus, 200);
        QVERIFY(m_browser.lastBody.contains("Success! You can now close this window"));

        // The code went to the token endpoint with the verifier of the challenge.
        const QList<Request> exchanges = m_standin.requestsTo("/maker/oauth/token");
        QCOMPARE(exchanges.size(), 1);
        const QMap<QString, QString> form = exchanges.first().form();
        QCOMPARE(form.value("code"), kIssuedCode);
        QCOMPARE(form.value("grant_type"), QStringLiteral("authorization_code"));
        QCOMPARE(form.value("redirect_uri"), redirect);
        QCOMPARE(m_auth->makerAccessToken, kMakerAccess);
        QCOMPARE(m_auth->refreshToken(false), kMakerRefresh);

        // The same callback again: the state was used up.
        QUrl replay(redirect);
        replay.setQuery(m_lastCallbackQuery);
        // Depth 6 stops the browser at this one answer, so lastBody holds the reply to the replay
        // itself.
        m_browser.get(replay, 6);
        QVERIFY(FhTest::waitUntil([&] { return m_browser.visited.last() == replay && !m_browser.lastBody.isEmpty(); }, 10000));
        // The previous page's body can already satisfy the wait above, as get() notes the address
        // before sending. Waiting for this text makes sure that the new answer has arrived.
        QVERIFY(FhTest::waitUntil([&] { return m_browser.lastBody.contains("Wrong state!"); }, 10000));
        QTest::qWait(50);
        QCOMPARE(m_standin.requestsTo("/maker/oauth/token").size(), 1);
    }

    void staleOrForgedStateIsRefused_data()
    {
        QTest::addColumn<bool>("stale");
        QTest::newRow("older-than-lifetime") << true;
        QTest::newRow("forged-state-beside-issued") << false;
    }

    void staleOrForgedStateIsRefused()
    {
        QFETCH(bool, stale);
        // With no redirect from the authorisation page, the issued state stays unused until the
        // request below.
        m_standin.dynamic = nullptr; // the test plays the browser itself
        m_auth->startOAuthLogin();
        QVERIFY(FhTest::waitUntil([&] { return !m_browser.busy; }, 10000));
        const QString issued = QUrlQuery(m_browser.opened.last()).queryItemValue("state", QUrl::FullyDecoded);
        QString state = issued;
        // The lifetime is changed after the state was issued, and any age from 0 ms up exceeds -1,
        // so no waiting is needed. The forged state has the genuine shape, 2 + 27 + 1 = 30
        // characters, so it can be refused only for not having been issued.
        if (stale)
            m_auth->stateLifetimeMs = -1;
        else
            state = QStringLiteral("fh") + QString(27, 'A') + "=";
        const QByteArray target = "/fhoa?code=abc&state=" + QUrl::toPercentEncoding(state);
        const FhServerTest::Answer a = FhServerTest::get(m_server->serverPort(), target);
        QVERIFY(a.body.contains("Wrong state!"));
        QTest::qWait(50);
        QVERIFY(m_standin.requestsTo("/maker/oauth/token").isEmpty());
        // A stale state is removed when it is refused. A forged one must leave the issued state in
        // place, or a stray request could spoil a sign-in under way.
        if (stale)
            QVERIFY(m_auth->oauthStates.isEmpty());
        else
            QCOMPARE(m_auth->oauthStates, QStringList{issued});
    }

    void statesDiffer()
    {
        m_standin.dynamic = nullptr;
        // 600000 ms, ten minutes. The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(m_auth->stateLifetimeMs, qint64(10 * 60 * 1000));
        m_auth->startOAuthLogin();
        m_auth->startOAuthLogin();
        // A second login adds its state beside the first instead of replacing it, so two sign-ins
        // can be pending at once.
        QCOMPARE(m_auth->oauthStates.size(), 2);
        QVERIFY(m_auth->oauthStates.at(0) != m_auth->oauthStates.at(1));
        QVERIFY(FhTest::waitUntil([&] { return !m_browser.busy; }, 10000));
    }

    void dashboardHandOver()
    {
        m_auth->setAccessToken(kCloudAccess, true);
        // Never opened: no state to match.
        QCOMPARE(FhServerTest::get(m_server->serverPort(), "/fhcloud/settoken_").status, 403);
        m_standin.route("POST /dash/auth/halvoraapp", Answer::json(200, "{}"));
        // The program opens a loopback page, and the fake browser submits the form found there.
        // The token thus reaches the dashboard in a POST body.
        m_auth->openDashboard();
        QVERIFY(FhTest::waitUntil([&] { return m_standin.requestsTo("/dash/auth/halvoraapp").size() == 1; }, 10000));
        QVERIFY(FhTest::waitUntil([&] { return !m_browser.busy; }, 10000));
        // opened keeps the address that the program asked for; the form's target goes only to
        // visited.
        const QUrl handOver = m_browser.opened.last();
        QCOMPARE(handOver.host(), QStringLiteral("localhost"));
        QCOMPARE(handOver.port(), int(m_server->serverPort()));
        QVERIFY(handOver.path().startsWith("/fhcloud/settoken_"));
        QCOMPARE(m_standin.requestsTo("/dash/auth/halvoraapp").first().form().value("fh_token"), kCloudAccess);
        // Each state works once.
        const FhServerTest::Answer again = FhServerTest::get(m_server->serverPort(), handOver.path().toUtf8());
        QCOMPARE(again.status, 403);
        QCOMPARE(again.body, QByteArray("Not Allowed\r\n"));
        // The refusal must not carry the token that the first visit was given.
        QVERIFY(!again.body.contains(kCloudAccess.toUtf8()));
    }

    void subscriptionRoutes()
    {
        const quint16 port = m_server->serverPort();
        const QByteArray buy = m_auth->subscriptionPath(FhcloudTexts::buySubPath).toUtf8();
        const QByteArray update = m_auth->subscriptionPath(FhcloudTexts::updateSubPath).toUtf8();
        // The routes carry a key of this run, long and random.
        QVERIFY(buy.startsWith("/fhcloud/buysub/") && buy.size() >= 16 + 20);
        // Compares from the last '/' on: both routes end in the same key.
        QCOMPARE(update.mid(update.lastIndexOf('/')), buy.mid(buy.lastIndexOf('/')));
        // A second object has a different key, so the key belongs to the object and is no
        // constant.
        FhcloudAuth another(nullptr);
        QVERIFY(another.subscriptionPath(FhcloudTexts::buySubPath).toUtf8() != buy);

        // No account is set yet, so the buy page is refused even with the right key, while the
        // update route still answers "ok".
        const FhServerTest::Answer none = FhServerTest::get(port, buy);
        QCOMPARE(none.status, 403);
        QCOMPARE(none.body, QByteArray("Not Allowed\r\n"));
        const FhServerTest::Answer ok = FhServerTest::get(port, update);
        QCOMPARE(ok.body, QByteArray("ok\r\n"));

        FhcloudAccountSPtr account(new FhcloudAccount);
        account->id = "acc1";
        // The apostrophe and the angle brackets are there to test escaping: in a single-quoted
        // attribute a bare ' would end the value early.
        account->accountName = "mill's";
        account->accountLabel = "Old <Mill>";
        m_api->setCurrentAccount(account);
        const FhServerTest::Answer page = FhServerTest::get(port, buy);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("action='" + (m_standin.baseUrl() + "/maker/cloud-account/").toUtf8() + "'"));
        // Both spellings are valid HTML for an apostrophe, so either is accepted.
        QVERIFY(page.body.contains("name='account' value='mill&#39;s'") || page.body.contains("name='account' value='mill&#x27;s'"));
        QVERIFY(page.body.contains("value='Old &lt;Mill&gt;'"));
        // The page passes on the full callback address, key included, which is how the shop can
        // reach the update route later.
        QVERIFY(page.body.contains("value='http://127.0.0.1:" + QByteArray::number(port) + update + "'"));

        // Any other page the browser shows may send a GET to the loopback:
        // without this run's key nothing happens.
        QSignalSpy updates(m_api.data(), &FhcloudApi::updateSub);
        // Besides missing and wrong keys, the list has the right key one character short and one
        // character long, so neither a prefix match nor a longer path may pass.
        for (const QByteArray &forged : {QByteArray("/fhcloud/buysub"), QByteArray("/fhcloud/buysub/x"),
                                         QByteArray("/fhcloud/updatesub"), QByteArray("/fhcloud/updatesub?x=1"),
                                         QByteArray("/fhcloud/updatesub/") + "wrongkey",
                                         update.left(update.size() - 1), update + "x"}) {
            const FhServerTest::Answer refused = FhServerTest::get(port, forged);
            QCOMPARE(refused.status, 403);
            QVERIFY(!refused.body.contains("account"));
        }
        // Leaves time for a late signal before the count is taken.
        QTest::qWait(100);
        QCOMPARE(updates.count(), 0);

        // The shop's callback reloads the subscription on the GUI thread.
        m_standin.route("GET /cloud/api/account/acc1/updatesub", Answer::json(200, "{}"));
        // The limit of 2 is the value expected in the account at the end; it shows that the answer
        // was read into the same shared object.
        m_standin.route("GET /cloud/api/account/acc1/limits", Answer::json(200, "{\"storage\":{\"usage\":1,\"limit\":2}}"));
        QSignalSpy limits(m_api.data(), &FhcloudApi::accountLimitUpdated);
        // The query is not part of the key: with "?x=1" appended the route still matches.
        QCOMPARE(FhServerTest::get(port, update + "?x=1").body, QByteArray("ok\r\n"));
        // The exchange keeps the event loop turning, so the reload may be
        // done before it returns: a wait for the next signal would miss it.
        QTRY_VERIFY_WITH_TIMEOUT(!limits.isEmpty(), 10000);
        QCOMPARE(account->storageLimit, Q_INT64_C(2));
    }

    void restartedServerKeepsRoutesAndPort()
    {
        m_standin.dynamic = nullptr;
        FhHttpServer *next = new FhHttpServer;
        // The new server takes over the handler list, so the callback route works there although
        // m_auth was built on the old server.
        next->shareHandlersWith(m_server.data());
        QVERIFY(next->listen(QHostAddress::LocalHost, 0));
        // From here on the redirect address follows the located server's port and not that of the
        // server given at construction.
        m_auth->setServerLocator([next] { return next; });
        QCOMPARE(m_auth->redirectUri(), QStringLiteral("http://127.0.0.1:%1/fhoa").arg(next->serverPort()));
        const FhServerTest::Answer a = FhServerTest::get(next->serverPort(), "/fhoa?error=x");
        QVERIFY(a.body.contains("Error: x"));
        m_auth.reset(); // takes its handler out of the shared list
        // The locator holds this plain pointer, so the server is deleted only after m_auth is
        // gone.
        delete next;
    }

private:
    // authorize answers 302 to the redirect address with the issued code
    // and the state; the token endpoint checks code, redirect and PKCE.
    void installSignInService()
    {
        // Returning std::nullopt leaves the request to the routes set with route(), which is how
        // dashboardHandOver() can add its own while this service is installed.
        m_standin.dynamic = [this](const Request &r) -> std::optional<Answer> {
            if (r.path == "/maker/oauth/authorize") {
                // Kept until the token request, which brings the verifier belonging to it.
                m_challenge = r.query.queryItemValue("code_challenge").toUtf8();
                QUrl back(r.query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
                QUrlQuery q;
                q.addQueryItem("code", kIssuedCode);
                // addQueryItem() does not encode everything itself: a '+' would stay bare and
                // could be read as a space. Encoding first keeps the state intact, with its final
                // '=' sent as %3D.
                q.addQueryItem("state", QString::fromLatin1(QUrl::toPercentEncoding(
                                            r.query.queryItemValue("state", QUrl::FullyDecoded))));
                back.setQuery(q);
                // Saved exactly as sent, so that browserSignIn() can repeat the same callback.
                m_lastCallbackQuery = q.query(QUrl::FullyEncoded);
                Answer a;
                a.status = 302;
                a.contentType = "text/html";
                a.headers = {{"Location", back.toEncoded()}};
                return a;
            }
            if (r.path == "/maker/oauth/token") {
                const QMap<QString, QString> form = r.form();
                // The S256 rule of PKCE: the SHA-256 of the verifier in URL-safe base64 without
                // padding. The 32 bytes give 43 characters; with the '=' left on, the comparison
                // would fail.
                const QByteArray expected = QCryptographicHash::hash(form.value("code_verifier").toUtf8(),
                                                                     QCryptographicHash::Sha256)
                                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
                if (form.value("code") != kIssuedCode || expected != m_challenge) {
                    return Answer::error(400, "invalid_grant");
                }
                return Answer::json(200, QJsonDocument(QJsonObject{{"token_type", "Bearer"},
                                                                   {"access_token", kMakerAccess},
                                                                   {"refresh_token", kMakerRefresh},
                                                                   {"expires_in", 3600}}).toJson());
            }
            return std::nullopt;
        };
    }

    // Declared first and so destroyed last, after the objects that may still use the settings.
    QTemporaryDir m_settingsDir;
    Standin m_standin;
    FakeBrowser m_browser;
    QScopedPointer<LogCatcher> m_log;
    QScopedPointer<FhHttpServer> m_server;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudApi> m_api;
    // Written by the authorize answer and read by the token answer, so it holds only the latest
    // login's challenge.
    QByteArray m_challenge;
    QString m_lastCallbackQuery;
};

// The application object made here provides the event loop that the network classes and the waits
// depend on. The .moc file must be included because classes with Q_OBJECT are defined in this
// source file.
QTEST_MAIN(tst_FhcloudAuthServerHandler)
#include "tst_fhcloudauthserverhandler.moc"
