#include "fhsettingscontrollerstore.h"

#include "fhcontrollersettingkeys.h"
#include "fhnodedropsettingkeys.h"

#include <QSettings>

QStringList FhSettingsControllerStore::recentFiles() const
{
    return QSettings().value(QLatin1String(FhControllerSettingKeys::recentFiles)).toStringList();
}

void FhSettingsControllerStore::setRecentFiles(const QStringList &files)
{
    QSettings().setValue(QLatin1String(FhControllerSettingKeys::recentFiles), files);
}

void FhSettingsControllerStore::setLastPath(const QString &folder)
{
    QSettings().setValue(QLatin1String(FhNodeDropSettingKeys::lastPath), folder);
}
