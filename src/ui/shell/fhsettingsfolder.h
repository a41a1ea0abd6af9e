#pragma once
// Where the user's settings files lie, for what the program keeps beside them.

#include <QString>

// Folder of the user-scope INI settings file of this organisation and
// application, ending with exactly one "/".
QString userSettingsFolder();
