// Files the desktop hands the application (dropped on the program's icon,
// "Open with"), sent as file-open events to the real application object with
// stand-in project windows that hold real projects: images become nodes of
// the active window, the other five faces of a cube drop add nothing until
// the program is activated again, other files open in an untouched window or
// in a new one. Also the first window brought to the front and the
// preferences dialog that the application opens once at a time.

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "halvoraapplication.h"
#include "hlvpanoramaproject.h"

#include "uitestsupport.h"

#include <QDialogButtonBox>
#include <QFileOpenEvent>
#include <QPushButton>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Loads no image; every node is a cube-face panorama while cube is set.
// Asked for the type of each node it was given a file for.
class CubeBackend : public FhPanoramaImageBackend
{
public:
    QSharedPointer<HlvPanorama> createPanorama() override { return {}; }
    // A node counts as holding its image once a file was put into it.
    bool isNull(const FhPanoramaNode &node) const override { return !filled.contains(&node); }
    bool isFullyLoaded(const FhPanoramaNode &) const override { return false; }
    int panoramaType(const FhPanoramaNode &node) const override
    {
        filled.insert(&node);
        return cube ? 2 : 1;
    }
    int stereoFormat(const FhPanoramaNode &) const override { return 0; }
    bool sourceImageMetadata(const FhPanoramaNode &, FhNodeImageMetadata &) const override { return false; }
    bool reloadMainImage(FhPanoramaNode &, FhProgressSPtr) override { return false; }
    qint64 loadedTileCount() const override { return 0; }
    bool cube = false;
    mutable QSet<const FhPanoramaNode *> filled;
};

class FakeWindow : public QWidget, public FhProjectWindowHandle
{
public:
    QWidget *windowWidget() override { return this; }
    FhPanoProjectController *projectController() override { return &controller; }
    bool isUntouched() const override { return untouched; }
    void openFileByType(const QString &fileName, const QString &substitute) override
    {
        opened.append(fileName);
        Q_UNUSED(substitute);
    }
    FhPanoProjectController controller;
    bool untouched = true;
    QStringList opened;
};

CubeBackend &backend()
{
    static CubeBackend b;
    return b;
}

} // namespace

class TestApplicationFileOpen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void imagesBecomeNodesOfTheActiveWindow_data();
    void imagesBecomeNodesOfTheActiveWindow();
    void cubeFacesAddOneNodeUntilReactivation();
    void projectOpensInUntouchedWindowOrNewOne_data();
    void projectOpensInUntouchedWindowOrNewOne();
    void noWindowOpensNewWindow();
    void bringToFrontRestoresMinimisedFirstWindow();
    void settingsOpenOnceAtATime();

private:
    void sendFileOpen(const QString &file);
    QString writeImage(const QString &name);
    FakeWindow *makeWindow(bool active);

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<FakeWindow>> m_windows;
    QStringList m_newWindows;
};

void TestApplicationFileOpen::initTestCase()
{
    initEnumTables();
    FhPanoramaImageBackend::setInstance(&backend());
    HalvoraApplication::instance()->setWindowFactory([this](const QString &file, bool show) {
        m_newWindows.append(file + (show ? QStringLiteral("|shown") : QString()));
        m_windows.push_back(std::make_unique<FakeWindow>());
        return m_windows.back().get();
    });
}

void TestApplicationFileOpen::init()
{
    backend().cube = false;
    m_newWindows.clear();
    // A fresh activation: the pending faces are forgotten.
    QEvent change(QEvent::ApplicationStateChange);
    QCoreApplication::sendEvent(qApp, &change);
}

void TestApplicationFileOpen::cleanup()
{
    HalvoraApplication *application = HalvoraApplication::instance();
    for (auto &window : m_windows)
        application->removeWindowHandle(window.get());
    m_windows.clear();
}

FakeWindow *TestApplicationFileOpen::makeWindow(bool active)
{
    m_windows.push_back(std::make_unique<FakeWindow>());
    FakeWindow *window = m_windows.back().get();
    HalvoraApplication::instance()->addWindowHandle(window);
    if (!HalvoraApplication::instance()->mainWindow())
        HalvoraApplication::instance()->setMainWindow(window);
    window->show();
    if (active) {
        window->activateWindow();
        // Callers check the activation where it matters.
        (void)QTest::qWaitFor([window] { return window->isActiveWindow(); });
    }
    return window;
}

void TestApplicationFileOpen::sendFileOpen(const QString &file)
{
    QFileOpenEvent event(file);
    QVERIFY(QCoreApplication::sendEvent(qApp, &event));
    // Answered by a 10 ms timer; one started after it fires after it, however
    // late a loaded machine runs them.
    bool answered = false;
    QTimer::singleShot(10, qApp, [&answered] { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
}

QString TestApplicationFileOpen::writeImage(const QString &name)
{
    const QString file = m_dir.filePath(name);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.save(file, "JPG");
    return file;
}

void TestApplicationFileOpen::imagesBecomeNodesOfTheActiveWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("lower-case-suffix") << QStringLiteral("room.jpg");
    QTest::newRow("upper-case-suffix") << QStringLiteral("HALL.JPG");
}

void TestApplicationFileOpen::imagesBecomeNodesOfTheActiveWindow()
{
    QFETCH(QString, name);
    FakeWindow *first = makeWindow(false);
    FakeWindow *second = makeWindow(true);
    QVERIFY(second->isActiveWindow());
    const QString file = writeImage(name);
    const int before = second->controller.project()->nodeCount();
    sendFileOpen(file);
    QVERIFY(HalvoraApplication::instance()->noWelcome());
    QTRY_COMPARE(second->controller.project()->nodeCount(), before + 1);
    QCOMPARE(first->controller.project()->nodeCount(), 0);
    QVERIFY(second->opened.isEmpty());
    QVERIFY(m_newWindows.isEmpty());
}

void TestApplicationFileOpen::cubeFacesAddOneNodeUntilReactivation()
{
    FakeWindow *window = makeWindow(true);
    QStringList faces;
    for (const char *face : {"_f", "_r", "_b", "_l", "_u", "_d"})
        faces << writeImage(QStringLiteral("cube%1.jpg").arg(QLatin1String(face)));
    backend().cube = true;
    for (const QString &face : faces)
        sendFileOpen(face);
    QCOMPARE(window->controller.project()->nodeCount(), 1);
    for (const QString &face : faces)
        QVERIFY2(HalvoraApplication::instance()->pendingFiles().contains(face), qPrintable(HalvoraApplication::instance()->pendingFiles().join(QLatin1Char('|'))));

    // Deactivated and activated again: the same face makes one more node.
    QEvent change(QEvent::ApplicationStateChange);
    QCoreApplication::sendEvent(qApp, &change);
    QVERIFY(HalvoraApplication::instance()->pendingFiles().isEmpty());
    sendFileOpen(faces.at(2));
    QCOMPARE(window->controller.project()->nodeCount(), 2);
}

void TestApplicationFileOpen::projectOpensInUntouchedWindowOrNewOne_data()
{
    QTest::addColumn<bool>("untouched");
    QTest::newRow("untouched-window-opens-it") << true;
    QTest::newRow("modified-window-gets-a-new-one") << false;
}

void TestApplicationFileOpen::projectOpensInUntouchedWindowOrNewOne()
{
    QFETCH(bool, untouched);
    FakeWindow *window = makeWindow(true);
    window->untouched = untouched;
    const QString project = m_dir.filePath(QStringLiteral("tour.p2vr"));
    sendFileOpen(project);
    if (untouched) {
        QCOMPARE(window->opened, QStringList{project});
        QVERIFY(m_newWindows.isEmpty());
    } else {
        QVERIFY(window->opened.isEmpty());
        QCOMPARE(m_newWindows, QStringList{project + QStringLiteral("|shown")});
    }
}

void TestApplicationFileOpen::noWindowOpensNewWindow()
{
    const QString image = writeImage(QStringLiteral("alone.jpg"));
    sendFileOpen(image);
    QCOMPARE(m_newWindows, QStringList{image + QStringLiteral("|shown")});
    // The new window became the application's first window.
    QVERIFY(HalvoraApplication::instance()->mainWindow());
}

void TestApplicationFileOpen::bringToFrontRestoresMinimisedFirstWindow()
{
    FakeWindow *first = makeWindow(false);
    makeWindow(true);
    first->setWindowState(Qt::WindowMinimized);
    HalvoraApplication::instance()->bringToFront();
    QVERIFY(!(first->windowState() & Qt::WindowMinimized));
    QTRY_VERIFY(first->isActiveWindow());
}

void TestApplicationFileOpen::settingsOpenOnceAtATime()
{
    HalvoraApplication *application = HalvoraApplication::instance();
    bool second = false;
    auto watch = FhTest::onNextModal([application, &second](QWidget *modal) {
        QCOMPARE(modal->windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(application->settingsDialog(), modal);
        // A second request while it is open opens nothing more.
        application->openSettings();
        second = true;
        QTest::mouseClick(modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    application->openSettings();
    QVERIFY(watch.fired());
    QVERIFY(second);
    QVERIFY(!application->settingsDialog());
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("TMPDIR", home.path().toUtf8());
    // No box of the start-up waits for a person.
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    HalvoraApplication app(argc, argv);
    TestApplicationFileOpen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applicationfileopen.moc"
