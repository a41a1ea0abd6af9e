// Scan lines of float RGB written to an OpenEXR file a strip at a time, for
// vips_makepicture: this libvips has no EXR writer.
#include "exr_rows.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>

#include <cstdio>
#include <exception>

// Streams packed float RGB rows into a ZIP-compressed OpenEXR file behind three C functions: open
// creates the file and its handle, each write passes on the next strip, and close destroys the
// file object and frees the handle. A std::exception from the library is caught in each function,
// printed to stderr and returned as null or -1, since C callers cannot catch it.
struct ExrRows
{
    Imf::OutputFile *file;
    int width;
};

extern "C" ExrRows *exr_rows_open(const char *path, int width, int height)
{
    try {
        Imf::Header header(width, height);
        header.compression() = Imf::ZIP_COMPRESSION;
        for (const char *name : {"R", "G", "B"})
            header.channels().insert(name, Imf::Channel(Imf::FLOAT));
        return new ExrRows{new Imf::OutputFile(path, header), width};
    } catch (const std::exception &e) {
        std::fprintf(stderr, "exr: %s\n", e.what());
        return nullptr;
    }
}

// Rows go out from the file's own current scan line; y only places the buffer, so strips must
// follow each other without gaps. At width 100 a line is 1200 bytes, and y = 64 puts the base
// 76800 bytes before rgb.
extern "C" int exr_rows_write(ExrRows *rows, int y, int count, const float *rgb)
{
    try {
        const size_t pixel = 3 * sizeof(float);
        const size_t line = pixel * size_t(rows->width);
        // The frame buffer's base is where pixel (0, 0) would be.
        char *base = const_cast<char *>(reinterpret_cast<const char *>(rgb)) - size_t(y) * line;
        Imf::FrameBuffer frame;
        frame.insert("R", Imf::Slice(Imf::FLOAT, base, pixel, line));
        frame.insert("G", Imf::Slice(Imf::FLOAT, base + sizeof(float), pixel, line));
        frame.insert("B", Imf::Slice(Imf::FLOAT, base + 2 * sizeof(float), pixel, line));
        rows->file->setFrameBuffer(frame);
        rows->file->writePixels(count);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "exr: %s\n", e.what());
        return -1;
    }
}

extern "C" int exr_rows_close(ExrRows *rows)
{
    if (!rows)
        return -1;
    try {
        delete rows->file;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "exr: %s\n", e.what());
        delete rows;
        return -1;
    }
    delete rows;
    return 0;
}
