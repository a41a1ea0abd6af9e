#pragma once
// FhFocusDoubleSpinBox: a number box that commits only when it is left: its
// own editingFinished() comes on focus loss, before the base class handles it.

#include <QDoubleSpinBox>

class FhFocusDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
