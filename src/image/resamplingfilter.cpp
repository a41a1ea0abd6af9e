/*
 * Maps filter ids to weighting functions and their radii, and keeps the default id for the
 * process. A resampler fetches a kernel and support through resamplingFilter, then calls the
 * kernel with distances measured in source pixels. Table position and id are tied together, so the
 * kernel and name lookups both depend on the order of the entries. The kernels are pure functions;
 * the default id is the only state that changes.
 */
#include "resamplingfilter.h"

#include <atomic>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Atomic because threads may read it while another sets it; relaxed order suffices since no other
// data is published along with the id.
std::atomic<int> g_currentFilter{12};

// The value at 0 is the limit, given directly to avoid 0/0. At other whole distances the result is
// practically zero.
double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double px = Pi * x;
    return std::sin(px) / px;
}

// Falls from 1 at the centre to 0.42 - 0.5 + 0.08 = 0 at the edges. Outside them the cosines would
// rise again, hence the cut.
double blackmanWindow(double x)
{
    if (x < -1.0 || x > 1.0)
        return 0.0;
    return 0.42 + 0.5 * std::cos(Pi * x) + 0.08 * std::cos(2.0 * Pi * x);
}

double jinc(double x)
{
    // For small z, J1(z) is about z/2, so the quotient tends to Pi/4.
    if (x == 0.0)
        return Pi / 4.0;
    return double(besselJ1(float(Pi * x))) / (2.0 * x);
}

struct FilterEntry
{
    const char *name;
    ResamplingKernel kernel;
    float support;
};

// Entry n belongs to id n + 1; inserting or reordering entries would change the meaning of stored
// ids.
const FilterEntry g_filters[16] = {
    {"Box", boxKernel, 0.5f},
    {"Triangle", triangleKernel, 1.0f},
    {"Hermite", hermiteKernel, 1.0f},
    {"Hanning", hanningKernel, 1.0f},
    {"Hamming", hammingKernel, 1.0f},
    {"Blackman", blackmanKernel, 1.0f},
    {"Gaussian Blurry", gaussianBlurryKernel, 1.25f},
    {"Gaussian Sharp", gaussianSharpKernel, 1.0f},
    {"Quadardic", quadraticKernel, 1.5f},
    {"Cubic", cubicKernel, 2.0f},
    {"Catmull-Rom", catmullRomKernel, 2.0f},
    {"Mitchell", mitchellKernel, 2.0f},
    {"Lanczos2", lanczos2Kernel, 2.0f},
    {"Lanczos3", lanczos3Kernel, 3.0f},
    {"Blackman/Bessel", blackmanBesselKernel, 3.2383f},
    {"Blackman/sinc", blackmanSincKernel, 4.0f},
};

} // namespace

// The half-open range counts a tap on the border once: -0.5 weighs 1 and 0.5 weighs 0.
float boxKernel(float x, float)
{
    return (x >= -0.5f && x < 0.5f) ? 1.0f : 0.0f;
}

float triangleKernel(float xf, float)
{
    const double x = xf;
    if (x >= -1.0 && x < 0.0)
        return float(x + 1.0);
    if (x >= 0.0 && x < 1.0)
        return float(1.0 - x);
    return 0.0f;
}

float hermiteKernel(float xf, float)
{
    const double x = xf;
    if (x < -1.0 || x >= 1.0)
        return 0.0f;
    return float((2.0 * std::fabs(x) - 3.0) * x * x + 1.0);
}

float hanningKernel(float xf, float)
{
    const double x = xf;
    if (std::fabs(x) > 1.0)
        return 0.0f;
    return float(0.5 + 0.5 * std::cos(Pi * x));
}

// At distance 1 the weight is still 0.54 - 0.46 = 0.08, so this kernel ends in a small step,
// unlike the Hanning one.
float hammingKernel(float xf, float)
{
    const double x = xf;
    if (std::fabs(x) > 1.0)
        return 0.0f;
    return float(0.54 + 0.46 * std::cos(Pi * x));
}

float blackmanKernel(float x, float)
{
    return float(blackmanWindow(x));
}

// The curve never cuts itself off; the caller has to stop at the support.
float gaussianBlurryKernel(float xf, float)
{
    const double x = xf;
    return float(std::exp(-2.0 * x * x) * std::sqrt(2.0 / Pi));
}

float gaussianSharpKernel(float xf, float)
{
    const double x = xf;
    return float(std::exp(-4.0 * x * x) / std::sqrt(2.0 * Pi));
}

// The pieces meet at distance 0.5, where both give 0.5.
float quadraticKernel(float xf, float)
{
    const double x = xf;
    if (x >= -1.5 && x < -0.5)
        return float(0.5 * (x + 1.5) * (x + 1.5));
    if (x >= -0.5 && x < 0.5)
        return float(0.75 - x * x);
    if (x >= 0.5 && x < 1.5)
        return float(0.5 * (x - 1.5) * (x - 1.5));
    return 0.0f;
}

// Weights at distances -1, 0 and 1 are 1/6, 4/6 and 1/6. They sum to 1 but blend neighbours even
// at a source pixel, which softens the image.
float cubicKernel(float xf, float)
{
    const double x = xf;
    if (x >= -2.0 && x < -1.0)
        return float((x + 2.0) * (x + 2.0) * (x + 2.0) / 6.0);
    if (x >= -1.0 && x < 0.0)
        return float((4.0 - 6.0 * x * x - 3.0 * x * x * x) / 6.0);
    if (x >= 0.0 && x < 1.0)
        return float((4.0 - 6.0 * x * x + 3.0 * x * x * x) / 6.0);
    if (x >= 1.0 && x < 2.0)
        return float((2.0 - x) * (2.0 - x) * (2.0 - x) / 6.0);
    return 0.0f;
}

// Weighs 1 at 0 and 0 at distances 1 and 2, so source pixels are reproduced exactly. Between 1 and
// 2 it is negative, for example -0.0625 at 1.5, so results can overshoot the input range.
float catmullRomKernel(float xf, float)
{
    const double x = xf;
    if (x >= -2.0 && x < -1.0)
        return float(0.5 * (x * x * x + 5.0 * x * x + 8.0 * x + 4.0));
    if (x >= -1.0 && x < 0.0)
        return float(0.5 * (2.0 - 5.0 * x * x - 3.0 * x * x * x));
    if (x >= 0.0 && x < 1.0)
        return float(0.5 * (2.0 - 5.0 * x * x + 3.0 * x * x * x));
    if (x >= 1.0 && x < 2.0)
        return float(0.5 * (4.0 - 8.0 * x + 5.0 * x * x - x * x * x));
    return 0.0f;
}

float mitchellKernel(float xf, float)
{
    const double ax = std::fabs(double(xf));
    if (ax < 1.0)
        return float((7.0 / 6.0) * ax * ax * ax - 2.0 * ax * ax + 8.0 / 9.0);
    if (ax < 2.0)
        return float(-(7.0 / 18.0) * ax * ax * ax + 2.0 * ax * ax - (10.0 / 3.0) * ax + 16.0 / 9.0);
    return 0.0f;
}

float lanczos2Kernel(float xf, float)
{
    const double x = xf;
    if (std::fabs(x) >= 2.0)
        return 0.0f;
    return float(sinc(x) * sinc(x / 2.0));
}

float lanczos3Kernel(float xf, float)
{
    const double x = xf;
    if (std::fabs(x) >= 3.0)
        return 0.0f;
    return float(sinc(x) * sinc(x / 3.0));
}

// The support stretches the window over the whole radius, so it must match the radius the caller
// samples and must not be 0.
float blackmanBesselKernel(float xf, float support)
{
    const double x = xf;
    return float(jinc(x) * blackmanWindow(x / double(support)));
}

float blackmanSincKernel(float xf, float support)
{
    const double x = xf;
    return float(sinc(x) * blackmanWindow(x / double(support)));
}

float besselJ1(float xf)
{
    const double x = xf;
    if (x == 0.0)
        return 0.0f;
    // The standard function takes no negative argument; J1 is odd, so the sign is put back
    // afterwards.
    const double value = std::cyl_bessel_j(1.0, std::fabs(x));
    return float(x < 0.0 ? -value : value);
}

void resamplingFilter(int id, ResamplingKernel *kernel, float *support)
{
    // The cubic is preset and replaced only by a valid id: 13 reads entry 12, Lanczos2 with
    // support 2. Either output pointer may be null.
    ResamplingKernel k = cubicKernel;
    float s = 2.0f;
    if (id >= 1 && id <= 16 && id != 10) {
        k = g_filters[id - 1].kernel;
        s = g_filters[id - 1].support;
    }
    if (kernel)
        *kernel = k;
    if (support)
        *support = s;
}

QString resamplingFilterName(int id)
{
    // Unknown ids give a null string here, with no fallback to the cubic.
    if (id < 1 || id > 16)
        return QString();
    return QString::fromLatin1(g_filters[id - 1].name);
}

int currentResamplingFilter()
{
    return g_currentFilter.load(std::memory_order_relaxed);
}

void setCurrentResamplingFilter(int id)
{
    g_currentFilter.store(id, std::memory_order_relaxed);
}
