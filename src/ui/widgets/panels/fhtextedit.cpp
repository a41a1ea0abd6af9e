/*
 * Keeps a copy of the plain text from the moment focus arrives and compares on leaving, so typing
 * a letter and deleting it again emits nothing.
 */
#include "fhtextedit.h"

#include "fhvalueeditors.h"
#include "fhenumtables.h"
#include "fhsettings.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

void FhTextEdit::focusInEvent(QFocusEvent *event)
{
    textOnFocus = toPlainText();
    QTextEdit::focusInEvent(event);
}

void FhTextEdit::focusOutEvent(QFocusEvent *event)
{
    if (toPlainText() != textOnFocus)
        emit editingFinished();
    QTextEdit::focusOutEvent(event);
}
