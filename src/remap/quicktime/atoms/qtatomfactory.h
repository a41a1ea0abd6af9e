#pragma once
// QTAtomFactory: makes the typed atom object for a type read from a movie;
// the caller owns what it returns.

class QTAtomData;
class QTAtomQT;

#include <QtGlobal>

class QTAtomFactory
{
public:
    // Children of classic containers; unknown types give a plain atom.
    static QTAtomData *createClassic(quint32 type);
    // Children of QT-atom containers; unknown types give a plain QT atom.
    static QTAtomQT *createQT(quint32 type);
};
