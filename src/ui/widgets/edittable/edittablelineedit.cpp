/*
 * Ends a text edit once, either on Return or on focus loss, using two flags that last from one
 * focus gain to the next.
 */
#include "edittablelineedit.h"

#include "fhedittableeditors.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

EditTableLineEdit::EditTableLineEdit(QWidget *parent) : QLineEdit(parent) {}

void EditTableLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        m_rightButton = true;
    QLineEdit::mousePressEvent(event);
}

void EditTableLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return) {
        // Set before hide, which takes the focus away: focusOutEvent then sees the flag and does
        // not report the end again.
        m_return = true;
        emit editingFinished();
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditTableLineEdit::focusInEvent(QFocusEvent *event)
{
    // Regaining the focus, for instance after the context menu closes, starts afresh.
    m_rightButton = false;
    m_return = false;
    QLineEdit::focusInEvent(event);
}

void EditTableLineEdit::focusOutEvent(QFocusEvent *event)
{
    const bool quiet = m_rightButton || m_return;
    {
        // QLineEdit's own handling would report the end a second time.
        const QSignalBlocker blocker(this);
        QLineEdit::focusOutEvent(event);
    }
    if (quiet)
        return;
    emit editingFinished();
    hide();
}
