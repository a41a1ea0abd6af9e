#pragma once
// PropertiesPanel: the panels of the Properties dock by number. The node tabs,
// the dock and the project window pass them around as plain numbers, so the
// values are fixed.

enum PropertiesPanel : int {
    PropertiesPanelNone = 0,
    PropertiesPanelNodeTabs = 1,
    PropertiesPanelProject = 2,
    PropertiesPanelInput = 3,
    PropertiesPanelPatch = 4,
    PropertiesPanelHotspot = 5,
    PropertiesPanelMedia = 6,
    PropertiesPanelLensflare = 7,
    PropertiesPanelMap = 8,
    PropertiesPanelAnimation = 9,
    PropertiesPanelUserdata = 10,
    PropertiesPanelViewingParameters = 11,
    PropertiesPanelWebOutput = 12,
    PropertiesPanelAnimationOutput = 13,
    PropertiesPanelTransformationOutput = 14,
};
