/*
 * Reads the first sample description: its format as text and the data behind its 16-byte header.
 */
#include "qtsampledescriptionatom.h"

#include "qtfourcc.h"

QTSampleDescriptionAtom::QTSampleDescriptionAtom(quint32 type)
    : QTAtomData(type, 16)
{
}

QString QTSampleDescriptionAtom::describe() const
{
    return QStringLiteral("count %1 dref %2 format %3").arg(QString::number(entryCount()), QString::number(dataReferenceIndex()), entryFormat());
}

QString QTSampleDescriptionAtom::entryFormat() const
{
    return fourCCText(dataFormat());
}

QByteArray QTSampleDescriptionAtom::entryData() const
{
    // A size of 16 or less leaves no data and below 16 the unsigned subtraction would wrap; 86
    // asks for 70 bytes.
    const quint32 entry = entrySize();
    if (entry <= 16)
        return QByteArray();
    return bytesAt(32, int(qMin<quint32>(entry - 16, quint32(INT_MAX))));
}
