#include "fhenterspinbox.h"

#include <QKeyEvent>

FhEnterSpinBox::FhEnterSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

void FhEnterSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Take the typed text in first, so the confirmation carries it.
        interpretText();
        emit valueConfirmed();
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}
