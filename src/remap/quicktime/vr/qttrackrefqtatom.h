#pragma once
// QTTrackRefQTAtom: a track reference inside a QuickTime VR sample.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"
#include "qtfourcc.h"

class QTTrackRefQTAtom : public QTAtomQT
{
public:
    explicit QTTrackRefQTAtom(quint32 type);

    QString describe() const override;

    QString referenceType() const { return fourCCText(uint32At(20)); }
    quint16 resolution() const { return uint16At(24); }
    quint32 trackRefIndex() const { return uint32At(26); }
};
