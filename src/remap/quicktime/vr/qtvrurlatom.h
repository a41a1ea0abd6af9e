#pragma once
// QTVrUrlAtom: a link of a QuickTime VR world.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTVrUrlAtom : public QTAtomQT
{
public:
    explicit QTVrUrlAtom(quint32 type);

    QString describe() const override;

    QString string() const;
};
