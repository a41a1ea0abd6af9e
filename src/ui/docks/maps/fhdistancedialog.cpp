/*
 * Builds an OK/Cancel dialog from a number field and a unit list, and turns the entry into metres.
 * Each unit carries an untranslated key as item data, and unitFactor works on that key, so
 * translating the visible names does not affect the result. The constructor adds the contents
 * before it centres the dialog, because the position is computed from the size hint.
 */
#include "fhdistancedialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FhDistanceDialog::FhDistanceDialog(const QString &title, const QString &labelText, QWidget *parent)
    : QDialog(nullptr)
{
    setWindowTitle(title);
    auto *box = new QVBoxLayout(this);
    grid = new QGridLayout;
    box->addLayout(grid);
    box->addSpacing(5);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);

    label = new QLabel(labelText);
    distance = new QDoubleSpinBox;
    distance->setRange(0, 1000000);
    distance->setDecimals(2);
    distance->setValue(0);
    unit = new QComboBox;
    unit->addItem(tr("Meters"), QStringLiteral("meter"));
    unit->addItem(tr("Feet"), QStringLiteral("feet"));
    unit->addItem(tr("Miles"), QStringLiteral("miles"));
    unit->setCurrentIndex(0);
    auto *row = new QHBoxLayout;
    row->addWidget(distance);
    row->addWidget(unit);
    grid->addWidget(label, 0, 0);
    grid->addLayout(row, 0, 1);
    box->setSizeConstraint(QLayout::SetFixedSize);
    centreOver(parent);
}

void FhDistanceDialog::centreOver(QWidget *widget)
{
    if (!widget)
        return;
    const QSize hint = sizeHint();
    // The offset may be negative: a 200 wide widget under a 300 wide dialog gives 100 - 150 = -50,
    // so the dialog overhangs evenly on both sides.
    move(widget->mapToGlobal(QPoint(widget->width() / 2 - hint.width() / 2, widget->height() / 2 - hint.height() / 2)));
}

double FhDistanceDialog::unitFactor(const QString &unitName)
{
    if (unitName == QLatin1String("feet"))
        return 0.3048;
    if (unitName == QLatin1String("miles"))
        return 1609.344;
    return 1.0;
}

double FhDistanceDialog::distanceInMeters() const
{
    // An entry of 10 with "feet" gives 10 * 0.3048 = 3.048.
    return distance->value() * unitFactor(unit->currentData().toString());
}
