// Generate and Save Project with Assets in the real project window on a real
// saved tour: what refuses an export before anything is written (a photo that
// was moved away, two outputs that write one file), every node built from its
// photo whatever the session did to the pictures before, and the built-in
// skins found where they are installed. File dialogs are answered through the
// controller's save dialog seam, boxes through the asker; home, settings and
// temporary folder are private to the test process.

#include "dialogrelocatefiles.h"
#include "fhanimationrangedialog.h"
#include "fhelementedits.h"
#include "fhwritejournal.h"
#include "fhmessagebox.h"
#include "fhwindowseams.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "projectwindowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QProcess>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ProjectWindowFixture;

class TestWindowExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOutputOfANewProjectGoesBesideTheProject();
    void outputFolderChosenBeforeSavingIsStoredRelative();
    void openingOffersToLocateAMovedPhoto();
    void generateRefusesBeforeWriting_data();
    void generateRefusesBeforeWriting();
    void generateWritesEveryNodeAfterThePreferences_data();
    void generateWritesEveryNodeAfterThePreferences();
    void generateReadsAgainAPhotoThatFailed_data();
    void generateReadsAgainAPhotoThatFailed();
    void generateReadsAgainAPhotoReplacedOnDisk_data();
    void generateReadsAgainAPhotoReplacedOnDisk();
    void saveWithAssetsCopiesTheBuiltInSkin();
    void hotspotSkinIdsFollowTheOutputSkin();
    void generateWritesWhatTheConsoleWrites_data();
    void generateWritesWhatTheConsoleWrites();
    void savedElsewhereGenerateWritesOneWholeTour_data();
    void savedElsewhereGenerateWritesOneWholeTour();
    void unwritableOutputSaysWhy_data();
    void unwritableOutputSaysWhy();
    void openingPutsBackAnInterruptedGenerate();
    void generateIntoAFolderAnotherRunHoldsIsRefused_data();
    void generateIntoAFolderAnotherRunHoldsIsRefused();
    void unreplaceableFileSaysWhyAndIsKept_data();
    void unreplaceableFileSaysWhyAndIsKept();

private:
    DlgPanoMainWindow *makeWindow() { return m_windows.make(); }
    DlgPanoMainWindow *openTourWithOutput(const QString &folder) { return m_windows.openTourWithOutput(folder); }

    QTemporaryDir m_files;
    Windows m_windows;
};

void TestWindowExport::init()
{
    QSettings().clear();
    // Nothing is opened in a browser after a run, and the boxes shown once
    // count as seen (they are no question).
    QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
    for (const char *once : {"projectsaved", "htmlskin"})
        QSettings().setValue(FhMessageBox::settingsKey(QLatin1String(once)), true);
    asked().clear();
    saveAnswers().clear();
}

void TestWindowExport::cleanup()
{
    DlgPanoMainWindow::setOpenedProjectHook({});
    DlgPanoMainWindow::setSettingsDialogHook({});
    m_windows.clear();
}

// An output folder chosen as a full path before the project was ever saved
// is stored relative to the project file once it is saved.
void TestWindowExport::outputFolderChosenBeforeSavingIsStoredRelative()
{
    const QString folder = m_files.filePath(QStringLiteral("chosen-folder"));
    QVERIFY(writeImage(folder + "/pics/room1.jpg", Qt::red));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({folder + "/pics/room1.jpg"});
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    dock->webAction()->trigger();
    HlvConfigPanoramaOutputItem *item = outputs(w).at(0);
    auto *copy = new HlvConfigPanoramaOutputHtmlCss(item->element().cloneNode(true));
    copy->setFilename(folder + "/web/pano.xml");
    copy->html()->setFilename(folder + "/web/index.html");
    w->dockController()->elementEdits().slotModifyOutput(item, copy, OutputFilename,
                                                         QStringLiteral("Modify Web Output"));
    saveAnswers() << folder + "/tour.hlvr";
    QCOMPARE(w->saveAsFile(), 0);
    QFile stored(folder + "/tour.hlvr");
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray xml = stored.readAll();
    QVERIFY2(xml.contains("<filename>web/pano.xml</filename>"), xml.constData());
    QVERIFY2(xml.contains("<filename>web/index.html</filename>"), xml.constData());
    QVERIFY2(!xml.contains(folder.toUtf8() + "/web"), xml.constData());
}

// ---- opening ------------------------------------------------------------------------------

// With the window start-up's seams: a project whose photo was moved away
// opens the Locate Missing Files dialog naming it.
void TestWindowExport::openingOffersToLocateAMovedPhoto()
{
    const QString folder = m_files.filePath(QStringLiteral("moved-photo"));
    QVERIFY(openTourWithOutput(folder));
    QVERIFY(QFile::remove(folder + "/pics/room2.jpg"));
    installWindowSeams(HalvoraApplication::instance());
    DlgPanoMainWindow *w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList rows;
    QString shot;
    auto watch = FhTest::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<DialogRelocateFiles *>(modal);
        if (!dialog)
            return;
        rows = FhTest::tableTexts(dialog->table());
        shot = FhTest::saveScreenshot(dialog, QStringLiteral("windowexport-locate-missing-files"));
        dialog->reject();
    });
    QCOMPARE(w->openProjectFile(folder + "/tour.hlvr"), 0);
    QVERIFY(watch.fired());
    QVERIFY2(rows.join(QLatin1Char('|')).contains(QStringLiteral("room2.jpg")), qPrintable(rows.join('|')));
    QVERIFY(!rows.join(QLatin1Char('|')).contains(QStringLiteral("room1.jpg")));
    QVERIFY(!shot.isEmpty());
    QCOMPARE(w->project()->nodeCount(), 2);
}

// ---- Generate ----------------------------------------------------------------------------

// Photos in a folder of their own, an output added before the project was
// ever saved, the project saved one folder up: the output goes beside the
// project file and is stored relative to it.
void TestWindowExport::firstOutputOfANewProjectGoesBesideTheProject()
{
    const QString folder = m_files.filePath(QStringLiteral("new-project"));
    QVERIFY(writeImage(folder + "/pics/room1.jpg", Qt::red));
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({folder + "/pics/room1.jpg"});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    dock->webAction()->trigger();
    QCOMPARE(outputs(w).size(), 1);
    QCOMPARE(outputs(w).at(0)->filename(), QStringLiteral("output/pano.xml"));

    // Generate asks for the project file first.
    saveAnswers() << folder + "/tour.hlvr";
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);
    QCOMPARE(w->project()->fileName(), folder + "/tour.hlvr");
    QTRY_VERIFY(QFileInfo::exists(folder + "/output/index.html"));
    QVERIFY(QFileInfo::exists(folder + "/output/pano.xml"));
    QVERIFY(!QFileInfo::exists(folder + "/pics/output"));
    QFile stored(folder + "/tour.hlvr");
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray xml = stored.readAll();
    QVERIFY2(xml.contains("<filename>output/pano.xml</filename>"), xml.constData());
    QVERIFY2(xml.contains("<filename>output/index.html</filename>"), xml.constData());
}

void TestWindowExport::generateRefusesBeforeWriting_data()
{
    QTest::addColumn<QString>("change"); // photo-gone, same-page, same-configuration
    QTest::addColumn<QString>("refusal");
    QTest::newRow("photo-moved-away") << "photo-gone" << "File '%1/pics/room2.jpg' does not exist!";
    QTest::newRow("second-output-writes-the-first-page")
        << "same-page" << "Web output 1 (output/pano.xml) and Web output 2 (output-1/pano.xml) both write the file "
                          "'%1/output/index.html'.";
    QTest::newRow("second-output-writes-the-first-configuration")
        << "same-configuration" << "Web output 1 (output/pano.xml) and Web output 2 (output/pano.xml) both write "
                                   "the file '%1/output/pano.xml'.";
}

void TestWindowExport::generateRefusesBeforeWriting()
{
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    const QString folder = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    if (change == QLatin1String("photo-gone")) {
        QVERIFY(QFile::remove(folder + "/pics/room2.jpg"));
    } else {
        // A second web output, then pointed where the first one writes.
        dock->webAction()->trigger();
        QCOMPARE(outputs(w).size(), 2);
        HlvConfigPanoramaOutputItem *first = outputs(w).at(0);
        HlvConfigPanoramaOutputItem *second = outputs(w).at(1);
        QCOMPARE(first->filename(), QStringLiteral("output/pano.xml"));
        QCOMPARE(second->filename(), QStringLiteral("output-1/pano.xml"));
        if (change == QLatin1String("same-page"))
            second->html()->setFilename(first->html()->filename());
        else
            second->setFilename(first->filename());
    }
    asked().clear();
    QVERIFY(dock->generateButton()->isVisible());
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);

    const QString expected = refusal.arg(QDir::toNativeSeparators(folder));
    bool told = false;
    for (const FhAsker::Request &r : std::as_const(asked()))
        told |= r.icon == FhAsker::Warning && r.text.contains(expected);
    QVERIFY2(told, qPrintable(askedTexts().join(QStringLiteral("\n---\n"))));
    // Nothing was written.
    QVERIFY(!QFileInfo::exists(folder + "/output"));
    QVERIFY(!QFileInfo::exists(folder + "/output-1"));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-%1").arg(QTest::currentDataTag())).isEmpty());
}

namespace {

// The nodes of a written tour configuration by id, each with the files its
// input names for the first tile of every cube face (level, row and column
// 0); a node without an input names none.
struct WrittenNode
{
    QString id;
    bool hasInput = false;
    QStringList tiles;
};

QList<WrittenNode> writtenNodes(const QString &configFile)
{
    QList<WrittenNode> nodes;
    QFile file(configFile);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return nodes;
    const QDomNodeList panoramas = document.elementsByTagName(QStringLiteral("panorama"));
    for (int i = 0; i < panoramas.size(); ++i) {
        const QDomElement panorama = panoramas.item(i).toElement();
        WrittenNode node;
        node.id = panorama.attribute(QStringLiteral("id"));
        const QDomElement input = panorama.firstChildElement(QStringLiteral("input"));
        node.hasInput = !input.isNull();
        const QString pattern = input.attribute(QStringLiteral("leveltileurl"));
        for (int face = 0; face < 6 && node.hasInput; ++face) {
            QString name = pattern.isEmpty() ? input.attribute(QStringLiteral("tile%1url").arg(face)) : pattern;
            name.replace(QLatin1String("%c"), QString::number(face));
            for (const char *placeholder : {"%l", "%x", "%y"})
                name.replace(QLatin1String(placeholder), QStringLiteral("0"));
            node.tiles << name;
        }
        nodes << node;
    }
    return nodes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when the web output in folder holds both nodes of the tour, each with
// its input and six cube-face tiles written; else what is missing.
QString missingFromBothNodes(const QString &folder)
{
    const QList<WrittenNode> nodes = writtenNodes(folder + "/output/pano.xml");
    if (nodes.size() != 2)
        return QStringLiteral("%1 nodes written").arg(nodes.size());
    for (const WrittenNode &node : nodes) {
        if (!node.hasInput)
            return node.id + QStringLiteral(": no input");
        if (node.tiles.size() != 6)
            return QStringLiteral("%1: %2 tiles").arg(node.id).arg(node.tiles.size());
        for (const QString &tile : node.tiles)
            if (QFileInfo(folder + "/output/" + tile).size() <= 0)
                return node.id + QStringLiteral(": ") + tile;
    }
    return QString();
}

} // namespace

// Accepting the preferences lets go of the pixels of every node but the
// current one; each keeps its picture (the tour browser labels a node only
// while it has one) and Generate still builds every node from its photo: the
// web output its tiles, a transformation one picture per node.
void TestWindowExport::generateWritesEveryNodeAfterThePreferences_data()
{
    QTest::addColumn<bool>("transformation");
    QTest::newRow("web-output") << false;
    QTest::newRow("transformation-per-node") << true;
}

void TestWindowExport::generateWritesEveryNodeAfterThePreferences()
{
    QFETCH(bool, transformation);
    const QString folder = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    if (transformation) {
        dock->transformationAction()->trigger();
        QCOMPARE(outputs(w).size(), 2);
        HlvConfigPanoramaOutputItem *item = outputs(w).at(1);
        auto *copy = new HlvConfigPanoramaOutputThumb(item->element().cloneNode(true));
        copy->setFilename(QStringLiteral("views/$n.jpg"));
        w->dockController()->elementEdits().slotModifyOutput(item, copy, OutputFilename,
                                                             QStringLiteral("Modify Transformation Output"));
        QCOMPARE(outputs(w).at(1)->filename(), QStringLiteral("views/$n.jpg"));
    }
    int opened = 0;
    DlgPanoMainWindow::setSettingsDialogHook([&opened](DlgPanoMainWindow &) {
        ++opened;
        return true;
    });
    w->action("Main_Settings")->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(w->project()->nodeCount(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(!w->project()->nodeAt(i)->isImageNull(), qPrintable(w->project()->nodeAt(i)->nodeTitle()));

    asked().clear();
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);
    for (const FhAsker::Request &r : std::as_const(asked()))
        QVERIFY2(r.icon != FhAsker::Warning && r.icon != FhAsker::Critical, qPrintable(r.text));
    if (transformation) {
        const QFileInfoList views = QDir(folder + "/views").entryInfoList({QStringLiteral("*.jpg")}, QDir::Files);
        QCOMPARE(views.size(), 2);
        for (const QFileInfo &view : views)
            QVERIFY2(!QImage(view.filePath()).isNull(), qPrintable(view.fileName()));
        return;
    }
    QTRY_VERIFY(QFileInfo::exists(folder + "/output/index.html"));
    const QString missing = missingFromBothNodes(folder);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-after-preferences")).isEmpty());
}

// A photo that could not be read when the project was opened is read again
// by Generate: mended by then, its node is built like the others; still
// damaged, Generate fails with a box that names it, and the tour written
// before stays as it was.
void TestWindowExport::generateReadsAgainAPhotoThatFailed_data()
{
    QTest::addColumn<bool>("mended");
    QTest::newRow("photo-still-damaged") << false;
    QTest::newRow("photo-mended-before-generate") << true;
}

void TestWindowExport::generateReadsAgainAPhotoThatFailed()
{
    QFETCH(bool, mended);
    const QString folder = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);
    QTRY_VERIFY(QFileInfo::exists(folder + "/output/index.html"));
    const QByteArray before = fileBytes(folder + "/output/pano.xml");
    const QList<WrittenNode> written = writtenNodes(folder + "/output/pano.xml");
    QCOMPARE(written.size(), 2);
    QVERIFY(written.at(1).hasInput);
    m_windows.clear();

    // Reopened with the second photo damaged past reading.
    const QString photoFile = folder + "/pics/room2.jpg";
    const QByteArray photo = fileBytes(photoFile);
    QVERIFY(!photo.isEmpty());
    QFile damaged(photoFile);
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("no picture in here");
    damaged.close();
    w = makeWindow();
    QCOMPARE(w->openProjectFile(folder + "/tour.hlvr"), 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (mended) {
        QFile good(photoFile);
        QVERIFY(good.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(good.write(photo), photo.size());
    }
    asked().clear();
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);

    if (mended) {
        for (const FhAsker::Request &r : std::as_const(asked()))
            QVERIFY2(r.icon != FhAsker::Warning && r.icon != FhAsker::Critical, qPrintable(r.text));
        const QString missing = missingFromBothNodes(folder);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        return;
    }
    bool told = false;
    for (const FhAsker::Request &r : std::as_const(asked()))
        told |= r.icon == FhAsker::Warning && r.text.contains(QDir::toNativeSeparators(photoFile));
    QVERIFY2(told, qPrintable(askedTexts().join(QStringLiteral("\n---\n"))));
    QCOMPARE(fileBytes(folder + "/output/pano.xml"), before);
    for (const QString &tile : written.at(1).tiles)
        QVERIFY2(QFileInfo(folder + "/output/" + tile).size() > 0, qPrintable(tile));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-unreadable-photo")).isEmpty());
}

// A photo replaced on disk by another while the project is open (another
// picture, maybe of another size) is read again by every Generate road, as
// a fresh start reads it: the views the transformation writes show the new
// photo, never the pixels read before.
void TestWindowExport::generateReadsAgainAPhotoReplacedOnDisk_data()
{
    QTest::addColumn<int>("scale"); // of the new photo's size, against the old one's
    QTest::newRow("same-size") << 1;
    QTest::newRow("twice-the-size") << 2;
}

void TestWindowExport::generateReadsAgainAPhotoReplacedOnDisk()
{
    QFETCH(int, scale);
    const QString folder = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    dock->transformationAction()->trigger();
    HlvConfigPanoramaOutputItem *item = outputs(w).at(1);
    auto *copy = new HlvConfigPanoramaOutputThumb(item->element().cloneNode(true));
    copy->setFilename(QStringLiteral("views/$n.jpg"));
    w->dockController()->elementEdits().slotModifyOutput(item, copy, OutputFilename,
                                                         QStringLiteral("Modify Transformation Output"));
    const auto viewColours = [&folder]() {
        QStringList colours;
        for (const QFileInfo &view : QDir(folder + "/views").entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
            const QImage image(view.filePath());
            const QColor c = image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() / 2));
            colours << (c.red() > 150 && c.green() < 100 && c.blue() < 100     ? QStringLiteral("red")
                        : c.blue() > 150 && c.red() < 100 && c.green() < 100 ? QStringLiteral("blue")
                        : c.green() > 150 && c.red() < 100 && c.blue() < 100 ? QStringLiteral("green")
                                                                               : c.name());
        }
        return colours;
    };
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);
    const QStringList before = viewColours();
    QCOMPARE(before.size(), 2);
    QVERIFY2(before.contains(QStringLiteral("blue")), qPrintable(before.join(' ')));

    // The second room's photo, off view, replaced by a green one.
    const QString photo = folder + "/pics/room2.jpg";
    const QDateTime was = QFileInfo(photo).lastModified();
    QImage green(256 * scale, 128 * scale, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(photo, "JPG"));
    {
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(was.addSecs(5), QFileDevice::FileModificationTime));
    }
    asked().clear();
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);
    for (const FhAsker::Request &r : std::as_const(asked()))
        QVERIFY2(r.icon != FhAsker::Warning && r.icon != FhAsker::Critical, qPrintable(r.text));
    QStringList after = before;
    after.replace(before.indexOf(QStringLiteral("blue")), QStringLiteral("green"));
    QCOMPARE(viewColours(), after);
}

// ---- Save Project with Assets ----------------------------------------------------------

// A bare built-in skin name is found where the built-in skins are
// installed, as the export finds it, and travels with the copy.
void TestWindowExport::saveWithAssetsCopiesTheBuiltInSkin()
{
    const QString folder = m_files.filePath(QStringLiteral("assets-source"));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    QVERIFY(setOutputSkin(w, QStringLiteral("venis")));
    QVERIFY(w->saveFile());

    const QString target = m_files.filePath(QStringLiteral("assets-target"));
    QDir().mkpath(target);
    saveAnswers() << target + "/copy.hlvr";
    asked().clear();
    w->action("Main_SaveProjectAssets")->trigger();
    for (const QString &text : askedTexts())
        QVERIFY2(!text.contains(QStringLiteral("venis")), qPrintable(text));
    QVERIFY(askedTexts().contains("Project successfully saved. Do you want to open the newly created project now?"));
    QVERIFY(QFileInfo(target + "/venis.fhsk").size() > 1000);
    QCOMPARE(storedText(target + "/copy.hlvr", QStringLiteral("skinfile")), QStringLiteral("$d/venis.fhsk"));
    // The original keeps naming the skin in the skin folder.
    QCOMPARE(storedText(folder + "/tour.hlvr", QStringLiteral("skinfile")), QStringLiteral("venis.fhsk"));
}

// The hotspot panel's Skin-ID list offers the templates of the output's
// skin, read again when the skin changes.
void TestWindowExport::hotspotSkinIdsFollowTheOutputSkin()
{
    DlgPanoMainWindow *w = openTourWithOutput(m_files.filePath(QStringLiteral("skin-ids")));
    QVERIFY(w);
    HotspotPropertiesWidget *panel = showNewHotspot(w);
    QVERIFY(panel);
    auto items = [panel] {
        QStringList list;
        for (int i = 0; i < panel->skinIdBox()->count(); ++i)
            list << panel->skinIdBox()->itemText(i);
        return list;
    };
    QCOMPARE(items(), QStringList{QString()});

    QVERIFY(setOutputSkin(w, QStringLiteral("venis")));
    const QStringList offered = items();
    QVERIFY2(offered.contains(QStringLiteral("ht_node")) && offered.contains(QStringLiteral("ht_info")),
             qPrintable(offered.join(QStringLiteral(", "))));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-skin-ids")).isEmpty());
    // Undone: no skin, no templates.
    w->dockController()->undoStack()->undo();
    QCOMPARE(items(), QStringList{QString()});
}

// ---- the same export from the console -------------------------------------------------

void TestWindowExport::generateWritesWhatTheConsoleWrites_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("version-6") << "6.2.1";
    QTest::newRow("version-7") << "7.0.7";
}

// A hand-made project of an older version, and one of version 7, whose
// hotspots carry no link type or skin id and whose transition has no start
// of the zoom after it: Generate in the window writes the configuration the
// console writes for it, byte for byte but for the line saying when.
void TestWindowExport::generateWritesWhatTheConsoleWrites()
{
    QFETCH(QString, version);
    const QByteArray project =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<halvoraconfig version=\"%1\" rev=\"17000\">\n"
                       "  <panorama><id>node1</id>\n"
                       "    <input><type>equirectangular</type><filename>pano.jpg</filename></input>\n"
                       "    <userdata><title>Old Tour</title><author>Me</author></userdata>\n"
                       "    <viewingparameter><fov><start></start></fov></viewingparameter>\n"
                       "    <hotspots>\n"
                       "      <hotspot><type>point</type><id>Point01</id><title>Look</title>"
                       "<position><pan>10</pan><tilt>5</tilt></position></hotspot>\n"
                       "      <hotspot><type>point</type><id>Point02</id><title>Site</title>"
                       "<url>https://example.org/</url><position><pan>-40</pan><tilt>0</tilt></position></hotspot>\n"
                       "    </hotspots>\n"
                       "    <output><htmlcss><filename>web/pano.xml</filename><html><enabled>0</enabled></html>"
                       "<fovmode>horizontal</fovmode><transition><zoomfov>20</zoomfov></transition></htmlcss></output>\n"
                       "  </panorama>\n</halvoraconfig>\n")
            .arg(version)
            .toUtf8();
    const QString folders[2] = {m_files.filePath(QStringLiteral("console-") + version),
                                m_files.filePath(QStringLiteral("window-") + version)};
    for (const QString &folder : folders) {
        QVERIFY(writeImage(folder + "/pano.jpg", Qt::darkCyan));
        QFile file(folder + "/tour.hlvr");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(project);
    }

    QProcess console;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_files.filePath(QStringLiteral("console-home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_files.filePath(QStringLiteral("console-config")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    console.setProcessEnvironment(env);
    console.setWorkingDirectory(folders[0]);
    console.start(QStringLiteral(HALVORA_EXECUTABLE), {QStringLiteral("--cli"), QStringLiteral("tour.hlvr")});
    QVERIFY(console.waitForFinished(120000));
    QVERIFY2(console.exitCode() == 0, console.readAllStandardError().constData());

    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(w->openProjectFile(folders[1] + "/tour.hlvr"), 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->openOutput();
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);
    QVERIFY2(QFileInfo::exists(folders[1] + "/web/pano.xml"), qPrintable(askedTexts().join('\n')));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-older-project-") + version).isEmpty());

    static const QRegularExpression creationLine(QStringLiteral("^\\s*<!--.*created .*-->$"),
                                                 QRegularExpression::MultilineOption);
    QStringList lines[2];
    for (int k = 0; k < 2; ++k) {
        QFile file(folders[k] + "/web/pano.xml");
        QVERIFY(file.open(QIODevice::ReadOnly));
        lines[k] = QString::fromUtf8(file.readAll()).remove(creationLine).split(QLatin1Char('\n'));
    }
    for (qsizetype i = 0; i < std::min(lines[0].size(), lines[1].size()); ++i)
        QVERIFY2(lines[0].at(i) == lines[1].at(i), qPrintable(QStringLiteral("line %1:\nconsole: %2\nwindow:  %3")
                                                                  .arg(i + 1)
                                                                  .arg(lines[0].at(i), lines[1].at(i))));
    QCOMPARE(lines[0].size(), lines[1].size());
}

// ---- Save As and the names that are not stored ------------------------------------------

namespace {

// Every file below the folder with the time it was last written.
QMap<QString, QDateTime> filesBelow(const QString &folder)
{
    QMap<QString, QDateTime> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        files.insert(info.absoluteFilePath(), info.lastModified());
    }
    return files;
}

} // namespace

// A console-made project stores no page name (<html/>): the page goes
// beside the output's configuration. Saved two folders up, one down or
// beside, the stored output name is rebased; the page, the package written
// at the page's place, the transformation's pictures and the video frames
// stay derived from it, so Generate writes one whole tour into the output
// folder and nothing anywhere else.
void TestWindowExport::savedElsewhereGenerateWritesOneWholeTour_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("savedAs"); // relative to the folder that holds work/v1/tour.hlvr
    QTest::addColumn<QStringList>("written"); // in the output folder
    const QString web = QStringLiteral("<htmlcss><filename>output/pano.xml</filename><html/></htmlcss>");
    const QString package = QStringLiteral(
        "<htmlcss><filename>output/pano.xml</filename><html><template>fhpkg.fht</template></html></htmlcss>");
    const QString transformation = QStringLiteral("<thumb><filename>output/view.jpg</filename><html/></thumb>");
    const QString video = QStringLiteral("<animation><animation>A</animation><filename>output/frame.png</filename>"
                                         "<width>64</width><height>48</height><framerate>4</framerate><html/>"
                                         "</animation>");
    const QStringList page{"index.html", "pano.xml", "preview.jpg"};
    const QStringList frames{"frame-000000.png", "frame-000003.png"};
    const struct
    {
        const char *name;
        QString output;
        QStringList written;
    } kinds[] = {{"web", web, page},
                 {"package", package, {"index.html"}},
                 {"transformation", transformation, {"view.jpg"}},
                 {"video-frames", video, frames}};
    const struct
    {
        const char *name;
        const char *file;
    } moves[] = {{"up-two", "tour.hlvr"}, {"down-one", "work/v1/sub/tour.hlvr"}, {"sideways", "work/v2/tour.hlvr"}};
    for (const auto &kind : kinds)
        for (const auto &move : moves)
            QTest::addRow("%s-%s", kind.name, move.name)
                << kind.output << QString::fromLatin1(move.file) << kind.written;
}

void TestWindowExport::savedElsewhereGenerateWritesOneWholeTour()
{
    QFETCH(QString, output);
    QFETCH(QString, savedAs);
    QFETCH(QStringList, written);
    const QString root = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    const QString project = root + "/work/v1/tour.hlvr";
    QVERIFY(writeImage(root + "/work/v1/pics/room1.jpg", Qt::darkGreen));
    {
        QFile file(project);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<halvoraconfig version=\"7.0.7\" rev=\"20014\">\n"
                                  "  <panorama><id>node1</id>\n"
                                  "    <input><type>equirectangular</type><filename>pics/room1.jpg</filename></input>\n"
                                  "    <viewingparameter/>\n"
                                  "    <output>%1</output>\n"
                                  "    <clip><title>Intro</title><length>10</length></clip><animation><title>A</title>"
                                  "<sequenceelement><nodeid>node1</nodeid><cliptitle>Intro</cliptitle>"
                                  "</sequenceelement></animation>\n"
                                  "  </panorama>\n</halvoraconfig>\n")
                       .arg(output)
                       .toUtf8());
    }
    DlgPanoMainWindow *w = makeWindow();
    QCOMPARE(w->openProjectFile(project), 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString target = root + QLatin1Char('/') + savedAs;
    QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
    saveAnswers() << target;
    QCOMPARE(w->saveAsFile(), 0);
    QCOMPARE(w->project()->fileName(), target);

    // The page's name is still not stored, in the project and in its file.
    QVERIFY(!outputs(w).at(0)->html()->isFilenameStored());
    QFile stored(target);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&stored));
    const QDomElement html = document.elementsByTagName(QStringLiteral("html")).item(0).toElement();
    QVERIFY(!html.isNull());
    QVERIFY2(html.firstChildElement(QStringLiteral("filename")).isNull(),
             qPrintable(html.firstChildElement(QStringLiteral("filename")).text()));

    const QMap<QString, QDateTime> before = filesBelow(m_files.path());
    w->openOutput();
    DockWidgetOutput *dock = outputDock(w);
    QVERIFY(dock);
    asked().clear();
    FhTest::ModalWatcher range = FhTest::onNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<FhAnimationRangeDialog *>(modal);
        if (!dialog)
            return;
        dialog->allFramesButton->click();
        for (QAbstractButton *button : dialog->findChildren<QDialogButtonBox *>().first()->buttons())
            if (button->text() == QLatin1String("Render"))
                button->click();
    });
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);
    range.stop();
    for (const FhAsker::Request &r : std::as_const(asked()))
        QVERIFY2(r.icon != FhAsker::Warning && r.icon != FhAsker::Critical, qPrintable(r.text));

    const QString folder = QDir::cleanPath(root + "/work/v1/output");
    for (const QString &name : std::as_const(written))
        QVERIFY2(QFileInfo(folder + QLatin1Char('/') + name).size() > 0, qPrintable(name));
    const QMap<QString, QDateTime> after = filesBelow(m_files.path());
    QStringList elsewhere;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const bool isNew = !before.contains(it.key()) || before.value(it.key()) != it.value();
        if (isNew && !it.key().startsWith(folder + QLatin1Char('/')))
            elsewhere << it.key();
    }
    QVERIFY2(elsewhere.isEmpty(), qPrintable(elsewhere.join(QLatin1Char('\n'))));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-saved-elsewhere-%1").arg(QTest::currentDataTag()))
                 .isEmpty());
}

// ---- what stops a Generate, and one that was stopped ---------------------------------------

// An output folder that cannot be written is reported, by every writer
// that names a file, for the reason that stopped it, never as a name
// outside the output folder.
void TestWindowExport::unwritableOutputSaysWhy_data()
{
    QTest::addColumn<QString>("blocker"); // file-in-the-way, read-only-folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("a-file-where-the-folder-goes") << "file-in-the-way" << "Not a directory";
    QTest::newRow("read-only-folder") << "read-only-folder" << "Permission denied";
}

void TestWindowExport::unwritableOutputSaysWhy()
{
    QFETCH(QString, blocker);
    QFETCH(QString, reason);
    if (blocker == QLatin1String("read-only-folder") && ::geteuid() == 0)
        QSKIP("the superuser writes into a read-only folder");
    const QString folder = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    HlvConfigPanoramaOutputItem *item = outputs(w).at(0);
    auto *copy = new HlvConfigPanoramaOutputHtmlCss(item->element().cloneNode(true));
    copy->setFilename(QStringLiteral("blocked/output/pano.xml"));
    copy->html()->setFilename(QStringLiteral("blocked/output/index.html"));
    w->dockController()->elementEdits().slotModifyOutput(item, copy, OutputFilename,
                                                         QStringLiteral("Modify Web Output"));
    const QString blocked = folder + "/blocked";
    if (blocker == QLatin1String("file-in-the-way")) {
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    } else {
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const auto writable = qScopeGuard([blocked] {
        QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    asked().clear();
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);
    const QString said = askedTexts().join(QStringLiteral("\n---\n"));
    QVERIFY2(!said.contains(QStringLiteral("outside the output folder")), qPrintable(said));
    QVERIFY2(said.contains(reason), qPrintable(said));
    // Every file the writers name as not written carries that reason.
    for (const QString &line : said.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Cannot write")) || line.startsWith(QLatin1String("Cannot create")))
            QVERIFY2(line.endsWith(QStringLiteral(": ") + reason), qPrintable(line));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-%1").arg(QTest::currentDataTag())).isEmpty());
}

// A Generate killed halfway (here a process killed in the middle of its
// run) is put back when the project is opened, its lock file goes, and a
// sentence says so.
void TestWindowExport::openingPutsBackAnInterruptedGenerate()
{
    const QString folder = m_files.filePath(QStringLiteral("interrupted"));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);
    QTRY_VERIFY(QFileInfo::exists(folder + "/output/index.html"));
    const QString config = folder + "/output/pano.xml";
    const QString made = folder + "/output/extra.jpg";
    const QByteArray before = fileBytes(config);
    QVERIFY(!before.isEmpty());
    m_windows.clear();

    const pid_t child = ::fork();
    if (child == 0) {
        // Never decided: the process ends as a killed one does.
        auto *journal = new FhWriteJournal;
        journal->addFolder(folder + "/output");
        FhWriteJournal::aboutToChange(config, FhWriteJournal::Change::Rewrite);
        QFile half(config);
        if (half.open(QIODevice::WriteOnly | QIODevice::Truncate))
            half.write("<half");
        half.close();
        FhWriteJournal::aboutToChange(made);
        QFile extra(made);
        if (extra.open(QIODevice::WriteOnly))
            extra.write("new");
        extra.close();
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(fileBytes(config), QByteArray("<half"));
    QVERIFY(QFileInfo::exists(made));
    // The killed run's hold on the folder is left behind as well.
    const QString lock = folder + "/output/" + QLatin1String(FhWriteJournal::lockName);
    QVERIFY(QFileInfo::exists(lock));

    asked().clear();
    w = makeWindow();
    QCOMPARE(w->openProjectFile(folder + "/tour.hlvr"), 0);
    QCOMPARE(fileBytes(config), before);
    QVERIFY(!QFileInfo::exists(made));
    QVERIFY(!QFileInfo::exists(lock));
    bool told = false;
    for (const FhAsker::Request &r : std::as_const(asked()))
        told |= r.text.contains(QStringLiteral("was interrupted"))
                && r.text.contains(QDir::toNativeSeparators(folder + "/output"));
    QVERIFY2(told, qPrintable(askedTexts().join(QStringLiteral("\n---\n"))));

    // Nothing is left to put back: opened again, nothing is said.
    m_windows.clear();
    asked().clear();
    w = makeWindow();
    QCOMPARE(w->openProjectFile(folder + "/tour.hlvr"), 0);
    for (const QString &text : askedTexts())
        QVERIFY2(!text.contains(QStringLiteral("was interrupted")), qPrintable(text));
}

// A Generate into an output folder another run is writing (a console run
// in another process, or one whose lock this process sees through another
// descriptor, as across a shared folder) is refused at once with the one
// sentence: no picture is remapped and no tile is written.
void TestWindowExport::generateIntoAFolderAnotherRunHoldsIsRefused_data()
{
    QTest::addColumn<bool>("otherProcess");
    QTest::newRow("a-run-in-another-process") << true;
    QTest::newRow("a-lock-through-another-descriptor") << false;
}

void TestWindowExport::generateIntoAFolderAnotherRunHoldsIsRefused()
{
    QFETCH(bool, otherProcess);
    const QString folder = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    const QString output = folder + "/output";
    QVERIFY(QDir().mkpath(output));
    const QString lock = output + QLatin1Char('/') + QLatin1String(FhWriteJournal::lockName);
    int ready[2] = {-1, -1};
    int release[2] = {-1, -1};
    pid_t child = -1;
    int held = -1;
    const auto letGo = qScopeGuard([&] {
        if (release[1] >= 0)
            ::close(release[1]);
        if (child > 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
        }
        if (held >= 0)
            ::close(held);
    });
    if (otherProcess) {
        QCOMPARE(::pipe(ready), 0);
        QCOMPARE(::pipe(release), 0);
        child = ::fork();
        if (child == 0) {
            // A run that holds the folder until the test lets it go.
            ::close(ready[0]);
            ::close(release[1]);
            {
                FhWriteJournal journal;
                journal.addFolder(output);
                const char said = journal.failure().isEmpty() ? 'y' : 'n';
                (void)!::write(ready[1], &said, 1);
                char none = 0;
                (void)!::read(release[0], &none, 1);
                journal.commit();
            }
            ::_exit(0);
        }
        QVERIFY(child > 0);
        ::close(ready[1]);
        ::close(release[0]);
        char said = 0;
        QCOMPARE(::read(ready[0], &said, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(said, 'y');
    } else {
        held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    }

    asked().clear();
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("The output was not generated:\n\nThe folder '%1' is in use by "
                                                      "another run")
                                           .arg(QDir::toNativeSeparators(output))});
    QCOMPARE(asked().constFirst().icon, FhAsker::Warning);
    // Nothing of the output was written: the other run's lock is all there is.
    QStringList written;
    QDirIterator it(output, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(output).relativeFilePath(it.next());
    QCOMPARE(written, QStringList{QLatin1String(FhWriteJournal::lockName)});
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-%1").arg(QTest::currentDataTag())).isEmpty());

    // Once the other run is done, the same Generate writes the tour.
    if (release[1] >= 0) {
        ::close(release[1]);
        release[1] = -1;
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        child = -1;
    } else {
        ::close(held);
        held = -1;
    }
    asked().clear();
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);
    QVERIFY2(QFileInfo::exists(output + "/pano.xml"), qPrintable(askedTexts().join(QStringLiteral("\n---\n"))));
}

namespace {

// Sets or clears the immutable attribute (which even the superuser cannot
// rename over or remove); the system's reason when it cannot.
QString setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    int flags = 0;
    QString why;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
    } else {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            why = QString::fromLocal8Bit(std::strerror(errno));
    }
    ::close(fd);
    return why;
}

} // namespace

// A file of a built tour that cannot be replaced (immutable, which holds
// for the superuser too): the Generate names it with the system's reason,
// and the roll-back says the output was left as it was, which it was,
// never that a file it did not change could not be put back.
void TestWindowExport::unreplaceableFileSaysWhyAndIsKept_data()
{
    QTest::addColumn<QString>("file"); // below output/
    QTest::newRow("configuration") << "pano.xml";
    QTest::newRow("page") << "index.html";
    QTest::newRow("tile") << "tiles/node1/cf_0/l_0/c_0/tile_0.jpg";
}

void TestWindowExport::unreplaceableFileSaysWhyAndIsKept()
{
    QFETCH(QString, file);
    const QString folder = m_files.filePath(QString::fromLatin1(QTest::currentDataTag()));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);
    const QString output = folder + "/output";
    const QString blocked = output + QLatin1Char('/') + file;
    QVERIFY2(QFileInfo::exists(blocked), qPrintable(askedTexts().join(QStringLiteral("\n---\n"))));
    const auto contents = [output] {
        QMap<QString, QByteArray> files;
        QDirIterator it(output, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(output).relativeFilePath(path), fileBytes(path));
        }
        return files;
    };
    const QMap<QString, QByteArray> before = contents();
    if (const QString why = setImmutable(blocked, true); !why.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no immutable files here: %1").arg(why)));
    const auto mutableAgain = qScopeGuard([blocked] { setImmutable(blocked, false); });
    // Other pictures: every file of the tour is written again.
    QVERIFY(writeImage(folder + "/pics/room1.jpg", Qt::green));
    QVERIFY(writeImage(folder + "/pics/room2.jpg", Qt::yellow));
    asked().clear();
    saveAnswers().clear();
    QTest::mouseClick(outputDock(w)->generateButton(), Qt::LeftButton);
    const QString said = askedTexts().join(QStringLiteral("\n---\n"));
    QVERIFY2(said.contains(QDir::toNativeSeparators(blocked)) && said.contains(QStringLiteral("Operation not permitted")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("The output in '%1' was left as it was before this run")
                               .arg(QDir::toNativeSeparators(output))),
             qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("could not be put back")), qPrintable(said));
    QCOMPARE(contents(), before);
}

int main(int argc, char **argv)
{
    return runInWindowMode<TestWindowExport>("windowexport", argc, argv);
}

#include "tst_windowexport.moc"
