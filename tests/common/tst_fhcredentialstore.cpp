// The credential store: entries in memory when no platform store answers,
// kept apart by organisation and application and never written anywhere;
// and once against a real Secret Service: a keyring daemon, unlocked with a
// throw-away password on a private session bus (dbus-run-session) with its
// keyring files in a temporary folder, where an entry written by one process
// is read and removed by the next.

#include "fhcredentialstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Names the environment variable that turns this same executable into a child step. The shell
// script receives the name through %1 and main() looks for it.
const char childModeVariable[] = "HALVORA_CREDENTIAL_CHILD";
// The writing and the reading process both run this executable, so the constant lets one check
// what the other stored.
const QString kToken = QStringLiteral("REFRESH-TOKEN-abc+/=123");

// Messages gathered by catchMessage. As a local static the list is built on first use.
QStringList &caught()
{
    static QStringList lines;
    return lines;
}
// Stays null until initTestCase has installed catchMessage.
QtMessageHandler previousHandler = nullptr;
// Records each message, debug ones included, but passes on only the others, so debug text can be
// checked without filling the test output.
void catchMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    caught().append(message);
    if (previousHandler && type != QtDebugMsg)
        previousHandler(type, context, message);
}

// One step of the Secret Service run, in a process of its own.
int childStep(const QByteArray &step)
{
    // Returns 0 on success and a different code for each failure, which the parent prints; 12, for
    // instance, means the text read back differs. Both names are given here because a child never
    // runs initTestCase, where the application's names are set.
    FhCredentialStore store(QStringLiteral("HalvoraTestOrg"), QStringLiteral("tst_fhcredentialstore"));
    // A store in memory would end with its process, so the following steps could prove nothing.
    if (!store.isPersistent())
        return 10;
    if (step == "write")
        return store.writeEntry(QStringLiteral("fhcloud/refresh_token"), kToken) ? 0 : 11;
    if (step == "read") {
        if (store.readEntry(QStringLiteral("fhcloud/refresh_token")) != kToken)
            return 12;
        // Another application's entry of the same name is another entry.
        if (FhCredentialStore(QStringLiteral("HalvoraTestOrg"), QStringLiteral("other")).hasEntry(
                QStringLiteral("fhcloud/refresh_token")))
            return 13;
        // The removal is checked in this process first; the "gone" step repeats the check from a
        // fresh one.
        if (!store.removeEntry(QStringLiteral("fhcloud/refresh_token")))
            return 14;
        return store.hasEntry(QStringLiteral("fhcloud/refresh_token")) ? 15 : 0;
    }
    if (step == "gone")
        return store.hasEntry(QStringLiteral("fhcloud/refresh_token")) ? 16 : 0;
    // An unknown step name fails, so a misspelt step in the script cannot pass unnoticed.
    return 20;
}
} // namespace

// The backend choice is static and outlives each test, so the tests that create stores in this
// process set it before constructing one.
class tst_FhCredentialStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // These names are what a store constructed without arguments uses; memoryEntries compares
        // organization() with the first.
        QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTestOrg"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_fhcredentialstore"));
        previousHandler = qInstallMessageHandler(catchMessage);
    }

    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void memoryEntries_data()
    {
        // The first row reads in the writer's own namespace; the other two change one name each
        // and expect nothing back.
        QTest::addColumn<QString>("readOrganization");
        QTest::addColumn<QString>("readApplication");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same-namespace-reads-it") << "" << "" << kToken;
        QTest::newRow("other-application-does-not") << "" << "Other" << "";
        QTest::newRow("other-organisation-does-not") << "OtherOrg" << "" << "";
    }

    void memoryEntries()
    {
        QFETCH(QString, readOrganization);
        QFETCH(QString, readApplication);
        QFETCH(QString, expected);
        FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
        FhCredentialStore writer;
        QVERIFY(!writer.isPersistent());
        QCOMPARE(writer.organization(), QStringLiteral("HalvoraTestOrg"));
        // The result says whether the value will last, not whether it was taken: it is false here,
        // yet the entry can be read at once.
        QVERIFY(!writer.writeEntry(QStringLiteral("fhcloud/refresh_token"), kToken)); // not lasting
        // A second object finds what the first one wrote, so entries in memory belong to the
        // process and not to one store object.
        const FhCredentialStore reader(readOrganization, readApplication);
        QCOMPARE(reader.readEntry(QStringLiteral("fhcloud/refresh_token")), expected);
        // Writing under an existing key replaces the value.
        QVERIFY(writer.writeEntry(QStringLiteral("fhcloud/refresh_token"), QStringLiteral("second")) == false);
        QCOMPARE(writer.readEntry(QStringLiteral("fhcloud/refresh_token")), QStringLiteral("second"));
        // Unlike writeEntry, removal reports success for an entry held in memory.
        QVERIFY(writer.removeEntry(QStringLiteral("fhcloud/refresh_token")));
        QVERIFY(!writer.hasEntry(QStringLiteral("fhcloud/refresh_token")));
    }

    void withoutSessionBusMemoryAndOneLogLine()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // With no bus address the automatic choice finds no platform store and must fall back to
        // memory.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Drops messages of earlier tests, which would spoil the count below.
        caught().clear();
        FhCredentialStore::setBackend(FhCredentialStore::Backend::Automatic);
        FhCredentialStore store;
        QVERIFY(!store.isPersistent());
        store.writeEntry(QStringLiteral("a"), kToken);
        QCOMPARE(store.readEntry(QStringLiteral("a")), kToken);
        store.removeEntry(QStringLiteral("a"));
        // Creating the store, writing, reading and removing together may log this notice only
        // once.
        const QStringList lines = caught().filter(QStringLiteral("sign-ins are not remembered"));
        QCOMPARE(lines.size(), 1);
        // Looks at all messages, not just the filtered ones, because the token must not show up in
        // any of them.
        for (const QString &line : caught())
            QVERIFY(!line.contains(kToken));
        if (!bus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        FhCredentialStore::setBackend(FhCredentialStore::Backend::MemoryOnly);
    }

    void secretServiceAcrossProcesses()
    {
        // findExecutable returns an empty string for a missing program, and the test is then
        // skipped instead of failing.
        const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (runSession.isEmpty() || daemon.isEmpty())
            QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString self = QCoreApplication::applicationFilePath();
        // A keyring of its own in the temporary folder, unlocked by a
        // throw-away password; each step is a new process on the same bus.
        const QString script = QStringLiteral(
            "set -e\n"
            "export HOME=\"$1\" XDG_DATA_HOME=\"$1/data\" XDG_CONFIG_HOME=\"$1/config\" XDG_RUNTIME_DIR=\"$1/run\"\n"
            "mkdir -p \"$XDG_DATA_HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_RUNTIME_DIR\"; chmod 700 \"$XDG_RUNTIME_DIR\"\n"
            "printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null\n"
            "i=0; while ! dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do\n"
            "  i=$((i+1)); [ $i -gt 50 ] && exit 30; sleep 0.1; done\n"
            "%1=write \"$2\"\n%1=read \"$2\"\n%1=gone \"$2\"\n")
                                   .arg(QLatin1String(childModeVariable));
        // The script stops at the first failing command because of set -e. It polls for the
        // secrets service with pauses of 0.1 seconds, and after about five seconds gives up with
        // exit code 30, which no child step uses.
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        // The second "sh" fills $0 of the script, so the folder becomes $1 and this executable $2.
        run.start(runSession, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                               QStringLiteral("sh"), home.path(), self});
        QVERIFY(run.waitForFinished(90000));
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                 qPrintable(QString::number(run.exitCode()) + ": " + QString::fromLocal8Bit(output)));
        // The value is in the keyring file only in its encrypted form.
        QDir keyrings(home.filePath(QStringLiteral("data/keyrings")));
        for (const QString &name : keyrings.entryList(QDir::Files)) {
            QFile f(keyrings.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.readAll().contains(kToken.toUtf8()));
        }
    }
};

// Has its own main because the executable plays two parts. The variable is checked before QTest
// sees the arguments, so a child runs its single step and no tests.
int main(int argc, char **argv)
{
    const QByteArray step = qgetenv(childModeVariable);
    if (!step.isEmpty()) {
        QCoreApplication app(argc, argv);
        return childStep(step);
    }
    QCoreApplication app(argc, argv);
    tst_FhCredentialStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fhcredentialstore.moc"
