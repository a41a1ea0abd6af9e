/*
 * Keeps a key code and its displayed name in step: key presses and callers both go through
 * setKeyCode, where -1 means no key and empty text.
 */
#include "keycodelineedit.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

KeycodeLineEdit::KeycodeLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_selectTimer(new QTimer(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    m_selectTimer->setSingleShot(true);
    m_selectTimer->setInterval(200);
    connect(m_selectTimer, &QTimer::timeout, this, &QLineEdit::selectAll);
}

void KeycodeLineEdit::setKeyCode(int code, bool emitSignal)
{
    // Returns before storing, so Meta leaves the earlier code and text in place and sends no
    // signal.
    if (code == Qt::Key_Meta)
        return;
    m_keyCode = code;
    switch (code) {
    case -1:
        setText(QString());
        break;
    case Qt::Key_Shift:
        setText(QStringLiteral("Shift"));
        break;
    case Qt::Key_Control:
        setText(QStringLiteral("Ctrl"));
        break;
    case Qt::Key_Alt:
        setText(QStringLiteral("Alt"));
        break;
    case Qt::Key_AltGr:
        setText(QStringLiteral("AltGr"));
        break;
    default:
        setText(QKeySequence(code).toString(QKeySequence::NativeText));
        break;
    }
    if (emitSignal)
        emit keyCodeEdited();
}

void KeycodeLineEdit::keyPressEvent(QKeyEvent *event)
{
    // key() carries no modifiers: pressing Ctrl and then A records Ctrl first, then A alone.
    setKeyCode(event->key(), true);
    event->accept();
}

void KeycodeLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A mouse press is handled after the focus event and would clear a selection made here at
    // once, hence the delay.
    m_selectTimer->start();
}
