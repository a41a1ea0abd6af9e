// Whole-image operations of FhImage that make one image from others: the
// affine transformation (on the image worker jobs), the linear-light average
// of several images, and the copy of a rectangle with a fill colour where it
// leaves the image.

#include "fhimage.h"
#include "fhimagethread.h"
#include "fhlinearencoder.h"
#include "fhmatrix3.h"
#include "fhrowblocklock.h"
#include "fhsystem.h"
#include "fhtiledimage.h"
#include "transformationthread.h"

#include <QDebug>
#include <QElapsedTimer>
#include <cstring>

bool FhImage::transform(FhImageSPtr source, const FhMatrix3 *matrix, FhProgressSPtr progress, bool filtered)
{
    if (!source)
        return false;
    QElapsedTimer timer;
    timer.start();
    copyProfileFrom(source);
    if (progress) {
        progress->start();
        progress->setLabel(tr("Image transformation..."));
        progress->setMaximum(height());
    }
    const int n = idealThreadCount();
    qDebug() << "start image transform";
    const FhMatrix3 m = matrix ? *matrix : FhMatrix3();
    QList<FhImageThread *> jobs;
    for (int k = 0; k < n; ++k) {
        auto *job = new TransformationThread;
        job->source = source.data();
        job->destination = this;
        job->rowStep = n;
        job->firstRow = k;
        job->lastRow = height() - 1;
        job->filtered = filtered;
        job->matrix = m;
        startImageJob(job);
        jobs.append(job);
    }
    const int result = waitForImageJobs(jobs, progress);
    qDebug() << "Transformation time " << timer.elapsed() << " ms";
    if (progress)
        progress->stop();
    return result == 0 && !(progress && progress->isCanceled());
}

bool FhImage::combineImages(const QList<FhImageSPtr> &sources, FhProgressSPtr progress)
{
    QElapsedTimer timer;
    timer.start();
    if (sources.isEmpty() || !sources.first()) {
        qDebug() << "Combine Images:No source images!";
        return false;
    }
    const FhImageSPtr first = sources.first();
    const int w = first->width();
    const int h = first->height();
    const int depth = first->bytesPerChannel();
    for (const FhImageSPtr &s : sources) {
        if (!s || s->width() != w || s->height() != h || s->bytesPerChannel() != depth) {
            qDebug() << "Combine Images:Source sizes don't match!";
            return false;
        }
    }
    if (width() == 0 || height() == 0) {
        if (!create(w, h, depth, FhColorF()))
            return false;
    } else if (width() != w || height() != h || m_bytesPerChannel != depth) {
        qDebug() << "Combine Images: Output image doesn't match source size!";
        return false;
    }
    const int across = tilesAcross();
    const int down = tilesDown();
    if (progress) {
        progress->setLabel(tr("Merging images..."));
        progress->setMaximum(across * down);
        progress->start();
    }
    const int count = int(sources.size());
    const float inverse = 1.0f / float(count);
    const FhLinearWriter writer(this);
    FhImage accumulator(TileEdge, TileEdge, 4, FhColorF());
    float *acc = reinterpret_cast<float *>(accumulator.pixelPointer(0, 0, true));
    bool canceled = false;
    for (int ty = 0; ty < h && !canceled; ty += TileEdge) {
        for (int tx = 0; tx < w; tx += TileEdge) {
            lockTile(tx, ty);
            if (progress) {
                progress->increment();
                if (progress->isCanceled()) {
                    releaseTile(tx, ty);
                    canceled = true;
                    break;
                }
            }
            const int xEnd = std::min(w, tx + TileEdge);
            const int yEnd = std::min(h, ty + TileEdge);
            for (int i = 0; i < count; ++i) {
                FhImage *src = sources.at(i).data();
                src->lockTile(tx, ty);
                for (int y = ty; y < yEnd; ++y) {
                    float *a = acc + size_t(y - ty) * TileEdge * 4;
                    for (int x = tx; x < xEnd; ++x, a += 4) {
                        FhColorF v = readLinear(src, x, y);
                        if (i > 0) {
                            v.r += a[0];
                            v.g += a[1];
                            v.b += a[2];
                            v.a += a[3];
                        }
                        if (i < count - 1) {
                            // The store rule of a float pixel (negatives become 0).
                            a[0] = std::max(v.r, 0.0f);
                            a[1] = std::max(v.g, 0.0f);
                            a[2] = std::max(v.b, 0.0f);
                            a[3] = std::max(v.a, 0.0f);
                        } else {
                            writer.write(x, y, FhColorF(v.r * inverse, v.g * inverse, v.b * inverse,
                                                        v.a * inverse));
                        }
                    }
                }
                src->releaseTile(tx, ty);
            }
            releaseTile(tx, ty);
        }
        trimTileCache();
    }
    qDebug() << "Combine time " << timer.elapsed() << " ms";
    if (progress)
        progress->stop();
    return true;
}

FhImageSPtr FhImage::copy(const QRect &rect)
{
    const FhColorF transparent;
    return copy(rect.x(), rect.y(), rect.width(), rect.height(), &transparent);
}

FhImageSPtr FhImage::copy(int x, int y, int w, int h, const FhColorF *fill)
{
    const FhColorF colour = fill ? *fill : FhColorF();
    FhImageSPtr result = isTiled() ? FhImageSPtr(new FhTiledImage) : FhImageSPtr(new FhImage);
    if (w <= 0 || h <= 0) {
        result->create(0, 0, m_bytesPerChannel, FhColorF());
        return result;
    }
    if (!result->create(w, h, m_bytesPerChannel, colour))
        return result;

    // The copied part: source columns sx0 .. sx1 - 1 go to result columns from
    // dx0 on, likewise for rows.
    const int sx0 = std::max(0, x);
    const int sx1 = std::min(qint64(x) + w, qint64(width()));
    const int sy0 = std::max(0, y);
    const int sy1 = std::min(qint64(y) + h, qint64(height()));
    const int dx0 = std::max(0, -x);
    const int dy0 = std::max(0, -y);
    if (sx0 < sx1 && sy0 < sy1) {
        const size_t bpp = size_t(bytesPerPixel());
        FhImage *out = result.data();
        const bool flat = !isTiled() && !out->isTiled();
        FhRowBlockLock sourceBlock(this);
        FhRowBlockLock resultBlock(out);
        for (int sy = sy0; sy < sy1; ++sy) {
            const int dy = dy0 + (sy - sy0);
            sourceBlock.moveTo(sy);
            resultBlock.moveTo(dy);
            // Runs end at the next tile column boundary of either image.
            for (int sx = sx0; sx < sx1;) {
                const int dx = dx0 + (sx - sx0);
                int run = sx1 - sx;
                if (!flat) {
                    run = std::min(run, TileEdge - (sx & TileMask));
                    run = std::min(run, TileEdge - (dx & TileMask));
                }
                std::memcpy(out->pixelPointer(dx, dy, true), pixelPointer(sx, sy), size_t(run) * bpp);
                sx += run;
            }
            if ((sy & TileMask) == TileMask)
                trimTileCache();
        }
    }
    result->setIccProfile(m_iccProfile);
    return result;
}
