/*
 * Offers a context menu that stores the data of the current item as a default under a settings key
 * looked up by name. defaultValue() reads the same key; applying the value to the box is left to
 * the caller.
 */
#include "fhdefaultvaluecombobox.h"

#include "fhvalueeditors.h"
#include "fhenumtables.h"
#include "fhsettings.h"
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <cmath>

FhDefaultValueCombobox::FhDefaultValueCombobox(const QString &name, QWidget *parent)
    : QComboBox(parent), m_settingsKey(FhSettingKeys::defaultcomboboxes::byName(name))
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhDefaultValueCombobox::showContextMenu);
}

QVariant FhDefaultValueCombobox::defaultValue() const
{
    return FhSettings::value(m_settingsKey);
}

void FhDefaultValueCombobox::showContextMenu(const QPoint &pos)
{
    if (currentIndex() < 0)
        return;
    QMenu menu(this);
    QAction *setDefault = menu.addAction(tr("Set as Default"));
    // exec() runs its own event loop, so the selection may be gone by the time it returns and is
    // tested again. A dismissed menu returns null and stores nothing.
    if (menu.exec(mapToGlobal(pos)) == setDefault && currentIndex() >= 0)
        FhSettings::setValue(m_settingsKey, currentData());
}
