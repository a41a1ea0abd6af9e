#pragma once
// QTVrNodeLocationAtom: where a QuickTime VR node lies.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"
#include "qtfourcc.h"

class QTVrNodeLocationAtom : public QTAtomQT
{
public:
    explicit QTVrNodeLocationAtom(quint32 type);

    QString describe() const override;

    QString nodeType() const { return fourCCText(uint32At(24)); }
};
