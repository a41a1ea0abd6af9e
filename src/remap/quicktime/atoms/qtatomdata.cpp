/*
 * Keeps an atom's bytes in data and serves big-endian fields from them. readFrom() copies the
 * atom's slice out of the file and then calls the virtual parse(), so a subclass can decode its
 * own fields from data. The fixed-width getters ask has() before touching a byte. Damage and
 * truncation are kept as state for the owner to check after parsing. toByteArray() writes size and
 * type back into the header, which brings it in line with a changed length.
 */
#include "qtatomdata.h"

#include "qtfourcc.h"
#include "qtlog.h"
#include "quicktimefile.h"

#include <cstring>

QTAtomData::QTAtomData(quint32 type, int freshSize)
    : QTAtom(type)
    , data(freshSize, '\0')
{
}

QTAtomData::~QTAtomData() = default;

void QTAtomData::setSize(int size)
{
    // Only the bytes change; m_size and the header follow in toByteArray().
    data.resize(qMax(0, size), '\0');
}

int QTAtomData::size() const
{
    return int(data.size());
}

int QTAtomData::readFrom(QuickTimeFile &file, int offset)
{
    const QByteArray &bytes = file.bytes();
    if (offset < 0) {
        data = bytes;
        // The negative offset is passed on because a container's parse() takes it as the sign of
        // the whole-file root.
        parse(offset);
        return m_size;
    }
    qint64 declared = file.fileUint32At(offset);
    if (declared == 0)
        declared = bytes.size() - offset;
    const qint64 available = qMax<qint64>(0, bytes.size() - offset);
    // With 100 bytes declared and 60 left in the file, 60 are kept and the atom counts as
    // truncated.
    m_truncated = declared > available;
    data = bytes.mid(offset, int(qMin(declared, available)));
    parse(0);
    return m_size;
}

void QTAtomData::parse(int offset)
{
    m_size = int(uint32At(offset));
    m_type = uint32At(offset + 4);
    m_hasExtendedSize = m_size == 1;
    // A 32-bit size of 1 announces a 64-bit size at byte 8; clamping that one before the cast
    // keeps it from wrapping.
    if (m_hasExtendedSize)
        m_size = int(qMin<quint64>(uint64At(offset + 8), quint64(INT_MAX)));
    qCDebug(lcQuickTime).noquote() << logIndent() + QStringLiteral("Tag: ofs %1 size %2 typ %3")
                                                        .arg(offset)
                                                        .arg(m_size)
                                                        .arg(fourCCText(m_type));
}

QByteArray QTAtomData::toByteArray()
{
    m_size = int(data.size());
    // An atom too short for its header is written as it is.
    if (m_hasExtendedSize && data.size() >= 16) {
        setUint32At(0, 1);
        setUint32At(4, m_type);
        const quint64 size = quint64(data.size());
        setUint32At(8, quint32(size >> 32));
        setUint32At(12, quint32(size));
    } else if (data.size() >= 8) {
        setUint32At(0, quint32(m_size));
        setUint32At(4, m_type);
    }
    return data;
}

void QTAtomData::setPosition(int)
{
}

bool QTAtomData::has(int offset, int length) const
{
    // The sum is made in 64 bits, as an offset near INT_MAX would overflow an int.
    return offset >= 0 && length >= 0 && qint64(offset) + length <= data.size();
}

quint8 QTAtomData::uint8At(int offset) const
{
    return has(offset, 1) ? quint8(data.at(offset)) : 0;
}

// Most significant byte first: 01 02 gives 258. No range is checked, so callers ask has() first.
static quint64 readBigEndian(const QByteArray &data, int offset, int length)
{
    quint64 value = 0;
    const auto *p = reinterpret_cast<const uchar *>(data.constData()) + offset;
    for (int i = 0; i < length; ++i)
        value = (value << 8) | p[i];
    return value;
}

quint16 QTAtomData::uint16At(int offset) const
{
    return has(offset, 2) ? quint16(readBigEndian(data, offset, 2)) : 0;
}

quint32 QTAtomData::uint24At(int offset) const
{
    return has(offset, 3) ? quint32(readBigEndian(data, offset, 3)) : 0;
}

quint32 QTAtomData::uint32At(int offset) const
{
    return has(offset, 4) ? quint32(readBigEndian(data, offset, 4)) : 0;
}

quint64 QTAtomData::uint48At(int offset) const
{
    return has(offset, 6) ? readBigEndian(data, offset, 6) : 0;
}

quint64 QTAtomData::uint64At(int offset) const
{
    return has(offset, 8) ? readBigEndian(data, offset, 8) : 0;
}

float QTAtomData::fixed32At(int offset) const
{
    if (!has(offset, 4))
        return 0.0f;
    // Only the upper half is signed: FF FF 80 00 is -1 + 0.5 = -0.5.
    const qint16 whole = qint16(readBigEndian(data, offset, 2));
    const quint16 fraction = quint16(readBigEndian(data, offset + 2, 2));
    return float(whole) + float(fraction) / 65536.0f;
}

float QTAtomData::floatAt(int offset) const
{
    const quint32 bits = uint32At(offset);
    float value;
    // Copying the bits avoids reading an integer through a float pointer, which the language
    // leaves undefined.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray QTAtomData::textAt(int offset) const
{
    if (!has(offset, 1))
        return QByteArray();
    return bytesAt(offset + 1, uint8At(offset));
}

QByteArray QTAtomData::bytesAt(int offset, int length) const
{
    if (offset < 0 || length <= 0 || offset >= data.size())
        return QByteArray();
    return data.mid(offset, int(qMin<qint64>(length, data.size() - offset)));
}

void QTAtomData::setUint32At(int offset, quint32 value)
{
    // All four bytes must fit; a partial field is never written.
    if (!has(offset, 4))
        return;
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (24 - 8 * i)) & 0xff);
}

void QTAtomData::setDamage(const QString &why)
{
    // The first reason stays, so a later one cannot hide the cause.
    if (m_damage.isEmpty())
        m_damage = why;
}

QString QTAtomData::logIndent() const
{
    return QString(2 * depth(), QLatin1Char('-'));
}

QString qtTextUpToZero(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}
