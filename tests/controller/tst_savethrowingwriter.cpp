// Save and Save As through the controller, as the window's menu runs them,
// in and into folders named with letters of any kind: they write there, and
// a writer that throws leaves the previous file, one sentence that names
// the file and the cause, and the project with its undo stack and edits.
#include "controllertestfixture.h"
#include "fhnodelistedits.h"

#include "fhnativepath.h"
#include "fhsavefile.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <filesystem>
#include <stdexcept>

using namespace ControllerFixture;

namespace {

// The handler is global and the destructor clears it whoever set it, so two of these must not
// overlap: destroying one would also remove the other's answer.
struct DialogAnswer
{
    explicit DialogAnswer(const QString &answer)
    {
        FhProjectFileDialog::setHandler([answer](const FhProjectFileDialog::Request &) { return answer; });
    }
    ~DialogAnswer() { FhProjectFileDialog::setHandler({}); }
};

// A file that cannot be opened gives the same empty result as an empty one, so the caller first
// checks that the stored bytes are not empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSaveThrowingWriter : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;

private slots:
    void initTestCase() { initEnvironment(m_settings); }
    void init() { reset(); }
    // Runs after each row, also after a failed one, so a write probe cannot carry over into the
    // next row.
    void cleanup() { fhSetWriteProbe({}); }

    void roads_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("throws");
        QTest::newRow("save") << false << false;
        QTest::newRow("save-as-into-another-such-folder") << true << false;
        QTest::newRow("save-with-a-throwing-writer") << false << true;
        QTest::newRow("save-as-with-a-throwing-writer") << true << true;
    }
    void roads()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, throws);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("Büro Tour 日本/proj 2/tour.hlvr"));
        const QString second = dir.filePath(QStringLiteral("Ablage 🗂 #1 50% & 'x'/Küche 台所.hlvr"));
        QVERIFY(QDir().mkpath(QFileInfo(first).absolutePath()));
        QVERIFY(QDir().mkpath(QFileInfo(second).absolutePath()));
        FhPanoProjectController controller;
        QVERIFY(loadTour(controller, plainNodes(2)));
        {
            // The inner scope ends this answer before the second one is installed further down.
            DialogAnswer answer(first);
            QVERIFY(controller.saveAs());
        }
        const QByteArray stored = readAll(first);
        QVERIFY(!stored.isEmpty());
        // An edit after the first save makes the project unsaved and adds an undo step, so the
        // next save has something new to write.
        controller.nodeListEdits().slotSetStartPano(controller.project()->nodeAt(1));
        const int undoSteps = controller.undoStack()->count();
        QVERIFY(!controller.isSaved());
        const QString target = saveAs ? second : first;

        QString thrownAt;
        if (throws)
            fhSetWriteProbe([&thrownAt](const QString &path) {
                // The path is noted before the throw, which lets the test confirm that the failure
                // hit the intended target.
                thrownAt = path;
                throw std::filesystem::filesystem_error("rename", FhNativePath::path(path),
                                                        std::make_error_code(std::errc::no_space_on_device));
            });
        QSignalSpy errors(&controller, &FhPanoProjectController::signalShowErrorMessage);
        // Installed for plain save as well. Since that must write to the first file, an answer
        // used by mistake would show up as a wrong target.
        DialogAnswer answer(second);
        const bool saved = saveAs ? controller.saveAs() : controller.save();
        // The probe refers to a local variable, so it is removed as soon as the save is over.
        fhSetWriteProbe({});
        QCOMPARE(saved, !throws);
        QCOMPARE(controller.undoStack()->count(), undoSteps);
        if (!throws) {
            QVERIFY(controller.isSaved());
            QCOMPARE(controller.project()->fileName(), target);
            QVERIFY(readAll(target).contains("<halvoraconfig"));
            // Different bytes prove that the edit reached the file, which for a plain save is the
            // same file as before.
            QVERIFY(readAll(target) != stored);
            return;
        }
        QCOMPARE(thrownAt, target);
        QCOMPARE(readAll(first), stored);
        // The second path must not exist after a failure, not even as an empty or partial file.
        QVERIFY(!QFileInfo::exists(second));
        QVERIFY(!controller.isSaved());
        QCOMPARE(controller.project()->fileName(), first);
        // The cause is taken from the same error code as the thrown one, because its wording
        // differs between platforms.
        const QString sentence =
            QStringLiteral("could not write '%1': %2")
                .arg(target, QString::fromStdString(std::make_error_code(std::errc::no_space_on_device).message()));
        // Other messages may be emitted too; one whose first argument equals the sentence is
        // enough.
        bool said = false;
        for (const QList<QVariant> &arguments : std::as_const(errors))
            said = said || arguments.value(0).toString() == sentence;
        QVERIFY2(said, qPrintable(sentence));
    }
};

QTEST_MAIN(TestSaveThrowingWriter)
#include "tst_savethrowingwriter.moc"
