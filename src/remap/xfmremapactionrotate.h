#pragma once
// Rotation between the destination and the source projection: F turns a
// destination direction into a source direction, G (its inverse) is used
// when the chain is walked backwards. Each rotate call acts on the direction
// before the rotations already held.

#include "xfmremapaction.h"

class XfmRemapActionRotate : public XfmRemapAction
{
public:
    using Matrix = float[3][3];

    // F = Z(-roll) X(tilt) Y(-pan), G its inverse (degrees).
    XfmRemapActionRotate(float pan = 0.0f, float tilt = 0.0f, float roll = 0.0f);

    bool apply(XfmPixelState &pixel) const override;
    bool applyReverse(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    // Source text of this step for the viewer's shader and for kernels.
    QByteArray glslSource(XfmShaderState &state) const override;
    QByteArray kernelSource(int &state) const override;
    QStringList kernelParameters() const override;

    void rotateTilt(float degrees);
    void rotatePan(float degrees);
    void rotateRoll(float degrees);
    void scaleAxes(float sx, float sy, float sz);
    void reset();
    // F is the identity exactly.
    bool isIdentity() const;

    const Matrix &forward() const { return m_forward; }
    const Matrix &inverse() const { return m_inverse; }

    // Elementary rotations: about the horizontal axis (tilt), the vertical
    // axis (pan) and the view axis (roll).
    static void rotationX(float degrees, Matrix &m);
    static void rotationY(float degrees, Matrix &m);
    static void rotationZ(float degrees, Matrix &m);

private:
    static void multiply(const Matrix &a, const Matrix &b, Matrix &out);
    static void identity(Matrix &m);
    static void transform(const Matrix &m, XfmPixelState &pixel);
    // F = F * r, G = rInverse * G.
    void append(const Matrix &r, const Matrix &rInverse);

    Matrix m_forward;
    Matrix m_inverse;
};
