/*
 * Passes mouse presses and double clicks on to the base class, then reports them as signals.
 */
#include "fhclicklabel.h"

#include "fhiconlabels.h"
#include "fhapplicationservices.h"
#include "fhiconpixmap.h"
#include "fhwidgetresources.h"
#include <QToolTip>

void FhClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit mousePress();
}

void FhClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base version calls mousePressEvent(), so a double click emits mousePress a second time
    // just before mouseDoubleClick.
    QWidget::mouseDoubleClickEvent(event);
    emit mouseDoubleClick();
}
