#pragma once
// What the player configuration writer needs to know of a node's image
// without touching its pixels: the panorama type, the image size and the
// cube face edge for outputs. The caller that owns the images supplies it.

#include "fhpanoramanode.h"

#include <QSize>

class FhXmlNodeImageInfo
{
public:
    virtual ~FhXmlNodeImageInfo() = default;
    // 0 none, 1 equirectangular, 2 six cube faces, 3 cylindrical, 4 flat.
    virtual int panoramaType(const FhPanoramaNodeSPtr &node) const = 0;
    // Pixel size of the node's image; empty when there is none.
    virtual QSize imageSize(const FhPanoramaNodeSPtr &node) const = 0;
    // Cube face edge in pixels for outputs when the output sets none.
    virtual int optimalCubeFaceSize(const FhPanoramaNodeSPtr &node) const = 0;
};
