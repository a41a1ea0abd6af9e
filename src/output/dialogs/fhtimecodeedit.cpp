/*
 * Reports a finished entry through inputAccepted, emitted after QLineEdit has handled the event;
 * the text itself is not checked.
 */
#include "fhtimecodeedit.h"

#include <QKeyEvent>

FhTimecodeEdit::FhTimecodeEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

FhTimecodeEdit::~FhTimecodeEdit() = default;

void FhTimecodeEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    // The keypad's Enter does not count: it carries the keypad modifier.
    if (event->key() == Qt::Key_Return && !(event->modifiers() & Qt::KeypadModifier))
        emit inputAccepted();
}

void FhTimecodeEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    focusEntered = true;
}

void FhTimecodeEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (focusEntered) {
        // Cleared before the signal, so that another focus-out event arriving while a slot runs
        // does not announce the entry twice.
        focusEntered = false;
        emit inputAccepted();
    }
}
