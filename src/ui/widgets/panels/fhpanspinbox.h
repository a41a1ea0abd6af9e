#pragma once
// Spin box for pan angles in degrees: keeps values in (-180, 180] by one turn
// and takes "." or "," as the decimal separator while typing.

#include <QDoubleSpinBox>

class FhPanSpinBox : public QDoubleSpinBox
{
public:
    explicit FhPanSpinBox(QWidget *parent = nullptr);

    // With wrap the range is -179.99 to 180, without it -100000 to 100000.
    void setPanRange(bool wrap);
    bool panWrap() const { return m_panWrap; }
    void setValue(double value);

    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;

private:
    double typedNumber(const QString &text) const;

    bool m_panWrap = true;
};
