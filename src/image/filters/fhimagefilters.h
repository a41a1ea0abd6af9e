#pragma once
// FhImageFilters: the local filters, as operations on an image through its
// public pixel access, in the manner of libvips's operations: gaussian
// blur, in-place box blur, 3 x 3 sharpen, the separable (threaded) and
// two-dimensional unsharp masks, levels through lookup tables. Each reads
// the source and writes a destination of the source's size, which must
// exist (else nothing is written); progress sinks may be null. Colour is
// filtered in linear light: pixels are read through the linear table or the
// kernel sampler and written gamma-encoded.

#include "fhimage.h"

namespace FhImageFilters {
void levels(FhImage &source, FhImageSPtr destination, int black, float gamma, int white, const float *balance);
void sharpen(FhImage &source, FhImageSPtr destination, float amount);
void gaussianBlur(FhImage &source, FhImageSPtr destination, float radius, FhProgressSPtr progress = FhProgressSPtr());
// Separable, on the image worker jobs.
void unsharpMask(FhImage &source, FhImageSPtr destination, float amount, float radius, float threshold);
void unsharpMask2D(FhImage &source, FhImageSPtr destination, float amount, float radius, float threshold);
// In place: box blur of about size pixels; the result is opaque.
void gaussianBlurBox(FhImage &image, int size, FhProgressSPtr progress = FhProgressSPtr());
} // namespace FhImageFilters
