/*
 * Reports the end of the edit on focus loss, after the base class has taken over the typed text,
 * then hides.
 */
#include "edittablespinbox.h"

#include "fhedittableeditors.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

EditTableSpinBox::EditTableSpinBox(QWidget *parent) : QSpinBox(parent) {}

void EditTableSpinBox::focusOutEvent(QFocusEvent *event)
{
    QSpinBox::focusOutEvent(event);
    emit editingFinished();
    hide();
}
