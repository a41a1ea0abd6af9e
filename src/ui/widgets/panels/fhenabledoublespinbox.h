#pragma once
// FhEnableDoubleSpinBox: a decimal spin box that a click enables while
// disabled (see fhvalueeditors.h).

#include "fhsettingkeys.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include "fhdoublespinbox.h"

class FhEnableDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;
signals:
    void signalEnable();
protected:
    bool event(QEvent *event) override;
};
