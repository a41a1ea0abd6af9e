#pragma once
// The rim samples behind FhImage::circularCover: ring 0 holds the linear
// colours on the rim of the image's inscribed ellipse, clockwise on screen
// from the top; each further ring pairs up the samples of the one before
// (alpha-weighted), so a ring is about half as long as its predecessor. The
// rings end with the first one shorter than 20 samples.

#include "fhimage.h"

#include <vector>

struct CoverRing
{
    int count = 0;
    std::vector<FhColorF> samples; // linear colour and alpha
};

std::vector<CoverRing> buildCoverRings(FhImage *image);
