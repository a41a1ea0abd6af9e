#pragma once
// QTVrHotSpotInfoAtom: the information of one hotspot.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTVrHotSpotInfoAtom : public QTAtomQT
{
public:
    explicit QTVrHotSpotInfoAtom(quint32 type);

    QString describe() const override;
};
