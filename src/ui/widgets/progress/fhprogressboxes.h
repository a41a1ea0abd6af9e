#pragma once
// What the progress windows share: the elided label text, the warning box
// of a single error and the summary box of collected errors.

#include <QString>
#include <QStringList>

class QLabel;

// Shows the text elided at the right to the label's width; the tool tip holds
// the full text only when something was cut.
void setElidedLabelText(QLabel *label, const QString &text);
// The warning with the text and an OK button, asked through the asker.
void showProgressWarning(const QString &text);
// The summary warning of collected errors, asked through the asker: the
// first error is its headline, the count after it ("1 error occurred.",
// "3 errors occurred."); the errors and then moreDetails (the network
// layer's words of a failed request) fold out as details. False and nothing
// asked when the list is empty.
bool showProgressErrors(const QStringList &errors, const QString &moreDetails = QString());
// "1 error occurred." / "%1 errors occurred."
QString errorCountText(int count);
