#pragma once
// RGB strip files read in bands of 512 rows through the library's
// scanlines: the files whose strips the codec does not decode itself, and
// those whose strips are taller than a band when a band observer reads.

#include "fhprogress.h"

class FhImage;
class FhImageReaderWriterTiff;
class FhTiffSource;

class FhTiffScanlineReader
{
public:
    explicit FhTiffScanlineReader(FhImageReaderWriterTiff &codec);

    // The whole image, band by band through the codec's loadRows.
    bool read(FhProgressSPtr progress);
    // Rows firstRow .. firstRow + 511 (at most) of the image.
    bool loadBand(int firstRow);

private:
    FhImageReaderWriterTiff &m_codec;
    FhImage *m_image;
    FhTiffSource &m_file;
};
