#include "fhfocusdoublespinbox.h"

void FhFocusDoubleSpinBox::focusOutEvent(QFocusEvent *event)
{
    emit editingFinished();
    QDoubleSpinBox::focusOutEvent(event);
}
