/*
 * Lets OpenEXR write to a borrowed QIODevice: each call is forwarded, and a refused write or seek
 * becomes an Iex exception that stops the library's save.
 */
#include "q_ostream.h"

#include <Iex.h>
#include <QIODevice>

Q_OStream::Q_OStream(QIODevice *device)
    : Imf::OStream("")
    , m_device(device)
{
}

Q_OStream::~Q_OStream() = default;

void Q_OStream::write(const char c[], int n)
{
    if (n < 0 || m_device->write(c, n) != qint64(n))
        throw Iex::IoExc("Cannot write to the device.");
}

uint64_t Q_OStream::tellp()
{
    return uint64_t(m_device->pos());
}

void Q_OStream::seekp(uint64_t position)
{
    if (!m_device->seek(qint64(position)))
        throw Iex::IoExc("Cannot seek on the device.");
}
