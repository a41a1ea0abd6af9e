#pragma once
// QTTrackRefAtom: a track reference list: the IDs of the tracks a track refers to.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTTrackRefAtom : public QTAtomData
{
public:
    explicit QTTrackRefAtom(quint32 type);

    QString describe() const override;

    // Number of referenced track IDs: (size - 8) / 4.
    int trackCount() const;
    quint32 trackIdAt(int index) const { return uint32At(8 + 4 * index); }
};
