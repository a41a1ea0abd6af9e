#pragma once
// FhImageMeta: what a reader asked for the header alone fills in.

#include "fhimage.h"

// Metadata-only image: records size and depth, holds no pixels.
class FhImageMeta : public FhImage
{
    Q_OBJECT
public:
    FhImageMeta() = default;
    bool create(int width, int height, int bytesPerChannel, const FhColorF &fill = FhColorF()) override;
    uchar *pixelPointer(int x, int y, bool forWriting = false) override;
};
