/*
 * Enables a disabled box when it is clicked, before the base class handles the event.
 */
#include "fhdoublespinbox.h"

#include "fhenableonclick.h"
#include "fhvalueeditors.h"
#include "fhenumtables.h"
#include "fhsettings.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

// Hooked into event() because QWidget drops mouse events of a disabled widget before they reach
// the mouse handlers.
bool FhDoubleSpinBox::event(QEvent *event)
{
    enableOnClick(this, event);
    return QDoubleSpinBox::event(event);
}
