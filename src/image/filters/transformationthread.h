#pragma once
// One worker job of FhImage::transform: maps each of its destination pixels
// through the matrix into the source and takes either a filtered sample
// (footprint widened by the matrix's scale) or the nearest source pixel.

#include "fhimagethread.h"
#include "fhintbox.h"
#include "fhmatrix3.h"

class TransformationThread : public FhImageThread
{
public:
    void run() override;

    FhIntBox lockedWindow;
    bool filtered = true;
    FhMatrix3 matrix;
};
