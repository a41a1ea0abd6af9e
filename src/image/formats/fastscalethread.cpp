/*
 * Fills each destination row from the source row and columns it maps to, with no filtering. Tiles
 * of both images are locked a tile row at a time: a block index for each tells when a row has
 * entered another block, and the old block is released before the new one is locked. The last
 * blocks are released after the loop, also when the job stops early.
 */
#include "fastscalethread.h"

#include "fhimage.h"

void FastScaleThread::run()
{
    const qint64 sW = source->width();
    const qint64 sH = source->height();
    const int dW = destination->width();
    const int dH = destination->height();
    if (sW <= 0 || sH <= 0 || dW <= 0 || dH <= 0)
        return;
    const int depth = source->bytesPerChannel();
    int sourceBlock = -1;
    int destinationBlock = -1;
    int rowsDone = 0;
    for (int y = firstRow; y <= lastRow; y += rowStep) {
        if (shouldStop())
            break;
        // Multiplied in 64 bits before the division, which rounds down: with 1000 source rows and
        // 300 destination rows, y = 299 gives 299000 / 300 = 996, still inside.
        const int sy = int(qint64(y) * sH / dH);
        if ((sy >> FhImage::TileShift) != sourceBlock) {
            if (sourceBlock >= 0)
                source->releaseRowTiles(sourceBlock << FhImage::TileShift);
            sourceBlock = sy >> FhImage::TileShift;
            source->lockRowTiles(sy);
        }
        if ((y >> FhImage::TileShift) != destinationBlock) {
            if (destinationBlock >= 0)
                destination->releaseRowTiles(destinationBlock << FhImage::TileShift);
            destinationBlock = y >> FhImage::TileShift;
            destination->lockRowTiles(y);
        }
        for (int x = 0; x < dW; ++x) {
            const qint64 sx = qint64(x) * sW / dW;
            // Stays transparent black when pixelPointer gives null.
            float c[4] = {0, 0, 0, 0};
            if (sx < sW && sy < sH) {
                const uchar *p = source->pixelPointer(int(sx), sy, false);
                if (p && depth == 1) {
                    for (int k = 0; k < 4; ++k)
                        c[k] = p[k] / 256.0f;
                } else if (p && depth == 2) {
                    const auto *q = reinterpret_cast<const quint16 *>(p);
                    for (int k = 0; k < 4; ++k)
                        c[k] = q[k] / 65536.0f;
                } else if (p) {
                    const auto *f = reinterpret_cast<const float *>(p);
                    for (int k = 0; k < 4; ++k)
                        c[k] = f[k];
                }
            }
            destination->setPixelF(x, y, c[0], c[1], c[2], c[3]);
        }
        // Counts this job's own rows, so trimming comes after every 16 of them whatever rowStep
        // is.
        if ((++rowsDone & 15) == 0)
            trimTileCaches();
        doneCount.fetch_add(1, std::memory_order_relaxed);
    }
    if (sourceBlock >= 0)
        source->releaseRowTiles(sourceBlock << FhImage::TileShift);
    if (destinationBlock >= 0)
        destination->releaseRowTiles(destinationBlock << FhImage::TileShift);
}
