#pragma once
// The makers of the output panels this library provides; the window hands
// them to the Properties dock at start-up through the dock's registration.

#include "propertypanels.h"

void registerOutputPanels(const PropertyPanelRegistrar &registerPanel);
