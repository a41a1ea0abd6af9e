#pragma once
// FhControllerStore: where the controller keeps what lasts from one session
// to the next (the recent project files, the folder last scanned for
// photos). The application installs the store of its stored settings; with
// none installed nothing is kept. The store is borrowed, never owned.

#include <QString>
#include <QStringList>

class FhControllerStore
{
public:
    virtual ~FhControllerStore();

    virtual QStringList recentFiles() const = 0;
    virtual void setRecentFiles(const QStringList &files) = 0;
    // The folder the file dialogs start in next time.
    virtual void setLastPath(const QString &folder) = 0;

    // The store installed, or null.
    static FhControllerStore *installed();
    static void install(FhControllerStore *store);
};
