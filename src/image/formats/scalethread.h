#pragma once

#include "fhimagethread.h"
#include "fhintbox.h"

// Per-pixel separable sampling of the source for FhImageScaler::scaled.
class ScaleThread : public FhImageThread
{
public:
    void run() override;
    FhIntBox lockedWindow;
};
