#pragma once
// The canvas tools: 0 selects, 1 to 19 draw one element kind each. The
// numbers are a fixed contract between the canvas and the controller; a
// plain base so that the controller needs no widget, the canvas derives
// from it.

class SkinEditorTools
{
public:
    enum ElementTool : int {
        ToolSelect = 0,
        ToolRectangle = 1,
        ToolText = 2,
        ToolContainer = 3,
        ToolScrollarea = 4,
        ToolTimer = 5,
        ToolImage = 6,
        ToolButton = 7,
        ToolNodeImage = 8,
        ToolCloner = 9,
        ToolSvg = 10,
        ToolExternal = 11,
        ToolHotspot = 12,
        ToolMarker = 13,
        ToolMap = 14,
        ToolVideo = 15,
        ToolSeekbar = 16,
        ToolPdf = 17,
        ToolLottie = 18,
        ToolCode = 19,
    };
};
