#pragma once

#include "fhimage.h"
#include "fhimagethread.h"

// Two-pass resampling of the job's own rows; all jobs of one call share the
// intermediate image.
class ScaleImageThread : public FhImageThread
{
public:
    ~ScaleImageThread() override;
    void run() override;
    FhImageSPtr intermediate;
};
