/*
 * Lets OpenEXR read from a QIODevice by forwarding each call to the borrowed device, which has to
 * outlive the stream and be open for reading.
 */
#include "q_istream.h"

#include <Iex.h>
#include <QIODevice>

Q_IStream::Q_IStream(QIODevice *device)
    : Imf::IStream("")
    , m_device(device)
{
}

Q_IStream::~Q_IStream() = default;

bool Q_IStream::read(char c[], int n)
{
    if (n < 0 || m_device->read(c, n) != qint64(n))
        throw Iex::InputExc("Unexpected end of file.");
    return !m_device->atEnd();
}

uint64_t Q_IStream::tellg()
{
    return uint64_t(m_device->pos());
}

void Q_IStream::seekg(uint64_t position)
{
    m_device->seek(qint64(position));
}

void Q_IStream::clear()
{
    m_device->reset();
}
