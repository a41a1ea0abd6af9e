/*
 * Reports the end of an edit and hides once the focus has left the box, its line edit and its
 * popup list. With a free-text item present, choosing item 0 makes the box editable and any other
 * item makes it a plain list again.
 */
#include "edittablecombobox.h"

#include "fhedittableeditors.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

EditTableComboBox::EditTableComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &EditTableComboBox::slotCurrentIndexChanged);
}

void EditTableComboBox::insertFreeTextItem(const QString &text)
{
    // Set before the insertion, because inserting into an empty box selects item 0 and runs
    // slotCurrentIndexChanged at once.
    m_freeText = true;
    insertItem(0, text);
}

void EditTableComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    QWidget *focus = QApplication::focusWidget();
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
        // Unique, since item 0 can be chosen again while the same line edit still exists.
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
