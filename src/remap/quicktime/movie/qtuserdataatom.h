#pragma once
// QTUserDataAtom: one user-data text (an atom whose type starts with 0xA9).
// Fields are read from the atom's bytes on each call.

#include "qtatomdata.h"

class QTUserDataAtom : public QTAtomData
{
public:
    explicit QTUserDataAtom(quint32 type);

    QString describe() const override;

    quint16 textLength() const { return uint16At(8); }
    quint16 languageCode() const { return uint16At(10); }

    // Every byte of the declared length, as UTF-8.
    QString text() const;
};
