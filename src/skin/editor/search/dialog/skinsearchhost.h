#pragma once
// What the skin search window asks of the editor window that owns it: to
// show the active element in the element tree and on the canvas after a
// click on a hit. The editor window implements it; the window is the
// dialog's parent and is found through it.

class SkinSearchHost
{
public:
    virtual ~SkinSearchHost() = default;
    virtual void revealInTree() = 0;
    virtual void revealInCanvas() = 0;
};
