// The controller's two window seams with the application's real dialogs:
// Save As shows the save dialog and writes the chosen file; frame extraction
// shows the modal wait, whose Cancel ends it and which closes when FFmpeg is
// done. Before these were installed, both were answered as cancelled.

#include "fhcontrollerdialogs.h"
#include "fhsettingkeys.h"
#include "fhlibrarysettings.h"
#include "fhpanoprojectcontroller.h"
#include "uitestsupport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Drives the controller's save and frame extraction through blocking modal calls and answers each
// dialog from inside its own modal loop. A callback is armed first, then the call blocks, the
// callback inspects and closes the dialog, and the checks follow once the call has returned. The
// handlers are static state shared by all tests, so each test starts with the application's
// dialogs installed and cleanup takes them out again.
class TestControllerDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Both seams are emptied first because installIfUnset leaves a handler that is already set
        // in charge.
        FhProjectFileDialog::setHandler({});
        FhFrameExtractionWait::setHandler({});
        FhControllerDialogs::installIfUnset();
        // The platform's own dialog is out of a test's reach.
        QSettings().setValue(FhSettingKeys::general::nativedialogs.name, false);
        FhLibrarySettings::apply();
    }
    void cleanup() { FhControllerDialogs::uninstallOwned(); }

    void saveAsWritesTheFileChosenInTheDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled-writes-nothing") << false;
    }
    void saveAsWritesTheFileChosenInTheDialog()
    {
        QFETCH(bool, accept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tour.hlvr"));
        FhPanoProjectController controller;
        QString title;
        // Has to be armed before saveAs(), which does not return until the dialog is closed.
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            // A failed check returns from the lambda alone; the title then stays empty, so the
            // comparison after the modal call fails as well.
            QVERIFY(dialog);
            title = dialog->windowTitle();
            FhTest::saveScreenshot(dialog, QStringLiteral("controllerdialogs-save-project-as"));
            if (!accept) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // The call stays virtual, so QFileDialog's own accept still runs and takes the
            // selected file.
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides it
        });
        const bool saved = controller.saveAs();
        QVERIFY(watch.fired());
        QCOMPARE(title, QStringLiteral("Save Halvora project file"));
        QCOMPARE(saved, accept);
        // The directory is fresh, so a file at this path can come from this save alone.
        QCOMPARE(QFileInfo::exists(path), accept);
        if (accept)
            QCOMPARE(QFileInfo(controller.project()->fileName()).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
        QVERIFY(FhProjectFileDialog::recorded().isEmpty());
    }

    // The order is the test: the dialogs from init go out, a foreign handler goes in, then install
    // and uninstall both have to pass it by. The answer "/x.hlvr" shows that neither replaced nor
    // removed it.
    void aHandlerSetEarlierStaysInCharge()
    {
        FhControllerDialogs::uninstallOwned();
        FhProjectFileDialog::setHandler([](const FhProjectFileDialog::Request &) { return QStringLiteral("/x.hlvr"); });
        FhControllerDialogs::installIfUnset();
        FhControllerDialogs::uninstallOwned();
        QCOMPARE(FhProjectFileDialog::getSaveFileName({}), QStringLiteral("/x.hlvr"));
        // Cleared by hand, since the uninstall in cleanup leaves a foreign handler where it is.
        FhProjectFileDialog::setHandler({});
    }

    void extractionWaitShowsTheDialogUntilItEnds_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("frame-extracted") << false;
        QTest::newRow("cancel-button") << true;
    }
    void extractionWaitShowsTheDialogUntilItEnds()
    {
        QFETCH(bool, cancel);
        FhFrameExtractionWait::Request request;
        request.windowTitle = QStringLiteral("Extract frame from video");
        request.label = QStringLiteral("Extracting frame...");
        request.cancelText = QStringLiteral("Cancel");
        FhFrameExtractionWait wait(request);
        QString title;
        QString label;
        auto watch = FhTest::onNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QProgressDialog *>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            label = dialog->labelText();
            FhTest::saveScreenshot(dialog, QStringLiteral("controllerdialogs-extract-frame-wait"));
            if (cancel)
                QVERIFY(FhTest::clickButton(dialog, QStringLiteral("Cancel")));
            else
                wait.accept(); // FFmpeg wrote the frame
        });
        // Blocks until the callback above ends the wait, by the button or by accept(); true stands
        // for the extracted frame, false for Cancel.
        const bool accepted = wait.exec();
        QVERIFY(watch.fired());
        QCOMPARE(title, request.windowTitle);
        QCOMPARE(label, request.label);
        QCOMPARE(accepted, !cancel);
        QVERIFY(wait.isFinished());
        // Matters most in the accepted row, where nobody clicked the dialog and the wait itself
        // had to close it.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestControllerDialogs)
#include "tst_controllerdialogs.moc"
