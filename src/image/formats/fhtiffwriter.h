#pragma once
// The writing of the TIFF codec. Plain images go out in strips of 512 rows, tiled
// images in 512 x 512 tiles with one reduced-resolution directory per
// pyramid level, Deflate tiles compressed in parallel. Colours are written
// premultiplied (associated alpha), or composed over black without alpha.
// The compression comes from the writer option "compress" (none, lzw,
// deflate, packbits), by default from the settings.

#include "fhprogress.h"

#include <QString>
#include <atomic>

struct tiff;
class FhImage;
class FhImageReaderWriterTiff;
class QIODevice;
class QRect;

class FhTiffWriter
{
public:
    explicit FhTiffWriter(FhImageReaderWriterTiff &codec);

    bool write(QIODevice *device, FhProgressSPtr progress);
    QString compressionName() const { return m_compressionName; }

private:
    bool writeStrips(tiff *handle, const QRect &rect, FhProgressSPtr progress);
    bool writeTiles(tiff *handle, FhProgressSPtr progress);
    bool writeTilesDeflate(tiff *handle, int level, std::atomic<bool> *failed, int finishedBefore,
                           FhProgressSPtr progress);
    void setFirstDirectoryTags(tiff *handle, const QRect &rect, bool tiled);
    void setPixelFormatTags(tiff *handle);
    tiff *openForWriting(QIODevice *device);

    FhImageReaderWriterTiff &m_codec;
    FhImage *m_image;
    bool m_writeAlpha = true;
    QString m_compressionName;
};
