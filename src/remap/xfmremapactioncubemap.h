#pragma once
// Cube map: six square face images (front, right, back, left, up, down). As a
// destination it fills the face named by the record's dstFace; as a source it
// picks the face a direction points at (ties go to the higher face number).

#include "xfmremapaction.h"

class XfmRemapActionCubeMap : public XfmRemapAction
{
public:
    XfmRemapActionCubeMap() = default;

    bool apply(XfmPixelState &pixel) const override;
    void applyBatch(XfmPixelBatch &batch) const override;
    bool isCubeMap() const override;
    float resolutionScale(int &state) const override;

    // Face position (-1..1) to the unnormalised direction; zero for a face
    // outside 0..5.
    static void faceToDirection(int face, float x, float y, float &dx, float &dy, float &dz);
    // Direction to face and face position.
    static void directionToFace(float dx, float dy, float dz, int &face, float &x, float &y);
};
