/*
 * Keeps an 'mdat' atom either as parsed bytes or as owned sample records, from which the atom is
 * rebuilt on writing.
 */
#include "qtmediadataatom.h"

#include "qtfourcc.h"

QTMediaDataAtom::QTMediaDataAtom(quint32 type)
    : QTAtomData(type, 8)
{
}

QTMediaDataAtom::~QTMediaDataAtom()
{
    qDeleteAll(m_records);
}

QByteArray QTMediaDataAtom::toByteArray()
{
    if (!m_holdsRecords)
        return QTAtomData::toByteArray();
    // Eight bytes are reserved for the header and filled in last, once the size is known: two
    // 5-byte records give 18.
    QByteArray bytes(8, '\0');
    for (const QTSampleRecord *record : std::as_const(m_records))
        bytes.append(record->data);
    data = bytes;
    m_size = int(data.size());
    // The rebuilt header is the 8-byte form, so a parsed 64-bit size no longer applies.
    m_hasExtendedSize = false;
    m_type = fourCC("mdat");
    setUint32At(0, quint32(m_size));
    setUint32At(4, m_type);
    return data;
}

void QTMediaDataAtom::setPosition(int position)
{
    // A 64-bit size makes the header 16 bytes long.
    m_payloadOffset = position + (m_hasExtendedSize && !m_holdsRecords ? 8 : 0);
}

void QTMediaDataAtom::appendRecord(QTSampleRecord *record)
{
    m_records.append(record);
}
