#pragma once
// FhEnableSpinBox: a spin box that a click enables while disabled (see
// fhvalueeditors.h).

#include "fhsettingkeys.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include "fhdoublespinbox.h"
#include "fhenabledoublespinbox.h"

class FhEnableSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
signals:
    void signalEnable();
protected:
    bool event(QEvent *event) override;
};
