#pragma once
// The sixteen resampling kernels, chosen by id. Every resampler of the image
// core takes its weights from here; the process-wide default id comes from the
// setting "image/filter" and is read when images are constructed.

#include <QString>

// Weight of a tap at signed distance x (source pixels); support is the
// filter's radius and is only used by the two windowed kernels (15, 16).
using ResamplingKernel = float (*)(float x, float support);

float boxKernel(float x, float support = 0.5f);
float triangleKernel(float x, float support = 1.0f);
float hermiteKernel(float x, float support = 1.0f);
float hanningKernel(float x, float support = 1.0f);
float hammingKernel(float x, float support = 1.0f);
float blackmanKernel(float x, float support = 1.0f);
float gaussianBlurryKernel(float x, float support = 1.25f);
float gaussianSharpKernel(float x, float support = 1.0f);
float quadraticKernel(float x, float support = 1.5f);
float cubicKernel(float x, float support = 2.0f);
float catmullRomKernel(float x, float support = 2.0f);
float mitchellKernel(float x, float support = 2.0f);
float lanczos2Kernel(float x, float support = 2.0f);
float lanczos3Kernel(float x, float support = 3.0f);
float blackmanBesselKernel(float x, float support = 3.2383f);
float blackmanSincKernel(float x, float support = 4.0f);

// Bessel function of the first kind, order one (single precision).
float besselJ1(float x);

// Writes the kernel and support of filter id; ids outside 1..16 and id 10
// give the cubic B-spline with support 2.
void resamplingFilter(int id, ResamplingKernel *kernel, float *support);

// Names shown by the preferences, in the order of ids 1..16 (untranslated
// source texts).
QString resamplingFilterName(int id);

// Default filter id used by new images (12, Mitchell, until the setting is read).
int currentResamplingFilter();
void setCurrentResamplingFilter(int id);
