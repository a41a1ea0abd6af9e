// The Google sign-in against a stand-in account host on 127.0.0.1 and the
// built-in server: the grant address (port, state, PKCE), the loopback
// routes with their single-use state, two windows' sign-ins on one server
// and a restarted server, the code exchange, refresh, revocation, profile
// and picture, and what the error details leave out.

#include "../../server/servertestsupport.h"
#include "fhgoogleconfig.h"
#include "fhgoogleoauth.h"
#include "fhhttpserver.h"
#include "fhhttpserverhandler.h"
#include "googlestandin.h"
#include "uitestsupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

using StandIn::Reply;
using StandIn::Request;

namespace {

// A size of 0 x 0 makes a null image and so no bytes. The no-picture row of profilePicture()
// passes that size, but its profile names no picture to fetch.
QByteArray pngOfSize(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the query still encoded, so that an escaped '&' or '=' inside a value is not mistaken for
// a separator; item() decodes the single value afterwards.
QUrlQuery queryOf(const QUrl &url)
{
    return QUrlQuery(url.query(QUrl::FullyEncoded));
}

// Returns the value fully decoded, or an empty string when the item is absent. A state read this
// way ends in a plain '=', so the tests percent-encode it again before putting it into a callback
// address.
QString item(const QUrl &url, const char *name)
{
    return queryOf(url).queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

// Every message while it lives, debug lines included (a category filter, so
// that the environment's logging rules cannot hide them).
class MessageCatcher
{
public:
    // One catcher at a time: the message handler has to be a plain function without captures, so
    // it finds its object through the single static pointer of self().
    MessageCatcher()
    {
        // Set before the handler is installed, because the handler dereferences it on the first
        // message, which may come at once.
        self() = this;
        // Installing a filter runs it over the categories already registered as well as over later
        // ones, so debug lines of both kinds come through. The previous filter is kept for the
        // destructor.
        m_filter = QLoggingCategory::installFilter([](QLoggingCategory *category) {
            category->setEnabled(QtDebugMsg, true);
        });
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            // Messages can be logged from other threads, so appending here and reading in text()
            // share the lock.
            QMutexLocker lock(&self()->m_lock);
            self()->m_text += message + QLatin1Char('\n');
        });
    }
    ~MessageCatcher()
    {
        // The handler goes back before self() is cleared; the other way round a message in between
        // would go through a null pointer.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::installFilter(m_filter);
        self() = nullptr;
    }
    QString text() const
    {
        QMutexLocker lock(&m_lock);
        return m_text;
    }

private:
    // Returns a reference to the pointer, so that the constructor and destructor can assign
    // through it.
    static MessageCatcher *&self()
    {
        static MessageCatcher *catcher = nullptr;
        return catcher;
    }
    // Mutable so that the const text() can lock it.
    mutable QMutex m_lock;
    QString m_text;
    QtMessageHandler m_previous = nullptr;
    QLoggingCategory::CategoryFilter m_filter = nullptr;
};

// A browser that follows every redirect and keeps the last page.
class FakeBrowser : public QObject
{
    Q_OBJECT
public:
    QNetworkAccessManager network;
    QByteArray lastPage;
    QUrl lastUrl;
    // Counted up after lastPage and lastUrl are set, so a test that waits for a count finds both
    // belonging to that page.
    int pages = 0;
public slots:
    // browserFlow() registers this slot by its name as a string, so a rename or another parameter
    // type would still compile and then fail to receive any link.
    void open(const QUrl &url)
    {
        QNetworkRequest request(url);
        // Redirects are followed except from https to http. The flow here stays on http, from the
        // account host through the callback to the closing page.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = network.get(request);
        connect(reply, &QNetworkReply::finished, this, [this, reply]() {
            lastPage = reply->readAll();
            // After redirects this is the address of the last answer, not the one that was opened.
            lastUrl = reply->url();
            ++pages;
            reply->deleteLater();
        });
    }
};

} // namespace

class tst_FhGoogleOAuth : public QObject
{
    Q_OBJECT
    StandIn::Environment m_env;
    std::unique_ptr<StandIn::Server> m_google;
    std::unique_ptr<FhHttpServer> m_server;
    std::unique_ptr<FhTest::LinkSink> m_links;

    // Starts a sign-in and returns the address it wanted to open. Clearing first makes value(0)
    // the link of this grant and not of an earlier one. The sink is read straight after the call,
    // so grant() has to open the address before it returns; when nothing was opened the result is
    // an empty address.
    QUrl grantAndTakeUrl(FhGoogleOAuth &oauth)
    {
        m_links->opened.clear();
        oauth.grant();
        return m_links->opened.value(0);
    }

private slots:
    void init();
    void cleanup();
    void grantAddress();
    void callbackRoutes_data();
    void callbackRoutes();
    void stateIsSingleUse();
    void twoWindowsOneServer();
    void handlerLeavesWithItsObject();
    void restartedServerJoinedAtGrant();
    void handlerLeavesEveryChain();
    void handlerFreedOnce_data();
    void handlerFreedOnce();
    void exchangeStoresTokens();
    void exchangeFailureHidesSecrets();
    void failuresLogNoSecrets_data();
    void failuresLogNoSecrets();
    void stateExpires_data();
    void stateExpires();
    void refresh_data();
    void refresh();
    void refreshIfExpiring();
    void revoke_data();
    void revoke();
    void profilePicture_data();
    void profilePicture();
    void tokenOnlyToConfiguredHosts();
    void scrambledHandles_data();
    void scrambledHandles();
    void browserFlow();
};

void tst_FhGoogleOAuth::init()
{
    m_env.clear();
    m_google = std::make_unique<StandIn::Server>();
    StandIn::Environment::pointAt(*m_google);
    m_server = std::make_unique<FhHttpServer>();
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
    m_links = std::make_unique<FhTest::LinkSink>(QStringList{"http", "https"});
}

void tst_FhGoogleOAuth::cleanup()
{
    m_links.reset();
    QTest::qWait(20); // queued exchanges of callbacks whose object is gone
    m_server.reset();
    m_google.reset();
}

void tst_FhGoogleOAuth::grantAddress()
{
    FhGoogleOAuth oauth(m_server.get());
    const QUrl url = grantAndTakeUrl(oauth);
    QCOMPARE(url.path(), QStringLiteral("/o/oauth2/v2/auth"));
    QCOMPARE(url.port(), int(m_google->port()));
    // The address names the port the callback server got when it started to listen, so it differs
    // between runs and is built here rather than fixed.
    const QString redirect = QStringLiteral("http://127.0.0.1:%1/oa").arg(m_server->serverPort());
    QCOMPARE(item(url, "redirect_uri"), redirect);
    QCOMPARE(item(url, "client_id"), QStringLiteral("test-client.apps"));
    QCOMPARE(item(url, "response_type"), QStringLiteral("code"));
    QCOMPARE(item(url, "scope"), QStringLiteral("https://www.googleapis.com/auth/streetviewpublish"));
    QCOMPARE(item(url, "code_challenge_method"), QStringLiteral("S256"));
    const QString state = item(url, "state");
    // 20 random bytes take 7 groups of 4 base64 characters, 28 in all, and the prefix "fh" makes
    // 30. As 20 is two more than a multiple of three, the last group ends in exactly one '='.
    QCOMPARE(state.size(), 30);
    QVERIFY(state.startsWith(QLatin1String("fh")));
    QVERIFY(state.endsWith(QLatin1Char('=')));
    QCOMPARE(QByteArray::fromBase64(state.mid(2).toLatin1()).size(), 20);
    // A second grant draws a new state.
    QVERIFY(item(grantAndTakeUrl(oauth), "state") != state);
    // The grant address is handed to the browser, so the client secret must stay out of it; it
    // belongs to the later token request, where exchangeStoresTokens() looks for it.
    QVERIFY(!url.toString().contains(QLatin1String("s3cr3t")));
}

// In these rows "withOwnState" appends the state of the running grant to the target, and
// "exchanges" is the number of token requests that must follow. A status of 0 is a marker for a
// path the sign-in leaves alone, not an HTTP status.
void tst_FhGoogleOAuth::callbackRoutes_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<bool>("withOwnState");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bodyPart");
    QTest::addColumn<int>("exchanges");
    QTest::newRow("no-items") << QByteArray("/oa") << false << 200 << QByteArray("Wrong state!\n") << 0;
    QTest::newRow("code-without-state") << QByteArray("/oa?code=abc") << false << 200 << QByteArray("Wrong state!\n") << 0;
    // This state has the prefix and the closing '=' of a real one, so it has to be refused for its
    // value and not for its shape.
    QTest::newRow("code-with-forged-state") << QByteArray("/oa?code=abc&state=fhAAAAAAAAAAAAAAAAAAAAAAAAAAAA%3D") << false
                                            << 200 << QByteArray("Wrong state!\n") << 0;
    // The test appends the right state to this target. A matching state alone is not enough: with
    // an empty code there is nothing to exchange, and the answer is the same as for a wrong state.
    QTest::newRow("own-state-without-code") << QByteArray("/oa?code=") << true << 200 << QByteArray("Wrong state!\n") << 0;
    QTest::newRow("error-item") << QByteArray("/oa?error=access_denied") << false << 200
                                << QByteArray("<title>OAuth Error</title>\n</head>\n<body><pre>\nError: access_denied\n") << 0;
    // The text comes from the address and goes into an HTML page: %3Cb%3E decodes to <b> and has
    // to appear as &lt;b&gt;, or it would act as markup.
    QTest::newRow("error-item-escaped") << QByteArray("/oa?error=%3Cb%3E") << false << 200 << QByteArray("Error: &lt;b&gt;\n") << 0;
    // A good callback is answered with a redirect, so the browser ends on an address that no
    // longer carries the code and the state.
    QTest::newRow("own-state-and-code") << QByteArray("/oa?code=abc") << true << 303
                                        << QByteArray("Redirect\n<a href='/oa/done'>/oa/done</a>\n") << 1;
    QTest::newRow("done-page") << QByteArray("/oa/done") << false << 200
                               << QByteArray("Success! You can now close this window, and continue in the application!\n") << 0;
    // The path must match as a whole: /oax begins with /oa but is not the callback.
    QTest::newRow("other-path-declined") << QByteArray("/oax") << false << 0 << QByteArray() << 0;
}

void tst_FhGoogleOAuth::callbackRoutes()
{
    QFETCH(QByteArray, target);
    QFETCH(bool, withOwnState);
    QFETCH(int, status);
    QFETCH(QByteArray, bodyPart);
    QFETCH(int, exchanges);
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"access_token\":\"AT\",\"expires_in\":3599}")); };
    FhGoogleOAuth oauth(m_server.get());
    const QString state = item(grantAndTakeUrl(oauth), "state");
    // The rows that ask for the state already have a query, so it can be joined with '&'.
    if (withOwnState)
        target += "&state=" + QUrl::toPercentEncoding(state);
    const FhServerTest::Answer answer = FhServerTest::get(m_server->serverPort(), target);
    if (status == 0) {
        // Left to the server's own serving.
        QVERIFY(answer.answered);
        QVERIFY(!answer.body.contains("OAuth"));
    } else {
        QCOMPARE(answer.status, status);
    }
    // For the declined path the expected part is empty, which any body contains; that row is
    // decided by the checks above.
    QVERIFY2(answer.body.contains(bodyPart), answer.body.constData());
    if (status == 303)
        QCOMPARE(answer.header("Location"), QByteArray("/oa/done"));
    // The browser's answer does not show that the token request has been sent, so the test waits
    // for it.
    if (exchanges)
        QVERIFY(StandIn::waitFor([&] { return m_google->requestsTo("/o/oauth2/token").size() >= exchanges; }));
    // Leaves time for a surplus request to arrive; in the rows that expect none, this pause is
    // what gives the zero its meaning.
    QTest::qWait(100);
    QCOMPARE(int(m_google->requestsTo("/o/oauth2/token").size()), exchanges);
}

// Sends the same state twice with different codes. The second callback must fail, and the one
// token request must carry the code "one", which shows that the replay neither added an exchange
// nor replaced the first.
void tst_FhGoogleOAuth::stateIsSingleUse()
{
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"access_token\":\"AT\"}")); };
    FhGoogleOAuth oauth(m_server.get());
    const QByteArray state = QUrl::toPercentEncoding(item(grantAndTakeUrl(oauth), "state"));
    QCOMPARE(FhServerTest::get(m_server->serverPort(), "/oa?code=one&state=" + state).status, 303);
    const FhServerTest::Answer replay = FhServerTest::get(m_server->serverPort(), "/oa?code=two&state=" + state);
    QCOMPARE(replay.status, 200);
    QVERIFY(replay.body.contains("Wrong state!"));
    QVERIFY(StandIn::waitFor([&] { return m_google->requestsTo("/o/oauth2/token").size() == 1; }));
    QTest::qWait(100);
    QCOMPARE(m_google->requestsTo("/o/oauth2/token").size(), 1);
    QCOMPARE(m_google->requestsTo("/o/oauth2/token").first().form().queryItemValue("code"), QStringLiteral("one"));
}

void tst_FhGoogleOAuth::twoWindowsOneServer()
{
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"access_token\":\"AT\"}")); };
    FhGoogleOAuth first(m_server.get());
    FhGoogleOAuth second(m_server.get());
    QSignalSpy firstDone(&first, &FhGoogleOAuth::authenticated);
    QSignalSpy secondDone(&second, &FhGoogleOAuth::authenticated);
    // The first window has a grant of its own pending, so its handler is waiting for a different
    // state. It has to let the callback go by instead of answering "Wrong state!" for a sign-in
    // that belongs to the second.
    grantAndTakeUrl(first);
    const QByteArray state = QUrl::toPercentEncoding(item(grantAndTakeUrl(second), "state"));
    // The first window's handler comes first in the chain and passes it on.
    QCOMPARE(FhServerTest::get(m_server->serverPort(), "/oa?code=c2&state=" + state).status, 303);
    QTRY_VERIFY_WITH_TIMEOUT(secondDone.count() > 0, 5000);
    // Both objects share the server and the account host, so this shows that the tokens reach the
    // window whose state came back and no other.
    QCOMPARE(firstDone.count(), 0);
}

// Checks that a destroyed sign-in takes its handler out of the server's chain. A pointer left
// behind would be called with the next request, here the callback meant for the object that stays.
void tst_FhGoogleOAuth::handlerLeavesWithItsObject()
{
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"access_token\":\"AT\"}")); };
    QCOMPARE(m_server->handlers().size(), 0);
    auto gone = std::make_unique<FhGoogleOAuth>(m_server.get());
    FhGoogleOAuth kept(m_server.get());
    // The handlers join when the objects are constructed; no grant has been made yet.
    QCOMPARE(m_server->handlers().size(), 2);
    const QByteArray state = QUrl::toPercentEncoding(item(grantAndTakeUrl(kept), "state"));
    gone.reset();
    QCOMPARE(m_server->handlers().size(), 1);
    QSignalSpy done(&kept, &FhGoogleOAuth::authenticated);
    QCOMPARE(FhServerTest::get(m_server->serverPort(), "/oa?code=c&state=" + state).status, 303);
    QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, 5000);
}

void tst_FhGoogleOAuth::restartedServerJoinedAtGrant()
{
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"access_token\":\"AT\"}")); };
    FhGoogleOAuth oauth(m_server.get());
    // A restart without taking the chain over: the grant joins the new server.
    auto restarted = std::make_unique<FhHttpServer>();
    // Both servers listen at this moment, so their ports differ and the redirect address checked
    // below can only be that of the new one.
    QVERIFY(restarted->listen(QHostAddress::LocalHost, 0));
    FhHttpServer *current = restarted.get();
    // The provider is how the sign-in learns of a server other than the one given to its
    // constructor. It is set before the old server goes, and the grant that follows has to use the
    // server it returns.
    oauth.setServerProvider([&current]() { return current; });
    m_server.reset();
    const QUrl url = grantAndTakeUrl(oauth);
    QCOMPARE(item(url, "redirect_uri"), QStringLiteral("http://127.0.0.1:%1/oa").arg(restarted->serverPort()));
    // The new server took nothing over from the old one, so the single handler in it was added by
    // the grant.
    QCOMPARE(restarted->handlers().size(), 1);
    QSignalSpy done(&oauth, &FhGoogleOAuth::authenticated);
    const QByteArray state = QUrl::toPercentEncoding(item(url, "state"));
    QCOMPARE(FhServerTest::get(restarted->serverPort(), "/oa?code=c&state=" + state).status, 303);
    QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, 5000);
    const Request exchange = m_google->requestsTo("/o/oauth2/token").value(0);
    // An OAuth token request has to repeat the redirect address of its grant, so the exchange must
    // use the new server's port as well.
    QCOMPARE(exchange.form().queryItemValue("redirect_uri", QUrl::FullyDecoded), item(url, "redirect_uri"));
    // A second grant on the same server does not add the handler twice.
    grantAndTakeUrl(oauth);
    QCOMPARE(restarted->handlers().size(), 1);
}

// A sign-in can have its handler in several servers at once and has to leave all of those it
// joined. The second half covers a chain that moved on to a server it does not know of.
void tst_FhGoogleOAuth::handlerLeavesEveryChain()
{
    FhHttpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));
    {
        FhGoogleOAuth oauth(m_server.get());
        oauth.setServerProvider([&other]() { return &other; });
        grantAndTakeUrl(oauth);
        // The grant added the handler to the second server without removing it from the first, so
        // the destructor has two chains to clean up.
        QCOMPARE(m_server->handlers().size(), 1);
        QCOMPARE(other.handlers().size(), 1);
    }
    QCOMPARE(m_server->handlers().size(), 0);
    QCOMPARE(other.handlers().size(), 0);
    // A chain taken over by a restarted server keeps an inert handler when
    // the sign-in never saw the successor: it declines the callback.
    auto successor = std::make_unique<FhHttpServer>();
    {
        FhGoogleOAuth oauth(m_server.get());
        const QByteArray state = QUrl::toPercentEncoding(item(grantAndTakeUrl(oauth), "state"));
        QVERIFY(successor->listen(QHostAddress::LocalHost, 0));
        // The successor shares the chain, so the handler is still in it after the first server is
        // destroyed, and the callback is accepted there as long as the sign-in lives.
        successor->shareHandlersWith(m_server.get());
        m_server.reset();
        QCOMPARE(successor->handlers().size(), 1);
        QCOMPARE(FhServerTest::get(successor->serverPort(), "/oa?code=c&state=" + state).status, 303);
    }
    // The sign-in is gone now but its handler is still in the chain, so the handler must notice
    // that it has no object to call and let the request pass.
    const FhServerTest::Answer late = FhServerTest::get(successor->serverPort(), "/oa?code=c");
    QVERIFY(!late.body.contains("OAuth"));
    // The last server holding the chain frees the handler left in it.
    const QPointer<FhHttpServerHandler> inert = successor->handlers().value(0);
    QVERIFY(inert);
    successor.reset();
    QVERIFY(inert.isNull());
}

void tst_FhGoogleOAuth::handlerFreedOnce_data()
{
    QTest::addColumn<bool>("successors");
    // Both servers the sign-in joined are gone before it, their chains with
    // them: nothing else holds the handler.
    QTest::newRow("outlives-every-server") << false;
    // Both left their chains to successors the sign-in never saw: the
    // handler stays in the two chains until the last of them ends.
    QTest::newRow("left-in-two-chains") << true;
}

// Follows one handler through two servers and checks who deletes it. It must outlive each holder
// except the last: deleted earlier, the remaining chain would hold a dead pointer; not deleted at
// the end, it would be lost.
void tst_FhGoogleOAuth::handlerFreedOnce()
{
    QFETCH(bool, successors);
    auto first = std::make_unique<FhHttpServer>();
    auto second = std::make_unique<FhHttpServer>();
    QVERIFY(first->listen(QHostAddress::LocalHost, 0));
    QVERIFY(second->listen(QHostAddress::LocalHost, 0));
    std::unique_ptr<FhHttpServer> firstSuccessor;
    std::unique_ptr<FhHttpServer> secondSuccessor;
    QPointer<FhHttpServerHandler> handler;
    {
        FhGoogleOAuth oauth(first.get());
        oauth.setServerProvider([&second]() { return second.get(); });
        grantAndTakeUrl(oauth);
        handler = first->handlers().value(0);
        QVERIFY(handler);
        // Both servers hold the very same handler, not one each, so neither may delete it on its
        // own account.
        QCOMPARE(second->handlers(), QList<FhHttpServerHandler *>{handler.data()});
        if (successors) {
            // The successors do not listen. They only keep the chains alive, which is all that
            // matters for the lifetime of the handler.
            firstSuccessor = std::make_unique<FhHttpServer>();
            firstSuccessor->shareHandlersWith(first.get());
            secondSuccessor = std::make_unique<FhHttpServer>();
            secondSuccessor->shareHandlersWith(second.get());
        }
        first.reset();
        second.reset();
        // The servers are gone but the sign-in is not, so the handler has to be there in both
        // rows.
        QVERIFY(handler);
    }
    if (successors) {
        QVERIFY(handler);
        // The first of the two chains ends here. The handler is still listed in the second, so it
        // must survive this and go with the next reset.
        firstSuccessor.reset();
        QVERIFY(handler);
        QCOMPARE(secondSuccessor->handlers(), QList<FhHttpServerHandler *>{handler.data()});
        secondSuccessor.reset();
    }
    // In the row without successors the end of the sign-in's scope freed it; in the other row the
    // last chain did.
    QVERIFY(handler.isNull());
}

void tst_FhGoogleOAuth::exchangeStoresTokens()
{
    m_google->route = [](const Request &) {
        return Reply::json(QByteArray("{\"access_token\":\"AT-1\",\"refresh_token\":\"RT-1\",\"expires_in\":3599}"));
    };
    FhGoogleOAuth oauth(m_server.get());
    const QUrl url = grantAndTakeUrl(oauth);
    QSignalSpy done(&oauth, &FhGoogleOAuth::authenticated);
    // Taken before the callback, so the expiry should lie 3599 seconds later. The two seconds of
    // tolerance cover the time the round trip takes and the rounding to whole seconds.
    const QDateTime before = QDateTime::currentDateTime();
    FhServerTest::get(m_server->serverPort(), "/oa?code=the-code&state=" + QUrl::toPercentEncoding(item(url, "state")));
    QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, 5000);
    QCOMPARE(oauth.refreshToken(), QStringLiteral("RT-1"));
    QVERIFY(qAbs(before.secsTo(oauth.expiry()) - 3599) <= 2);
    const Request exchange = m_google->requestsTo("/o/oauth2/token").value(0);
    QCOMPARE(exchange.method, QByteArray("POST"));
    QCOMPARE(exchange.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(exchange.header("user-agent"), QByteArray("Halvora"));
    // The client identifies itself by the form items, so the token request carries no bearer
    // token.
    QVERIFY(exchange.header("authorization").isEmpty());
    const QUrlQuery form = exchange.form();
    QCOMPARE(form.queryItemValue("code"), QStringLiteral("the-code"));
    QCOMPARE(form.queryItemValue("grant_type"), QStringLiteral("authorization_code"));
    QCOMPARE(form.queryItemValue("client_secret"), QStringLiteral("s3cr3t-value"));
    QCOMPARE(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("http://127.0.0.1:%1/oa").arg(m_server->serverPort()));
    // The verifier matches the challenge of the grant.
    const QByteArray verifier = form.queryItemValue("code_verifier").toLatin1();
    // 43 characters is the shortest verifier PKCE allows.
    QVERIFY(verifier.size() >= 43);
    // With the S256 method the challenge is the SHA-256 of the verifier in URL-safe base64 without
    // padding. The grant address shows only the hash, and the verifier itself first appears in
    // this request.
    QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
             item(url, "code_challenge"));
    // The bearer token is the exchanged one.
    QCOMPARE(oauth.authorizedRequest(QUrl(m_google->base() + "/v1/photos")).rawHeader("Authorization"), QByteArray("Bearer AT-1"));
}

void tst_FhGoogleOAuth::exchangeFailureHidesSecrets()
{
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"error\":\"invalid_request\"}"), 400); };
    FhGoogleOAuth oauth(m_server.get());
    QSignalSpy errors(&oauth, &FhGoogleOAuth::requestError);
    QSignalSpy done(&oauth, &FhGoogleOAuth::authenticated);
    const QUrl url = grantAndTakeUrl(oauth);
    FhServerTest::get(m_server->serverPort(), "/oa?code=secret-code&state=" + QUrl::toPercentEncoding(item(url, "state")));
    QTRY_VERIFY_WITH_TIMEOUT(errors.count() > 0, 5000);
    // The third argument of requestError holds the details: what the service answered and what was
    // sent to it.
    const QString details = errors.first().at(2).toString();
    // The answer first, the network layer's words after it, the request last.
    QVERIFY2(details.startsWith(QLatin1String("{\"error\":\"invalid_request\"}\n\n")), qPrintable(details));
    QVERIFY2(details.contains(QLatin1String("HTTP status 400\n\nRequest:\n")), qPrintable(details));
    QVERIFY(details.contains(QLatin1String("client_id=test-client.apps")));
    // The item stays in the printed request with its value removed, so the details still tell
    // which items were sent. The '&' right after the '=' shows that the value is empty and not
    // merely shortened.
    QVERIFY(details.contains(QLatin1String("client_secret=&")));
    QVERIFY(!details.contains(QLatin1String("s3cr3t")));
    QVERIFY(!details.contains(QLatin1String("secret-code")));
    // A refused exchange must not be announced as a sign-in.
    QCOMPARE(done.count(), 0);
}

void tst_FhGoogleOAuth::failuresLogNoSecrets_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("code-exchange") << "exchange";
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("revoke") << "revoke";
}

void tst_FhGoogleOAuth::failuresLogNoSecrets()
{
    // The refusing service repeats what it was sent, and a token it made,
    // in its headers and its body.
    QFETCH(QString, call);
    m_google->route = [](const Request &r) {
        const QUrlQuery form = r.form();
        QByteArray echoed;
        // An item the request does not have adds just a blank. In the refresh row the text
        // therefore begins with a blank followed by RT-secret-2, and after trimming its first
        // word, used in the Location header below, is the secret of that call.
        for (const char *name : {"code", "refresh_token", "token", "code_verifier", "client_secret"})
            echoed += form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded).toUtf8() + ' ';
        Reply reply = Reply::json(QJsonObject{{"error", "invalid_request"},
                                              {"error_description", QString::fromUtf8("sent: " + echoed)},
                                              {"access_token", "AT-minted-by-service"}},
                                  400);
        reply.headers = {{"X-Echo", echoed.trimmed()},
                         {"Location", "https://accounts.example/retry?code=" + echoed.trimmed().split(' ').value(0)}};
        return reply;
    };
    FhGoogleOAuth oauth(m_server.get());
    QSignalSpy errors(&oauth, &FhGoogleOAuth::requestError);
    // Declared outside the block so that the checks run after the catcher is gone, when messages
    // go to the test log again.
    QString leaked;
    {
        // Has to cover the call as well as the wait for the error, since the failure is logged
        // only when the answer is in.
        MessageCatcher catcher;
        if (call == QLatin1String("exchange")) {
            const QUrl url = grantAndTakeUrl(oauth);
            FhServerTest::get(m_server->serverPort(),
                              "/oa?code=CODE-secret-1&state=" + QUrl::toPercentEncoding(item(url, "state")));
        } else if (call == QLatin1String("refresh")) {
            oauth.setRefreshToken(QStringLiteral("RT-secret-2"));
            oauth.refreshAccessToken(false);
        } else {
            oauth.setAccessToken(QStringLiteral("AT-secret-3"));
            oauth.revoke();
        }
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() > 0, 10000);
        leaked = catcher.text();
    }
    // Without this the checks below would also pass if nothing had been caught at all.
    QVERIFY2(leaked.contains(QLatin1String("invalid_request")), qPrintable(leaked)); // the failure is logged
    const QString details = errors.first().at(2).toString();
    for (const QString &text : {leaked, details}) {
        // Each row sends only some of these, but the token made by the service is in every answer,
        // and all five are looked for in both the log and the details.
        for (const char *secret : {"CODE-secret-1", "RT-secret-2", "AT-secret-3", "AT-minted-by-service", "s3cr3t"})
            QVERIFY2(!text.contains(QLatin1String(secret)), qPrintable(secret + (": " + text)));
    }
}

void tst_FhGoogleOAuth::stateExpires_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("status");
    // Nine minutes are 540 seconds and eleven are 660, on either side of the limit of 600 seconds.
    QTest::newRow("within-ten-minutes") << 9 << 303;
    QTest::newRow("after-ten-minutes") << 11 << 200;
}

void tst_FhGoogleOAuth::stateExpires()
{
    // A grant's state is accepted for ten minutes, as the cloud sign-in's.
    QFETCH(int, minutes);
    QFETCH(int, status);
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"access_token\":\"AT\"}")); };
    QDateTime clock = QDateTime::currentDateTime();
    FhGoogleOAuth oauth(m_server.get());
    // The clock is captured by reference, so moving the variable moves the time the sign-in sees,
    // without waiting. It is set before the grant, so that the start of the state's lifetime comes
    // from the same clock as its end.
    oauth.setClock([&clock]() { return clock; });
    QCOMPARE(oauth.stateLifetimeMs, qint64(10 * 60 * 1000));
    const QByteArray state = QUrl::toPercentEncoding(item(grantAndTakeUrl(oauth), "state"));
    clock = clock.addSecs(minutes * 60);
    const FhServerTest::Answer answer = FhServerTest::get(m_server->serverPort(), "/oa?code=one&state=" + state);
    QCOMPARE(answer.status, status);
    if (status == 303) {
        QVERIFY(StandIn::waitFor([&] { return m_google->requestsTo("/o/oauth2/token").size() == 1; }));
        return;
    }
    QVERIFY(answer.body.contains("Wrong state!"));
    QTest::qWait(100);
    QVERIFY(m_google->requestsTo("/o/oauth2/token").isEmpty());
    // Stays refused when the clock is back within the time: the state is gone.
    clock = clock.addSecs(-minutes * 60);
    QCOMPARE(FhServerTest::get(m_server->serverPort(), "/oa?code=one&state=" + state).status, 200);
}

void tst_FhGoogleOAuth::refresh_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("revokedCount");
    QTest::addColumn<int>("errorCount");
    const QByteArray invalid("{\"error\":\"invalid_grant\"}");
    // An invalid_grant answer means the refresh token is no longer accepted. It is reported by
    // revoked() instead of requestError(), and the silent flag makes no difference to that.
    QTest::newRow("invalid-grant-loud") << 400 << invalid << false << false << 1 << 0;
    QTest::newRow("invalid-grant-silent") << 400 << invalid << true << false << 1 << 0;
    QTest::newRow("server-error-loud") << 500 << QByteArray("{}") << false << false << 0 << 1;
    // Silent holds back requestError() and nothing else: the handle still finishes without
    // success.
    QTest::newRow("server-error-silent") << 500 << QByteArray("{}") << true << false << 0 << 0;
    // An answer with status 200 that is no JSON counts as a failure, yet neither signal is sent
    // even in the loud case; the caller learns of it from the handle.
    QTest::newRow("not-json") << 200 << QByteArray("<html>") << false << false << 0 << 0;
    QTest::newRow("new-token") << 200 << QByteArray("{\"access_token\":\"AT-2\",\"expires_in\":100}") << false << true << 0 << 0;
}

void tst_FhGoogleOAuth::refresh()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, silent);
    QFETCH(bool, success);
    QFETCH(int, revokedCount);
    QFETCH(int, errorCount);
    m_google->route = [=](const Request &) { return Reply::json(body, status); };
    FhGoogleOAuth oauth(m_server.get());
    oauth.setRefreshToken(QStringLiteral("RT-secret"));
    oauth.setAccessToken(QStringLiteral("AT-1"));
    QSignalSpy revoked(&oauth, &FhGoogleOAuth::revoked);
    QSignalSpy errors(&oauth, &FhGoogleOAuth::requestError);
    QSignalSpy refreshed(&oauth, &FhGoogleOAuth::refreshed);
    FhAsyncProgressSPtr handle = oauth.refreshAccessToken(silent);
    // The spy is connected after the call, which works because the answer arrives later through
    // the event loop.
    QSignalSpy finished(handle.get(), &FhAsyncProgress::finished);
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 5000);
    QCOMPARE(finished.first().at(0).toBool(), success);
    QCOMPARE(revoked.count(), revokedCount);
    QCOMPARE(errors.count(), errorCount);
    QCOMPARE(refreshed.count(), success ? 1 : 0);
    // The refresh token stays in every row: after invalid_grant it is not dropped here, and the
    // successful answer brings no new one, so the old one must not be overwritten with nothing.
    QCOMPARE(oauth.refreshToken(), QStringLiteral("RT-secret"));
    const QUrlQuery form = m_google->requestsTo("/o/oauth2/token").value(0).form();
    QCOMPARE(form.queryItemValue("grant_type"), QStringLiteral("refresh_token"));
    QCOMPARE(form.queryItemValue("refresh_token"), QStringLiteral("RT-secret"));
    if (errorCount)
        QVERIFY(!errors.first().at(2).toString().contains(QLatin1String("RT-secret")));
    const QByteArray bearer = oauth.authorizedRequest(QUrl(m_google->base())).rawHeader("Authorization");
    // A failed refresh leaves the earlier access token in use.
    QCOMPARE(bearer, success ? QByteArray("Bearer AT-2") : QByteArray("Bearer AT-1"));

    // Without a refresh token nothing is sent.
    const qsizetype sent = m_google->requests.size();
    oauth.setRefreshToken(QString());
    FhAsyncProgressSPtr none = oauth.refreshAccessToken(false);
    // The caller gets a real handle that is already finished, not a null one, so it can be treated
    // like any other.
    QVERIFY(none->isFinished());
    QTest::qWait(50);
    QCOMPARE(m_google->requests.size(), sent);
}

void tst_FhGoogleOAuth::refreshIfExpiring()
{
    m_google->route = [](const Request &) { return Reply::json(QByteArray("{\"access_token\":\"AT\",\"expires_in\":3599}")); };
    QDateTime clock = QDateTime::currentDateTime();
    FhGoogleOAuth oauth(m_server.get());
    oauth.setClock([&clock]() { return clock; });
    oauth.setRefreshToken(QStringLiteral("RT"));
    FhAsyncProgressSPtr first = oauth.refreshAccessToken(true);
    QSignalSpy firstDone(first.get(), &FhAsyncProgress::finished);
    QTRY_VERIFY_WITH_TIMEOUT(firstDone.count() > 0, 5000);
    // Can be compared exactly because the test's clock stands still between the request and the
    // answer.
    QCOMPARE(oauth.expiry(), clock.addSecs(3599));
    // Moves the time to 901 seconds before the expiry, one more than the margin of 900, so no
    // request may be sent.
    clock = clock.addSecs(3599 - 901);
    FhAsyncProgressSPtr early = oauth.refreshIfExpiring(900, true);
    QVERIFY(early->isFinished());
    QTest::qWait(50);
    QCOMPARE(m_google->requests.size(), 1);
    // Two seconds later 899 are left, which is inside the margin, and the same call now has to
    // refresh.
    clock = clock.addSecs(2);
    FhAsyncProgressSPtr late = oauth.refreshIfExpiring(900, true);
    QVERIFY(!late->isFinished());
    QSignalSpy lateDone(late.get(), &FhAsyncProgress::finished);
    QTRY_VERIFY_WITH_TIMEOUT(lateDone.count() > 0, 5000);
    QCOMPARE(m_google->requests.size(), 2);
}

void tst_FhGoogleOAuth::revoke_data()
{
    QTest::addColumn<QString>("accessToken");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("cleared");
    // The test sets a refresh token in this row too. Without an access token nothing is sent, no
    // signal comes and the refresh token is kept.
    QTest::newRow("no-token-sends-nothing") << QString() << 200 << 0 << false;
    QTest::newRow("revoked") << "AT-revoke" << 200 << 1 << true;
    // The tokens are given up only once the service has accepted the revocation; after a 500 they
    // are kept and the error is reported.
    QTest::newRow("refused-keeps-tokens") << "AT-revoke" << 500 << 1 << false;
}

void tst_FhGoogleOAuth::revoke()
{
    QFETCH(QString, accessToken);
    QFETCH(int, status);
    QFETCH(int, requests);
    QFETCH(bool, cleared);
    m_google->route = [=](const Request &) { return Reply::json(QByteArray("{}"), status); };
    FhGoogleOAuth oauth(m_server.get());
    oauth.setAccessToken(accessToken);
    oauth.setRefreshToken(QStringLiteral("RT"));
    QSignalSpy revoked(&oauth, &FhGoogleOAuth::revoked);
    QSignalSpy profile(&oauth, &FhGoogleOAuth::profileUpdated);
    QSignalSpy errors(&oauth, &FhGoogleOAuth::requestError);
    oauth.revoke();
    // Success and refusal end in different signals, so the wait takes whichever comes. With
    // nothing sent there is no signal to wait for, only a pause in which a wrong request could
    // arrive.
    if (requests)
        QVERIFY(StandIn::waitFor([&] { return revoked.count() + errors.count() > 0; }));
    else
        QTest::qWait(100);
    QCOMPARE(int(m_google->requests.size()), requests);
    QCOMPARE(revoked.count(), cleared ? 1 : 0);
    QCOMPARE(profile.count(), cleared ? 1 : 0);
    QCOMPARE(oauth.refreshToken().isEmpty(), cleared);
    if (requests) {
        // The token travels in the body, not in the address.
        const Request r = m_google->requests.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("/o/oauth2/revoke"));
        QVERIFY(r.query.isEmpty());
        QCOMPARE(r.form().queryItemValue("token"), accessToken);
    }
    if (status != 200 && requests) {
        QCOMPARE(errors.count(), 1);
        const QString details = errors.first().at(2).toString();
        // The value after "token=" is removed, and as it is the only item the details end there.
        QVERIFY(details.endsWith(QLatin1String("\n\nRequest:\ntoken=")));
        QVERIFY(!errors.first().at(1).toString().contains(accessToken));
    }
}

void tst_FhGoogleOAuth::profilePicture_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<bool>("withPicture");
    // Wider than 256 pixels, so it is halved: 512 x 300 becomes 256 x 150, keeping its
    // proportions.
    QTest::newRow("wide-scaled") << 512 << 300 << QSize(256, 150) << true;
    // Only the width is limited: 200 is below 256, and the height of 900 does not count.
    QTest::newRow("tall-unchanged") << 200 << 900 << QSize(200, 900) << true;
    QTest::newRow("no-picture") << 0 << 0 << QSize() << false;
}

void tst_FhGoogleOAuth::profilePicture()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, expected);
    QFETCH(bool, withPicture);
    // The picture lives on another host, which gets no token.
    StandIn::Server pictures;
    pictures.route = [=](const Request &) {
        Reply r = Reply::json(pngOfSize(width, height));
        r.contentType = "image/png";
        return r;
    };
    m_google->route = [&](const Request &) {
        QJsonObject json{{"id", "1234"}, {"name", "Ann"}, {"email", "ann@example.org"}};
        if (withPicture)
            json.insert("picture", pictures.base() + "/photo.png");
        return Reply::json(json);
    };
    FhGoogleOAuth oauth(m_server.get());
    oauth.setAccessToken(QStringLiteral("AT-profile"));
    QSignalSpy profile(&oauth, &FhGoogleOAuth::profileUpdated);
    QSignalSpy photo(&oauth, &FhGoogleOAuth::profilePhotoUpdated);
    oauth.updateProfileInformation();
    QTRY_VERIFY_WITH_TIMEOUT(profile.count() > 0, 5000);
    QCOMPARE(profile.first().at(0).toString(), QStringLiteral("1234"));
    QCOMPARE(profile.first().at(1).toString(), QStringLiteral("Ann"));
    const Request info = m_google->requests.value(0);
    QCOMPARE(info.path, QStringLiteral("/oauth2/v1/userinfo"));
    QCOMPARE(info.item("alt"), QStringLiteral("json"));
    QCOMPARE(info.header("authorization"), QByteArray("Bearer AT-profile"));
    if (!withPicture) {
        QTest::qWait(100);
        // A profile without a picture still updates the name, but sends no photo signal, not even
        // one with an empty image.
        QCOMPARE(photo.count(), 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(photo.count() > 0, 5000);
    QCOMPARE(photo.first().at(0).value<QImage>().size(), expected);
    // The picture's address comes out of the service's answer, so the access token must not go
    // along to whatever host it names.
    QVERIFY(pictures.requests.value(0).header("authorization").isEmpty());
}

void tst_FhGoogleOAuth::tokenOnlyToConfiguredHosts()
{
    FhGoogleOAuth oauth(m_server.get());
    oauth.setAccessToken(QStringLiteral("AT"));
    StandIn::Server foreign;
    QVERIFY(!oauth.authorizedRequest(QUrl(m_google->base() + "/x")).rawHeader("Authorization").isEmpty());
    QVERIFY(oauth.authorizedRequest(QUrl(foreign.base() + "/x")).rawHeader("Authorization").isEmpty());
    // Same host, other scheme: no token.
    QVERIFY(oauth.authorizedRequest(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(m_google->port())))
                .rawHeader("Authorization").isEmpty());
    QCOMPARE(oauth.authorizedRequest(QUrl(m_google->base())).header(QNetworkRequest::UserAgentHeader).toString(),
             QStringLiteral("Halvora"));
}

void tst_FhGoogleOAuth::scrambledHandles_data()
{
    QTest::addColumn<QString>("token");
    QTest::newRow("empty") << QString();
    QTest::newRow("typical") << "1//0gLongRefreshToken-With_Chars";
    QTest::newRow("longer-than-key") << QString(120, QLatin1Char('x'));
}

void tst_FhGoogleOAuth::scrambledHandles()
{
    QFETCH(QString, token);
    FhGoogleOAuth oauth(m_server.get());
    oauth.setRefreshToken(token);
    const QString handle = oauth.scrambledRefreshToken();
    // An empty token gives an empty handle and a real token a handle with content, so whoever
    // keeps the handle can tell whether there is a sign-in.
    QCOMPARE(handle.isEmpty(), token.isEmpty());
    // The handle must not show the beginning of the token in readable form.
    if (!token.isEmpty())
        QVERIFY(!handle.contains(token.left(8)));
    // Overwrites the stored token, so that the comparison at the end can succeed only if the
    // handle itself brings the old one back.
    oauth.setRefreshToken(QStringLiteral("other"));
    QVERIFY(oauth.scrambledRefreshToken() != handle);
    oauth.setScrambledRefreshToken(handle);
    QCOMPARE(oauth.refreshToken(), token);
}

// The whole sign-in with real redirects: the account host sends the browser to /oa, the callback
// sends it on to /oa/done, and the code is exchanged on the side. Other tests request the callback
// themselves.
void tst_FhGoogleOAuth::browserFlow()
{
    // The account host answers the authorisation with a 302 to the loopback.
    m_google->route = [](const Request &r) {
        if (r.path == QLatin1String("/o/oauth2/v2/auth")) {
            Reply reply = Reply::json(QByteArray(), 302);
            QUrl target(r.item("redirect_uri"));
            // item() has decoded the state, so its closing '=' has to be encoded again for the new
            // address.
            target.setQuery(QStringLiteral("code=browser-code&state=") + QUrl::toPercentEncoding(r.item("state")));
            reply.headers.append({"Location", target.toEncoded()});
            return reply;
        }
        return Reply::json(QByteArray("{\"access_token\":\"AT-browser\",\"refresh_token\":\"RT-browser\",\"expires_in\":3599}"));
    };
    // The sink would collect the links without following them, so it goes before the browser takes
    // over the http scheme.
    m_links.reset();
    FakeBrowser browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    FhGoogleOAuth other(m_server.get());
    FhGoogleOAuth oauth(m_server.get());
    QSignalSpy done(&oauth, &FhGoogleOAuth::authenticated);
    other.grant();
    // The other sign-in is finished in the browser before the second begins, so page 2 is certain
    // to belong to the second one.
    QVERIFY(StandIn::waitFor([&] { return browser.pages == 1; }));
    oauth.grant();
    QTRY_VERIFY_WITH_TIMEOUT(done.count() > 0, 5000);
    // The tokens can arrive before the browser has loaded the closing page, so the signal alone is
    // not enough for the checks on that page.
    QVERIFY(StandIn::waitFor([&] { return browser.pages == 2; }));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(browser.lastUrl.path(), QStringLiteral("/oa/done"));
    QVERIFY(browser.lastPage.contains("Success!"));
    QCOMPARE(oauth.refreshToken(), QStringLiteral("RT-browser"));
    // One exchange for each of the two sign-ins.
    QCOMPARE(m_google->requestsTo("/o/oauth2/token").size(), 2);
}

QTEST_MAIN(tst_FhGoogleOAuth)
#include "tst_fhgoogleoauth.moc"
