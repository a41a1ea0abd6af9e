#include "fhdockcalls.h"

FhFocusedDock::~FhFocusedDock() = default;
FhStreetViewDockCalls::~FhStreetViewDockCalls() = default;
