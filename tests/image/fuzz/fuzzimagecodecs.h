#pragma once
// One fuzz input through one of the JPEG, PNG and OpenEXR readers, the same
// way as the TIFF and PSD/PSB entry: header probe first (which also runs the
// size check against the input's length), then the pixels of small images
// into a plain and a tiled image. Shared by the libFuzzer targets and the
// corpus replay test.

#include "fuzzimagereaders.h"

#include "fhimagereaderwriterexr.h"
#include "fhimagereaderwriterjpeg.h"
#include "fhimagereaderwriterpng.h"

namespace FuzzImageCodecs {

enum class Codec { Jpeg, Png, Exr };

template<typename Reader>
void runWith(const QByteArray &bytes)
{
    if (!FuzzImageReaders::probeFits<Reader>(bytes))
        return;
    FhImage plain;
    FuzzImageReaders::readInto<Reader>(&plain, bytes);
    FhTiledImage tiled;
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
