/*
 * Wraps the spin box in a holder widget, which the action owns together with the box.
 */
#include "spinboxaction.h"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QWidget>

SpinBoxAction::SpinBoxAction(QSpinBox *spinBox, QObject *parent)
    : QWidgetAction(parent)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->addWidget(spinBox);
    setDefaultWidget(holder);
}
