#pragma once
// Installs the Tour Map dock in the project window's dock registry, so the
// window makes it on first use without knowing its class.

void registerTourMapDock();
