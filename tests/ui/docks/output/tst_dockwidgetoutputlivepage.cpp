#include "dockwidgetoutputtestsupport.h"

#include "hlvconfigpanoramauserdata.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// The preview as the author opens it: the Output dock's Open on a generated
// tour, the page in headless Chromium through the real preview server, and
// live update reloading that page when a change is saved.
class tst_DockWidgetOutputLivePage : public DockWidgetOutputTest
{
    Q_OBJECT

    // The browser's page, one event a line on its standard output.
    struct Page
    {
        QProcess process;
        QList<QJsonObject> events;

        void open(const QUrl &url)
        {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HALVORA_NODE_MODULES"), QStringLiteral(HALVORA_PLAYWRIGHT_MODULES));
            process.setProcessEnvironment(env);
            QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
                while (process.canReadLine())
                    events << QJsonDocument::fromJson(process.readLine()).object();
            });
            process.start(QStringLiteral(HALVORA_NODE_EXE),
                          {QStringLiteral(HALVORA_LIVE_PAGE_SCRIPT), QStringLiteral("--harness"),
                           QStringLiteral(HALVORA_PLAYER_HARNESS), QStringLiteral("--url"), url.toString()});
        }
        ~Page()
        {
            process.closeWriteChannel();
            if (!process.waitForFinished(20000))
                process.kill();
        }
        int count(const QString &event) const
        {
            return int(std::count_if(events.cbegin(), events.cend(),
                                     [&](const QJsonObject &e) { return e.value("event").toString() == event; }));
        }
        QStringList refused() const
        {
            QStringList urls;
            for (const QJsonObject &e : events)
                if (e.value("event").toString() == QLatin1String("response") && e.value("status").toInt() >= 400)
                    urls << QStringLiteral("%1 %2").arg(e.value("status").toInt()).arg(e.value("url").toString());
            return urls;
        }
    };

private slots:
    void initTestCase() { setUpSuite(); }

    void init() { setUpTest(); }

    void cleanup() { tearDownTest(); }

    // Open leads to a page the server serves, whole, with no refused
    // request; with live update on, a change saved is built and the page
    // reloads, and the button shows the page connected. The page used to be
    // refused ("unknown prefix") until the server window was opened, and
    // live update never rebuilt or reloaded it.
    void openedPageIsServedAndReloadsOnSave()
    {
        // The browser is the one the test's environment names (the build chooses it).
        if (!QFile::exists(qEnvironmentVariable("HALVORA_CHROMIUM"))
            || !QFile::exists(QStringLiteral(HALVORA_PLAYWRIGHT_MODULES "/playwright-core")))
            QSKIP("needs Chromium and the player's browser tools");
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        QSettings().setValue(QStringLiteral("output/confirmoverwrite"), false);
        openProject(QStringLiteral("<htmlcss><filename>web/pano.xml</filename>"
                                   "<html><filename>web/index.html</filename></html></htmlcss>"));
        project()->setActiveOutput(outputs().first(), true);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        QVERIFY(static_cast<FhOutputDockCalls *>(m_dock)->generateActiveOutput());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/index.html"))));

        FhWebServerDialog server;
        DockWidgetOutput::setWebServerProvider([&server] { return &server; });
        FhTest::LinkSink links({QStringLiteral("http"), QStringLiteral("file")});
        m_dock->setOpenOutputButtonState();
        QTest::mouseClick(m_dock->openButton(), Qt::LeftButton);
        QCOMPARE(links.opened.size(), 1);

        Page page;
        page.open(links.opened.first());
        QTRY_VERIFY_WITH_TIMEOUT(page.count(QStringLiteral("load")) >= 1 || page.process.state() == QProcess::NotRunning,
                                 60000);
        QVERIFY2(page.count(QStringLiteral("load")) >= 1, qPrintable(page.process.readAllStandardError()));
        QCOMPARE(page.refused(), QStringList());
        QCOMPARE(page.count(QStringLiteral("error")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_dock->isLivePageOpen(), 20000);

        // Live update on, a change saved: built again, and the page reloads.
        if (!m_dock->liveUpdateButton()->isChecked())
            m_dock->liveUpdateButton()->click();
        QVERIFY(m_dock->liveUpdateButton()->isChecked());
        const QByteArray before = readFile(QStringLiteral("tour/web/pano.xml"));
        const int loads = page.count(QStringLiteral("load"));
        project()->nodeAt(0)->config()->userdata()->setTitle(QStringLiteral("Changed by live update"));
        QCOMPARE(project()->save(QString(), FhProgressSPtr()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(readFile(QStringLiteral("tour/web/pano.xml")) != before, 20000);
        QVERIFY(readFile(QStringLiteral("tour/web/pano.xml")).contains("Changed by live update"));
        QTRY_VERIFY_WITH_TIMEOUT(page.count(QStringLiteral("load")) > loads, 20000);
        QCOMPARE(page.refused(), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(m_dock->isLivePageOpen(), 20000);
        QVERIFY(!FhTest::saveScreenshot(m_dock, QStringLiteral("output-dock-live-page")).isEmpty());
    }
};

QTEST_MAIN(tst_DockWidgetOutputLivePage)
#include "tst_dockwidgetoutputlivepage.moc"
