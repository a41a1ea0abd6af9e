#pragma once
// QTHdlrAtom: a handler reference: component type and subtype name the media or data handler.
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"
#include "qtfourcc.h"

class QTHdlrAtom : public QTAtomData
{
public:
    explicit QTHdlrAtom(quint32 type);

    QString describe() const override;

    QString componentType() const { return fourCCText(uint32At(12)); }
    QString componentSubtype() const { return fourCCText(uint32At(16)); }
    quint32 componentFlags() const { return uint32At(24); }
    quint32 flagsMask() const { return uint32At(28); }

    QString name() const;
};
