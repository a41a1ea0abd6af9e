#pragma once
// FhTiffIFDEntry: one entry of an image file directory (fhtiffifd.h), its
// value bytes as read and the in-place patches made to them.

#include <QByteArray>
#include <QList>

class FhTiffIFD;
struct FhTiffRational;

class FhTiffIFDEntry
{
public:
    explicit FhTiffIFDEntry(FhTiffIFD *directory);

    static int typeSize(int type);

    // Reads the value bytes: inline ones from the value field, others at the
    // offset it holds (at most 9999999 bytes, fewer at the end of the device).
    void readData();

    quint32 integer() const;
    quint32 offset() const;
    FhTiffRational rational() const;
    QList<FhTiffRational> rationals() const;
    qint64 dataSize() const { return qint64(typeSize(type)) * count; }

    // Writes data back where it was read from; false when nothing was written.
    bool write();
    void renumber(quint16 newTag);
    void setInteger(quint32 value);
    void setRational(qint32 numerator, qint32 denominator);
    void setRationals(const QList<FhTiffRational> &list);

    FhTiffIFD *directory = nullptr;
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    qint64 entryPosition = 0;
    QByteArray valueField;
    QByteArray data;
    qint64 dataPosition = 0;
};
