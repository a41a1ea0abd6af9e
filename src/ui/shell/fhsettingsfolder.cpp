/*
 * Derives the folder from the path QSettings gives for the user's INI file; the slash is added
 * only where absolutePath() left none, as a root already ends in one.
 */
#include "fhsettingsfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

QString userSettingsFolder()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                             QCoreApplication::applicationName());
    QString folder = QFileInfo(settings.fileName()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
