/*
 * Walks the job's rows of the destination and carries each pixel back into the source through the
 * matrix. In filtered mode the result is a weighted window of source pixels, its weights computed
 * anew for each pixel; otherwise the one source pixel under the point is read from its locked
 * tile. The two modes track their source locks apart, in lockedWindow and in a pair of tile
 * indices, and both are given back after the row loop, also when the job is stopped.
 */
#include "transformationthread.h"

#include "fhimage.h"
#include "fhlinearencoder.h"
#include "fhrowblocklock.h"

#include <cmath>
#include <vector>

void TransformationThread::run()
{
    FhImage *src = source;
    FhImage *dst = destination;
    if (!src || !dst)
        return;
    const FhMatrix3 &m = matrix;
    // How fast the source column changes across the destination, at least 1: m11 = 2 with m21 = 0
    // halves the picture and doubles the footprint, while an enlargement keeps the kernel's own
    // width.
    const float sx = std::max(1.0f, std::sqrt(m.m11 * m.m11 + m.m21 * m.m21));
    const float sy = std::max(1.0f, std::sqrt(m.m12 * m.m12 + m.m22 * m.m22));
    const int rX = int(std::floor(support * sx));
    const int rY = int(std::floor(support * sy));
    // With support 3 and sx 2, rX is 6 and the window has 14 taps; for xs = 10.3 it starts at
    // column 5 and ends at 18.
    const int tapsX = 2 * rX + 2;
    const int tapsY = 2 * rY + 2;
    std::vector<float> weightsX(static_cast<size_t>(tapsX));
    std::vector<float> weightsY(static_cast<size_t>(tapsY));
    const int width = dst->width();
    const int srcWidth = src->width();
    const int srcHeight = src->height();
    const int srcDepth = src->bytesPerChannel();
    const FhLinearWriter writer(dst);
    FhRowBlockLock destinationBlock(dst);
    // Nearest mode: the source tile of the last pixel read stays locked.
    int lockedTileX = -1, lockedTileY = -1;

    for (int y = firstRow; y <= lastRow; y += rowStep) {
        if (shouldStop())
            break;
        destinationBlock.moveTo(y);
        for (int x = 0; x < width; ++x) {
            const float xs = float(x) * m.m11 + float(y) * m.m21 + m.m31;
            const float ys = float(x) * m.m12 + float(y) * m.m22 + m.m32;
            if (filtered) {
                // Far outside the source no tap can reach it (and the tap
                // positions would overflow).
                if (!(std::fabs(xs) < 1e8f && std::fabs(ys) < 1e8f)) {
                    // The test is negated so that a NaN coordinate also ends here, as transparent
                    // black.
                    dst->storePixelF(x, y, 0.0f, 0.0f, 0.0f, 0.0f);
                    continue;
                }
                const int y0 = int(std::ceil(ys - float(rY)));
                for (int j = 0; j < tapsY; ++j)
                    weightsY[size_t(j)] = kernel((float(y0 + j) - ys) / sy - 0.5f, support);
                const int x0 = int(std::ceil(xs - float(rX)));
                for (int j = 0; j < tapsX; ++j)
                    weightsX[size_t(j)] = kernel((float(x0 + j) - xs) / sx - 0.5f, support);
                const FhColorF v = src->sampleSeparable(x0, y0, tapsX, tapsY, weightsX.data(), weightsY.data(),
                                                        false, &lockedWindow);
                writer.write(x, y, v);
                continue;
            }
            // Floored and compared as floats before any cast: -0.3 gives -1 and is rejected, where
            // a cast to int would have made it column 0.
            const float fx = std::floor(xs);
            const float fy = std::floor(ys);
            FhColorF v;
            if (fx >= 0.0f && fy >= 0.0f && fx < float(srcWidth) && fy < float(srcHeight)) {
                const int px = int(fx);
                const int py = int(fy);
                const int tx = px >> FhImage::TileShift;
                const int ty = py >> FhImage::TileShift;
                if (tx != lockedTileX || ty != lockedTileY) {
                    // Released before the next tile is locked, so this mode holds at most one
                    // source tile.
                    if (lockedTileX >= 0)
                        src->releaseTile(lockedTileX << FhImage::TileShift, lockedTileY << FhImage::TileShift);
                    src->lockTile(px, py);
                    lockedTileX = tx;
                    lockedTileY = ty;
                }
                const uchar *p = src->pixelPointer(px, py);
                if (srcDepth == 1) {
                    v = FhColorF(p[0] / 256.0f, p[1] / 256.0f, p[2] / 256.0f, p[3] / 256.0f);
                } else if (srcDepth == 2) {
                    const quint16 *q = reinterpret_cast<const quint16 *>(p);
                    v = FhColorF(q[0] / 65536.0f, q[1] / 65536.0f, q[2] / 65536.0f, q[3] / 65536.0f);
                } else {
                    const float *q = reinterpret_cast<const float *>(p);
                    v = FhColorF(q[0], q[1], q[2], q[3]);
                }
            }
            dst->storePixelF(x, y, v.r, v.g, v.b, v.a); // the row's tiles are locked
        }
        doneCount.fetch_add(1, std::memory_order_relaxed);
    }
    if (lockedTileX >= 0)
        src->releaseTile(lockedTileX << FhImage::TileShift, lockedTileY << FhImage::TileShift);
    destinationBlock.release();
    // Moving from the last window to an empty box gives back what the filtered samples left
    // locked.
    src->moveLockedRect(lockedWindow, FhIntBox());
    lockedWindow = FhIntBox();
}
