#include "shortcutsinglekeyedit.h"

#include "fhasker.h"

#include <QKeyEvent>

ShortcutSingleKeyEdit::ShortcutSingleKeyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(1);
}

void ShortcutSingleKeyEdit::keyPressEvent(QKeyEvent *event)
{
    // A modifier key on its own is the start of a combination, not one.
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ends the edit; recording it would bind a key without a character,
        // and passing it on would close the preferences dialog with OK.
        QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Escape:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (event->modifiers() == Qt::NoModifier) {
        m_keyPressed = true;
        m_key = event->key();
        QLineEdit::keyPressEvent(event);
        return;
    }
    FhAsker::warning(tr("Warning"), tr("Only single keys without modifiers are allowed for this shortcut."));
}
