#pragma once
// Installs the Tour Map dock in the project window's dock registry, so the
// window makes it on first use without knowing its class. Called before the
// application object exists: the embedded web page needs the shared OpenGL
// contexts set up front (and, as root, Chromium without its sandbox).

void registerTourMapDock();
