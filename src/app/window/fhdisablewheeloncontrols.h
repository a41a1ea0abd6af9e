#pragma once

#include "fhapplicationservices.h"
#include <QApplication>
#include <QFileDialog>
#include <QPalette>

// Keeps the wheel from changing unfocused spin and combo boxes, so it scrolls the panel.
class FhDisableWheelOnControls : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
