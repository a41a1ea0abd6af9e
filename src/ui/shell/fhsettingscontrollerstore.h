#pragma once
// FhSettingsControllerStore: the controller's store kept in the stored
// settings ("general/recentfiles", "general/lastpath"), where the windows'
// menus, welcome page and file dialogs read them.

#include "fhcontrollerstore.h"

class FhSettingsControllerStore : public FhControllerStore
{
public:
    QStringList recentFiles() const override;
    void setRecentFiles(const QStringList &files) override;
    void setLastPath(const QString &folder) override;
};
