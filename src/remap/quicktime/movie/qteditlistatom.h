#pragma once
// QTEditListAtom: the edit list of a track.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTEditListAtom : public QTAtomData
{
public:
    explicit QTEditListAtom(quint32 type);

    QString describe() const override;

    quint32 entryCount() const { return uint32At(12); }
};
