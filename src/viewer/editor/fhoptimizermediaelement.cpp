// The pinned media fit: the plane of the rectangle rotated and placed by the
// values, its corners' directions compared with the dragged ones.

#include "fhoptimizermediaelement.h"
#include "fhviewerangles.h"

#include "fhgeometry.h"
#include "fhoptimizer.h"
#include "glpanoviewer.h"

#include <cmath>

namespace {

using FhViewerAngles::Deg;

} // namespace

// Turns the point about x, y and z in that order, pushes it away from the viewer and then applies
// tilt and pan. The order matters, since rotations do not commute.
void FhOptimizerMediaElement::cornerDirection(double x, double y, double z, double out[3]) const
{
    const double a = rotX * Deg, b = rotY * Deg, c = rotZ * Deg;
    const double y1 = y * std::cos(a) + z * std::sin(a);
    const double z1 = z * std::cos(a) - y * std::sin(a);
    const double z2 = z1 * std::cos(b) + x * std::sin(b);
    const double x1 = x * std::cos(b) - z1 * std::sin(b);
    const double x2 = y1 * std::sin(c) + x1 * std::cos(c);
    const double y2 = y1 * std::cos(c) - x1 * std::sin(c);
    double px = x2, py = y2;
    // Moves the plane back until its width fills fov: 1000 pixels at 90 degrees gives 500 /
    // tan(45) = 500, so an unrotated plane lies at z = -500.
    double pz = double(float(z2 - (mediaSize.width() / 2.0) / std::tan(fov * Deg / 2.0)));
    // Minus tilt about x, then minus pan about y.
    const double t = -tilt * Deg, p = -pan * Deg;
    const double py1 = py * std::cos(t) + pz * std::sin(t);
    const double pz1 = pz * std::cos(t) - py * std::sin(t);
    const double pz2 = pz1 * std::cos(p) + px * std::sin(p);
    const double px1 = px * std::cos(p) - pz1 * std::sin(p);
    px = px1;
    py = py1;
    pz = pz2;
    normalizeVector(px, py, pz);
    out[0] = px;
    out[1] = py;
    out[2] = pz;
}

QVector3D FhOptimizerMediaElement::cornerDirectionVector(double x, double y, double z) const
{
    double v[3];
    cornerDirection(x, y, z, v);
    return QVector3D(float(v[0]), float(v[1]), float(v[2]));
}

double FhOptimizerMediaElement::evaluate(bool debug)
{
    const double w = mediaSize.width();
    const double h = mediaSize.height();
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        // Index 0 to 3 runs top left, top right, bottom right, bottom left, the order of
        // targetCorners.
        const double x = (i == 0 || i == 3) ? -w / 2.0 : w / 2.0;
        const double y = (i == 0 || i == 1) ? h / 2.0 * stretch : -h / 2.0 * stretch;
        double v[3];
        cornerDirection(x, y, 0.0, v);
        const auto &target = targetCorners[size_t(i)];
        const double d = std::sqrt((v[0] - target[0]) * (v[0] - target[0]) + (v[1] - target[1]) * (v[1] - target[1]) +
                                   (v[2] - target[2]) * (v[2] - target[2]));
        if (debug)
            qDebug() << i << d;
        // The fourth power punishes one bad corner more than several small errors: one corner off
        // by 0.2 costs 0.0016, two off by 0.1 together cost 0.0002.
        const float f = float(d);
        const float squared = f * f;
        sum += double(squared * squared);
    }
    cost = sum;
    return sum;
}

void FhOptimizerMediaElement::mutate(double step)
{
    const int choice = randomIndex(7);
    applyMutation(choice, randomSigned(), step);
}

void FhOptimizerMediaElement::applyMutation(int choice, double r, double step)
{
    // Values driven out of their range start again from a plain value.
    switch (choice) {
    // At step 1 pan moves by up to 36 degrees; at step 0.0004 by about 0.014.
    case 0: pan = normalizePan(pan + r * 36.0 * step); break;
    case 1: tilt = normalizePan(tilt + r * 18.0 * step); break;
    case 2:
        // A relative change: 90 with r = 0.8 and step 1 becomes 162, is out of range and restarts
        // at 70. The limits also keep the tangent in cornerDirection() away from 0 and 180
        // degrees.
        fov *= 1.0 + r * step;
        if (fov < 1.0 || fov > 150.0)
            fov = 70.0;
        break;
    case 3:
        stretch *= 1.0 + r * step;
        if (stretch < 0.5 || stretch > 2.0)
            stretch = 1.0;
        break;
    case 4: rotX = normalizePan(rotX + r * 90.0 * step); break;
    case 5: rotY = normalizePan(rotY + r * 90.0 * step); break;
    default: rotZ = normalizePan(rotZ + r * 90.0 * step); break;
    }
}

FhOptimizerValues *FhOptimizerMediaElement::clone() const
{
    return new FhOptimizerMediaElement(*this);
}

// The whole object is assigned, target corners and media size included, so the sets of one run
// need the same ones for their costs to be comparable.
void FhOptimizerMediaElement::copyFrom(const FhOptimizerValues *other)
{
    const auto *o = dynamic_cast<const FhOptimizerMediaElement *>(other);
    if (!o)
        return;
    *this = *o;
}
