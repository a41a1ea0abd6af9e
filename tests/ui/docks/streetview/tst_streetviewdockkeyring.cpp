// Two project windows sign in to two Google accounts under a real Secret
// Service (a keyring daemon in a D-Bus session of its own). After both
// windows have closed, a fresh process finds both accounts: their names in
// the settings, their token handles in the keyring, none in the settings.

#include "dockfixture.h"

#include <QComboBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace DockTest;

namespace {
// main() looks at this variable to choose the binary's role: with a value it runs childStep(),
// without one it runs the test.
const char *childModeVariable = "HALVORA_SV_KEYRING_STEP";

// Scrambles the token through a throwaway object. The read step compares this with what the
// sign-in process stored, so equal tokens must give equal handles across processes.
QString handleOf(const QString &refreshToken)
{
    FhGoogleOAuth oauth(nullptr);
    oauth.setRefreshToken(refreshToken);
    return oauth.scrambledRefreshToken();
}

// Runs in a child process outside QTest, so it reports through the exit code: 10 to 13 for
// preparation and sign-in, 20 to 24 for what the read step finds, 1 for an unknown step.
int childStep(const QByteArray &step, const QString &settingsFolder)
{
    Environment env;
    // Both steps get the same folder, otherwise the reading process could not find the account
    // names. It is set before a QSettings is created, because existing objects keep their path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);
    initEnvironment();
    FhCredentialStore::setBackend(FhCredentialStore::Backend::Automatic);
    // A store that forgets at process end would make the read step meaningless, so the run stops
    // here.
    if (!FhCredentialStore().isPersistent())
        return 10;
    FhHttpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 11;
    DockWidgetStreetView::setWebServerLocator([&server]() { return &server; });
    Google google;
    google.accounts.insert("RT-ann", {"acct-a", "Ann"});
    google.accounts.insert("RT-bob", {"acct-b", "Bob"});
    Tour first, second;
    if (!first.openThreeNodes() || !second.openThreeNodes())
        return 12;
    if (step == "signin") {
        auto a = std::make_unique<Window>(first.controller);
        auto b = std::make_unique<Window>(second.controller);
        // Both windows are open during the second sign-in, so Bob's entry has to join Ann's
        // instead of replacing it.
        if (!signIn(a->dock, google, "RT-ann") || !signIn(b->dock, google, "RT-bob"))
            return 13;
        // Closed explicitly to fix the order: at scope end b would go before a. Bob signs in last
        // and closes last, and the read step expects his account.
        a.reset();
        b.reset();
        return 0;
    }
    if (step == "read") {
        FhCredentialStore store;
        if (store.readEntry("google_oauth/acct-a") != handleOf("RT-ann"))
            return 20;
        if (store.readEntry("google_oauth/acct-b") != handleOf("RT-bob"))
            return 21;
        QSettings settings;
        for (const QString &key : settings.allKeys())
            if (settings.value(key).toString().contains(handleOf("RT-ann")))
                return 22;
        // Nothing signs in here, so both combo entries and the current user can only come from
        // what the first process left.
        Window w(first.controller);
        if (w.dock->accountCombo()->count() != 2)
            return 23;
        return waitFor([&] { return w.dock->oauth()->userId() == QLatin1String("acct-b"); }) ? 0 : 24;
    }
    return 1;
}
} // namespace

class tst_StreetViewDockKeyring : public QObject
{
    Q_OBJECT
private slots:
    void twoWindowsKeepBothAccountsInTheKeyring();
};

void tst_StreetViewDockKeyring::twoWindowsKeepBothAccountsInTheKeyring()
{
    const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (runSession.isEmpty() || daemon.isEmpty())
        QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The shell gets the home folder as $1 and this binary as $2. HOME is redirected before the
    // daemon starts, so its keyring lands in the temporary folder. With set -e a failed sign-in
    // ends the script with its own code and the read step is not run. The loop polls about 50
    // times 0.1 s for the secrets name on the bus, then exits with 30.
    const QString script = QStringLiteral(
        "set -e\n"
        "export HOME=\"$1\" XDG_DATA_HOME=\"$1/data\" XDG_CONFIG_HOME=\"$1/config\" XDG_RUNTIME_DIR=\"$1/run\"\n"
        "export QT_QPA_PLATFORM=offscreen\n"
        "mkdir -p \"$XDG_DATA_HOME\" \"$XDG_CONFIG_HOME\" \"$XDG_RUNTIME_DIR\" \"$1/settings\"; chmod 700 \"$XDG_RUNTIME_DIR\"\n"
        "printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null\n"
        "i=0; while ! dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; do\n"
        "  i=$((i+1)); [ $i -gt 50 ] && exit 30; sleep 0.1; done\n"
        "%1=signin \"$2\" \"$1/settings\"\n%1=read \"$2\" \"$1/settings\"\n")
                               .arg(QLatin1String(childModeVariable));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(runSession, {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                           QStringLiteral("sh"), home.path(), QCoreApplication::applicationFilePath()});
    QVERIFY(run.waitForFinished(120000));
    const QByteArray output = run.readAll();
    const QByteArray tail = output.right(1500);
    // The exit code tells which check failed, either one from childStep() or 30 from the script.
    // The last 1500 bytes hold stderr too, as the channels are merged.
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(QString::number(run.exitCode()) + ": " + QString::fromLocal8Bit(tail)));
}

// Written out instead of QTEST_MAIN because the script starts this same binary again. The child's
// argument is a folder, which qExec() would take for a test function name.
int main(int argc, char **argv)
{
    const QByteArray step = qgetenv(childModeVariable);
    if (!step.isEmpty()) {
        QApplication app(argc, argv);
        return childStep(step, argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    }
    QApplication app(argc, argv);
    tst_StreetViewDockKeyring test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_streetviewdockkeyring.moc"
