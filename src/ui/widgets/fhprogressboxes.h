#pragma once
// What the progress windows share: the elided label text, the warning box
// of a single error and the summary box of collected errors.

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// Shows the text elided at the right to the label's width; the tool tip holds
// the full text only when something was cut.
void setElidedLabelText(QLabel *label, const QString &text);
// Modal warning box with the text and an OK button, waited for.
void showProgressWarning(QWidget *parent, const QString &text);
// The "%1 errors occurred." box with the errors as details; false and nothing
// shown when the list is empty.
bool showProgressErrors(QWidget *parent, const QStringList &errors);
