/*
 * Declares a decimal editor that hides itself on focus loss and announces each show.
 */
#pragma once
// EditTableDoubleSpinBox: the decimal cell editor of FhEditTable (see fhedittableeditors.h).

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include "edittablecombobox.h"
#include "edittablelineedit.h"
#include "edittablespinbox.h"

class EditTableDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit EditTableDoubleSpinBox(QWidget *parent = nullptr);

signals:
    // A signal of this class, separate from the one of the same name in QAbstractSpinBox.
    void editingFinished();
    void signalShowing();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
