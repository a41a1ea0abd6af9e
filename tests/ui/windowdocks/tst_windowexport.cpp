// Generate and Save Project with Assets in the real project window on a real
// saved tour: what refuses an export before anything is written (a photo that
// was moved away, two outputs that write one file) and the built-in skins
// found where they are installed. File dialogs are answered through the
// controller's save dialog seam, boxes through the asker; home, settings and
// temporary folder are private to the test process.

#include "dialogrelocatefiles.h"
#include "dlgpanomainwindow.h"
#include "dockwidgetoutput.h"
#include "dockwidgetproperties.h"
#include "fhpropertycodes.h"
#include "fhasker.h"
#include "fhbuiltincontent.h"
#include "fhenumtables.h"
#include "fhmessagebox.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhprojectfiledialog.h"
#include "fhwindowseams.h"
#include "halvoraapplication.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hotspotpropertieswidget.h"
#include "propertypanels.h"
#include "skinvocabulary.h"
#include "uitestsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<FhAsker::Request> g_asked;

FhAsker::Button answer(const FhAsker::Request &request)
{
    g_asked << request;
    return FhAsker::defaultAnswer(request);
}

QStringList askedTexts()
{
    QStringList texts;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        texts << r.text;
    return texts;
}

QStringList g_saveAnswers;
QString answerSave(const FhProjectFileDialog::Request &)
{
    return g_saveAnswers.isEmpty() ? QString() : g_saveAnswers.takeFirst();
}

bool writeImage(const QString &path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(256, 128, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

QString storedText(const QString &projectFile, const QString &tag)
{
    QFile file(projectFile);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QStringLiteral("<unreadable>");
    return document.elementsByTagName(tag).item(0).toElement().text();
}

} // namespace

class TestWindowExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOutputOfANewProjectGoesBesideTheProject();
    void openingOffersToLocateAMovedPhoto();
    void generateRefusesBeforeWriting_data();
    void generateRefusesBeforeWriting();
    void saveWithAssetsCopiesTheBuiltInSkin();
    void hotspotSkinIdsFollowTheOutputSkin();

private:
    // The output's skin set as the Output dock sets it: one undoable step.
    void setOutputSkin(DlgPanoMainWindow *w, const QString &skin);
    DlgPanoMainWindow *makeWindow();
    // A saved tour of two nodes (room1.jpg, room2.jpg) in the folder with
    // one web output, reopened in a fresh window shown on screen.
    DlgPanoMainWindow *openTourWithOutput(const QString &folder);
    DockWidgetOutput *outputDock(DlgPanoMainWindow *w) const
    {
        return qobject_cast<DockWidgetOutput *>(w->dock(QStringLiteral("output")));
    }
    QList<HlvConfigPanoramaOutputItem *> outputs(DlgPanoMainWindow *w) const
    {
        return w->project()->masterNode()->config()->output()->items();
    }

    QTemporaryDir m_files;
    QList<QPointer<DlgPanoMainWindow>> m_windows;
};

void TestWindowExport::init()
{
    QSettings().clear();
    // Nothing is opened in a browser after a run, and the boxes shown once
    // count as seen (they are no question).
    QSettings().setValue(QStringLiteral("export/openaftercreate"), false);
    for (const char *once : {"projectsaved", "htmlskin"})
        QSettings().setValue(FhMessageBox::settingsKey(QLatin1String(once)), true);
    g_asked.clear();
    g_saveAnswers.clear();
}

void TestWindowExport::cleanup()
{
    DlgPanoMainWindow::setOpenedProjectHook({});
    for (const QPointer<DlgPanoMainWindow> &w : std::as_const(m_windows))
        delete w.data();
    m_windows.clear();
}

DlgPanoMainWindow *TestWindowExport::makeWindow()
{
    auto *w = new DlgPanoMainWindow(int(m_windows.size()), nullptr);
    m_windows << w;
    return w;
}

DlgPanoMainWindow *TestWindowExport::openTourWithOutput(const QString &folder)
{
    if (!writeImage(folder + "/pics/room1.jpg", Qt::red) || !writeImage(folder + "/pics/room2.jpg", Qt::blue))
        return nullptr;
    DlgPanoMainWindow *maker = makeWindow();
    maker->loadDroppedFile({folder + "/pics/room1.jpg", folder + "/pics/room2.jpg"});
    const QString file = folder + "/tour.hlvr";
    g_saveAnswers << file;
    if (maker->saveAsFile() != 0)
        return nullptr;
    DockWidgetOutput *dock = outputDock(maker);
    if (!dock)
        return nullptr;
    dock->webAction()->trigger();
    if (!maker->saveFile())
        return nullptr;
    delete maker;
    DlgPanoMainWindow *w = makeWindow();
    if (w->openProjectFile(file) != 0)
        return nullptr;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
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
        for (int row = 0; row < dialog->table()->rowCount(); ++row)
            for (int column = 0; column < dialog->table()->columnCount(); ++column)
                if (QTableWidgetItem *item = dialog->table()->item(row, column))
                    rows << item->text();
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
    g_saveAnswers << folder + "/tour.hlvr";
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
    g_asked.clear();
    QVERIFY(dock->generateButton()->isVisible());
    QTest::mouseClick(dock->generateButton(), Qt::LeftButton);

    const QString expected = refusal.arg(QDir::toNativeSeparators(folder));
    bool told = false;
    for (const FhAsker::Request &r : std::as_const(g_asked))
        told |= r.icon == FhAsker::Warning && r.text.contains(expected);
    QVERIFY2(told, qPrintable(askedTexts().join(QStringLiteral("\n---\n"))));
    // Nothing was written.
    QVERIFY(!QFileInfo::exists(folder + "/output"));
    QVERIFY(!QFileInfo::exists(folder + "/output-1"));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-%1").arg(QTest::currentDataTag())).isEmpty());
}

// ---- Save Project with Assets ----------------------------------------------------------

// A bare built-in skin name is found where the built-in skins are
// installed, as the export finds it, and travels with the copy.
void TestWindowExport::saveWithAssetsCopiesTheBuiltInSkin()
{
    const QString folder = m_files.filePath(QStringLiteral("assets-source"));
    DlgPanoMainWindow *w = openTourWithOutput(folder);
    QVERIFY(w);
    setOutputSkin(w, QStringLiteral("venis"));
    QVERIFY(w->saveFile());

    const QString target = m_files.filePath(QStringLiteral("assets-target"));
    QDir().mkpath(target);
    g_saveAnswers << target + "/copy.hlvr";
    g_asked.clear();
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
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setLinkType(HotspotLinkUrl);
    w->controller->slotCreatePanoramaElement(w->project()->nodeAt(0), QStringLiteral("Add"), hotspot, false);
    w->project()->setActivePanoramaElement(hotspot, true);
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    auto *panel = qobject_cast<HotspotPropertiesWidget *>(properties->panel(PropertiesPanelHotspot));
    QVERIFY(panel);
    auto items = [panel] {
        QStringList list;
        for (int i = 0; i < panel->skinIdBox()->count(); ++i)
            list << panel->skinIdBox()->itemText(i);
        return list;
    };
    QCOMPARE(items(), QStringList{QString()});

    setOutputSkin(w, QStringLiteral("venis"));
    const QStringList offered = items();
    QVERIFY2(offered.contains(QStringLiteral("ht_node")) && offered.contains(QStringLiteral("ht_info")),
             qPrintable(offered.join(QStringLiteral(", "))));
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowexport-skin-ids")).isEmpty());
    // Undone: no skin, no templates.
    w->controller->undoStack()->undo();
    QCOMPARE(items(), QStringList{QString()});
}

void TestWindowExport::setOutputSkin(DlgPanoMainWindow *w, const QString &skin)
{
    auto *web = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(outputs(w).at(0));
    QVERIFY(web);
    auto *copy = new HlvConfigPanoramaOutputHtmlCss(web->element().cloneNode(true));
    copy->setSkinFile(skin);
    w->controller->slotModifyOutput(web, copy, OutputSkinFile, QStringLiteral("Modify Web Output"));
    QCOMPARE(qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(outputs(w).at(0))->skinFile(), skin);
}

// The program's home, settings and temporary folder live in one private
// folder; the application object, its tables and the Output dock are set up
// as window mode sets them up, with the built-in skins installed as a first
// start installs them.
int main(int argc, char **argv)
{
    const QString home = FhTest::usePrivateProgramHome("windowexport");
    if (home.isEmpty())
        return 2;
    FhAsker::setHandler(&answer);
    FhProjectFileDialog::setHandler(&answerSave);
    int result = 0;
    {
        HalvoraApplication app(argc, argv);
        app.setQuitOnLastWindowClosed(false);
        copyBuiltinSkins(false, false);
        skinVocabularyTables();
        initEnumTables();
        DockWidgetOutput::registerDock({});
        registerPropertyPanels(&DockWidgetProperties::registerPanel);
        DlgPanoMainWindow::setShortcutRegistry(&app.shortcuts());
        TestWindowExport test;
        result = QTest::qExec(&test, argc, argv);
        DlgPanoMainWindow::setShortcutRegistry(nullptr);
    }
    QDir(home).removeRecursively();
    return result;
}

#include "tst_windowexport.moc"
