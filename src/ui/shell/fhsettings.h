#pragma once
// The one road to the stored settings: every read and write names a key of
// fhsettingkeys.h, so a setting's stored name, type and default are spelled
// in one place and a reader never disagrees with the preferences.

#include "fhsettingkeys.h"

#include <QSettings>

#include <type_traits>

namespace FhSettings {

template<typename T>
T value(const FhSettingKey<T> &key)
{
    return QSettings().value(key.name, QVariant::fromValue(key.defaultValue())).template value<T>();
}

// For the few settings whose default only the reader has at hand (a web
// profile's user agent, the size that fits the screen).
template<typename T>
T valueOr(const FhSettingKey<T> &key, const std::type_identity_t<T> &fallback)
{
    return QSettings().value(key.name, QVariant::fromValue(fallback)).template value<T>();
}

template<typename T>
void setValue(const FhSettingKey<T> &key, const std::type_identity_t<T> &value)
{
    QSettings().setValue(key.name, QVariant::fromValue(value));
}

template<typename T>
bool contains(const FhSettingKey<T> &key)
{
    return QSettings().contains(key.name);
}

template<typename T>
void remove(const FhSettingKey<T> &key)
{
    QSettings().remove(key.name);
}

// The items stored in a family, by the names that follow its prefix.
template<typename T>
QStringList items(const FhSettingFamily<T> &family)
{
    QSettings settings;
    settings.beginGroup(family.prefix);
    return settings.childKeys();
}

// Every setting of a family at once ("ignoremessage/...").
template<typename T>
void remove(const FhSettingFamily<T> &family)
{
    QSettings().remove(family.prefix);
}

// A list of records kept as the store keeps arrays ("<name>/1/width"), each
// record its fields by name.
inline QList<QVariantMap> records(const FhSettingKey<QList<QVariantMap>> &key)
{
    QSettings settings;
    QList<QVariantMap> list;
    const int count = settings.beginReadArray(key.name);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        QVariantMap record;
        for (const QString &field : settings.childKeys())
            record.insert(field, settings.value(field));
        list.append(record);
    }
    settings.endArray();
    return list;
}

inline void setRecords(const FhSettingKey<QList<QVariantMap>> &key, const QList<QVariantMap> &list)
{
    QSettings settings;
    settings.remove(key.name);
    settings.beginWriteArray(key.name);
    for (int i = 0; i < list.size(); ++i) {
        settings.setArrayIndex(i);
        for (auto it = list.at(i).constBegin(); it != list.at(i).constEnd(); ++it)
            settings.setValue(it.key(), it.value());
    }
    settings.endArray();
}

// The groups stored in a family ("google_oauth/accounts/<id>/...").
template<typename T>
QStringList groups(const FhSettingFamily<T> &family)
{
    QSettings settings;
    settings.beginGroup(family.prefix);
    return settings.childGroups();
}

// The file the store keeps the user's settings in.
inline QString storeFile()
{
    return QSettings().fileName();
}

// Writes what is pending; false when the store could not be written.
inline bool sync()
{
    QSettings settings;
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace FhSettings
