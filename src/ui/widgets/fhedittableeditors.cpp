/*
 * Ends a cell edit when the focus leaves the editor: the Qt base class handles the event first,
 * then the editor reports the end and hides. The combo box holds back while the focus stays within
 * its own parts, the line edit after a right click or Return. Gaining the focus again resets the
 * line edit for the next edit.
 */
#include "fhedittableeditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// --------------------------------------------------------- EditTableComboBox

EditTableComboBox::EditTableComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &EditTableComboBox::slotCurrentIndexChanged);
}

void EditTableComboBox::insertFreeTextItem(const QString &text)
{
    // The flag goes first: inserting into an empty box makes item 0 current, which runs
    // slotCurrentIndexChanged before insertItem returns.
    m_freeText = true;
    insertItem(0, text);
}

void EditTableComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    QWidget *focus = QApplication::focusWidget();
    // Focus moving to the popup list or the line edit still belongs to the same edit, so the box
    // must stay.
    const bool inside = focus && (focus == this || focus == view() || (lineEdit() && focus == lineEdit())
                                  || view()->isAncestorOf(focus));
    if (!inside && !view()->isVisible()) {
        emit editingFinished();
        hide();
    }
}

void EditTableComboBox::slotCurrentIndexChanged(int index)
{
    if (!m_freeText)
        return;
    if (index == 0) {
        setEditable(true);
        setEditText(QString());
        // setEditable(false) deletes the line edit, so each switch back needs a new connection;
        // while the box stays editable, UniqueConnection prevents a second one.
        connect(lineEdit(), &QLineEdit::editingFinished, this, &EditTableComboBox::slotEmitTextEditingFinished,
                Qt::UniqueConnection);
    } else {
        setEditable(false);
    }
}

void EditTableComboBox::slotEmitTextEditingFinished()
{
    emit textEditingFinished();
}

// --------------------------------------------------------- EditTableLineEdit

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
        // Set before the signal, because a slot or hide() can move the focus and run
        // focusOutEvent, which then keeps quiet.
        m_return = true;
        emit editingFinished();
        hide();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditTableLineEdit::focusInEvent(QFocusEvent *event)
{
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

// ---------------------------------------------------------- EditTableSpinBox

EditTableSpinBox::EditTableSpinBox(QWidget *parent) : QSpinBox(parent) {}

void EditTableSpinBox::focusOutEvent(QFocusEvent *event)
{
    // The base handler first turns typed text into the value, so a slot reading value() gets the
    // final number.
    QSpinBox::focusOutEvent(event);
    emit editingFinished();
    hide();
}

// ---------------------------------------------------- EditTableDoubleSpinBox

EditTableDoubleSpinBox::EditTableDoubleSpinBox(QWidget *parent) : QDoubleSpinBox(parent) {}

void EditTableDoubleSpinBox::focusOutEvent(QFocusEvent *event)
{
    QDoubleSpinBox::focusOutEvent(event);
    emit editingFinished();
    hide();
}

void EditTableDoubleSpinBox::showEvent(QShowEvent *event)
{
    QDoubleSpinBox::showEvent(event);
    emit signalShowing();
}
