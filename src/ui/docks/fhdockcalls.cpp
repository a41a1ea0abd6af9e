/*
 * These destructors are the root interfaces' only non-pure virtual functions, so compilers using
 * key functions emit the vtables here.
 */
#include "fhdockcalls.h"

FhFocusedDock::~FhFocusedDock() = default;
FhStreetViewDockCalls::~FhStreetViewDockCalls() = default;
FhPropertiesDockCalls::~FhPropertiesDockCalls() = default;
FhTourBrowserDockCalls::~FhTourBrowserDockCalls() = default;
FhOverviewDockCalls::~FhOverviewDockCalls() = default;
FhListViewDockCalls::~FhListViewDockCalls() = default;
