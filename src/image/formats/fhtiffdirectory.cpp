/*
 * Copies the tags of libtiff's current directory into plain fields, along with the place and size
 * of each block, so that blocks can later be found without the handle. The caller must select the
 * directory first. A separate check decides from the collected sizes and reduced flags whether a
 * file's directories form one image pyramid.
 */
#include "fhtiffdirectory.h"

#include <tiffio.h>

bool FhTiffDirectory::read(tiff *handle)
{
    FhTiffDirectory *d = this;
    uint32_t width = 0, height = 0;
    TIFFGetField(handle, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(handle, TIFFTAG_IMAGELENGTH, &height);
    // Both variables stay 0 when the tag is absent, so a missing size is refused too. The upper
    // limit keeps the casts to int from overflowing.
    if (width == 0 || height == 0 || width > uint32_t(INT_MAX) || height > uint32_t(INT_MAX))
        return false;
    d->width = int(width);
    d->height = int(height);
    // TIFFGetField leaves its target untouched when a tag is absent, so these starting values
    // serve as the fallback.
    uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT,
             compression = COMPRESSION_NONE, predictor = PREDICTOR_NONE;
    TIFFGetFieldDefaulted(handle, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(handle, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(handle, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(handle, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(handle, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(handle, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFGetField(handle, TIFFTAG_PREDICTOR, &predictor))
        predictor = PREDICTOR_NONE;
    d->bitsPerSample = bits;
    d->samplesPerPixel = samples;
    d->photometric = photometric;
    d->planar = planar;
    d->sampleFormat = format;
    d->compression = compression;
    d->predictor = predictor;
    uint32_t subfileType = 0;
    TIFFGetField(handle, TIFFTAG_SUBFILETYPE, &subfileType);
    d->reduced = subfileType == FILETYPE_REDUCEDIMAGE;
    d->tileWidth = d->tileLength = 0;
    if (TIFFIsTiled(handle)) {
        uint32_t tw = 0, tl = 0;
        TIFFGetField(handle, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(handle, TIFFTAG_TILELENGTH, &tl);
        d->tileWidth = tw;
        d->tileLength = tl;
        if (tw == 0 || tl == 0)
            return false;
    } else {
        uint32_t rows = 0;
        // Without the tag the library's default is the largest 32-bit value, which means the whole
        // image is one strip.
        TIFFGetFieldDefaulted(handle, TIFFTAG_ROWSPERSTRIP, &rows);
        d->rowsPerStrip = rows;
    }

    // Offsets and byte counts are kept, so that tiles and strips are located
    // without the library handle.
    const ttag_t offsetTag = TIFFIsTiled(handle) ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS;
    const ttag_t countTag = TIFFIsTiled(handle) ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS;
    const quint64 count = TIFFIsTiled(handle) ? TIFFNumberOfTiles(handle) : TIFFNumberOfStrips(handle);
    uint64_t *offsets = nullptr;
    uint64_t *byteCounts = nullptr;
    d->offsets.clear();
    d->byteCounts.clear();
    // The arrays belong to libtiff and last only while this directory is current, hence the
    // copies. If they cannot be had, both vectors stay empty and the read still succeeds; decoding
    // a block then fails on its index.
    if (count > 0 && TIFFGetField(handle, offsetTag, &offsets) && TIFFGetField(handle, countTag, &byteCounts)
        && offsets && byteCounts) {
        d->offsets.assign(offsets, offsets + count);
        d->byteCounts.assign(byteCounts, byteCounts + count);
    }
    return true;
}

bool FhTiffDirectory::isFilePyramid(const QList<QSize> &sizes, const QList<bool> &reduced)
{
    if (sizes.isEmpty())
        return false;
    bool pyramid = true;
    QSize expected = sizes.first();
    for (int i = 1; i < sizes.size(); ++i) {
        // Halves the expected size, not the size found, so rounding in the file cannot add up
        // unnoticed. 4000x3000 expects 2000x1500, 1000x750, then 500x375.
        expected = expected / 2.0;
        // A missing flag counts as not reduced. The first level's flag is not looked at, as it is
        // the full image.
        if (i >= reduced.size() || !reduced.at(i))
            pyramid = false;
        const QSize size = sizes.at(i);
        // One pixel of slack accepts files that round odd sizes down or up: half of 1001 may be
        // 500 or 501.
        if (qAbs(size.width() - expected.width()) > 1 || qAbs(size.height() - expected.height()) > 1)
            pyramid = false;
    }
    const QSize last = sizes.last();
    // The smallest level must fit into 512x512. A single image passes if it is that small, since
    // the loop has nothing to check.
    if (last.width() > 512 || last.height() > 512)
        pyramid = false;
    return pyramid;
}
