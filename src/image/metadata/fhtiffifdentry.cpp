/*
 * Decodes and patches the value of one directory entry. readData fills data either from the
 * four-byte value field or from the block that field points to, and the rational getters decode
 * from data, while integer and offset read the field itself. Setters change memory only; write
 * then puts data back at the place it came from, so a patch needs readData, a setter and write in
 * that order. Byte order comes from the owning directory.
 */
#include "fhtiffifdentry.h"

#include "fhimagereaderwriter.h"
#include "fhtiffifd.h"
#include "fhtiffifdtext.h"

#include <QDebug>
#include <QIODevice>
#include <limits>

namespace {
using FhTiffIFDText::invalidFormatMessage;
const char fieldTooShortMessage[] = "Exif: Field to short!";
} // namespace

FhTiffIFDEntry::FhTiffIFDEntry(FhTiffIFD *directory)
    : directory(directory)
{
}

// An unknown type has size 0, so dataSize is 0 and readData treats the entry as inline instead of
// following its field as an offset.
int FhTiffIFDEntry::typeSize(int type)
{
    switch (type) {
    case 1: case 2: case 6: case 7:
        return 1;
    case 3: case 8:
        return 2;
    case 4: case 9: case 11:
        return 4;
    case 5: case 10: case 12:
        return 8;
    default:
        return 0;
    }
}

void FhTiffIFDEntry::readData()
{
    const qint64 size = dataSize();
    dataPosition = 0;
    // Up to four bytes sit in the field itself: two values of type 3 take 4 bytes and stay inline,
    // while one of type 5 takes 8 and is read at the offset. A dataPosition of 0 marks the inline
    // case.
    if (size < 5) {
        data = valueField;
        return;
    }
    QIODevice *dev = directory->device;
    if (!dev)
        return;
    const qint64 back = dev->pos();
    dataPosition = offset();
    if (size > FhTiffIFD::maxValueBytes) {
        qDebug().nospace() << "EXIF: RLY? " << size;
        data.clear();
    } else if (directory->seekInside(dataPosition)) {
        data = FhImageReaderWriter::readClaimed(dev, size);
    } else {
        data.clear(); // offset beyond the block: short data
    }
    dev->seek(back);
}

quint32 FhTiffIFDEntry::integer() const
{
    QByteArray field = valueField;
    if (field.size() < 4)
        field.append(QByteArray(4 - field.size(), '\0'));
    switch (type) {
    case 1: case 6:
        return quint8(field[0]);
    // A 16-bit value fills the first two bytes of the field in either byte order. Big-endian 00 06
    // 00 00 is 6 here, but would be 393216 if read as 32 bits.
    case 3: case 8:
        return directory->toUInt16(field.constData());
    default:
        return directory->toUInt32(field.constData());
    }
}

quint32 FhTiffIFDEntry::offset() const
{
    if (valueField.size() < 4)
        return std::numeric_limits<quint32>::max();
    return directory->toUInt32(valueField.constData());
}

FhTiffRational FhTiffIFDEntry::rational() const
{
    if (count != 0 && (type == 5 || type == 10) && data.size() >= 8) {
        FhTiffRational r;
        r.numerator = qint32(directory->toUInt32(data.constData()));
        r.denominator = qint32(directory->toUInt32(data.constData() + 4));
        return r;
    }
    qDebug() << invalidFormatMessage;
    return FhTiffRational{0, 1};
}

QList<FhTiffRational> FhTiffIFDEntry::rationals() const
{
    QList<FhTiffRational> list;
    // A truncated read yields no values at all: count 3 needs 24 bytes, and with 20 present 20 / 8
    // is 2, so the list stays empty.
    if ((type == 5 || type == 10) && quint32(data.size() / 8) == count) {
        for (quint32 i = 0; i < count; ++i) {
            FhTiffRational r;
            r.numerator = qint32(directory->toUInt32(data.constData() + i * 8));
            r.denominator = qint32(directory->toUInt32(data.constData() + i * 8 + 4));
            list.append(r);
        }
        return list;
    }
    qDebug() << invalidFormatMessage;
    return list;
}

bool FhTiffIFDEntry::write()
{
    // The value field follows tag (2 bytes), type (2) and count (4), hence entryPosition + 8.
    if (dataSize() < 5)
        return directory->writeAt(entryPosition + 8, data.left(4));
    if (data.isEmpty() || dataPosition <= 0)
        return false;
    return directory->writeAt(dataPosition, data);
}

void FhTiffIFDEntry::renumber(quint16 newTag)
{
    char bytes[2];
    directory->putUInt16(bytes, newTag);
    // The tag in memory changes only once the device holds the new one; the key in the directory's
    // map is not touched here.
    if (directory->writeAt(entryPosition, QByteArray(bytes, 2)))
        tag = newTag;
}

void FhTiffIFDEntry::setInteger(quint32 value)
{
    if (valueField.size() < 4)
        valueField.append(QByteArray(4 - valueField.size(), '\0'));
    switch (type) {
    case 1: case 6:
        valueField[0] = char(value & 0xff);
        break;
    case 3: case 8:
        directory->putUInt16(valueField.data(), quint16(value));
        break;
    default:
        directory->putUInt32(valueField.data(), value);
        break;
    }
    data = valueField;
}

namespace {
bool storeUInt32(const FhTiffIFD *dir, QByteArray &data, int position, quint32 value)
{
    if (position < 0 || position + 4 > data.size()) {
        qDebug() << fieldTooShortMessage;
        return false;
    }
    dir->putUInt32(data.data() + position, value);
    return true;
}
} // namespace

void FhTiffIFDEntry::setRational(qint32 numerator, qint32 denominator)
{
    // Only a complete single value is replaced; anything else leaves data as it was.
    if (count == 1 && (type == 5 || type == 10) && data.size() == 8) {
        storeUInt32(directory, data, 0, quint32(numerator));
        storeUInt32(directory, data, 4, quint32(denominator));
        return;
    }
    qDebug() << invalidFormatMessage;
}

void FhTiffIFDEntry::setRationals(const QList<FhTiffRational> &list)
{
    // The shorter of count and list decides. With count 3 and two list items, the first 16 bytes
    // change and the third value stays.
    const qint64 n = qMin<qint64>(count, list.size());
    if ((type == 5 || type == 10) && data.size() >= n * 8) {
        for (int i = 0; i < n; ++i) {
            storeUInt32(directory, data, i * 8, quint32(list[i].numerator));
            storeUInt32(directory, data, i * 8 + 4, quint32(list[i].denominator));
        }
        return;
    }
    qDebug() << invalidFormatMessage;
}
