/*
 * Wakes a disabled spin box by a click: event() sees the release before QWidget::event would drop
 * it for a disabled widget.
 */
#include "fhenabledoublespinbox.h"

#include "fhvalueeditors.h"
#include "fhenumtables.h"
#include "fhsettings.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

namespace {

template <typename Box>
void enableOnClick(Box *box, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && !box->isEnabled()) {
        box->setEnabled(true);
        // A disabled widget cannot take the focus, so enabling comes first.
        box->setFocus(Qt::OtherFocusReason);
        emit box->signalEnable();
    }
}

} // namespace

bool FhEnableDoubleSpinBox::event(QEvent *event)
{
    enableOnClick(this, event);
    return QDoubleSpinBox::event(event);
}
