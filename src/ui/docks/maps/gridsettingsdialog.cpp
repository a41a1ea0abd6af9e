/*
 * Adds rows to the grid layout that the base dialog provides, then centres the finished window.
 * The controls are public, so a caller sets and reads their values directly.
 */
#include "gridsettingsdialog.h"

#include "fhcolorbutton.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

GridSettingsDialog::GridSettingsDialog(const QString &title, const QString &labelText, QWidget *parent)
    : FhDistanceDialog(title, labelText, parent)
{
    angle = new QDoubleSpinBox;
    // The range stops short of 90 because a square grid turned by 90 degrees looks the same again.
    angle->setRange(0, 89.99);
    angle->setDecimals(2);
    auto *angleRow = new QHBoxLayout;
    angleRow->addWidget(angle);
    angleRow->addStretch();
    grid->addWidget(new QLabel(tr("Angle:")), 1, 0);
    grid->addLayout(angleRow, 1, 1);
    colour = new FhColorButton;
    grid->addWidget(new QLabel(tr("Color:")), 2, 0);
    grid->addWidget(colour, 2, 1);
    grid->addWidget(new QLabel(tr("Alt-drag to move the grid.")), 3, 0, 1, 3);
    grid->addWidget(new QLabel(tr("Alt-Ctrl-drag to rotate the grid.")), 4, 0, 1, 3);
    centreOver(parent);
}
