/*
 * Lets a click enable this integer box, then hands the event to the base class.
 */
#include "fhenablespinbox.h"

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

bool FhEnableSpinBox::event(QEvent *event)
{
    // Must come first: the base event() discards mouse events while the box is disabled.
    enableOnClick(this, event);
    return QSpinBox::event(event);
}
