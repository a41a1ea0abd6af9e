/*
 * Swaps between two pixmaps, scaled once at construction, on each mouse release; the state and
 * picture change before toggled is emitted, so a slot that calls isSwitchedOn reads the new state.
 */
#include "fhswitchwidget.h"

#include "fhiconlabels.h"
#include "fhapplicationservices.h"
#include "fhiconpixmap.h"
#include "fhwidgetresources.h"
#include <QToolTip>

FhSwitchWidget::FhSwitchWidget(QWidget *parent) : QLabel(parent)
{
    initWidgetResources();
    m_on = QPixmap(QStringLiteral(":/images/switch_on.png"))
               .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_off = QPixmap(QStringLiteral(":/images/switch_off.png"))
                .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Matches the initial false of switchedOn.
    setPixmap(m_off);
}

void FhSwitchWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    switchedOn = !switchedOn;
    setPixmap(switchedOn ? m_on : m_off);
    emit toggled(switchedOn);
}
