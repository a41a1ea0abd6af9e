#pragma once
// The makers of the output panels this library provides; the window hands
// them to the Properties dock at start-up through the dock's registration,
// and the batch dock's maker goes to the window's dock factory.

#include "propertypanels.h"

void registerOutputPanels(const PropertyPanelRegistrar &registerPanel);
