/*
 * Event filter that lets a spin or combo box take the wheel only while it has focus; other objects
 * and other events get the default treatment.
 */
#include "fhdisablewheeloncontrols.h"

#include "fhapplication.h"
#include "fhbuildinfo.h"
#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhrunfailure.h"
#include "fhsettings.h"
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWheelEvent>
#include <QDebug>
#include <QTimer>

bool FhDisableWheelOnControls::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *control = nullptr;
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(watched))
        control = spin;
    else if (auto *combo = qobject_cast<QComboBox *>(watched))
        control = combo;
    if (!control)
        return QObject::eventFilter(watched, event);
    // Strong focus leaves out focus by wheel, so scrolling over a control cannot give it focus.
    if (control->focusPolicy() != Qt::StrongFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    if (control->hasFocus())
        return false;
    // Returning true keeps the event from the control, and ignoring it lets Qt pass it on to the
    // parent.
    event->ignore();
    return true;
}
