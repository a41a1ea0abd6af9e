#pragma once
// Output stream of the OpenEXR library over any QIODevice. The device is
// borrowed, not owned.

#include <ImfIO.h>

class QIODevice;

class Q_OStream : public Imf::OStream
{
public:
    explicit Q_OStream(QIODevice *device);
    ~Q_OStream() override;

    // Writes n bytes; a short write raises the library's output error.
    void write(const char c[], int n) override;
    uint64_t tellp() override;
    void seekp(uint64_t position) override;

private:
    QIODevice *m_device;
};
