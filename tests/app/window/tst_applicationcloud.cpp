// The application object's cloud sign-in set-up and the exchange of the
// maker account's token for the cloud's, against a stand-in cloud on
// 127.0.0.1 and the credential store kept in memory.

#include "cloudstandin.h"
#include "fhasker.h"
#include "fhcloudauth.h"
#include "fhcloudtokenstore.h"
#include "fhcredentialstore.h"
#include "halvoraapplication.h"

#include <QtTest>

using namespace CloudTest;

namespace {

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
    void exchange_data();
    void exchange();

private:
    Standin m_standin;
};

void TestApplicationCloud::initTestCase()
{
    FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
    QVERIFY(m_standin.start());
    pointSettingsAt(m_standin.baseUrl());
}

void TestApplicationCloud::setupTwiceMakesObjectsOnce()
{
    HalvoraApplication *application = HalvoraApplication::instance();
    QVERIFY(!HalvoraApplication::cloudAuth());
    // A token an earlier version kept in the settings.
    {
        FhcloudAuth scrambler(nullptr);
        scrambler.setRefreshToken(makerRefresh, false);
        QSettings().setValue(QLatin1String(FhcloudSettingKeys::legacyMakerRefreshToken),
                             scrambler.scrambledRefreshToken(false));
    }
    application->setupFhcloudApi();
    FhcloudAuth *auth = HalvoraApplication::cloudAuth().data();
    QVERIFY(auth);
    QVERIFY(HalvoraApplication::cloudApi());
    FhcloudTokenStore *store = application->cloudTokenStore();
    QVERIFY(store);
    QCOMPARE(auth->refreshToken(false), makerRefresh);
    QCOMPARE(FhCredentialStore().readEntry(QStringLiteral("fhcloud/refresh_token")), makerRefresh);

    application->setupFhcloudApi();
    QCOMPARE(HalvoraApplication::cloudAuth().data(), auth);
    QCOMPARE(application->cloudTokenStore(), store);
    QCOMPARE(application->findChildren<FhcloudTokenStore *>().size(), 1);
}

void TestApplicationCloud::exchange_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    const QByteArray full = QJsonDocument(QJsonObject{{"token", newCloudAccess}, {"refreshToken", newCloudRefresh}}).toJson();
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
    auth->setAccessToken(QStringLiteral("MAKERACCESS-0f0f0f"), false);
    auth->setAccessToken(QString(), true);
    auth->setRefreshToken(oldCloudRefresh, true);
    FhCredentialStore().writeEntry(QStringLiteral("fhcloud/refresh_token_fhcloud"), oldCloudRefresh);
    QSignalSpy authenticated(auth, &FhcloudAuth::fhcloudAuthenticated);

    m_standin.clear();
    m_standin.route("POST /cloud/api/auth/fernhollow", Answer::json(status, body));
    FhAsyncProgressSPtr handle = application->signInCloudWithMakerAccount();
    QSignalSpy finished(handle.data(), &FhAsyncProgress::finished);
    QVERIFY(waitFor(handle));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), success);
    QCOMPARE(authenticated.count(), success ? 1 : 0);
    const QString expectedRefresh = success ? newCloudRefresh : oldCloudRefresh;
    QCOMPARE(auth->refreshToken(true), expectedRefresh);
    QCOMPARE(auth->hasAccessToken(true), success);
    QCOMPARE(FhCredentialStore().readEntry(QStringLiteral("fhcloud/refresh_token_fhcloud")), expectedRefresh);
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("TMPDIR", home.path().toUtf8());
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    HalvoraApplication app(argc, argv);
    TestApplicationCloud test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationcloud.moc"
