#pragma once
// QTNodeHeaderAtom: the header of a QuickTime VR node.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTNodeHeaderAtom : public QTAtomQT
{
public:
    explicit QTNodeHeaderAtom(quint32 type);

    QString describe() const override;

    quint32 nodeId() const { return uint32At(28); }
};
