#pragma once
// FhDefaultValueCombobox: a combo box that stores its choice as the default
// for new items (see fhvalueeditors.h).

#include "fhsettingkeys.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include "fhdoublespinbox.h"
#include "fhenabledoublespinbox.h"
#include "fhenablespinbox.h"
#include "fhtextedit.h"
#include "focuseventfilter.h"

class FhDefaultValueCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit FhDefaultValueCombobox(const QString &name, QWidget *parent = nullptr);

    // The stored default, or an invalid value when none was stored.
    QVariant defaultValue() const;
    QString settingsKey() const { return m_settingsKey.name; }

private slots:
    void showContextMenu(const QPoint &pos);

private:
    FhSettingKey<QVariant> m_settingsKey;
};
