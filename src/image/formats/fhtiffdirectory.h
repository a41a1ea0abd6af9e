#pragma once
// What one directory (IFD) of a TIFF file says about its pixels: size,
// strips or tiles, sample layout and compression, and where each strip or
// tile lies, so that they are located without the library handle.

#include <QList>
#include <QSize>
#include <QtGlobal>
#include <vector>

struct tiff;

class FhTiffDirectory
{
public:
    // The directory the handle stands on; false when its size or tile size is unusable.
    bool read(tiff *handle);

    // Whether further directories of the given sizes (the first entry is the
    // image, each with its reduced-image flag) form the image's pyramid.
    static bool isFilePyramid(const QList<QSize> &sizes, const QList<bool> &reduced);

    int width = 0;
    int height = 0;
    quint32 tileWidth = 0; // 0 for strip files
    quint32 tileLength = 0;
    quint32 rowsPerStrip = 0;
    int bitsPerSample = 0;
    int samplesPerPixel = 0;
    int photometric = 0;
    int planar = 1;
    int sampleFormat = 1;
    int compression = 1;
    int predictor = 1;
    bool reduced = false;
    std::vector<quint64> offsets; // of strips or tiles
    std::vector<quint64> byteCounts;
    int bytesPerSample() const { return bitsPerSample / 8; }
    qint64 tileBytes() const { return qint64(tileWidth) * tileLength * samplesPerPixel * bytesPerSample(); }
    qint64 fileRowBytes() const { return qint64(width) * samplesPerPixel * bytesPerSample(); }
};
