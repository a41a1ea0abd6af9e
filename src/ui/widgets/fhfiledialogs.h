#pragma once
// File and folder dialogs of the shared widgets. The application services
// may answer them (tests, other front ends); otherwise the platform dialog
// is shown here.

#include "fhapplicationservices.h"

#include <QFileDialog>

// The chosen name as the dialog gives it; empty when cancelled.
QString askFileName(const FhFileDialogRequest &request);
// Several files to open: the services answer one name a line; empty when
// cancelled.
QStringList askFileNames(const FhFileDialogRequest &request);
// Whether file dialogs use the platform's own dialog ("general/nativedialogs", default true).
bool nativeFileDialogs();
// The options a file dialog opens with under that setting.
QFileDialog::Options fileDialogOptions();
