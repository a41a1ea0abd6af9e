#pragma once
// QTBaseMediaInfoAtom: the base media information of a non-video track.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTBaseMediaInfoAtom : public QTAtomData
{
public:
    explicit QTBaseMediaInfoAtom(quint32 type);

    QString describe() const override;

    quint16 graphicsMode() const { return uint16At(12); }
    quint64 opcolor() const { return uint48At(14); }
};
