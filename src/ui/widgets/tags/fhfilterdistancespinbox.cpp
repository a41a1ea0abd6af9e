/*
 * Edits a distance in the unit of the settings and reports it when the field loses focus.
 */
#include "fhfilterdistancespinbox.h"

#include "fhtagsfilterwidget.h"
#include "fhasker.h"
#include "fhwidgetresources.h"
#include "fhflowlayout.h"
#include "fhpanoramaprojectfilter.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

FhFilterDistanceSpinBox::FhFilterDistanceSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // Shown in place of the number at the minimum, 0, which focusOutEvent() does not report.
    setSpecialValueText(tr("unlimited"));
    setRange(0, 999999);
    setDecimals(3);
    applyUnits();
}

void FhFilterDistanceSpinBox::applyUnits()
{
    // Call again after the unit setting has changed.
    setSuffix(distanceUnitSetting());
}

void FhFilterDistanceSpinBox::focusOutEvent(QFocusEvent *)
{
    // Leaving the field takes the distance; it never sends editingFinished.
    if (value() > minimum())
        emit distanceSelected(value());
}
