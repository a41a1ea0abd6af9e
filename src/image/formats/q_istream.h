#pragma once
// Input stream of the OpenEXR library over any QIODevice (a file, or a
// QBuffer for bytes in memory). The device is borrowed, not owned.

#include <ImfIO.h>

class QIODevice;

class Q_IStream : public Imf::IStream
{
public:
    explicit Q_IStream(QIODevice *device);
    ~Q_IStream() override;

    // Reads n bytes; fewer raise the library's input error. True while data remains.
    bool read(char c[], int n) override;
    uint64_t tellg() override;
    void seekg(uint64_t position) override;
    void clear() override;

private:
    QIODevice *m_device;
};
