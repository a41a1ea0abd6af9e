#pragma once

#include "fhimagethread.h"
#include "fhintbox.h"

#include <atomic>
#include <memory>

// Per-pixel separable sampling of the source for FhImageScaler::scaled.
class ScaleThread : public FhImageThread
{
public:
    void run() override;
    FhIntBox lockedWindow;
    // Shared by the jobs of one scaling: the next of the rows, handed out a
    // run of RowRun at a time (each row is computed on its own, so which job
    // takes it changes no pixel). Without it the job takes its share.
    std::shared_ptr<std::atomic<int>> nextRow;
    static constexpr int RowRun = 16;
};
