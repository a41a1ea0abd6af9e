// Saving project files through the controller: the recent-files list, the
// file name dialog seam, Save and Save As with the saved state.

#include "controllertestfixture.h"
#include "fhnodelistedits.h"

#include "fhsettingkeys.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"

#include <QSignalSpy>
#include <QTest>

using namespace ControllerFixture;

namespace {
// Reads through a new QSettings object on every call, so a test sees what was stored and not a
// list some controller holds. A missing key gives an empty list, the value expected where nothing
// was recorded.
QStringList recentFiles()
{
    return QSettings().value(FhSettingKeys::general::recentfiles.name).toStringList();
}

// Seeds the stored list before a controller acts on it. QSettings objects for the same location
// share their data within a process, so the value is visible at once, without a sync().
void setRecentFiles(const QStringList &list)
{
    QSettings().setValue(FhSettingKeys::general::recentfiles.name, list);
}

// Counts from 1, so numbered(3) is /p/f1.hlvr, /p/f2.hlvr, /p/f3.hlvr. The first entry stands for
// the most recent file, and the files need not exist.
QStringList numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("/p/f%1.hlvr").arg(i);
    return list;
}

// Answers every file dialog with the name and counts the requests.
struct DialogAnswer
{
    // The handler captures this, so the object must stay alive and in place while a dialog can be
    // asked for. The answer is captured by value and may be a temporary.
    explicit DialogAnswer(const QString &answer)
    {
        FhProjectFileDialog::setHandler([this, answer](const FhProjectFileDialog::Request &request) {
            requests.append(request);
            return answer;
        });
    }
    // Takes the handler away before the captured pointer goes stale. It clears whatever handler is
    // set, even one that a later DialogAnswer installed.
    ~DialogAnswer() { FhProjectFileDialog::setHandler({}); }
    // Holds the requests in the order they were made; its size tells a test whether a save went
    // through the dialog at all.
    QList<FhProjectFileDialog::Request> requests;
};
} // namespace

class TestProjectControllerFiles : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, while init() below runs before each test function and again
    // before each data row.
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }

    void addRecentFile_data();
    void addRecentFile();
    void resourceFileIsNotRecorded();
    void askSaveFileName_data();
    void askSaveFileName();
    void dialogStartsAtInputFolder();
    void dialogStartsAtDocumentsWithoutNodes();
    void saveAsWritesAndMarksSaved();
    void saveAsCancelled();
    void saveAsFailureKeepsNameNotRecent();
    void failedSaveAsElsewhereKeepsTheOldFile();
    void saveWithDroppedContentAsksOnce();

private:
    // A member and not a local of initTestCase(), so the folder exists for the whole run and is
    // removed with the test object.
    QTemporaryDir m_settings;
};

void TestProjectControllerFiles::addRecentFile_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("after");
    const QStringList twenty = numbered(20);
    // The list holds at most 20 names: the new one plus the first 19 old ones, so /p/f20.hlvr
    // falls off the end.
    QStringList newFirst = QStringList{QStringLiteral("/p/new.hlvr")} + twenty.mid(0, 19);
    QTest::newRow("full-list-drops-oldest") << twenty << QStringLiteral("/p/new.hlvr") << newFirst;
    QStringList third = numbered(5);
    // Moving index 2 to 0 turns f1 f2 f3 f4 f5 into f3 f1 f2 f4 f5: a known name moves up and is
    // not added twice.
    third.move(2, 0);
    QTest::newRow("third-moves-to-front") << numbered(5) << QStringLiteral("/p/f3.hlvr") << third;
    QTest::newRow("first-stays") << numbered(3) << QStringLiteral("/p/f1.hlvr") << numbered(3);
    QTest::newRow("empty-name-unchanged") << numbered(3) << QString() << numbered(3);
    // Names are compared by exact case, so F2 does not replace f2 and the list grows from two
    // entries to three.
    QTest::newRow("case-sensitive-duplicate")
        << numbered(2) << QStringLiteral("/p/F2.hlvr")
        << QStringList{QStringLiteral("/p/F2.hlvr"), QStringLiteral("/p/f1.hlvr"), QStringLiteral("/p/f2.hlvr")};
    QTest::newRow("empty-list") << QStringList() << QStringLiteral("/p/a.hlvr")
                                << QStringList{QStringLiteral("/p/a.hlvr")};
}

void TestProjectControllerFiles::addRecentFile()
{
    QFETCH(QStringList, before);
    QFETCH(QString, file);
    QFETCH(QStringList, after);
    setRecentFiles(before);
    FhPanoProjectController controller;
    QSignalSpy changed(&controller, &FhPanoProjectController::signalRecentFilesChanged);
    controller.addRecentFile(file);
    QCOMPARE(recentFiles(), after);
    // One signal is expected on every row, even for "first-stays" and "empty-name-unchanged",
    // where the list stays as it was. Listeners cannot take the signal as proof of a change.
    QCOMPARE(changed.count(), 1);
}

void TestProjectControllerFiles::resourceFileIsNotRecorded()
{
    setRecentFiles(numbered(2));
    FhPanoProjectController controller;
    QSignalSpy changed(&controller, &FhPanoProjectController::signalRecentFilesChanged);
    // The ":/" prefix marks a file inside the Qt resources. Unlike an empty name, it leaves out
    // the signal as well as the entry.
    controller.addRecentFile(QStringLiteral(":/resources/new_project.hlvr"));
    QCOMPARE(recentFiles(), numbered(2));
    QCOMPARE(changed.count(), 0);
}

void TestProjectControllerFiles::askSaveFileName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // Just a name without a suffix is extended. A cancelled dialog has to stay empty, since a bare
    // ".hlvr" would look like a chosen file to the caller.
    QTest::newRow("no-suffix-gets-hlvr") << QStringLiteral("/p/tour") << QStringLiteral("/p/tour.hlvr");
    QTest::newRow("other-suffix-kept") << QStringLiteral("/p/tour.xml") << QStringLiteral("/p/tour.xml");
    QTest::newRow("hlvr-kept") << QStringLiteral("/p/tour.hlvr") << QStringLiteral("/p/tour.hlvr");
    QTest::newRow("cancelled-empty") << QString() << QString();
}

void TestProjectControllerFiles::askSaveFileName()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    FhPanoProjectController controller;
    DialogAnswer answer(typed);
    QCOMPARE(controller.askSaveFileName(QStringLiteral("Save")), result);
    QCOMPARE(answer.requests.size(), 1);
    QCOMPARE(answer.requests.first().caption, QStringLiteral("Save"));
    QCOMPARE(answer.requests.first().filter, QStringLiteral("Halvora project file (*.hlvr)"));
    QVERIFY(answer.requests.first().nativeDialog);
}

void TestProjectControllerFiles::dialogStartsAtInputFolder()
{
    QTemporaryDir folder;
    FhPanoProjectController controller;
    const QString input = folder.filePath(QStringLiteral("hall.jpg"));
    // hall.jpg is never created; its path alone supplies the start folder and the base name of the
    // proposal.
    QVERIFY(loadSingle(controller, QStringLiteral("<input><filename>%1</filename></input>").arg(input)));
    // Changes one field in a copy of the current options and sets the copy back, so the other
    // options keep their values.
    FhControllerOptions options = FhControllerOptions::current();
    options.nativeDialogs = false;
    FhControllerOptions::setCurrent(options);
    // Braces are needed here: with parentheses the line would declare a function instead of
    // creating the object.
    DialogAnswer answer{QString()};
    QCOMPARE(controller.askSaveFileName(QStringLiteral("Save")), QString());
    QCOMPARE(answer.requests.first().startPath,
             QDir(controller.project()->inputFolder(true))
                 .absoluteFilePath(controller.project()->projectBaseName(false) + QStringLiteral(".hlvr")));
    // The comparison above uses the project's own helpers. These two checks pin the result
    // independently: a path inside the temporary folder that ends in hall.hlvr.
    QVERIFY(answer.requests.first().startPath.startsWith(QFileInfo(folder.path()).absoluteFilePath()));
    QVERIFY(answer.requests.first().startPath.endsWith(QStringLiteral("hall.hlvr")));
    QVERIFY(!answer.requests.first().nativeDialog);
}

void TestProjectControllerFiles::dialogStartsAtDocumentsWithoutNodes()
{
    FhPanoProjectController controller;
    // Without a handler the dialog is recorded and counts as cancelled.
    QVERIFY(!controller.saveAs());
    QCOMPARE(FhProjectFileDialog::recorded().size(), 1);
    // With no node to take a folder or base name from, the start path is the bare documents
    // folder, without a proposed file name.
    QCOMPARE(FhProjectFileDialog::recorded().first().startPath,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(FhProjectFileDialog::recorded().first().caption, QStringLiteral("Save Halvora project file"));
}

void TestProjectControllerFiles::saveAsWritesAndMarksSaved()
{
    QTemporaryDir folder;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    controller.setUnsavedChanges(true);
    // Pushes an undo step on top of the flag set above, so the save has to settle both the flag
    // and the position in the undo stack.
    controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(1));
    QVERIFY(!controller.isSaved());
    // Given without a suffix, so the checks below also show that saveAs() writes to the completed
    // name and not to the typed one.
    const QString target = folder.filePath(QStringLiteral("tour"));
    DialogAnswer answer(target);
    QSignalSpy saved(controller.project().data(), &HlvPanoramaProject::panoramaProjectSaved);
    QVERIFY(controller.saveAs());
    QCOMPARE(saved.count(), 1);
    QVERIFY(QFileInfo::exists(target + QStringLiteral(".hlvr")));
    QCOMPARE(controller.project()->fileName(), target + QStringLiteral(".hlvr"));
    QVERIFY(controller.isSaved());
    QCOMPARE(recentFiles(), QStringList{target + QStringLiteral(".hlvr")});
    // Save now writes straight to the file.
    controller.undoStack()->undo();
    // Undoing moves the stack away from the position that was saved, so the project counts as
    // unsaved although an edit was taken back.
    QVERIFY(!controller.isSaved());
    QVERIFY(controller.save());
    QCOMPARE(answer.requests.size(), 1);
    QVERIFY(controller.isSaved());
}

void TestProjectControllerFiles::saveAsCancelled()
{
    setRecentFiles(numbered(2));
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(1));
    DialogAnswer answer{QString()};
    QSignalSpy changed(&controller, &FhPanoProjectController::signalRecentFilesChanged);
    // The project has no file name yet, so save() has to ask. The cancelled dialog makes it return
    // false and leaves name, list and unsaved state alone.
    QVERIFY(!controller.save());
    QCOMPARE(answer.requests.size(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(recentFiles(), numbered(2));
    QVERIFY(controller.project()->fileName().isEmpty());
    QVERIFY(!controller.isSaved());
}

void TestProjectControllerFiles::saveAsFailureKeepsNameNotRecent()
{
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(1));
    const QString target = QStringLiteral("/nonexistent-folder-for-test/sub/tour.hlvr");
    DialogAnswer answer(target);
    QSignalSpy errors(&controller, &FhPanoProjectController::signalShowErrorMessage);
    QVERIFY(!controller.saveAs());
    QVERIFY(errors.count() >= 1);
    // A project that had no file before takes the chosen name even though writing failed.
    // failedSaveAsElsewhereKeepsTheOldFile() covers the other case, where an earlier file exists.
    QCOMPARE(controller.project()->fileName(), target);
    // A file that was never written is not offered among the recent ones.
    QCOMPARE(recentFiles(), QStringList());
    QVERIFY(!controller.isSaved());
}

// A saved project that cannot be written into another folder stays under its
// old file with the names stored relative to it, so Save still writes there.
void TestProjectControllerFiles::failedSaveAsElsewhereKeepsTheOldFile()
{
    QTemporaryDir folder;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, {QStringLiteral("<id>node1</id><input><filename>photos/attic.jpg</filename></input>")}));
    const QString old = folder.filePath(QStringLiteral("tour.hlvr"));
    DialogAnswer first(old);
    QVERIFY(controller.saveAs());
    HlvConfigPanoramaInput *input = controller.project()->nodeAt(0)->config()->input();
    const QString stored = input->filename();
    // Guards the later comparison: had the name been stored as absolute, an unchanged value would
    // say nothing about names relative to the old file.
    QVERIFY(QFileInfo(stored).isRelative());
    const QString target = QStringLiteral("/nonexistent-folder-for-test/sub/tour2.hlvr");
    // Replaces the handler of the first answer, so from here on every dialog returns the target
    // that cannot be written.
    DialogAnswer answer(target);
    QSignalSpy errors(&controller, &FhPanoProjectController::signalShowErrorMessage);
    controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(0));
    QVERIFY(!controller.saveAs());
    QVERIFY(errors.count() >= 1);
    QCOMPARE(controller.project()->fileName(), old);
    QCOMPARE(input->filename(), stored);
    // The file that could not be written is not offered; the old one stays first.
    QCOMPARE(recentFiles(), QStringList{old});
    QVERIFY(!controller.isSaved());
    // Succeeds because save() goes to the old file. A dialog here would return the unwritable
    // target and the save would fail.
    QVERIFY(controller.save());
    QVERIFY(controller.isSaved());
}

void TestProjectControllerFiles::saveWithDroppedContentAsksOnce()
{
    QTemporaryDir folder;
    FhPanoProjectController controller;
    QVERIFY(loadTour(controller, plainNodes(2)));
    const QString first = folder.filePath(QStringLiteral("old.hlvr"));
    controller.project()->setFileName(first);
    // As the reader leaves it after dropping obsolete outputs.
    controller.project()->setUnsavedChanges(true);
    const QString second = folder.filePath(QStringLiteral("new.hlvr"));
    DialogAnswer answer(second);
    QVERIFY(controller.save());
    QCOMPARE(answer.requests.size(), 1);
    QCOMPARE(answer.requests.first().startPath, first);
    QVERIFY(!controller.project()->hasUnsavedChanges());
    QVERIFY(QFileInfo::exists(second));
    // The old file was never created in this test, so its absence shows that save() wrote to the
    // new name alone.
    QVERIFY(!QFileInfo::exists(first));
    // The first save cleared the flag and took over the new name, so this one writes without a
    // second dialog.
    QVERIFY(controller.save());
    QCOMPARE(answer.requests.size(), 1);
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestProjectControllerFiles)
#include "tst_projectcontrollerfiles.moc"
