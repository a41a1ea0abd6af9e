#pragma once
// QTConstraintAtom: a pan, tilt or field-of-view constraint; a fresh one is always 'tcon'.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTConstraintAtom : public QTAtomQT
{
public:
    explicit QTConstraintAtom(quint32 type);

    QString describe() const override;

    float minimum() const { return floatAt(20); }
    float maximum() const { return floatAt(24); }
};
