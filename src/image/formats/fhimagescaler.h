#pragma once
// Rescaling of one image into another: per-pixel separable sampling on
// several threads, two-pass resampling (vertical into a float intermediate,
// then horizontal) on several threads or on the calling thread, and a
// nearest-neighbour copy. Colour is resampled in linear light. The
// destination is the image called; the source is held by shared pointer for
// the whole call. FhImage's scaling operations forward here.

#include "fhimage.h"

#include <vector>

namespace FhImageScaler {

// width 0 keeps the destination's size (height is then ignored). All return
// true unless they could not work or the progress sink was cancelled.
// threads 0: as many as the machine has; 1: on the calling thread, not the pool.
bool scaled(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height,
            int threads = 0);
bool scaleImage(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width,
                unsigned height);
bool scaledSingleThread(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width,
                        unsigned height);
bool fastScaled(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width,
                unsigned height);

// Widening factor of the two-pass scalers: the integer quotient, at least 1.
int reductionFactor(int sourceSize, int destinationSize);

// Taps and normalised weights of one destination row or column of the two
// pass scalers (zero weights at both ends trimmed).
struct Taps
{
    int first = 0;
    std::vector<float> weights;
};
Taps verticalTaps(int y, int sourceSize, int destinationSize, int radius, int factor, ResamplingKernel kernel,
                  float support);
Taps horizontalTaps(int x, int sourceSize, int destinationSize, int radius, int factor, ResamplingKernel kernel,
                    float support);

} // namespace FhImageScaler

// Gathered here: the jobs the scalers start, for their tests.
#include "fastscalethread.h"
#include "scaleimagethread.h"
#include "scalethread.h"
