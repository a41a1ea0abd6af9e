#pragma once
// QTVideoMediaInformationHeaderAtom: the video media information header.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTVideoMediaInformationHeaderAtom : public QTAtomData
{
public:
    explicit QTVideoMediaInformationHeaderAtom(quint32 type);

    QString describe() const override;

    quint16 graphicsMode() const { return uint16At(12); }
    quint64 opcolor() const { return uint48At(14); }
};
