#pragma once
// FhPinnedFileTool: what the sound, image and video tools share: a double
// click asks for a file and pins an element showing it where it was made.

#include "fhpinnedmediatool.h"

class FhPinnedFileTool : public FhPinnedMediaTool
{
public:
    using FhPinnedMediaTool::FhPinnedMediaTool;

    bool ownsKind(int elementKind) const override;
    bool doubleClick(QMouseEvent *event, double pan, double tilt) override;

protected:
    // The PanoramaElementKind of what the tool makes.
    virtual int elementKind() const = 0;
    // The element's media kind code (0 sound, 1 video, 2 image).
    virtual int mediaKind() const = 0;
    virtual QString dialogCaption() const = 0;
    virtual QString dialogFilter() const = 0;
    virtual QString undoText() const = 0;
};
