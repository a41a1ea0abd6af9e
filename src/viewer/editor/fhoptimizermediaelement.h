#pragma once
// FhOptimizerMediaElement: the value set that fits a pinned media rectangle
// (pan, tilt, fov, three rotations and a vertical stretch) to four corner
// positions the user dragged into place in the editor view.

#include "fhoptimizervalues.h"

#include <QSizeF>
#include <QVector3D>
#include <array>

class FhOptimizerMediaElement : public FhOptimizerValues
{
public:
    double evaluate(bool debug) override;
    void mutate(double step) override;
    FhOptimizerValues *clone() const override;
    void copyFrom(const FhOptimizerValues *other) override;
    // One of the seven changes of a mutation: 0 pan, 1 tilt, 2 fov, 3
    // stretch, 4 to 6 the rotations about x, y and z; r in (-1, 1].
    void applyMutation(int choice, double r, double step);

    // The unit direction of the point (x, y, z) of the rectangle's plane
    // (pixels, origin at its centre, y up) for the current values.
    QVector3D cornerDirectionVector(double x, double y, double z) const;
    void cornerDirection(double x, double y, double z, double out[3]) const;

    // Top left, top right, bottom right, bottom left; unit vectors.
    std::array<std::array<double, 3>, 4> targetCorners{};
    QSizeF mediaSize;
    double pan = 0.0;
    double tilt = 0.0;
    double fov = 90.0;
    double rotX = 0.0;
    double rotY = 0.0;
    double rotZ = 0.0;
    double stretch = 1.0;
};
