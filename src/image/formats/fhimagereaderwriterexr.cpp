#include "fhimagereaderwriterexr.h"

#include "fhimage.h"
#include "q_istream.h"

#include <ImfRgbaFile.h>
#include <ImfThreading.h>
#include <Iex.h>
#include <QDebug>
#include <QIODevice>
#include <exception>
#include <memory>
#include <vector>

FhImageReaderWriterExr::FhImageReaderWriterExr(FhImage *image)
    : FhImageReaderWriter(image)
{
}

QString FhImageReaderWriterExr::formatName() const
{
    return QStringLiteral("OpenEXR");
}

bool FhImageReaderWriterExr::read(QIODevice *device, FhProgressSPtr progress)
{
    return decode(device, progress, false);
}

bool FhImageReaderWriterExr::canRead(QIODevice *device)
{
    if (!decode(device, FhProgressSPtr(), true))
        return false;
    m_image->setLoadState(FhImage::LoadHeader);
    return true;
}

bool FhImageReaderWriterExr::save(const QString &, FhProgressSPtr progress)
{
    // The format is read only; an existing file must survive the attempt.
    progress.reset();
    return false;
}

bool FhImageReaderWriterExr::write(QIODevice *, FhProgressSPtr progress)
{
    progress.reset();
    return false;
}

bool FhImageReaderWriterExr::decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly)
{
    FhImage *const image = m_image;
    if (!image || !device)
        return false;
    FhProgress *const sink = progress.data();
    Q_IStream stream(device);
    std::unique_ptr<Imf::RgbaInputFile> file;
    int minX = 0, minY = 0, width = 0, height = 0;
    try {
        file = std::make_unique<Imf::RgbaInputFile>(stream, Imf::globalThreadCount());
        const Imath::Box2i window = file->dataWindow();
        minX = window.min.x;
        minY = window.min.y;
        const qint64 w = qint64(window.max.x) - window.min.x + 1;
        const qint64 h = qint64(window.max.y) - window.min.y + 1;
        if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
            return false;
        width = int(w);
        height = int(h);
    } catch (const std::exception &e) {
        qDebug() << "OpenEXR:" << e.what();
        return false;
    }

    // The data window's corner becomes pixel (0, 0); a target that already
    // has a size must match it exactly.
    if (image->width() != 0 && image->height() != 0) {
        if (image->width() != width || image->height() != height || image->bytesPerChannel() != 4) {
            image->setInvalid(true);
            return false;
        }
    } else if (!allocateImage(width, height, 4, device)) {
        return false;
    }
    if (!file->isComplete())
        return false;
    if (headerOnly)
        return image->isValid();

    startPyramid();
    image->setLoadState(FhImage::LoadPixels);
    std::vector<Imf::Rgba> band;
    try {
        band.resize(size_t(width) * size_t(bandRows));
    } catch (const std::bad_alloc &) {
        image->setInvalid(true);
    }
    if (sink) {
        sink->setMaximum(height);
        if (sink->isCanceled())
            image->setInvalid(true);
    }
    bool failed = false;
    for (int b = 0; b < height && image->isValid(); b += bandRows) {
        if (sink) {
            sink->setValue(b);
            if (sink->isCanceled()) {
                image->setInvalid(true);
                break;
            }
        }
        const int last = std::min(b + bandRows - 1, height - 1);
        try {
            file->setFrameBuffer(Imf::ComputeBasePointer(band.data(), Imath::V2i(minX, minY + b), width), 1,
                                 size_t(width));
            file->readPixels(minY + b, minY + last);
        } catch (const std::exception &e) {
            qDebug() << "OpenEXR:" << e.what();
            failed = true;
            break;
        }
        beginBand(b);
        for (int y = b; y <= last; ++y) {
            const Imf::Rgba *in = band.data() + size_t(y - b) * size_t(width);
            for (int x = 0; x < width;) {
                const int run = std::min(width - x, FhImage::TileEdge - (x & FhImage::TileMask));
                float *out = reinterpret_cast<float *>(image->pixelPointer(x, y, true));
                for (int i = 0; i < run; ++i, ++in, out += 4) {
                    float r = in->r, g = in->g, bl = in->b;
                    const float a = in->a;
                    // Premultiplied in the file, straight in memory; a zero
                    // alpha keeps its colour values.
                    if (a > 0.0f) {
                        r /= a;
                        g /= a;
                        bl /= a;
                    }
                    // The store rule of float pixels: negatives become 0.
                    out[0] = r > 0.0f ? r : 0.0f;
                    out[1] = g > 0.0f ? g : 0.0f;
                    out[2] = bl > 0.0f ? bl : 0.0f;
                    out[3] = a > 0.0f ? a : 0.0f;
                }
                x += run;
            }
        }
        endBand(last);
    }
    if (failed)
        image->setInvalid(true);
    finishPyramid(progress);
    return image->isValid();
}
