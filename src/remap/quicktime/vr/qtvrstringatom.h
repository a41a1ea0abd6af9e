#pragma once
// QTVrStringAtom: a string of a QuickTime VR world.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTVrStringAtom : public QTAtomQT
{
public:
    explicit QTVrStringAtom(quint32 type);

    QString describe() const override;

    quint16 stringLength() const { return uint16At(22); }

    QString string() const;
};
