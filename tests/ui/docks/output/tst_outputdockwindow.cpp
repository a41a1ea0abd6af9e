// The Output dock as the real project window builds it: the window's
// preferences rebuild its template menus when the template folder changed,
// and a web build first has the Street View share links taken into the
// project. The window holds an OpenGL view, so this runs on an X display.

#include "dlgpanomainwindow.h"
#include "dockwidgetoutput.h"
#include "fhasker.h"
#include "fhdockcalls.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Stands in for the Street View dock: counts the requests to take its share
// links into the project.
class ShareLinkRecorder : public FhDockWidget, public FhStreetViewDockCalls
{
    Q_OBJECT
public:
    // Takes the dock's place in the window, so it must be both a FhDockWidget and an
    // implementation of the Street View calls.
    explicit ShareLinkRecorder(QWidget *parent) : FhDockWidget(QStringLiteral("Google Street View"), QString(), parent) {}
    int transfers = 0;
public slots:
    // Only counts; the project is left as it is.
    void transferShareLinksToProject() override { ++transfers; }
};

// openWindow() writes a project to disk and opens it in a real main window, whose docks come from
// the factories registered in initTestCase(). The tests then act through the window's own actions
// and buttons and look at the dock's menus, the written files or the recorder's count.
class TstOutputDockWindow : public QObject
{
    Q_OBJECT

    FhTest::IsolatedSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    // A QPointer turns null when the window is destroyed. cleanup() can therefore delete it
    // without asking whether the test got as far as opening one, since deleting null does nothing.
    QPointer<DlgPanoMainWindow> m_window;
    // Set by the factory when the window asks for its Street View dock, so it is null until then
    // and again once that dock is destroyed.
    QPointer<ShareLinkRecorder> m_streetView;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    void writeFile(const QString &name, const QByteArray &data)
    {
        // QFile doesn't create missing folders, so the parent path is made first. The data is
        // flushed when the local file object is destroyed on return.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // The window over a saved project of one small node with these outputs,
    // its Output dock open.
    DockWidgetOutput *openWindow(const QString &outputs)
    {
        QImage image(64, 32, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QDir().mkpath(path(QStringLiteral("tour")));
        if (!image.save(path(QStringLiteral("tour/pano.png"))))
            return nullptr;
        // The caller's output elements replace %1. The photo is named relative to the project
        // file, which lies beside it in the tour folder.
        writeFile(QStringLiteral("tour/tour.hlvr"),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama><id>node1</id>"
                                 "<input><type>equirectangular</type><filename>pano.png</filename></input>"
                                 "<viewingparameter/><output>%1</output></panorama></halvoraconfig>\n")
                      .arg(outputs)
                      .toUtf8());
        // Has no parent, so the test owns it and cleanup() deletes it.
        m_window = new DlgPanoMainWindow(0, nullptr);
        m_window->resize(1000, 700);
        m_window->show();
        // The project is opened only after the window is on screen, and a result other than 0
        // counts as failure. Callers must check for the null pointer this returns.
        if (!QTest::qWaitForWindowExposed(m_window) ||
            m_window->openProjectFile(path(QStringLiteral("tour/tour.hlvr")), false) != 0)
            return nullptr;
        m_window->openOutput();
        // Null if opening the output didn't create the dock.
        return m_window->findChild<DockWidgetOutput *>();
    }

private slots:
    void initTestCase()
    {
        // Both docks are registered before a window exists, since the windows built in the tests
        // get them from the factory.
        DockWidgetOutput::registerDock();
        FhDockFactory::registerDock(QStringLiteral("streetview"),
                                    [this](FhDockContext &window) -> FhDockWidget * {
            // The window's dock parent owns the recorder; the member only watches it.
            m_streetView = new ShareLinkRecorder(window.dockWindow());
            return m_streetView;
        });
    }

    void init()
    {
        m_settings.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings().setValue(QStringLiteral("output/liveupdate"), false);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        // Questions get their default answer at once, so no dialog can hold up the run.
        FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    }

    void cleanup()
    {
        // The window goes first, while the folder holding its open project still exists. The hook
        // and the handler are static and would otherwise carry over into the next test.
        delete m_window.data();
        DlgPanoMainWindow::setSettingsDialogHook({});
        FhAsker::setHandler({});
        m_dir.reset();
    }

    // In the first row the setting moves to a folder holding Tour_1.fht, and the entry is the file
    // name without its suffix. In the second the folder stays the same, and the menus must stay
    // empty.
    void preferencesRebuildTheTemplateMenus_data()
    {
        QTest::addColumn<bool>("folderChanged");
        QTest::addColumn<QStringList>("entriesAfter");
        QTest::newRow("another template folder") << true << QStringList{QStringLiteral("Tour_1")};
        QTest::newRow("the same folder") << false << QStringList();
    }
    void preferencesRebuildTheTemplateMenus()
    {
        QFETCH(bool, folderChanged);
        QFETCH(QStringList, entriesAfter);
        // This folder starts empty, which is why the menu has no entries when the dock opens. The
        // setting is written before the window is built, so the dock starts from it.
        QDir().mkpath(path(QStringLiteral("templates-a")));
        writeFile(QStringLiteral("templates-b/Tour_1.fht"), "<htmlcss><filename>output/pano.xml</filename></htmlcss>");
        QSettings().setValue(QStringLiteral("general/outputtemplatedir7"), path(QStringLiteral("templates-a")));
        DockWidgetOutput *dock = openWindow(QStringLiteral("<htmlcss><filename>web/pano.xml</filename></htmlcss>"));
        QVERIFY(dock);
        QVERIFY(dock->fromTemplateMenu()->actions().isEmpty());

        // The preferences dialog, accepted, writes the folder setting.
        DlgPanoMainWindow::setSettingsDialogHook([this, folderChanged](DlgPanoMainWindow &) {
            if (folderChanged)
                QSettings().setValue(QStringLiteral("general/outputtemplatedir7"), path(QStringLiteral("templates-b")));
            else // a template saved elsewhere meanwhile shows only once the folder is read again
                writeFile(QStringLiteral("templates-a/Other.fht"), "<thumb/>");
            // Reports the dialog as accepted.
            return true;
        });
        QAction *settings = m_window->action(QStringLiteral("Main_Settings"));
        QVERIFY(settings);
        // trigger() runs the connected slots directly, so the menus are read right afterwards
        // without waiting.
        settings->trigger();

        QStringList entries;
        for (QAction *action : dock->fromTemplateMenu()->actions())
            entries << action->text();
        QCOMPARE(entries, entriesAfter);
        // All three template menus must follow the change; for these two the number of entries is
        // compared.
        QCOMPARE(dock->replaceTemplateMenu()->actions().size(), entriesAfter.size());
        QCOMPARE(dock->deleteTemplateMenu()->actions().size(), entriesAfter.size());
    }

    void webBuildTakesTheShareLinksFirst()
    {
        // The HTML page is disabled, so the build is checked by its configuration file.
        DockWidgetOutput *dock = openWindow(
            QStringLiteral("<htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html></htmlcss>"));
        QVERIFY(dock);
        m_window->openStreetView();
        QVERIFY(m_streetView);
        // Opening the dock must not itself request a transfer; the single one counted at the end
        // then belongs to the click on Generate.
        QCOMPARE(m_streetView->transfers, 0);
        QTest::mouseClick(dock->generateButton(), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("tour/web/pano.xml"))));
        QCOMPARE(m_streetView->transfers, 1);
    }
};

QTEST_MAIN(TstOutputDockWindow)
#include "tst_outputdockwindow.moc"
