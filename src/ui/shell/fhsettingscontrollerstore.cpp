/*
 * Keeps the controller's recent files and last folder by passing each call straight to FhSettings,
 * with no copy of its own to go stale.
 */
#include "fhsettingscontrollerstore.h"

#include "fhsettings.h"

QStringList FhSettingsControllerStore::recentFiles() const
{
    return FhSettings::value(FhSettingKeys::general::recentfiles);
}

void FhSettingsControllerStore::setRecentFiles(const QStringList &files)
{
    FhSettings::setValue(FhSettingKeys::general::recentfiles, files);
}

void FhSettingsControllerStore::setLastPath(const QString &folder)
{
    FhSettings::setValue(FhSettingKeys::general::lastpath, folder);
}
