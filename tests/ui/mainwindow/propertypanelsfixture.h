#pragma once
// The Properties dock tests register the panel makers they need; each case
// takes them all back at its end, so the next one starts with none.

#include "dockwidgetproperties.h"
#include "propertiespanel.h"

namespace DockFixture {

inline void forgetPropertyPanels()
{
    for (int n = PropertiesPanelNone; n <= PropertiesPanelTransformationOutput; ++n)
        DockWidgetProperties::registerPanel(PropertiesPanel(n), {});
}

} // namespace DockFixture
