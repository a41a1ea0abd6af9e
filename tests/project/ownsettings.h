#pragma once
// Points a model test's settings at a folder of its own, so that a run never
// reads or changes the settings of whoever runs it. The test owns the folder.

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace OwnSettings {

// Call once the folder is known to be valid; the application name keeps the
// tests' settings apart from each other.
inline void use(const QTemporaryDir &folder, const QString &applicationName)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTestOrg"));
    QCoreApplication::setApplicationName(applicationName);
}

} // namespace OwnSettings
