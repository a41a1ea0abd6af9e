#include "fhcontrollerdialogs.h"

#include "fhfiledialogs.h"

#include <QApplication>
#include <QProgressDialog>

namespace FhControllerDialogs {

namespace {
bool ownsFileDialog = false;
bool ownsExtractionWait = false;
} // namespace

QString askSaveFileName(const FhProjectFileDialog::Request &request)
{
    // The shared widgets' dialog road: the application services may answer it.
    FhFileDialogRequest file = request;
    if (!file.parent)
        file.parent = QApplication::activeWindow();
    return askFileName(file);
}

void showExtractionWait(const FhFrameExtractionWait::Request &request, FhFrameExtractionWait &wait)
{
    if (wait.isFinished())
        return;
    // No range: FFmpeg tells nothing of its progress on one frame.
    // The controller knows no window: the dialog stands over the active one.
    QProgressDialog dialog(request.label, request.cancelText, 0, 0, QApplication::activeWindow());
    dialog.setWindowTitle(request.windowTitle);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    QObject::connect(&wait, &FhFrameExtractionWait::closed, &dialog, &QDialog::done);
    QObject::connect(&dialog, &QProgressDialog::canceled, &wait, &FhFrameExtractionWait::reject);
    dialog.exec();
    // Closed by the window manager: the wait ends as cancelled.
    if (!wait.isFinished())
        wait.reject();
}

void installIfUnset()
{
    if (!FhProjectFileDialog::hasHandler()) {
        FhProjectFileDialog::setHandler(&askSaveFileName);
        ownsFileDialog = true;
    }
    if (!FhFrameExtractionWait::hasHandler()) {
        FhFrameExtractionWait::setHandler(&showExtractionWait);
        ownsExtractionWait = true;
    }
}

void uninstallOwned()
{
    if (ownsFileDialog)
        FhProjectFileDialog::setHandler({});
    if (ownsExtractionWait)
        FhFrameExtractionWait::setHandler({});
    ownsFileDialog = ownsExtractionWait = false;
}

} // namespace FhControllerDialogs
