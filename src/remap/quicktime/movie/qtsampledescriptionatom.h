#pragma once
// QTSampleDescriptionAtom: the sample descriptions of a track; the first entry is the one read.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTSampleDescriptionAtom : public QTAtomData
{
public:
    explicit QTSampleDescriptionAtom(quint32 type);

    QString describe() const override;

    quint32 entryCount() const { return uint32At(12); }
    quint32 entrySize() const { return uint32At(16); }
    quint32 dataFormat() const { return uint32At(20); }
    quint16 dataReferenceIndex() const { return uint16At(30); }

    // The data format of the first entry as text.
    QString entryFormat() const;
    // The first entry's data: entry size - 16 bytes from 32, cut at the end.
    QByteArray entryData() const;
};
