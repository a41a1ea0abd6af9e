#pragma once
// The TIFF files the codec does not decode itself, read whole through the
// library one strip or tile row at a time: grey, planar, CMYK and Lab
// samples at their own depth (FhTiffSampleConverter), everything else
// through the library's 8-bit RGBA conversion, whose rows are turned back
// to the stored layout.

#include "fhprogress.h"

#include <cstdint>

class FhImage;
class FhImageReaderWriterTiff;
class FhTiffSource;
class QByteArray;

class FhTiffLibraryReader
{
public:
    explicit FhTiffLibraryReader(FhImageReaderWriterTiff &codec);

    // The whole image, band by band.
    bool read(FhProgressSPtr progress);

private:
    bool fillBlock(int firstRow, QByteArray *block, int *rows);
    bool fillRgbaBlock(int firstRow, QByteArray *block, int *rows);
    void noteTilePastEnd(uint32_t x, uint32_t y);
    bool fillSampleBlock(int firstRow, QByteArray *block, int *rows);

    FhImageReaderWriterTiff &m_codec;
    FhImage *m_image;
    FhTiffSource &m_file;
};
