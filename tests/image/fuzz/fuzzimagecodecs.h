#pragma once
// One fuzz input through one of the JPEG, PNG and OpenEXR readers, the same
// way as the TIFF and PSD/PSB entry: header probe first (which also runs the
// size check against the input's length), then the pixels of small images
// into a plain and a tiled image; JPEG also through the band reader. Shared
// by the libFuzzer targets and the corpus replay test.

#include "fuzzimagereaders.h"

#include "fhimagereaderwriterexr.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhimagereaderwriterpng.h"
#include "fhjpegbands.h"

#include <algorithm>
#include <type_traits>

namespace FuzzImageCodecs {

enum class Codec { Jpeg, Png, Exr };

// A JPEG decodes three times (plain, tiled with its pyramid, in bands), each
// far slower per pixel under the sanitizers than the other codecs: a smaller
// cap, above every seed's size, keeps the target at the others' pace.
inline constexpr qint64 maxJpegPixels = 1 << 16;
// The tiled read would build a pyramid, whose levels cost by the whole
// tiles spanned and which is no codec code: the codec targets leave it out
// (it took most of a JPEG or EXR run). Every target bounds the tiles an
// image spans too (the wide seeds of the EXR corpus span 95); a thin image
// of a million pixels spans 2048 of them and took a target past its timeout.
inline constexpr qint64 maxJpegTiles = 16;
inline constexpr qint64 maxTiles = 128;
// The most pixels a JPEG's bytes hold: of grey blocks (64 pixels) at a bit
// each, the least any of its codings is let take.
inline constexpr qint64 jpegPixelsPerByte = 512;

// The band reader takes only files of some megabytes through the codec: it
// is run here on the bytes directly, two threads walking, every band decoded.
inline void runJpegBands(const QByteArray &bytes)
{
    FhJpegBands bands;
    if (!bands.index(reinterpret_cast<const uchar *>(bytes.constData()), size_t(bytes.size()), 2))
        return;
    FuzzCost::checkPixels("JPEG bands", bands.width(), bands.height(), bytes.size(),
                          {jpegPixelsPerByte, FhImageReaderWriter::pixelSlack});
    if (qint64(bands.width()) * bands.height() > maxJpegPixels || bands.rowAlign() <= 0)
        return;
    const int band = bands.rowAlign() * 4;
    for (int y = 0; y < bands.height(); y += band)
        bands.decodeRows(y, std::min(y + band, bands.height()), [](int, const unsigned char *) {});
}

template<typename Reader>
void runWith(const QByteArray &bytes)
{
    constexpr bool jpeg = std::is_same_v<Reader, FhImageReaderWriterJpeg>;
    if constexpr (jpeg)
        runJpegBands(bytes);
    if (!FuzzImageReaders::probeFits<Reader>(bytes, jpeg ? maxJpegPixels : FuzzImageReaders::maxPixels,
                                             jpeg ? maxJpegTiles : maxTiles,
                                             jpeg ? jpegPixelsPerByte : FhImageReaderWriter::maxPixelsPerByte))
        return;
    FhImage plain;
    FuzzImageReaders::readInto<Reader>(&plain, bytes);
    FhTiledImage tiled;
    tiled.setBuildsPyramidOnLoad(false);
    FuzzImageReaders::readInto<Reader>(&tiled, bytes);
}

inline void run(Codec codec, const QByteArray &bytes)
{
    switch (codec) {
    case Codec::Jpeg: runWith<FhImageReaderWriterJpeg>(bytes); break;
    case Codec::Png: runWith<FhImageReaderWriterPng>(bytes); break;
    case Codec::Exr: runWith<FhImageReaderWriterExr>(bytes); break;
    }
}

// The corpus folder below the test data of each codec.
inline const char *corpusFolder(Codec codec)
{
    switch (codec) {
    case Codec::Jpeg: return "image/fuzz-jpeg";
    case Codec::Png: return "image/fuzz-png";
    case Codec::Exr: return "image/fuzz-exr";
    }
    return "";
}

} // namespace FuzzImageCodecs
