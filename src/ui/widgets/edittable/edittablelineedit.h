#pragma once
// EditTableLineEdit: the text cell editor of FhEditTable (see fhedittableeditors.h).

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include "edittablecombobox.h"

// Ends the edit on Return or focus loss, but not when a context menu of its
// own took the focus, and not twice after Return.
class EditTableLineEdit : public QLineEdit
{
public:
    explicit EditTableLineEdit(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_rightButton = false;
    bool m_return = false;
};
