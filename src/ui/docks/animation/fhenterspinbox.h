#pragma once
// FhEnterSpinBox: a double spin box that reports Return and Enter as a
// confirmation of the typed value instead of passing them on.

#include <QDoubleSpinBox>

class FhEnterSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit FhEnterSpinBox(QWidget *parent = nullptr);

signals:
    void valueConfirmed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
