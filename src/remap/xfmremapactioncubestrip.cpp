/*
 * Converts between positions on a strip of six stacked cube faces and 3D directions, for one pixel
 * or for a batch. The code here splits the strip's y into a face number and a position on that
 * face, or joins them again, and leaves the geometry to the cube map's static functions. The
 * incoming state picks the way: destination to direction, or direction to source.
 */
#include "xfmremapactioncubestrip.h"

#include "xfmremapactioncubemap.h"

#include <cmath>

bool XfmRemapActionCubeStrip::apply(XfmPixelState &p) const
{
    if (p.state == XfmStateDestination) {
        // Shifts y from -6..6 to 0..6, so the whole part is the face and the fraction the height
        // on it: dstY = -0.5 gives 2.75, hence face 2 and yf 0.5.
        const float g = float(p.dstY * 0.5 + 3.0);
        // Needs floor, not truncation: g = -0.5 must become face -1, which yields the zero
        // direction, and not face 0.
        const int face = int(std::floor(g));
        const float yf = (g - float(face)) * 2.0f - 1.0f;
        float x, y, z;
        XfmRemapActionCubeMap::faceToDirection(face, float(p.dstX), yf, x, y, z);
        return xfmSetDirection(p, x, y, z);
    }
    if (p.state == XfmStateDirection) {
        int face = -1;
        float x = 0.0f, yf = 0.0f;
        XfmRemapActionCubeMap::directionToFace(p.direction[0], p.direction[1], p.direction[2], face, x,
                                               yf);
        // Undoes the destination branch: face 2 with yf 0.5 gives 2.75, then srcY = -0.5.
        const float inner = (yf + 1.0f) * 0.5f + float(face);
        p.srcX = x;
        p.srcY = (inner - 3.0f) * 2.0f;
        p.state = XfmStateSource;
        return true;
    }
    xfmWrongState();
}

void XfmRemapActionCubeStrip::applyBatch(XfmPixelBatch &b) const
{
    if (b.state == XfmStateDestination) {
        const int n = b.count;
        for (int i = 0; i < n; ++i) {
            const float g = b.dstY[i] * 0.5f + 3.0f;
            const int face = int(std::floor(g));
            const float yf = (g - float(face)) * 2.0f - 1.0f;
            float x, y, z;
            XfmRemapActionCubeMap::faceToDirection(face, b.dstX[i], yf, x, y, z);
            // The batch stores the components itself instead of going through xfmSetDirection, so
            // it has to normalise here.
            xfmNormalize(x, y, z);
            b.dirX[i] = x;
            b.dirY[i] = y;
            b.dirZ[i] = z;
        }
        b.state = XfmStateDirection;
        return;
    }
    if (b.state == XfmStateDirection) {
        const int n = b.count;
        for (int i = 0; i < n; ++i) {
            int face = -1;
            float x = 0.0f, yf = 0.0f;
            XfmRemapActionCubeMap::directionToFace(b.dirX[i], b.dirY[i], b.dirZ[i], face, x, yf);
            b.srcX[i] = x;
            b.srcY[i] = ((yf + 1.0f) * 0.5f + float(face) - 3.0f) * 2.0f;
        }
        b.state = XfmStateSource;
        return;
    }
    xfmWrongState();
}

float XfmRemapActionCubeStrip::resolutionScale(int &state) const
{
    return xfmTwoStageScale(state, float(1.0 / 6.0), 6.0f);
}
