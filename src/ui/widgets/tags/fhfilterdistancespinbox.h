#pragma once
// FhFilterDistanceSpinBox: the distance field of the tags filter (see
// fhtagsfilterwidget.h).

#include "fhtagswidget.h"
#include <QDoubleSpinBox>
#include <QPointer>

class FhFilterDistanceSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit FhFilterDistanceSpinBox(QWidget *parent = nullptr);
    void applyUnits();

signals:
    void distanceSelected(double value);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
