// Keeping the cloud client's refresh tokens: stored on the sign-in signals,
// removed on the revocations, loaded at start, legacy scrambled settings
// moved out, access tokens never kept; the exchange continuation against a
// stand-in API. Once under a private Secret Service, where a legacy value
// moves into the keyring and leaves the settings.

#include "cloudstandin.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhcloudtokenstore.h"
#include "fhcredentialstore.h"

#include <QtTest>

using namespace CloudTest;

// A signal of the sign-in, by type: a renamed one fails the build.
using AuthSignal = void (FhcloudAuth::*)();
// Test rows carry their values through the meta-type system, so this pointer-to-member type has to
// be declared to it, at global scope, before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(AuthSignal)

namespace {
// The script of legacyMovesIntoSecretService sets this variable and main reads it: a non-empty
// value turns the executable into a single childStep call instead of a test run.
const char childModeVariable[] = "HALVORA_TOKENSTORE_CHILD";
// The four token texts differ from each other, so a mixed-up maker and cloud token fails a
// comparison, and cleanup can search the settings for each of them.
const QString kMakerRefresh = QStringLiteral("MAKERREFRESH-0f0f0f");
const QString kCloudRefresh = QStringLiteral("CLOUDREFRESH-0f0f0f");
const QString kCloudAccess = QStringLiteral("CLOUDACCESS-0f0f0f");
const QString kMakerAccess = QStringLiteral("MAKERACCESS-0f0f0f");
// Entry names as the token store must use them. The tests write and read under these names
// directly, so a renamed entry shows up as a missing one.
const QString kMakerEntry = QStringLiteral("fhcloud/refresh_token");
const QString kCloudEntry = QStringLiteral("fhcloud/refresh_token_fhcloud");

// Everything the settings hold, as one text.
QString settingsText()
{
    // A new QSettings reads from whatever path, organisation and application are set at the moment
    // of the call. Keys are collected along with values, so a token that ended up in a key name
    // would be found too.
    QSettings settings;
    QString text;
    for (const QString &key : settings.allKeys())
        text += key + QLatin1Char('=') + settings.value(key).toString() + QLatin1Char('\n');
    return text;
}

// In a process of its own under the Secret Service: the legacy value moves
// into the keyring and leaves the settings; a second process reads it.
int childStep(const QByteArray &step, const QString &settingsFolder)
{
    QTemporaryDir unused;
    // Has to run before the first QSettings object is made, since existing ones keep their path.
    // Both child processes get the same folder, so the load step sees the settings as the migrate
    // step left them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTestOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_fhcloudtokenstore_child"));
    pointSettingsAt(QStringLiteral("http://127.0.0.1:9"));
    FhcloudAuth auth(nullptr);
    FhcloudTokenStore store(&auth);
    // Every failure has its own exit code, which the parent test prints: 10 no lasting store, 11
    // token not loaded, 12 legacy value still in the settings, 13 token not found by the second
    // process, 14 entry left after the revocation, 20 unknown step.
    if (!FhCredentialStore().isPersistent())
        return 10;
    if (step == "migrate") {
        // The sign-in object itself makes the legacy value: it is given the token, hands it out
        // scrambled, and the result is written under the old settings key.
        auth.setRefreshToken(kMakerRefresh, false);
        QSettings().setValue(FhSettingKeys::fhcloud::refresh_token.name, auth.scrambledRefreshToken(false));
        // Empties the token in memory. Otherwise the comparison after loadTokens would hold even
        // if nothing had been read.
        auth.setRefreshToken(QString(), false);
        store.loadTokens();
        if (auth.refreshToken(false) != kMakerRefresh)
            return 11;
        // With a lasting store the old key must be gone. The row
        // "legacy-read-kept-without-lasting-store" of loading checks the opposite for a store in
        // memory.
        if (QSettings().contains(FhSettingKeys::fhcloud::refresh_token.name))
            return 12;
        return 0;
    }
    // Runs in a second process after migrate has checked that the settings key is gone, so the
    // token can come from nowhere but the keyring.
    if (step == "load") {
        store.loadTokens();
        if (auth.refreshToken(false) != kMakerRefresh)
            return 13;
        store.revokeFhcloudAccess();
        return FhCredentialStore().hasEntry(kMakerEntry) ? 14 : 0;
    }
    return 20;
}
} // namespace

class tst_FhcloudTokenStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Comes before anything else that touches QSettings, so that the tests write into the
        // temporary folder and not into the user's own settings.
        useOwnSettings(m_settingsDir, QStringLiteral("tst_fhcloudtokenstore"));
        FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
        QVERIFY(m_standin.start());
        pointSettingsAt(m_standin.baseUrl());
    }

    void init()
    {
        m_standin.clear();
        FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly); // empties it
        // The settings folder is shared by all tests, so a legacy value left by one row would
        // otherwise be loaded in the next.
        QSettings().remove(FhSettingKeys::fhcloud::refresh_token.name);
        QSettings().remove(FhSettingKeys::fhcloud::refresh_token_fhcloud.name);
        m_auth.reset(new FhcloudAuth(nullptr));
        m_store.reset(new FhcloudTokenStore(m_auth.data()));
    }

    void cleanup()
    {
        // Settings never hold a token in the clear.
        const QString text = settingsText();
        for (const QString &token : {kMakerRefresh, kCloudRefresh, kCloudAccess, kMakerAccess})
            QVERIFY2(!text.contains(token), qPrintable(text));
        // The token store was built on the sign-in object and works with it, so it is destroyed
        // first.
        m_store.reset();
        m_auth.reset();
    }

    // The entries hold "old-maker" and "old-cloud" before the signal. A column that repeats the
    // old text says that the signal must leave that entry alone, and an empty one that the entry
    // must be removed.
    void storedOnSignals_data()
    {
        QTest::addColumn<AuthSignal>("signal");
        QTest::addColumn<QString>("makerEntry");
        QTest::addColumn<QString>("cloudEntry");
        QTest::newRow("maker-authenticated-stores-maker") << &FhcloudAuth::fernhollowAuthenticated << kMakerRefresh << "old-cloud";
        QTest::newRow("maker-refreshed-stores-maker") << &FhcloudAuth::refreshed << kMakerRefresh << "old-cloud";
        QTest::newRow("cloud-authenticated-stores-cloud") << &FhcloudAuth::fhcloudAuthenticated << "old-maker" << kCloudRefresh;
        QTest::newRow("cloud-refreshed-stores-cloud") << &FhcloudAuth::fhcloudRefreshed << "old-maker" << kCloudRefresh;
        QTest::newRow("revoked-removes-maker-only") << &FhcloudAuth::revoked << "" << "old-cloud";
        QTest::newRow("cloud-revoked-removes-cloud-only") << &FhcloudAuth::fhcloudRevoked << "old-maker" << "";
    }

    void storedOnSignals()
    {
        QFETCH(AuthSignal, signal);
        QFETCH(QString, makerEntry);
        QFETCH(QString, cloudEntry);
        FhCredentialStore credentials;
        credentials.writeEntry(kMakerEntry, QStringLiteral("old-maker"));
        credentials.writeEntry(kCloudEntry, QStringLiteral("old-cloud"));
        // Both refresh tokens are set, yet each row lets one entry change at most, so setting a
        // token must not store it by itself. For fhcloudRefreshed the maker entry stays
        // "old-maker" although m_auth holds a newer maker token.
        m_auth->setRefreshToken(kMakerRefresh, false);
        m_auth->setRefreshToken(kCloudRefresh, true);
        m_auth->setAccessToken(kMakerAccess, false);
        m_auth->setAccessToken(kCloudAccess, true);
        // Qt signals are public member functions, so the row's signal can be called through the
        // pointer. The entries are read on the next lines without an event loop between, so the
        // store has to act within the emit.
        emit(m_auth.data()->*signal)();
        QCOMPARE(credentials.readEntry(kMakerEntry), makerEntry);
        QCOMPARE(credentials.readEntry(kCloudEntry), cloudEntry);
    }

    // The sign-in object is new and has no refresh token for either side when the two signals
    // come. Storing what it holds would replace good entries with empty ones and lose the
    // remembered sign-in.
    void emptyTokenNeverOverwrites()
    {
        FhCredentialStore credentials;
        credentials.writeEntry(kMakerEntry, kMakerRefresh);
        credentials.writeEntry(kCloudEntry, kCloudRefresh);
        m_auth->setAccessToken(kCloudAccess, true); // signed in by cloud password: no refresh token
        emit m_auth->fhcloudAuthenticated();
        emit m_auth->fernhollowAuthenticated();
        QCOMPARE(credentials.readEntry(kMakerEntry), kMakerRefresh);
        QCOMPARE(credentials.readEntry(kCloudEntry), kCloudRefresh);
    }

    void loading_data()
    {
        QTest::addColumn<QString>("entry");        // in the credential store
        QTest::addColumn<bool>("legacy");          // scrambled value in the settings
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("legacyLeft");
        QTest::newRow("entry-loaded") << kMakerRefresh << false << kMakerRefresh << false;
        // The old value may go here although the store is in memory, because an entry already
        // takes its place.
        QTest::newRow("entry-wins-legacy-removed") << kMakerRefresh << true << kMakerRefresh << false;
        // Without a lasting store the old value stays where it was, or the
        // sign-in would be lost at exit.
        QTest::newRow("legacy-read-kept-without-lasting-store") << QString() << true << QStringLiteral("LEGACY-tok+/=")
                                                                << true;
        QTest::newRow("nothing-stays-signed-out") << QString() << false << QString() << false;
    }

    void loading()
    {
        QFETCH(QString, entry);
        QFETCH(bool, legacy);
        QFETCH(QString, loaded);
        QFETCH(bool, legacyLeft);
        if (!entry.isEmpty())
            FhCredentialStore().writeEntry(kMakerEntry, entry);
        const QString key = FhSettingKeys::fhcloud::refresh_token.name;
        if (legacy) {
            // Rebuilds the old settings format: scrambled bytes, written as base64 text. The token
            // ends in "+/=", characters that base64 uses itself, to show that the token's own text
            // survives the round trip.
            const QByteArray scrambled =
                FhcloudAuth::scrambleStoredToken(QByteArray("LEGACY-tok+/="), m_auth->scrambleKey).toBase64();
            QSettings().setValue(key, QString::fromLatin1(scrambled));
        }
        m_store->loadTokens();
        QCOMPARE(m_auth->refreshToken(false), loaded);
        // The row filled the maker side alone, so the cloud token must stay empty, and loading
        // must not make either side look as if it had an access token.
        QVERIFY(m_auth->refreshToken(true).isEmpty());
        QVERIFY(!m_auth->hasAccessToken(false));
        QVERIFY(!m_auth->hasAccessToken(true));
        QCOMPARE(QSettings().contains(key), legacyLeft);
        QSettings().remove(key);
    }

    // The entries and the maker token in memory must be gone as soon as the call returns; the
    // request to the service is the one thing waited for. The cloud token exists as an entry only,
    // so its removal must not depend on m_auth holding it.
    void revokeAccessRemovesBoth()
    {
        FhCredentialStore credentials;
        credentials.writeEntry(kMakerEntry, kMakerRefresh);
        credentials.writeEntry(kCloudEntry, kCloudRefresh);
        m_auth->setRefreshToken(kMakerRefresh, false);
        m_standin.route("POST /maker/oauth/revoke", Answer::json(200, "{}"));
        m_store->revokeFhcloudAccess();
        QVERIFY(!credentials.hasEntry(kMakerEntry));
        QVERIFY(!credentials.hasEntry(kCloudEntry));
        QVERIFY(m_auth->refreshToken(false).isEmpty());
        QVERIFY(FhTest::waitUntil([&] { return m_standin.requestsTo("/maker/oauth/revoke").size() == 1; }, 10000));
    }

    // Log Out ends the cloud session at the service with the access token
    // it still holds, and the account fields empty whatever it answers.
    void revokeAccessEndsCloudSession_data()
    {
        QTest::addColumn<int>("fault"); // 0 answered, 1 refused, 2 dropped
        QTest::newRow("logout-answered") << 0;
        QTest::newRow("logout-refused") << 1;
        QTest::newRow("logout-dropped") << 2;
    }

    void revokeAccessEndsCloudSession()
    {
        QFETCH(int, fault);
        FhcloudApi api;
        m_auth->setCloudApi(&api);
        m_auth->setRefreshToken(kMakerRefresh, false);
        m_auth->setRefreshToken(kCloudRefresh, true);
        m_auth->setAccessToken(kCloudAccess, true);
        // The account fields are filled by hand, without any request, so that there is something
        // to see emptied afterwards.
        FhcloudAccountSPtr account(new FhcloudAccount);
        account->id = QStringLiteral("acc1");
        account->accountLabel = QStringLiteral("Studio");
        api.accounts << account;
        api.setCurrentAccount(account);
        api.defaultAccount = account;
        api.userName = QStringLiteral("ann");
        // Created after the fields are set, so the one accountsUpdated that is counted belongs to
        // the log-out and not to this preparation.
        QSignalSpy accountsUpdated(&api, &FhcloudApi::accountsUpdated);
        m_standin.route("POST /maker/oauth/revoke", Answer::json(200, "{}"));
        // The three answers are a 200, a 500 and a closed connection. Everything checked below is
        // the same for all of them.
        m_standin.route("GET /cloud/api/logout", fault == 0   ? Answer::json(200, "{}")
                                                 : fault == 1 ? Answer::error(500, "busy")
                                                              : Answer::drop());
        m_store->revokeFhcloudAccess();
        QVERIFY(FhTest::waitUntil([&] { return accountsUpdated.count() == 1; }, 10000));
        // Qt asks once more over a dropped connection.
        const QList<Request> logout = m_standin.requestsTo("/cloud/api/logout");
        QVERIFY(!logout.isEmpty());
        // The token is gone from m_auth by the end, so this header shows that the request was put
        // together before the token was cleared. A repeated request has to carry it as well.
        for (const Request &r : logout)
            QCOMPARE(r.header("authorization"), "Bearer " + kCloudAccess.toUtf8());
        QVERIFY(FhTest::waitUntil([&] { return m_standin.requestsTo("/maker/oauth/revoke").size() == 1; }, 10000));
        QVERIFY(api.accounts.isEmpty());
        QVERIFY(api.userName.isEmpty());
        QVERIFY(!api.currentAccount);
        QVERIFY(!api.defaultAccount);
        QVERIFY(!m_auth->hasAccessToken(true));
        QVERIFY(m_auth->refreshToken(true).isEmpty());
        QVERIFY(m_auth->refreshToken(false).isEmpty());
        QVERIFY(!FhCredentialStore().hasEntry(kCloudEntry));
        QVERIFY(!FhCredentialStore().hasEntry(kMakerEntry));
        // The API object is local to this test while m_auth lives until cleanup, so the pointer is
        // taken back before the object goes.
        m_auth->setCloudApi(nullptr);
    }

    // Success hangs on the access token in "token". A refresh token alone is a failure and must
    // not be stored either, while an access token alone signs in but leaves no entry, so nothing
    // is there to load at the next start.
    void exchangeContinuation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("cloudEntry");
        QTest::newRow("both-tokens-stored-refresh-kept")
            << 200 << QJsonDocument(QJsonObject{{"token", kCloudAccess}, {"refreshToken", kCloudRefresh}}).toJson()
            << true << kCloudRefresh;
        QTest::newRow("no-refresh-token-signed-in-not-remembered")
            << 200 << QJsonDocument(QJsonObject{{"token", kCloudAccess}}).toJson() << true << QString();
        QTest::newRow("no-access-token-fails") << 200 << QByteArray("{\"refreshToken\":\"x\"}") << false << QString();
        QTest::newRow("empty-object-fails") << 200 << QByteArray("{}") << false << QString();
        QTest::newRow("refused-fails") << 401 << QByteArray("{\"error\":\"expired\"}") << false << QString();
    }

    void exchangeContinuation()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, success);
        QFETCH(QString, cloudEntry);
        m_auth->setAccessToken(kMakerAccess, false);
        QSignalSpy authenticated(m_auth.data(), &FhcloudAuth::fhcloudAuthenticated);
        m_standin.route("POST /cloud/api/auth/fernhollow", Answer::json(status, answer));
        FhAsyncProgressSPtr handle = m_store->requestFhcloudToken();
        // The spy is attached once the request is under way. That works as long as the handle does
        // not finish before waitFor runs the event loop.
        QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
        QVERIFY(waitFor(handle));
        QCOMPARE(finished.first().first().toBool(), success);
        QCOMPARE(authenticated.count(), success ? 1 : 0);
        QCOMPARE(m_auth->hasAccessToken(true), success);
        QCOMPARE(FhCredentialStore().readEntry(kCloudEntry), cloudEntry);
        // cleanup searches the settings only, so the credential store is checked for the access
        // token here.
        QVERIFY(!FhCredentialStore().readEntry(kCloudEntry).contains(kCloudAccess));
    }

    void legacyMovesIntoSecretService()
    {
        const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (runSession.isEmpty() || daemon.isEmpty())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // $1 is the temporary home and $2 this executable; the single arg call fills in both %1.
        // The daemon is ready when org.freedesktop.secrets has an owner on the bus, which is asked
        // for up to 50 times with 0.1 s between, then the script ends with 30. Because of "set -e"
        // a failing migrate step ends the script with its own code and load does not run.
        const QString script = QStringLiteral(
            "set -e\n"
            "export HOME=\"$1\" XDG_DATA_HOME=\"$1/data\" XDG_CONFIG_HOME=\"$1/config\" XDG_RUNTIME_DIR=\"$1/run\"\n"
            "mkdir -p \"$XDG_DATA_HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_RUNTIME_DIR\" \"$1/settings\"; chmod 700 \"$XDG_RUNTIME_DIR\"\n"
            "printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null\n"
            "i=0; while ! dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do\n"
            "  i=$((i+1)); [ $i -gt 50 ] && exit 30; sleep 0.1; done\n"
            "%1=migrate \"$2\" \"$1/settings\"\n%1=load \"$2\" \"$1/settings\"\n")
                                   .arg(QLatin1String(childModeVariable));
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        // dbus-run-session gives the script a session bus of its own. The "sh" after the script
        // becomes $0, so that the home folder is $1 and the executable $2.
        run.start(runSession, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                               QStringLiteral("sh"), home.path(), QCoreApplication::applicationFilePath()});
        QVERIFY(run.waitForFinished(90000));
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(QString::number(run.exitCode()) + ": " + QString::fromLocal8Bit(output)));
    }

private:
    QTemporaryDir m_settingsDir;
    Standin m_standin;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudTokenStore> m_store;
};

int main(int argc, char **argv)
{
    // Asked before any test object exists. In child mode QTest does not run, so the exit code is
    // that of childStep alone, and argv[1] is the settings folder and not a QTest option.
    const QByteArray step = qgetenv(childModeVariable);
    if (!step.isEmpty()) {
        QCoreApplication app(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        return childStep(step, argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    }
    QCoreApplication app(argc, argv);
    tst_FhcloudTokenStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fhcloudtokenstore.moc"
