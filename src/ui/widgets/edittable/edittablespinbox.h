#pragma once
// EditTableSpinBox: the whole-number cell editor of FhEditTable (see fhedittableeditors.h).

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include "edittablecombobox.h"
#include "edittablelineedit.h"

class EditTableSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit EditTableSpinBox(QWidget *parent = nullptr);

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
