// What the project window asks of the application object goes through its
// typed interface: the Help and Cloud entries, the checks the window starts
// with and runs on its timer, and its going away, on the real window and
// project offscreen, with an application object that records the calls.

#include "dlgpanomainwindow.h"
#include "fhasker.h"
#include "fhwindowapplication.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTest>

class RecordingApplication : public QApplication, public FhWindowApplication
{
public:
    using QApplication::QApplication;
    QStringList calls;
    QList<QObject *> removed;

    bool openCloudLogin() override
    {
        calls << QStringLiteral("openCloudLogin");
        return false;
    }
    void openCloudDashboard() override { calls << QStringLiteral("openCloudDashboard"); }
    void logOutOfCloud() override { calls << QStringLiteral("logOutOfCloud"); }
    void openAbout() override { calls << QStringLiteral("openAbout"); }
    void versionCheckManual() override { calls << QStringLiteral("versionCheckManual"); }
    void automaticUpdateCheck() override { calls << QStringLiteral("automaticUpdateCheck"); }
    QString versionString() const override { return QStringLiteral("Halvora test"); }
    void checkTempSpace() override { calls << QStringLiteral("checkTempSpace"); }
    void ensureHelpServer() override { calls << QStringLiteral("ensureHelpServer"); }
    void removeWindow(QObject *window) override
    {
        calls << QStringLiteral("removeWindow");
        removed << window;
    }
};

class TestWindowApplication : public QObject
{
    Q_OBJECT

    RecordingApplication *app() const { return static_cast<RecordingApplication *>(qApp); }

private slots:
    void init()
    {
        QSettings().clear();
        app()->calls.clear();
        app()->removed.clear();
    }

    void menuEntriesReachTheApplication_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("call");
        QTest::newRow("about") << "About Halvora" << "openAbout";
        QTest::newRow("check-for-updates") << "Main_Updates" << "versionCheckManual";
        QTest::newRow("cloud-log-in") << "Main_CloudLogin" << "openCloudLogin";
        QTest::newRow("cloud-dashboard") << "Main_CloudDashboard" << "openCloudDashboard";
        QTest::newRow("cloud-log-out") << "Main_CloudLogout" << "logOutOfCloud";
    }

    void menuEntriesReachTheApplication()
    {
        QFETCH(QString, key);
        QFETCH(QString, call);
        auto *w = new DlgPanoMainWindow(0, nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QAction *entry = w->action(key);
        QVERIFY(entry);
        // The entry the user picks is in a menu of the bar.
        QVERIFY(FhTest::menuAt(w, QStringLiteral("Help"))->actions().contains(entry) ||
                FhTest::menuAt(w, QStringLiteral("Cloud"))->actions().contains(entry));
        FhTest::saveScreenshot(w, QStringLiteral("mainwindow-application-") + QTest::currentDataTag());
        app()->calls.clear();
        entry->trigger();
        QCOMPARE(app()->calls.filter(QRegularExpression(QStringLiteral("^(?!checkTempSpace)"))),
                 QStringList{call});
        delete w;
    }

    void startChecksAndTimerReachTheApplication()
    {
        // With the welcome screen off the window checks for updates itself,
        // and a web server that starts on load is asked for.
        QSettings().setValue(QStringLiteral("general/welcomescreen"), false);
        QSettings().setValue(QStringLiteral("webserver/startonload"), true);
        auto *w = new DlgPanoMainWindow(0, nullptr);
        QVERIFY(app()->calls.contains(QStringLiteral("automaticUpdateCheck")));
        QVERIFY(app()->calls.contains(QStringLiteral("ensureHelpServer")));
        // The periodic work checks the temporary space about once a second.
        QTRY_VERIFY(app()->calls.contains(QStringLiteral("checkTempSpace")));
        delete w;
    }

    void freshStartAsksNothingExtra()
    {
        auto *w = new DlgPanoMainWindow(0, nullptr);
        QVERIFY(!app()->calls.contains(QStringLiteral("automaticUpdateCheck")));
        QVERIFY(!app()->calls.contains(QStringLiteral("ensureHelpServer")));
        delete w;
    }

    void closedWindowIsRemoved()
    {
        QPointer<DlgPanoMainWindow> w = new DlgPanoMainWindow(0, nullptr);
        QObject *address = w.data();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->action(QStringLiteral("Main_CloseWindow"))->trigger();
        QTRY_VERIFY(!w);
        QCOMPARE(app()->removed, QList<QObject *>{address});
    }
};

int main(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("windowapplication");
    if (home.isEmpty())
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    int result = 0;
    {
        RecordingApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        TestWindowApplication test;
        result = QTest::qExec(&test, argc, argv);
    }
    QDir(home).removeRecursively();
    return result;
}

#include "tst_windowapplication.moc"
