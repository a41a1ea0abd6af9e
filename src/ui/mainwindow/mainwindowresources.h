#pragma once
// The icons of the project window's actions, menus, tool bar and docks. The
// library is static, so its resources are registered by hand before the
// window first asks for one.

void initMainWindowResources();
