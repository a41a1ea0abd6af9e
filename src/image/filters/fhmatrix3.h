#pragma once
// A 3 x 3 matrix in the layout of a QTransform (m11 m12 m13 / m21 m22 m23 /
// m31 m32 m33): a point (x, y) maps to (x m11 + y m21 + m31,
// x m12 + y m22 + m32). Only the affine part is used. FhImage::transform
// takes one that maps destination pixels to source pixels.

#include <QTransform>

struct FhMatrix3
{
    float m11 = 1, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 1, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 1;

    static FhMatrix3 fromTransform(const QTransform &t)
    {
        FhMatrix3 m;
        m.m11 = float(t.m11()), m.m12 = float(t.m12()), m.m13 = float(t.m13());
        m.m21 = float(t.m21()), m.m22 = float(t.m22()), m.m23 = float(t.m23());
        m.m31 = float(t.m31()), m.m32 = float(t.m32()), m.m33 = float(t.m33());
        return m;
    }
    float mapX(float x, float y) const { return x * m11 + y * m21 + m31; }
    float mapY(float x, float y) const { return x * m12 + y * m22 + m32; }
};
