#pragma once
// Qt's INI writer stores the settings group "general" as the section
// "[%General]", and its reader gives that back as the group "General": where
// the native settings format is INI, every "general/..." value would be gone
// at the next start. Both start-ups repair the file before they read a
// setting, spelling the section so that Qt reads it back as "general".

#include <QString>

namespace FhSettingsRepair {
// The user's native settings file of the organisation and application set on
// the core application; empty where the native format is not INI.
QString nativeSettingsFile();
// Rewrites the file's "[%General]" section header; true when it changed it.
bool repairGeneralGroup(const QString &file);
// Both of the above, for the program's own settings.
bool repairNativeSettings();
// Without a folder for settings (no usable home) nothing is stored: the
// settings read as their defaults, and a write goes below a device file,
// where nothing can be made.
void storeNowhere();

} // namespace FhSettingsRepair
