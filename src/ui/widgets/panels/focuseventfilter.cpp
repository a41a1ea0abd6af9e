/*
 * Emits signalFocusIn before the watched object itself handles a mouse button press; the base
 * filter then returns false, which lets the event go on.
 */
#include "focuseventfilter.h"

#include "fhvalueeditors.h"
#include "fhenumtables.h"
#include "fhsettings.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

bool FocusEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        emit signalFocusIn();
    return QObject::eventFilter(watched, event);
}
