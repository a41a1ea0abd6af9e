/*
 * Turns view directions by a 3x3 matrix and keeps the inverse matrix beside it for walking the
 * chain backwards. The constructor, the rotate calls and scaleAxes build both matrices together,
 * so that each remains the inverse of the other up to rounding. The single-pixel and batch paths
 * multiply the direction as a column vector, which means the rightmost factor of a product acts
 * first. Neither path looks at or changes the pixel's state, since a direction goes in and a
 * direction comes out.
 */
#include "xfmremapactionrotate.h"

#include "xfmfastmath.h"

#include <cmath>

namespace {
constexpr double degreesToRadians = 2.0 * M_PI / 360.0;
}

void XfmRemapActionRotate::identity(Matrix &m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

// The product is built in a temporary because callers pass the same matrix as input and output, as
// in multiply(m_forward, r, m_forward); writing directly to out would overwrite elements still to
// be read.
void XfmRemapActionRotate::multiply(const Matrix &a, const Matrix &b, Matrix &out)
{
    Matrix t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r][c] = t[r][c];
}

void XfmRemapActionRotate::rotationX(float degrees, Matrix &m)
{
    // The angle is rounded to float before the sine and cosine, so 90 degrees leaves a cosine of
    // about -4.4e-8 instead of an exact 0.
    const float a = float(degrees * degreesToRadians);
    const float c = std::cos(a), s = std::sin(a);
    const Matrix r = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
}

void XfmRemapActionRotate::rotationY(float degrees, Matrix &m)
{
    const float a = float(degrees * degreesToRadians);
    const float c = std::cos(a), s = std::sin(a);
    // A positive angle turns the view axis (0, 0, -1) towards +x: at 90 degrees it becomes about
    // (1, 0, 0).
    const Matrix r = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
}

void XfmRemapActionRotate::rotationZ(float degrees, Matrix &m)
{
    const float a = float(degrees * degreesToRadians);
    const float c = std::cos(a), s = std::sin(a);
    const Matrix r = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
}

XfmRemapActionRotate::XfmRemapActionRotate(float pan, float tilt, float roll)
{
    Matrix zr, xt, yp;
    rotationZ(-roll, zr);
    rotationX(tilt, xt);
    rotationY(-pan, yp);
    // The members have no initial values, so each product has to start from the identity. A
    // direction meets the pan first, then the tilt, then the roll.
    identity(m_forward);
    multiply(m_forward, zr, m_forward);
    multiply(m_forward, xt, m_forward);
    multiply(m_forward, yp, m_forward);

    // The inverse takes the opposite angles in the opposite order, Y(pan) X(-tilt) Z(roll).
    rotationY(pan, yp);
    rotationX(-tilt, xt);
    rotationZ(roll, zr);
    identity(m_inverse);
    multiply(m_inverse, yp, m_inverse);
    multiply(m_inverse, xt, m_inverse);
    multiply(m_inverse, zr, m_inverse);
}

// The new factor goes to the right of F and its inverse to the left of G, because (F r)^-1 = r^-1
// F^-1. Changing one side alone would break the backward walk.
void XfmRemapActionRotate::append(const Matrix &r, const Matrix &rInverse)
{
    multiply(m_forward, r, m_forward);
    multiply(rInverse, m_inverse, m_inverse);
}

void XfmRemapActionRotate::rotateTilt(float degrees)
{
    Matrix r, ri;
    rotationX(degrees, r);
    rotationX(-degrees, ri);
    append(r, ri);
}

void XfmRemapActionRotate::rotatePan(float degrees)
{
    Matrix r, ri;
    rotationY(degrees, r);
    rotationY(-degrees, ri);
    append(r, ri);
}

void XfmRemapActionRotate::rotateRoll(float degrees)
{
    Matrix r, ri;
    rotationZ(degrees, r);
    rotationZ(-degrees, ri);
    append(r, ri);
}

// The factors must not be zero, as the inverse holds their reciprocals. A factor of -1 mirrors its
// axis and is its own reciprocal.
void XfmRemapActionRotate::scaleAxes(float sx, float sy, float sz)
{
    const Matrix s = {{sx, 0, 0}, {0, sy, 0}, {0, 0, sz}};
    const Matrix si = {{1.0f / sx, 0, 0}, {0, 1.0f / sy, 0}, {0, 0, 1.0f / sz}};
    append(s, si);
}

void XfmRemapActionRotate::reset()
{
    identity(m_forward);
    identity(m_inverse);
}

// The comparison has no tolerance: zero angles pass, since -0.0 equals 0.0, but a turn of 360
// degrees does not, because its float sine is not exactly 0.
bool XfmRemapActionRotate::isIdentity() const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m_forward[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

void XfmRemapActionRotate::transform(const Matrix &m, XfmPixelState &p)
{
    // All three components are read before the first is written, since each output needs the old
    // values.
    const float x = p.direction[0], y = p.direction[1], z = p.direction[2];
    p.direction[0] = m[0][0] * x + m[0][1] * y + m[0][2] * z;
    p.direction[1] = m[1][0] * x + m[1][1] * y + m[1][2] * z;
    p.direction[2] = m[2][0] * x + m[2][1] * y + m[2][2] * z;
    p.direction[3] = 0.0f;
}

bool XfmRemapActionRotate::apply(XfmPixelState &pixel) const
{
    transform(m_forward, pixel);
    return true;
}

bool XfmRemapActionRotate::applyReverse(XfmPixelState &pixel) const
{
    transform(m_inverse, pixel);
    return true;
}

namespace {

XFM_VECTOR_CLONES
void rotateRun(XfmPixelBatch &b, const XfmRemapActionRotate::Matrix &m)
{
    // The matrix is copied to locals so that the float writes in the loop cannot alias it and
    // force it to be read again for each pixel.
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        const float x = b.dirX[i], y = b.dirY[i], z = b.dirZ[i];
        b.dirX[i] = m00 * x + m01 * y + m02 * z;
        b.dirY[i] = m10 * x + m11 * y + m12 * z;
        b.dirZ[i] = m20 * x + m21 * y + m22 * z;
    }
}

} // namespace

void XfmRemapActionRotate::applyBatch(XfmPixelBatch &b) const
{
    rotateRun(b, m_forward);
}
