// The controller's own frame: macros, the dummy entry, saved and untouched
// states, the connection-update bracket, the error relay and a stack that is
// gone.

#include "controllertestfixture.h"
#include "fhnodelistedits.h"
#include "fhvideoframes.h"

#include "fhserviceoptions.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoCommand>

using namespace ControllerFixture;

namespace {
// Counts its redo and undo calls.
class CountingCommand : public QUndoCommand
{
public:
    // The counters live in the test, so the totals stay readable whatever the stack does with the
    // command it owns. The pointers are dereferenced without a check, so both must be valid
    // whenever the stack runs the command.
    explicit CountingCommand(int *redos, int *undos) : m_redos(redos), m_undos(undos) {}
    // QUndoStack::push() calls redo() itself, so the count is already 1 after a push with no
    // explicit redo.
    void redo() override { ++*m_redos; }
    void undo() override { ++*m_undos; }

private:
    int *m_redos;
    int *m_undos;
};
} // namespace

class TestProjectController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initEnvironment(m_settings); }
    // Qt Test calls init() before each test function and again before each data row, so rows of
    // one test don't inherit the fixture state of the row before.
    void init() { reset(); }

    void construction();
    void nestedMacrosAreOneStep();
    void dummyEntryMarksUnsaved_data();
    void dummyEntryMarksUnsaved();
    void untouchedProject_data();
    void untouchedProject();
    void unsavedFlagOutlivesUndo();
    void connectionBracketRecomputesOnce();
    void errorMessagesAreRelayed();
    void clearAndCleanStack();
    void stackGoneDeletesCommands();

private:
    QTemporaryDir m_settings;
};

void TestProjectController::construction()
{
    FhServiceOptions services;
    services.ffmpegExecutable = QStringLiteral("/opt/ff/ffmpeg");
    // Has to come before the controller is built, because the path is picked up at construction.
    FhServiceOptions::setCurrent(services);
    FhPanoProjectController plain;
    QVERIFY(plain.project());
    QVERIFY(plain.undoStack());
    QCOMPARE(plain.videoFrames().ffmpegPath(), QStringLiteral("/opt/ff/ffmpeg"));
    QVERIFY(plain.isSaved());

    // A later change of the setting reaches only controllers made afterwards.
    services.ffmpegExecutable = QStringLiteral("/usr/bin/ffmpeg");
    FhServiceOptions::setCurrent(services);
    QCOMPARE(plain.videoFrames().ffmpegPath(), QStringLiteral("/opt/ff/ffmpeg"));

    QObject owner;
    // The owner is declared first, so the child is destroyed first and leaves its parent's list.
    // In the other order the owner would delete an object that lives on the stack.
    FhPanoProjectController owned(&owner);
    QCOMPARE(owned.parent(), &owner);
    QCOMPARE(owned.videoFrames().ffmpegPath(), QStringLiteral("/usr/bin/ffmpeg"));
}

void TestProjectController::nestedMacrosAreOneStep()
{
    FhPanoProjectController controller;
    int redos = 0;
    int undos = 0;
    controller.slotBeginUndoMacro(QStringLiteral("A"));
    controller.slotBeginUndoMacro(QStringLiteral("B"));
    controller.undoStack()->push(new CountingCommand(&redos, &undos));
    controller.undoStack()->push(new CountingCommand(&redos, &undos));
    // The first call closes B, the second closes A. QUndoStack refuses to undo and keeps its index
    // until the outermost macro is closed, so the checks need both calls.
    controller.slotEndUndoMacro();
    controller.slotEndUndoMacro();
    QCOMPARE(history(controller), QStringList{QStringLiteral("A")});
    // One redo from each push; closing a macro doesn't run its commands again.
    QCOMPARE(redos, 2);
    controller.undoStack()->undo();
    // A single undo goes through A and B down to both commands, and the index falls from 1 to 0.
    QCOMPARE(undos, 2);
    QCOMPARE(controller.undoStack()->index(), 0);
}

void TestProjectController::dummyEntryMarksUnsaved_data()
{
    QTest::addColumn<bool>("undoAfter");
    QTest::addColumn<bool>("saved");
    QTest::newRow("after-push-unsaved") << false << false;
    QTest::newRow("undone-saved-again") << true << true;
}

void TestProjectController::dummyEntryMarksUnsaved()
{
    QFETCH(bool, undoAfter);
    QFETCH(bool, saved);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    // Puts the clean mark on the current index, so the saved state below depends on the dummy
    // entry alone.
    controller.cleanUndoStack();
    const QString before = controller.project()->projectToString();
    controller.slotAddUndoDummy(QStringLiteral("Import"));
    QCOMPARE(history(controller), QStringList{QStringLiteral("Import")});
    if (undoAfter)
        controller.undoStack()->undo();
    QCOMPARE(controller.isSaved(), saved);
    QCOMPARE(controller.project()->projectToString(), before);
    // In the undone row this replays the dummy, in the other row there is nothing to redo and the
    // call has no effect. Either way the project text must stay the same, as the entry carries no
    // change of its own.
    controller.undoStack()->redo();
    QCOMPARE(controller.project()->projectToString(), before);
}

void TestProjectController::untouchedProject_data()
{
    QTest::addColumn<bool>("pushAndUndo");
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<bool>("withFileName");
    QTest::addColumn<bool>("untouched");
    // The first row sets no switch and each later row sets exactly one, so a failing row names the
    // condition that broke.
    QTest::newRow("fresh") << false << false << false << true;
    QTest::newRow("undone-command-still-counts") << true << false << false << false;
    QTest::newRow("node-with-image") << false << true << false << false;
    QTest::newRow("has-file-name") << false << false << true << false;
}

void TestProjectController::untouchedProject()
{
    QFETCH(bool, pushAndUndo);
    QFETCH(bool, withImage);
    QFETCH(bool, withFileName);
    QFETCH(bool, untouched);
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    if (pushAndUndo) {
        // After the undo the command is still on the stack: count 1, index 0. The clean state
        // alone can't tell this project from a fresh one.
        controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(1));
        controller.undoStack()->undo();
        // Undone to the clean index: saved, yet no longer untouched.
        QVERIFY(controller.isSaved());
    }
    // node2 is the second of two nodes, so one loaded image is enough.
    if (withImage)
        backend().loadedIds.insert(QStringLiteral("node2"));
    // Nothing is written at this path; having a name is what counts.
    if (withFileName)
        controller.project()->setFileName(QDir::temp().filePath(QStringLiteral("tour.hlvr")));
    QCOMPARE(controller.isProjectUntouched(), untouched);
}

void TestProjectController::unsavedFlagOutlivesUndo()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    // This flag is separate from the clean mark of the stack. The undo below brings the stack back
    // to clean, and isSaved() must still say no.
    controller.setUnsavedChanges(true);
    controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(1));
    controller.undoStack()->undo();
    QVERIFY(controller.undoStack()->isClean());
    QVERIFY(!controller.isSaved());
}

void TestProjectController::connectionBracketRecomputesOnce()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(3)));
    const HlvPanoramaProjectSPtr project = controller.project();
    // Attached after the tour is loaded, so signals sent while loading are not counted.
    QSignalSpy connections(project.data(), &HlvPanoramaProject::connectionsChanged);
    controller.slotBeginUndoMacro(QStringLiteral("Link"));
    // The bracket opens after the macro begins and closes before it ends. The step as a whole is
    // then undone and redone, and each of these runs must announce the connections once, not ten
    // times.
    controller.slotIgnoreConnectionUpdates(true);
    for (int i = 0; i < 10; ++i) {
        auto *hotspot = new FhPanoramaElementPointHotspot;
        hotspot->setId(QStringLiteral("Point%1").arg(i));
        hotspot->setLinkType(2);
        hotspot->setUrl(QStringLiteral("{node2}"), nullptr);
        // The hotspot is handed over here; the test keeps no pointer and deletes nothing.
        controller.slotCreatePanoramaElement(project->nodeAt(0), QString(), hotspot, false);
    }
    controller.slotIgnoreConnectionUpdates(false);
    controller.slotEndUndoMacro();
    QCOMPARE(connections.count(), 1);
    QCOMPARE(history(controller), QStringList{QStringLiteral("Link")});
    // Without clearing the spy, the undo would be added to the first count and read 2.
    connections.clear();
    controller.undoStack()->undo();
    QCOMPARE(connections.count(), 1);
    QVERIFY(project->nodeAt(0)->elements().isEmpty());
    connections.clear();
    controller.undoStack()->redo();
    QCOMPARE(connections.count(), 1);
    QCOMPARE(project->nodeAt(0)->elements().size(), 10);
}

void TestProjectController::errorMessagesAreRelayed()
{
    FhPanoProjectController controller;
    QSignalSpy relayed(&controller, &FhPanoProjectController::signalShowErrorMessage);
    // Emitted on the project, so the check covers the link from project to controller, including
    // the order of both arguments.
    emit controller.project()->showErrorMessage(QStringLiteral("File can't be opened!"), true);
    QCOMPARE(relayed.count(), 1);
    QCOMPARE(relayed.at(0).at(0).toString(), QStringLiteral("File can't be opened!"));
    QCOMPARE(relayed.at(0).at(1).toBool(), true);
}

void TestProjectController::clearAndCleanStack()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(1));
    QVERIFY(!controller.isSaved());
    controller.cleanUndoStack();
    QVERIFY(controller.isSaved());
    // Cleaning only moves the clean mark and keeps the history, while slotProjectChanged() below
    // empties it. Both end in a saved state.
    QCOMPARE(controller.undoStack()->count(), 1);
    controller.slotProjectChanged();
    QCOMPARE(controller.undoStack()->count(), 0);
    QVERIFY(controller.isSaved());
}

void TestProjectController::stackGoneDeletesCommands()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    // The controller outlives its stack here. It must notice the deletion and return null from
    // undoStack() rather than a dangling pointer.
    delete controller.undoStack();
    QCOMPARE(controller.undoStack(), nullptr);
    const FhPanoramaNodeSPtr second = controller.project()->nodeAt(1);
    // Nothing runs and nothing is left behind.
    controller.slotBeginUndoMacro(QStringLiteral("A"));
    controller.nodeListEdits().slotSetStartPano(second);
    controller.slotAddUndoDummy(QStringLiteral("B"));
    controller.slotEndUndoMacro();
    controller.clearUndoStack();
    controller.cleanUndoStack();
    QVERIFY(controller.project()->startNode() != second);
    // With no stack there is no clean state to go by, and the project then counts as not saved.
    QVERIFY(!controller.isSaved());
}

QTEST_MAIN(TestProjectController)
#include "tst_projectcontroller.moc"
