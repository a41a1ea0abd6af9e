#pragma once
// QTObjectInfoAtom: the description of an object movie.
// Fields are read from the atom's bytes on each call.

#include "qtatomqt.h"

class QTObjectInfoAtom : public QTAtomQT
{
public:
    explicit QTObjectInfoAtom(quint32 type);
};
