// The import of the outside tour tool's projects in the real project window:
// the File menu entry and its registry id, the question about unsaved work,
// the open dialog, the imported tour in the tour browser, the view and the
// History, and a damaged file, which changes nothing.

#include "windowdockstestsupport.h"

#include "dialogrelocatefiles.h"
#include "dockwidgettourbrowser.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "panothumbnailview.h"

#include <QTableWidget>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Three rooms in a group, linked in a row, on a floor plan.
QByteArray threeRooms(const QString &third = QStringLiteral("room3.jpg"))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document><project>"
                          "<group><description name=\"Ground floor\"/>"
                          "<pano objectId=\"r1\"><description filename=\"pics/room1.jpg\" name=\"Hall\"/>"
                          "<spot type=\"point\" relativeX=\"0.25\" relativeY=\"0.5\"><presetAction>"
                          "<action id=\"object\" targetId=\"r2\"/></presetAction></spot></pano>"
                          "<pano objectId=\"r2\"><description filename=\"pics/room2.jpg\" name=\"Kitchen\"/></pano>"
                          "<pano objectId=\"r3\"><description filename=\"pics/%1\" name=\"Garden\"/></pano>"
                          "</group><mapFloorPlan filename=\"plan.png\"><spot relativeX=\"0.5\" relativeY=\"0.5\">"
                          "<presetAction><action targetId=\"r1\"/></presetAction></spot></mapFloorPlan>"
                          "</project></document>\n")
        .arg(third)
        .toUtf8();
}

} // namespace

class TestWindowImport : public WindowDocksTest
{
    Q_OBJECT

private slots:
    void init() { setUpTest(); }
    void cleanup()
    {
        tearDownTest();
        DlgPanoMainWindow::setOpenedProjectHook({});
    }
    void menuEntryByItsRegistryId();
    void importThroughTheMenu();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();
    void missingPhotoIsOfferedForLocating();

private:
    // A window holding unsaved work: one dropped photo.
    DlgPanoMainWindow *windowWithWork();
    QString writeRooms(const QString &folder);
};

DlgPanoMainWindow *TestWindowImport::windowWithWork()
{
    const QString photo = tempPath("work/own.jpg");
    QDir().mkpath(QFileInfo(photo).absolutePath());
    if (!writeImage(photo, Qt::yellow))
        return nullptr;
    DlgPanoMainWindow *w = makeWindow();
    w->loadDroppedFile({photo});
    return w;
}

QString TestWindowImport::writeRooms(const QString &folder)
{
    QDir().mkpath(folder + "/pics");
    writeImage(folder + "/pics/room1.jpg", Qt::red);
    writeImage(folder + "/pics/room2.jpg", Qt::green);
    writeImage(folder + "/pics/room3.jpg", Qt::blue);
    QImage plan(300, 200, QImage::Format_RGB32);
    plan.fill(Qt::white);
    plan.save(folder + "/plan.png");
    return folder + "/tour.kpt";
}

void TestWindowImport::menuEntryByItsRegistryId()
{
    DlgPanoMainWindow *w = makeWindow();
    const QStringList file = texts(FhTest::menuAt(w, QStringLiteral("File")));
    const qsizetype at = file.indexOf(QStringLiteral("Import Panotour Pro Project..."));
    QVERIFY2(at > 0, qPrintable(file.join('|')));
    QCOMPARE(file.mid(at - 2, 5), (QStringList{"Save as Droplet...", "---", "Import Panotour Pro Project...", "---",
                                               "Settings..."}));
    QAction *action = w->action(QStringLiteral("Main_ImportPanotour"));
    QVERIFY(action);
    QCOMPARE(FhTest::menuAt(w, QStringLiteral("File"))->actions().at(at), action);
    QVERIFY(!action->icon().isNull());
    QCOMPARE(action->toolTip(), QStringLiteral("Open Panotour Pro project"));
    QCOMPARE(action->statusTip(), QStringLiteral("Open Panotour Pro project"));
    // In the registry with no key of its own; a key the user gives it is its.
    FhGlobalShortcuts &registry = DlgPanoMainWindow::shortcutRegistry();
    const FhShortcut *entry = registry.entry(QStringLiteral("Main_ImportPanotour"));
    QVERIFY(entry);
    QVERIFY(entry->defaultSequence.isEmpty());
    QCOMPARE(entry->title, QStringLiteral("Import Panotour Pro Project"));
    QCOMPARE(entry->category, QStringLiteral("Main Menu"));
    QVERIFY(action->shortcut().isEmpty());
    DlgPanoMainWindow::setSettingsDialogHook([&registry](DlgPanoMainWindow &) {
        registry.setSequence(QStringLiteral("Main_ImportPanotour"), QKeySequence(QStringLiteral("Ctrl+Alt+I")));
        registry.saveSettings();
        return true;
    });
    auto restore = qScopeGuard([&registry] {
        registry.restoreDefault(QStringLiteral("Main_ImportPanotour"));
        registry.saveSettings();
    });
    w->action(QStringLiteral("Main_Settings"))->trigger();
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+I")));
}

void TestWindowImport::importThroughTheMenu()
{
    const QString kpt = writeRooms(tempPath("rooms"));
    QVERIFY(writeFile(kpt, threeRooms()));
    DlgPanoMainWindow *w = windowWithWork();
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QUndoStack *stack = w->dockController()->undoStack();
    const int steps = stack->count();
    QVERIFY(steps > 0);
    const FhPanoramaNodeSPtr own = w->project()->nodeAt(0);
    QAction *import = w->action(QStringLiteral("Main_ImportPanotour"));

    // Cancel on the question keeps the work: no dialog, nothing changed.
    g_answerByTitle.insert(QStringLiteral("Unsaved changes"), FhAsker::Cancel);
    import->trigger();
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Save changes?")});
    QVERIFY(g_dialogs->requests.isEmpty());
    QCOMPARE(w->project()->nodeCount(), 1);
    QCOMPARE(w->project()->nodeAt(0), own);
    QCOMPARE(stack->count(), steps);

    // Discarded, the file chosen: the tour replaces the work.
    g_asked.clear();
    g_answerByTitle.insert(QStringLiteral("Unsaved changes"), FhAsker::Discard);
    g_dialogs->answers << kpt;
    import->trigger();
    QCOMPARE(g_dialogs->requests.size(), 1);
    QCOMPARE(g_dialogs->requests.at(0).caption, QStringLiteral("Open File"));
    QCOMPARE(g_dialogs->requests.at(0).filter, QStringLiteral("PanoTour Pro project file (*.kpt)"));
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Save changes?")});
    HlvPanoramaProjectSPtr p = w->project();
    QCOMPARE(p->nodeCount(), 3);
    QCOMPARE(p->fileName(), tempPath("rooms/tour.hlvr"));
    QCOMPARE(p->nodeAt(0)->nodeTitle(), QStringLiteral("Hall"));
    QCOMPARE(p->nodeAt(2)->config()->userdata()->tagList(), QStringList{QStringLiteral("Ground_floor")});
    QCOMPARE(p->masterNode()->config()->floorplans()->floorplans().size(), 1);
    // The first node shown, every node in the tour browser.
    QCOMPARE(p->currentNode(), p->nodeAt(0));
    QTRY_VERIFY(w->dockViewer()->boundPanorama() && w->dockViewer()->boundPanorama() == p->nodeAt(0)->panorama());
    auto *browser = qobject_cast<DockWidgetTourBrowser *>(w->dock(QStringLiteral("tourbrowser")));
    QVERIFY(browser);
    QTRY_COMPARE(browser->thumbnailView->allThumbnails.size(), 3);
    // One entry in the History, and the tour counts as unsaved.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->text(0), QStringLiteral("Panotour Pro import"));
    w->action(QStringLiteral("Main_History"))->trigger();
    auto *history = w->dock(QStringLiteral("history"))->findChild<QUndoView *>();
    QVERIFY(history);
    QCOMPARE(history->model()->rowCount(), 2);
    QCOMPARE(history->model()->index(1, 0).data().toString(), QStringLiteral("Panotour Pro import"));
    QVERIFY(w->isWindowModified());
    QTest::qWait(500);
    QVERIFY(!FhTest::saveScreenshot(w, QStringLiteral("windowimport-imported-tour")).isEmpty());

    // Undo takes back nothing of the tour, and it still asks to be saved.
    stack->undo();
    QCOMPARE(p->nodeCount(), 3);
    g_asked.clear();
    g_answerByTitle.insert(QStringLiteral("Unsaved changes"), FhAsker::Cancel);
    w->action(QStringLiteral("Main_NewProject"))->trigger();
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Save changes?")});
    QCOMPARE(p->nodeCount(), 3);

    // Saved: under a name the user gives, starting beside the imported file.
    g_saveAnswers << tempPath("rooms/saved.hlvr");
    QVERIFY(w->saveFile());
    QCOMPARE(p->fileName(), tempPath("rooms/saved.hlvr"));
    QVERIFY(QFileInfo::exists(tempPath("rooms/saved.hlvr")));
}

void TestWindowImport::damagedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("not-well-formed")
        << QByteArray("<?xml version=\"1.0\"?>\n<document>\n<project>\n  <group></project>\n</document>\n")
        << "Error: Opening and ending tag mismatch.\nLine 4, Column 19";
    QTest::newRow("entities")
        << QByteArray("<!DOCTYPE d [<!ENTITY a \"aaaa\">]>\n<d><project/></d>\n")
        << "Error: Entity declarations are not allowed (line 1)";
    QTest::newRow("folder") << QByteArray() << "File can't be opened: it is a folder, not a file";
}

void TestWindowImport::damagedFileChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, sentence);
    const QString kpt = tempPath(QStringLiteral("damaged-%1/tour.kpt").arg(QLatin1String(QTest::currentDataTag())));
    if (text.isEmpty())
        QVERIFY(QDir().mkpath(kpt));
    else
        QVERIFY(writeFile(kpt, text));
    DlgPanoMainWindow *w = windowWithWork();
    QVERIFY(w);
    QUndoStack *stack = w->dockController()->undoStack();
    const int steps = stack->count();
    const QString undoText = stack->text(steps - 1);
    const FhPanoramaNodeSPtr own = w->project()->nodeAt(0);
    const bool modified = w->isWindowModified();
    g_answerByTitle.insert(QStringLiteral("Unsaved changes"), FhAsker::Discard);
    g_dialogs->answers << kpt;
    w->action(QStringLiteral("Main_ImportPanotour"))->trigger();
    // One box with the sentence; the work, its History and its state stay.
    QCOMPARE(askedTexts(), (QStringList{QStringLiteral("Save changes?"), sentence}));
    QCOMPARE(g_asked.at(1).icon, FhAsker::Critical);
    QCOMPARE(w->project()->nodeCount(), 1);
    QCOMPARE(w->project()->nodeAt(0), own);
    QVERIFY(w->project()->fileName().isEmpty());
    QCOMPARE(stack->count(), steps);
    QCOMPARE(stack->text(steps - 1), undoText);
    QCOMPARE(w->isWindowModified(), modified);
    // Still the work to be saved: New asks about it.
    g_asked.clear();
    g_answerByTitle.insert(QStringLiteral("Unsaved changes"), FhAsker::Cancel);
    w->action(QStringLiteral("Main_NewProject"))->trigger();
    QCOMPARE(askedTexts(), QStringList{QStringLiteral("Save changes?")});
}

// A photo the file names but that is not there: the tour is imported and
// the photo offered for locating, as for any opened project.
void TestWindowImport::missingPhotoIsOfferedForLocating()
{
    const QString kpt = writeRooms(tempPath("missing"));
    QVERIFY(writeFile(kpt, threeRooms(QStringLiteral("moved.jpg"))));
    installWindowSeams(HalvoraApplication::instance());
    DlgPanoMainWindow *w = makeWindow();
    QStringList rows;
    auto watch = FhTest::onNextModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<DialogRelocateFiles *>(modal)) {
            rows = FhTest::tableTexts(dialog->table());
            dialog->reject();
        }
    });
    g_dialogs->answers << kpt;
    w->action(QStringLiteral("Main_ImportPanotour"))->trigger();
    QVERIFY(watch.fired());
    QVERIFY2(rows.join('|').contains(QStringLiteral("moved.jpg")), qPrintable(rows.join('|')));
    QVERIFY(!rows.join('|').contains(QStringLiteral("room1.jpg")));
    QCOMPARE(w->project()->nodeCount(), 3);
    QCOMPARE(w->project()->nodeAt(2)->config()->input()->filename(), QStringLiteral("pics/moved.jpg"));
}

int main(int argc, char **argv)
{
    return runWindowDocksTest<TestWindowImport>(argc, argv);
}

#include "tst_windowimport.moc"
