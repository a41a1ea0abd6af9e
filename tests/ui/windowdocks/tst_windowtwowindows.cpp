// Two project windows on one saved tour, as a user has them: window B
// deletes a node and saves, window A then edits and saves. A's save asks
// before it overwrites B's saved work, keeps it when nobody answers, and
// overwrites only when told to; A opening the file B holds says so.

#include "fhnodelistedits.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "projectwindowfixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ProjectWindowFixture;

// Both rows run the same story on a tour of their own; what differs is the answer window A gets
// when its save finds that the file has changed on disk.
class TestWindowTwoWindows : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Settings, recorded requests and queued save answers live outside the test object, so one
        // row's leftovers would reach the next.
        QSettings().clear();
        asked().clear();
        saveAnswers().clear();
    }
    void cleanup() { m_windows.clear(); }

    void secondSaveAsksBeforeOverwriting_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("nobody-answers-keeps-the-other-save") << false;
        QTest::newRow("overwrite-when-told") << true;
    }

    void secondSaveAsksBeforeOverwriting()
    {
        QFETCH(bool, overwrite);
        // The row's tag names the folder, so the rows never share a tour file within m_files.
        const QString folder = m_files.path() + QStringLiteral("/%1").arg(QTest::currentDataTag());
        DlgPanoMainWindow *maker = m_windows.openTourWithOutput(folder);
        QVERIFY(maker);
        const QString file = folder + "/tour.hlvr";
        DlgPanoMainWindow *b = m_windows.make();
        asked().clear();
        QCOMPARE(b->openProjectFile(file), 0);
        QVERIFY2(askedTexts().join('\n').contains("is open in another window as well"), qPrintable(askedTexts().join('\n')));
        // A made the tour and still holds both nodes in memory while B removes one and saves.
        DlgPanoMainWindow *a = maker;
        b->dockController()->nodeListEdits().slotRemoveNode(b->project()->nodeAt(1));
        QCOMPARE(b->project()->nodeCount(), 1);
        QVERIFY(b->saveFile());

        a->project()->nodeAt(0)->config()->userdata()->setAuthor(QStringLiteral("Ann"));
        // The author is set directly on the user data, so the unsaved mark is set by hand.
        a->dockController()->setUnsavedChanges(true);
        asked().clear();
        if (overwrite)
            FhAsker::setHandler([](const FhAsker::Request &request) {
                asked() << request;
                return request.title == QLatin1String("Save Project") ? FhAsker::Save : FhAsker::defaultAnswer(request);
            });
        const bool saved = a->saveFile();
        // Restored before the checks, since a failing QCOMPARE leaves the function at once and the
        // row's own handler would stay installed.
        FhAsker::setHandler(&answer);
        QCOMPARE(asked().size(), 1);
        QCOMPARE(asked().first().text, HlvPanoramaProject::changedOnDiskText(file));
        QCOMPARE(saved, overwrite);
        HlvPanoramaProject onDisk;
        QCOMPARE(onDisk.open(file, FhProgressSPtr(), QString()), 0);
        // Two nodes mean A's copy was written, one means B's save survived.
        QCOMPARE(onDisk.nodeCount(), overwrite ? 2 : 1);
        QCOMPARE(storedText(file, "author") == QLatin1String("Ann"), overwrite);
        FhTest::saveScreenshot(a, QStringLiteral("twowindows-%1").arg(QLatin1String(QTest::currentDataTag())));
    }

private:
    QTemporaryDir m_files;
    Windows m_windows;
};

int main(int argc, char **argv)
{
    return runInWindowMode<TestWindowTwoWindows>("tst_windowtwowindows", argc, argv);
}

#include "tst_windowtwowindows.moc"
