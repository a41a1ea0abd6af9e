/*
 * Converts between positions on six cube faces, spanning -1 to 1, and directions. Faces 0 to 5
 * look along -z, +x, +z, -x, +y and -y. Single pixels use faceToDirection() and directionToFace(),
 * runs use coefficient tables and a loop of selections; both forms hold the same mapping, so a
 * change to a face has to be made in both.
 */
#include "xfmremapactioncubemap.h"

#include "xfmfastmath.h"

#include <cmath>

// Gives the point on the cube's surface, not a unit vector; apply() leaves the normalising to
// xfmSetDirection(). An unknown face yields the zero vector, which stays zero there.
void XfmRemapActionCubeMap::faceToDirection(int face, float x, float y, float &dx, float &dy,
                                            float &dz)
{
    switch (face) {
    case 0: dx = x; dy = -y; dz = -1.0f; break;
    case 1: dx = 1.0f; dy = -y; dz = x; break;
    case 2: dx = -x; dy = -y; dz = 1.0f; break;
    case 3: dx = -1.0f; dy = -y; dz = -x; break;
    case 4: dx = x; dy = 1.0f; dz = -y; break;
    case 5: dx = x; dy = -1.0f; dz = y; break;
    default: dx = dy = dz = 0.0f; break;
    }
}

void XfmRemapActionCubeMap::directionToFace(float dx, float dy, float dz, int &face, float &x, float &y)
{
    const float ax = std::fabs(dx), ay = std::fabs(dy), az = std::fabs(dz);
    // With dz negative, -ax >= dz means that |dx| is no larger than |dz|. Position (0.5, -0.25) on
    // face 0 gives (0.5, 0.25, -1), and dividing by dz here brings back (0.5, -0.25).
    if (dz < 0.0f && -ax >= dz && -ay >= dz) {
        face = 0; x = -dx / dz; y = dy / dz;
    }
    // The tests are not chained with else, so on a tie the last match wins: (1, 1, 1) passes for
    // faces 1, 2 and 4 and ends on face 4 at (1, -1).
    if (dx >= 0.0f && dx >= ay && dx >= az) {
        face = 1; x = dz / dx; y = -dy / dx;
    }
    if (dz >= 0.0f && dz >= ax && dz >= ay) {
        face = 2; x = -dx / dz; y = -dy / dz;
    }
    if (dx <= 0.0f && -ay >= dx && -az >= dx) {
        face = 3; x = dz / dx; y = dy / dx;
    }
    if (dy >= 0.0f && dy >= ax && dy >= az) {
        face = 4; x = dx / dy; y = -dz / dy;
    }
    if (dy <= 0.0f && -ax >= dy && -az >= dy) {
        face = 5; x = -dx / dy; y = -dz / dy;
    }
}

bool XfmRemapActionCubeMap::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        float x, y, z;
        faceToDirection(p.dstFace, float(p.dstX), float(p.dstY), x, y, z);
        return xfmSetDirection(p, x, y, z);
    }
    if (p.state == XfmStateDirection) {
        // Starts from the record's values, since directionToFace() writes nothing when no test
        // holds, as with NaN components.
        int face = p.srcFace;
        float x = float(p.srcX), y = float(p.srcY);
        directionToFace(p.direction[0], p.direction[1], p.direction[2], face, x, y);
        p.srcFace = face;
        p.srcX = x;
        p.srcY = y;
        p.state = XfmStateSource;
        return true;
    }
    xfmWrongState();
}

namespace {

// Face mapping of a run: direction component k = cx[k] x + cy[k] y + c1[k].
XFM_VECTOR_CLONES
void directionsFromFace(XfmPixelBatch &b, const float *cx, const float *cy, const float *c1)
{
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        const float x = b.dstX[i], y = b.dstY[i];
        const float dx = cx[0] * x + cy[0] * y + c1[0];
        const float dy = cx[1] * x + cy[1] * y + c1[1];
        const float dz = cx[2] * x + cy[2] * y + c1[2];
        const float l2 = dx * dx + dy * dy + dz * dz;
        // A face's point has a length of at least 1, so 0 is met only with the all-zero
        // coefficients of an unknown face.
        const float inv = l2 > 0.0f ? 1.0f / std::sqrt(l2) : 0.0f;
        b.dirX[i] = dx * inv;
        b.dirY[i] = dy * inv;
        b.dirZ[i] = dz * inv;
    }
}

XFM_VECTOR_CLONES
void facesFromDirections(XfmPixelBatch &b)
{
    const int n = b.count;
    for (int i = 0; i < n; ++i) {
        const float dx = b.dirX[i], dy = b.dirY[i], dz = b.dirZ[i];
        const float ax = std::fabs(dx), ay = std::fabs(dy), az = std::fabs(dz);
        // A zero component makes its reciprocal infinite, but for a nonzero direction a face is
        // picked only if its divisor is the largest component, so that value is discarded.
        const float rx = 1.0f / dx, ry = 1.0f / dy, rz = 1.0f / dz;
        const bool c1 = dx >= 0.0f && dx >= ay && dx >= az;
        const bool c2 = dz >= 0.0f && dz >= ax && dz >= ay;
        const bool c3 = dx <= 0.0f && -ay >= dx && -az >= dx;
        const bool c4 = dy >= 0.0f && dy >= ax && dy >= az;
        const bool c5 = dy <= 0.0f && -ax >= dy && -az >= dy;
        // Later tests override earlier ones, so ties go to the higher face.
        int face = 0;
        // Face 0 is the starting choice and needs no test: when the five others fail for an
        // ordinary direction, -z is the strictly largest component.
        float x = -dx * rz, y = dy * rz;
        face = c1 ? 1 : face;
        x = c1 ? dz * rx : x;
        y = c1 ? -dy * rx : y;
        face = c2 ? 2 : face;
        x = c2 ? -dx * rz : x;
        y = c2 ? -dy * rz : y;
        face = c3 ? 3 : face;
        x = c3 ? dz * rx : x;
        y = c3 ? dy * rx : y;
        face = c4 ? 4 : face;
        x = c4 ? dx * ry : x;
        y = c4 ? -dz * ry : y;
        face = c5 ? 5 : face;
        x = c5 ? -dx * ry : x;
        y = c5 ? -dz * ry : y;
        b.srcFace[i] = face;
        b.srcX[i] = x;
        b.srcY[i] = y;
    }
}

} // namespace

void XfmRemapActionCubeMap::applyBatch(XfmPixelBatch &b) const
{
    if (b.state == XfmStateDestination) {
        float cx[3] = {0, 0, 0}, cy[3] = {0, 0, 0}, c1[3] = {0, 0, 0};
        // The lanes share dstFace, so the face is chosen once per run and the loop stays free of
        // branches. Case 1, for example, yields (1, -y, x), as faceToDirection() does.
        switch (b.dstFace) {
        case 0: cx[0] = 1; cy[1] = -1; c1[2] = -1; break;
        case 1: c1[0] = 1; cy[1] = -1; cx[2] = 1; break;
        case 2: cx[0] = -1; cy[1] = -1; c1[2] = 1; break;
        case 3: c1[0] = -1; cy[1] = -1; cx[2] = -1; break;
        case 4: cx[0] = 1; c1[1] = 1; cy[2] = -1; break;
        case 5: cx[0] = 1; c1[1] = -1; cy[2] = 1; break;
        default: break;
        }
        directionsFromFace(b, cx, cy, c1);
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        facesFromDirections(b);
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

bool XfmRemapActionCubeMap::isCubeMap() const
{
    return true;
}

float XfmRemapActionCubeMap::resolutionScale(int &state) const
{
    // The ratio is 1 in both stages, yet the state must advance so that the next step in the chain
    // answers for its own stage.
    if (state == XfmStateDestination)
        state = XfmStateDirection;
    else if (state == XfmStateDirection)
        state = XfmStateSource;
    return 1.0f;
}
