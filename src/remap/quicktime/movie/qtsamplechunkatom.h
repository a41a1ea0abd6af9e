#pragma once
// QTSampleChunkAtom: the sample-to-chunk table: from which chunk on how many samples a chunk holds.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTSampleChunkAtom : public QTAtomData
{
public:
    explicit QTSampleChunkAtom(quint32 type);

    QString describe() const override;

    quint32 entryCount() const { return uint32At(12); }

    // First chunk of an entry, 1-based.
    quint32 firstChunkAt(int entry) const { return uint32At(16 + 12 * entry); }
    quint32 samplesPerChunkAt(int entry) const { return uint32At(20 + 12 * entry); }
    quint32 descriptionIdAt(int entry) const { return uint32At(24 + 12 * entry); }
    qint64 capacity() const { return size() < 16 ? 0 : (size() - 16) / 12; }
};
