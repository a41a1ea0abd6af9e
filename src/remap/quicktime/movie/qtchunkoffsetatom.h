#pragma once
// QTChunkOffsetAtom: the chunk offsets of a track.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTChunkOffsetAtom : public QTAtomData
{
public:
    explicit QTChunkOffsetAtom(quint32 type);

    QString describe() const override;

    quint32 entryCount() const { return uint32At(12); }

    quint32 offsetAt(int chunk) const { return uint32At(16 + 4 * chunk); }
    qint64 capacity() const { return size() < 16 ? 0 : (size() - 16) / 4; }
};
