#pragma once
// SpinBoxAction: puts a spin box into a menu.

#include <QWidgetAction>

class QSpinBox;

class SpinBoxAction : public QWidgetAction
{
    Q_OBJECT
public:
    SpinBoxAction(QSpinBox *spinBox, QObject *parent);
};
