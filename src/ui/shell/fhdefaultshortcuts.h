#pragma once
// The program's table of configurable actions: every id the windows, the
// editor view and the floor-plan editor look their keys up by, with its
// default key, title, category and scope, registered in one fixed order (the
// order the shortcut editor lists them in). The main menu's part is the
// project window's action table (fhmainactions.h), read here for its keys.

#include <QString>

class FhGlobalShortcuts;

namespace FhShortcutScopes {
inline const QString mainViewer = QStringLiteral("Main/Viewer");
inline const QString skinEditor = QStringLiteral("SkinEditor");
} // namespace FhShortcutScopes

// Registers the whole table; call after FhGlobalShortcuts::loadSettings and
// after the interface language is installed (titles and key texts are
// registered translated).
void registerDefaultShortcuts(FhGlobalShortcuts &registry);
