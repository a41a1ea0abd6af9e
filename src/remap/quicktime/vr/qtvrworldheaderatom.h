#pragma once
// QTVrWorldHeaderAtom: the header of a QuickTime VR world.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTVrWorldHeaderAtom : public QTAtomQT
{
public:
    explicit QTVrWorldHeaderAtom(quint32 type);

    QString describe() const override;

    quint32 defaultNodeId() const { return uint32At(28); }
};
