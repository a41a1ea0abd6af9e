/*
 * Closes a detached pane's window from the keyboard by watching key presses ahead of the base
 * dialog's own handling.
 */
#include "floatingdialog.h"

#include <QKeyEvent>

FloatingDialog::FloatingDialog(QWidget *parent, int kind)
    : FhDialog(parent)
    , kind(kind)
{
}

bool FloatingDialog::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) {
            // Fixed keys, equal to the default bindings of the detach commands.
            if ((kind == 0 && key->key() == Qt::Key_T) || (kind == 1 && key->key() == Qt::Key_P))
                accept();
        }
    }
    // The base class still gets the key press after accept(), so ordinary dialog handling goes on.
    return FhDialog::event(event);
}
