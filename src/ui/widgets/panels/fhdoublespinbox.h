#pragma once
// FhDoubleSpinBox: the panels' decimal spin box (see fhvalueeditors.h).

#include "fhsettingkeys.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>

class FhDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;
signals:
    void signalEnable();
protected:
    bool event(QEvent *event) override;
};
