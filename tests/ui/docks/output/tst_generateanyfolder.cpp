// The Output dock's Generate on a project in a folder with letters of any
// kind, under the C locale: the tour is written; and a writer that throws
// leaves the previous tour, one sentence naming the file and the cause, and
// the window's project open with its undo stack and its unsaved edits.
#include "../../../support/foldercontents.h"
#include "dockwidgetoutput.h"
#include "fhasker.h"
#include "fhenumtables.h"
#include "fhnativepath.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertyedits.h"
#include "fhsavefile.h"
#include "fhuserdata.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"
#include "uitestsupport.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>
#include <clocale>
#include <filesystem>
#include <locale>

namespace {

// These are UTF-8 bytes in the source and become a path only through QString::fromUtf8 in
// folder(). The name mixes Latin and Japanese letters with spaces and has a second level, so both
// folders have to be made with mkpath.
const char projectFolder[] = "Büro Tour 日本/proj 2";

} // namespace

// Each test builds its own project, controller, window and dock through openProject() and presses
// the real Generate button. init() replaces the temporary folder and the question log, while
// cleanup() takes the window apart. Only the isolated settings object and the C locale last for
// the whole run.
class tst_GenerateAnyFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<FhTest::IsolatedSettings> m_settings;
    // Replaced in init() and not released in cleanup(), so the folder on disk outlives the window
    // and controller that work in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QSharedPointer<FhPanoProjectController> m_controller;
    std::unique_ptr<QMainWindow> m_window;
    // Owned by m_window as its parent. The pointer is set to null right after the window is
    // destroyed.
    DockWidgetOutput *m_dock = nullptr;
    // The text of each request that reached the FhAsker handler, in order. It serves both as
    // evidence in the throwing test and as the failure message when no tour was written.
    QStringList m_asked;

    QString folder() const { return m_dir->filePath(QString::fromUtf8(projectFolder)); }
    HlvPanoramaProjectSPtr project() const { return m_controller->project(); }

    // Writes photo and project file to disk, opens the project, and only then builds the dock on
    // the shared controller. The folder comes from init(), so this can't run before it.
    void openProject()
    {
        QDir().mkpath(folder());
        QImage pixels(256, 128, QImage::Format_RGB32);
        // Each channel is a wrapped gradient, so the photo has detail and is the same in each run.
        // At x = 100, y = 10 the red value is 500 & 255 = 244, the green 830 & 255 = 62 and the
        // blue 30.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, qRgb((x * 5) & 255, (x * 7 + y * 13) & 255, (y * 3) & 255));
        QVERIFY(pixels.save(folder() + QStringLiteral("/Küche 🏠.png")));
        // The output path holds a hash, a percent sign, an ampersand and quotes. The ampersand
        // must be escaped in XML, while web() spells the decoded form; change the two together.
        const QByteArray xml =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\" rev=\"20014\">"
                           "<panorama><id>node1</id><input><type>equirectangular</type><filename>Küche 🏠.png"
                           "</filename></input><viewingparameter/><userdata><title>Küche</title></userdata><output>"
                           "<htmlcss><filename>web #1 50% &amp; 'x'/pano.xml</filename></htmlcss></output>"
                           "</panorama></halvoraconfig>\n")
                .toUtf8();
        QFile file(folder() + QStringLiteral("/tour.hlvr"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
        // QFile buffers what is written, so the file is closed before the project reads it by
        // name.
        file.close();
        m_controller = QSharedPointer<FhPanoProjectController>::create();
        QCOMPARE(project()->open(file.fileName(), {}, QString()), 0);
        // Starts the undo stack empty, so the steps counted later come from what the test itself
        // does.
        m_controller->clearUndoStack();
        m_window = std::make_unique<QMainWindow>();
        m_dock = new DockWidgetOutput(m_controller, m_window.get());
        m_window->addDockWidget(Qt::RightDockWidgetArea, m_dock);
        m_window->resize(500, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QString web(const QString &name) const { return folder() + QStringLiteral("/web #1 50% & 'x'/") + name; }

private slots:
    void initTestCase()
    {
        // This has to happen here rather than before the application exists: QTEST_MAIN constructs
        // the application first, and on Unix Qt then sets the C library's locale from the
        // environment.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        initEnumTables();
        FhNodeImageBackend::install();
        m_settings = std::make_unique<FhTest::IsolatedSettings>();
    }

    void init()
    {
        // Clearing comes before the two values below are written, otherwise they would be lost
        // again.
        m_settings->clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings().setValue(QStringLiteral("output/liveupdate"), false);
        QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
        m_asked.clear();
        // Answers Yes to every request, so a question such as one about overwriting can't wait for
        // a user, and keeps the text for the checks.
        FhAsker::setHandler([this](const FhAsker::Request &request) {
            m_asked.append(request.text);
            return FhAsker::Yes;
        });
    }

    void cleanup()
    {
        // A check that fails returns from the test at once, which could leave the probe installed
        // with references to that test's dead locals. It is therefore removed here too, before
        // anything else is taken down.
        fhSetWriteProbe({});
        // The window goes before the controller, because its dock was constructed on that
        // controller.
        m_window.reset();
        m_dock = nullptr;
        m_controller.reset();
        FhAsker::setHandler({});
    }

    void generateWritesTheTour()
    {
        openProject();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QDomDocument config;
        QFile file(web(QStringLiteral("pano.xml")));
        // If the file is missing, the collected questions and messages are printed, which usually
        // tells why Generate stopped.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(m_asked.join('\n')));
        QVERIFY(config.setContent(&file));
        QCOMPARE(config.documentElement().tagName(), QStringLiteral("panorama"));
        QFile page(web(QStringLiteral("index.html")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("halvora_player.js"));
        int tiles = 0;
        QDirIterator it(web(QStringLiteral("tiles")), {QStringLiteral("*.jpg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // Only files that decode as an image count, so an empty or cut-off tile adds nothing. A
        // missing folder gives zero and fails the check below.
        while (it.hasNext())
            tiles += QImage(it.next()).isNull() ? 0 : 1;
        QVERIFY(tiles >= 6);
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-any-folder")).isEmpty());
    }

    // The value is a path ending that picks the write to fail: the first tile whose name ends in
    // .jpg, or the configuration file.
    void throwingWriterKeepsTheWindowsProject_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("tile") << QStringLiteral(".jpg");
        QTest::newRow("configuration") << QStringLiteral("pano.xml");
    }
    void throwingWriterKeepsTheWindowsProject()
    {
        QFETCH(QString, failing);
        openProject();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(web(QStringLiteral("pano.xml"))));
        // A new photo over the old one, so that every tile is made anew.
        QImage pixels(256, 128, QImage::Format_RGB32);
        pixels.fill(qRgb(30, 140, 90));
        QVERIFY(pixels.save(folder() + QStringLiteral("/Küche 🏠.png")));
        // The file was replaced under an unchanged name, so the nodes are marked first; the load
        // and the wait then bring the new pixels in before Generate runs again.
        for (const FhPanoramaNodeSPtr &node : project()->nodeList())
            FhNodeImageLoader::markNeedsReload(*node);
        FhNodeImageLoader::loadNodeImages(*project(), false, FhProgressSPtr());
        FhNodeImageLoader::waitForAllImages(*project(), FhProgressSPtr());
        // An edit in the window, not saved.
        auto *record = new FhUserdata(project()->masterNode()->config()->userdata());
        // The record starts as a copy of the node's present user data, so the edit changes the
        // title alone.
        record->title = QStringLiteral("Küche, neu");
        m_controller->propertyEdits().slotModifyUserdata(project()->masterNode(), record);
        const int undoSteps = m_controller->undoStack()->count();
        QVERIFY(undoSteps > 0);
        QVERIFY(project()->isModified());
        // Taken after the new photo was saved and after the edit, which is in memory only. What
        // differs later can therefore only come from the second Generate.
        const QMap<QString, QByteArray> before = FhTest::contentsBelow(folder());

        QString thrownAt;
        fhSetWriteProbe([&](const QString &path) {
            if (!path.endsWith(failing) || !thrownAt.isEmpty())
                return;
            // Remembering the path does two jobs: the expected sentence needs it, and a non-empty
            // value makes the probe let later writes pass, so it throws exactly once.
            thrownAt = path;
            throw std::filesystem::filesystem_error("rename", FhNativePath::path(path),
                                                    std::make_error_code(std::errc::io_error));
        });
        // Drops what the first, successful run asked, so the sentence found below must come from
        // the failing run.
        m_asked.clear();
        QTest::mouseClick(m_dock->generateButton(), Qt::LeftButton);
        fhSetWriteProbe({});
        // Without this the test could pass although no write matched the ending and nothing was
        // thrown.
        QVERIFY(!thrownAt.isEmpty());
        // The cause is taken from the same error code that was thrown, so the platform's own
        // wording matches. The two-argument arg() fills both places in one pass and doesn't search
        // the inserted path for markers.
        const QString sentence = QStringLiteral("could not write '%1': %2")
                                     .arg(thrownAt, QString::fromStdString(std::make_error_code(std::errc::io_error).message()));
        bool said = false;
        for (const QString &text : std::as_const(m_asked))
            said = said || text.contains(sentence);
        QVERIFY2(said, qPrintable(sentence + QStringLiteral("\n-- asked:\n") + m_asked.join('\n')));
        const QMap<QString, QByteArray> after = FhTest::contentsBelow(folder());
        // Equal key lists mean that no file was lost and no partial or temporary file was left
        // behind; the loop then compares the bytes. QMap keeps its keys sorted, so the lists
        // compare directly.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(m_window->isVisible());
        // The failed run may neither add nor drop undo steps, and the unsaved title must still be
        // the one in the project.
        QCOMPARE(m_controller->undoStack()->count(), undoSteps);
        QVERIFY(project()->isModified());
        QCOMPARE(project()->masterNode()->config()->userdata()->title(), QStringLiteral("Küche, neu"));
        QVERIFY(!FhTest::saveScreenshot(m_window.get(), QStringLiteral("output-dock-throwing-writer")).isEmpty());
    }
};

QTEST_MAIN(tst_GenerateAnyFolder)
#include "tst_generateanyfolder.moc"
