#pragma once
// A device over bytes in memory that keeps what every read asked of it: the
// most a single read asked beyond the bytes left. A reader that sizes a read
// (and the array it reads into, which is allocated first) by a length its
// header claims, without judging it against the bytes left, asks for far
// more than is left. Unbuffered, so each ask is the reader's own.

#include <QBuffer>
#include <algorithm>

namespace FhTest {

class JudgingDevice : public QBuffer
{
public:
    explicit JudgingDevice(const QByteArray &bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 mostAskedPastTheEnd() const { return m_pastTheEnd; }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        m_pastTheEnd = std::max(m_pastTheEnd, maxlen - (size() - pos()));
        return QBuffer::readData(data, maxlen);
    }

private:
    qint64 m_pastTheEnd = 0;
};

} // namespace FhTest
