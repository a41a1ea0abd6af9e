#pragma once
// FhPinnedMediaTool: what the tools of pinned media (sounds, images, videos
// and web elements) share: moving an element by its centre, and for the
// pictures their corner handles, which fit the element to four points, the
// rotation handles of two edges and the ring about the centre.

#include "fhviewertool.h"

class FhPinnedMediaTool : public FhViewerTool
{
public:
    using FhViewerTool::FhViewerTool;

    bool pressOn(FhPanoramaElement *element, QMouseEvent *event) override;
    bool pressHandles(FhPanoramaElement *active, QMouseEvent *event) override;
    bool drag(FhPanoramaElement *active, QMouseEvent *event) override;
    void release(FhPanoramaElement *active) override;
};
