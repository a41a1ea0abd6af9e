#pragma once
// One fuzz input through the uncompressed row readers: the first byte picks
// the reader. Even: the rest is a ".kro" file, probed and read into a plain
// and a tiled image. Odd: the next four bytes are the width and height a raw
// file is read at (as a project gives them), the rest is the file. Whatever
// either accepts must be backed by its bytes: at least three a pixel.
// Shared by the libFuzzer target and the corpus replay test.

#include "fuzzimagereaders.h"

#include "fhimagereaderwriterkro.h"
#include "fhimagereaderwriterraw.h"

#include <cstdio>
#include <cstdlib>

namespace FuzzRawReaders {

[[noreturn]] inline void fail(const char *what, qint64 width, qint64 height, qint64 bytes)
{
    std::fprintf(stderr, "fuzz_rawreaders: %s: %lld x %lld from %lld bytes\n", what, (long long)width,
                 (long long)height, (long long)bytes);
    std::abort();
}

inline void checkBacked(const FhImage &image, qint64 bytes)
{
    if (qint64(image.width()) * image.height() * 3 > bytes)
        fail("a size its bytes cannot hold was taken", image.width(), image.height(), bytes);
}

inline void readRaw(FhImage *image, int width, int height, const QByteArray &bytes)
{
    image->writerOptions().insert("width", width);
    image->writerOptions().insert("height", height);
    FuzzImageReaders::readInto<FhImageReaderWriterRaw>(image, bytes);
    checkBacked(*image, bytes.size());
}

inline void run(const QByteArray &input)
{
    if (input.isEmpty())
        return;
    if ((quint8(input[0]) & 1) == 0) {
        const QByteArray bytes = input.mid(1);
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        FhImageMeta meta;
        FhImageReaderWriterKro probe(&meta);
        if (!probe.canRead(&buffer))
            return;
        checkBacked(meta, bytes.size());
        FhImage plain;
        FuzzImageReaders::readInto<FhImageReaderWriterKro>(&plain, bytes);
        checkBacked(plain, bytes.size());
        FhTiledImage tiled;
        FuzzImageReaders::readInto<FhImageReaderWriterKro>(&tiled, bytes);
        return;
    }
    if (input.size() < 5)
        return;
    auto u16 = [&](int at) { return int(quint8(input[at])) | int(quint8(input[at + 1])) << 8; };
    // A high bit makes the side huge, as a damaged project could give it.
    const int width = (u16(1) & 0x7fff) * ((u16(1) & 0x8000) ? 65536 : 1);
    const int height = (u16(3) & 0x7fff) * ((u16(3) & 0x8000) ? 65536 : 1);
    const QByteArray bytes = input.mid(5);
    FhImage plain;
    readRaw(&plain, width, height, bytes);
    FhTiledImage tiled;
    readRaw(&tiled, width, height, bytes);
}

} // namespace FuzzRawReaders
