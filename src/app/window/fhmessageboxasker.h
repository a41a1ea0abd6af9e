#pragma once
// The asker's answer in a program with windows: every request becomes a modal
// message box without parent (application-level boxes belong to no window),
// and the button the user clicks is the answer.

#include "fhasker.h"

class QMessageBox;

namespace FhMessageBoxAsker {
// The box a request is shown in; the caller owns it.
QMessageBox *createBox(const FhAsker::Request &request);
FhAsker::Button ask(const FhAsker::Request &request);
// Installs ask() as the asker's handler unless one is installed already;
// true when it installed it.
bool installIfUnset();
} // namespace FhMessageBoxAsker
