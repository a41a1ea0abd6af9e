#pragma once
// The asker's answer in a program with windows: every request becomes a modal
// message box without parent (application-level boxes belong to no window),
// and the button the user clicks is the answer; a text request becomes an
// input dialog.

#include "fhasker.h"

class QMessageBox;

namespace FhMessageBoxAsker {
// The box a request is shown in; the caller owns it.
QMessageBox *createBox(const FhAsker::Request &request);
FhAsker::Button ask(const FhAsker::Request &request);
// A line of text in an input dialog over the active window.
bool askText(const FhAsker::TextRequest &request, QString &answer);
// Installs ask() and askText() as the asker's handlers unless a handler is
// installed already; true when it installed them.
bool installIfUnset();
// Removes what installIfUnset() installed.
void uninstall();
} // namespace FhMessageBoxAsker
