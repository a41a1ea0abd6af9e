#pragma once

#include "fhimagethread.h"

// Nearest-neighbour copy of the job's own rows.
class FastScaleThread : public FhImageThread
{
public:
    void run() override;
};
