// Undo and redo across a Save As on the real project window: every command
// that holds a copy of the project's XML outside its document (a removed
// node, a taken-out hotspot, a replaced input, a whole-project snapshot, the
// nodes of a merged project, a removed or replaced output, a media element's
// or the project sound's earlier values) brings back names that resolve from the
// project's file as it is then, after a Save As into a subfolder and one
// into the parent folder; the project saved after each step names files
// that exist. Elements copied before a Save As are pasted with names that
// resolve after it.

#include "fhelementedits.h"
#include "fhmapedits.h"
#include "fhnodeimport.h"
#include "fhnodelistedits.h"
#include "fhprojectmerge.h"
#include "fhpropertyedits.h"
#include "hlvconfigpanoramafloorplanitem.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "projectwindowfixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>

using namespace ProjectWindowFixture;

namespace {

// The files the project names that do not exist: inputs, the custom images
// of point hotspots and the floor plans, resolved from the project's file.
QStringList missingFiles(HlvPanoramaProject &project)
{
    // Returns one readable line for each missing file, so an empty list means success and the list
    // itself can serve as the failure message. Besides the files named above, it covers pinned
    // media, the project sound and the folders of the outputs.
    QStringList missing;
    if (HlvConfigPanorama *master = project.masterNode() ? project.masterNode()->config() : nullptr;
        master && master->floorplans())
        for (HlvConfigPanoramaFloorplanItem *plan : master->floorplans()->floorplans())
            if (!QFileInfo::exists(project.absoluteFilename(plan->floorplanFileName(), true)))
                missing << QStringLiteral("floor plan: ") + plan->floorplanFileName();
    for (const FhPanoramaNodeSPtr &node : project.nodeList()) {
        // In a tour the master node stands for the project and not for a panorama, so its input
        // and elements are skipped. In a project that is no tour the master is checked like the
        // other nodes.
        if (node->isMaster() && project.isTour())
            continue;
        const QString input = node->inputFilename(true);
        // A node without an input has nothing to miss.
        if (!input.isEmpty() && !QFileInfo::exists(project.absoluteFilename(input, true)))
            missing << node->nodeId() + QStringLiteral(": ") + input;
        for (FhPanoramaElement *element : node->elements()) {
            if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element);
                point && !point->customImage().isEmpty()
                && !QFileInfo::exists(project.absoluteFilename(point->customImage(), true)))
                missing << node->nodeId() + QStringLiteral(" hotspot: ") + point->customImage();
            // There is no test for an empty name here, unlike for hotspot images: a pinned medium
            // is expected to name a file.
            if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element);
                media && !QFileInfo::exists(project.absoluteFilename(media->filename(), true)))
                missing << node->nodeId() + QStringLiteral(" media: ") + media->filename();
        }
    }
    HlvConfigPanorama *master = project.masterNode() ? project.masterNode()->config() : nullptr;
    // The project's sound, and the folder each output writes into.
    if (HlvConfigPanoramaProjectSettings *settings = master ? master->projectSettings() : nullptr)
        if (HlvConfigPanoramaSoundItem *sound = settings->existingBackgroundSound();
            sound && !QFileInfo::exists(project.absoluteFilename(sound->filename(), true)))
            missing << QStringLiteral("project sound: ") + sound->filename();
    // Only the folder is required, because these tests never write the output itself. For
    // output-b/pano.xml in a project saved in a, that is a/output-b.
    if (master && master->output())
        for (HlvConfigPanoramaOutputItem *item : master->output()->items())
            if (!QFileInfo(project.absoluteFilename(item->filename(), true)).absoluteDir().exists())
                missing << QStringLiteral("output: ") + item->filename();
    return missing;
}

// The same of the project file as saved, opened on its own.
QStringList missingInSaved(const QString &file)
{
    // Reads the file from disk into a fresh project, so it judges what was written and not what
    // the window holds in memory. A failed open is returned as an entry, since an empty list would
    // count as success.
    HlvPanoramaProject saved;
    if (saved.open(file, FhProgressSPtr(), QString()) != 0)
        return {QStringLiteral("cannot open ") + file};
    return missingFiles(saved);
}

} // namespace

// The undo test runs once for each edit in its data table; the paste test has no data and runs
// once. Both build their files below the same temporary folder, which is emptied between runs.
class TestWindowSaveAsUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void undoAndRedoAcrossSaveAs_data();
    void undoAndRedoAcrossSaveAs();
    void pasteAcrossSaveAs();

private:
    QTemporaryDir m_files;
    Windows m_windows;
};

void TestWindowSaveAsUndo::init()
{
    // Settings, recorded questions and queued answers are shared by the whole process, so
    // leftovers of one row would reach the next.
    QSettings().clear();
    asked().clear();
    saveAnswers().clear();
}

void TestWindowSaveAsUndo::cleanup()
{
    // The windows go before their files. The folder is then made again, as the temporary folder
    // object creates it only once.
    m_windows.clear();
    QDir(m_files.path()).removeRecursively();
    QDir().mkpath(m_files.path());
}

using Edit = std::function<void(DlgPanoMainWindow *, const QString &folder)>;
// Lets the function travel through the QVariant in which Qt Test keeps the values of a data
// column.
Q_DECLARE_METATYPE(Edit)

void TestWindowSaveAsUndo::undoAndRedoAcrossSaveAs_data()
{
    // One photo gives a single panorama, two give a tour; the rows that add a second node or
    // convert to a tour have to start from one.
    QTest::addColumn<int>("photos"); // nodes of the project before the edit
    // An edit must leave at least one command on the undo stack. Only the last one is undone and
    // redone, so an edit that needs preparation does that first and ends with the command to be
    // tested.
    QTest::addColumn<Edit>("edit");
    QTest::newRow("remove-node") << 2 << Edit([](DlgPanoMainWindow *w, const QString &) {
        w->dockController()->nodeListEdits().slotRemoveNode(w->project()->nodeAt(0));
    });
    // The hotspot is added only to be deleted: undoing the deletion must bring it back with an
    // image name that fits the new folder.
    QTest::newRow("delete-hotspot-with-its-image") << 2 << Edit([](DlgPanoMainWindow *w, const QString &folder) {
        const FhPanoramaNodeSPtr node = w->project()->nodeAt(1);
        auto *hotspot = new FhPanoramaElementPointHotspot;
        hotspot->setLinkType(HotspotLinkUrl);
        hotspot->setCustomImage(w->project()->relativeFilename(folder + "/pics/sign.png"), w->project().data());
        w->dockController()->slotCreatePanoramaElement(node, QStringLiteral("Add"), hotspot, false);
        w->dockController()->slotDeletePanoramaElement(node, QStringLiteral("Delete"), hotspot);
    });
    // Passing an existing node replaces its photo, so undo has to restore the name of the earlier
    // one.
    QTest::newRow("replace-input") << 2 << Edit([](DlgPanoMainWindow *w, const QString &folder) {
        w->dockController()->nodeImport().slotAddNode(w->project()->nodeAt(0), folder + "/pics/room3.jpg", QString(),
                                                      false, true);
    });
    // With a null node the photo becomes a new node instead of replacing an input.
    QTest::newRow("second-node-of-a-panorama") << 1 << Edit([](DlgPanoMainWindow *w, const QString &folder) {
        w->dockController()->nodeImport().slotAddNode(FhPanoramaNodeSPtr(), folder + "/pics/room3.jpg");
    });
    QTest::newRow("convert-to-tour") << 1 << Edit([](DlgPanoMainWindow *w, const QString &) {
        w->dockController()->nodeListEdits().slotConvertToTour(true);
    });
    // A failing QVERIFY in here returns from the lambda only; the failure is recorded all the
    // same.
    QTest::newRow("remove-floor-plan") << 2 << Edit([](DlgPanoMainWindow *w, const QString &folder) {
        w->dockController()->mapEdits().slotAddFloorplan(folder + "/pics/sign.png", QStringLiteral("fp1"));
        QVERIFY(w->project()->floorplanById(QStringLiteral("fp1")));
        w->dockController()->mapEdits().slotRemoveFloorplan(QStringLiteral("fp1"));
    });
    // The merged project names its photo merged.jpg, seen from its own folder. In a project saved
    // in a, the same file is ../other/merged.jpg.
    QTest::newRow("merge-project") << 2 << Edit([](DlgPanoMainWindow *w, const QString &folder) {
        w->dockController()->projectMerge().addProject(FhProgressSPtr(), folder + "/other/other.hlvr");
    });
    // The new output is taken as the last of the list. Its folder is created because the check for
    // missing files wants it to exist once undo has brought the output back.
    QTest::newRow("remove-output") << 1 << Edit([](DlgPanoMainWindow *w, const QString &) {
        outputDock(w)->webAction()->trigger();
        const QString made = w->project()->absoluteFilename(outputs(w).constLast()->filename(), true);
        QVERIFY(QDir().mkpath(QFileInfo(made).absolutePath()));
        w->dockController()->elementEdits().slotDeleteOutput(outputs(w).constLast(), QStringLiteral("Delete Output"));
    });
    QTest::newRow("modify-output") << 1 << Edit([](DlgPanoMainWindow *w, const QString &) {
        outputDock(w)->webAction()->trigger();
        HlvConfigPanoramaOutputItem *item = outputs(w).constLast();
        QVERIFY(QDir().mkpath(QFileInfo(w->project()->absoluteFilename(item->filename(), true)).absolutePath()));
        // The deep clone gives the copy an element of its own, so the new file name does not reach
        // the item before the command is made.
        auto *copy = new HlvConfigPanoramaOutputHtmlCss(item->element().cloneNode(true));
        copy->setFilename(QStringLiteral("output-b/pano.xml"));
        w->dockController()->elementEdits().slotModifyOutput(item, copy, OutputFilename,
                                                             QStringLiteral("Modify Web Output"));
    });
    QTest::newRow("modify-media") << 1 << Edit([](DlgPanoMainWindow *w, const QString &folder) {
        const FhPanoramaNodeSPtr node = w->project()->nodeAt(0);
        auto *media = new FhPanoramaElementPinnedMedia;
        media->setMediaKind(SoundItemImage);
        media->setFilename(w->project()->relativeFilename(folder + "/pics/sign.png"), w->project().data());
        w->dockController()->slotCreatePanoramaElement(node, QStringLiteral("Add"), media, false);
        // The earlier state has to be copied before the medium is changed in place, as the command
        // is given both. The copy remains the test's own and is deleted after the call.
        auto *old = new FhPanoramaElementPinnedMedia(*media);
        media->setFilename(w->project()->relativeFilename(folder + "/pics/sign2.png"), w->project().data());
        w->dockController()->slotModifyPanoramaElement(node, QStringLiteral("Modify"), old, media, MediaFile);
        delete old;
    });
    QTest::newRow("modify-project-sound") << 1 << Edit([](DlgPanoMainWindow *w, const QString &folder) {
        // Two rounds are needed: the second command replaces sound.mp3 with sound2.mp3, so its
        // undo has an earlier name to restore. After a single round, undo would have no earlier
        // file to bring back.
        for (const char *name : {"sound.mp3", "sound2.mp3"}) {
            auto *sound = new FhPanoramaElementPinnedMedia;
            sound->setMediaKind(SoundItemAudio);
            sound->setFilename(w->project()->relativeFilename(folder + "/pics/" + name), w->project().data());
            w->dockController()->propertyEdits().slotModifyProjectBgSound(sound, QStringLiteral("Sound"), MediaFile);
        }
    });
}

void TestWindowSaveAsUndo::undoAndRedoAcrossSaveAs()
{
    QFETCH(int, photos);
    QFETCH(Edit, edit);
    const QString folder = m_files.path();
    for (const char *name : {"room1.jpg", "room2.jpg", "room3.jpg", "sign.png", "sign2.png"})
        QVERIFY(writeImage(folder + "/pics/" + name, Qt::darkGreen));
    // Only the existence of the sound files is checked, so a few bytes are enough.
    for (const char *name : {"sound.mp3", "sound2.mp3"}) {
        QFile sound(folder + "/pics/" + name);
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.write("ID3");
    }
    // The folders the outputs write into, beside the first project.
    for (const char *name : {"a/output", "a/output-b"})
        QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + name));
    // A project elsewhere for the merge, naming its photo from its own folder.
    {
        QDir().mkpath(folder + "/other");
        QVERIFY(writeImage(folder + "/other/merged.jpg", Qt::yellow));
        QFile other(folder + "/other/other.hlvr");
        QVERIFY(other.open(QIODevice::WriteOnly));
        // A minimal tour with one panorama and its master node, written by hand so that its photo
        // has a plain relative name.
        other.write("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour><panorama><id>m1</id><input>"
                    "<type>equirectangular</type><filename>merged.jpg</filename></input></panorama></tour>"
                    "<panorama><id>master</id></panorama></halvoraconfig>");
    }
    // One window builds and saves the project, a second one opens it. The undo stack under test
    // therefore belongs to a window that has not seen the drop.
    DlgPanoMainWindow *maker = m_windows.make();
    QStringList dropped{folder + "/pics/room1.jpg"};
    if (photos > 1)
        dropped << folder + "/pics/room2.jpg";
    maker->loadDroppedFile(dropped);
    // The folder of the first Save As target has to exist before the loop saves into it.
    QDir().mkpath(folder + "/a/sub");
    const QString start = folder + "/a/project.hlvr";
    saveAnswers() << start;
    QCOMPARE(maker->saveAsFile(), 0);
    DlgPanoMainWindow *w = m_windows.make();
    QCOMPARE(w->openProjectFile(start), 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QUndoStack *stack = w->dockController()->undoStack();

    edit(w, folder);
    QVERIFY(stack->count() > 0);
    // The names must be right before any Save As, so that a later failure can be put down to the
    // move or to undo and redo.
    QCOMPARE(missingFiles(*w->project()), QStringList());
    const int nodesDone = w->project()->nodeCount();

    // Down into a subfolder, then up above the first folder.
    for (const QString &target : {folder + "/a/sub/project.hlvr", folder + "/project.hlvr"}) {
        // Seen from a, a photo is ../pics/room1.jpg; from a/sub it is ../../pics/room1.jpg, and
        // from the top folder pics/room1.jpg. A name kept from the previous folder would point to
        // a file that does not exist.
        const QString step = QFileInfo(target).absolutePath();
        saveAnswers() << target;
        QCOMPARE(w->saveAsFile(), 0);
        // Names are resolved from this file, so the checks below mean something only if the
        // project has really moved.
        QCOMPARE(w->project()->fileName(), target);
        // The command was made before the move and holds its names outside the document, where
        // rewriting the document alone would not reach them.
        stack->undo();
        QVERIFY2(missingFiles(*w->project()).isEmpty(),
                 qPrintable(step + " undo: " + missingFiles(*w->project()).join(", ")));
        // Saved and read back, because names can be right in memory and still be written wrongly.
        QVERIFY(w->saveFile());
        QVERIFY2(missingInSaved(target).isEmpty(), qPrintable(step + " undo saved: " + missingInSaved(target).join(", ")));
        // Puts the stack back where the edit left it, so the second round undoes the same command
        // after two moves.
        stack->redo();
        // The files alone would not show a redo that did nothing, for instance a removed node that
        // is still there.
        QCOMPARE(w->project()->nodeCount(), nodesDone);
        QVERIFY2(missingFiles(*w->project()).isEmpty(),
                 qPrintable(step + " redo: " + missingFiles(*w->project()).join(", ")));
        QVERIFY(w->saveFile());
        QVERIFY2(missingInSaved(target).isEmpty(), qPrintable(step + " redo saved: " + missingInSaved(target).join(", ")));
    }
}

void TestWindowSaveAsUndo::pasteAcrossSaveAs()
{
    const QString folder = m_files.path();
    QVERIFY(writeImage(folder + "/pics/room1.jpg", Qt::darkGreen));
    QVERIFY(writeImage(folder + "/pics/room2.jpg", Qt::darkGreen));
    QVERIFY(writeImage(folder + "/pics/sign.png", Qt::darkGreen));
    QDir().mkpath(folder + "/a/sub");
    DlgPanoMainWindow *w = m_windows.make();
    w->loadDroppedFile({folder + "/pics/room1.jpg", folder + "/pics/room2.jpg"});
    saveAnswers() << folder + "/a/project.hlvr";
    QCOMPARE(w->saveAsFile(), 0);
    // The hotspot sits on the second node and is pasted into the first, so the pasted elements can
    // be counted apart from it.
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setLinkType(HotspotLinkUrl);
    hotspot->setCustomImage(w->project()->relativeFilename(folder + "/pics/sign.png"), w->project().data());
    w->dockController()->slotCreatePanoramaElement(w->project()->nodeAt(1), QStringLiteral("Add"), hotspot, false);
    // Copied once, while the project is in a; both pastes below use this same copy.
    w->dockController()->slotCopyElements({hotspot}, w->project()->nodeAt(1));
    // What was copied stays as it was in the project.
    QCOMPARE(hotspot->customImage(), QStringLiteral("../pics/sign.png"));
    // Pasted unchanged into a/sub, ../pics/sign.png would mean a/pics/sign.png, which does not
    // exist; the name has to become ../../pics/sign.png there and pics/sign.png in the top folder.
    for (const QString &target : {folder + "/a/sub/project.hlvr", folder + "/project.hlvr"}) {
        saveAnswers() << target;
        QCOMPARE(w->saveAsFile(), 0);
        const qsizetype before = w->project()->nodeAt(0)->elements().size();
        w->dockController()->slotPasteElements({w->project()->nodeAt(0)});
        // Without this count, a paste that added nothing would pass, since then no file would be
        // missing either.
        QCOMPARE(w->project()->nodeAt(0)->elements().size(), before + 1);
        QVERIFY2(missingFiles(*w->project()).isEmpty(), qPrintable(target + ": " + missingFiles(*w->project()).join(", ")));
        QVERIFY(w->saveFile());
        QVERIFY2(missingInSaved(target).isEmpty(), qPrintable(target + " saved: " + missingInSaved(target).join(", ")));
    }
}

int main(int argc, char **argv)
{
    return runInWindowMode<TestWindowSaveAsUndo>("tst_windowsaveasundo", argc, argv);
}

#include "tst_windowsaveasundo.moc"
