/*
 * Ends the edit when the focus leaves: the base class first takes over the typed text, then
 * editingFinished is emitted and the editor hides; each show is announced by signalShowing.
 */
#include "edittabledoublespinbox.h"

#include "fhedittableeditors.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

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
