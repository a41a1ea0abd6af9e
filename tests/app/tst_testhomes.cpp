// Every test of the build runs in a fresh home of its own: the command CTest
// runs for each registered test starts with the script that makes one, so no
// test reads what the program or another test left in a user's folders.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class TestTestHomes : public QObject
{
    Q_OBJECT

private slots:
    void everyTestStartsInAFreshHome();
    void theRunningTestHasItsOwnHome();
};

void TestTestHomes::everyTestStartsInAFreshHome()
{
    const QString ctest = QStandardPaths::findExecutable(QStringLiteral("ctest"));
    if (ctest.isEmpty())
        QSKIP("ctest is not on the path");
    QProcess process;
    process.start(ctest, {QStringLiteral("--test-dir"), QStringLiteral(HALVORA_BINARY_DIR),
                          QStringLiteral("--show-only=json-v1")});
    QVERIFY(process.waitForFinished(120000));
    QCOMPARE(process.exitCode(), 0);
    const QJsonArray tests = QJsonDocument::fromJson(process.readAllStandardOutput()).object().value("tests").toArray();
    QVERIFY(!tests.isEmpty());
    QStringList without;
    for (const QJsonValue &test : tests) {
        const QJsonArray command = test.toObject().value("command").toArray();
        if (command.isEmpty() || !command.first().toString().endsWith(QLatin1String("/scripts/run-test-home.sh")))
            without << test.toObject().value("name").toString();
    }
    QVERIFY2(without.isEmpty(), qPrintable(without.join(QStringLiteral(", "))));
}

void TestTestHomes::theRunningTestHasItsOwnHome()
{
    const QByteArray base = qgetenv("HALVORA_TEST_HOME");
    if (base.isEmpty())
        QSKIP("run outside CTest");
    QVERIFY(qgetenv("HOME").startsWith(base));
    QVERIFY(qgetenv("XDG_CONFIG_HOME").startsWith(base));
    QVERIFY(qgetenv("XDG_DATA_HOME").startsWith(base));
    QVERIFY(qgetenv("TMPDIR").startsWith(base));
}

QTEST_GUILESS_MAIN(TestTestHomes)
#include "tst_testhomes.moc"
