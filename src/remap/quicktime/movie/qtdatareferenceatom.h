#pragma once
// QTDataReferenceAtom: the data references of a track (where its media lies).
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"
#include "qtfourcc.h"

class QTDataReferenceAtom : public QTAtomData
{
public:
    explicit QTDataReferenceAtom(quint32 type);

    QString describe() const override;

    quint32 entryCount() const { return uint32At(12); }
    quint32 firstEntrySize() const { return uint32At(16); }
    QString firstEntryType() const { return fourCCText(uint32At(20)); }
    quint32 firstEntryFlags() const { return uint24At(25); }
};
