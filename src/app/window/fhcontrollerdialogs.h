#pragma once
// The real dialogs behind the controller's two window seams: the save dialog
// for a project file name (FhProjectFileDialog) and the modal "Extract frame
// from video" wait with its Cancel button (FhFrameExtractionWait). The
// application installs them as it does the message box asker; a handler set
// earlier (a test's) stays in charge.

#include "fhframeextractionwait.h"
#include "fhprojectfiledialog.h"

namespace FhControllerDialogs {

QString askSaveFileName(const FhProjectFileDialog::Request &request);
void showExtractionWait(const FhFrameExtractionWait::Request &request, FhFrameExtractionWait &wait);

// Installs each dialog whose seam has no handler yet; uninstallOwned() takes
// back only what this installed.
void installIfUnset();
void uninstallOwned();

} // namespace FhControllerDialogs
