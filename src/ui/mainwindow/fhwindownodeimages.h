#pragma once
// The node image requests of the undo commands, answered in a program with
// windows: a node whose input changed starts loading its image at once, and
// a cylinder's horizontal field of view reaches its panorama object.
// Installed once by the first project window unless another is in place.

#include "fhnodeimageservices.h"

class FhWindowNodeImages : public FhNodeImageServices
{
public:
    void loadImage(const FhPanoramaNodeSPtr &node) override;
    void setHorizontalFov(const FhPanoramaNodeSPtr &node, double hfov) override;

    static void install();
};
