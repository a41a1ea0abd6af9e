/*
 * Passes its type and 108 to the base, adding no description.
 */
#include "qtobjectinfoatom.h"

QTObjectInfoAtom::QTObjectInfoAtom(quint32 type)
    : QTAtomQT(type, 108)
{
}
