/*
 * Fits the placement of a flat media rectangle to four target directions by random search.
 * FhOptimizer::run works on clones through the FhOptimizerValues interface: it mutates them,
 * compares their costs and copies the best back. The media element supplies the geometry, with
 * evaluate turning its parameters into corner directions and a cost.
 */
#include "fhoptimizer.h"

#include "fhgeometry.h"
#include "glpanoviewer.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double Deg = M_PI / 180.0;

// r in (-1, 1].
double randomUnit()
{
    return 1.0 - 2.0 * QRandomGenerator::global()->generateDouble();
}

} // namespace

FhOptimizerValues::~FhOptimizerValues() = default;

// Rotates the point about x, y and z in that order, moves it away from the viewer, then applies
// tilt and pan. The order matters, since rotations do not commute. With no rotation or tilt, the
// centre point at pan 0 gives (0, 0, -1), and at pan 90 it gives (-1, 0, 0).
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
    // At this distance the unrotated width fills fov exactly: a width of 1000 at 90 degrees is 500
    // away.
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

// Corners run top left, top right, bottom right, bottom left, and targetCorners must use the same
// order. The cost sums fourth powers of the distances, so 0.2 weighs 16 times as much as 0.1.
double FhOptimizerMediaElement::evaluate(bool debug)
{
    const double w = mediaSize.width();
    const double h = mediaSize.height();
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double x = (i == 0 || i == 3) ? -w / 2.0 : w / 2.0;
        const double y = (i == 0 || i == 1) ? h / 2.0 * stretch : -h / 2.0 * stretch;
        double v[3];
        cornerDirection(x, y, 0.0, v);
        const auto &target = targetCorners[size_t(i)];
        const double d = std::sqrt((v[0] - target[0]) * (v[0] - target[0]) + (v[1] - target[1]) * (v[1] - target[1]) +
                                   (v[2] - target[2]) * (v[2] - target[2]));
        if (debug)
            qDebug() << "corner" << i << "distance" << d;
        const float f = float(d);
        const float squared = f * f;
        sum += double(squared * squared);
    }
    cost = sum;
    return sum;
}

// Changes one of seven parameters by a random step that shrinks with scale. Angles wrap through
// normalizePan, but fov and stretch restart at 70 and 1 when they leave their range: fov 100
// raised by 60% becomes 70, not 150.
void FhOptimizerMediaElement::mutate(double scale)
{
    const int which = int(QRandomGenerator::global()->bounded(7));
    const double r = randomUnit();
    switch (which) {
    case 0: pan = normalizePan(pan + r * scale * 36.0); break;
    case 1: tilt = normalizePan(tilt + r * scale * 18.0); break;
    case 2:
        fov *= 1.0 + r * scale;
        if (fov < 1.0 || fov > 150.0)
            fov = 70.0;
        break;
    case 3: rotX = normalizePan(rotX + r * scale * 90.0); break;
    case 4: rotY = normalizePan(rotY + r * scale * 90.0); break;
    case 5: rotZ = normalizePan(rotZ + r * scale * 90.0); break;
    default:
        stretch *= 1.0 + r * scale;
        if (stretch < 0.5 || stretch > 2.0)
            stretch = 1.0;
        break;
    }
}

FhOptimizerValues *FhOptimizerMediaElement::clone() const
{
    return new FhOptimizerMediaElement(*this);
}

// Copies the cost along with the parameters, which run relies on when it compares with best. An
// object of another type changes nothing.
void FhOptimizerMediaElement::assign(const FhOptimizerValues *other)
{
    const auto *o = dynamic_cast<const FhOptimizerMediaElement *>(other);
    if (!o)
        return;
    *this = *o;
}

void FhOptimizer::run(FhOptimizerValues *values)
{
    QElapsedTimer clock;
    clock.start();
    // The clones copy this cost, so best starts with a valid one and the result is never worse
    // than the input.
    values->evaluate(false);
    std::vector<std::unique_ptr<FhOptimizerValues>> candidates;
    for (int i = 0; i < 10; ++i)
        candidates.emplace_back(values->clone());
    std::unique_ptr<FhOptimizerValues> best(values->clone());
    auto *random = QRandomGenerator::global();
    for (int n = 50; n >= 1; --n) {
        // Falls from 1 through 0.25 at n = 25 to 0.0004, moving from wide search to fine
        // adjustment.
        const double scale = double(n * n) / 2500.0;
        for (auto &candidate : candidates) {
            candidate->mutate(scale);
            candidate->evaluate(false);
            if (candidate->cost < best->cost) {
                best->assign(candidate.get());
                continue;
            }
            // A candidate that did not beat best restarts from best, copies a random candidate or
            // carries on unchanged, each with a chance of one in three.
            const int choice = int(random->bounded(3));
            if (choice == 0)
                candidate->assign(best.get());
            else if (choice == 1)
                candidate->assign(candidates[size_t(random->bounded(int(candidates.size())))].get());
        }
    }
    values->assign(best.get());
    qDebug() << "Optimizer time " << clock.elapsed() << " ms";
}
