#pragma once
// libtiff on any QIODevice: the client callbacks (reads, writes, seeks and,
// for files and buffers, mapping) and the library's message handlers, whose
// last error text is kept per thread.

#include <QString>

struct tiff;
class QIODevice;

class FhTiffDevice
{
public:
    // A library handle on the device, which stays the caller's to close.
    static tiff *open(QIODevice *device, const char *name, const char *mode);

    // The text of the last library error on the calling thread.
    static QString lastError();
    static void clearLastError();
    static void installMessageHandlers();
};
